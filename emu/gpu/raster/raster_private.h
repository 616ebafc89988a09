#pragma once
// Internals of the rasterizer shared between its files: the polygon
// scan-conversion state, the span tables and the span helpers.
#include "emu/gpu/raster/raster.h"
#include "emu/gpu/vram.h"

// Division by a span width with a multiplication: for 2 <= d < 2048,
// floor(m * 2^64 / d) + 1 times |a| (below 2^32), high 64 bits, is
// floor(|a| / d) exactly (the excess stays below |a| / 2^64 < 1 / d); the
// sign is put back, so the result truncates towards zero as a / d does.
inline constexpr i32 k_width_divisors = 2048;
struct width_reciprocals {
  u64 m[k_width_divisors] = {};
  constexpr width_reciprocals() {
    for (i32 d = 2; d < k_width_divisors; ++d) m[d] = ~0ull / static_cast<u64>(d) + 1;
  }
};
inline constexpr width_reciprocals k_width_recip;

inline i32 div_width(i32 a, i32 width) {
  if (width < 2 || width >= k_width_divisors) return a / width;
  const u32 sign = static_cast<u32>(a >> 31);
  const u64 mag = (static_cast<u32>(a) ^ sign) - sign;
  const u32 q = static_cast<u32>((static_cast<unsigned __int128>(mag) * k_width_recip.m[width]) >> 64);
  return static_cast<i32>((q ^ sign) - sign);
}

// One edge walking down the polygon's outline.
struct poly_edge {
  i32 start, end;  // vertex indices of the current segment
  i32 dir;         // -1 or +1 around the outline
  u8 x_major;
  i32 step;  // x step, -1 or +1
  i32 err;
  i32 x0, y0, x1, y1;
  i32 dx2, dy2;  // 2 |x1 - x0|, 2 (y1 - y0)
  i32 x;         // current x
  i32 row;       // row counter
  // Fraction along the segment (16.16), stepped exactly without division.
  i32 t, t_q, t_r, t_rem;
};

struct poly_setup {
  const u16* clut;
  poly_edge edge[2];
  i32 count;
  i32 vx[4], vy[4];
  u8 col[4][4];  // r, g, b, 128
  i32 u[4], v[4];
  u8 textured, darken;
  u32 tpage;
  u8 mode;
  clip_rect clip;
  // Scan state: the current row (each edge keeps its x and fraction).
  i32 y;
};

// Advances an edge to its next outline segment; true when the edge is done.
bool edge_next(poly_setup& p, int e);
// Scan-converts one convex polygon of 3 or 4 vertices.
void raster_triangle(poly_setup& p);

// Span tables of both implementations.
extern const span_fn span_fn_table_ref[span_kinds][blend_modes];
extern const span_fn span_fn_table_fast[span_kinds][blend_modes];
extern const span_fn darken_span_fast;

// Stack buffer of fetched texels per span (a row of the widest target).
inline constexpr i32 max_span_texels = 1024;

// The first written pixel of a span in the current render target.
inline u16* span_row(const raster_span& s, i32 skip) {
  return current_render_target() + s.y * render_target_stride + s.x + skip;
}
