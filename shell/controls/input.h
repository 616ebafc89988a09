#pragma once
// Touch controls and the input pump of a game frame.
#include "klvr/types.h"

void reset_touch_controls();
void process_joysticks();
// One input pump of a game frame: the pump result (0 go on, 1 quit, 2 in
// the background).
i32 pump_game_input();
