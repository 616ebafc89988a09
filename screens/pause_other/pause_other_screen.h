#pragma once
// Screen 8, the pause screen of the second and third playable characters:
// resume the game, open the settings, or save and quit to the main menu.
// One panel; with a controller the resume button becomes the back arrow
// over the bottom strip, with its pad glyph.
#include "screens/menu_kit.h"

struct screen_event;
struct ui_window_widget;
struct ui_image_btn_widget;
struct ui_main_btn_widget;
struct ui_image_widget;

void pause_other_handler(screen_event* event);
ui_window_widget* pause_other_enter();
void pause_other_frame();
void pause_other_close();

// The widgets of the open screen, for tests (null when closed).
struct pause_other_widgets {
  ui_image_btn_widget* resume;
  ui_main_btn_widget *settings, *quit;
  ui_image_widget* bottom;
  const pad_glyph_list* glyphs;
  const screen_focus* focus;
};
pause_other_widgets pause_other_parts();
