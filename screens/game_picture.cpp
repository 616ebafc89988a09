/*
 * Prepares the guest's display for drawing and answers touch mask queries. For each frame the
 * caller takes the clamped size, grows the shared pixel buffer to fit, and fills it with black or
 * with converted pixels. Separate helpers then choose the visible rows, or a 4:3 box when there is
 * no game rectangle. The mask sheet is independent state, kept until it is replaced.
 */
#include "screens/game_picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/vram.h"
#include "klvr/le.h"
#include "klvr/log.h"
#include "ui/image.h"

namespace {
game_frame_buffer g_frame;
image_data* g_mask = nullptr;

struct frame_buffer_owner {
  ~frame_buffer_owner() { std::free(g_frame.pixels); }
} g_frame_owner;
}  // namespace

void convert_display(const u16* src, i32 src_stride, i32 w, i32 h, u16* out) {
  if (w <= 0 || h <= 0) return;
  const i32 pairs = w / 2;
  for (i32 r = 0; r < h; ++r) {
    const u8* s = reinterpret_cast<const u8*>(src + static_cast<size_t>(r) * src_stride);
    u8* d = reinterpret_cast<u8*>(out + static_cast<size_t>(r) * w);
    for (i32 i = 0; i < pairs; ++i)
      klvr::store_le32(d + 4 * i, convert_pixel_pair(klvr::load_le32(s + 4 * i)));
    // With w = 5, two pairs cover bytes 0 to 7 and this converts the pixel at byte 8.
    if (w & 1) klvr::store_le16(d + 4 * pairs, convert_pixel(klvr::load_le16(s + 4 * pairs)));
  }
}

game_frame_buffer& game_frame_pixels() { return g_frame; }

u8* game_frame_grow(u64 bytes) {
  if (bytes > g_frame.capacity) {
    // The old pixels are not kept. After a failed allocation the capacity is 0, so the next call
    // tries again.
    std::free(g_frame.pixels);
    g_frame.pixels = static_cast<u8*>(std::malloc(bytes));
    g_frame.capacity = g_frame.pixels ? bytes : 0;
  }
  return g_frame.pixels;
}

void game_display_size(i32& w, i32& h) {
  disp_size(w, h);
  if (w <= 0 || h <= 0) {
    w = h = 0;
    return;
  }
  if (w > render_target_stride) w = render_target_stride;
  if (h > render_target_rows(0)) h = render_target_rows(0);
}

void game_picture_source(i32 w, i32 h, i32 layout, i32 out[4]) {
  out[0] = 0;
  out[1] = 0;
  out[2] = w;
  out[3] = h;
  if (w != 256 || h != 240) return;
  if (layout < 0 || layout > 9) {
    log_line_once("game: %d", layout);
    return;
  }
  switch (layout) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
      out[1] = 20;
      // The end row is exclusive: 20 to 227 is 207 rows.
      out[3] = 227;
      break;
    default: break;
  }
}

void game_placeholder_box(const i32 window[4], i32 out[4]) {
  const i32 w = window[2] - window[0], h = window[3] - window[1];
  // Compares the shape with 4:3 without dividing. A 1920 x 1080 window gives 5760 >= 4320, so the
  // box is 1440 wide, from x 240 to 1680.
  if (3 * w >= 4 * h) {
    const i32 bw = h * 4 / 3;
    out[0] = (window[0] + window[2] - bw) / 2;
    out[1] = window[1];
    out[2] = out[0] + bw;
    out[3] = window[3];
  } else {
    const i32 bh = w * 3 / 4;
    out[0] = window[0];
    out[1] = (window[1] + window[3] - bh) / 2;
    out[2] = window[2];
    out[3] = out[1] + bh;
  }
}

void set_mask_sheet(image_data* mask) {
  // Setting the current sheet again must not free it.
  if (g_mask != mask) free_image(g_mask);
  g_mask = mask;
}

const image_data* get_mask_sheet() { return g_mask; }

bool mask_sheet_hit(i32 x, i32 y) {
  if (!g_mask) return true;
  if (x < 0 || y < 0 || x >= g_mask->width || y >= g_mask->height) return false;
  const u64 byte = static_cast<u64>(y) * g_mask->stride + static_cast<u64>(x) / 8;
  if (byte >= g_mask->stride * static_cast<u64>(g_mask->height)) return false;
  // One bit per pixel, leftmost in the high bit: x = 10 tests 0x20 in the row's second byte.
  return (g_mask->pixels[byte] & (0x80u >> (x % 8))) != 0;
}
