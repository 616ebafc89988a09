// Texel fetchers of sprite rows, one per texel depth.
#include "emu/gpu/raster/texel_fetch.h"

#include <cstring>

#include "emu/gpu/raster/texel_fetch_span.h"

namespace {
// Expands packed texel rows to 16-bit pixels: 4-bit and 8-bit texels index a colour table, 15-bit
// ones are copied as they are. Sprites reach the fetchers by depth, while clut4_pairs gives row
// fetches two 4-bit texels per look-up.
void fetch4(u16* out, const u16* row, const u16* table, i32 first, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    i32 k = first + i;
    // The lowest nibble comes first: k = 6 reads word 1 shifted by 8.
    out[i] = table[(row[k >> 2] >> (4 * (k & 3))) & 15];
  }
}
void fetch8(u16* out, const u16* row, const u16* table, i32 first, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    i32 k = first + i;
    out[i] = table[(row[k >> 1] >> (8 * (k & 1))) & 255];
  }
}
void fetch15(u16* out, const u16* row, const u16*, i32 first, i32 n) {
  std::memcpy(out, row + first, static_cast<size_t>(n) * 2);
}
}  // namespace

const texel_fetch_fn texel_fetch_table[3] = {fetch4, fetch8, fetch15};

namespace texel_span {

const u32* clut4_pairs(const u16* clut) {
  struct entry {
    u16 colours[16];
    u32 pair[256];
    bool used;
  };
  static entry cache[4];
  static u32 next = 0;
  // Matching by content means a table rewritten in place misses and gets a new entry.
  for (entry& e : cache)
    if (e.used && std::memcmp(e.colours, clut, sizeof e.colours) == 0) return e.pair;
  entry& e = cache[next];
  next = (next + 1) % 4;
  std::memcpy(e.colours, clut, sizeof e.colours);
  for (u32 b = 0; b < 256; ++b)
    e.pair[b] = static_cast<u32>(clut[b & 15]) | static_cast<u32>(clut[b >> 4]) << 16;
  e.used = true;
  return e.pair;
}

}  // namespace texel_span
