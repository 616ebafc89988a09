#pragma once
// The frame the terms and licences screens share: a scrolling list of
// wrapped paragraphs in a framed box with a title on top and an Ok button
// in its footer, laid out over the viewport every frame.
#include <vector>

#include "screens/menu_kit.h"
#include "screens/menu_texts.h"

struct ui_window_widget;
struct ui_layout_space_widget;
struct ui_layer_widget;
struct ui_main_scroll_group_widget;
struct ui_valid_btn_widget;

struct text_list_screen {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_layer_widget* layer = nullptr;
  ui_main_scroll_group_widget* group = nullptr;
  ui_widget* content = nullptr;
  ui_valid_btn_widget* ok = nullptr;
  screen_focus focus;
  ui_action_table actions;
};

struct text_list_spec {
  const char* window_name;
  i32 screen_id;
  const char* group_name;
  const char* title;
  const std::vector<menu_paragraph>* paragraphs;
  void (*on_frame)();
  void (*on_close)();  // run only while the screen's window is this one
};

// Builds the tree into `s` (its pointers cleared first) and binds the
// actions: left and right move the focus, up and down held scroll by 5 % of
// the overflow, confirm and back click Ok.
void text_list_build(text_list_screen& s, const text_list_spec& desc);
// The per-frame layout (actions published, controller mark, rectangles,
// scales).
void text_list_frame(text_list_screen& s);
void text_list_clear(text_list_screen& s);

// The place of a wrapped paragraph in its list: the anchor x of its style
// (0 left, 1 centred, 2 right; another keeps `keep`), and its x offset
// 13.333 from the left edge, centred, or 13.333 from the right edge.
f32 paragraph_anchor_x(i32 style, f32 keep);
f32 paragraph_x(f32 anchor_x);
