// The colour-table cache and the lookup of a primitive's colour table.
#include "emu/gpu/raster/clut_cache.h"

#include <cstring>

#include "emu/gpu/vram.h"

namespace {
void convert_row(u16* dst, const u16* src) {
  for (int i = 0; i < 256; ++i) dst[i] = src[i] == 0x8000u ? 0x8001u : src[i];
}

// The 256 pixels of vram from (x, y) when they lie inside guest memory.
const u16* vram_row256(i32 x, i32 y) {
  // The byte offset is computed in 64 bits, so no 32-bit x and y can overflow it; the range test
  // below runs before the offset is narrowed to u32.
  i64 off = (static_cast<i64>(y) * vram_width + x) * 2;
  if (off < 0 || off > static_cast<i64>(guest_ram_size)) return nullptr;
  guest_addr a = vram_addr() + static_cast<u32>(off);
  if (!guest_range_ok(a, 512)) return nullptr;
  return reinterpret_cast<const u16*>(guest_ptr(a));
}
}  // namespace

void clut_cache_empty() {
  gpu_state.clut_cache.count = 0;
  // The memo may point into an entry that the next store will fill for another key, so it goes
  // together with the count.
  gpu_state.clut_memo = {0, nullptr};
}

void clut_memo_reset() { gpu_state.clut_memo = {0, nullptr}; }

u16* clut_cache_find(i32 x, i32 y) {
  for (u32 i = 0; i < gpu_state.clut_cache.count; ++i)
    if (gpu_state.clut_cache.entries[i].x == x && gpu_state.clut_cache.entries[i].y == y)
      return gpu_state.clut_cache.entries[i].colours;
  return nullptr;
}

u16* clut_cache_store(i32 x, i32 y, const u16* row256) {
  u16 staging[256];
  convert_row(staging, row256);
  // An entry with the same key is overwritten in place, so a memo pointing at it sees the new
  // colours.
  u16* dst = clut_cache_find(x, y);
  if (!dst) {
    if (gpu_state.clut_cache.count >= clut_cache_capacity) return nullptr;
    clut_cache_entry& e = gpu_state.clut_cache.entries[gpu_state.clut_cache.count++];
    e.x = x;
    e.y = y;
    dst = e.colours;
  }
  std::memcpy(dst, staging, sizeof staging);
  return dst;
}

void ForceEntryClut256(i32 x, i32 y) {
  const u16* row = vram_row256(x, y);
  if (!row) return;
  clut_cache_store(x, y, row);
}

const u16* clut_lookup(u16 word, u32 depth) {
  if (depth >= 2) return nullptr;
  // Word 0 is a valid table position, so a null ptr, not the word, marks the memo empty.
  if (gpu_state.clut_memo.ptr && word == gpu_state.clut_memo.word) return gpu_state.clut_memo.ptr;
  const u16* p;
  if (word & 0x8000u) {
    u32 index = word & 0x7FFFu;
    if (index >= clut_cache_capacity) return nullptr;
    p = gpu_state.clut_cache.entries[index].colours;
  } else {
    // For example, word 0x7C82 gives x = 2 * 16 = 32 and y = 498.
    i32 x = (word & 0x3F) * 16;
    i32 y = (word >> 6) & 0x1FF;
    if (depth == 0) {
      p = vram_pixel_ptr(x, y);
    } else {
      p = clut_cache_find(x, y);
      if (!p) {
        // The entry call returns nothing and may store nothing, so a second find tells whether it
        // worked.
        ForceEntryClut256(x, y);
        p = clut_cache_find(x, y);
      }
      if (!p) {
        // Cache full: a converted copy for this primitive only.
        const u16* row = vram_row256(x, y);
        if (!row) return nullptr;
        convert_row(gpu_state.clut_spare, row);
        // Returns before the memo is set: the next overflow rewrites clut_spare, and a memoised
        // word would then get another table's colours.
        return gpu_state.clut_spare;
      }
    }
  }
  gpu_state.clut_memo = {word, p};
  return p;
}

const u16* clut_guard(const u16* t, u32 entries) {
  static const u16 zero_table[256] = {};
  if (!t) return nullptr;
  if (!guest_mem_contains(t)) return t;
  const u8* p = reinterpret_cast<const u8*>(t);
  // 256 entries need 512 bytes up to the end of guest memory, 16 need 32.
  if (static_cast<size_t>(guest_mem_end() - p) < static_cast<size_t>(entries) * 2) return zero_table;
  return t;
}
