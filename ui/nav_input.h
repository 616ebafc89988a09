#pragma once
// Navigation input of the menus: the three hooks of an event batch feed
// pointer events to the GUI input and turn keys, controller axes, hats and
// buttons into pending actions (`nav_flags`); ten repeat timers re-fire
// held directions and the held confirm/back bits; at the end of the batch
// every pending action k < 24 runs entry k of the current screen's action
// table once.
#include <SDL.h>

#include <functional>

#include "klvr/types.h"

// Action numbers (bits of nav_flags).
enum ui_action : i32 {
  ui_action_up = 0,
  ui_action_down = 1,
  ui_action_left = 2,
  ui_action_right = 3,
  ui_action_up_held = 4,
  ui_action_down_held = 5,
  ui_action_left_held = 6,
  ui_action_right_held = 7,
  ui_action_confirm = 12,
  ui_action_back = 13,
  ui_action_third = 14,
  ui_action_fourth = 15,
  ui_action_confirm_held = 16,
  ui_action_back_held = 17,
  ui_action_page_left = 20,
  ui_action_page_right = 21,
};
constexpr i32 ui_action_count = 24;

// A screen's actions; empty entries do nothing.
using ui_action_table = std::function<void()>[ui_action_count];

// Drains the autorelease pool, starts the GUI input frame, sets the touch
// layout to 0.
i32 ui_on_frame_begin(i32 state, void* user);
// Feeds the event to ui_mouse_event, then to the navigation; returns 0.
i32 ui_on_event(const SDL_Event* event, void* user);
// Ends the GUI input frame, then ui_tick_actions.
i32 ui_on_frame_end(i32 state, void* user);
// Pointer events into the GUI input; 1 when it was a mouse event.
i32 ui_mouse_event(const SDL_Event* event);
// The repeat timers, then the dispatch of the pending actions.
void ui_tick_actions();
// Publishes the current screen's action table (null: none).
void ui_set_actions(ui_action_table* table);
// Clears the held inputs and rearms the repeat timers.
void ui_reset_input();
// Moves the GUI pointer to (x, y).
void ui_set_cursor(i32 x, i32 y);
// The pending actions (bit k = action k).
u64 ui_nav_flags();
void ui_set_nav_flags(u64 flags);
