/*
 * Holds the stored language setting and the system language, and derives from them the effective
 * language, the edition flag and the text rows. Changing the language through set_language also
 * updates is_jp_edition, which guest address lookups depend on; store_language_setting leaves the
 * flag as it is until update_edition runs.
 */
#include "shell/language_setting.h"

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "emu/hle/game_tables.h"
#include "platform/platform.h"
#include "shell/player.h"

namespace {

i32 g_setting = -1;
i32 g_system_language = -1;  // -1: not asked yet

// Rows follow the language numbers; columns are the label numbers condition_label works out.
const char* const k_condition_labels[][5] = {
    {"GOOD", "POISON", "STONE", "CURSE", "たうれと"},
    {"GOOD", "POISON", "STONE", "CURSE", "TAVRET"},
    {"BON", "POISON", "PIERRRE", "MALEDIC.", "TAVRET"},
    {"BIEN", "VENENO", "PIEDRA", "MALDICIÓN", "TAVRET"},
    {"UNVERS.", "GIFT", "STEIN", "FLUCH", "TAVRET"},
    {"STA BENE", "INFETTO", "PIETRIF.", "DANNATO", "TAVRET"},
};
static_assert(std::size(k_condition_labels) == language_count);

// The effective language as a row index of the tables.
i32 language_row() { return language_or_english(get_language()); }

}  // namespace

bool language_setting_ok(i32 n) { return n >= -1 && n < language_count; }

i32 get_language() { return g_setting == language_default ? get_system_language() : g_setting; }

i32 get_language_setting() { return g_setting; }

void store_language_setting(i32 n) { g_setting = language_setting_ok(n) ? n : -1; }

i32 set_language(i32 n) {
  store_language_setting(n);
  return update_edition();
}

i32 update_edition() {
  i32 l = get_language();
  is_jp_edition = l == language_japanese ? 1 : 0;
  return l;
}

i32 map_system_language(i32 index) {
  static const i8 k_map[23] = {0, 1, 2, 3, 4, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 2};
  // A negative index becomes a huge unsigned value, so one bound check covers both ends.
  u32 i = static_cast<u32>(index);
  return i < 23 ? k_map[i] : i32{language_english};
}

i32 get_system_language() {
  // The map yields 0 to 5, never -1, so the activity is asked once.
  if (g_system_language == -1) g_system_language = map_system_language(java_current_language());
  return g_system_language;
}

bool get_shell_text(i32 n, std::string& out) {
  out.clear();
  if (n < 0 || static_cast<u32>(n) >= shell_text_slots) return false;
  // Language 2, slot 5 has key 165. A missing row still returns true, with empty text.
  const u32 key = static_cast<u32>(language_row()) * shell_text_slots + static_cast<u32>(n);
  if (const game_table_row* row = game_table_find("area_name", key)) out = row->text;
  return true;
}

void condition_label(std::string& out) {
  // The status bits sit above the form bits of the form word; the first two
  // equipment fields are the hand items.
  u32 w = guest_read32(game_addr(game::form));
  // The first match wins: 0x80, then 0x4000, then 0x8000. A word with 0xC000 set gives label 1.
  int label = (w & 0x80u) ? 2 : (w & 0x4000u) ? 1 : (w & 0x8000u) ? 3 : 0;
  const guest_addr p = game_addr(game::player_record);
  i32 e0 = static_cast<i32>(guest_read32(p + game::record_hand0));
  i32 e1 = static_cast<i32>(guest_read32(p + game::record_hand1));
  i32 e2 = static_cast<i32>(guest_read32(p + game::record_armour + 4));
  // This equipment combination overrides the status, with the two hand items in either order.
  if (((e0 == 168 && e1 == 167) || (e0 == 167 && e1 == 168)) && e2 == 89) label = 4;
  out = k_condition_labels[language_row()][label];
}
