#include "shell/viewport.h"

#include "klvr/saturate.h"

namespace {

// The rectangles and factors of the last fit; reset_viewport puts them all
// back to these values.
struct viewport_state {
  i32 window[4] = {0, 0, 0, 0};
  i32 screen[4] = {0, 0, 0, 0};
  i32 game[4] = {0, 0, 0, 0};
  f32 dpi = 115.0f;
  f32 scale = 1.0f;
};

viewport_state g_view;

i32 to_int(f32 v) { return klvr::saturate_cast<i32>(v); }

}  // namespace

void fit_game_viewport(const i32 window[4], const i32 screen[4], i32 dpi, i32 display_w, i32 display_h) {
  const f32 w = static_cast<f32>(window[2] - window[0]);
  const f32 h = static_cast<f32>(window[3] - window[1]);
  f32 bx = 0.0f, by = 0.0f, bw = w, bh = h;
  if (3.0f * w > 4.0f * h) {
    bw = 4.0f * h / 3.0f;
    bx = (w - bw) * 0.5f;
  } else if (3.0f * w < 4.0f * h) {
    bh = 3.0f * w * 0.25f;
    by = (h - bh) * 0.2f;
  }
  if (display_w >= 1 && display_h >= 1) {
    const f32 ox = static_cast<f32>(window[0]), oy = static_cast<f32>(window[1]);
    g_view.game[0] = to_int(ox + bx);
    g_view.game[1] = to_int(oy + by);
    g_view.game[2] = to_int(ox + bx + bw);
    g_view.game[3] = to_int(oy + by + bh);
  } else {
    g_view.game[0] = g_view.game[1] = g_view.game[2] = g_view.game[3] = 0;
  }
  for (int i = 0; i < 4; ++i) {
    g_view.screen[i] = screen[i];
    g_view.window[i] = window[i];
  }
  g_view.dpi = dpi > 0 ? static_cast<f32>(dpi) : 72.0f;

  const i32 sw = screen[2] - screen[0], sh = screen[3] - screen[1];
  if (sw >= 1 && sh >= 1) {
    const f32 fsw = static_cast<f32>(sw), fsh = static_cast<f32>(sh);
    const f32 base = fsw / fsh < 1.3333334f ? fsw : fsh;
    const f32 f = base * 0.5f / 116.0f;
    const f32 b = (116.0f / g_view.dpi) * f;
    g_view.scale = b <= 1.8f ? f : f * 1.8f / b;
  } else {
    g_view.scale = 0.0f;
  }
}

const i32* get_game_rect() { return g_view.game; }
const i32* get_screen_rect() { return g_view.screen; }
const i32* get_window_rect() { return g_view.window; }
f32 get_dpi() { return g_view.dpi; }
f32 get_controls_scale() { return g_view.scale; }

i32 mm_to_px(f32 mm) { return to_int(g_view.dpi * mm / 25.4f); }
f32 px_to_mm(f32 px) { return px * 25.4f / g_view.dpi; }

void reset_viewport() { g_view = {}; }
