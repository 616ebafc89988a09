#pragma once
// Where the game picture and the touch controls go in the window: the game
// rectangle (the emulated display fitted at 4:3), the screen rectangle the
// controls are laid out in, the display density and the controls scale.
// Rectangles are four signed 32-bit values {x0, y0, x1, y1} in window
// pixels.
#include "klvr/types.h"

// Fits the picture into the window rectangle `window` and lays the controls
// out over `screen` for the density `dpi` (72 when it is not above 0). With
// a display width or height below 1 the game rectangle is empty.
void fit_game_viewport(const i32 window[4], const i32 screen[4], i32 dpi, i32 display_w, i32 display_h);

// The viewport state; before the first fit the rectangles are empty, the
// density is 115 and the controls scale 1.
const i32* get_game_rect();
const i32* get_screen_rect();
const i32* get_window_rect();
f32 get_dpi();
f32 get_controls_scale();
// Back to the state before the first fit: the window's start-up calls it
// (the guest's boot does not, the viewport outlives a play).
void reset_viewport();

// Integer part of dpi x mm / 25.4, and pixels x 25.4 / dpi.
i32 mm_to_px(f32 mm);
f32 px_to_mm(f32 px);
