#pragma once
// The UI framework as the shell uses it: start, the per-frame callback and
// the run state and quit flag it shares with the frame loop.
#include <SDL.h>

#include "klvr/types.h"

void ui_init(SDL_Window* window);
void ui_start(SDL_Window* window);
void ui_frame();
// True when no screen is current or the current one is not the game screen.
bool ui_in_menus();
i32 ui_run_state();
void ui_set_run_state(i32 state);
bool ui_quit_flag();
void ui_set_quit_flag(i32 flag);
