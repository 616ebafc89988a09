// Tiles: w x h rectangles of one colour (kind 11), one flat span per row.
#include <algorithm>

#include "emu/gpu/raster/raster.h"
#include "emu/gpu/vram.h"

// Clips a one-colour rectangle to the target, then draws it with one flat span call per visible
// row. The span function is chosen once, and one raster_span serves all rows with just its y
// changing.
void raster_tile(const u8* rec, const clip_rect& clip_in, draw_point offset, i32 w, i32 h) {
  using L = tile_layout;
  if (!current_render_target()) return;
  const clip_rect c = clip_to_current_target(clip_in);
  const i64 x = static_cast<i64>(offset.x) + prim_s16(rec, L::x);
  const i64 y = static_cast<i64>(offset.y) + prim_s16(rec, L::y);
  const i64 cy0 = std::max<i64>(y, c.y0), cy1 = std::min<i64>(c.y1, y + h);
  if (cy1 <= cy0) return;
  const i64 x0 = std::max<i64>(x, c.x0);
  // Measured from the clipped left edge: x = -5, w = 20 and a clip starting at 0 leave 15 pixels.
  const i64 count = std::min<i64>(c.x1, x + w) - x0;
  if (count <= 0) return;
  const span_fn fn = select_span_fn(1, prim_blend_mode(prim_code(rec), gpu_state.cur_tpage));
  if (!fn) return;
  gpu_state.pixels_drawn += static_cast<u64>(cy1 - cy0) * static_cast<u64>(count);
  const u8* colour = rec + L::colour;
  // x is already clipped, so skip stays 0. The shift makes each colour 16.16, and the span keeps
  // its top five bits (19 to 23).
  raster_span s{static_cast<i32>(x0),
                0,
                0,
                static_cast<i32>(count),
                0,
                colour[0] << 16,
                colour[1] << 16,
                colour[2] << 16,
                0,
                0,
                0,
                nullptr};
  for (i64 yy = cy0; yy < cy1; ++yy) {
    s.y = static_cast<i32>(yy);
    fn(s, 0, static_cast<i32>(count));
  }
}

void draw_tile(const u8* rec, const clip_rect& clip, draw_point offset) {
  raster_tile(rec, clip, offset, prim_s16(rec, tile_layout::w), prim_s16(rec, tile_layout::h));
}
