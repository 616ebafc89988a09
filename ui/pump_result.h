#pragma once
// The result of one pass of the input pump, which tells the frame loop what
// comes next: go on, quit, or wait in the background. A pump passes other
// values through; they end the frame-loop pass.
#include "klvr/types.h"

enum pump_result : i32 {
  pump_go_on = 0,
  pump_quit = 1,
  pump_background = 2,
};
