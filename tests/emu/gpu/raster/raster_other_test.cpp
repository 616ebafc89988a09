// Lines, sprites, tiles and the colour-table lookup.
#include <algorithm>
#include <cstddef>
#include <set>
#include <tuple>

#include "emu/gfx_fixture.h"
#include "emu/gpu/raster/raster.h"

namespace {

class RasterOtherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_reset();
    gpu_state.current_target = 0;
  }
};

using pixel = std::tuple<i32, i32, u16>;

// Every non-zero pixel of the 64 x 64 area at the origin.
std::set<pixel> drawn(i32 w = 64, i32 h = 64) {
  std::set<pixel> s;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x)
      if (px(x, y)) s.insert({x, y, px(x, y)});
  return s;
}

constexpr u16 k_white = 0xFFFF;  // (248, 248, 248) with bit 15

// ---- Lines -------------------------------------------------------------------

struct line_case {
  const char* name;
  i32 x0, y0, x1, y1;
  u8 c0[3], c1[3];
  u8 mode;
  clip_rect clip;
  u16 under;  // target content before the line
  std::set<pixel> want;
};

TEST_F(RasterOtherTest, LinePixels) {
  const clip_rect full = {0, 0, 64, 64};
  const line_case cases[] = {
      {"horizontal",
       0,
       0,
       3,
       0,
       {248, 248, 248},
       {248, 248, 248},
       0,
       full,
       0,
       {{0, 0, k_white}, {1, 0, k_white}, {2, 0, k_white}, {3, 0, k_white}}},
      {"shallow step at the middle",
       0,
       0,
       2,
       1,
       {248, 248, 248},
       {248, 248, 248},
       0,
       full,
       0,
       {{0, 0, k_white}, {1, 1, k_white}, {2, 1, k_white}}},
      {"single point takes colour 0", 5, 5, 5, 5, {248, 0, 0}, {0, 0, 248}, 0, full, 0, {{5, 5, 0x801F}}},
      {"steep",
       0,
       0,
       1,
       3,
       {248, 248, 248},
       {248, 248, 248},
       0,
       full,
       0,
       {{0, 0, k_white}, {1, 1, k_white}, {1, 2, k_white}, {1, 3, k_white}}},
      {"right to left",
       3,
       0,
       0,
       0,
       {248, 248, 248},
       {248, 248, 248},
       0,
       full,
       0,
       {{0, 0, k_white}, {1, 0, k_white}, {2, 0, k_white}, {3, 0, k_white}}},
      {"steep upwards",
       0,
       3,
       1,
       0,
       {248, 248, 248},
       {248, 248, 248},
       0,
       full,
       0,
       {{0, 3, k_white}, {1, 2, k_white}, {1, 1, k_white}, {1, 0, k_white}}},
      {"Gouraud ends and middle",
       0,
       0,
       2,
       0,
       {248, 0, 0},
       {0, 0, 248},
       0,
       full,
       0,
       {{0, 0, 0x801F}, {1, 0, 0xBC0F}, {2, 0, 0xFC00}}},
      {"clipped at the left",
       -2,
       0,
       2,
       0,
       {248, 248, 248},
       {248, 248, 248},
       0,
       full,
       0,
       {{0, 0, k_white}, {1, 0, k_white}, {2, 0, k_white}}},
      {"clipped at both ends",
       0,
       10,
       20,
       10,
       {248, 248, 248},
       {248, 248, 248},
       0,
       {5, 0, 8, 64},
       0,
       {{5, 10, k_white}, {6, 10, k_white}, {7, 10, k_white}}},
      {"average keeps the target's bit 15",
       0,
       0,
       1,
       0,
       {248, 248, 248},
       {248, 248, 248},
       1,
       full,
       0x8000,
       {{0, 0, 0xBDEF}, {1, 0, 0xBDEF}}},
      {"average over a target without bit 15",
       0,
       0,
       0,
       0,
       {248, 248, 248},
       {248, 248, 248},
       1,
       full,
       0x0001,
       {{0, 0, 0x3DF0}}},
  };
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_render_targets();
    if (c.under)
      for (i32 y = 0; y < 64; ++y)
        for (i32 x = 0; x < 64; ++x) render_target(0)[y * render_target_stride + x] = c.under;
    line_record l{
        c.clip, c.x0, c.y0, c.x1, c.y1, {c.c0[0], c.c0[1], c.c0[2], 128}, {c.c1[0], c.c1[1], c.c1[2], 128},
        c.mode};
    raster_line(l);
    std::set<pixel> got;
    for (const pixel& p : drawn())
      if (std::get<2>(p) != c.under) got.insert(p);
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(RasterOtherTest, AddSubtractAndQuarterLinesDrawNothing) {
  for (u8 mode : {2, 3, 4}) {
    line_record l{{0, 0, 64, 64}, 0, 0, 10, 7, {248, 248, 248, 128}, {248, 248, 248, 128}, mode};
    raster_line(l);
  }
  EXPECT_TRUE(drawn().empty());
}

TEST_F(RasterOtherTest, LongGouraudLineKeepsItsRamp) {
  // 40000 steps: k << 16 does not fit 32 bits. The visible middle pixel is
  // half way between the two colours.
  line_record l{{0, 0, 1024, 256}, -20000, 5, 20000, 5, {248, 0, 0, 128}, {0, 0, 0, 128}, 0};
  raster_line(l);
  EXPECT_EQ(px(0, 5), 0x800F);  // red 124 >> 3
  EXPECT_EQ(px(1023, 5) & 0x1F, ((20000 - 1023) * 248 / 40000) >> 3);
  // Steep the other way round, far outside the target: nothing, no crash.
  line_record far{{0, 0, 1024, 256}, 30000, -30000, -30000, 30000, {248, 0, 0, 128}, {0, 0, 248, 128}, 0};
  reset_render_targets();
  raster_line(far);
  EXPECT_NE(px(0, 0), 0);  // the diagonal passes the origin
}

// Kind-7 and kind-9 records through their walkers: the drawing offset, the
// second colour of kind 9, and the blend rate taken from the draw
// environment rather than gpu_state.cur_tpage.
TEST_F(RasterOtherTest, LineRecords) {
  u8 l7[20] = {};
  l7[8] = 248;
  l7[11] = prim_line;
  put16(l7, 12, 0);
  put16(l7, 14, 0);
  put16(l7, 16, 2);
  put16(l7, 18, 0);
  draw_line(l7, {0, 0, 64, 64}, {3, 4});
  EXPECT_EQ(drawn(), (std::set<pixel>{{3, 4, 0x801F}, {4, 4, 0x801F}, {5, 4, 0x801F}}));

  reset_render_targets();
  u8 l9[24] = {};
  l9[8] = 248;
  l9[18] = 248;  // b1
  l9[11] = prim_line_g;
  put16(l9, 20, 2);
  draw_line_g(l9, {0, 0, 64, 64}, {0, 0});
  EXPECT_EQ(drawn(), (std::set<pixel>{{0, 0, 0x801F}, {1, 0, 0xBC0F}, {2, 0, 0xFC00}}));

  // Semi-transparent: rate 1 (add) in the environment draws nothing even
  // though gpu_state.cur_tpage says average.
  reset_render_targets();
  l7[11] = prim_line | 0x40;
  gpu_state.cur_tpage = 0x00;
  put16(gpu_state.draw_env, 20, 0x20);
  draw_line(l7, {0, 0, 64, 64}, {0, 0});
  EXPECT_TRUE(drawn().empty());
  put16(gpu_state.draw_env, 20, 0x00);
  gpu_state.cur_tpage = 0x20;
  draw_line(l7, {0, 0, 64, 64}, {0, 0});
  EXPECT_EQ(px(0, 0), 0x000F);
}

// ---- Sprites -------------------------------------------------------------------

std::vector<u8> make_sprt(i32 x, i32 y, u8 u, u8 v, u16 clut, i32 w, i32 h, u8 code_bits = 0, u8 r = 128,
                          u8 g = 128, u8 b = 128) {
  std::vector<u8> s(24, 0);
  s[8] = r;
  s[9] = g;
  s[10] = b;
  s[11] = static_cast<u8>(prim_sprt | code_bits);
  put16(s.data(), 12, x);
  put16(s.data(), 14, y);
  s[16] = u;
  s[17] = v;
  put16(s.data(), 18, clut);
  put16(s.data(), 20, w);
  put16(s.data(), 22, h);
  return s;
}

// 15-bit texel of the test image at page column 12, texel (u, v).
u16 tex15(i32 u, i32 v) { return *vram_pixel_ptr(12 * 64 + u, v); }

TEST_F(RasterOtherTest, FourBitSpriteStartsAtTheWordOfItsU) {
  // Row 0 of page 5: texel k has index k & 15; colour i is i + 1.
  for (i32 w = 0; w < 4; ++w) *vram_pixel_ptr(5 * 64 + w, 0) = static_cast<u16>(0x3210 + 0x4444 * w);
  for (i32 i = 0; i < 16; ++i) *vram_pixel_ptr(i, 480) = static_cast<u16>(i + 1);
  gpu_state.cur_tpage = k_tp4;
  draw_sprt(make_sprt(0, 0, 6, 0, k_clut4, 4, 1).data(), k_full_clip, {0, 0});
  EXPECT_EQ(drawn(), (std::set<pixel>{{0, 0, 5}, {1, 0, 6}, {2, 0, 7}, {3, 0, 8}}));
  // 8 bits: u = 3 starts at texel 2.
  reset_render_targets();
  for (i32 w = 0; w < 4; ++w) *vram_pixel_ptr(8 * 64 + w, 0) = static_cast<u16>((2 * w) | (2 * w + 1) << 8);
  for (i32 i = 0; i < 256; ++i) *vram_pixel_ptr(i, 481) = static_cast<u16>(i + 100);
  gpu_state.cur_tpage = k_tp8;
  draw_sprt(make_sprt(0, 0, 3, 0, k_clut8, 3, 1).data(), k_full_clip, {0, 0});
  EXPECT_EQ(drawn(), (std::set<pixel>{{0, 0, 102}, {1, 0, 103}, {2, 0, 104}}));
}

TEST_F(RasterOtherTest, SpriteClippedOnEachSide) {
  load_test_textures();
  gpu_state.cur_tpage = k_tp15;
  const clip_rect clip = {10, 20, 30, 40};
  struct {
    const char* name;
    i32 x, y;
  } cases[] = {{"left", 2, 25}, {"right", 25, 25}, {"top", 15, 12}, {"bottom", 15, 35}, {"all", 5, 15}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_render_targets();
    const i32 w = c.x == 5 ? 40 : 16, h = c.x == 5 ? 40 : 16;
    draw_sprt(make_sprt(c.x - 1, c.y, 8, 3, 0, w, h).data(), clip, {1, 0});
    for (i32 y = 0; y < 64; ++y)
      for (i32 x = 0; x < 64; ++x) {
        bool in = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1 && x >= c.x && x < c.x + w &&
                  y >= c.y && y < c.y + h;
        ASSERT_EQ(px(x, y), in ? tex15(8 + x - c.x, 3 + y - c.y) : 0) << x << "," << y;
      }
  }
}

TEST_F(RasterOtherTest, SpriteShading) {
  load_test_textures();
  gpu_state.cur_tpage = k_tp15;
  // Bit 7 with colour 128 draws the raw texels, as does bit 7 clear with any
  // colour.
  draw_sprt16(make_sprt(0, 0, 0, 0, 0, 0, 0, 0x80).data(), k_full_clip, {0, 0});
  draw_sprt16(make_sprt(16, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30).data(), k_full_clip, {0, 0});
  draw_sprt16(make_sprt(32, 0, 0, 0, 0, 0, 0, 0x80, 64, 64, 64).data(), k_full_clip, {0, 0});
  for (i32 y = 0; y < 16; ++y)
    for (i32 x = 0; x < 16; ++x) {
      u16 t = tex15(x, y);
      ASSERT_EQ(px(x, y), t);
      ASSERT_EQ(px(16 + x, y), t);
      u16 half =
          static_cast<u16>(((t & 31) >> 1) | (((t >> 5) & 31) >> 1) << 5 | (((t >> 10) & 31) >> 1) << 10);
      ASSERT_EQ(px(32 + x, y), t ? half : 0) << x << "," << y;
    }
}

TEST_F(RasterOtherTest, SpritePagesByDepth) {
  load_test_textures();
  // 8-bit page with the target-1 marker: only the page bits count, so the
  // texels come from vram page 8.
  gpu_state.cur_tpage = 0x8000 | k_tp8;
  draw_sprt(make_sprt(0, 0, 10, 7, k_clut8, 20, 4).data(), k_full_clip, {0, 0});
  const u16* table = clut_lookup(k_clut8, 1);
  for (i32 y = 0; y < 4; ++y)
    for (i32 x = 0; x < 20; ++x) {
      i32 k = 10 + x;
      u16 w = *vram_pixel_ptr(8 * 64 + k / 2, 7 + y);
      ASSERT_EQ(px(x, y), table[(w >> (8 * (k & 1))) & 255]) << x << "," << y;
    }
  // A 4-bit page keeps the marker: 0x8000 reads render target 1.
  reset_render_targets();
  render_target(1)[3 * render_target_stride + 1] = 0x0021;  // texels 1 and 2 of row 3
  for (i32 i = 0; i < 16; ++i) *vram_pixel_ptr(i, 480) = static_cast<u16>(0x100 + i);
  gpu_state.cur_tpage = 0x8000;
  draw_sprt(make_sprt(0, 0, 4, 3, k_clut4, 4, 1).data(), k_full_clip, {0, 0});
  EXPECT_EQ(drawn(), (std::set<pixel>{{0, 0, 0x101}, {1, 0, 0x102}, {2, 0, 0x100}, {3, 0, 0x100}}));
}

TEST_F(RasterOtherTest, SpriteRowsReadOnPastVramUpToTheEndOfRam) {
  // Sprites on vram's last page (column 15, row 1, pixel (0, 0) at vram
  // (960, 256)): texels are not wrapped, so rows past the page's edge and
  // past vram's last row read the guest RAM that follows vram; a texel
  // whose word lies past the end of RAM reads 0.
  load_test_textures();
  const i64 page = 256 * 1024 + 960;
  const i64 end_row = ((guest_ram_end - vram_addr()) / 2 - page) / 1024;  // first row not wholly in RAM
  struct sprite_case {
    const char* name;
    u16 tpage, clut;
    i32 x;  // negative: texels skipped on the left
    u8 u, v;
    i64 rows_skipped;  // from the clip's top, added to v
    i32 w, h;
  };
  const sprite_case cases[] = {
      {"15-bit rows past vram's last row", 0x11F, 0, 0, 0, 250, 0, 16, 16},
      {"8-bit rows past the page's edge", 0x9F, k_clut8, 0, 200, 255, 0, 100, 2},
      {"15-bit rows reaching the end of RAM", 0x11F, 0, 0, 3, 0, end_row - 2, 16, 4},
      {"15-bit row crossing the end of RAM", 0x11F, 0, -1000, 0, 0, end_row - 1, 1100, 1},
  };
  for (const sprite_case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_render_targets();
    const u16* table = c.clut ? vram_pixel_ptr(0, 481) : nullptr;
    const int sh = c.clut ? 1 : 0;
    const i32 skip = -std::min(c.x, 0), cols = c.w - skip;
    std::vector<u16> got, want;
    for (i32 y = 0; y < c.h; ++y) {
      const i64 first = page + (c.u >> sh) + 1024 * (c.v + c.rows_skipped + y);
      fill_along_ram(first, 1024);
      for (i32 x = 0; x < cols; ++x) want.push_back(texel_along_ram(table, first, skip + x));
    }
    gpu_state.cur_tpage = c.tpage;
    const i32 y0 = -static_cast<i32>(c.rows_skipped);
    draw_sprt(make_sprt(c.x, y0, c.u, c.v, c.clut, c.w, c.h - y0).data(), k_full_clip, {0, 0});
    for (i32 y = 0; y < c.h; ++y)
      for (i32 x = 0; x < cols; ++x) got.push_back(px(x, y));
    EXPECT_EQ(got, want);
    EXPECT_NE(std::count(want.begin(), want.end(), 0), static_cast<std::ptrdiff_t>(want.size()));
  }
  // A sprite far below the clip's top skips rows beyond any source.
  reset_render_targets();
  draw_sprt(make_sprt(0, -32000, 0, 0, 0, 16, 32100).data(), k_full_clip, {0, 0});
  EXPECT_TRUE(drawn().empty());
  // Depth 3 draws nothing.
  gpu_state.cur_tpage = 0x180;
  draw_sprt16(make_sprt(0, 0, 0, 0, 0, 0, 0).data(), k_full_clip, {0, 0});
  EXPECT_TRUE(drawn().empty());
}

TEST_F(RasterOtherTest, SemiTransparentSpriteUsesCurTpageRate) {
  for (i32 x = 0; x < 4; ++x) *vram_pixel_ptr(12 * 64 + x, 0) = static_cast<u16>(0x8000 | 31);
  for (i32 x = 0; x < 4; ++x) render_target(0)[x] = 0x8000 | 31 << 10;
  gpu_state.cur_tpage = k_tp15 | 0x20;  // rate 1: add
  draw_sprt(make_sprt(0, 0, 0, 0, 0, 4, 1, 0x40).data(), k_full_clip, {0, 0});
  EXPECT_EQ(px(0, 0), 31 | 31 << 10);  // added, bit 15 clear
}

// ---- Tiles ---------------------------------------------------------------------

TEST_F(RasterOtherTest, Tiles) {
  u8 t[20] = {};
  t[8] = 248;
  t[9] = 8;
  t[11] = prim_tile;
  put16(t, 12, -3);
  put16(t, 14, 2);
  put16(t, 16, 8);
  put16(t, 18, 3);
  draw_tile(t, {0, 0, 64, 64}, {1, 0});
  std::set<pixel> want;
  for (i32 y = 2; y < 5; ++y)
    for (i32 x = 0; x < 6; ++x) want.insert({x, y, 0x003F});
  EXPECT_EQ(drawn(), want);
  // Semi-transparent, rate from gpu_state.cur_tpage (subtract keeps the target's bit 15).
  t[11] = prim_tile | 0x40;
  gpu_state.cur_tpage = 0x40;
  render_target(0)[2 * render_target_stride] = 0x8000 | 31;
  draw_tile(t, {0, 0, 64, 64}, {1, 0});
  EXPECT_EQ(px(0, 2), 0x8000);
  EXPECT_EQ(px(1, 2), 0x0000);
  // Empty sizes draw nothing.
  reset_render_targets();
  put16(t, 16, 0);
  draw_tile(t, {0, 0, 64, 64}, {0, 0});
  put16(t, 16, 5);
  put16(t, 18, -1);
  draw_tile(t, {0, 0, 64, 64}, {0, 0});
  EXPECT_TRUE(drawn().empty());
}

// ---- Colour-table lookup ---------------------------------------------------------

TEST_F(RasterOtherTest, ClutLookupSequences) {
  for (i32 i = 0; i < 256; ++i) *vram_pixel_ptr(i, 481) = static_cast<u16>(i == 7 ? 0x8000 : i);
  for (i32 i = 0; i < 256; ++i) *vram_pixel_ptr(16 + i, 482) = static_cast<u16>(0x8000);
  const u16 a = k_clut8, b = static_cast<u16>(482 << 6 | 1);

  // Two 8-bit lookups of one word share the cache entry.
  const u16* p8 = clut_lookup(a, 1);
  ASSERT_NE(p8, nullptr);
  EXPECT_EQ(clut_lookup(a, 1), p8);
  EXPECT_EQ(gpu_state.clut_cache.count, 1u);
  EXPECT_EQ(p8[7], 0x8001);
  // The memo is keyed by the word alone: a 4-bit lookup right after gives
  // the converted, cached table.
  EXPECT_EQ(clut_lookup(a, 0), p8);
  // Another word at 4 bits is the vram row itself, unconverted.
  const u16* p4 = clut_lookup(b, 0);
  EXPECT_EQ(p4, vram_pixel_ptr(16, 482));
  EXPECT_EQ(p4[0], 0x8000);
  // After the memo has moved on, a 4-bit lookup of the first word is its
  // vram row as well.
  EXPECT_EQ(clut_lookup(a, 0), vram_pixel_ptr(0, 481));
  // Bit 15 names a cache entry; depths 2 and 3 use no table.
  EXPECT_EQ(clut_lookup(0x8000, 1), gpu_state.clut_cache.entries[0].colours);
  EXPECT_EQ(clut_lookup(a, 2), nullptr);
  EXPECT_EQ(clut_lookup(a, 3), nullptr);
  // The graphics reset forgets the memo but keeps the cache.
  clut_memo_reset();
  EXPECT_EQ(gpu_state.clut_cache.count, 1u);
  // Emptying the cache forgets the memo too: its entry is reused by the next
  // table, and the old word must not name that one.
  EXPECT_EQ(clut_lookup(a, 1), p8);
  clut_cache_empty();
  ForceEntryClut256(16, 482);
  EXPECT_EQ(gpu_state.clut_cache.entries[0].colours[0], 0x8001);
  const u16* again = clut_lookup(a, 1);
  EXPECT_EQ(again[0], 0);
  EXPECT_EQ(again[7], 0x8001);
}

TEST_F(RasterOtherTest, FullClutCache) {
  for (i32 y = 0; y < 257; ++y) {
    *vram_pixel_ptr(0, y) = static_cast<u16>(y + 1);
    ForceEntryClut256(0, y);
  }
  EXPECT_EQ(gpu_state.clut_cache.count, 256u);
  EXPECT_EQ(clut_cache_find(0, 256), nullptr);
  // Entering an existing key again overwrites it in place.
  *vram_pixel_ptr(0, 3) = 0x8000;
  ForceEntryClut256(0, 3);
  EXPECT_EQ(gpu_state.clut_cache.count, 256u);
  EXPECT_EQ(clut_cache_find(0, 3)[0], 0x8001);
  // An uncached 8-bit table still gives 256 converted colours.
  *vram_pixel_ptr(0, 300) = 0x8000;
  *vram_pixel_ptr(5, 300) = 0x1234;
  const u16* t = clut_lookup(static_cast<u16>(300 << 6), 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t[0], 0x8001);
  EXPECT_EQ(t[5], 0x1234);
  EXPECT_EQ(gpu_state.clut_cache.count, 256u);
}

}  // namespace
