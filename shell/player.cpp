/*
 * Answers questions about the player by reading guest memory afresh on each call, and keeps a
 * little host-side state beside it: the chosen form and spell, the touch layout and a stage flag.
 * Most guest queries first check in_play and return a neutral value outside it. The touch layout
 * is a cache in which -1 asks for a new computation, and the stage flag feeds that computation.
 */
#include "shell/player.h"

#include <cstdio>

#include "emu/game/game_addresses.h"
#include "emu/game/game_rules.h"
#include "emu/game/game_states.h"
#include "klvr/log.h"
#include "shell/play/spell_shortcuts.h"
#include "ui/screen_manager.h"

namespace {

// The unit's state: the touch layout (-1 until it is computed), the
// active form and spell, and the stage-0 flag. Nothing resets it whole:
// the form and spell outlive a play, and the layout and the flag go back
// through set_touch_layout(-1) and st0_done_clear.
struct player_query_state {
  i32 touch_layout = -1;
  i32 active_form = 3;
  i32 active_spell = 3;
  bool st0_done = false;
};
player_query_state g_player;

const char* const k_names[3] = {"Tavrel", "Dorwin", "Elsin"};

i32 word(guest_addr a) { return static_cast<i32>(guest_read32(a)); }

// Menus take precedence: the guest is consulted only when none is open.
i32 compute_touch_layout() { return ui_in_menus() ? 0 : game_touch_layout(g_player.st0_done); }

}  // namespace

bool in_play() { return word(game_addr(game::game_state)) == game_state_play; }

i32 get_player_character() {
  if (!in_play()) return -1;
  // The mode test comes first because it overrides whatever the character word holds.
  if (word(game_addr(game::game_mode)) == game_mode_start_character_0) return 1;
  return word(game_addr(game::character));
}

const char* player_character_name() {
  const i32 c = get_player_character();
  return c >= 0 && c <= 2 ? k_names[c] : "<?>";
}

i32 player_form_value() {
  if (!in_play() || word(game_addr(game::game_mode)) == game_mode_start_character_0 ||
      word(game_addr(game::character)) != 0)
    return 0;
  // Only the low three bits count, and the guest's numbering differs from the result's: a word of
  // 9 gives 1, which returns 3.
  switch (word(game_addr(game::form)) & 7) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 0;
    case 4: return 2;
    default: return 0;
  }
}

i32 get_active_form() { return g_player.active_form; }

i32 set_active_form(i32 n) {
  // Values below 2 become 1 and values above 3 become 3, so 0 gives 1 and 7 gives 3.
  g_player.active_form = n > 3 ? 3 : n < 2 ? 1 : n;
  return 1;
}

i32 get_active_spell(i32 form) {
  switch (form) {
    case 0: return g_player.active_spell;
    case 2: return 7;
    case 3: return 8;
    default: return 0;
  }
}

i32 set_active_spell(i32 n) {
  if (n == 0) {
    log_warning_once("Forcing a default active spell (Call Wisp).");
    n = 3;
  }
  // Only 0 is replaced; other values are stored unchecked.
  g_player.active_spell = n;
  return 1;
}

i32 hand_item_icon(i32 hand, bool with_sub_weapon) {
  if (!in_play()) return -1;
  const guest_addr rec = game_addr(game::player_record);
  const i32 s = word(rec + game::record_sub_weapon);
  const i32 mode = word(game_addr(game::game_mode));
  const i32 who = word(game_addr(game::character));
  if (mode == game_mode_start_character_0 || who == 1) {
    // With s = 3, hand 1 gets 514 and hand 0 gets 258.
    if (with_sub_weapon && s >= 1 && s <= 9) return hand == 1 ? s + 511 : s + 255;
    return hand == 0 ? 170 : -1;
  }
  if (who == 2) {
    // Hand 1 gets an icon even with nothing selected: s = 0 gives 521, while hand 0 falls back to
    // 169.
    if (with_sub_weapon && (s > 0 || hand == 1)) return hand == 1 ? s + 521 : s + 265;
    return 169;
  }
  if (who != 0) return -1;
  switch (word(game_addr(game::form)) & 7) {
    case 1: return relic_active(1) ? 171 : -1;
    case 2: return -1;
    case 4: return hand == 0 ? 172 : -1;
    default: break;
  }
  if (with_sub_weapon) {
    // A sub-weapon from 1 to 9 shows the same icon for both hands. Without one, hand 1 is empty
    // and hand 0 goes on to its equipped item.
    if (s >= 1 && s <= 9) return s + 255;
    if (hand == 1) return -1;
  }
  return word(rec + (hand == 0 ? game::record_hand0 : game::record_hand1));
}

void set_touch_layout(i32 n) { g_player.touch_layout = n; }

i32 get_touch_layout(bool compute) {
  // The result stays until set_touch_layout(-1), so a changed stage flag has no effect on a layout
  // already stored.
  if (g_player.touch_layout == -1 && compute) g_player.touch_layout = compute_touch_layout();
  return g_player.touch_layout;
}

void st0_done_clear() { g_player.st0_done = false; }
void st0_done_set() { g_player.st0_done = true; }
bool st0_done() { return g_player.st0_done; }
