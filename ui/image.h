#pragma once
// Image files: ".bmp" (1, 24 or 32 bits per pixel) and ".png", chosen by the
// file name's extension in any case, decoded into 8-bit RGBA or BGRA rows
// (or, for a 1-bit BMP, its rows of bits as stored), always top-down.
#include "klvr/types.h"

// Decode modes; the same numbers as the RGBA and BGRA texture formats.
enum image_mode : i32 {
  image_rgba = 0,  // bytes R, G, B, A
  image_bgra = 1,  // bytes B, G, R, A
};

// A decoded image. A 1-bit BMP keeps its file rows: leftmost pixel in the
// top bit of the first byte, `stride` the file's padded row size.
struct image_data {
  i32 width;   // pixels per row
  i32 height;  // rows (always positive)
  i32 format;  // the decode mode that was asked for
  u64 stride;  // bytes per row of `pixels`
  u8* pixels;  // stride x height bytes, rows from top to bottom
};

// Largest image side and largest decoded size accepted; anything larger is
// refused before memory is allocated for it.
constexpr i32 image_max_side = 16384;
constexpr u64 image_max_bytes = u64{256} << 20;

// Decodes the file at `path` in `mode` (0 or 1). Null on any failure:
// unknown extension, unreadable or damaged file, unsupported BMP depth or
// mode, an image beyond the limits above. Nothing is logged.
image_data* load_image(const char* path, i32 mode);

// Frees the pixels and the record; null does nothing.
void free_image(image_data* img);
