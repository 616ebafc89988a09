#pragma once
// Layout containers of the menus: each computes its children's positions,
// anchors and pivots once, when a child is added, and grows its own rect to
// cover them. Sizes are in the parent's units; a "scaled" size is a size
// times the widget's own `scale`. Every add retains the child.
#include <vector>

#include "ui/widget.h"

struct ui_label_widget;

// Margins and spacing of a column.
struct ui_col_layout {
  f32 margin_left, margin_top, margin_right, margin_bottom;
  f32 spacing;
};

// Alignment codes of a column add: anchor is a point of the column, pivot a
// point of the item. 0-2 hang below the cursor (left, centre, right), 3-5
// above it, 6-8 centred on it; 9 takes the column's default; any other code
// leaves the item's anchor and pivot as they are.
enum : i32 { ui_col_align_default = 9 };

// Offset of one add; `advance` lets the y offset push later items down too.
struct ui_col_offset {
  f32 x = 0, y = 0;
  u8 advance = 0;
};

// A column that stacks widgets downward.
struct ui_col_container_widget : ui_widget {
  f32 margins[4] = {};  // left, top, right, bottom
  f32 spacing = 0;
  i32 default_alignment = 0;
  struct nk_vec2 cursor = {0, 0};

  void set_layout(const ui_col_layout& layout, i32 alignment);
  void add(ui_widget* item, const ui_col_offset& offset, i32 alignment);
  static ui_col_container_widget* create(const ui_col_layout& layout, i32 alignment);
};

// A row of columns placed left to right.
struct ui_multi_col_container_widget : ui_widget {
  std::vector<ui_col_container_widget*> columns;  // also retained children
  u8 equal_widths = 0;

  // Adds to column `column` (nothing for an index out of range); returns
  // the container's width.
  f32 add(i32 column, ui_widget* item, const ui_col_offset& offset, i32 alignment);
  // Moves that column's cursor down by offset.y, plus its spacing when
  // asked; the column's height stays.
  void add_space(i32 column, const ui_col_offset& offset, bool with_spacing);
  static ui_multi_col_container_widget* create(i32 count);

 private:
  void grow_height();
};

// A plain vertical stack with spacing above the first child and below the
// last.
struct ui_widget_vertical_container : ui_widget {
  f32 spacing = 0;
  struct nk_vec2 default_point = {0, 0};

  // x or y not -1: anchor and pivot := (x, y); else the default point.
  void add(ui_widget* child, f32 x = -1, f32 y = -1);
  static ui_widget_vertical_container* create(f32 spacing, f32 x, f32 y);
};

// Two vertical stacks side by side with a gap between them. The columns'
// parent is the container but they are not among its children: it draws
// them itself, before its children.
struct ui_widget_two_columns_container : ui_widget {
  ui_widget_vertical_container* left_column = nullptr;   // counted
  ui_widget_vertical_container* right_column = nullptr;  // counted
  f32 gap = 0;
  u8 equal_widths = 0;

  ~ui_widget_two_columns_container() override;
  void draw(nk_context* ctx) override;
  // Adds to the left column when `left`, else to the right; returns the
  // container's width.
  f32 set_column(bool left, ui_widget* child);
  static ui_widget_two_columns_container* create(f32 gap, f32 spacing);
};

// A caption above a widget (which may be null).
struct ui_labelled_widget : ui_widget {
  ui_label_widget* caption = nullptr;
  ui_widget* widget = nullptr;

  static ui_labelled_widget* create(const char* text, ui_widget* widget, f32 caption_height,
                                    f32 caption_scale, f32 indent);
};
