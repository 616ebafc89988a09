// Lines, sprites and tiles.
#include "emu/gpu/raster/raster_other.h"

#include <algorithm>

#include "emu/gpu/raster/raster_private.h"
#include "emu/gpu/raster/texel_fetch.h"
#include "emu/gpu/vram.h"

namespace {

// ---- Lines -------------------------------------------------------------------

// Mode 0 writes the colour, mode 1 averages it with the target (keeping the
// target's bit 15); the other modes have no plotter.
template <int Mode>
inline void plot(u16* t, i64 x, i64 y, u16 c) {
  // Mode 1 averages without unpacking: shared bits plus half the differing ones. The mask 0x3DEF
  // drops bits that the shift moves in from the next channel. Channels 31 and 10 give 10 + (21 >>
  // 1) = 20.
  u16* d = t + y * render_target_stride + x;
  if constexpr (Mode == 0) *d = c;
  else *d = static_cast<u16>((c & *d) + (((c ^ *d) >> 1) & 0x3DEF));
}

template <int Mode>
void line_walk(const line_record& l, const clip_rect& c, u16* target) {
  const i64 x0 = l.x0, y0 = l.y0, x1 = l.x1, y1 = l.y1;
  auto inside = [&](i64 x, i64 y) { return x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1; };
  // Both ends inside the clip rectangle put every plotted point inside too, since the walk stays
  // within their bounding box. The test per pixel is then skipped.
  const bool test = !inside(x0, y0) || !inside(x1, y1);
  const i64 dx = x1 - x0, dy = y1 - y0;
  const i64 sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const i64 n = std::max(adx, ady);
  // A line of one point has n = 0, so requiring n >= 1 also keeps colour() from dividing by zero.
  const bool gouraud = n >= 1 && klvr::load_le32(l.c0) != klvr::load_le32(l.c1);

  const u16 flat0 = static_cast<u16>(rgb_to_555(l.c0[0], l.c0[1], l.c0[2]) | 0x8000);
  // Colour k steps before the end point (k = n at the first pixel).
  auto colour = [&](i64 k) -> u16 {
    if (!gouraud) return flat0;
    // t is the 16.16 weight of the start colour. With n = 4, k = 1, t is 0x4000, and channels 200
    // and 100 blend to 125. At k = n the result is exactly c0.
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
    // e is the scaled distance to the next minor step. Since ady < adx, one step per column is
    // enough to bring it below zero again.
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
    // Lines with equal extents and single points come here; for a point the loop body does not
    // run.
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
  // The end point is plotted from x1, y1 because the minor coordinate may already have moved on.
  // From (0, 0) to (2, 1) the loop plots (0, 0) and (1, 1), then leaves with y = 2.
  put(x1, y1, gouraud ? static_cast<u16>(rgb_to_555(l.c1[0], l.c1[1], l.c1[2]) | 0x8000) : flat0);
}

// The line of a kind-7 or kind-9 record; the blend rate of lines is the
// draw environment's.
line_record line_from(const u8* rec, const clip_rect& clip, draw_point offset, u32 p1, u32 c1) {
  line_record l{};
  l.clip = clip;
  l.x0 = offset.x + prim_s16(rec, 12);
  l.y0 = offset.y + prim_s16(rec, 14);
  l.x1 = offset.x + prim_s16(rec, p1);
  l.y1 = offset.y + prim_s16(rec, p1 + 2);
  for (int j = 0; j < 3; ++j) {
    l.c0[j] = rec[8 + j];
    // For a one-colour line c1 is 8, so both ends read the same bytes and line_walk takes its flat
    // path.
    l.c1[j] = rec[c1 + j];
  }
  // line_walk compares the colours as 32-bit words, so the fourth bytes must match.
  l.c0[3] = l.c1[3] = 128;
  l.mode = prim_blend_mode(prim_code(rec), klvr::load_le16(draw_env + 20));
  return l;
}

// ---- Sprites -------------------------------------------------------------------

// Texels first .. first + n - 1 of the texel row starting at pixel offset
// row of the source; texels whose word lies outside the source read as 0.
void fetch_sprite_row(u16* out, const texel_source& src, i64 row, const u16* table, u32 depth, i32 first, i32 n) {
  // sh is the log2 of the texels per 16-bit word: four at depth 0, two at depth 1, one otherwise.
  const int sh = depth == 0 ? 2 : depth == 1 ? 1 : 0;
  const i64 w0 = row + (first >> sh), w1 = row + ((first + n - 1) >> sh);
  // When the first and last words lie inside the source, so do those between, and one call fetches
  // the whole row.
  if (w0 >= 0 && w1 < static_cast<i64>(src.room)) {
    texel_fetch_table[depth](out, src.page + row, table, first, n);
    return;
  }
  for (i32 i = 0; i < n; ++i) {
    const i32 k = first + i;
    const i64 w = row + (k >> sh);
    if (w < 0 || w >= static_cast<i64>(src.room)) {
      out[i] = 0;
      continue;
    }
    // The word is already in the page pointer, so just the texel's place within it is passed. At
    // depth 0, texel 6 is place 2 of word row + 1.
    texel_fetch_table[depth](out + i, src.page + w, table, k & ((1 << sh) - 1), 1);
  }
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
  raster_line(line_from(rec, clip, offset, 16, 8));
}

void draw_line_g(const u8* rec, const clip_rect& clip, draw_point offset) {
  raster_line(line_from(rec, clip, offset, 20, 16));
}

void raster_sprite(const u8* rec, const clip_rect& clip_in, draw_point offset, i32 w, i32 h) {
  if (!current_render_target()) return;
  const u32 tp = cur_tpage;
  const u32 depth = (tp >> 7) & 3;
  if (depth == 3) return;  // no texel rule
  const texel_source src = texture_page_source(depth == 0 ? tp : tp & 0x1F);
  const u16* table = nullptr;
  if (depth < 2) {
    table = clut_guard(clut_lookup(prim_u16(rec, 18), depth), depth == 0 ? 16 : 256);
    if (!table) return;
  }
  const u8 code = prim_code(rec);
  const u8 mode = prim_blend_mode(code, tp);

  const clip_rect c = clip_to_current_target(clip_in);
  const i64 x = static_cast<i64>(offset.x) + prim_s16(rec, 12);
  const i64 y = static_cast<i64>(offset.y) + prim_s16(rec, 14);
  // A zero or negative w or h leaves an empty intersection, which the check below rejects.
  const i64 cx0 = std::max<i64>(x, c.x0), cx1 = std::min<i64>(c.x1, x + w);
  const i64 cy0 = std::max<i64>(y, c.y0), cy1 = std::min<i64>(c.y1, y + h);
  if (cx1 - cx0 < 1 || cy1 - cy0 < 1) return;
  // Columns cut off at the left. With x = -5, w = 16 and a clip from 0 to 320, skip is 5 and count
  // 11.
  const i32 skip = static_cast<i32>(std::max<i64>(c.x0 - x, 0));
  const i32 count = static_cast<i32>(cx1 - cx0);
  const i64 skipped_rows = std::max<i64>(c.y0 - y, 0);

  // The row starts at the word holding texel u; the part of u inside that
  // word is not applied.
  const int sh = depth == 0 ? 2 : depth == 1 ? 1 : 0;
  // Source rows are 1024 words apart, and rows clipped at the top advance v. At depth 0, u = 6
  // starts at word 1, which is texel 4.
  i64 row = (rec[16] >> sh) + 1024 * (rec[17] + skipped_rows);

  u32 kind = 4;
  const u8 r = rec[8], g = rec[9], b = rec[10];
  // A colour of 128, 128, 128 is treated as unshaded, so it keeps kind 4 even with the code bit
  // set.
  if ((code & 0x80) && !(r == 128 && g == 128 && b == 128)) kind = 5;
  const span_fn fn = select_span_fn(kind, mode);
  if (!fn) return;

  alignas(16) u16 texels[max_span_texels];
  // x stays the unclipped left edge, with skip telling the span function where to begin; texels[0]
  // holds the first visible texel.
  raster_span s{static_cast<i32>(x), static_cast<i32>(cy0), skip, count, 0, r << 16, g << 16, b << 16,
                0, 0, 0, texels};
  for (i64 yy = cy0; yy < cy1; ++yy, row += 1024) {
    fetch_sprite_row(texels, src, row, table, depth, skip, count);
    s.y = static_cast<i32>(yy);
    fn(s, skip, count);
  }
}

void draw_sprt(const u8* rec, const clip_rect& clip, draw_point offset) {
  raster_sprite(rec, clip, offset, prim_s16(rec, 20), prim_s16(rec, 22));
}

void draw_sprt16(const u8* rec, const clip_rect& clip, draw_point offset) {
  raster_sprite(rec, clip, offset, 16, 16);
}

// ---- Tiles -----------------------------------------------------------------------

void raster_tile(const u8* rec, const clip_rect& clip_in, draw_point offset, i32 w, i32 h) {
  if (!current_render_target()) return;
  const clip_rect c = clip_to_current_target(clip_in);
  const i64 x = static_cast<i64>(offset.x) + prim_s16(rec, 12);
  const i64 y = static_cast<i64>(offset.y) + prim_s16(rec, 14);
  const i64 cy0 = std::max<i64>(y, c.y0), cy1 = std::min<i64>(c.y1, y + h);
  if (cy1 <= cy0) return;
  const i64 x0 = std::max<i64>(x, c.x0);
  const i64 count = std::min<i64>(c.x1, x + w) - x0;
  if (count <= 0) return;
  const span_fn fn = select_span_fn(1, prim_blend_mode(prim_code(rec), cur_tpage));
  if (!fn) return;
  // Unlike a sprite, a tile starts its span at the clipped edge with skip 0: one colour needs no
  // column offset into a texture.
  raster_span s{static_cast<i32>(x0), 0, 0, static_cast<i32>(count), 0, rec[8] << 16, rec[9] << 16, rec[10] << 16,
                0, 0, 0, nullptr};
  for (i64 yy = cy0; yy < cy1; ++yy) {
    s.y = static_cast<i32>(yy);
    fn(s, 0, static_cast<i32>(count));
  }
}

void draw_tile(const u8* rec, const clip_rect& clip, draw_point offset) {
  raster_tile(rec, clip, offset, prim_s16(rec, 16), prim_s16(rec, 18));
}
