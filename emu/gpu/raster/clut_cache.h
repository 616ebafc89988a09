#pragma once
// The colour-table (CLUT) cache and the lookup of a primitive's colour table.
//
// Colour-table word: bit 15 clear, the table is at vram x = (word & 0x3F) *
// 16, y = (word >> 6) & 0x1FF; bit 15 set, bits 0-14 index a gpu_state.clut_cache
// entry. Cached tables are converted: 0x8000 becomes 0x8001.
#include "emu/cpu/guest_memory.h"

inline constexpr u32 clut_cache_capacity = 256;
struct clut_cache_entry {
  i32 x, y;
  u16 colours[256];
};
struct clut_cache_t {
  clut_cache_entry entries[clut_cache_capacity];
  u32 count;
};
// The last colour-table word looked up and the table returned for it;
// empty while ptr is null.
struct clut_memo_t {
  u16 word;
  const u16* ptr;
};
// Both are kept in gpu_state (emu/gpu/gpu_state.h).

// Empties the cache (Init256ClutTable) and with it the lookup memo.
void clut_cache_empty();
// Resets the lookup memo (graphics reset).
void clut_memo_reset();
// Enters 256 converted colours under (x, y): reuses an entry with that key,
// else takes the next one while fewer than 256 are used, else stores
// nothing. Returns the entry's colours or null.
u16* clut_cache_store(i32 x, i32 y, const u16* row256);
// The colours cached under (x, y), or null.
u16* clut_cache_find(i32 x, i32 y);
// System call 43: enters the 256-colour table at vram (x, y).
void ForceEntryClut256(i32 x, i32 y);

// The table for a colour-table word at a texel depth: 16 or 256 colours, or
// null (depth 2 and 3 use none; a cache index past the cache gives none).
const u16* clut_lookup(u16 word, u32 depth);

// The table a fetcher may index with entries entries: t itself when it lies
// wholly inside guest memory or is host-owned (the cache), a table of zeros
// (transparent texels) when it would run past the end of guest memory, null
// for null.
const u16* clut_guard(const u16* t, u32 entries);
