#pragma once
// Shared between the pump, the controllers and the touch controls.
#include <SDL.h>

#include "klvr/types.h"

// The pass count that touch points are stamped with.
extern u64 g_input_frame;
// The controller events of the in-game event step.
void joystick_event(const SDL_Event& event);
