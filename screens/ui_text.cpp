// The UI text table: built-in English column and fixed cells, the other
// languages from the game tables.
#include "screens/ui_text.h"

#include <cstdio>
#include <string>

#include "emu/hle/game_tables.h"
#include "klvr/data_file_lines.h"
#include "klvr/log.h"
#include "shell/language_setting.h"

namespace {

// The English column; null where the text is the product's own wording
// (read from the data file).
constexpr const char* k_english[ui_text_rows] = {
    "Terms and Conditions",
    "Terms of Use",
    "Licenses",
    "Privacy Notice",
    "Ok",
    nullptr,  // 5: the company link label (the Japanese cell)
    "Terms",
    "Start",
    nullptr,  // 8: the rights notice
    "Continue",
    "Create/Load",
    "Settings",
    "Achievements",
    "New Game",
    "Load",
    "Copy",
    "Rename",
    "Delete",
    "Back",
    "Controls",
    "Sounds & Languages",
    "Aspect ratio",
    "4:3",
    "16:9",
    "Default",
    "Cancel",
    "Apply",
    "BGM Volume",
    "SFX Volume",
    "Languages",
    "Default",
    "Japanese",
    "English",
    "French",
    "Spanish",
    "German",
    "Italian",
    "Do you want to apply your changes?",
    "Changing the language will send you back to the main menu.",
    "Voices",
    "Buttons Opacity",
    "Status",
    "Status",
    "Equip",
    "Spells",
    "Familiars",
    "Relics",
    "System",
    "Level",
    "EXP",
    "NEXT",
    "GOLD",
    "ROOMS",
    "KILLS",
    "TIME",
    "HP",
    "MP",
    "HEART",
    "STR",
    "CON",
    "INT",
    "LCK",
    "ATT R",
    "ATT L",
    "ATT",
    "L",
    "R",
    "DEF",
    "Head",
    "Body",
    "Cloak",
    "Right Hand",
    "Left Hand",
    "Other 1",
    "Other 2",
    "Sort by",
    "Short Swords",
    "Swords",
    "Throwing Swords",
    "Fists",
    "Clubs",
    "Two Handed",
    "Food",
    "Bombs",
    "Projectiles",
    "Shields",
    "Medicine",
    nullptr,  // 87-94: the eight spells
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Lvl",
    nullptr,  // 96-102: the seven familiar kinds
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Tutorial",
    "Cloak Color",
    "Time Attack",
    "Options",
    "Quit Game",
    "Close",
    "Confirm",
    "Reset",
    "Exterior RED",
    "Exterior GREEN",
    "Exterior BLUE",
    "Exterior",
    "Lining",
    "Reverse Cloak",
    "Name",
    "Place",
    "Delete",
    "All",
    "Filter",
    "Toggle",
    "Attack",
    "Jump",
    "Do you want to quit the game?",
    "Yes",
    "No",
    "Enter DORWIN to play as him.",
    "Enter ELSIN to play as her.",
};

enum : i32 {
  ja = language_japanese,
  en = language_english,
  fr = language_french,
  es = language_spanish,
  de = language_german,
  it = language_italian
};

constexpr const char* k_table_names[] = {"ui_text_ja", "ui_text_en", "ui_text_fr",
                                         "ui_text_es", "ui_text_de", "ui_text_it"};
static_assert(std::size(k_table_names) == language_count);
constexpr const char* k_placeholders[] = {"<?, jp>", "<?, en>", "<?, fr>", "<?, sp>", "<?, de>", "<?, it>"};
static_assert(std::size(k_placeholders) == language_count);
constexpr const char* k_no_language = "<?, ?>";

// The Japanese column writes these status words in Latin capitals.
constexpr const char* k_japanese_latin[] = {"LEVEL", "EXP", "NEXT",  "GOLD", "ROOMS", "BEAT", "TIME",
                                            "HP",    "MP",  "HEART", "STR",  "CON",   "INT",  "LCK"};

struct cell {
  std::string text;
  bool fixed = false;  // the program's own; a data row must agree
};

// The table: every cell is filled afresh by each ui_text_load (the first
// text asked for loads it), and nothing else clears it.
struct ui_text_state {
  cell cells[ui_text_rows][language_count];
  bool loaded = false;
};

ui_text_state g_table;

void fix(ui_text_id id, i32 lang, const char* text) {
  g_table.cells[id][lang].text = text;
  g_table.cells[id][lang].fixed = true;
}

void fill_builtin() {
  for (auto& row : g_table.cells)
    for (cell& c : row) c = {};
  for (ui_text_id id = 0; id < ui_text_rows; ++id)
    if (k_english[id]) fix(id, en, k_english[id]);
  for (i32 lang : {fr, es, de, it}) {
    fix(2, lang, "Licenses");
    fix(5, lang, "");
  }
  for (i32 lang : {ja, fr, de}) fix(4, lang, "OK");
  for (i32 lang : {es, it}) fix(4, lang, "Ok");
  for (i32 lang = 0; lang < language_count; ++lang) {
    fix(22, lang, "4:3");
    fix(23, lang, "16:9");
  }
  fix(42, ja, "STATUS");
  for (ui_text_id k = 0; k < std::size(k_japanese_latin); ++k) fix(48 + k, ja, k_japanese_latin[k]);
  fix(105, fr, "Time Attack");
}

// The cells that copy another one once the data is in: the link label's
// English cell is the Japanese one, the rights notice is the English one in
// every column, and the Japanese "Right Hand" ends with one blank.
void finish_derived(bool missing[language_count][ui_text_rows], data_file_lines& report) {
  if (!missing[ja][5]) {
    g_table.cells[5][en].text = g_table.cells[5][ja].text;
    missing[en][5] = false;
  }
  for (i32 lang = 0; lang < language_count; ++lang) {
    if (lang == en) continue;
    if (missing[en][8]) {
      // Without the English notice a column shows its own, if it has one;
      // the one English cell missing is reported, not every column.
      missing[lang][8] = false;
      continue;
    }
    const game_table_row* row = game_table_find(k_table_names[lang], 8);
    if (row && row->text != g_table.cells[8][en].text)
      report.warning_at(row->file, row->line,
                        "ui text 8 differs from the English one; keeping the English one");
    g_table.cells[8][lang].text = g_table.cells[8][en].text;
    missing[lang][8] = false;
  }
  std::string& right = g_table.cells[71][ja].text;
  if (!missing[ja][71] && (right.empty() || right.back() != ' ')) right += ' ';
}

}  // namespace

void ui_text_load() {
  fill_builtin();
  bool missing[language_count][ui_text_rows] = {};
  data_file_lines report;
  for (i32 lang = 0; lang < language_count; ++lang)
    for (ui_text_id id = 0; id < ui_text_rows; ++id) {
      cell& c = g_table.cells[id][lang];
      const game_table_row* row = game_table_find(k_table_names[lang], id);
      if (c.fixed) {
        if (row && row->text != c.text && !(id == 71 && lang == ja))
          report.warning_at(row->file, row->line,
                            "ui text %u (%s) is \"%s\", the program's own is \"%s\"; keeping it", id,
                            k_table_names[lang], row->text.c_str(), c.text.c_str());
        continue;
      }
      if (row)
        c.text = row->text;
      else
        missing[lang][id] = true;
    }
  finish_derived(missing, report);
  for (i32 lang : {en, ja, fr, es, de, it}) {
    u32 count = 0;
    for (ui_text_id id = 0; id < ui_text_rows; ++id)
      if (missing[lang][id]) {
        ++count;
        g_table.cells[id][lang].text = lang == en ? "" : g_table.cells[id][en].text;
      }
    // A missing English cell (the product's own wording) shows nothing,
    // never a placeholder, and so do the other columns that fall back on
    // it.
    if (count)
      log_warning("%s: %u %s %s missing from the game tables; %s", k_table_names[lang], count,
                  language_names[lang], count == 1 ? "text" : "texts",
                  lang == en
                      ? (count == 1 ? "nothing is shown in its place" : "nothing is shown in their place")
                      : "the English ones are shown");
  }
  g_table.loaded = true;
}

const char* ui_text_in(ui_text_id id, i32 language) {
  if (!g_table.loaded) ui_text_load();
  if (language < 0 || language >= language_count) return k_no_language;
  if (id >= ui_text_rows) return k_placeholders[language];
  return g_table.cells[id][language].text.c_str();
}

const char* ui_text(ui_text_id id) {
  i32 language = get_language();
  if (language == -1) language = get_system_language();
  return ui_text_in(id, language);
}

void ui_text_set_language(i32) {}
void ui_text_shutdown() {}
