#pragma once
// What a player can see of a screen, read from its widget tree after a
// frame: every pad-button glyph and every button (with its label) that is
// drawn must lie inside the window, inside the frame box that holds it,
// and under no other picture, text or fill drawn after it. The tree is
// walked in draw order, the parts that widgets draw outside their children
// vector included (a frame box's centre, content, edges and corners, a
// button's background, the boxes of the window boxes; a label counts by
// its box, which it sizes to its text);
// what a full-window dimming drawn later lies under is not asked for.
// A scrolling group's content is its own (its rows scroll out of sight by
// design): the group counts as one picture and its rows are not asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/sprite.h"
#include "ui/sprite_table.h"
#include "ui/widget.h"
#include "ui/widgets/box.h"
#include "ui/widgets/button.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/core.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/group_scroll.h"
#include "ui/widgets/label.h"

namespace widget_sight {

struct node {
  const ui_widget* w;
  struct nk_rect r;
  bool paints;             // draws something that can hide what lies under it
  bool must_see;           // a glyph or a button
  const ui_widget* frame;  // the nearest frame box that holds it (null: none)
  size_t end;              // one past the last node of its own subtree
};

inline bool is_glyph(const ui_widget* w) {
  if (w->kind != ui_kind_image) return false;
  const ui_texture* t = static_cast<const ui_image_widget*>(w)->image;
  if (!t) return false;
  for (sprite_id s = glyph_sprite_a; s <= glyph_sprite_r; ++s)
    if (t == ui_get_sprite(s)) return true;
  return false;
}

inline bool has_area(const struct nk_rect& r) { return r.w > 0.5f && r.h > 0.5f; }

class walker {
 public:
  std::vector<node> nodes;

  void walk(const ui_widget* w, const ui_widget* frame) {
    if (!w || !w->visible) return;
    if (w->visible_if && !w->visible_if()) return;
    const size_t at = nodes.size();
    struct nk_rect r = w->bounds;
    // A button's texts are drawn inside it: a text box taller than its
    // letters (a low "_") hides nothing of the neighbour it reaches into.
    if (w->kind == ui_kind_label && button_) r = clip(r, button_->bounds);
    nodes.push_back({w, r, paints(w), must_see(w), frame, 0});
    const ui_widget* outer_button = button_;
    if (w->kind == ui_kind_btn) button_ = w;
    if (w->kind == ui_kind_group_scroll) {
      // Rows scroll under the group's edge by design.
      nodes[at].end = nodes.size();
      return;
    }
    if (auto* box = dynamic_cast<const ui_box_widget*>(w)) {
      walk(&box->center_layer, frame);
      walk(&box->content_layer, box);
      walk(&box->edge_layer, frame);
      // The corners are ornaments of the border, mostly clear around it:
      // what they would cut, the edges and the frame's bounds catch.
      walk(&box->extra_layer, frame);
    } else if (auto* b = dynamic_cast<const ui_btn_widget*>(w)) {
      walk(b->background, frame);
    } else if (auto* f = dynamic_cast<const ui_footer_window_box_widget*>(w)) {
      walk(f->top_box, frame);
      walk(f->footer_box, frame);
    } else if (auto* full = dynamic_cast<const ui_full_window_box_widget*>(w)) {
      walk(full->middle_box, frame);
      walk(full->header_box, frame);
      walk(full->footer_box, frame);
    } else if (auto* s = dynamic_cast<const ui_top_separator_window_box_widget*>(w)) {
      walk(s->separator_box, frame);
    } else if (auto* t = dynamic_cast<const ui_widget_two_columns_container*>(w)) {
      walk(t->left_column, frame);
      walk(t->right_column, frame);
    }
    for (const ui_widget* c : w->children) walk(c, frame);
    nodes[at].end = nodes.size();
    button_ = outer_button;
  }

 private:
  const ui_widget* button_ = nullptr;  // the nearest button around the walk

  static struct nk_rect clip(const struct nk_rect& a, const struct nk_rect& b) {
    const f32 x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const f32 x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  static bool paints(const ui_widget* w) {
    if (!has_area(w->bounds) || w->effective_color.a == 0) return false;
    switch (w->kind) {
      case ui_kind_image: {
        const ui_texture* t = static_cast<const ui_image_widget*>(w)->image;
        return t && t->region.w > 0 && t->region.h > 0 && t != ui_get_sprite(sprite_empty_id);
      }
      case ui_kind_label: return !static_cast<const ui_label_widget*>(w)->text.empty();
      case ui_kind_rect_fill:
      case ui_kind_quad_fill:
      case ui_kind_group_scroll:
      case ui_kind_slider: return true;
      default: return false;
    }
  }
  static bool must_see(const ui_widget* w) {
    if (!has_area(w->bounds)) return false;
    return is_glyph(w) || w->kind == ui_kind_btn;
  }
};

inline std::string describe(const ui_widget* w) {
  std::string s = is_glyph(w)              ? "glyph"
                  : w->kind == ui_kind_btn ? "button"
                                           : "widget " + std::to_string(w->kind);
  if (w->kind == ui_kind_btn) {
    // The button's first text, to name it.
    std::vector<const ui_widget*> todo = {w};
    while (!todo.empty()) {
      const ui_widget* c = todo.back();
      todo.pop_back();
      if (auto* l = dynamic_cast<const ui_label_widget*>(c); l && !l->text.empty()) {
        s += " \"" + l->text + "\"";
        break;
      }
      if (auto* b = dynamic_cast<const ui_btn_widget*>(c); b && b->background) todo.push_back(b->background);
      for (const ui_widget* k : c->children) todo.push_back(k);
    }
  }
  char at[96];
  std::snprintf(at, sizeof at, " at (%.0f, %.0f, %.0f x %.0f)", w->bounds.x, w->bounds.y, w->bounds.w,
                w->bounds.h);
  return s + at;
}

inline f32 overlap_extent(f32 a0, f32 a1, f32 b0, f32 b1) { return std::min(a1, b1) - std::max(a0, b0); }

// The faults of the window's tree as drawn on a w x h window, one line
// each (empty: everything a player must see is whole and clear).
// `by_design`: widgets whose edge cut the layout means (not asked for).
inline std::vector<std::string> faults(const ui_widget* window, i32 win_w, i32 win_h,
                                       const std::vector<const ui_widget*>& by_design = {}) {
  walker k;
  k.walk(window, nullptr);
  const struct nk_rect screen = {0, 0, static_cast<f32>(win_w), static_cast<f32>(win_h)};
  constexpr f32 slack = 1.0f;
  // A focused neighbour's selection brackets may touch a button by a few
  // pixels; a cover takes more.
  constexpr f32 cover = 4.0f;
  // Only what the last full-window dimming leaves on top is asked for.
  size_t first = 0;
  for (size_t i = 0; i < k.nodes.size(); ++i) {
    const node& n = k.nodes[i];
    if (n.paints && n.w->kind == ui_kind_rect_fill && n.r.x <= slack && n.r.y <= slack &&
        n.r.x + n.r.w >= win_w - slack && n.r.y + n.r.h >= win_h - slack && n.w->effective_color.a >= 128)
      first = i + 1;
  }
  auto inside = [&](const struct nk_rect& in, const struct nk_rect& out) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
  };
  std::vector<std::string> out;
  for (size_t i = first; i < k.nodes.size(); ++i) {
    const node& t = k.nodes[i];
    if (!t.must_see) continue;
    if (std::find(by_design.begin(), by_design.end(), t.w) != by_design.end()) continue;
    if (!inside(t.r, screen)) out.push_back(describe(t.w) + " cut by the window's edge");
    if (t.frame && !inside(t.r, t.frame->bounds)) out.push_back(describe(t.w) + " sticks out of its frame");
    for (size_t j = t.end; j < k.nodes.size(); ++j) {
      const node& p = k.nodes[j];
      if (!p.paints) continue;
      const f32 ox = overlap_extent(t.r.x, t.r.x + t.r.w, p.r.x, p.r.x + p.r.w);
      const f32 oy = overlap_extent(t.r.y, t.r.y + t.r.h, p.r.y, p.r.y + p.r.h);
      if (ox > cover && oy > cover) {
        out.push_back(describe(t.w) + " covered by " + describe(p.w));
        break;
      }
    }
  }
  return out;
}

}  // namespace widget_sight
