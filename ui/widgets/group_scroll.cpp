/*
 * Draws a content widget inside a Nuklear scrolling group and lets a drag scroll it. Each draw
 * sets the group's style, writes a pending scroll request into the window's stored offsets, draws
 * the content, then restores the style and the panel position before it lays out the widget's own
 * children. The offsets live in the Nuklear window under keys made from the group name, so two
 * groups of the same name in one window would share them.
 */
#include "ui/widgets/group_scroll.h"

#include <algorithm>

#include "klvr/saturate.h"

namespace {

// The lookup gives null until the group has an offset in this window, so the first write has to
// create the entry.
void store_value(nk_context* ctx, nk_hash key, nk_uint value) {
  nk_window* win = ctx->current;
  if (nk_uint* v = nk_find_value(win, key))
    *v = value;
  else
    nk_add_value(ctx, win, key, value);
}

bool inside(const struct nk_vec2& p, const struct nk_rect& r) {
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

}  // namespace

ui_group_scroll_widget::ui_group_scroll_widget() {
  kind = ui_kind_group_scroll;
  nk_flags = NK_WINDOW_BACKGROUND;
  layout.parent = this;
}

ui_group_scroll_widget::~ui_group_scroll_widget() {
  if (content) {
    // Another holder may keep the content alive, so its link back to this group is cut first. The
    // test leaves alone a content that has since been given another parent.
    if (content->parent == this) content->parent = nullptr;
    ui_release(content);
  }
  layout.parent = nullptr;
}

void ui_group_scroll_widget::init(const std::string& group_name, ui_widget* content_widget, ui_texture* bar,
                                  ui_texture* cursor) {
  name = group_name;
  content = content_widget;
  if (content) {
    ui_retain(content);
    content->parent = this;
    content->position_flags = ui_position_add_anchor;
  }
  if (bar && cursor) {
    bar_image = bar;
    cursor_image = cursor;
  }
}

nk_hash ui_group_scroll_widget::offset_key_x() const {
  // The hash, seed included, must match the one Nuklear makes from the group's name, or the
  // offsets written here would not be those the group reads. The y offset sits at this key plus 1.
  return nk_murmur_hash(name.data(), static_cast<int>(name.size()), 2);
}

u32 ui_group_scroll_widget::stored_offset_y(nk_context* ctx, const std::string& group_name) {
  if (!ctx || !ctx->current) return 0;
  const nk_hash key = nk_murmur_hash(group_name.data(), static_cast<int>(group_name.size()), 2);
  const nk_uint* v = nk_find_value(ctx->current, key + 1);
  return v ? *v : 0;
}

void ui_group_scroll_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (!ctx || !ctx->current || !ctx->current->layout) {
    draw_children(ctx);
    return;
  }
  nk_style& style = ctx->style;
  // The style belongs to the whole context: each field changed below is saved here and put back
  // after the group, and a return added in between would pass this look on to other widgets.
  const nk_style_item saved_background = style.window.fixed_background;
  const struct nk_vec2 saved_bar_size = style.window.scrollbar_size;
  const struct nk_vec2 saved_group_padding = style.window.group_padding;
  const nk_style_scrollbar saved_scroll = style.scrollv;

  style.window.fixed_background.type = static_cast<nk_uint>(background_kind);
  style.window.fixed_background.data.color = background_color;
  style.window.scrollbar_size.y = 0;
  style.window.group_padding = {0, 0};
  if (bar_image && cursor_image) {
    // A copy, so the new height does not reach the shared sprite. With tex_h 200 and bounds 400
    // high, bar.h becomes 100.
    nk_image bar = *reinterpret_cast<const nk_image*>(bar_image);
    const f32 h = bar_image->tex_h;
    if (bounds.h > 0) bar.h = h * h / bounds.h;
    style.scrollv.normal = style.scrollv.hover = style.scrollv.active = nk_style_item_image(bar);
    const nk_image cur = *reinterpret_cast<const nk_image*>(cursor_image);
    style.scrollv.cursor_normal = style.scrollv.cursor_hover = style.scrollv.cursor_active =
        nk_style_item_image(cur);
    style.scrollv.padding.x = effective_scale * (bar_image->region.w - cursor_image->region.w) * 0.5f;
    style.window.scrollbar_size.x = bar_image->region.w * effective_scale;
  }

  nk_panel* parent_panel = ctx->current->layout;
  const f32 at_x = parent_panel->at_x, at_y = parent_panel->at_y;
  const nk_hash key = offset_key_x();
  if (!(scroll_request[0] == ui_no_scroll_request && scroll_request[1] == ui_no_scroll_request)) {
    const f32 cw = content ? content->rect.w : 0, ch = content ? content->rect.h : 0;
    // The request is clamped in unscaled units and then scaled. Vertically, 900 asked of content
    // 1000 high in a rect 300 high becomes 700, and content shorter than the rect gives 0.
    const f32 x =
        effective_scale * std::min(static_cast<f32>(scroll_request[0]), std::max(0.0f, cw - rect.w));
    const f32 y =
        effective_scale * std::min(static_cast<f32>(scroll_request[1]), std::max(0.0f, ch - rect.h));
    store_value(ctx, key, klvr::saturate_cast<u32>(x));
    store_value(ctx, key + 1, klvr::saturate_cast<u32>(y));
    // A request is used once; if it stayed, every draw would undo the user's own scrolling.
    scroll_request[0] = scroll_request[1] = ui_no_scroll_request;
  }

  if (nk_group_begin_titled(ctx, name.c_str(), name.c_str(), nk_flags)) {
    nk_mouse& mouse = ctx->input.mouse;
    const nk_mouse_button& left = mouse.buttons[NK_BUTTON_LEFT];
    if (!(nk_flags & NK_WINDOW_NO_INPUT)) {
      if (left.down && inside(left.clicked_pos, bounds)) {
        mouse.drag_hold = 1;
        // Until the press has moved more than the threshold, its movement is zeroed, so the list
        // stays still and a tap can still reach a button. Only vertical travel counts: 25 down
        // starts a drag, 25 sideways does not. A press inside bounds but outside the inner panel
        // drags at once.
        if (!mouse.dragging) {
          const struct nk_rect panel = ctx->current->layout->bounds;
          const f32 dy = mouse.pos.y - left.press_pos.y;
          if (!inside(left.clicked_pos, panel) || dy > ui_drag_threshold || -dy > ui_drag_threshold)
            mouse.dragging = 1;
          else
            mouse.delta = {0, 0};
        }
      } else if (mouse.dragging) {
        mouse.drag_release = 1;
      }
    }
    const nk_uint* vy = nk_find_value(ctx->current, key + 1);
    visible_top = vy ? static_cast<f32>(*vy) : 0.0f;
    if (content) {
      // Two pointers fit the predicate's own storage: no allocation per
      // child and frame.
      for (ui_widget* child : content->children) {
        ui_widget* c = child;
        const ui_group_scroll_widget* g = this;
        // With visible_top 100 and bounds 300 high, a child spanning 350 to 450 is drawn and one
        // starting at 401 is not.
        c->visible_if = [c, g] {
          const f32 v = g->visible_top;
          return c->bounds.y + c->bounds.h >= v && c->bounds.y <= v + g->bounds.h;
        };
      }
      ui_widget::update_and_draw(content, ctx);
      nk_layout_row_begin(ctx, NK_STATIC, content->bounds.h, 1);
      nk_layout_row_push(ctx, content->bounds.w);
    }
    // Nuklear allows the end call only after a begin call that returned true, so it stays inside
    // this block.
    nk_group_scrolled_end(ctx);
  }
  parent_panel = ctx->current->layout;
  parent_panel->at_x = at_x;
  parent_panel->at_y = at_y;
  style.window.fixed_background = saved_background;
  style.window.scrollbar_size = saved_bar_size;
  style.window.group_padding = saved_group_padding;
  style.scrollv = saved_scroll;

  nk_layout_space_begin(ctx, layout.free_mode == 1 ? NK_STATIC : NK_DYNAMIC, 0, 1);
  if (layout.visible) {
    ctx->current->layout->row.min_height = 0;
    ctx->current->layout->row.item = layout.bounds;
  }
  draw_children(ctx);
}

ui_group_scroll_widget* ui_group_scroll_widget::create(const std::string& group_name,
                                                       ui_widget* content_widget, ui_texture* bar,
                                                       ui_texture* cursor) {
  auto* g = ui_new<ui_group_scroll_widget>();
  g->init(group_name, content_widget, bar, cursor);
  return g;
}
