// The fast span functions: the same bits as the reference ones, with packed
// channel arithmetic, lookup tables and eight pixels at a time.
#include <algorithm>
#include <cstring>

#include "emu/gpu/raster/raster_span_ref.h"

namespace {

using span_ref_rules::colour_at;
using span_ref_rules::pack;

// Channels spread into a u32 as bits 0-4, 10-14, 20-24 leave room for the
// carries and borrows of three channels at once.
inline u32 spread(u32 c) { return (c & 0x1F) | (c & 0x3E0) << 5 | (c & 0x7C00) << 10; }
inline u16 unspread(u32 s) { return static_cast<u16>((s & 0x1F) | (s >> 5 & 0x3E0) | (s >> 10 & 0x7C00)); }
constexpr u32 k_lanes = 0x1F07C1Fu;
constexpr u32 k_guard = 0x2008020u;

inline u32 sat_add(u32 a, u32 b) {
  u32 s = a + b;
  u32 over = s & k_guard;
  return (s | (over - (over >> 5))) & k_lanes;
}

template <int Mode>
inline u16 blend_fast(u16 f, u16 b) {
  if constexpr (Mode == 1) {
    u16 ff = f & 0x7FFF, bb = b & 0x7FFF;
    return static_cast<u16>((ff & bb) + (((ff ^ bb) >> 1) & 0x3DEF));
  } else if constexpr (Mode == 2) {
    return unspread(sat_add(spread(f), spread(b)));
  } else if constexpr (Mode == 3) {
    u32 d = (spread(b) | k_guard) - spread(f);
    u32 ok = d & k_guard;
    return unspread(d & (ok - (ok >> 5)));
  } else if constexpr (Mode == 4) {
    return unspread(sat_add(spread((f >> 2) & 0x1CE7), spread(b)));
  } else {
    return static_cast<u16>(f & 0x7FFF);
  }
}

// Modulation: min(31, (t * c) >> 7) for every 5-bit t and 8-bit c.
struct mod_table_t {
  u8 v[256][32];
  mod_table_t() {
    for (int c = 0; c < 256; ++c)
      for (int t = 0; t < 32; ++t) v[c][t] = static_cast<u8>(std::min(31, (t * c) >> 7));
  }
};
const mod_table_t k_mod;

inline u16 modulate_fast(u16 t, const u8* mr, const u8* mg, const u8* mb) {
  return static_cast<u16>(mr[t & 31] | mg[(t >> 5) & 31] << 5 | mb[(t >> 10) & 31] << 10);
}

using v8u16 = u16 __attribute__((vector_size(16)));

inline v8u16 load8(const u16* p) {
  v8u16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store8(u16* p, v8u16 v) { std::memcpy(p, &v, sizeof v); }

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

template <int Kind, int Mode>
void span_fast(const raster_span& s, i32 skip, i32 count) {
  u16* d = span_row(s, skip);
  if constexpr (Kind == 1) {
    u16 c = pack((s.r >> 19) & 31, (s.g >> 19) & 31, (s.b >> 19) & 31);
    if constexpr (Mode == 0) {
      std::fill(d, d + count, c);
    } else {
      for (i32 i = 0; i < count; ++i)
        d[i] = static_cast<u16>(blend_fast<Mode>(c, d[i]) | (Mode == 3 ? (d[i] & 0x8000) : 0));
    }
  } else if constexpr (Kind == 2) {
    i32 r = colour_at(s.r, s.dr, skip), g = colour_at(s.g, s.dg, skip), b = colour_at(s.b, s.db, skip);
    for (i32 i = 0; i < count; ++i, r += s.dr, g += s.dg, b += s.db) {
      u16 c = pack((r >> 19) & 31, (g >> 19) & 31, (b >> 19) & 31);
      if constexpr (Mode == 0)
        d[i] = c;
      else
        d[i] = static_cast<u16>(blend_fast<Mode>(c, d[i]) | (Mode == 3 ? (d[i] & 0x8000) : 0));
    }
  } else if constexpr (Kind == 4) {
    const u16* t = s.texels;
    for (i32 i = 0; i < count; ++i) {
      u16 x = t[i];
      if (x == 0) continue;
      if (!(x & 0x8000))
        d[i] = x;
      else if (Mode == 3 && x == 0x8000)
        d[i] = 0x8000;
      else
        d[i] = static_cast<u16>(blend_fast<Mode>(x, d[i]) | (Mode == 1 ? (d[i] & 0x8000) : 0));
    }
  } else if constexpr (Kind == 5) {
    const u8* mr = k_mod.v[(s.r >> 16) & 0xFF];
    const u8* mg = k_mod.v[(s.g >> 16) & 0xFF];
    const u8* mb = k_mod.v[(s.b >> 16) & 0xFF];
    if constexpr (Mode >= 2) {
      if (((s.r >> 16) & 0xFF) == 0 && ((s.g >> 16) & 0xFF) == 0 && ((s.b >> 16) & 0xFF) == 0) return;
    }
    const u16* t = s.texels;
    for (i32 i = 0; i < count; ++i) {
      u16 x = t[i];
      if (x == 0) continue;
      if constexpr (Mode == 0) {
        d[i] = modulate_fast(x, mr, mg, mb);
      } else if (!(x & 0x8000)) {
        d[i] = x;
      } else {
        u16 keep = (Mode == 2 || Mode == 4) ? (d[i] & 0x8000) : 0;
        d[i] = static_cast<u16>(blend_fast<Mode>(modulate_fast(x, mr, mg, mb), d[i]) | keep);
      }
    }
  } else {  // 6
    i32 r = colour_at(s.r, s.dr, skip), g = colour_at(s.g, s.dg, skip), b = colour_at(s.b, s.db, skip);
    const u16* t = s.texels;
    for (i32 i = 0; i < count; ++i, r += s.dr, g += s.dg, b += s.db) {
      u16 x = t[i];
      if (x == 0) continue;
      if (Mode != 0 && !(x & 0x8000)) {
        d[i] = x;
        continue;
      }
      u16 m =
          modulate_fast(x, k_mod.v[(r >> 16) & 0xFF], k_mod.v[(g >> 16) & 0xFF], k_mod.v[(b >> 16) & 0xFF]);
      if constexpr (Mode == 0)
        d[i] = m;
      else
        d[i] = static_cast<u16>(blend_fast<Mode>(m, d[i]) | (Mode == 4 ? (d[i] & 0x8000) : 0));
    }
  }
}

}  // namespace

// Each entry is the quicker of the two forms on this machine; where the
// compiler widens the plain per-channel loop itself, that one is kept.
const span_fn span_fn_table_fast[span_kinds][blend_modes] = {
    {},
    {span_fast<1, 0>, span_fast<1, 1>, span_ref<1, 2>, span_ref<1, 3>, span_ref<1, 4>},
    KLVR_SPAN_ROW(span_ref, 2),
    {},
    {span_tex_opaque_fast, span_fast<4, 1>, span_fast<4, 2>, span_ref<4, 3>, span_fast<4, 4>},
    KLVR_SPAN_ROW(span_fast, 5),
    KLVR_SPAN_ROW(span_fast, 6),
    {},
};
