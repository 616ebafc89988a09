#pragma once
// A content widget shown through a scrolling GUI group: a themed two-sprite
// scrollbar, a scroll position applied on the next draw, a touch-drag
// threshold that lets taps reach the buttons of the list, and culling of
// content children outside the visible part.
#include <string>

#include "ui/widgets/core.h"

// A press that moves more than this many pixels vertically becomes a drag.
constexpr f32 ui_drag_threshold = 20.0f;
constexpr u32 ui_no_scroll_request = 0xFFFFFFFFu;

struct ui_group_scroll_widget : ui_widget {
  i32 background_kind = 0;  // style item kind of the group background
  nk_color background_color = {0, 0, 0, 0};
  ui_texture* bar_image = nullptr;
  ui_texture* cursor_image = nullptr;
  std::string name;
  u32 scroll_request[2] = {0, 0};  // unscaled content units; both all-ones: none
  ui_layout_space_widget layout;
  ui_widget* content = nullptr;  // counted
  f32 visible_top = 0;           // the vertical offset of the last draw: children outside are not drawn

  ui_group_scroll_widget();
  ~ui_group_scroll_widget() override;
  void draw(nk_context* ctx) override;
  void init(const std::string& group_name, ui_widget* content_widget, ui_texture* bar, ui_texture* cursor);
  // The keys of the group's x and y offsets in the window's value tables.
  nk_hash offset_key_x() const;
  // The stored vertical offset in the current window, or 0.
  static u32 stored_offset_y(nk_context* ctx, const std::string& group_name);
  static ui_group_scroll_widget* create(const std::string& group_name, ui_widget* content_widget,
                                        ui_texture* bar, ui_texture* cursor);
};
