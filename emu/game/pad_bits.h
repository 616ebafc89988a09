#pragma once
// The console pad word (`pad_bits`): the 16-bit word of pressed buttons that
// the controllers, the touch controls and the input macros build and the
// game reads. One bit per button; the four face buttons are named by their
// symbols. The game's back button is a different face button in each
// edition, the edition's confirm button the other of the two.
#include "emu/cpu/guest_memory.h"

enum pad_bit : u32 {
  pad_select = 0x1,
  pad_start = 0x8,
  pad_up = 0x10,
  pad_right = 0x20,
  pad_down = 0x40,
  pad_left = 0x80,
  pad_left_shoulder = 0x100,
  pad_right_shoulder = 0x200,
  pad_shoulder_3 = 0x400,  // the two other shoulder buttons, which nothing presses
  pad_shoulder_4 = 0x800,
  pad_triangle = 0x1000,
  pad_circle = 0x2000,
  pad_cross = 0x4000,
  pad_square = 0x8000,
};

// The four direction bits and both front shoulder buttons together.
inline constexpr u32 pad_directions = pad_up | pad_right | pad_down | pad_left;
inline constexpr u32 pad_shoulders = pad_left_shoulder | pad_right_shoulder;

// The back button of each edition, and its confirm button (the other one).
inline constexpr edition_pair<u32> pad_back{.jp = pad_cross, .other = pad_circle};
inline constexpr edition_pair<u32> pad_confirm{.jp = pad_circle, .other = pad_cross};
