#pragma once
// What the system-call layer needs of the game shell's play hooks.
#include "klvr/types.h"

// True while skip frames are pending (taking one when take is set); at 0
// or below it sets the counter to 0 and gives false.
bool consume_skip_frame(bool take);
// Raises the skip-frames counter to at least n.
void request_skip_frames(i32 n);
// Post calls 229 and 230, run when the hooked game routines return.
void post_game();
void post_filter_man();
