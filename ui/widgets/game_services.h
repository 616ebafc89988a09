#pragma once
// What the game widgets read of the layers above the UI besides the host
// table (ui_host.h, which gives the language): the UI text table (installed
// by the screens), the place names (the shell), the fields of the
// game-state model's entries and familiar records that the slot buttons
// show (the shell, which owns the model), and the save header fields a
// save slot shows (read from the memory card by the shell).
// The model's types are only named here; the shell's readers copy their
// fields out. Until a layer installs its entries, the defaults answer: an
// empty UI text, no place names, zero fields.
#include <string>

#include "klvr/types.h"

struct model_entry;
struct model_familiar;

// The fields of a model entry a slot button shows.
struct ui_entry_fields {
  std::string name;
  u8 icon = 0;   // picture number
  i32 kind = 0;  // 0 hand item, 1 armour, 2 relic
  u8 count = 0;
};

// The game's familiars, kinds 0 to 6 (the model's familiar records).
inline constexpr i32 model_familiar_count = 7;

struct ui_familiar_fields {
  u8 kind = 0;  // 0-6
  i32 level = 0;
  i32 experience = 0;
};

// The fields of a memory-card save's header that a save slot shows.
struct save_slot_header {
  std::string name;
  i32 level = 0, gold = 0, hours = 0, minutes = 0, seconds = 0;
  i32 area = 0;   // area picture 0-15
  i16 place = 0;  // place-name number, negative unknown
  u16 rooms = 0;  // rooms visited
};

struct ui_game_services {
  // Row `id` of the UI text table in the current language (never null).
  const char* (*ui_text)(u32 id);
  // Place name n of the current language; false (and "") when unknown.
  bool (*get_shell_text)(i32 n, std::string& out);
  void (*read_entry)(const model_entry* entry, ui_entry_fields* out);
  void (*read_familiar)(const model_familiar* familiar, ui_familiar_fields* out);
};

// Installs the non-null entries of `services` (the others stay as they
// are); null puts every default back.
void ui_set_game_services(const ui_game_services* services);
const ui_game_services& ui_game();
