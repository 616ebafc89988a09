#pragma once
// Between the touch points and the macros.
#include "shell/controls/touch_controls.h"

// Release of the transformation button.
void touch_form(touch_point& p);
void run_hold_step(touch_point& p);
// Nothing pending: no spell or form of a macro, no kind of macro noted as
// queued (the queue itself and the countdowns are kept).
void forget_pending_macros();
