#pragma once
// The in-game UI sheets: phase 0 loads, 1 frees, 2 and 3 do nothing.
#include "klvr/types.h"

void game_ui_assets(i32 phase);
