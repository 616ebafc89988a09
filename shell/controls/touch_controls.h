#pragma once
// Touch controls, the virtual d-pad and the input macros: fingers on the
// HUD's elements become touch points; held and released elements, the back
// key and the controller become input macros, short named sequences of pad
// words played one step per frame and ORed into the word the guest reads.
#include <SDL.h>

#include <vector>

#include "klvr/types.h"

// The finger id of the controller's pseudo-touch.
inline constexpr i64 joystick_finger_id = 0x7FFFFFFFFFFFFFFE;

struct touch_point {
  i64 finger;
  u64 start_stamp;  // input_frame at touch-down
  u64 hold_stamp;   // input_frame of the last hold step
  i32 element;
  i32 x, y;
  u8 long_press;
  // 0 inactive; 1 active for plain buttons; the d-pad 0x10 | direction
  // nibble; elements 8 and 9 what their hold steps set.
  u8 state;
};

struct input_macro_step;
using macro_predicate = bool (*)(input_macro_step* step);

struct input_macro_step {
  i32 bits;
  macro_predicate ready;  // null: no predicate
};

struct input_macro {
  const char* name;
  std::vector<input_macro_step> steps;
  i32 current;
};

std::vector<touch_point>& touch_points();
std::vector<input_macro>& macro_queue();
std::vector<i32>& visible_elements();

// Queues a macro (steps must not be empty).
void queue_macro(const char* name, std::vector<input_macro_step> steps);

// The finger and key part of the in-game event step.
void touch_controls_event(const SDL_Event& event);
// The touch half of the in-game post-frame step: pseudo-touch, hold steps,
// macros from held elements, playing the queue; gives the pad word.
u32 touch_controls_frame();
// Notes which kinds of macros are queued (the pre-frame step).
void note_macro_kinds();
// The per-play reset: the pass count back to 1 (the fingers still down
// stamped with it), nothing pending in the macros, the HUD's elements
// hidden and unfaded.
void reset_touch_controls();

// The element under the point (start -1: every element 0 to 37 in order,
// else only `start`), -1 for none.
i32 hud_hit_test(i32 start, f32 x, f32 y);
// The d-pad state byte for a point.
u8 virtual_dpad(u8 previous, i32 x, i32 y);
void queue_spell_macro(i32 spell);

// Queries for the HUD and the overlays.
i32 touch_element_state(i32 element);
bool touch_on_element(i32 element);
// Mask bit 0 "form-", bit 1 "spell-", bit 2 "pad-" macros queued.
bool macro_kinds_queued(i32 mask);
i32 subweapon_combo_state(bool left_arm, bool right_arm);
bool attack_touch_active(bool left_arm, bool right_arm);

// The pending spell and form of the last spell macro and form release,
// and the two countdowns.
i32 pending_spell();
i32 pending_form();
i32 form_countdown();
i32 spell_countdown();
