#pragma once
// Screen 3, the title: the background, the logo with Start under it,
// Terms and Licenses at the top right, the rights notice at the bottom and,
// in the Japanese UI only, the company-information button at the top left.
// Back opens the exit dialog (Yes ends the application, No closes it);
// while it is open the title's buttons take no taps.
#include "screens/menu_kit.h"

struct screen_event;
struct ui_window_widget;
struct ui_valid_btn_widget;
struct ui_main_btn_thin_widget;

void start_menu_handler(screen_event* event);
ui_window_widget* start_menu_enter();
void start_menu_frame();
void start_menu_close();
void init_exit_menu();

// The open screen's widgets, for tests (null when closed).
struct start_menu_widgets {
  ui_window_widget* window;
  ui_layer_widget *main_layer, *content_layer, *dialog_layer;
  ui_image_widget* background;
  ui_valid_btn_widget *start, *yes, *no;
  ui_main_btn_thin_widget *terms, *licences, *company;
  const screen_focus* focus;
  const pad_glyph_list* glyphs;
};
start_menu_widgets start_menu_parts();
