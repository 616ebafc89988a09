#pragma once
// Helpers for the graphics tests: a clean machine and drawing state, record
// builders, and golden PNG images of render-target areas.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu_fixture.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/raster/raster.h"
#include "emu/gpu/raster/texel_fetch.h"
#include "emu/gpu/vram.h"

inline void gfx_reset() {
  fresh_cpu();
  reset_render_targets();
  clut_cache_empty();
  clut_memo_reset();
  cur_tpage = 0;
  draw_offset = {0, 0};
  std::memset(draw_env, 0, sizeof draw_env);
  std::memset(disp_env, 0, sizeof disp_env);
  offscreen_copy_flag = nullptr;
  otag_walkers_reset();
  raster_select(raster_impl::fast);
}

inline void put16(u8* p, u32 off, i32 v) { klvr::store_le16(p + off, static_cast<u16>(v)); }

struct vtx {
  i32 x, y;
  u8 u = 0, v = 0;
  u8 r = 128, g = 128, b = 128;
};

// Records in host memory (the walkers take host pointers).
// Textured triangle (N = 3) or quad (N = 4).
template <int N>
inline std::vector<u8> make_gt(const vtx (&c)[N], u16 clut, u16 tpage, u8 code_bits) {
  static_assert(N == 3 || N == 4);
  std::vector<u8> r(N == 4 ? 56 : 44, 0);
  const u32 pos[4] = {12, 24, 36, 48}, col[4] = {8, 20, 32, 44};
  for (int i = 0; i < N; ++i) {
    put16(r.data(), pos[i], c[i].x);
    put16(r.data(), pos[i] + 2, c[i].y);
    r[pos[i] + 4] = c[i].u;
    r[pos[i] + 5] = c[i].v;
    r[col[i]] = c[i].r;
    r[col[i] + 1] = c[i].g;
    r[col[i] + 2] = c[i].b;
  }
  klvr::store_le32(r.data() + 4, N == 4 ? 12 : 9);
  r[11] = static_cast<u8>((N == 4 ? prim_poly_gt4 : prim_poly_gt3) | code_bits);
  put16(r.data(), 18, clut);
  put16(r.data(), 30, tpage);
  return r;
}
inline std::vector<u8> make_gt4(const vtx (&c)[4], u16 clut, u16 tpage, u8 code_bits = 0) {
  return make_gt<4>(c, clut, tpage, code_bits);
}
inline std::vector<u8> make_gt3(const vtx (&c)[3], u16 clut, u16 tpage, u8 code_bits = 0) {
  return make_gt<3>(c, clut, tpage, code_bits);
}

inline std::vector<u8> make_g4(const vtx (&c)[4], u8 code_bits = 0) {
  std::vector<u8> r(40, 0);
  const u32 pos[4] = {12, 20, 28, 36}, col[4] = {8, 16, 24, 32};
  for (int i = 0; i < 4; ++i) {
    put16(r.data(), pos[i], c[i].x);
    put16(r.data(), pos[i] + 2, c[i].y);
    r[col[i]] = c[i].r;
    r[col[i] + 1] = c[i].g;
    r[col[i] + 2] = c[i].b;
  }
  klvr::store_le32(r.data() + 4, 8);
  r[11] = static_cast<u8>(prim_poly_g4 | code_bits);
  return r;
}

// Pixel of the current render target.
inline u16 px(i32 x, i32 y) { return current_render_target()[y * render_target_stride + x]; }

inline const clip_rect k_full_clip = {0, 0, 1024, 256};

// Test textures: a 4-bit page at page column 5, an 8-bit page at column 8
// and a 15-bit image at column 12 (page row 0), with their colour tables on
// vram row 480.
inline constexpr u16 k_tp4 = 0x0005, k_tp8 = 0x0088, k_tp15 = 0x010C;
inline constexpr u16 k_clut4 = (480 << 6) | 0, k_clut8 = (481 << 6) | 0;

inline u16 test_colour(i32 i) {
  return static_cast<u16>(((i * 7) & 31) | ((i * 3 + 5) & 31) << 5 | ((31 - i) & 31) << 10 | 0x0001);
}

inline void load_test_textures() {
  for (i32 i = 0; i < 16; ++i) *vram_pixel_ptr(i, 480) = i ? test_colour(i * 2) : 0;
  for (i32 i = 0; i < 256; ++i) *vram_pixel_ptr(i, 481) = i ? test_colour(i) : 0;
  for (i32 y = 0; y < 256; ++y) {
    for (i32 w = 0; w < 64; ++w) {
      // 4-bit: checker of index rings; 8-bit: diagonal ramp.
      u16 n4 = 0;
      for (int k = 0; k < 4; ++k) n4 |= static_cast<u16>((((w * 4 + k) / 3 + y / 5) & 15) << (4 * k));
      *vram_pixel_ptr(5 * 64 + w, y) = n4;
      u16 lo = static_cast<u8>((w * 2 + y) & 255), hi = static_cast<u8>((w * 2 + 1 + y) & 255);
      *vram_pixel_ptr(8 * 64 + w, y) = static_cast<u16>(lo | hi << 8);
    }
    for (i32 x = 0; x < 256; ++x)
      *vram_pixel_ptr(12 * 64 + x, y) = static_cast<u16>((x / 8 & 31) | (y / 8 & 31) << 5 |
                                                         (((x + y) / 16) & 31) << 10 | ((x / 64) & 1) << 15);
  }
}

// ---- Golden images ------------------------------------------------------------
// RGBA PNGs: each 5-bit channel widened to 8 bits, alpha 255 for a pixel with
// bit 15 clear and 254 with it set, so that the file keeps every bit.

inline bool write_png(const std::string& path, const std::vector<u16>& px16, i32 w, i32 h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<u32>(w), static_cast<u32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<u8> row(static_cast<size_t>(w) * 4);
  for (i32 y = 0; y < h; ++y) {
    for (i32 x = 0; x < w; ++x) {
      u16 c = px16[static_cast<size_t>(y * w + x)];
      for (int k = 0; k < 3; ++k) {
        u8 v = (c >> (5 * k)) & 31;
        row[static_cast<size_t>(x * 4 + k)] = static_cast<u8>(v << 3 | v >> 2);
      }
      row[static_cast<size_t>(x * 4 + 3)] = (c & 0x8000) ? 254 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

inline bool read_png(const std::string& path, std::vector<u16>& out, i32& w, i32& h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  w = static_cast<i32>(png_get_image_width(png, info));
  h = static_cast<i32>(png_get_image_height(png, info));
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGBA || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  out.assign(static_cast<size_t>(w * h), 0);
  std::vector<u8> row(static_cast<size_t>(w) * 4);
  for (i32 y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (i32 x = 0; x < w; ++x) {
      const u8* p = &row[static_cast<size_t>(x * 4)];
      out[static_cast<size_t>(y * w + x)] =
          static_cast<u16>((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10 | (p[3] == 254 ? 0x8000 : 0));
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// Compares the w x h area at the origin of the current target with
// tests/golden/<name>.png; KLVR_REGEN_GOLDEN=1 rewrites the file instead.
inline void expect_golden(const std::string& name, i32 w, i32 h) {
  std::vector<u16> got(static_cast<size_t>(w * h));
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) got[static_cast<size_t>(y * w + x)] = px(x, y);
  std::string path = std::string(KLVR_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  const char* regen = std::getenv("KLVR_REGEN_GOLDEN");
  if (regen && std::string(regen) == "1") {
    ASSERT_TRUE(write_png(path, got, w, h)) << path;
    return;
  }
  std::vector<u16> want;
  i32 gw = 0, gh = 0;
  ASSERT_TRUE(read_png(path, want, gw, gh)) << "missing golden " << path << " (KLVR_REGEN_GOLDEN=1 makes it)";
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  size_t bad = 0, first = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i] && bad++ == 0) first = i;
  if (bad) {
    std::string actual = std::string(KLVR_BINARY_DIR) + "/" + name + ".actual.png";
    write_png(actual, got, w, h);
    ADD_FAILURE() << name << ": " << bad << " pixels differ, first at (" << first % w << ", " << first / w
                  << "); actual image in " << actual;
  }
}
