#include "emu/gpu/vram.h"

#include <cstring>

#include "emu/gpu/gpu_prim.h"

namespace {
constexpr i32 k_rows[render_target_count] = {256, 256, 256, 64};
// The pixels of the four targets, each an object of its own so that the
// sanitizer build guards its edges.
alignas(64) u16 g_target0[256 * render_target_stride];
alignas(64) u16 g_target1[256 * render_target_stride];
alignas(64) u16 g_target2[256 * render_target_stride];
alignas(64) u16 g_target3[64 * render_target_stride];
u16* const k_targets[render_target_count] = {g_target0, g_target1, g_target2, g_target3};

u32 target_pixels(u32 i) { return static_cast<u32>(k_rows[i] * render_target_stride); }
}  // namespace

u16* render_target(u32 i) { return i < render_target_count ? k_targets[i] : nullptr; }
i32 render_target_rows(u32 i) { return i < render_target_count ? k_rows[i] : 0; }

u16* current_render_target() {
  if (gpu_state.current_target >= render_target_count) return nullptr;
  u16* p = k_targets[gpu_state.current_target];
  return gpu_state.current_target == 2 ? p + gpu_state.draw_half * 512 : p;
}

target_extent current_target_extent() {
  switch (gpu_state.current_target) {
    case 0:
    case 1: return {1024, 256};
    case 2: return {1024 - static_cast<i32>(gpu_state.draw_half) * 512, 256};  // to the rows' end
    case 3: return {1024, 64};
    default: return {0, 0};
  }
}

texel_source texture_page_source(u32 tp) {
  u32 low = tp & 0xF000u;
  u32 page = tp & 0x19Fu;
  if (page == 0x110u || low == 0x8000u) return {g_target1, target_pixels(1)};
  if (low == 0x4000u) return {g_target3, target_pixels(3)};
  if (page == 0x100u) {
    u32 off = (1 - gpu_state.draw_half) * 512;
    return {g_target2 + off, target_pixels(2) - off};
  }
  if (page == 0x104u && !gpu_state.game_over_cache) {
    u32 off = gpu_state.draw_half * 512;
    return {g_target2 + off, target_pixels(2) - off};
  }
  // A vram page's rows run on past vram's last row into the guest RAM that
  // follows it, up to the end of RAM.
  u32 off = 256u * ((tp >> 4) & 1) * 1024u + 64u * (tp & 15);
  return {vram_pixel_ptr(0, 0) + off, (guest_ram_end - vram_addr()) / 2 - off};
}

void reset_render_targets() {
  for (u32 i = 0; i < render_target_count; ++i) std::memset(k_targets[i], 0, target_pixels(i) * sizeof(u16));
  gpu_state.current_target = 0;
  gpu_state.draw_half = 0;
  gpu_state.game_over_cache = 0;
  gpu_state.screenshot_request = {0, 0, 0};
}

u16* vram_pixel_ptr(i32 x, i32 y) {
  return reinterpret_cast<u16*>(guest_ptr(vram_addr())) + (y * vram_width + x);
}

void vram_read_row(vram_pos p, u16* out, i32 n) {
  std::memcpy(out, vram_pixel_ptr(p.x, p.y), static_cast<size_t>(n) * 2);
}

void vram_write_row(vram_pos p, const u16* in, i32 n) {
  std::memcpy(vram_pixel_ptr(p.x, p.y), in, static_cast<size_t>(n) * 2);
}

void vram_fill_row(vram_pos p, u16 value, i32 n) {
  if (n <= 0) return;
  u16* d = vram_pixel_ptr(p.x, p.y);
  // Single pixels up to an even column, then pairs.
  if (p.x & 1) {
    *d++ = value;
    --n;
  }
  u32 pair = value | static_cast<u32>(value) << 16;
  for (; n >= 2; n -= 2, d += 2) std::memcpy(d, &pair, 4);
  if (n) *d = value;
}
