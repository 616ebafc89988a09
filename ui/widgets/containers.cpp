/*
 * Lays widgets out at the moment they are added: each `add` writes the item's rect, anchor and
 * pivot and grows the container's own rect. The per-frame update then merely resolves those values
 * against the parent. Sizes are read at the call, so an item needs its final rect and scale
 * beforehand, and a container should be filled before it is added to another one that measures it.
 * Added items are retained by their container.
 */
#include "ui/widgets/containers.h"

#include <algorithm>

#include "ui/widgets/label.h"

namespace {

// Size in the parent's units: inherited scale is left out because it multiplies positions and
// sizes alike.
f32 scaled_w(const ui_widget* w) { return w->rect.w * w->scale; }
f32 scaled_h(const ui_widget* w) { return w->rect.h * w->scale; }

// Anchor and pivot of alignment codes 0-8.
bool alignment_points(i32 code, struct nk_vec2* anchor, struct nk_vec2* pivot) {
  // A code out of range leaves both points as they were.
  if (code < 0 || code > 8) return false;
  static constexpr f32 across[3] = {0.0f, 0.5f, 1.0f};
  static constexpr f32 hang[3] = {0.0f, 1.0f, 0.5f};  // below, above, centred on the cursor
  // The remainder picks left, centre or right and the quotient picks the hang. Code 5 gives x = 1
  // and hang 1: the item is right-aligned and ends at the cursor instead of starting there.
  const f32 x = across[code % 3];
  *anchor = {x, 0.0f};
  *pivot = {x, hang[code / 3]};
  return true;
}

}  // namespace

// ---- Column ----

ui_col_container_widget* ui_col_container_widget::create(const ui_col_layout& layout, i32 alignment) {
  auto* c = ui_new<ui_col_container_widget>();
  c->set_layout(layout, alignment);
  return c;
}

// Restarts the cursor and the size without moving items already present, so call it before the
// first `add`.
void ui_col_container_widget::set_layout(const ui_col_layout& layout, i32 alignment) {
  margins[0] = layout.margin_left;
  margins[1] = layout.margin_top;
  margins[2] = layout.margin_right;
  margins[3] = layout.margin_bottom;
  spacing = layout.spacing;
  default_alignment = alignment;
  switch (alignment) {
    case 0:
    case 3:
    case 6: cursor = {margins[0], margins[1]}; break;
    case 2:
    case 5:
    // Right-aligned items are anchored to the right edge, so the margin is a negative x: with a
    // right margin of 10 they end 10 short of that edge.
    case 8: cursor = {-margins[2], margins[1]}; break;
    default: cursor = {0, 0}; break;  // centred columns start without the top margin
  }
  rect.w = margins[0] + margins[2];
  rect.h = margins[1] + margins[3];
}

// With top and bottom margins of 10, spacing 5 and items 20 and 30 high, the items start at 10 and
// 35 and the height goes 20, 40, 75: the last item ends at 65, plus the bottom margin.
void ui_col_container_widget::add(ui_widget* item, const ui_col_offset& offset, i32 alignment) {
  if (!item) return;
  item->rect.x = cursor.x + offset.x;
  item->rect.y = cursor.y + offset.y;
  // Without `advance` the y offset shifts this item alone and the following ones stay where they
  // would have been.
  const f32 pushed = offset.advance ? offset.y : 0.0f;
  const f32 h = scaled_h(item);
  cursor.y += h + spacing + pushed;
  rect.h += h;
  // The cursor already stands one spacing past the last item, but the height counts spacing
  // between items only. The test relies on the item not being in `children` yet.
  if (!children.empty()) rect.h += spacing + pushed;
  if (alignment == ui_col_align_default) alignment = default_alignment;
  alignment_points(alignment, &item->anchor, &item->pivot);
  rect.w = std::max(rect.w, margins[0] + margins[2] + scaled_w(item));
  ui_widget::add_child(this, item, ui_child_retain);
}

// ---- Row of columns ----

ui_multi_col_container_widget* ui_multi_col_container_widget::create(i32 count) {
  auto* m = ui_new<ui_multi_col_container_widget>();
  const ui_col_layout none = {0, 0, 0, 0, 0};
  for (i32 i = 0; i < count; ++i) {
    ui_col_container_widget* c = ui_col_container_widget::create(none, 0);
    // `columns` holds plain pointers for lookup by index; the count belongs to `children`.
    m->columns.push_back(c);
    ui_widget::add_child(m, c, ui_child_retain);
  }
  f32 w = 0;
  for (const ui_col_container_widget* c : m->columns) w += scaled_w(c);
  m->rect.w = w;
  // A count of 0 or less makes no columns, and `back` must not be called on an empty vector.
  m->rect.h = m->columns.empty() ? 0 : scaled_h(m->columns.back());
  return m;
}

// Takes the tallest column but never shrinks the row.
void ui_multi_col_container_widget::grow_height() {
  for (const ui_col_container_widget* c : columns) rect.h = std::max(rect.h, scaled_h(c));
}

f32 ui_multi_col_container_widget::add(i32 column, ui_widget* item, const ui_col_offset& offset,
                                       i32 alignment) {
  // An unknown column changes nothing and returns the current width.
  if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return rect.w;
  columns[static_cast<std::size_t>(column)]->add(item, offset, alignment);
  // Width and scale are both levelled, since equal widths under different scales would still
  // differ on screen. Columns 100 at scale 1 and 150 at scale 2 both become 150 at scale 2, so
  // they start at 0 and 300 and the row is 600 wide.
  if (equal_widths) {
    f32 widest = 0, largest_scale = 0;
    for (const ui_col_container_widget* c : columns) {
      widest = std::max(widest, c->rect.w);
      largest_scale = std::max(largest_scale, c->scale);
    }
    for (ui_col_container_widget* c : columns) {
      c->rect.w = widest;
      c->scale = largest_scale;
    }
  }
  // All columns are placed again because a wider one pushes those to its right.
  f32 x = 0;
  for (ui_col_container_widget* c : columns) {
    c->rect.x = x;
    x += scaled_w(c);
  }
  rect.w = x;
  grow_height();
  return rect.w;
}

// Moves the column's cursor and no item: the gap appears ahead of the next one added there. The
// offset's x and `advance` are not used.
void ui_multi_col_container_widget::add_space(i32 column, const ui_col_offset& offset, bool with_spacing) {
  if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return;
  ui_col_container_widget* c = columns[static_cast<std::size_t>(column)];
  c->cursor.y += offset.y + (with_spacing ? c->spacing : 0.0f);
  grow_height();
}

// ---- Vertical stack ----

ui_widget_vertical_container* ui_widget_vertical_container::create(f32 spacing, f32 x, f32 y) {
  auto* v = ui_new<ui_widget_vertical_container>();
  v->spacing = spacing;
  v->default_point = {x, y};
  // The height starts with the gap above the first child; each `add` then brings its child and the
  // gap below it. With spacing 10 and children 20 and 30 high, they sit at y = 10 and 40 and the
  // height goes 10, 40, 80.
  v->rect.h = spacing;
  return v;
}

void ui_widget_vertical_container::add(ui_widget* child, f32 x, f32 y) {
  if (!child) return;
  // The pair -1, -1 stands for the default point; if just one of them is -1, both are taken
  // literally.
  const struct nk_vec2 point = (x != -1.0f || y != -1.0f) ? nk_vec2(x, y) : default_point;
  child->anchor = point;
  child->pivot = point;
  child->rect.y = spacing;
  if (!children.empty()) {
    // The position builds on the previous child's stored rect, so the stack does not close up when
    // a child shrinks later.
    const ui_widget* last = children.back();
    child->rect.y += last->rect.y + scaled_h(last);
  }
  ui_widget::add_child(this, child, ui_child_retain);
  rect.h += scaled_h(child) + spacing;
  rect.w = std::max(rect.w, scaled_w(child));
}

// ---- Two columns ----

ui_widget_two_columns_container* ui_widget_two_columns_container::create(f32 gap, f32 spacing) {
  auto* t = ui_new<ui_widget_two_columns_container>();
  t->gap = gap;
  t->rect.w = gap;
  t->left_column = ui_widget_vertical_container::create(spacing, 0.5f, 0.0f);
  t->right_column = ui_widget_vertical_container::create(spacing, 0.5f, 0.0f);
  t->left_column->anchor = t->left_column->pivot = {0, 0};
  // The right column hangs from the right edge, so it moves outwards by itself as the container
  // widens.
  t->right_column->anchor = t->right_column->pivot = {1, 0};
  for (ui_widget* c : {static_cast<ui_widget*>(t->left_column), static_cast<ui_widget*>(t->right_column)}) {
    // The columns are not in `children`, so the count and parent link that `add_child` would give
    // are set by hand. Without the count the next drain would free them.
    ui_retain(c);
    c->parent = t;
  }
  return t;
}

ui_widget_two_columns_container::~ui_widget_two_columns_container() {
  // The base destructor walks `children` and would miss the two columns.
  for (ui_widget* c : {static_cast<ui_widget*>(left_column), static_cast<ui_widget*>(right_column)}) {
    if (!c) continue;
    if (c->parent == this) c->parent = nullptr;
    ui_release_child(c);
  }
}

// Appends to the chosen column; earlier children stay. With gap 20 and columns 100 and 150 wide
// the container becomes 270, and the right column starts at 270 - 150 = 120, just past the gap.
f32 ui_widget_two_columns_container::set_column(bool left, ui_widget* child) {
  (left ? left_column : right_column)->add(child);
  if (equal_widths) {
    const f32 widest = std::max(scaled_w(left_column), scaled_w(right_column));
    left_column->rect.w = widest;
    right_column->rect.w = widest;
  }
  rect.h = std::max(scaled_h(left_column), scaled_h(right_column));
  rect.w = gap + scaled_w(left_column) + scaled_w(right_column);
  return rect.w;
}

void ui_widget_two_columns_container::draw(nk_context* ctx) {
  if (!visible) return;
  ui_widget::update_and_draw(left_column, ctx);
  ui_widget::update_and_draw(right_column, ctx);
  draw_children(ctx);
}

// ---- Caption above a widget ----

ui_labelled_widget* ui_labelled_widget::create(const char* text, ui_widget* widget, f32 caption_height,
                                               f32 caption_scale, f32 indent) {
  auto* l = ui_new<ui_labelled_widget>();
  ui_label_widget* caption = ui_label_widget::create(text ? text : "");
  caption->scale = caption_scale;
  // The caption takes the widget's scaled width, or 394 when there is no widget to measure.
  caption->max_size = {widget ? scaled_w(widget) : 394.0f, caption_height};
  caption->rect = {0, 0, caption->max_size.x, caption->max_size.y};
  caption->anchor = caption->pivot = {0, 0};
  l->caption = caption;
  l->widget = widget;
  if (widget) {
    widget->anchor = widget->pivot = {0, 0};
    // The y is replaced but the indent is added to the x the widget already had. A caption height
    // of 30 over a 200 x 50 widget at scale 1 makes the whole 200 x 80.
    widget->rect.y = caption_height;
    widget->rect.x += indent;
    l->rect.h = caption_height + scaled_h(widget);
    l->rect.w = scaled_w(widget);
    ui_widget::add_child(l, widget, ui_child_retain);
  }
  // Added after the widget, so the caption is drawn on top where they overlap.
  ui_widget::add_child(l, caption, ui_child_retain);
  return l;
}
