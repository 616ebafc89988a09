#pragma once
// The reference span functions: every pixel rule written out literally, one
// channel at a time. The fast spans (raster_span_fast.cpp) must give the
// same bits.
#include <algorithm>

#include "emu/gpu/raster/raster_private.h"

namespace span_ref_rules {

inline i32 ch(u32 c, int sh) { return static_cast<i32>((c >> sh) & 31); }
inline u16 pack(i32 r, i32 g, i32 b) { return static_cast<u16>(r | g << 5 | b << 10); }

// 15-bit blend of source f over target b (bit 15 of both ignored).
inline u16 blend_ref(u16 f, u16 b, int mode) {
  i32 fr = ch(f, 0), fg = ch(f, 5), fb = ch(f, 10);
  i32 br = ch(b, 0), bg = ch(b, 5), bb = ch(b, 10);
  switch (mode) {
    case 1: return pack((br + fr) >> 1, (bg + fg) >> 1, (bb + fb) >> 1);
    case 2: return pack(std::min(31, br + fr), std::min(31, bg + fg), std::min(31, bb + fb));
    case 3: return pack(std::max(0, br - fr), std::max(0, bg - fg), std::max(0, bb - fb));
    case 4:
      return pack(std::min(31, br + (fr >> 2)), std::min(31, bg + (fg >> 2)), std::min(31, bb + (fb >> 2)));
    default: return static_cast<u16>(f & 0x7FFF);
  }
}

// Colour channel at pixel k of a span (16.16).
inline i32 colour_at(i32 c, i32 dc, i32 k) { return static_cast<i32>(c + static_cast<i64>(dc) * k); }

inline u16 modulate_ref(u16 t, i32 r8, i32 g8, i32 b8) {
  return pack(std::min(31, (ch(t, 0) * r8) >> 7), std::min(31, (ch(t, 5) * g8) >> 7),
              std::min(31, (ch(t, 10) * b8) >> 7));
}

}  // namespace span_ref_rules

template <int Kind, int Mode>
void span_ref(const raster_span& s, i32 skip, i32 count) {
  using namespace span_ref_rules;
  u16* d = span_row(s, skip);
  if constexpr (Kind == 5 && Mode >= 2) {
    if (((s.r >> 16) & 0xFF) == 0 && ((s.g >> 16) & 0xFF) == 0 && ((s.b >> 16) & 0xFF) == 0) return;
  }
  for (i32 i = 0; i < count; ++i) {
    i32 k = skip + i;
    u16 b = d[i];
    if constexpr (Kind == 1 || Kind == 2) {
      i32 r = Kind == 2 ? colour_at(s.r, s.dr, k) : s.r;
      i32 g = Kind == 2 ? colour_at(s.g, s.dg, k) : s.g;
      i32 bl = Kind == 2 ? colour_at(s.b, s.db, k) : s.b;
      u16 c = pack((r >> 19) & 31, (g >> 19) & 31, (bl >> 19) & 31);
      if constexpr (Mode == 0)
        d[i] = c;
      else
        d[i] = static_cast<u16>(blend_ref(c, b, Mode) | (Mode == 3 ? (b & 0x8000) : 0));
    } else if constexpr (Kind == 4) {
      u16 t = s.texels[i];
      if (t == 0) continue;
      if (Mode == 0 || !(t & 0x8000))
        d[i] = t;
      else if (Mode == 3 && t == 0x8000)
        d[i] = 0x8000;
      else
        d[i] = static_cast<u16>(blend_ref(t, b, Mode) | (Mode == 1 ? (b & 0x8000) : 0));
    } else {  // 5 and 6
      u16 t = s.texels[i];
      if (t == 0) continue;
      i32 r = Kind == 6 ? colour_at(s.r, s.dr, k) : s.r;
      i32 g = Kind == 6 ? colour_at(s.g, s.dg, k) : s.g;
      i32 bl = Kind == 6 ? colour_at(s.b, s.db, k) : s.b;
      u16 m = modulate_ref(t, (r >> 16) & 0xFF, (g >> 16) & 0xFF, (bl >> 16) & 0xFF);
      if constexpr (Mode == 0) {
        d[i] = m;
      } else if (!(t & 0x8000)) {
        d[i] = t;
      } else {
        bool keep = Kind == 5 ? (Mode == 2 || Mode == 4) : Mode == 4;
        d[i] = static_cast<u16>(blend_ref(m, b, Mode) | (keep ? (b & 0x8000) : 0));
      }
    }
  }
}

// The five blend modes of one kind, as a row of a span table.
#define KLVR_SPAN_ROW(fn, k) \
  { fn<k, 0>, fn<k, 1>, fn<k, 2>, fn<k, 3>, fn<k, 4> }
