#pragma once
// The native menus' view of the guest game: items, equipment, relics,
// familiars, spells and status values read from the game's own tables and
// player record, with their names decoded to UTF-8, and the few operations
// that write changes back and let the game's own routines recompute what
// depends on them. Every guest routine runs inside a saved CPU context, so
// the guest's registers and program counter are the same after every
// operation as before it.
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "ui/widgets/game_services.h"  // model_familiar_count

// Table sizes.
inline constexpr i32 model_item_count = 169;
inline constexpr i32 model_equipment_count = 90;
inline constexpr i32 model_relic_count = 30;
inline constexpr i32 model_spell_count = 8;
inline constexpr i32 model_armour_slots = 5;  // 0 head, 1 body, 2 cloak, 3 and 4 accessories
inline constexpr i32 model_first_familiar_relic = 18;

// Entry kinds.
enum model_entry_kind : i32 { model_kind_item = 0, model_kind_equipment = 1, model_kind_relic = 2 };

// Bit of an item's category mask that marks a two-handed item.
inline constexpr u32 model_two_handed = 1u << 5;

// Relic state bits (the guest's relic byte).
inline constexpr u8 relic_owned = 1;
inline constexpr u8 relic_on = 2;

struct model_entry {
  std::string name;
  std::string description;
  u8 id = 0;         // index in its table, also the picture number
  i32 kind = 0;      // model_entry_kind
  u8 count = 0;      // inventory count
  u32 category = 0;  // items: 1 << the guest's kind byte; equipment: 0-3 by table range
  // Values copied from the guest's entry: items and equipment +8 and +10,
  // equipment also the word at +12 and the half-word at +28.
  i16 value_a = 0;
  i16 value_b = 0;
  i32 value_word = 0;
  i16 value_half = 0;
  // Relics: owned flag, the whole relic byte, and for the familiar relics
  // the familiar's index (-1 for the others).
  u8 owned = 0;
  u8 state = 0;
  i32 familiar = -1;
};

struct model_familiar {
  u8 kind = 0;  // 0-6
  i32 level = 0;
  i32 experience = 0;
  i32 level_experience = 0;  // experience - 100 x level + 100
  i32 relic = 0;             // its relic's index
};

struct model_spell {
  u8 index = 0;  // 0-7 in menu order; the guest entry is model_spell_entry[index]
  std::string name;
  std::string description;
  std::string command;
  u8 mp_cost = 0;
};

// Copies of the player record taken at the last refresh.
struct model_status {
  i32 hp = 0, hp_max = 0, hearts = 0, hearts_max = 0, mp = 0, mp_max = 0;
  i32 level = 0;
  i32 experience = 0;
  i32 experience_next = 0;  // still needed for the next level
  i32 gold = 0;
  i32 kills = 0;
  i32 rooms = 0;
  i32 hours = 0, minutes = 0, seconds = 0;
  i32 attack_right = 0, attack_left = 0, defence = 0;
  i32 base[4] = {};   // STR, CON, INT, LCK
  i32 bonus[4] = {};  // their equipment bonuses
};

struct game_state_model {
  model_entry items[model_item_count];
  model_entry equipment[model_equipment_count];
  model_entry relics[model_relic_count];
  model_familiar familiars[model_familiar_count];
  model_spell spells[model_spell_count];
  u8 spell_known[model_spell_count] = {};
  f32 cloak_colours[6] = {};  // exterior r, g, b, lining r, g, b: the guest's 5-bit values x 8
  i32 active_familiar = -1;   // relic index of the familiar that is out, -1 for none
  model_status status;
  i32 armour[model_armour_slots] = {};  // equipment index worn in each slot
  i32 hands[2] = {};                    // item held in hand 0 (right) and 1 (left), 0 = empty
  bool names_stale = true;
};

// The guest spell entry of each menu spell slot.
inline constexpr u8 model_spell_entry[model_spell_count] = {0, 3, 1, 5, 7, 2, 4, 6};
// The equipment entries that stand for nothing worn.
bool is_empty_equipment(i32 index);
// The empty entry of an equipment index's range (0, 26, 48 or 57).
i32 empty_equipment_for(i32 index);

void game_state_model_init(game_state_model& m);
void game_state_model_refresh(game_state_model& m);
// The one instance the menus share: built (and initialised) on first use,
// living until exit. refresh_game_state_model refreshes it; the pause
// screen opener calls it.
game_state_model& pause_menu_model();
void refresh_game_state_model();

const model_entry& model_entry_at(const game_state_model& m, i32 hand);
const model_entry& model_equipment_at(const game_state_model& m, i32 slot);

void preview_equip(game_state_model& m, const model_entry& e, i32 slot);
void equip_item(game_state_model& m, const model_entry& e, i32 slot);
void unequip_item(game_state_model& m, const model_entry& e, i32 slot);
void toggle_relic(game_state_model& m, i32 relic);

// Status value ids of get_stat_text. The Status page shows its "ROOMS"
// label beside stat_rooms (52) and its "KILLS" label beside stat_kills (53).
enum stat_text_id : i32 {
  stat_condition = 41,
  stat_level = 48,
  stat_experience = 49,
  stat_next = 50,
  stat_gold = 51,
  stat_rooms = 52,  // the room counter word
  stat_kills = 53,  // the player record's enemy count
  stat_time = 54,
  stat_hp = 55,
  stat_mp = 56,
  stat_hearts = 57,
  stat_str = 58,  // to 61: STR, CON, INT, LCK
  stat_attack_right = 62,
  stat_attack_left = 63,
  stat_defence = 67,
};
std::string get_stat_text(const game_state_model& m, i32 id);

// Comparison ids of compare_equip_stat: 131-134 STR, CON, INT, LCK, then
// ATT R, ATT L, DEF.
inline constexpr i32 compare_first = 131;
inline constexpr i32 compare_last = 137;
struct stat_compare {
  i32 sign = 0;  // -1 lower, 0 equal, 1 higher than at the last refresh
  std::string text;
};
stat_compare compare_equip_stat(const game_state_model& m, i32 id);

// Six colour values (null: the model's cloak_colours) into the guest.
void set_window_colour(game_state_model& m, const f32* values);
bool get_game_option();
void set_game_option(bool on);

struct time_attack_record {
  std::string name;
  std::string time_text;
  i32 time = 0;  // hours x 10000 + minutes x 100 + seconds
};
inline constexpr i32 time_attack_boss_count = 27;
std::vector<time_attack_record>& time_attack_records();
void load_time_attack_records(std::vector<time_attack_record>& records);
inline void load_time_attack_records() { load_time_attack_records(time_attack_records()); }
std::vector<time_attack_record> copy_time_attack_records(const std::vector<time_attack_record>& records);

// Lets the UI's slot buttons read the model's entries and familiars, the
// place names and the language (start-up calls it once).
void install_menu_model_ui_services();
