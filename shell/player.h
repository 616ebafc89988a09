#pragma once
// Queries over the guest game's state that the touch controls, the HUD,
// the spell shortcuts, the achievements, the snapshot and the screens
// share: the character being played, the current touch layout, the chosen
// transformation and spell, and the item icons of the two hand buttons.
// The guest words are among the game's addresses (emu/game/game_addresses.h).
#include "emu/game/game_addresses.h"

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
