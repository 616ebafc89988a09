#pragma once
// Queries over the guest game's state that the touch controls, the HUD,
// the spell shortcuts, the achievements, the snapshot and the screens
// share: the character being played, the current touch layout, the chosen
// transformation and spell, and the item icons of the two hand buttons.
// Guest words are the edition's pair (Japanese edition first).
#include "emu/cpu/guest_memory.h"

namespace player_words {
inline guest_addr game_state() { return by_edition<guest_addr>(0x0918E140u, 0x091FC450u); }
inline guest_addr game_mode() { return by_edition<guest_addr>(0x091602A8u, 0x091CE5B8u); }
inline guest_addr character() { return by_edition<guest_addr>(0x09160D10u, 0x091CF020u); }
inline guest_addr form() { return by_edition<guest_addr>(0x0916107Cu, 0x091CF38Cu); }
inline guest_addr player_record() { return by_edition<guest_addr>(0x091610F0u, 0x091CF400u); }
inline guest_addr block() { return by_edition<guest_addr>(0x0916104Cu, 0x091CF35Cu); }
inline guest_addr layout_a() { return by_edition<guest_addr>(0x0918E110u, 0x091FC420u); }
inline guest_addr layout_b() { return by_edition<guest_addr>(0x0918E130u, 0x091FC440u); }
inline guest_addr stage_no3() { return by_edition<guest_addr>(0x0917EF90u, 0x091ED2A0u); }
inline guest_addr stage_bo6() { return by_edition<guest_addr>(0x091FC9D0u, 0x0927C388u); }
inline constexpr u32 record_sub_weapon = 0x298;
inline constexpr u32 record_hand0 = 0x29C;
inline constexpr u32 record_hand1 = 0x2A0;
}  // namespace player_words

// -1 outside play (game-state word not 2); 1 in game mode 31; else the
// player-character word (0 the main character, 1 and 2 the other two).
i32 get_player_character();
// True when the game-state word is 2.
bool in_play();
// "Tavrel", "Dorwin", "Elsin", or "<?>" outside play and for other values.
const char* player_character_name();
// The main character's transformation in the numbering of the active form
// (1 haze, 2 hound, 3 crow), 0 for none or outside play.
i32 player_form_value();

i32 get_active_form();
// Stores n clamped to 1..3; returns 1.
i32 set_active_form(i32 n);
// Form 0: the active spell; 2: 7; 3: 8; else 0.
i32 get_active_spell(i32 form);
// 0 stores 3 with a "WARNING: " line; returns 1.
i32 set_active_spell(i32 n);

// The icon id of a hand button (below 256 weapons sheet, from 256 the icons
// sheet), -1 for none.
i32 hand_item_icon(i32 hand, bool with_sub_weapon);
inline i32 hand0_item_icon(bool with_sub_weapon) { return hand_item_icon(0, with_sub_weapon); }
inline i32 hand1_item_icon(bool with_sub_weapon) { return hand_item_icon(1, with_sub_weapon); }

// The touch layout 0-9, -1 = to be computed in this frame.
void set_touch_layout(i32 n);
// With compute set a -1 is computed and stored first.
i32 get_touch_layout(bool compute);

void st0_done_clear();
void st0_done_set();
bool st0_done();
