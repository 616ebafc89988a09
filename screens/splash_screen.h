#pragma once
// Screen 0, the splash: the splash picture over a background that fades
// from white to dark red and back in five seconds, then the terms screen
// (when the terms of the UI language were never accepted) or the start
// screen. A held confirm or back button, or a finger on the screen, takes
// 30 ms off the wait every frame.
#include "klvr/types.h"

struct screen_event;
struct ui_window_widget;

void splash_screen_handler(screen_event* event);
ui_window_widget* splash_screen_enter();
void splash_screen_frame();
void splash_screen_close();
// Milliseconds the fade has run (the advances included); 0 before the
// first frame.
u32 splash_screen_elapsed();
