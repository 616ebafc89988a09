// Sprites: w x h (kind 1) or 16 x 16 (kind 2) texels of a texture page, row
// by row through the texel fetchers and the sprite's colour table.
#include <algorithm>

#include "emu/gpu/raster/raster_private.h"
#include "emu/gpu/raster/texel_fetch.h"
#include "emu/gpu/vram.h"

namespace {

// Texels first .. first + n - 1 of the texel row starting at pixel offset
// row of the source; texels whose word lies outside the source read as 0.
void fetch_sprite_row(u16* out, const texel_source& src, i64 row, const u16* table, u32 depth, i32 first,
                      i32 n) {
  const int sh = depth == 0 ? 2 : depth == 1 ? 1 : 0;
  const i64 w0 = row + (first >> sh), w1 = row + ((first + n - 1) >> sh);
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
    texel_fetch_table[depth](out + i, src.page + w, table, k & ((1 << sh) - 1), 1);
  }
}

}  // namespace

void raster_sprite(const u8* rec, const clip_rect& clip_in, draw_point offset, i32 w, i32 h) {
  using L = sprt_layout;
  if (!current_render_target()) return;
  const u32 tp = gpu_state.cur_tpage;
  const u32 depth = (tp >> 7) & 3;
  if (depth == 3) return;  // no texel rule
  const texel_source src = texture_page_source(depth == 0 ? tp : tp & 0x1F);
  const u16* table = nullptr;
  if (depth < 2) {
    table = clut_guard(clut_lookup(prim_u16(rec, L::clut), depth), depth == 0 ? 16 : 256);
    if (!table) return;
  }
  const u8 code = prim_code(rec);
  const u8 mode = prim_blend_mode(code, tp);

  const clip_rect c = clip_to_current_target(clip_in);
  const i64 x = static_cast<i64>(offset.x) + prim_s16(rec, L::x);
  const i64 y = static_cast<i64>(offset.y) + prim_s16(rec, L::y);
  const i64 cx0 = std::max<i64>(x, c.x0), cx1 = std::min<i64>(c.x1, x + w);
  const i64 cy0 = std::max<i64>(y, c.y0), cy1 = std::min<i64>(c.y1, y + h);
  if (cx1 - cx0 < 1 || cy1 - cy0 < 1) return;
  const i32 skip = static_cast<i32>(std::max<i64>(c.x0 - x, 0));
  const i32 count = static_cast<i32>(cx1 - cx0);
  const i64 skipped_rows = std::max<i64>(c.y0 - y, 0);

  // The row starts at the word holding texel u; the part of u inside that
  // word is not applied.
  const int sh = depth == 0 ? 2 : depth == 1 ? 1 : 0;
  i64 row = (rec[L::u] >> sh) + 1024 * (rec[L::v] + skipped_rows);

  u32 kind = 4;
  const u8* colour = rec + L::colour;
  const u8 r = colour[0], g = colour[1], b = colour[2];
  if ((code & prim_code_shade_texture) && !(r == 128 && g == 128 && b == 128)) kind = 5;
  const span_fn fn = select_span_fn(kind, mode);
  if (!fn) return;

  gpu_state.pixels_drawn += static_cast<u64>(cy1 - cy0) * static_cast<u64>(count);
  alignas(16) u16 texels[max_span_texels];
  raster_span s{
      static_cast<i32>(x), static_cast<i32>(cy0), skip, count, 0, r << 16, g << 16, b << 16, 0, 0, 0, texels};
  for (i64 yy = cy0; yy < cy1; ++yy, row += 1024) {
    fetch_sprite_row(texels, src, row, table, depth, skip, count);
    s.y = static_cast<i32>(yy);
    fn(s, skip, count);
  }
}

void draw_sprt(const u8* rec, const clip_rect& clip, draw_point offset) {
  raster_sprite(rec, clip, offset, prim_s16(rec, sprt_layout::w), prim_s16(rec, sprt_layout::h));
}

void draw_sprt16(const u8* rec, const clip_rect& clip, draw_point offset) {
  raster_sprite(rec, clip, offset, 16, 16);
}
