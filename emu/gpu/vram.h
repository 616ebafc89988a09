#pragma once
// Video memory and the rasterizer's render targets.
//
// `vram` is the 1024 x 512 16-bit picture memory of the console, held inside
// guest RAM so that guest code and native code see the same pixels. Pixel
// format: red bits 0-4, green 5-9, blue 10-14, bit 15 mask/semi-transparency.
//
// The rasterizer draws into four host buffers instead (`render_target`s),
// each with rows of 1024 pixels:
//   0  256 rows  the display image (DrawOTag copies each frame here)
//   1  256 rows  off-screen area standing for vram rows 256-511
//   2  256 rows  double-buffered draw area, halves of 512 columns
//   3   64 rows  small area standing for vram (512, 448)
#include <bit>

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/gpu_state.h"

static_assert(std::endian::native == std::endian::little,
              "vram and render targets are accessed as host u16 pixels");

inline constexpr i32 vram_width = 1024;
inline constexpr i32 vram_height = 512;
inline constexpr u32 vram_bytes = 0x100000u;
// What the CPU reset clears from the start of vram: video memory and the
// 0x32000 bytes of the game's own data that follow it.
static_assert(guest_vram_reset_bytes == vram_bytes + 0x32000u);
inline constexpr i32 render_target_stride = 1024;  // pixels per row
inline constexpr u32 render_target_count = 4;

// Guest address of vram in the current edition.
inline guest_addr vram_addr() { return game_addr(game::vram); }

// The selection (current target, draw half, game-over cache) is kept in
// gpu_state.

// Start of target i's buffer (i < 4) and its row count.
u16* render_target(u32 i);
i32 render_target_rows(u32 i);

// Host pointer of pixel (0, 0) of the current target (row stride 1024
// pixels); for target 2 the current half. Null for no target.
u16* current_render_target();

// Drawable area from current_render_target(), up to its rows' end: 1024 x
// 256 for targets 0 and 1, 1024 x 256 from half 0 of target 2 and 512 x 256
// from half 1, 1024 x 64 for target 3; 0 x 0 for no target. Clip rectangles
// and the display copy are kept inside it.
struct target_extent {
  i32 w, h;
};
target_extent current_target_extent();

// Where a texture page word's texels come from: the host pointer of the
// page's pixel (0, 0) (row stride 1024) and the number of pixels from there
// that may be read: to the end of guest RAM for a vram page (texels are not
// wrapped, so rows past vram's last one read the guest RAM after it), to
// the end of the buffer for a render target.
struct texel_source {
  const u16* page;
  u32 room;
};
texel_source texture_page_source(u32 tp);
inline const u16* texture_page_ptr(u32 tp) { return texture_page_source(tp).page; }

// Zeroes the four buffers and the selection state (and the pending
// screen-shot request).
void reset_render_targets();

struct vram_pos {
  i32 x, y;
};

// Pixel-row helpers; positions and counts are the caller's to keep inside
// vram (none checks bounds).
u16* vram_pixel_ptr(i32 x, i32 y);
void vram_read_row(vram_pos p, u16* out, i32 n);        // n >= 1
void vram_write_row(vram_pos p, const u16* in, i32 n);  // n >= 1
void vram_fill_row(vram_pos p, u16 value, i32 n);       // n <= 0 writes nothing

inline constexpr u16 rgb_to_555(u8 r, u8 g, u8 b) {
  return static_cast<u16>((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10);
}
