#pragma once
// The widget tree: reference-counted nodes that are walked once per frame,
// each recomputing its absolute rectangle and colour from its parent and
// drawing itself through the GUI library.
//
// Ownership: a creator returns a widget with one count that belongs to the
// autorelease pool; the pool is drained once per frame and frees what nobody
// retained in between. `add_child` with flag 1 gives the parent a count of
// its own; with flag 0 the child is a throwaway that is drawn once and
// dropped. Whoever keeps a pointer past the frame retains it.
#include <functional>
#include <vector>

#include "gui/nk.h"
#include "klvr/types.h"

// The class tag of every widget, written by its creator.
enum ui_widget_kind : i32 {
  ui_kind_widget = 0,
  ui_kind_rect_fill = 1,
  ui_kind_rect_stroke = 2,
  ui_kind_rect = 3,
  ui_kind_poly_fill = 4,
  ui_kind_poly_stroke = 5,
  ui_kind_quad_fill = 6,
  ui_kind_window = 7,
  ui_kind_group_scroll = 8,
  ui_kind_layout_space = 9,
  ui_kind_layer = 10,
  ui_kind_clip = 11,
  ui_kind_slider = 12,
  ui_kind_box = 13,
  ui_kind_image = 14,
  ui_kind_label = 15,
  ui_kind_btn = 16,
};

// Bits of `position_flags`.
enum : u32 {
  ui_position_add_origin = 1u << 0,  // add the parent's x, y
  ui_position_add_anchor = 1u << 1,  // add anchor x parent size
};
// Bits of `color_flags`.
enum : u32 {
  ui_color_inherit_rgb = 1u << 0,
  ui_color_inherit_alpha = 1u << 1,
};
// Flags of `ui_widget::add_child`.
enum : u32 { ui_child_retain = 1u << 0 };

struct ui_obj {
  virtual ~ui_obj() = default;
  i32 refcount = 1;
  u8 autoreleased = 0;
};

struct ui_widget : ui_obj {
  ui_widget* parent = nullptr;  // not a counted reference
  i32 kind = ui_kind_widget;
  u32 nk_flags = 0;                      // GUI window or group flags (the library's nk_flags)
  struct nk_rect rect = {0, 0, 0, 0};    // relative to the parent, unscaled size
  struct nk_rect bounds = {0, 0, 0, 0};  // absolute, computed by update
  struct nk_vec2 anchor = {0, 0};        // fractions of the parent's size
  struct nk_vec2 pivot = {0, 0};         // fractions of the own scaled size
  u32 position_flags = ui_position_add_origin | ui_position_add_anchor;
  f32 scale = 1.0f;
  f32 inherited_scale = 1.0f;
  f32 effective_scale = 1.0f;  // inherited_scale x scale; what children inherit
  u8 inherit_scale = 1;
  u32 color_flags = ui_color_inherit_rgb | ui_color_inherit_alpha;
  struct nk_color color = {255, 255, 255, 255};
  struct nk_color effective_color = {255, 255, 255, 255};
  struct nk_color parent_color = {255, 255, 255, 255};
  std::vector<ui_widget*> children;  // draw order: later ones on top
  u8 visible = 1;
  std::function<bool()> visible_if;

  // Releases the children by the child release rule.
  ~ui_widget() override;

  // Colour, scale, then position against the parent's bounds.
  virtual void update();
  // Draws the children (base form: the children walk).
  virtual void draw(nk_context* ctx);
  // Makes the current panel's layout-space item this widget's bounds.
  virtual void place(nk_context* ctx);
  virtual void update_color();
  virtual void update_scale();
  virtual void update_position(const struct nk_rect& parent_bounds);

  // A plain container widget, in the autorelease pool.
  static ui_widget* create();

  static void add_child(ui_widget* parent, ui_widget* child, u32 flags);
  // Releases the first occurrence of child (nothing when absent or null).
  static void remove_child(ui_widget* parent, ui_widget* child);
  // Takes the widget out of its parent's tree and keeps it alive until the
  // next drain. The widget must have a parent.
  static void detach(ui_widget* widget);
  static void clear_children(ui_widget* widget);
  static void reset_position(ui_widget* widget);
  // The per-child step of the children walk for one widget that lives
  // outside a children vector: update, predicate, place, draw.
  static void update_and_draw(ui_widget* widget, nk_context* ctx);

 protected:
  // The children walk of the base draw.
  void draw_children(nk_context* ctx);
};

void ui_retain(ui_obj* obj);
void ui_release(ui_obj* obj);
// Lists the widget in the pool (no count change; creators call it).
void ui_autorelease(ui_widget* widget);
// The release that parents and the screen manager use: the pool's last
// count is left to the pool.
void ui_release_child(ui_widget* widget);
// Frees what the pool holds the last count of, in list order.
void ui_drain_autorelease_pool();
// The widgets listed in the pool.
const std::vector<ui_widget*>& ui_autorelease_pool();

// Allocates a widget of class T with its defaults, in the pool.
template <typename T, typename... A>
T* ui_new(A&&... args) {
  T* w = new T(static_cast<A&&>(args)...);
  ui_autorelease(w);
  return w;
}
