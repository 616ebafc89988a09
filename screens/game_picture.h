#pragma once
// The game picture: the console's display image turned into a 16-bit
// RGB 5-6-5 texture, the rows shown per touch layout, the placeholder box
// of an empty game rectangle, and the touch mask of the controls sheet.
#include "klvr/types.h"

struct image_data;

// Two console pixels (red bits 0-4, green 5-9, blue 10-14, bit 15 the mask
// bit) in one little-endian word to two RGB 5-6-5 pixels; the 6-bit green
// is the console green followed by the top red bit, the mask bit dropped.
inline constexpr u32 convert_pixel_pair(u32 p) {
  return ((p >> 10) & 0x001F001Fu) | ((p << 1) & 0x07E007E0u) | ((p << 11) & 0xF800F800u);
}
inline constexpr u16 convert_pixel(u16 p) { return static_cast<u16>(convert_pixel_pair(p)); }

// Converts w x h pixels whose rows lie `src_stride` pixels apart into `out`
// (w pixels a row, rows packed). An odd last pixel of a row is converted on
// its own.
void convert_display(const u16* src, i32 src_stride, i32 w, i32 h, u16* out);

// The growing pixel buffer of the game picture (format 2, RGB 5-6-5): it is
// reallocated to exactly `bytes` only when it holds fewer. Null when the
// allocation fails.
struct game_frame_buffer {
  u8* pixels = nullptr;
  i32 format = 2;
  u64 capacity = 0;
};
game_frame_buffer& game_frame_pixels();
u8* game_frame_grow(u64 bytes);

// The display size as the picture uses it: the size the guest last set,
// clamped to render target 0 (1024 x 256); 0 x 0 when either side is not
// positive.
void game_display_size(i32& w, i32& h);

// The shown part {x0, y0, x1, y1} of a w x h display for a touch layout:
// a 256 x 240 display in layouts 1, 2, 4, 5, 6, 8 and 9 shows rows 20 to
// 226; a layout outside 0-9 prints "game: %d" and shows everything.
void game_picture_source(i32 w, i32 h, i32 layout, i32 out[4]);

// The 4:3 box {x0, y0, x1, y1} centred in the window rectangle that stands
// in for the picture when the game rectangle is empty.
void game_placeholder_box(const i32 window[4], i32 out[4]);

// The touch mask of the controls sheet (owned here; set_mask_sheet frees
// the previous one). Null: no mask.
void set_mask_sheet(image_data* mask);
const image_data* get_mask_sheet();
// True when no mask is loaded; otherwise the mask's bit at (x, y), and
// false for a point outside the mask.
bool mask_sheet_hit(i32 x, i32 y);
