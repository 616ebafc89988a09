#pragma once
// The UI text table: the 130 texts of the application's own screens and
// widgets (captions, titles, headings, dialog questions) in the six UI
// languages, asked for by row number in the effective UI language.
//
// The English column and the cells that are the same in every language are
// built in; the other columns, and the few English cells that are the
// product's own wording (the company link label, the rights notice, the
// spell and familiar names), come from the text tables `ui_text_ja`,
// `ui_text_en`, `ui_text_fr`, `ui_text_es`, `ui_text_de` and `ui_text_it` of
// the game-tables file. The texts live for the whole run.
#include "screens/ui_text_ids.h"

// The text of row `id` in the effective UI language (the setting, or the
// system language when the setting is -1). Ids above 129 give the
// language's placeholder ("<?, en>" ...); a language outside 0-5 gives
// "<?, ?>" for every id. Never null; the same id gives the same pointer.
const char* ui_text(ui_text_id id);
// The cell of row `id` in language `language` (the same rules).
const char* ui_text_in(ui_text_id id, i32 language);

// Fills the table from the game tables loaded now (built-in cells first,
// then the data rows; a row that contradicts a built-in cell is reported
// and the program keeps its own; a cell the data leaves out shows the
// English text, and an English cell it leaves out an empty one, reported
// once per language). The first lookup runs it when nothing has yet.
void ui_text_load();

// The UI text table's start and end (the boot and the leave-game sequence
// call them); they do nothing.
void ui_text_set_language(i32 language);
void ui_text_shutdown();
