#pragma once
// Texel fetch along one polygon span: u and v (16.16) step by du and dv per
// pixel. fetch_span_ref checks every texel against the source (a texel
// outside it reads as 0); fetch_span_fast gives the same texels, without
// the per-texel checks when the whole span lies inside the source, and a
// whole word at a time when the span steps one texel per pixel (or less,
// for 4-bit pages). Only the polygon rasterizer and the fetchers include
// this.
#include <algorithm>
#include <cstring>

#include "emu/gpu/vram.h"

namespace texel_span {

inline constexpr i32 max_stretch = 1024;

// The pair table of a 16-colour table: entry b is the two texels of the
// byte b, clut[b & 15] | clut[b >> 4] << 16. Kept for the last few tables
// (compared by their colours); valid until the next call.
const u32* clut4_pairs(const u16* clut);

// The texel at (u, v) (16.16), or 0 when its word lies outside the source.
inline u16 texel_at(const texel_source& src, const u16* clut, u32 depth, i64 u, i64 v) {
  i64 row = (v >> 16) * 1024;
  i64 idx;
  switch (depth) {
    case 0: idx = row + (u >> 18); break;
    case 1: idx = row + (u >> 17); break;
    default: idx = row + (u >> 16); break;
  }
  if (idx < 0 || idx >= static_cast<i64>(src.room)) return 0;
  u16 w = src.page[idx];
  switch (depth) {
    case 0: return clut[(w >> ((u >> 14) & 12)) & 15];
    case 1: return clut[(w >> ((u >> 13) & 8)) & 255];
    default: return w;
  }
}

inline void fetch_span_ref(u16* out, const texel_source& src, const u16* clut, u32 depth, i64 u, i64 v,
                           i32 du, i32 dv, i32 n) {
  for (i32 i = 0; i < n; ++i, u += du, v += dv) out[i] = texel_at(src, clut, depth, u, v);
}

// One texel per pixel: whole words at a time. 4-bit rows take two texels
// per look-up from the pair table of their colour table (clut4_pairs).
template <u32 Depth>
inline void fetch_row_unit(u16* out, const u16* row, const u16* clut, const u32* pairs, i32 k, i32 n) {
  if constexpr (Depth == 2) {
    std::memcpy(out, row + k, static_cast<size_t>(n) * 2);
  } else {
    constexpr int per = Depth == 0 ? 4 : 2, bits = 16 / per, mask = (1 << bits) - 1;
    i32 i = 0;
    for (; i < n && (k + i) % per; ++i)
      out[i] = clut[(row[(k + i) / per] >> (bits * ((k + i) % per))) & mask];
    const u16* w = row + (k + i) / per;
    if constexpr (Depth == 0) {
      for (; i + 8 <= n; i += 8, w += 2) {
        const u32 a = w[0], b = w[1];
        const u32 q[4] = {pairs[a & 255], pairs[a >> 8], pairs[b & 255], pairs[b >> 8]};
        std::memcpy(out + i, q, sizeof q);
      }
      for (; i + 4 <= n; i += 4, ++w) {
        const u32 q[2] = {pairs[*w & 255], pairs[*w >> 8]};
        std::memcpy(out + i, q, sizeof q);
      }
    } else {
      for (; i + 2 <= n; i += 2, ++w) {
        out[i] = clut[*w & 255];
        out[i + 1] = clut[*w >> 8];
      }
    }
    for (; i < n; ++i) out[i] = clut[(row[(k + i) / per] >> (bits * ((k + i) % per))) & mask];
  }
}

template <u32 Depth>
inline void fetch_row(u16* out, const u16* row, const u16* clut, const u32* pairs, i32 u, i32 du, i32 n) {
  if (du == 0x10000) {
    fetch_row_unit<Depth>(out, row, clut, pairs, u >> 16, n);
    return;
  }
  if constexpr (Depth == 0) {
    // Stretched (0 <= du < 1): the texels of the columns the span covers,
    // whole words at a time, then each pixel's column from them.
    if (du >= 0 && du < 0x10000 && n <= max_stretch) {
      const i32 k0 = u >> 16, k1 = (u + du * (n - 1)) >> 16;
      alignas(16) u16 cols[max_stretch];
      fetch_row_unit<0>(cols, row, clut, pairs, k0, k1 - k0 + 1);
      const i32 base = k0 << 16;
      for (i32 i = 0; i < n; ++i, u += du) out[i] = cols[(u - base) >> 16];
      return;
    }
  }
  for (i32 i = 0; i < n; ++i, u += du) {
    if constexpr (Depth == 0)
      out[i] = clut[(row[u >> 18] >> ((u >> 14) & 12)) & 15];
    else if constexpr (Depth == 1)
      out[i] = clut[(row[u >> 17] >> ((u >> 13) & 8)) & 255];
    else
      out[i] = row[u >> 16];
  }
}

template <u32 Depth>
inline void fetch_uv(u16* out, const u16* page, const u16* clut, i32 u, i32 v, i32 du, i32 dv, i32 n) {
  for (i32 i = 0; i < n; ++i, u += du, v += dv) {
    const u16* row = page + (v >> 16) * 1024;
    if constexpr (Depth == 0)
      out[i] = clut[(row[u >> 18] >> ((u >> 14) & 12)) & 15];
    else if constexpr (Depth == 1)
      out[i] = clut[(row[u >> 17] >> ((u >> 13) & 8)) & 255];
    else
      out[i] = row[u >> 16];
  }
}

// Eight texels in one vector register (portable vector extensions).
using v8u16 = u16 __attribute__((vector_size(16)));
inline v8u16 load8(const u16* p) {
  v8u16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store8(u16* p, v8u16 v) { std::memcpy(p, &v, sizeof v); }
// Non-zero texels of t replace the eight target pixels at d.
inline void merge8(u16* d, v8u16 t) {
  const v8u16 m = (v8u16)(t != 0);
  store8(d, (t & m) | (load8(d) & ~m));
}

// Texels k .. k + n - 1 of a row, one per pixel, written straight onto the
// target where they are non-zero: the same pixels as fetching them and
// drawing them with the opaque raw-texel span, eight texels per step.
template <u32 Depth>
inline void opaque_row_unit(u16* d, const u16* row, const u16* clut, const u32* pairs, i32 k, i32 n) {
  constexpr int per = Depth == 0 ? 4 : Depth == 1 ? 2 : 1, bits = 16 / per, mask = (1 << bits) - 1;
  auto one = [&](i32 i) {
    const i32 c = k + i;
    const u16 t = Depth == 2 ? row[c] : clut[(row[c / per] >> (bits * (c % per))) & mask];
    if (t) d[i] = t;
  };
  i32 i = 0;
  for (; i < n && (k + i) % per; ++i) one(i);
  const u16* w = row + (k + i) / per;
  for (; i + 8 <= n; i += 8, w += 8 / per) {
    if constexpr (Depth == 0) {
      const u32 a = w[0], b = w[1];
      const u32 q[4] = {pairs[a & 255], pairs[a >> 8], pairs[b & 255], pairs[b >> 8]};
      v8u16 t;
      std::memcpy(&t, q, sizeof t);
      merge8(d + i, t);
    } else if constexpr (Depth == 1) {
      const v8u16 t = {clut[w[0] & 255], clut[w[0] >> 8], clut[w[1] & 255], clut[w[1] >> 8],
                       clut[w[2] & 255], clut[w[2] >> 8], clut[w[3] & 255], clut[w[3] >> 8]};
      merge8(d + i, t);
    } else {
      merge8(d + i, load8(w));
    }
  }
  for (; i < n; ++i) one(i);
}

// A stretched 4-bit row (0 <= du < 1, n <= max_stretch) from column k of
// row r: the texels of the columns it covers, whole words at a time, then
// eight pixels' columns per step.
inline void opaque_row_stretched4(u16* d, const u16* r, const u16* clut, const u32* pairs, i32 u, i32 du,
                                  i32 n) {
  const i32 k = u >> 16, k1 = (u + du * (n - 1)) >> 16;
  alignas(16) u16 cols[max_stretch];
  fetch_row_unit<0>(cols, r, clut, pairs, k, k1 - k + 1);
  i32 x = u - (k << 16), i = 0;
  for (; i + 8 <= n; i += 8, x += 8 * du) {
    const v8u16 t = {cols[x >> 16],
                     cols[(x + du) >> 16],
                     cols[(x + 2 * du) >> 16],
                     cols[(x + 3 * du) >> 16],
                     cols[(x + 4 * du) >> 16],
                     cols[(x + 5 * du) >> 16],
                     cols[(x + 6 * du) >> 16],
                     cols[(x + 7 * du) >> 16]};
    merge8(d + i, t);
  }
  for (; i < n; ++i, x += du)
    if (const u16 t = cols[x >> 16]) d[i] = t;
}

// The columns of a row of n pixels stepping du from u (16.16, u >= 0), as
// indices into the texels of the columns it covers (kmin .. kmin + ncols -
// 1): for any step, forwards or backwards, stretched or squeezed. Upright
// rectangles take every row's columns from one plan.
struct column_plan {
  i32 kmin = 0, ncols = 0;
  alignas(16) u16 idx[max_stretch];
  // False when the row covers more than max_stretch columns.
  bool make(i64 u, i32 du, i32 n) {
    const i64 ul = u + static_cast<i64>(du) * (n - 1);
    const i64 k0 = std::min(u, ul) >> 16, k1 = std::max(u, ul) >> 16;
    if (n > max_stretch || k1 - k0 + 1 > max_stretch) return false;
    kmin = static_cast<i32>(k0);
    ncols = static_cast<i32>(k1 - k0 + 1);
    for (i32 i = 0; i < n; ++i, u += du) idx[i] = static_cast<u16>((u >> 16) - k0);
    return true;
  }
};

// Eight texels of cols by eight plan indices: one load when they are
// consecutive columns.
inline v8u16 gather8(const u16* cols, const u16* idx) {
  if (idx[7] == idx[0] + 7) return load8(cols + idx[0]);
  return v8u16{cols[idx[0]], cols[idx[1]], cols[idx[2]], cols[idx[3]],
               cols[idx[4]], cols[idx[5]], cols[idx[6]], cols[idx[7]]};
}

// The n texels of a planned row, into out (fetch) or straight onto the
// target where non-zero (opaque raw texels).
template <u32 Depth, bool Opaque>
inline void planned_row(u16* out, const u16* row, const u16* clut, const u32* pairs, const column_plan& pl,
                        i32 n) {
  alignas(16) u16 cols[max_stretch];
  fetch_row_unit<Depth>(cols, row, clut, pairs, pl.kmin, pl.ncols);
  i32 i = 0;
  for (; i + 8 <= n; i += 8) {
    if constexpr (Opaque)
      merge8(out + i, gather8(cols, pl.idx + i));
    else
      store8(out + i, gather8(cols, pl.idx + i));
  }
  for (; i < n; ++i) {
    const u16 t = cols[pl.idx[i]];
    if (!Opaque || t) out[i] = t;
  }
}

// The opaque raw-texel span of the texels at (u, v) (16.16) stepping du
// along their row, drawn at d: one texel per pixel for every depth, and
// stretched 4-bit rows (0 <= du < 1) from the texels of the columns they
// cover. False (nothing written) for other steps and when any texel lies
// outside the source.
template <u32 Depth>
inline bool opaque_span_row_at(u16* d, const texel_source& src, const u16* clut, const u32* pairs, i64 u,
                               i64 v, i32 du, i32 n) {
  const bool unit = du == 0x10000;
  if (!unit && !(Depth == 0 && du >= 0 && du < 0x10000 && n <= max_stretch)) return false;
  const i64 ul = u + static_cast<i64>(du) * (n - 1);
  if (u < 0 || v < 0 || v > 0x7FFFFFFF || ul > 0x7FFFFFFF) return false;
  constexpr int sh = Depth == 0 ? 2 : Depth == 1 ? 1 : 0;
  const i64 row = (v >> 16) * 1024;
  if (row + ((ul >> 16) >> sh) >= static_cast<i64>(src.room)) return false;
  const u16* r = src.page + row;
  if constexpr (Depth == 0) {
    if (!unit) {
      opaque_row_stretched4(d, r, clut, pairs, static_cast<i32>(u), du, n);
      return true;
    }
  }
  opaque_row_unit<Depth>(d, r, clut, pairs, static_cast<i32>(u >> 16), n);
  return true;
}

inline bool opaque_span_row(u16* d, const texel_source& src, const u16* clut, const u32* pairs, u32 depth,
                            i64 u, i64 v, i32 du, i32 n) {
  switch (depth) {
    case 0: return opaque_span_row_at<0>(d, src, clut, pairs, u, v, du, n);
    case 1: return opaque_span_row_at<1>(d, src, clut, pairs, u, v, du, n);
    default: return opaque_span_row_at<2>(d, src, clut, pairs, u, v, du, n);
  }
}

// Same texels as fetch_span_ref: when every index of the span lies inside the
// source, without per-texel checks. pairs: clut4_pairs(clut) for depth 0.
inline void fetch_span_fast(u16* out, const texel_source& src, const u16* clut, const u32* pairs, u32 depth,
                            i64 u, i64 v, i32 du, i32 dv, i32 n) {
  i64 ul = u + static_cast<i64>(du) * (n - 1), vl = v + static_cast<i64>(dv) * (n - 1);
  i64 umin = std::min(u, ul), umax = std::max(u, ul), vmin = std::min(v, vl), vmax = std::max(v, vl);
  int sh = depth == 0 ? 18 : depth == 1 ? 17 : 16;
  if (umin < 0 || vmin < 0 || umax > 0x7FFFFFFF || vmax > 0x7FFFFFFF ||
      (vmax >> 16) * 1024 + (umax >> sh) >= static_cast<i64>(src.room)) {
    fetch_span_ref(out, src, clut, depth, u, v, du, dv, n);
    return;
  }
  i32 u32v = static_cast<i32>(u), v32 = static_cast<i32>(v);
  if (dv == 0) {
    const u16* row = src.page + (v32 >> 16) * 1024;
    switch (depth) {
      case 0: fetch_row<0>(out, row, clut, pairs, u32v, du, n); break;
      case 1: fetch_row<1>(out, row, clut, nullptr, u32v, du, n); break;
      default: fetch_row<2>(out, row, clut, nullptr, u32v, du, n); break;
    }
    return;
  }
  switch (depth) {
    case 0: fetch_uv<0>(out, src.page, clut, u32v, v32, du, dv, n); break;
    case 1: fetch_uv<1>(out, src.page, clut, u32v, v32, du, dv, n); break;
    default: fetch_uv<2>(out, src.page, clut, u32v, v32, du, dv, n); break;
  }
}

}  // namespace texel_span
