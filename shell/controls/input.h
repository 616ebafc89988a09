#pragma once
// The input pump and the game controllers. The pump drains SDL's event
// queue once per pass of the frame loop: it answers the application events
// itself (quit, background, foreground, controllers plugged in or out) and
// hands every other event to an input_handler of the caller. The in-game
// handler turns controllers, touch and the back key into the console pad
// word (touch_controls.h holds the touch half).
#include <SDL.h>

#include <string>
#include <vector>

#include "klvr/types.h"
#include "ui/pump_result.h"

// Three steps around one pass: pre-frame (state) gives the new state, the
// event step (state, event) the new state for an event the pump passes on,
// post-frame (state) the pass's result.
struct input_handler {
  i32 (*pre_frame)(i32 state, void* context);
  i32 (*event)(i32 state, const SDL_Event* event, void* context);
  i32 (*post_frame)(i32 state, void* context);
};

// What the pump does on going to the background and coming back, as
// calls; the defaults are the snapshot's and the achievements' writers and
// the UI's held-input reset; the audio device's reopen is the
// application's to install (none: nothing is reopened).
struct pump_services {
  bool (*write_snapshot)();
  void (*save_achievements)();
  void (*reset_ui_input)();
  int (*reopen_audio_device)();
};
// Installs the calls (copied; null entries take the defaults).
void set_pump_services(const pump_services& services);

i32 pump_input(const input_handler& handler, void* context);
// The pump with the in-game handler.
i32 pump_game_input();
// The kept state between passes (0 at start) and the pass count (from 1).
i32 pump_state();
void set_pump_state(i32 state);
u64 input_frame();

// The in-game handler's steps.
i32 game_input_pre_frame(i32 state, void* context = nullptr);
i32 game_input_event(i32 state, const SDL_Event* event, void* context = nullptr);
i32 game_input_post_frame(i32 state, void* context = nullptr);
const input_handler& game_input_handler();

// --- controllers ---

struct joystick_info {
  char name[64];
  i32 buttons, axes, hats, balls;
  i32 device_index;      // SDL's device index at the scan
  SDL_Joystick* handle;  // only in the selected record
};

// Rescans the controllers; true when one was selected.
bool process_joysticks();
const std::vector<joystick_info>& joystick_list();
i32 selected_joystick();
bool joystick_mode();
// Stores the mode; a change starts the HUD's mode indicator.
void set_joystick_mode(bool on);
// The pad bits the controllers hold down now.
u32 joystick_pad_bits();
// Closes the selected controller and empties the list.
void close_joysticks();

// The button slot of a controller button index (255: none), and a slot's
// pad bits in the edition in use.
u8 joystick_button_slot(i32 button);
u32 joystick_slot_bits(u8 slot);

// The touch points emptied (touch_controls.cpp).
void clear_touches();
// The macro queue emptied, nothing pending, the step countdowns full.
void reset_input_macros();
