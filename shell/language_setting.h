#pragma once
// The language setting (a language_k of klvr/language.h; -1 follows the
// system), the system language, the edition the effective language
// selects, and the shell's two per-language text tables.
#include <string>

#include "klvr/language.h"
#include "klvr/types.h"

inline constexpr u32 shell_text_slots = 80;

// True for a setting the per-language tables can serve: -1 to 5.
bool language_setting_ok(i32 n);

// The effective language: the setting, or the system language when the
// setting is -1.
i32 get_language();
// The setting as stored.
i32 get_language_setting();
// Stores the setting (-1 allowed; a value outside -1 to 5 is stored as -1),
// recomputes is_jp_edition and returns the effective language.
i32 set_language(i32 n);
// Stores the setting without touching the edition (the start-up read).
void store_language_setting(i32 n);
// The system language as a language_k, asked of the activity once per run.
i32 get_system_language();
// Recomputes is_jp_edition from the effective language and returns it.
i32 update_edition();

// The activity's system language index to a language_k: 0 to 5 as they
// are, 20 Spanish, 22 French, everything else (negative values too)
// English.
i32 map_system_language(i32 index);

// Slot n of the area-name table in the effective language: false and ""
// for n outside 0 to 79; else true and the slot's text ("" when empty).
// The names come with the game data: the game-tables file's text table
// "area_name", keyed language x 80 + slot.
bool get_shell_text(i32 n, std::string& out);

// The player's condition label in the effective language, from the guest's
// status word and equipment fields.
void condition_label(std::string& out);
