#include "emu/cpu/guest_memory.h"

uintptr_t guest_bases[2] = {0, 0};
u8 is_jp_edition = 0;

namespace {
// Scratchpad, then RAM, then one guard word that the interpreter treats as
// "fetch past the end of RAM".
alignas(64) u8 g_block[guest_block_size + guest_ram_slack];
}  // namespace

u8* guest_static_scratchpad() { return g_block; }
u8* guest_static_ram() { return g_block + guest_scratchpad_size; }

u8* guest_mem_begin() { return reinterpret_cast<u8*>(guest_bases[1] + guest_scratchpad_start); }
u8* guest_mem_end() { return guest_mem_begin() + guest_block_size; }
int guest_mem_contains(const void* p) {
  auto a = reinterpret_cast<uintptr_t>(p);
  auto b = reinterpret_cast<uintptr_t>(guest_mem_begin());
  return a >= b && a <= b + guest_block_size ? 1 : 0;
}
