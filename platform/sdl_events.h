#pragma once
// The SDL events that scripted input feeds the application and the
// headless menu runner: the pointer moved to (x, y), the left button
// pressed or released there, controller button b pressed or released.
#include <SDL.h>

#include "klvr/types.h"

inline SDL_Event pointer_motion_event(i32 x, i32 y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

inline SDL_Event pointer_button_event(i32 x, i32 y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event pad_button_event(i32 b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.which = 0;
  e.jbutton.button = static_cast<u8>(b);
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
