#pragma once
// Drawing of the in-game HUD: the shown touch elements from the in-game
// sheets, the controller/touch mode indicator, and the dialog frames that
// the text overlays draw around their windows.
#include "klvr/types.h"
#include "ui/widget.h"

// What a draw callback is given.
struct hud_draw_context {
  i32 element;
  ui_widget* target;
  i32 sheet;  // 0 to 3 (game_sheet_index)
  f32 alpha;
  i32 sprite[4];  // scratch
  i32 screen[4];  // scratch: the rectangle an icon goes in
};

// The HUD pass of a frame: the elements as throwaway children, then the
// mode indicator.
void draw_game_hud(ui_widget* parent);
// Every shown element by its draw callback (nothing in controller mode).
void draw_hud_elements(ui_widget* parent);
// An item icon (below 256 the item sheet, from 256 the icons sheet) in the
// context's screen rectangle; usable 2 full alpha, else half. Negative ids
// draw nothing.
void draw_item_icon(hud_draw_context& ctx, bool pressed, i32 id, i32 usable);
// A dialog frame around `rect` {x0, y0, x1, y1} in game-screen units;
// style 0 message, 1 button, 2 highlighted button, 3 and 4 corner message.
void draw_dialog_frame(ui_widget* target, const i32 rect[4], i32 style);

// The mode indicator: 0 idle, 1 fading in, 2 to 30 holding, -1 fading out.
i32 hud_mode_indicator_state();
f32 hud_mode_indicator_alpha();
