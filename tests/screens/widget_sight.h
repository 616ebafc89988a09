#pragma once
// What a player can see of a screen, read from its widget tree after a
// frame: every pad-button glyph, every button and every button's label
// that is drawn must lie inside the window, inside the frame box that
// holds it, and under no other picture, text or fill drawn after it; a
// button's label must lie inside its button. The tree is walked in draw
// order, the parts that widgets draw outside their children vector
// included (a frame box's centre, content, edges and corners, a button's
// background, the boxes of the window boxes, a scrolling group's content).
// A label counts by the letters it draws (its box is a whole line high: a
// low "_" lifted onto the baseline leaves the top of it empty).
// A frame's corner piece is an ornament mostly clear inside its box: it
// hides only where its picture is at least half opaque. A focused button's
// corner brackets reach further out than the menus space their buttons:
// they may lie on a neighbour's border by a few of their own texels.
// A scrolling group's rows are drawn where its offset puts them and seen
// through its view: the group less its scrollbar and less the edges of
// the frame box drawn over its border. What scrolls out above or below the
// view is out of sight by design; what runs past its sides is cut.
// What a full-window dimming drawn later lies under is not asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/gl.h"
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

constexpr size_t none = static_cast<size_t>(-1);

struct node {
  const ui_widget* w;
  struct nk_rect box;   // where it draws on the window
  struct nk_rect r;     // what of it can be seen: the box clipped to its group's view
  bool paints;          // draws something that can hide what lies under it
  bool must_see;        // a glyph, a button or a button's label
  bool corner;          // a frame's corner piece: hides where its picture is opaque
  bool bracket;         // a corner of a focus mark
  size_t frame;         // the nearest frame box that holds it (none: none)
  size_t button;        // a label's button (none: not in a button)
  size_t group;         // the scrolling group whose view shows it (none: none)
  struct nk_rect view;  // that group's view
  size_t end;           // one past the last node of its own subtree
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

inline struct nk_rect clip(const struct nk_rect& a, const struct nk_rect& b) {
  const f32 x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const f32 x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

inline struct nk_rect unite(const struct nk_rect& a, const struct nk_rect& b) {
  if (!has_area(a)) return b;
  const f32 x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const f32 x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The letters a label draws: its glyph pictures, placed at window pixels
// when it was laid out (inside a scrolling group too).
inline struct nk_rect ink(const ui_label_widget* l) {
  struct nk_rect r = {0, 0, 0, 0};
  for (const ui_widget* g : l->glyphs.children)
    if (g->kind == ui_kind_image && has_area(g->rect)) r = unite(r, g->rect);
  return r;
}

// The alpha of a picture's texels, rows from the top of its region.
struct alpha_mask {
  i32 w = 0, h = 0;
  std::vector<u8> a;
};
// Reads the region of `t` back from its GL texture; false when it has
// none or it cannot be read.
inline bool read_gl_alpha(const ui_texture* t, alpha_mask& out) {
  const u32 id = ui_texture_id(*t);
  const i32 x = static_cast<i32>(t->region.x + 0.5f), y = static_cast<i32>(t->region.y + 0.5f);
  const i32 w = static_cast<i32>(t->region.w + 0.5f), h = static_cast<i32>(t->region.h + 0.5f);
  if (id == 0 || w <= 0 || h <= 0) return false;
  const gl_functions& gl = ui_gl();
  GLint bound = 0;
  gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  GLuint fb = 0;
  gl.glGenFramebuffers(1, &fb);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, fb);
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
  const bool ok = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A read that fails leaves the texels opaque: the piece then hides all
  // its box.
  std::vector<u8> rgba(static_cast<size_t>(w) * h * 4, 255);
  if (ok) {
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  gl.glDeleteFramebuffers(1, &fb);
  if (!ok) return false;
  out.w = w;
  out.h = h;
  out.a.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.a.size(); ++i) out.a[i] = rgba[i * 4 + 3];
  return true;
}

class walker {
 public:
  std::vector<node> nodes;

  void walk(const ui_widget* w, size_t frame) {
    if (!w || !w->visible) return;
    if (w->visible_if && !w->visible_if()) return;
    const size_t at = nodes.size();
    const auto* label = dynamic_cast<const ui_label_widget*>(w);
    const struct nk_rect box =
        label ? ink(label) : nk_rect(w->bounds.x + dx_, w->bounds.y + dy_, w->bounds.w, w->bounds.h);
    const struct nk_rect r = group_ == none ? box : clip(box, view_);
    const bool seen = has_area(r) && has_area(w->bounds);
    const bool in_button = label && button_ != none;
    nodes.push_back({w, box, r, seen && paints(w), seen && (must_see(w) || (in_button && paints(w))), corner_,
                     bracket_, frame, in_button ? button_ : none, group_, view_, 0});
    const size_t outer_button = button_;
    if (w->kind == ui_kind_btn) button_ = at;
    if (auto* g = dynamic_cast<const ui_group_scroll_widget*>(w)) {
      rows(g, at, frame);
    } else if (auto* b = dynamic_cast<const ui_box_widget*>(w)) {
      walk(&b->center_layer, frame);
      walk(&b->content_layer, at);
      walk(&b->edge_layer, frame);
      const bool outer_corner = corner_, outer_bracket = bracket_;
      corner_ = true;
      bracket_ = dynamic_cast<const ui_select_box_widget*>(b) != nullptr;
      walk(&b->corner_layer, frame);
      corner_ = outer_corner;
      bracket_ = outer_bracket;
      walk(&b->extra_layer, frame);
    } else if (auto* btn = dynamic_cast<const ui_btn_widget*>(w)) {
      walk(btn->background, frame);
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
  size_t button_ = none;  // the nearest button around the walk
  size_t group_ = none;   // the nearest scrolling group around it
  struct nk_rect view_ = {0, 0, 0, 0};
  f32 dx_ = 0, dy_ = 0;   // from the widgets' bounds to window pixels
  bool corner_ = false;   // inside a frame's corner layer
  bool bracket_ = false;  // inside a focus mark's corner layer

  // The content of the group at node `at`, drawn into the group's own
  // panel: at the group's corner less the offset of its last draw.
  void rows(const ui_group_scroll_widget* g, size_t at, size_t frame) {
    const struct nk_rect box = nodes[at].box;
    const bool bar = !(g->nk_flags & NK_WINDOW_NO_SCROLLBAR) && g->bar_image && g->cursor_image;
    const f32 bar_w = bar ? g->bar_image->region.w * g->effective_scale : 0.0f;
    const struct nk_rect v = {box.x, box.y, std::max(0.0f, box.w - bar_w), box.h};
    // An edge of the frame drawn over the view's border takes that border
    // off.
    f32 x0 = v.x, y0 = v.y, x1 = v.x + v.w, y1 = v.y + v.h;
    if (frame != none)
      for (const ui_widget* e : static_cast<const ui_box_widget*>(nodes[frame].w)->edge_layer.children) {
        const struct nk_rect eb = {e->bounds.x + dx_, e->bounds.y + dy_, e->bounds.w, e->bounds.h};
        if (!e->visible || !paints(e) || !has_area(clip(eb, v))) continue;
        if (eb.w >= eb.h && eb.y + eb.h / 2 < v.y + v.h / 2) y0 = std::max(y0, eb.y + eb.h);
        if (eb.w >= eb.h && eb.y + eb.h / 2 >= v.y + v.h / 2) y1 = std::min(y1, eb.y);
        if (eb.w < eb.h && eb.x + eb.w / 2 < v.x + v.w / 2) x0 = std::max(x0, eb.x + eb.w);
        if (eb.w < eb.h && eb.x + eb.w / 2 >= v.x + v.w / 2) x1 = std::min(x1, eb.x);
      }
    const struct nk_rect seen = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    const f32 outer_dx = dx_, outer_dy = dy_;
    const size_t outer_group = group_;
    const struct nk_rect outer_view = view_;
    view_ = group_ == none ? seen : clip(seen, view_);
    group_ = at;
    dx_ = box.x;
    dy_ = box.y - g->visible_top;
    walk(g->content, frame);
    dx_ = outer_dx;
    dy_ = outer_dy;
    group_ = outer_group;
    view_ = outer_view;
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
  static bool must_see(const ui_widget* w) { return is_glyph(w) || w->kind == ui_kind_btn; }
};

inline std::string describe(const node& n) {
  const ui_widget* w = n.w;
  std::string s = n.bracket                  ? "focus bracket"
                  : n.corner                 ? "frame corner"
                  : is_glyph(w)              ? "glyph"
                  : w->kind == ui_kind_btn   ? "button"
                  : w->kind == ui_kind_label ? "label"
                                             : "widget " + std::to_string(w->kind);
  if (auto* l = dynamic_cast<const ui_label_widget*>(w)) s += " \"" + l->text + "\"";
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
      if (auto* g = dynamic_cast<const ui_group_scroll_widget*>(c); g && g->content)
        todo.push_back(g->content);
      for (const ui_widget* k : c->children) todo.push_back(k);
    }
  }
  char at[96];
  std::snprintf(at, sizeof at, " at (%.0f, %.0f, %.0f x %.0f)", n.box.x, n.box.y, n.box.w, n.box.h);
  return s + at;
}

// The faults of the window's tree as drawn on a w x h window, one line
// each (empty: everything a player must see is whole and clear).
// `edge_cut_by_design`: widgets (with what they hold) that the layout
// means to stand partly past the window's edge: the edge is not asked for,
// everything else is.
inline std::vector<std::string> faults(const ui_widget* window, i32 win_w, i32 win_h,
                                       const std::vector<const ui_widget*>& edge_cut_by_design = {}) {
  walker k;
  k.walk(window, none);
  const struct nk_rect screen = {0, 0, static_cast<f32>(win_w), static_cast<f32>(win_h)};
  constexpr f32 slack = 1.0f;
  // How many of its own texels a focus bracket may lie on a neighbour.
  constexpr f32 bracket_touch = 3.0f;
  // Only what the last full-window dimming leaves on top is asked for.
  size_t first = 0;
  for (size_t i = 0; i < k.nodes.size(); ++i) {
    const node& n = k.nodes[i];
    if (n.paints && n.w->kind == ui_kind_rect_fill && n.r.x <= slack && n.r.y <= slack &&
        n.r.x + n.r.w >= win_w - slack && n.r.y + n.r.h >= win_h - slack && n.w->effective_color.a >= 128)
      first = i + 1;
  }
  std::vector<bool> edge_ok(k.nodes.size(), false);
  for (size_t i = 0; i < k.nodes.size(); ++i)
    if (std::find(edge_cut_by_design.begin(), edge_cut_by_design.end(), k.nodes[i].w) !=
        edge_cut_by_design.end())
      std::fill(edge_ok.begin() + static_cast<std::ptrdiff_t>(i),
                edge_ok.begin() + static_cast<std::ptrdiff_t>(k.nodes[i].end), true);
  auto inside = [&](const struct nk_rect& in, const struct nk_rect& out) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
  };
  std::map<const ui_texture*, alpha_mask> masks;
  // Whether `p` hides what it overlaps by `over`: a corner piece by the
  // bounds of its texels of alpha 128 or more there (all of it when its
  // texels cannot be read).
  auto hides = [&](const node& p, struct nk_rect over) {
    f32 least_w = slack, least_h = slack;
    if (p.corner && has_area(over)) {
      const ui_texture* t = static_cast<const ui_image_widget*>(p.w)->image;
      auto found = masks.find(t);
      if (found == masks.end()) {
        alpha_mask m;
        if (!read_gl_alpha(t, m)) m = {};
        found = masks.emplace(t, std::move(m)).first;
      }
      const alpha_mask& m = found->second;
      if (!m.a.empty()) {
        const f32 sx = p.box.w / static_cast<f32>(m.w), sy = p.box.h / static_cast<f32>(m.h);
        const i32 u0 = std::max(0, static_cast<i32>((over.x - p.box.x) / sx));
        const i32 v0 = std::max(0, static_cast<i32>((over.y - p.box.y) / sy));
        const i32 u1 = std::min(m.w, static_cast<i32>((over.x + over.w - p.box.x) / sx + 0.999f));
        const i32 v1 = std::min(m.h, static_cast<i32>((over.y + over.h - p.box.y) / sy + 0.999f));
        i32 x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
        for (i32 v = v0; v < v1; ++v)
          for (i32 u = u0; u < u1; ++u)
            if (m.a[static_cast<size_t>(v) * m.w + u] >= 128) {
              x0 = std::min(x0, u);
              x1 = std::max(x1, u);
              y0 = std::min(y0, v);
              y1 = std::max(y1, v);
            }
        if (x1 < 0) return false;
        over = clip({p.box.x + x0 * sx, p.box.y + y0 * sy, (x1 - x0 + 1) * sx, (y1 - y0 + 1) * sy}, over);
        if (p.bracket) {
          least_w = std::max(least_w, bracket_touch * sx);
          least_h = std::max(least_h, bracket_touch * sy);
        }
      }
    }
    return over.w > least_w && over.h > least_h;
  };
  std::vector<std::string> out;
  for (size_t i = first; i < k.nodes.size(); ++i) {
    const node& t = k.nodes[i];
    if (!t.must_see) continue;
    const std::string what = describe(t);
    if (!edge_ok[i] && !inside(t.r, screen)) out.push_back(what + " cut by the window's edge");
    if (t.frame != none && !inside(t.r, k.nodes[t.frame].box))
      out.push_back(what + " sticks out of its frame");
    if (t.button != none && !inside(t.r, k.nodes[t.button].box))
      out.push_back(what + " sticks out of its button");
    if (t.group != none && (t.box.x < t.view.x - slack || t.box.x + t.box.w > t.view.x + t.view.w + slack))
      out.push_back(what + " cut by the side of its scrolling group");
    for (size_t j = t.end; j < k.nodes.size(); ++j) {
      const node& p = k.nodes[j];
      if (p.paints && hides(p, clip(t.r, p.r))) {
        out.push_back(what + " covered by " + describe(p));
        break;
      }
    }
  }
  return out;
}

}  // namespace widget_sight
