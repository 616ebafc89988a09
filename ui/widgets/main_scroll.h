#pragma once
// The scrolling group the screens use: the UI's scrollbar pictures, and a
// scroll position that screen code can read and move.
//
// The GUI library keeps the group's offset in its window's value table,
// which it frees with the window while the screen is suspended under
// another one. So the group never holds on to the library's cell: it looks
// the cell up each time, keeps a copy of the offset after every draw, and
// when it is drawn again into a window that has lost the cell, it puts the
// copy back through its scroll request.
#include <string>

#include "ui/widgets/group_scroll.h"

constexpr sprite_id main_scroll_bar_sprite = 11;
constexpr sprite_id main_scroll_knob_sprite = 12;

struct ui_main_scroll_group_widget : ui_group_scroll_widget {
  // The vertical offset in pixels as of the last draw or scroll.
  u32 scroll_offset = 0;
  // 1 once the group has been drawn (the offset is known).
  u8 drawn = 0;

  ~ui_main_scroll_group_widget() override = default;
  void draw(nk_context* ctx) override;

  // trunc(effective_scale x max(content height - group height, 0)).
  u32 overflow() const;
  // The remaining distance is at most 5 x effective_scale (an offset past
  // the overflow counts as the end).
  bool at_end() const;
  // The current offset; 0 before the first draw.
  u32 scroll_pos() const;
  // Moves the offset by fraction x overflow, up or down, within 0 to the
  // overflow. Nothing before the first draw.
  void scroll_by(bool up, f32 fraction);

  // A group of `content` under the GUI group name `name`.
  static ui_main_scroll_group_widget* create(const char* name, ui_widget* content);

 private:
  // The library's cell of the vertical offset in the window the group was
  // last drawn in, looked up now; null when it is gone.
  nk_uint* offset_cell() const;
  // Where the last draw was: the context (the UI has one for the whole
  // run) and the window's hash and name, to find the window again.
  nk_context* gui = nullptr;
  nk_hash window_hash = 0;
  std::string window_name;
};
