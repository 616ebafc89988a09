#pragma once
// Screen 1, the terms of use of the UI language in a scrolling framed box.
// While the terms of that language are not accepted, Ok stays disabled
// until the list has been scrolled to its end; Ok accepts them (one flag
// bit per language), saves the configuration and goes back (to the start
// screen when the splash opened the terms).
#include "screens/text_list_screen.h"

struct screen_event;

void terms_and_conditions_menu_handler(screen_event* event);
ui_window_widget* terms_and_conditions_menu_enter();
void terms_and_conditions_menu_frame();
void terms_and_conditions_menu_close();
// The open screen's parts, for tests (pointers null when closed).
const text_list_screen& terms_screen_parts();
