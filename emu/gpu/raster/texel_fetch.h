#pragma once
// Texel fetchers of sprite rows, and (through clut_cache.h) the colour
// tables they index.
#include "emu/cpu/guest_memory.h"
#include "emu/gpu/raster/clut_cache.h"

// fetch(out, row, table, first, n): texels first .. first + n - 1 of a vram
// row (row = pixel 0 of the row). Depths 0 (4-bit), 1 (8-bit), 2 (15-bit);
// depth 3 has none.
using texel_fetch_fn = void (*)(u16* out, const u16* row, const u16* table, i32 first, i32 n);
extern const texel_fetch_fn texel_fetch_table[3];
