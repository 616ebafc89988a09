// Lines: one colour (kind 7) or a colour at each end (kind 9), plotted pixel
// by pixel along the major axis.
#include <algorithm>

#include "emu/gpu/raster/raster.h"
#include "emu/gpu/vram.h"

namespace {

// Mode 0 writes the colour, mode 1 averages it with the target (keeping the
// target's bit 15); the other modes have no plotter.
template <int Mode>
inline void plot(u16* t, i64 x, i64 y, u16 c) {
  u16* d = t + y * render_target_stride + x;
  if constexpr (Mode == 0)
    *d = c;
  else
    *d = static_cast<u16>((c & *d) + (((c ^ *d) >> 1) & 0x3DEF));
}

template <int Mode>
void line_walk(const line_record& l, const clip_rect& c, u16* target) {
  const i64 x0 = l.x0, y0 = l.y0, x1 = l.x1, y1 = l.y1;
  auto inside = [&](i64 x, i64 y) { return x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1; };
  const bool test = !inside(x0, y0) || !inside(x1, y1);
  const i64 dx = x1 - x0, dy = y1 - y0;
  const i64 sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const i64 n = std::max(adx, ady);
  gpu_state.pixels_drawn += static_cast<u64>(n) + 1;  // every point, plotted or clipped
  const bool gouraud = n >= 1 && klvr::load_le32(l.c0) != klvr::load_le32(l.c1);

  const u16 flat0 = static_cast<u16>(rgb_to_555(l.c0[0], l.c0[1], l.c0[2]) | 0x8000);
  // Colour k steps before the end point (k = n at the first pixel).
  auto colour = [&](i64 k) -> u16 {
    if (!gouraud) return flat0;
    const i64 t = (k << 16) / n;
    u8 ch[3];
    for (int j = 0; j < 3; ++j) ch[j] = static_cast<u8>((t * l.c0[j] + (0x10000 - t) * l.c1[j]) >> 16);
    return static_cast<u16>(rgb_to_555(ch[0], ch[1], ch[2]) | 0x8000);
  };
  auto put = [&](i64 x, i64 y, u16 col) {
    if (!test || inside(x, y)) plot<Mode>(target, x, y, col);
  };

  i64 x = x0, y = y0, k = n;
  if (adx > ady) {
    i64 e = 2 * ady - adx;
    while (x != x1) {
      put(x, y, colour(k--));
      e += 2 * ady;
      x += sx;
      if (e >= 0) {
        y += sy;
        e -= 2 * adx;
      }
    }
  } else {
    i64 e = 2 * adx - ady;
    while (y != y1) {
      put(x, y, colour(k--));
      e += 2 * adx;
      y += sy;
      if (e >= 0) {
        x += sx;
        e -= 2 * ady;
      }
    }
  }
  put(x1, y1, gouraud ? static_cast<u16>(rgb_to_555(l.c1[0], l.c1[1], l.c1[2]) | 0x8000) : flat0);
}

// The line from (x0, y0) in the header's colour to the second end point and
// colour at the given offsets; the blend rate of lines is the draw
// environment's.
line_record line_from(const u8* rec, const clip_rect& clip, draw_point offset, u32 x1_at, u32 y1_at,
                      u32 colour1_at) {
  line_record l{};
  l.clip = clip;
  l.x0 = offset.x + prim_s16(rec, line_f2_layout::x0);
  l.y0 = offset.y + prim_s16(rec, line_f2_layout::y0);
  l.x1 = offset.x + prim_s16(rec, x1_at);
  l.y1 = offset.y + prim_s16(rec, y1_at);
  for (int j = 0; j < 3; ++j) {
    l.c0[j] = rec[prim_header_layout::colour + j];
    l.c1[j] = rec[colour1_at + j];
  }
  l.c0[3] = l.c1[3] = 128;
  l.mode = prim_blend_mode(prim_code(rec), klvr::load_le16(gpu_state.draw_env + draw_env_layout::tpage));
  return l;
}

}  // namespace

void raster_line(const line_record& l) {
  u16* target = current_render_target();
  if (!target) return;
  const clip_rect c = clip_to_current_target(l.clip);
  switch (l.mode) {
    case 0: line_walk<0>(l, c, target); break;
    case 1: line_walk<1>(l, c, target); break;
    default: break;  // modes 2 to 4 draw nothing
  }
}

void draw_line(const u8* rec, const clip_rect& clip, draw_point offset) {
  using L = line_f2_layout;
  raster_line(line_from(rec, clip, offset, L::x1, L::y1, L::colour));
}

void draw_line_g(const u8* rec, const clip_rect& clip, draw_point offset) {
  using L = line_g2_layout;
  raster_line(line_from(rec, clip, offset, L::x1, L::y1, L::colour1));
}
