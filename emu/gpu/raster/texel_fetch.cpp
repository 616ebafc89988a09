// Texel fetchers of sprite rows, one per texel depth.
#include "emu/gpu/raster/texel_fetch.h"

#include <cstring>

namespace {
void fetch4(u16* out, const u16* row, const u16* table, i32 first, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    i32 k = first + i;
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
