/*
 * Turns the bounds and colour a widget has computed into Nuklear drawing commands in the current
 * window. An update has to come before draw: polygons and quads rebuild their draw points from the
 * source points, scale first and position second, and draw only reads the result. Rectangles,
 * polygons and quads write straight to the command buffer, while sliders and images take their
 * rectangle from the current layout row. An invisible widget draws neither itself nor its
 * children. Textures passed in stay the caller's; only blank records made here are deleted here.
 */
#include "ui/widgets/core.h"

#include "klvr/log.h"
#include "ui/widgets/button.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Both extremes start at 0, so the box covers the origin as well as the points: (10, 10) and (20,
// 30) give {0, 0, 20, 30}. With a count of 0 `pts` is not read and the box is all zero.
void bounding_box(const struct nk_vec2* pts, i32 count, struct nk_rect* out) {
  f32 lo_x = 0, lo_y = 0, hi_x = 0, hi_y = 0;
  for (i32 i = 0; i < count; ++i) {
    lo_x = std::min(lo_x, pts[i].x);
    lo_y = std::min(lo_y, pts[i].y);
    hi_x = std::max(hi_x, pts[i].x);
    hi_y = std::max(hi_y, pts[i].y);
  }
  *out = {lo_x, lo_y, hi_x - lo_x, hi_y - lo_y};
}

// Scale then place the points as a polygon's are.
void transform_points(const ui_widget& w, const struct nk_vec2* src, struct nk_vec2* dst, i32 count) {
  for (i32 i = 0; i < count; ++i) dst[i] = {src[i].x * w.effective_scale, src[i].y * w.effective_scale};
}
// Shifts the points in place, so each update must first refill them with transform_points or the
// shifts add up. With anchor 0.5 in a parent 200 wide and pivot 0.5 on bounds 40 wide, x moves by
// 100 - 20 = 80.
void place_points(const ui_widget& w, const struct nk_rect& p, struct nk_vec2* pts, i32 count) {
  for (i32 i = 0; i < count; ++i) {
    if (w.position_flags & ui_position_add_anchor) {
      pts[i].x += w.anchor.x * p.w;
      pts[i].y += w.anchor.y * p.h;
    }
    if (w.position_flags & ui_position_add_origin) {
      pts[i].x += p.x;
      pts[i].y += p.y;
    }
    pts[i].x -= w.pivot.x * w.bounds.w;
    pts[i].y -= w.pivot.y * w.bounds.h;
  }
}

// The widget rectangle of the next nk_widget is the row item that `place`
// set: a free row of one column would otherwise open a new row for every
// further item and move each one down by the row height.
void take_row_item(nk_context* ctx) { ctx->current->layout->row.index = 0; }

// A heap copy, so its owner may delete it or change its fields without touching the record
// ui_empty_sprite returns.
ui_texture* owned_empty_record() {
  auto* t = new ui_texture(*ui_empty_sprite());
  return t;
}

}  // namespace

nk_command_buffer* ui_canvas(nk_context* ctx) {
  if (!ctx || !ctx->current) return nullptr;
  return &ctx->current->buffer;
}

struct nk_rect ui_panel_rect(const nk_context* ctx, const struct nk_rect& r) {
  if (!ctx || !ctx->current || !ctx->current->layout) return r;
  const nk_panel* p = ctx->current->layout;
  // A null offset pointer counts as no scroll. For example, y 10 with at_y 100 and a scroll of 30
  // lands at 80.
  const f32 sx = p->offset_x ? static_cast<f32>(*p->offset_x) : 0.0f;
  const f32 sy = p->offset_y ? static_cast<f32>(*p->offset_y) : 0.0f;
  return {r.x + p->at_x - sx, r.y + p->at_y - sy, r.w, r.h};
}

// Rectangles.

void ui_rect_fill::draw(nk_context* ctx) {
  if (!visible) return;
  if (nk_command_buffer* out = ui_canvas(ctx))
    nk_fill_rect(out, ui_panel_rect(ctx, bounds), rounding, effective_color);
  if (!skip_children) draw_children(ctx);
}

ui_rect_fill* ui_rect_fill::create(const struct nk_rect& r) {
  auto* w = ui_new<ui_rect_fill>();
  w->rect = r;
  return w;
}

void ui_rect_stroke::draw(nk_context* ctx) {
  if (!visible) return;
  if (nk_command_buffer* out = ui_canvas(ctx))
    nk_stroke_rect(out, ui_panel_rect(ctx, bounds), rounding, thickness, effective_color);
  if (!skip_children) draw_children(ctx);
}

ui_rect_stroke* ui_rect_stroke::create(const struct nk_rect& r) {
  auto* w = ui_new<ui_rect_stroke>();
  w->rect = r;
  return w;
}

// The two inner rectangles are members, not children, so draw_children does not reach them; the
// parent links let them be placed against this widget's bounds.
ui_rect::ui_rect() {
  kind = ui_kind_rect;
  stroke.parent = this;
  fill.parent = this;
  stroke.color = {0, 0, 0, 255};
  fill.color = {0, 0, 0, 255};
}

void ui_rect::draw(nk_context* ctx) {
  if (!visible) return;
  // Both inner rects are rebuilt on every draw, so a changed size or thickness takes effect at
  // once. A 100 by 50 rectangle with thickness 2 gets a 96 by 46 fill.
  const f32 t = stroke.thickness;
  if (skip_children) {
    // Placed at `rect` as it stands, unscaled.
    fill.rect = {rect.x + t, rect.y + t, rect.w - 2 * t, rect.h - 2 * t};
    stroke.rect = rect;
  } else {
    // Relative to this rectangle's own bounds (its rect offset is already
    // in them).
    fill.rect = {t, t, rect.w - 2 * t, rect.h - 2 * t};
    stroke.rect = {0, 0, rect.w, rect.h};
  }
  for (ui_widget* inner : {static_cast<ui_widget*>(&fill), static_cast<ui_widget*>(&stroke)}) {
    const u8 skip = skip_children;
    // skip_children is declared in each class and not in ui_widget, so the concrete member has to
    // be picked.
    if (inner == &fill)
      fill.skip_children = skip;
    else
      stroke.skip_children = skip;
    if (skip) {
      inner->inherit_scale = 0;
      inner->position_flags = 0;
    }
    ui_widget::update_and_draw(inner, ctx);
  }
  if (!skip_children) draw_children(ctx);
}

ui_rect* ui_rect::create(const struct nk_rect& r) {
  auto* w = ui_new<ui_rect>();
  w->rect = r;
  return w;
}

// Polygons.

void ui_poly::set_points(const struct nk_vec2* pts, i32 count) {
  if (!pts || count < 0) count = 0;
  point_count = count;
  points.assign(pts, pts + count);
  draw_points = points;
  bounding_box(points.data(), count, &rect);
}

void ui_poly::update_scale() {
  // The base call comes first because transform_points reads effective_scale. The copy is sized by
  // `points` but filled up to point_count, so the two must agree, as set_points ensures.
  ui_widget::update_scale();
  draw_points.resize(points.size());
  transform_points(*this, points.data(), draw_points.data(), point_count);
}

void ui_poly::update_position(const struct nk_rect& p) {
  ui_widget::update_position(p);
  place_points(*this, p, draw_points.data(), point_count);
}

void ui_poly_fill_widget::draw(nk_context* ctx) {
  // An empty polygon must stop here, since draw_points[0] needs at least one point.
  if (!visible || point_count <= 0) return;
  if (nk_command_buffer* out = ui_canvas(ctx))
    nk_fill_polygon(out, &draw_points[0].x, point_count, effective_color);
}

ui_poly_fill_widget* ui_poly_fill_widget::create(const struct nk_vec2* pts, i32 count) {
  auto* w = ui_new<ui_poly_fill_widget>();
  w->set_points(pts, count);
  return w;
}

void ui_poly_stroke_widget::draw(nk_context* ctx) {
  if (!visible || point_count <= 0) return;
  if (nk_command_buffer* out = ui_canvas(ctx))
    nk_stroke_polygon(out, &draw_points[0].x, point_count, thickness, effective_color);
}

ui_poly_stroke_widget* ui_poly_stroke_widget::create(const struct nk_vec2* pts, i32 count) {
  auto* w = ui_new<ui_poly_stroke_widget>();
  w->set_points(pts, count);
  return w;
}

// Quads.

ui_quad_fill_widget::~ui_quad_fill_widget() {
  // Only the blank record made in setup belongs to the widget; an image passed in must outlive it,
  // since draw reads it through the pointer.
  if (owns_image) delete image;
}

void ui_quad_fill_widget::setup(const struct nk_vec2 c[4], const nk_color colors[4], ui_texture* img) {
  std::memcpy(corners, c, sizeof corners);
  std::memcpy(draw_corners, c, sizeof draw_corners);
  std::memcpy(corner_colors, colors, sizeof corner_colors);
  std::memcpy(draw_colors, colors, sizeof draw_colors);
  bounding_box(corners, 4, &rect);
  if (owns_image) delete image;
  owns_image = 0;
  image = img;
  if (!image) {
    image = new ui_texture{};  // id 0: the GUI's plain white texture
    owns_image = 1;
  }
}

void ui_quad_fill_widget::update_color() {
  ui_widget::update_color();
  // Multiplies the tint into each corner and truncates: 128 with 128 gives 16384 / 255 = 64. It
  // starts from corner_colors each time, so tints do not build up.
  for (i32 i = 0; i < 4; ++i) {
    auto ch = [](u8 e, u8 c) { return static_cast<u8>(static_cast<f32>(e) * static_cast<f32>(c) / 255.0f); };
    draw_colors[i] = {ch(effective_color.r, corner_colors[i].r), ch(effective_color.g, corner_colors[i].g),
                      ch(effective_color.b, corner_colors[i].b), ch(effective_color.a, corner_colors[i].a)};
  }
}

void ui_quad_fill_widget::update_scale() {
  ui_widget::update_scale();
  transform_points(*this, corners, draw_corners, 4);
}

void ui_quad_fill_widget::update_position(const struct nk_rect& p) {
  ui_widget::update_position(p);
  place_points(*this, p, draw_corners, 4);
}

void ui_quad_fill_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (nk_command_buffer* out = ui_canvas(ctx))
    nk_draw_quad(out, draw_corners, draw_colors, reinterpret_cast<const nk_image*>(image));
}

ui_quad_fill_widget* ui_quad_fill_widget::create(const struct nk_vec2 c[4], const nk_color colors[4],
                                                 ui_texture* img) {
  auto* w = ui_new<ui_quad_fill_widget>();
  w->setup(c, colors, img);
  return w;
}

// Free-placement rows and layers.

void ui_layout_space_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (!ctx || !ctx->current || !ctx->current->layout) {
    draw_children(ctx);
    return;
  }
  // The begin and end calls must enclose the children, whose items are placed in this row.
  nk_layout_space_begin(ctx, free_mode == 1 ? NK_STATIC : NK_DYNAMIC, 0, 1);
  draw_children(ctx);
  nk_layout_space_end(ctx);
}

ui_layout_space_widget* ui_layout_space_widget::create() { return ui_new<ui_layout_space_widget>(); }

void ui_layer_widget::add_item(ui_widget* w) {
  items.push_back(w);
  ui_widget::add_child(this, w, ui_child_retain);
}

// Neither retains the widget nor makes it a child: it must be kept alive elsewhere and taken out
// of `items` before it is destroyed.
void ui_layer_widget::push_item(ui_widget* w) { items.push_back(w); }

// Drops the first match only, so a widget listed twice needs two calls. It stays a child if
// add_item made it one.
void ui_layer_widget::remove_item(ui_widget* w) {
  auto it = std::find(items.begin(), items.end(), w);
  if (it != items.end()) items.erase(it);
}

void ui_layer_widget::clear_items() { items.clear(); }

void ui_layer_widget::set_items_interactive(i32 flag) {
  // Only the lowest bit of `flag` counts, so 2 switches hit testing off. The kind test guards the
  // cast, and null entries are passed over.
  for (ui_widget* w : items)
    if (w && w->kind == ui_kind_btn) static_cast<ui_btn_widget*>(w)->hit_test = static_cast<u8>(flag & 1);
}

ui_layer_widget* ui_layer_widget::create(i32 tag) {
  auto* w = ui_new<ui_layer_widget>();
  w->layer_tag = tag;
  return w;
}

// Clips.

struct nk_rect ui_clip_intersect(const struct nk_rect& r, const struct nk_rect& e) {
  const f32 left = std::max(r.x, e.x), top = std::max(r.y, e.y);
  const f32 right = std::min(r.x + r.w, e.x + e.w), bottom = std::min(r.y + r.h, e.y + e.h);
  // Rectangles that merely touch count as not meeting. {0, 0, 100, 100} with {50, 50, 100, 100}
  // gives {50, 50, 50, 50}.
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

void ui_clip_widget::draw(nk_context* ctx) {
  if (!visible) return;
  nk_command_buffer* out = ui_canvas(ctx);
  if (!out) {
    draw_children(ctx);
    return;
  }
  // A copy is needed because nk_push_scissor overwrites out->clip. It is pushed back after the
  // children, so later siblings are not cut to this rectangle.
  const struct nk_rect e = out->clip;
  struct nk_rect r = ui_panel_rect(ctx, bounds);
  if (intersect) r = ui_clip_intersect(r, e);
  nk_push_scissor(out, r);
  draw_children(ctx);
  nk_push_scissor(out, e);
}

ui_clip_widget* ui_clip_widget::create(const struct nk_rect& r) {
  auto* w = ui_new<ui_clip_widget>();
  w->rect = r;
  return w;
}

// Sliders.

void ui_slider_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (ctx && ctx->current && ctx->current->layout && value) {
    nk_style_slider& style = ctx->style.slider;
    // The style belongs to the whole context, so it is copied and put back after the slider;
    // otherwise later sliders would take these pictures.
    const nk_style_slider saved = style;
    if (bar_image && cursor_image) {
      const nk_image bar = *reinterpret_cast<const nk_image*>(bar_image);
      const nk_image cur = *reinterpret_cast<const nk_image*>(cursor_image);
      style.normal = style.hover = style.active = nk_style_item_image(bar);
      style.cursor_normal = style.cursor_hover = style.cursor_active = nk_style_item_image(cur);
      style.padding = {0, 0};
      style.cursor_size = {cursor_image->region.w * effective_scale,
                           cursor_image->region.h * effective_scale};
    }
    take_row_item(ctx);
    // Writes the new position through `value`, so the variable behind it must outlive the widget.
    nk_slider_float(ctx, min, value, max, step);
    style = saved;
  }
  draw_children(ctx);
}

ui_slider_widget* ui_slider_widget::create(const ui_slider_range& range, ui_texture* bar,
                                           ui_texture* cursor) {
  auto* w = ui_new<ui_slider_widget>();
  w->min = range.min;
  w->max = range.max;
  w->step = range.step;
  w->value = range.value;
  w->bar_image = bar;
  w->cursor_image = cursor;
  if (bar && cursor)
    w->rect = {0, 0, bar->region.w, bar->region.h};
  else
    w->rect = {0, 0, 200, 20};
  return w;
}

// Images.

ui_image_widget::~ui_image_widget() {
  if (owns_image) delete image;
}

void ui_image_widget::set_image(ui_texture* tex) {
  if (owns_image) delete image;
  // Cleared before the caller's picture is taken, or the destructor would delete a texture the
  // widget does not own.
  owns_image = 0;
  image = tex;
  if (!image) {
    image = owned_empty_record();
    owns_image = 1;
  }
  rect = {0, 0, image->region.w, image->region.h};
}

void ui_image_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (image && image->region.w > 0 && image->region.h > 0) {
    const f32 tw = image->tex_w, th = image->tex_h;
    // Shrinks the texture size so that the region spans more of it: 64 in a rect 256 wide becomes
    // 64 / 4 = 16, and a region 64 wide then covers 64 / 16 = 4 repeats. The tests for zero keep
    // the divisions defined.
    if ((tiling & 2) && rect.w > 0 && tw > 0) image->tex_w = tw / (rect.w / tw);
    if ((tiling & 1) && rect.h > 0 && th > 0) image->tex_h = th / (rect.h / th);
    if (ctx && ctx->current && ctx->current->layout) {
      struct nk_rect r;
      take_row_item(ctx);
      // The picture fills the row item, not `bounds`, and is left out when nk_widget reports the
      // item invalid.
      if (nk_widget(&r, ctx) != NK_WIDGET_INVALID)
        nk_draw_image(&ctx->current->buffer, r, reinterpret_cast<const nk_image*>(image), effective_color);
    }
    // Other widgets may use the same record, so its size is restored; nk_draw_image has copied it
    // into the command by then.
    image->tex_w = tw;
    image->tex_h = th;
  }
  draw_children(ctx);
}

ui_image_widget* ui_image_widget::create(ui_texture* tex) {
  auto* w = ui_new<ui_image_widget>();
  w->set_image(tex);
  return w;
}
