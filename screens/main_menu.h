#pragma once
// Screen 4, the main menu: the logo, Continue, Create/Load, Settings and
// Achievements, Terms and Licenses at the top right, the rights notice at
// the bottom. Also the shared text scale of the confirm buttons.
#include "klvr/types.h"

struct screen_event;
struct ui_window_widget;
struct ui_btn_widget;
struct ui_widget;

void main_menu_handler(screen_event* event);
ui_window_widget* main_menu_enter();
void main_menu_frame();
void main_menu_close();

// Measures the twelve confirm-button texts of the effective UI language in
// a throwaway 196 x 55 confirm button and keeps the smallest fitted size
// in valid_btn_text_scale (nothing when it holds that language already).
void update_valid_btn_text_scale();

// The widgets of the open main menu, for tests (null when closed).
struct main_menu_widgets {
  ui_btn_widget *continue_btn, *create_load, *settings, *achievements, *terms, *licences;
  ui_widget* column;
  const struct screen_focus* focus;
};
main_menu_widgets main_menu_parts();
