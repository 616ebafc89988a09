#pragma once
// Screen 10, the game screen: presents render target 0 at 4:3 in the game
// rectangle, cropped per touch layout, and owns the touch mask.
#include <vector>

#include "klvr/types.h"
#include "ui/texture.h"

struct screen_event;
struct ui_window_widget;
struct ui_layer_widget;
struct ui_image_widget;

// Screen events (screen_event_type): load (mask and texture name), enter,
// unload (mask freed, texture deleted).
void game_screen_handler(i32 event);
// The screen manager's handler of screen 10: the events above; enter also
// returns the window of game_screen_enter.
void game_screen_handler(screen_event* event);
// The window "Game Screen" of screen 10: a black window over the viewport
// holding a free-placement row with the background layer (sprite 6,
// covering the viewport) and the overlay layer, into which each frame puts
// the picture (or the placeholder) and the overlays as throwaway widgets.
// Its per-frame callback lays it out and runs game_screen_frame; its close
// callback is game_screen_close.
ui_window_widget* game_screen_enter();
// The overlay and background widgets of the open screen (null when closed).
ui_layer_widget* game_screen_overlay_layer();
ui_image_widget* game_screen_background();
// The per-frame callback while screen 10 is current.
void game_screen_frame();
// The close callback.
void game_screen_close();

// A picture the frame hands to the UI for this frame only: a texture and
// its region, drawn over the window rectangle {x, y, w, h}. The placeholder
// box shows the top-left 4 x 4 texels of sprite 8.
struct game_screen_image {
  ui_texture tex;
  f32 x, y, w, h;
};
// The pictures of the last frame, in drawing order.
const std::vector<game_screen_image>& game_screen_images();

// The texture the picture is uploaded to.
const ui_texture& game_frame_texture();
