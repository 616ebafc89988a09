#pragma once
// Helpers for the graphics tests: a clean machine and drawing state, record
// builders, and golden PNG images of render-target areas.
#include <gtest/gtest.h>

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
#include "support/golden.h"

inline void gfx_reset() {
  fresh_cpu();
  reset_render_targets();
  clut_cache_empty();
  clut_memo_reset();
  gpu_state.cur_tpage = 0;
  gpu_state.draw_offset = {0, 0};
  std::memset(gpu_state.draw_env, 0, sizeof gpu_state.draw_env);
  std::memset(gpu_state.disp_env, 0, sizeof gpu_state.disp_env);
  gpu_state.offscreen_copy_flag = nullptr;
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

// Texture rows are not wrapped: a row read from vram pixel index `first`
// (y * 1024 + x) runs on past vram's last row into the guest RAM after it.
// fill_along_ram gives `words` pixels from there a pattern whose bytes are
// all non-zero (up to the end of RAM); texel_along_ram is texel k of the row
// (clut null for 15-bit texels), 0 where its word lies past the end of RAM.
inline void fill_along_ram(i64 first, i64 words) {
  for (i64 i = 0; i < words; ++i) {
    const i64 a = vram_addr() + 2 * (first + i);
    if (a < guest_ram_end)
      guest_write16(static_cast<guest_addr>(a), static_cast<u16>((a * 40503) >> 3 | 0x0101));
  }
}
inline u16 texel_along_ram(const u16* clut, i64 first, i32 k) {
  const int sh = clut ? 1 : 0;  // 8-bit or 15-bit
  const i64 a = vram_addr() + 2 * (first + (k >> sh));
  if (a >= guest_ram_end) return 0;
  const u16 w = guest_read16(static_cast<guest_addr>(a));
  return clut ? clut[(w >> (8 * (k & 1))) & 255] : w;
}

// ---- Golden images ------------------------------------------------------------
// RGBA PNGs: each 5-bit channel widened to 8 bits, alpha 255 for a pixel with
// bit 15 clear and 254 with it set, so that the file keeps every bit.

inline std::vector<u8> vram_rgba(const std::vector<u16>& px16) {
  std::vector<u8> rgba(px16.size() * 4);
  for (size_t i = 0; i < px16.size(); ++i) {
    const u16 c = px16[i];
    for (int k = 0; k < 3; ++k) {
      const u8 v = (c >> (5 * k)) & 31;
      rgba[i * 4 + k] = static_cast<u8>(v << 3 | v >> 2);
    }
    rgba[i * 4 + 3] = (c & 0x8000) ? 254 : 255;
  }
  return rgba;
}

// A golden PNG back as 16-bit pixels; false when it cannot be read.
inline bool read_png(const std::string& path, std::vector<u16>& out, i32& w, i32& h) {
  std::vector<u8> rgba;
  if (!golden::read_png(path, rgba, w, h)) return false;
  out.assign(static_cast<size_t>(w * h), 0);
  for (size_t i = 0; i < out.size(); ++i) {
    const u8* p = &rgba[i * 4];
    out[i] =
        static_cast<u16>((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10 | (p[3] == 254 ? 0x8000 : 0));
  }
  return true;
}

// Compares the w x h area at the origin of the current target with
// tests/golden/<name>.png, bit for bit.
inline void expect_golden(const std::string& name, i32 w, i32 h) {
  std::vector<u16> got(static_cast<size_t>(w * h));
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) got[static_cast<size_t>(y * w + x)] = px(x, y);
  golden::expect_matches(name + ".png", vram_rgba(got), w, h, golden::k_exact);
}
