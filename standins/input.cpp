// Stand-in for the input pump until it lands: SDL's events are drained and
// a quit event quits; the pad stays released.
#include <SDL.h>

#include "shell/controls/input.h"

void process_joysticks() {}

i32 pump_game_input() {
  i32 result = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_QUIT) result = 1;
  return result;
}
