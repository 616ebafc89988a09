#pragma once
// Screen 10, the game screen: presents render target 0 at 4:3 in the game
// rectangle, cropped per touch layout, and owns the touch mask.
#include <vector>

#include "klvr/types.h"
#include "ui/texture.h"

struct screen_event;
struct ui_window_widget;

inline constexpr i32 game_screen_id = 10;

// Screen events: 0 load (mask and texture name), 1 enter, 4 unload (mask
// freed, texture deleted).
void game_screen_handler(i32 event);
// The screen manager's handler of screen 10: the events above; enter also
// returns the window of game_screen_enter.
void game_screen_handler(screen_event* event);
// The window of screen 10: a black window over the viewport, a content
// layer drawing this frame's pictures (game_screen_images) and the parent
// of the HUD. Its per-frame callback lays it out and runs
// game_screen_frame; its close callback is game_screen_close.
ui_window_widget* game_screen_enter();
// The per-frame callback while screen 10 is current.
void game_screen_frame();
// The close callback.
void game_screen_close();

// A picture the frame hands to the UI for this frame only: a texture and
// its region, drawn over the window rectangle {x, y, w, h}. A record whose
// texture id is 0 is the placeholder box.
struct game_screen_image {
  ui_texture tex;
  f32 x, y, w, h;
};
// The pictures of the last frame, in drawing order.
const std::vector<game_screen_image>& game_screen_images();

// The texture the picture is uploaded to.
const ui_texture& game_frame_texture();
