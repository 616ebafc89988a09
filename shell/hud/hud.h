#pragma once
// The in-game HUD as the input pump and the touch controls use it: the
// in-game UI sheets, the on-screen rectangles and sprites of the touch
// elements (ids 0 to 37), the touch mask, and the per-frame visibility of
// the elements for the current touch layout.
#include <vector>

#include "klvr/types.h"

// The in-game UI sheets: phase 0 loads, 1 frees, 2 and 3 do nothing.
void game_ui_assets(i32 phase);

// The element's rectangle {x0, y0, x1, y1} on screen for these flags
// (direction nibble of the d-pad, 0x40 with a slot for the radial choices
// of elements 8 and 9), relative to the screen rectangle's corner when
// `relative` is set, else in window pixels. Empty for an element that has
// no place.
void hud_element_rect(i32 element, i32 flags, bool relative, i32 out[4]);
// The element's source rectangle {x0, y0, x1, y1} in the controls sheet.
void hud_element_sprite(i32 element, i32 flags, i32 out[4]);
// The touch mask at a point of the controls sheet: true where a touch
// counts (every point while no mask is loaded).
bool hud_mask_hit(i32 x, i32 y);
// One frame's visibility for the touch layout: every element row's visible
// flag and fade, and the shown element ids appended to `visible` in table
// order.
void hud_update_visibility(i32 layout, std::vector<i32>& visible);
// Every element row's fade to 0 and visible flag off.
void hud_reset_elements();
// Starts the indicator that tells whether a controller or touch is in use.
void hud_start_mode_indicator();
