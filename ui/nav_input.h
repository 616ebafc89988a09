#pragma once
// The hooks of the menus' event batch and the reset of held inputs. The
// navigation input proper (keys, controllers, repeat timers, the screens'
// action tables) builds on these; until it lands, its stand-in keeps
// the GUI input frame and the pointer.
#include <SDL.h>

#include "klvr/types.h"

// Drains the autorelease pool, starts the GUI input frame, sets the touch
// layout to 0.
i32 ui_on_frame_begin(i32 state, void* user);
// Feeds the event to the GUI input (and refits the viewport on window
// events); returns 0.
i32 ui_on_event(const SDL_Event* event, void* user);
// Ends the GUI input frame.
i32 ui_on_frame_end(i32 state, void* user);
// Clears the held inputs and rearms the repeat timers.
void ui_reset_input();
