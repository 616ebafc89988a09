#include "ui/widgets/main_scroll.h"

#include <algorithm>
#include <cmath>

#include "klvr/saturate.h"

namespace {

// The request (unscaled content units) that brings the library's offset
// back to `offset` pixels at `scale`: the largest r with trunc(scale x r)
// <= offset, which is the offset itself whenever it is reachable.
u32 request_for(u32 offset, f32 scale) {
  if (!(scale > 0)) return offset;
  u32 r = klvr::saturate_cast<u32>(std::floor(static_cast<f64>(offset) / scale));
  while (r < ui_no_scroll_request - 1 && klvr::saturate_cast<u32>(scale * static_cast<f32>(r + 1)) <= offset)
    ++r;
  while (r > 0 && klvr::saturate_cast<u32>(scale * static_cast<f32>(r)) > offset) --r;
  return r;
}

}  // namespace

ui_main_scroll_group_widget* ui_main_scroll_group_widget::create(const char* name, ui_widget* content) {
  auto* g = ui_new<ui_main_scroll_group_widget>();
  g->init(name ? name : "", content, ui_get_sprite(main_scroll_bar_sprite),
          ui_get_sprite(main_scroll_knob_sprite));
  return g;
}

nk_uint* ui_main_scroll_group_widget::offset_cell() const {
  if (!gui || !drawn) return nullptr;
  nk_window* win = nk_find_window(gui, window_hash, window_name.c_str());
  return win ? nk_find_value(win, offset_key_x() + 1) : nullptr;
}

void ui_main_scroll_group_widget::draw(nk_context* ctx) {
  if (!visible) return;
  const bool in_window = ctx && ctx->current && ctx->current->layout;
  const bool no_request =
      scroll_request[0] == ui_no_scroll_request && scroll_request[1] == ui_no_scroll_request;
  // Drawn again into a window without the offset cell (the library freed
  // it while the screen was suspended): put the kept offset back.
  if (in_window && drawn && no_request && scroll_offset > 0 &&
      !nk_find_value(ctx->current, offset_key_x() + 1)) {
    scroll_request[0] = 0;
    scroll_request[1] = request_for(scroll_offset, effective_scale);
  }
  ui_group_scroll_widget::draw(ctx);
  if (!in_window || !ctx->current) return;
  gui = ctx;
  window_hash = ctx->current->name;
  window_name = ctx->current->name_string;
  const nk_uint* v = nk_find_value(ctx->current, offset_key_x() + 1);
  scroll_offset = v ? *v : 0;
  drawn = 1;
}

u32 ui_main_scroll_group_widget::overflow() const {
  const f32 content_h = content ? content->rect.h : 0.0f;
  return klvr::saturate_cast<u32>(effective_scale * std::max(content_h - rect.h, 0.0f));
}

u32 ui_main_scroll_group_widget::scroll_pos() const {
  if (!drawn) return 0;
  // While the window is gone the kept offset is the one it comes back with.
  const nk_uint* cell = offset_cell();
  return cell ? *cell : scroll_offset;
}

bool ui_main_scroll_group_widget::at_end() const {
  const f64 remaining = static_cast<f64>(overflow()) - static_cast<f64>(scroll_pos());
  return remaining <= 5.0 * static_cast<f64>(effective_scale);
}

void ui_main_scroll_group_widget::scroll_by(bool up, f32 fraction) {
  if (!drawn) return;
  const f32 offset = static_cast<f32>(scroll_pos());
  const u32 over = overflow();
  const f32 step = static_cast<f32>(over) * fraction;
  const u32 next = up ? klvr::saturate_cast<u32>(std::max(offset - step, 0.0f))
                      : std::min(klvr::saturate_cast<u32>(offset + step), over);
  if (nk_uint* cell = offset_cell()) *cell = next;
  scroll_offset = next;
}
