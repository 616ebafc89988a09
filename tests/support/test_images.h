#pragma once
// Test pictures made in code: BMP files written byte by byte from a pixel
// function, and PNG files through libpng's simplified writer.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "klvr/le.h"
#include "klvr/types.h"

namespace test_images {

// Colour of pixel (x, y) as bytes R, G, B, A in a word (R lowest).
using pixel_fn = std::function<u32(i32 x, i32 y)>;

inline u32 rgba(u8 r, u8 g, u8 b, u8 a) { return u32{r} | (u32{g} << 8) | (u32{b} << 16) | (u32{a} << 24); }

// A pattern in which every channel changes along both axes.
inline u32 pattern(i32 x, i32 y) {
  return rgba(static_cast<u8>(x * 7 + y), static_cast<u8>(y * 13 + 5), static_cast<u8>(x ^ y),
              static_cast<u8>(255 - x - 3 * y));
}

// Byte offsets of the BMP header fields.
enum bmp_field : std::size_t {
  bmp_magic = 0,
  bmp_reserved1 = 6,
  bmp_reserved2 = 8,
  bmp_pixel_offset = 10,
  bmp_header_size = 14,
  bmp_width = 18,
  bmp_height = 22,
  bmp_planes = 26,
  bmp_bpp = 28,
};

inline u32 bmp_row_size(i32 w, i32 bpp) { return ((static_cast<u32>(w) * bpp + 31) / 32) * 4; }

// A BMP of 1, 24 or 32 bits per pixel. 1 bit: the pixel is set when bit 0
// of the red byte is; the file has a two-entry palette.
inline std::vector<u8> make_bmp(i32 w, i32 h, i32 bpp, bool top_down, const pixel_fn& px) {
  const u32 palette = bpp == 1 ? 8 : 0;
  const u32 offset = 14 + 40 + palette;
  const u32 row = bmp_row_size(w, bpp);
  std::vector<u8> f(offset + row * h, 0);
  f[0] = 'B';
  f[1] = 'M';
  klvr::store_le32(&f[2], static_cast<u32>(f.size()));
  klvr::store_le32(&f[10], offset);
  klvr::store_le32(&f[14], 40);
  klvr::store_le32(&f[18], static_cast<u32>(w));
  klvr::store_le32(&f[22], static_cast<u32>(top_down ? -h : h));
  klvr::store_le16(&f[26], 1);
  klvr::store_le16(&f[28], static_cast<u16>(bpp));
  klvr::store_le32(&f[34], row * h);
  if (bpp == 1) klvr::store_le32(&f[54 + 4], 0x00FFFFFF);
  for (i32 y = 0; y < h; ++y) {
    u8* dst = &f[offset + row * (top_down ? y : h - 1 - y)];
    for (i32 x = 0; x < w; ++x) {
      const u32 c = px(x, y);
      const u8 r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF, a = c >> 24;
      if (bpp == 1) {
        if (r & 1) dst[x / 8] |= static_cast<u8>(0x80 >> (x % 8));
      } else if (bpp == 24) {
        dst[x * 3] = b, dst[x * 3 + 1] = g, dst[x * 3 + 2] = r;
      } else {
        dst[x * 4] = b, dst[x * 4 + 1] = g, dst[x * 4 + 2] = r, dst[x * 4 + 3] = a;
      }
    }
  }
  return f;
}

// A PNG of the pattern as 8-bit RGBA (or, with `alpha` false, RGB).
inline std::vector<u8> make_png(i32 w, i32 h, const pixel_fn& px, bool alpha = true) {
  const int channels = alpha ? 4 : 3;
  std::vector<u8> rgba_rows(static_cast<std::size_t>(w) * h * channels);
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      const u32 c = px(x, y);
      u8* p = &rgba_rows[(static_cast<std::size_t>(y) * w + x) * channels];
      for (int k = 0; k < channels; ++k) p[k] = static_cast<u8>(c >> (8 * k));
    }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba_rows.data(), 0, nullptr)) return {};
  std::vector<u8> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba_rows.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

// The expected decode of a colour picture in mode 0 (RGBA) or 1 (BGRA).
inline std::vector<u8> expected_pixels(i32 w, i32 h, const pixel_fn& px, int mode, bool opaque) {
  std::vector<u8> out;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      const u32 c = px(x, y);
      const u8 r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      const u8 a = opaque ? 255 : static_cast<u8>(c >> 24);
      if (mode == 0)
        out.insert(out.end(), {r, g, b, a});
      else
        out.insert(out.end(), {b, g, r, a});
    }
  return out;
}

// PNG chunk CRC (the zlib polynomial), for headers the tests rewrite.
inline u32 crc32(const u8* p, std::size_t n) {
  u32 c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

inline void store_be32(u8* p, u32 v) {
  p[0] = static_cast<u8>(v >> 24), p[1] = static_cast<u8>(v >> 16);
  p[2] = static_cast<u8>(v >> 8), p[3] = static_cast<u8>(v);
}

// Rewrites the width and height in a PNG's IHDR chunk and fixes its CRC.
inline void set_png_size(std::vector<u8>& png, u32 w, u32 h) {
  store_be32(&png[16], w);
  store_be32(&png[20], h);
  store_be32(&png[29], crc32(&png[12], 17));
}

inline bool write_file(const std::string& path, const std::vector<u8>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace test_images
