// The fast span functions: the same bits as the reference ones, eight
// pixels at a time in vector registers.
#include <algorithm>
#include <cstring>

#include "emu/gpu/raster/raster_span_ref.h"

namespace {

using span_ref_rules::colour_at;
using span_ref_rules::pack;

using v8u16 = u16 __attribute__((vector_size(16)));

inline v8u16 load8(const u16* p) {
  v8u16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store8(u16* p, v8u16 v) { std::memcpy(p, &v, sizeof v); }

// Kind 1, mode 0: one colour, bit 15 clear.
void span_flat_opaque_fast(const raster_span& s, i32 skip, i32 count) {
  u16* d = span_row(s, skip);
  std::fill(d, d + count, pack((s.r >> 19) & 31, (s.g >> 19) & 31, (s.b >> 19) & 31));
}

// Kind 4, mode 0: non-zero texels replace the target.
void span_tex_opaque_fast(const raster_span& s, i32 skip, i32 count) {
  u16* d = span_row(s, skip);
  const u16* t = s.texels;
  i32 i = 0;
  for (; i + 8 <= count; i += 8) {
    v8u16 tv = load8(t + i), dv = load8(d + i);
    v8u16 m = (v8u16)(tv != 0);
    store8(d + i, (tv & m) | (dv & ~m));
  }
  for (; i < count; ++i)
    if (t[i]) d[i] = t[i];
}

// ---- Eight pixels at a time ----------------------------------------------------
// The same per-channel rules on eight pixels in vector registers (compiler
// vector extensions: SSE2 here, NEON on arm64). Channels are 16-bit lanes;
// products of a 5-bit channel and an 8-bit colour stay below 2^13. Colours
// stepped along a span (kinds 2 and 6) run in 32-bit lanes with the 32-bit
// wrap of colour_at, even pixels in one vector and odd ones in the other,
// so that putting them side by side is one shift and or.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel lanes are packed little-endian");

using v8i16 = i16 __attribute__((vector_size(16)));
using v4u32 = u32 __attribute__((vector_size(16)));

inline v8u16 splat(u16 x) { return v8u16{x, x, x, x, x, x, x, x}; }
inline v8i16 as_i16(v8u16 v) { return (v8i16)v; }
inline v8u16 as_u16(v8i16 v) { return (v8u16)v; }
// m ? a : b for lane masks m (all ones or zero).
inline v8u16 select(v8u16 m, v8u16 a, v8u16 b) { return (a & m) | (b & ~m); }
inline v8i16 min_i16(v8i16 a, v8i16 b) { return a < b ? a : b; }
inline v8i16 max_i16(v8i16 a, v8i16 b) { return a > b ? a : b; }

struct chan8 {
  v8i16 r, g, b;
};
inline chan8 split(v8u16 c) { return {as_i16(c & 31), as_i16((c >> 5) & 31), as_i16((c >> 10) & 31)}; }
inline v8u16 join(const chan8& c) { return as_u16(c.r) | as_u16(c.g) << 5 | as_u16(c.b) << 10; }

// blend_fast of eight pixels: f over b, bit 15 of the result clear.
template <int Mode>
inline v8u16 blend8(v8u16 f, v8u16 b) {
  if constexpr (Mode == 1) {
    const v8u16 ff = f & 0x7FFF, bb = b & 0x7FFF;
    return (ff & bb) + (((ff ^ bb) >> 1) & 0x3DEF);
  } else if constexpr (Mode == 0) {
    return f & 0x7FFF;
  } else {
    const chan8 F = split(f), B = split(b);
    const v8i16 k31 = as_i16(splat(31)), k0 = as_i16(splat(0));
    if constexpr (Mode == 2)
      return join({min_i16(B.r + F.r, k31), min_i16(B.g + F.g, k31), min_i16(B.b + F.b, k31)});
    else if constexpr (Mode == 3)
      return join({max_i16(B.r - F.r, k0), max_i16(B.g - F.g, k0), max_i16(B.b - F.b, k0)});
    else
      return join(
          {min_i16(B.r + (F.r >> 2), k31), min_i16(B.g + (F.g >> 2), k31), min_i16(B.b + (F.b >> 2), k31)});
  }
}

// min(31, (t * c) >> 7) per channel; c the 8-bit colour channels.
inline v8u16 modulate8(v8u16 t, const chan8& c) {
  const chan8 T = split(t);
  const v8i16 k31 = as_i16(splat(31));
  return join(
      {min_i16((T.r * c.r) >> 7, k31), min_i16((T.g * c.g) >> 7, k31), min_i16((T.b * c.b) >> 7, k31)});
}

// A colour channel (16.16) stepped along the span, eight pixels per step.
struct lane_steps {
  v4u32 even, odd, step8;
  lane_steps(i32 c, i32 dc, i32 k) {
    const u32 c0 = static_cast<u32>(colour_at(c, dc, k)), d = static_cast<u32>(dc);
    even = v4u32{c0, c0 + 2 * d, c0 + 4 * d, c0 + 6 * d};
    odd = even + d;
    step8 = v4u32{8 * d, 8 * d, 8 * d, 8 * d};
  }
  // Bits sh .. sh + 4 (kind 2's 5-bit channels) or 16 .. 23 of each pixel.
  v8u16 field(int sh, u32 mask) const { return (v8u16)(((even >> sh) & mask) | ((odd >> sh) & mask) << 16); }
  void next() {
    even += step8;
    odd += step8;
  }
};

// Kinds 1, 2, 4, 5, 6 and darken (Kind 12) in one mode, eight pixels per
// step; the last pixels of a span go through an eight-pixel buffer.
template <int Kind, int Mode>
void span_vec(const raster_span& s, i32 skip, i32 count) {
  u16* d = span_row(s, skip);
  if constexpr (Kind == 5 && Mode >= 2) {
    if (((s.r >> 16) & 0xFF) == 0 && ((s.g >> 16) & 0xFF) == 0 && ((s.b >> 16) & 0xFF) == 0) return;
  }
  constexpr bool stepped = Kind == 2 || Kind == 6, textured = Kind >= 4;
  lane_steps r(stepped ? s.r : 0, s.dr, skip), g(stepped ? s.g : 0, s.dg, skip),
      b(stepped ? s.b : 0, s.db, skip);
  const v8u16 flat = splat(pack((s.r >> 19) & 31, (s.g >> 19) & 31, (s.b >> 19) & 31));
  const chan8 flat8{as_i16(splat(static_cast<u16>((s.r >> 16) & 0xFF))),
                    as_i16(splat(static_cast<u16>((s.g >> 16) & 0xFF))),
                    as_i16(splat(static_cast<u16>((s.b >> 16) & 0xFF)))};
  auto block = [&](v8u16 dv, v8u16 tv) -> v8u16 {
    if constexpr (!textured) {
      const v8u16 c = Kind == 1 ? flat : r.field(19, 0x1F) | g.field(14, 0x3E0) | b.field(9, 0x7C00);
      if constexpr (Kind == 2) {
        r.next();
        g.next();
        b.next();
      }
      if constexpr (Mode == 0) return c;
      return blend8<Mode>(c, dv) | (Mode == 3 ? dv & 0x8000 : splat(0));
    } else {
      [[maybe_unused]] const v8u16 top = (v8u16)(as_i16(tv) < 0);
      const v8u16 none = (v8u16)(tv == 0);
      v8u16 res;
      if constexpr (Kind == 12) {
        const chan8 F = split(tv), B = split(dv);
        const v8i16 k31 = as_i16(splat(31));
        res = join({(B.r * (k31 - F.r)) >> 5, (B.g * (k31 - F.g)) >> 5, (B.b * (k31 - F.b)) >> 5});
      } else if constexpr (Kind == 4) {
        v8u16 bl = blend8<Mode>(tv, dv) | (Mode == 1 ? dv & 0x8000 : splat(0));
        if constexpr (Mode == 3) bl = select((v8u16)(tv == 0x8000), splat(0x8000), bl);
        res = Mode == 0 ? tv : select(top, bl, tv);
      } else {
        const chan8 c = Kind == 5 ? flat8
                                  : chan8{as_i16(r.field(16, 0xFF)), as_i16(g.field(16, 0xFF)),
                                          as_i16(b.field(16, 0xFF))};
        if constexpr (Kind == 6) {
          r.next();
          g.next();
          b.next();
        }
        const v8u16 m = modulate8(tv, c);
        constexpr bool keep = Kind == 5 ? (Mode == 2 || Mode == 4) : Mode == 4;
        if constexpr (Mode == 0)
          res = m;
        else
          res = select(top, blend8<Mode>(m, dv) | (keep ? dv & 0x8000 : splat(0)), tv);
      }
      return select(none, dv, res);
    }
  };
  const u16* t = s.texels;
  i32 i = 0;
  for (; i + 8 <= count; i += 8) store8(d + i, block(load8(d + i), textured ? load8(t + i) : splat(0)));
  if (i < count) {
    const i32 n = count - i;
    alignas(16) u16 db[8] = {}, tb[8] = {};
    std::memcpy(db, d + i, static_cast<size_t>(n) * 2);
    if (textured) std::memcpy(tb, t + i, static_cast<size_t>(n) * 2);
    store8(db, block(load8(db), load8(tb)));
    std::memcpy(d + i, db, static_cast<size_t>(n) * 2);
  }
}

void darken_span_vec(const raster_span& s, i32 skip, i32 count) { span_vec<12, 3>(s, skip, count); }

}  // namespace

const span_fn span_fn_table_fast[span_kinds][blend_modes] = {
    {},
    {span_flat_opaque_fast, span_vec<1, 1>, span_vec<1, 2>, span_vec<1, 3>, span_vec<1, 4>},
    KLVR_SPAN_ROW(span_vec, 2),
    {},
    {span_tex_opaque_fast, span_vec<4, 1>, span_vec<4, 2>, span_vec<4, 3>, span_vec<4, 4>},
    KLVR_SPAN_ROW(span_vec, 5),
    KLVR_SPAN_ROW(span_vec, 6),
    {},
};
const span_fn darken_span_fast = darken_span_vec;
