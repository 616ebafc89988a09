#pragma once
// Screen 2, the software used by the product and the Ogg libraries'
// licences, the same in every language, in the terms screen's frame. Ok
// (or back) goes back to the screen that pushed it, saves the
// configuration and plays the confirm sound; it does not touch the terms
// flags.
#include "screens/text_list_screen.h"

struct screen_event;

void licenses_menu_handler(screen_event* event);
ui_window_widget* licenses_menu_enter();
void licenses_menu_frame();
void licenses_menu_close();
const text_list_screen& licences_screen_parts();
