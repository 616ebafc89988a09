// The game's rules by stage module (see game_rules.h).
#include "emu/game/game_rules.h"

#include <cstring>

#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/game/game_states.h"
#include "emu/hle/overlay.h"

namespace {

// Answers questions about the loaded stage from the overlay slot and the game's words in guest
// memory. Nothing is cached, so each call sees the state of that moment. The touch layout is
// settled by the stage module first, and falls back to the two layout words when the stage has no
// say.
i32 word(edition_addr a) { return static_cast<i32>(guest_read32(game_addr(a))); }

// The title module's layouts by the game-state word 0 to 9.
constexpr i32 k_sel_layouts[10] = {1, 3, 3, 3, 3, 3, 1, 1, 3, 1};

// The layout of the two layout words, whatever the stage.
i32 layout_from_words() {
  // A nonzero first word wins: with layout_b at 10 the answer is still 5, not 1.
  if (word(game::layout_a) != 0) return 5;
  const i32 b = word(game::layout_b);
  if (b == 10) return 1;
  if (b == 20) return 9;
  return 4;
}

}  // namespace

i32 current_stage_module() { return get_slot_overlay(stage_slot); }

bool stage_splits_flat_quads() {
  const i32 m = current_stage_module();
  return m == module_dre || m == module_no2 || m == module_rno2;
}

bool stage_ignores_music(const char* name) {
  // The name must match exactly, case included; in other stages it is not even looked at.
  return current_stage_module() == module_sel && std::strcmp(name, "sound/ps_bgm/PS_NAME.at3") == 0;
}

// An empty slot also counts as showing the map.
bool stage_shows_map() { return current_stage_module() != module_st0; }

credits_text stage_credits_text() {
  switch (current_stage_module()) {
    case module_sel: return credits_text::roll;
    case module_st0: return credits_text::opening;
    default: return credits_text::none;
  }
}

bool stage_copies_dialogue_texture() { return current_stage_module() == module_cen; }

i32 game_touch_layout(bool st0_done) {
  switch (current_stage_module()) {
    case module_sel: {
      const i32 s = word(game::game_state);
      // The range check keeps the index inside the table: state 6 gives 1, while -1 or 10 gives 3.
      return s >= 0 && s <= 9 ? k_sel_layouts[s] : 3;
    }
    case module_none: return 1;
    case module_st0:
      if (st0_done) return 1;
      break;
    case module_no3:
      if (word(game::stage_no3) == 0) return 1;
      break;
    case module_bo4:
      if (word(game::player_block) != 0) return 2;
      break;
    case module_bo6:
      if (word(game::stage_bo6) == 2) return 1;
      break;
    default: break;
  }
  return layout_from_words();
}

bool game_returns_to_title() {
  const i32 state = word(game::game_state), sub = word(game::game_sub_state);
  // State 9 ignores the game mode; only the play-end state tests it.
  return (state == 9 && sub == 10) ||
         (state == game_state_play_end && sub == 11 && word(game::game_mode) != game_mode_start_character_0);
}
