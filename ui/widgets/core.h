#pragma once
// The concrete widget classes the screens, game widgets, HUD builders and
// overlays are built from: rectangles, polygons, textured quads, the
// free-placement row, layers, clips, sliders and images. Each has one
// creator returning an autoreleased widget; `draw` turns the computed
// bounds and colour into GUI drawing commands in the current window.
//
// Panel position: widgets that draw straight into the window's command
// buffer place `bounds` at (bounds.x + at_x - scroll_x, bounds.y + at_y -
// scroll_y) of the current panel, as the GUI places layout-space items, so
// inside a scrolling group they move with the scroll.
#include <vector>

#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/widget.h"

// The panel position of `r` in the current window of `ctx` (r itself when
// there is no panel).
struct nk_rect ui_panel_rect(const nk_context* ctx, const struct nk_rect& r);
// The current window's command buffer, or null.
nk_command_buffer* ui_canvas(nk_context* ctx);

struct ui_rect_fill : ui_widget {
  u8 skip_children = 0;
  f32 rounding = 0;
  ui_rect_fill() { kind = ui_kind_rect_fill, color = {0, 0, 0, 255}; }
  void draw(nk_context* ctx) override;
  static ui_rect_fill* create(const struct nk_rect& r);
};

struct ui_rect_stroke : ui_widget {
  u8 skip_children = 0;
  f32 rounding = 0;
  f32 thickness = 1.0f;
  ui_rect_stroke() { kind = ui_kind_rect_stroke, color = {0, 0, 0, 255}; }
  void draw(nk_context* ctx) override;
  static ui_rect_stroke* create(const struct nk_rect& r);
};

// A filled rectangle inside an outline: the fill is the rectangle inset by
// the outline's thickness.
struct ui_rect : ui_widget {
  u8 skip_children = 0;
  ui_rect_stroke stroke;  // embedded, not counted
  ui_rect_fill fill;
  ui_rect();
  void draw(nk_context* ctx) override;
  static ui_rect* create(const struct nk_rect& r);
};

// Polygons: `points` as given, `draw_points` transformed each update.
struct ui_poly : ui_widget {
  std::vector<struct nk_vec2> points;
  std::vector<struct nk_vec2> draw_points;
  i32 point_count = 0;
  // Copies the points; rect := their bounding box with the origin.
  void set_points(const struct nk_vec2* pts, i32 count);
  void update_scale() override;
  void update_position(const struct nk_rect& parent_bounds) override;
};

struct ui_poly_fill_widget : ui_poly {
  ui_poly_fill_widget() { kind = ui_kind_poly_fill; }
  void draw(nk_context* ctx) override;
  static ui_poly_fill_widget* create(const struct nk_vec2* pts, i32 count);
};

struct ui_poly_stroke_widget : ui_poly {
  f32 thickness = 1.0f;
  ui_poly_stroke_widget() { kind = ui_kind_poly_stroke; }
  void draw(nk_context* ctx) override;
  static ui_poly_stroke_widget* create(const struct nk_vec2* pts, i32 count);
};

// A textured quad with a colour per corner (a null image draws the GUI's
// plain white texture).
struct ui_quad_fill_widget : ui_widget {
  struct nk_vec2 corners[4] = {};
  struct nk_vec2 draw_corners[4] = {};
  nk_color corner_colors[4] = {};
  nk_color draw_colors[4] = {};
  ui_texture* image = nullptr;
  u8 owns_image = 0;
  ui_quad_fill_widget() { kind = ui_kind_quad_fill; }
  ~ui_quad_fill_widget() override;
  void setup(const struct nk_vec2 c[4], const nk_color colors[4], ui_texture* img);
  void draw(nk_context* ctx) override;
  void update_color() override;
  void update_scale() override;
  void update_position(const struct nk_rect& parent_bounds) override;
  static ui_quad_fill_widget* create(const struct nk_vec2 c[4], const nk_color colors[4], ui_texture* img);
};

// A free-placement row: each child's `place` sets the row item.
struct ui_layout_space_widget : ui_widget {
  i32 free_mode = 1;  // 1 static (pixels), other dynamic (fractions)
  ui_layout_space_widget() { kind = ui_kind_layout_space; }
  void draw(nk_context* ctx) override;
  static ui_layout_space_widget* create();
};

// A layer of a screen: its `items` (not counted) are the widgets the focus
// and hit-testing walk.
struct ui_layer_widget : ui_widget {
  std::vector<ui_widget*> items;
  i32 layer_tag = 0;
  ui_layer_widget() { kind = ui_kind_layer; }
  void add_item(ui_widget* w);
  void push_item(ui_widget* w);
  void remove_item(ui_widget* w);
  void clear_items();
  void set_items_interactive(i32 flag);
  static ui_layer_widget* create(i32 tag);
};

// Clips its children to its panel rectangle, cut to the enclosing clip
// when `intersect` is set.
struct ui_clip_widget : ui_widget {
  u8 intersect = 1;
  ui_clip_widget() { kind = ui_kind_clip; }
  void draw(nk_context* ctx) override;
  static ui_clip_widget* create(const struct nk_rect& r);
};

// The rectangle of clip `r` inside the enclosing clip `e`: the plain
// intersection, empty (zero size) when they do not meet.
struct nk_rect ui_clip_intersect(const struct nk_rect& r, const struct nk_rect& e);

struct ui_slider_range {
  f32 min, max, step;
  f32* value;
};

struct ui_slider_widget : ui_widget {
  ui_texture* bar_image = nullptr;
  ui_texture* cursor_image = nullptr;
  f32 min = 0, max = 1, step = 0.1f;
  f32* value = nullptr;
  ui_slider_widget() { kind = ui_kind_slider; }
  void draw(nk_context* ctx) override;
  static ui_slider_widget* create(const ui_slider_range& range, ui_texture* bar, ui_texture* cursor);
};

// A picture; tiling bit 1 repeats along x, bit 0 along y, once per texel of
// the unscaled rect.
struct ui_image_widget : ui_widget {
  ui_texture* image = nullptr;
  u8 owns_image = 0;
  i32 tiling = 0;
  ui_image_widget() { kind = ui_kind_image; }
  ~ui_image_widget() override;
  // Null: a zero record of its own (with a warning); a picture releases an
  // owned record first. rect := (0, 0, region size).
  void set_image(ui_texture* tex);
  void draw(nk_context* ctx) override;
  static ui_image_widget* create(ui_texture* tex);
};
