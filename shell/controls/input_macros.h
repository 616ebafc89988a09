#pragma once
// Between the touch points and the macros.
#include "shell/controls/touch_controls.h"

// Release of the transformation button.
void touch_form(touch_point& p);
void run_hold_step(touch_point& p);
