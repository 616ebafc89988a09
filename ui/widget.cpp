#include "ui/widget.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<ui_widget*> pool;

u8 mul_channel(u8 own, u8 parent) {
  return static_cast<u8>(static_cast<f32>(own) * static_cast<f32>(parent) / 255.0f);
}

}  // namespace

void ui_retain(ui_obj* obj) { ++obj->refcount; }

void ui_release(ui_obj* obj) {
  if (--obj->refcount == 0) delete obj;
}

void ui_autorelease(ui_widget* widget) {
  widget->autoreleased = 1;
  pool.push_back(widget);
}

void ui_release_child(ui_widget* widget) {
  if (!widget) return;
  if (widget->autoreleased && widget->refcount == 1) return;  // the pool frees it
  ui_release(widget);
}

void ui_drain_autorelease_pool() {
  // Destructors may create widgets of their own; those wait for the next
  // drain.
  std::vector<ui_widget*> list;
  list.swap(pool);
  for (ui_widget* w : list) {
    w->autoreleased = 0;
    if (--w->refcount != 0) continue;
    // A throwaway child that was never drawn (hidden, or its parent was not
    // drawn) is still listed by its parent: take it out so that no freed
    // widget stays in the tree.
    if (ui_widget* p = w->parent) {
      auto& c = p->children;
      c.erase(std::remove(c.begin(), c.end(), w), c.end());
    }
    delete w;
  }
  // Entries added while destroying stay in `pool` for the next drain.
}

const std::vector<ui_widget*>& ui_autorelease_pool() { return pool; }

ui_widget::~ui_widget() {
  std::vector<ui_widget*> list;
  list.swap(children);
  for (ui_widget* c : list) {
    if (c->parent == this) c->parent = nullptr;
    ui_release_child(c);
  }
}

ui_widget* ui_widget::create() { return ui_new<ui_widget>(); }

void ui_widget::update() {
  update_color();
  update_scale();
  const bool relative = parent && (position_flags & (ui_position_add_origin | ui_position_add_anchor));
  const struct nk_rect none = {0, 0, 0, 0};
  update_position(relative ? parent->bounds : none);
}

void ui_widget::update_color() {
  effective_color = color;
  parent_color = {255, 255, 255, 255};
  if (color_flags == 0 || !parent) return;
  parent_color = parent->effective_color;
  if (color_flags & ui_color_inherit_rgb) {
    effective_color.r = mul_channel(color.r, parent_color.r);
    effective_color.g = mul_channel(color.g, parent_color.g);
    effective_color.b = mul_channel(color.b, parent_color.b);
  }
  if (color_flags & ui_color_inherit_alpha) effective_color.a = mul_channel(color.a, parent_color.a);
}

void ui_widget::update_scale() {
  if (inherit_scale && parent) inherited_scale = parent->effective_scale;
  effective_scale = inherited_scale * scale;
  bounds = {rect.x * inherited_scale, rect.y * inherited_scale, rect.w * effective_scale,
            rect.h * effective_scale};
}

void ui_widget::update_position(const struct nk_rect& p) {
  if (position_flags & ui_position_add_anchor) {
    bounds.x += anchor.x * p.w;
    bounds.y += anchor.y * p.h;
  }
  if (position_flags & ui_position_add_origin) {
    bounds.x += p.x;
    bounds.y += p.y;
  }
  bounds.x -= pivot.x * bounds.w;
  bounds.y -= pivot.y * bounds.h;
}

void ui_widget::place(nk_context* ctx) {
  if (!visible || !ctx || !ctx->current || !ctx->current->layout) return;
  nk_panel* layout = ctx->current->layout;
  layout->row.min_height = 0;
  layout->row.item = bounds;
}

void ui_widget::draw(nk_context* ctx) { draw_children(ctx); }

void ui_widget::draw_children(nk_context* ctx) {
  if (!visible) return;
  std::size_t i = 0;
  while (i < children.size()) {
    ui_widget* c = children[i];
    if (!c->visible) {
      ++i;
      continue;
    }
    // A callback inside the draw may take the child out of the tree. One
    // in the pool lives to the drain whatever happens; any other is held
    // for the draw. A pooled child gets no hold: the release rule would
    // take the hold for a parent's count and leave the pool's last count
    // to the hold, which would free it here, before the drain.
    const bool held = !c->autoreleased;
    if (held) ui_retain(c);
    update_and_draw(c, ctx);
    const bool throwaway = c->autoreleased && c->refcount == (held ? 2 : 1);

    // The draw may have changed this vector: act on the child where it is
    // now, never on whatever moved into its old index.
    std::size_t at = i;
    if (at >= children.size() || children[at] != c) {
      auto it = std::find(children.begin(), children.end(), c);
      at = it == children.end() ? children.size() : static_cast<std::size_t>(it - children.begin());
    }
    if (at == children.size()) {
      // It left the vector; what followed it has moved down to i (or
      // earlier, when siblings before it went too).
      i = std::min(i, children.size());
    } else if (throwaway) {
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(at));
      c->parent = nullptr;
      i = at;
    } else {
      i = at + 1;
    }
    if (held) ui_release(c);
  }
}

void ui_widget::update_and_draw(ui_widget* w, nk_context* ctx) {
  if (!w->visible) return;
  w->update();
  const u8 saved = w->visible;
  if (w->visible_if) w->visible = w->visible_if() ? 1 : 0;
  if (w->visible) {
    w->place(ctx);
    w->draw(ctx);
  }
  w->visible = saved;
}

void ui_widget::add_child(ui_widget* parent, ui_widget* child, u32 flags) {
  child->parent = parent;
  if (flags & ui_child_retain) ui_retain(child);
  parent->children.push_back(child);
}

void ui_widget::remove_child(ui_widget* parent, ui_widget* child) {
  if (!child) return;
  auto& c = parent->children;
  auto it = std::find(c.begin(), c.end(), child);
  if (it == c.end()) return;
  child->parent = nullptr;
  c.erase(it);
  ui_release_child(child);
}

void ui_widget::detach(ui_widget* w) {
  // A widget already in the pool (made this frame, or detached before in
  // this frame) keeps its one entry and count: a second would free it twice.
  const bool pooled = w->autoreleased;
  if (!pooled) ui_retain(w);
  if (w->parent) remove_child(w->parent, w);
  w->parent = nullptr;
  if (!pooled) ui_autorelease(w);
}

void ui_widget::clear_children(ui_widget* w) {
  std::vector<ui_widget*> list;
  list.swap(w->children);
  for (ui_widget* c : list) {
    if (c->parent == w) c->parent = nullptr;
    ui_release_child(c);
  }
}

void ui_widget::reset_position(ui_widget* w) {
  w->rect.x = 0;
  w->rect.y = 0;
  w->anchor = {0, 0};
  w->pivot = {0, 0};
}
