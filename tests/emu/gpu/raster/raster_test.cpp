// Polygon rasterizer: coverage, blend formulas, bit-15 rules, colour tables,
// the fast paths against the reference, and golden images.
#include <algorithm>
#include <random>
#include <string>

#include "emu/game/game_modules.h"
#include "emu/gfx_fixture.h"
#include "emu/gpu/raster/raster_private.h"
#include "emu/hle/overlay.h"

namespace {

// Every test starts from a freshly reset graphics state that draws into target 0. TearDown clears
// the overlay slots because GoldenOverlaySlotException fills one, and a slot left filled changes
// how later quads are split.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_reset();
    gpu_state.current_target = 0;
  }
  void TearDown() override { reset_overlay_slots(); }
};

// The order matters: the comparison tests store the first entry's picture as out[0] and print it
// as "reference", and HugeCoordinatesStayInsideTheTarget takes the first picture it gets as the
// one to match.
const raster_impl k_impls[] = {raster_impl::reference, raster_impl::fast};
const char* impl_name(raster_impl i) { return i == raster_impl::fast ? "fast" : "reference"; }

// An untextured flat polygon straight into raster_triangle.
poly_setup flat_poly(std::initializer_list<std::pair<i32, i32>> v, u8 red, u8 mode = 0) {
  // Value-initialised, so green, blue and every field not set below are zero, and the drawn pixel
  // depends on red alone.
  poly_setup p{};
  p.count = static_cast<i32>(v.size());
  int i = 0;
  for (auto [x, y] : v) {
    p.vx[i] = x;
    p.vy[i] = y;
    // Colours are on an 8-bit scale and lose their low three bits in the pixel: red 8 is drawn as
    // 8 >> 3 = 1, which is why the tests below pass 8 and look for 1.
    p.col[i][0] = red;
    p.col[i][3] = 128;
    ++i;
  }
  p.mode = mode;
  p.clip = k_full_clip;
  return p;
}

i32 count_pixels(u16 value, i32 w = 256, i32 h = 256) {
  i32 n = 0;
  // The comparison yields 0 or 1, so adding it counts the matches. Calls without a size look at
  // the top left 256 by 256 pixels only.
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) n += px(x, y) == value;
  return n;
}

// ---- Coverage -------------------------------------------------------------

TEST_F(RasterTest, SmallTriangleCoverage) {
  for (raster_impl impl : k_impls) {
    SCOPED_TRACE(impl_name(impl));
    raster_select(impl);
    reset_render_targets();
    // The right and bottom edges are exclusive: row y covers columns 0 to 9 - y, so row 0 has ten
    // pixels, row 9 has one and row 10 none.
    poly_setup p = flat_poly({{0, 0}, {10, 0}, {0, 10}}, 8);
    raster_triangle(p);
    for (i32 y = 0; y < 12; ++y)
      for (i32 x = 0; x < 12; ++x) EXPECT_EQ(px(x, y), y < 10 && x < 10 - y ? 1 : 0) << x << "," << y;
    // An x-major edge moves at the middle of its rows: only (0, 1) is covered.
    reset_render_targets();
    p = flat_poly({{0, 0}, {8, 2}, {0, 2}}, 8);
    raster_triangle(p);
    EXPECT_EQ(count_pixels(1, 16, 4), 1);
    EXPECT_EQ(px(0, 1), 1);
  }
}

TEST_F(RasterTest, FlatOrEmptyPolygonsDrawNothing) {
  // All three corners lie on row 5, so the polygon has width but no height; the quad and triangle
  // that follow have neither.
  poly_setup p = flat_poly({{0, 5}, {10, 5}, {30, 5}}, 255);
  raster_triangle(p);
  vtx z[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  draw_poly_gt4(make_gt4(z, 0, k_tp15).data(), k_full_clip, {0, 0});
  vtx z3[3] = {{0, 0}, {0, 0}, {0, 0}};
  draw_poly_gt3(make_gt3(z3, 0, k_tp15).data(), k_full_clip);
  // The targets are zero after the reset, so finding zero in all 65536 pixels shows that none of
  // the three polygons left a mark.
  EXPECT_EQ(count_pixels(0), 256 * 256);
}

TEST_F(RasterTest, SplitQuadTrianglesShareTheirEdge) {
  // Adding red 1 twice would show an overlap as 2; the union must equal the
  // quad drawn as one polygon.
  const std::pair<i32, i32> quads[][4] = {
      {{10, 3}, {90, 20}, {5, 70}, {80, 95}},  // corners 0, 1, 2, 3
      {{40, 0}, {100, 40}, {0, 60}, {60, 120}},
      {{0, 0}, {7, 1}, {1, 200}, {9, 190}},
      {{3, 50}, {200, 48}, {4, 53}, {199, 56}},
  };
  for (raster_impl impl : k_impls) {
    raster_select(impl);
    for (auto& q : quads) {
      SCOPED_TRACE(impl_name(impl));
      reset_render_targets();
      // The second triangle starts at corner 3 and names 1 and 2 again, so the two meet along the
      // edge 1-2. Mode 2 adds to the target, so a pixel drawn twice holds 2 and a pixel missed
      // holds 0.
      poly_setup a = flat_poly({q[0], q[1], q[2]}, 8, 2), b = flat_poly({q[3], q[1], q[2]}, 8, 2);
      raster_triangle(a);
      raster_triangle(b);
      // The picture is copied out because the reset below clears the target before the whole quad
      // is drawn.
      std::vector<u16> split(256 * 256);
      for (i32 i = 0; i < 256 * 256; ++i) split[static_cast<size_t>(i)] = px(i % 256, i / 256);
      reset_render_targets();
      // raster_triangle takes the corners in order around the outline, while the table stores them
      // row by row, hence 0, 1, 3, 2. In the stored order the outline would cross itself.
      poly_setup whole = flat_poly({q[0], q[1], q[3], q[2]}, 8, 2);
      raster_triangle(whole);
      i32 diff = 0;
      for (i32 i = 0; i < 256 * 256; ++i) {
        EXPECT_LE(split[static_cast<size_t>(i)], 1) << "overlap at " << i % 256 << "," << i / 256;
        diff += split[static_cast<size_t>(i)] != px(i % 256, i / 256);
      }
      EXPECT_EQ(diff, 0);
      // Guards against two empty pictures comparing as equal.
      EXPECT_GT(count_pixels(1), 100);
    }
  }
}

TEST_F(RasterTest, ClipKeepsSpansInsideTheTarget) {
  // Half 1 of target 2 is 512 wide: a clip past it must not run into the
  // next row, and a negative clip draws nothing.
  gpu_state.current_target = 2;
  // Half 1 starts at column 512 of the 1024-wide rows, so its pixel (x, y) is at index y * 1024 +
  // 512 + x.
  gpu_state.draw_half = 1;
  vtx c[4] = {{-100, -100, 0, 0, 255, 255, 255},
              {900, -100, 0, 0, 255, 255, 255},
              {-100, 400, 0, 0, 255, 255, 255},
              {900, 400, 0, 0, 255, 255, 255}};
  // The corners lie far outside the half on all sides, so the clip alone decides what is drawn.
  // White, 255 in each channel, becomes 31 three times, or 0x7FFF.
  auto g4 = make_g4(c);
  // The right side 50 is left of the left side 100, and the bottom 80 is above the top 100. The
  // pixel checked next is column 60 of row 100, between the swapped sides.
  draw_poly_g4(g4.data(), {100, 100, 50, 80});
  EXPECT_EQ(render_target(2)[100 * 1024 + 512 + 60], 0);
  draw_poly_g4(g4.data(), {0, 0, 5000, 5000});
  EXPECT_EQ(render_target(2)[0], 0);  // half 0 untouched
  EXPECT_EQ(render_target(2)[255 * 1024 + 1023], 0x7FFF);
  // Row 1, column 511 is where a row 0 span of 1024 pixels starting at column 512 would end, so it
  // turns white if the clip's width is not cut to 512.
  EXPECT_EQ(render_target(2)[1024 + 511], 0);
  EXPECT_EQ(render_target(2)[1024 + 512], 0x7FFF);
}

TEST_F(RasterTest, ClipReachesTheRowsEndFromEitherHalf) {
  // From half 0 a row of target 2 holds 1024 pixels, from half 1 512: a
  // drawing as wide as that is kept whole, and nothing wraps into the next
  // row.
  vtx c[4] = {{-100, -100, 0, 0, 255, 255, 255},
              {1500, -100, 0, 0, 255, 255, 255},
              {-100, 400, 0, 0, 255, 255, 255},
              {1500, 400, 0, 0, 255, 255, 255}};
  auto g4 = make_g4(c);
  // A tile record built by hand: colour in bytes 8 to 10, the primitive code in byte 11, width and
  // height as 16-bit values at 16 and 18. The bytes left at zero put it at the origin, and 2000 by
  // 300 is larger than the target.
  u8 tile[20] = {};
  tile[8] = tile[9] = tile[10] = 255;
  tile[11] = prim_tile;
  put16(tile, 16, 2000);
  put16(tile, 18, 300);
  for (const u32 half : {0u, 1u}) {
    for (const bool as_tile : {false, true}) {
      SCOPED_TRACE(testing::Message() << "half " << half << (as_tile ? " tile" : " quad"));
      reset_render_targets();
      gpu_state.current_target = 2;
      gpu_state.draw_half = half;
      if (as_tile)
        draw_tile(tile, {0, 0, 5000, 5000}, {0, 0});
      else
        draw_poly_g4(g4.data(), {0, 0, 5000, 5000});
      const i32 width = half ? 512 : 1024;
      // Row 10 as seen from the half in use, so index 0 is the first column that half can draw and
      // width - 1 the last.
      const u16* row = render_target(2) + half * 512 + 10 * 1024;
      EXPECT_EQ(row[0], 0x7FFF);
      EXPECT_EQ(row[width - 1], 0x7FFF);
      EXPECT_EQ(row[600], half ? 0 : 0x7FFF);  // from half 1: the next row's column 88
      // Both halves end at column 1023 (0 + 1023 and 512 + 511), so the same last pixel is
      // expected in all four runs.
      EXPECT_EQ(render_target(2)[255 * 1024 + 1023], 0x7FFF);
    }
  }
}

// ---- Blend formulas ----------------------------------------------------------

int chn(u16 c, int k) { return (c >> (5 * k)) & 31; }
u16 per_channel(u16 f, u16 b, int (*op)(int, int)) {
  // Only the three channels are put together, so the result has bit 15 clear and expected() must
  // add it where a rule keeps it. Nothing masks the values either: op has to return 0 to 31, or it
  // spills into the next channel.
  u16 r = 0;
  for (int k = 0; k < 3; ++k) r = static_cast<u16>(r | op(chn(f, k), chn(b, k)) << (5 * k));
  return r;
}
u16 formula(int mode, u16 f, u16 b) {
  // x is the source and y the target. With x = 31 and y = 10 the modes give 20 (average), 31 (add,
  // capped), 0 (subtract, floored) and 17 (add a quarter, 31 >> 2 = 7). Mode 0 replaces the target
  // and drops bit 15.
  switch (mode) {
    case 1: return per_channel(f, b, [](int x, int y) { return (y + x) >> 1; });
    case 2: return per_channel(f, b, [](int x, int y) { return std::min(31, y + x); });
    case 3: return per_channel(f, b, [](int x, int y) { return std::max(0, y - x); });
    case 4: return per_channel(f, b, [](int x, int y) { return std::min(31, y + (x >> 2)); });
    default: return f & 0x7FFF;
  }
}
u16 modulated(u16 t, const int (&c)[3]) {
  u16 r = 0;
  // A colour of 128 leaves the texel channel as it is, since t * 128 >> 7 = t. 64 halves it (31
  // becomes 15) and 255 nearly doubles it, so the cap is needed: 31 * 255 >> 7 = 61. Bit 15 of the
  // texel is lost here.
  for (int k = 0; k < 3; ++k) r = static_cast<u16>(r | std::min(31, (chn(t, k) * c[k]) >> 7) << (5 * k));
  return r;
}

// What one pixel becomes: F is the flat colour (kinds 1, 2) or the texel.
u16 expected(u32 kind, int mode, u16 f, u16 b, const int (&c)[3]) {
  u16 b15 = b & 0x8000;
  switch (kind) {
    case 1:
    // Flat colours have no transparent value: zero is written like any other. Of the blends only
    // subtract carries the target's bit 15 over.
    case 2: return mode == 0 ? f : static_cast<u16>(formula(mode, f, b) | (mode == 3 ? b15 : 0));
    case 4:
      // A zero texel leaves the target alone in each textured kind. 0x8000 is not zero, so it is
      // drawn although its channels are black.
      if (f == 0) return b;
      // Bit 15 of the texel chooses blending per pixel: without it the texel is written as it
      // stands, whatever the mode.
      if (mode == 0 || !(f & 0x8000)) return f;
      // By the formula, subtracting black would leave the target's channels unchanged; this one
      // texel value is written as 0x8000 instead.
      if (mode == 3 && f == 0x8000) return 0x8000;
      return static_cast<u16>(formula(mode, f, b) | (mode == 1 ? b15 : 0));
    case 12:
      if (f == 0) return b;
      // The target is scaled by 31 - x over 32, so even a channel of x = 0 takes a little away: 31
      // * 31 >> 5 = 30. The texel's bit 15 plays no part and the result's is clear.
      return per_channel(f, b, [](int x, int y) { return (y * (31 - x)) >> 5; });
    default: {  // 5, 6
      if (f == 0) return b;
      // A black colour in modes 2 to 4 skips the whole span for kind 5. The test has to come
      // before the bit-15 test, or texels without the bit would be expected in the target. Kind 6,
      // whose colour moves along the span, has no such shortcut.
      if (kind == 5 && mode >= 2 && c[0] == 0 && c[1] == 0 && c[2] == 0) return b;
      u16 m = modulated(f, c);
      if (mode == 0) return m;
      // In a blending mode a texel without bit 15 is written unmodulated: f, not m.
      if (!(f & 0x8000)) return f;
      // The target's bit 15 survives in modes 2 and 4 for kind 5, but only in mode 4 for kind 6.
      bool keep = kind == 5 ? (mode == 2 || mode == 4) : mode == 4;
      return static_cast<u16>(formula(mode, m, b) | (keep ? b15 : 0));
    }
  }
}

// Every pair of 5-bit channel values, both bit-15 states of source and target.
TEST_F(RasterTest, SpanKindsAndModesMatchTheFormulas) {
  // 128 leaves texels as they are, black triggers kind 5's shortcut, and the other two push some
  // channels into the cap while darkening others.
  const int colours[][3] = {{128, 128, 128}, {0, 0, 0}, {255, 64, 200}, {17, 250, 129}};
  u16 tex[1024];
  for (raster_impl impl : k_impls) {
    raster_select(impl);
    for (u32 kind : {1u, 2u, 4u, 5u, 6u, 12u}) {
      for (int mode = 0; mode < 5; ++mode) {
        span_fn fn = select_span_fn(kind, static_cast<u32>(mode));
        if (kind == 12) {
          // Kind 12 has a function for mode 3 alone; the other modes must give null and are then
          // skipped.
          EXPECT_EQ(fn != nullptr, mode == 3);
          if (!fn) continue;
        }
        ASSERT_NE(fn, nullptr);
        for (int bits = 0; bits < 4; ++bits) {
          for (const auto& col : colours) {
            // Kinds 1 and 2 get their own colour below, and kinds 4 and 12 use none, so one pass
            // is enough for them. The address comparison works because col is a reference into the
            // array.
            if ((kind == 1 || kind == 2 || kind == 4 || kind == 12) && &col != &colours[0]) continue;
            SCOPED_TRACE(testing::Message() << impl_name(impl) << " kind " << kind << " mode " << mode
                                            << " bits " << bits << " colour " << col[0]);
            u16* row = render_target(0);
            // Both rows are refilled for each span, since the span before has written over the
            // target. Red pairs source i & 31 with target i >> 5 and green swaps the two, so 1024
            // indices run through the 32 by 32 combinations. Bit 0 of bits becomes the source's
            // bit 15, bit 1 the target's.
            for (i32 i = 0; i < 1024; ++i) {
              u16 f =
                  static_cast<u16>((i & 31) | ((i >> 5) & 31) << 5 | ((i * 7) & 31) << 10 | (bits & 1) << 15);
              u16 b =
                  static_cast<u16>(((i >> 5) & 31) | (i & 31) << 5 | ((i * 3) & 31) << 10 | (bits & 2) << 14);
              tex[i] = f;
              row[i] = b;
            }
            const i32 skip = 3;
            // The span begins at column -3 and its first three steps are skipped, so drawing
            // starts at column 0 with tex[0] while the colour has already moved three steps. The
            // check below therefore computes colours at k = skip + i, not at i.
            raster_span s{-skip, 0, skip, 1024, 0, col[0] << 16, col[1] << 16, col[2] << 16, 0, 0, 0, tex};
            if (kind == 1) {  // one flat colour per span, against every target value
              // Colours carry 16 fraction bits, and the pixel drops three more, so a shift by 19
              // sets the 5-bit value directly: red here comes out as 21.
              s.r = 21 << 19;
              s.g = 7 << 19;
              s.b = 30 << 19;
            }
            if (kind == 2 || kind == 6) {
              s.r = 3 << 16;
              s.g = 250 << 16;
              s.b = 100 << 16;
              // The steps keep each channel within 0 to 255 up to step 1023: red climbs from 3 to
              // about 254.7 and green falls from 250 to about 10.2. The negative green step also
              // tests how the shift rounds on the way down.
              s.dr = 0x3F00;
              s.dg = -0x3C00;
              s.db = 0x1234;
            }
            // The blend works in place, so the old target values must be saved to compute what
            // each pixel should have become.
            std::vector<u16> before(row, row + 1024);
            fn(s, skip, 1021);
            for (i32 i = 0; i < 1021; ++i) {
              i32 k = skip + i;
              int c[3] = {(s.r + k * s.dr) >> 16, (s.g + k * s.dg) >> 16, (s.b + k * s.db) >> 16};
              u16 f = tex[i];
              if (kind == 1 || kind == 2)
                f = static_cast<u16>((c[0] >> 3) | (c[1] >> 3) << 5 | (c[2] >> 3) << 10);
              u16 want = expected(kind, mode, f, before[static_cast<size_t>(i)], c);
              if (row[i] != want) {
                ADD_FAILURE() << "pixel " << i << " f " << f << " b " << before[static_cast<size_t>(i)]
                              << " got " << row[i] << " want " << want;
                // One report per span is enough; a wrong formula would otherwise print up to 1021
                // lines.
                break;
              }
            }
            // The pixel just after the 1021 requested must be untouched, which catches a row loop
            // that writes in blocks and overshoots its count.
            EXPECT_EQ(row[1021], before[1021]);
          }
        }
      }
    }
    // The kind numbers in use have gaps, and a number without a span function must give null
    // rather than a neighbouring kind's function.
    EXPECT_EQ(select_span_fn(0, 0), nullptr);
    EXPECT_EQ(select_span_fn(3, 1), nullptr);
    EXPECT_EQ(select_span_fn(7, 0), nullptr);
    EXPECT_EQ(select_span_fn(13, 3), nullptr);
  }
}

struct pixel_case {
  const char* name;
  u32 kind;
  u32 mode;
  u16 texel, target;
  int colour[3];
  u16 want;
};

// Each expected value can be worked out by hand. RawAverageBlendsBit15Texel: red 31 over 0 is 31
// >> 1 = 15, or 0x000F. ModulatedAddKeepsTargetBit15: 16 * 255 >> 7 = 31, plus 1 capped at 31,
// with the target's bit 15 kept, is 0x801F. SteppedQuarterKeepsBit15: (16 >> 2) + 1 = 5, or
// 0x8005.
const pixel_case k_pixels[] = {
    {"RawAverageBlendsBit15Texel", 4, 1, 0x801F, 0x0000, {128, 128, 128}, 0x000F},
    {"RawAverageKeepsTargetBit15", 4, 1, 0x801F, 0x8000, {128, 128, 128}, 0x800F},
    {"RawAverageWritesPlainTexel", 4, 1, 0x001F, 0x0000, {128, 128, 128}, 0x001F},
    {"RawZeroTexelIsTransparent", 4, 0, 0x0000, 0x1234, {128, 128, 128}, 0x1234},
    {"RawOpaqueKeepsTexelBit15", 4, 0, 0x8000, 0x1234, {128, 128, 128}, 0x8000},
    {"RawSubtractWritesBare8000", 4, 3, 0x8000, 0x7FFF, {128, 128, 128}, 0x8000},
    {"RawAddClearsBit15", 4, 2, 0x8001, 0x8001, {128, 128, 128}, 0x0002},
    {"ModulatedOpaqueClearsBit15", 5, 0, 0x801F, 0x0000, {64, 0, 0}, 0x000F},
    {"ModulatedAddKeepsTargetBit15", 5, 2, 0x8010, 0x8001, {255, 128, 128}, 0x801F},
    {"ModulatedAddBlackWritesNothing", 5, 2, 0x801F, 0x1111, {0, 0, 0}, 0x1111},
    {"ModulatedSubtractClearsBit15", 5, 3, 0x8001, 0x8003, {128, 128, 128}, 0x0002},
    {"SteppedAddClearsBit15", 6, 2, 0x8010, 0x8001, {255, 128, 128}, 0x001F},
    {"SteppedQuarterKeepsBit15", 6, 4, 0x8010, 0x8001, {128, 128, 128}, 0x8005},
    {"FlatSubtractKeepsTargetBit15", 1, 3, 0x0001, 0x8003, {8, 0, 0}, 0x8002},
    {"FlatAverageClearsBit15", 1, 1, 0x0000, 0x8002, {16, 0, 0}, 0x0002},
    {"DarkenAnyBit15", 12, 3, 0x0010, 0x801F, {128, 128, 128}, 0x000E},
    {"DarkenZeroTexelIsTransparent", 12, 3, 0x0000, 0x801F, {128, 128, 128}, 0x801F},
};

TEST_F(RasterTest, BitFifteenAndTransparencyRules) {
  for (raster_impl impl : k_impls) {
    raster_select(impl);
    for (const pixel_case& c : k_pixels) {
      SCOPED_TRACE(testing::Message() << c.name << " " << impl_name(impl));
      u16 tex[1] = {c.texel};
      render_target(0)[0] = c.target;
      // One pixel with zero colour steps, so kind 6 sees the same constant colour as kind 5 and
      // the rows for both can be compared directly.
      raster_span s{0, 0, 0, 1, 0, c.colour[0] << 16, c.colour[1] << 16, c.colour[2] << 16, 0, 0, 0, tex};
      // The function is called without a null check, so a new row in k_pixels must name a kind and
      // mode that exist; kind 12, for one, needs mode 3.
      select_span_fn(c.kind, c.mode)(s, 0, 1);
      EXPECT_EQ(render_target(0)[0], c.want);
    }
  }
}

// ---- Polygon set-ups -----------------------------------------------------------

TEST_F(RasterTest, ShadedQuadOfMidGreyIsFlat) {
  vtx c[4] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
  draw_poly_g4(make_g4(c).data(), k_full_clip);
  // 128 >> 3 is 16 in each channel: 16 + (16 << 5) + (16 << 10) = 0x4210. Interpolating between
  // equal corners must not drift from it.
  EXPECT_EQ(px(5, 5), 0x4210);
  // 20 by 20 pixels, as the right column and bottom row of the quad are not drawn.
  EXPECT_EQ(count_pixels(0x4210), 400);
}

TEST_F(RasterTest, ShadedTextureOfMidGreyIsRaw) {
  load_test_textures();
  vtx c[3] = {{0, 0, 0, 0}, {64, 0, 63, 0}, {0, 64, 0, 63}};
  draw_poly_gt3(make_gt3(c, 0, k_tp15, 0x80).data(), k_full_clip);
  // Copies 64 rows of the full 1024-pixel stride, not just the triangle's 64 columns, so a stray
  // pixel further right would show up as a difference too.
  std::vector<u16> shaded(render_target(0), render_target(0) + 64 * 1024);
  reset_render_targets();
  draw_poly_gt3(make_gt3(c, 0, k_tp15).data(), k_full_clip);
  EXPECT_TRUE(std::equal(shaded.begin(), shaded.end(), render_target(0)));
  EXPECT_EQ(px(0, 0), *vram_pixel_ptr(768, 0));
  // Drawing a textured triangle leaves its page word behind as the current one.
  EXPECT_EQ(gpu_state.cur_tpage, k_tp15);
}

TEST_F(RasterTest, FifteenBitQuadAcross256IsFourPages) {
  // Strips on four consecutive pages: a 64-wide page at column 12, 13, 14, 15
  // each filled with its own colour.
  for (i32 y = 0; y < 64; ++y)
    for (i32 x = 0; x < 256; ++x) *vram_pixel_ptr(768 + x, y) = static_cast<u16>(1 + x / 64);
  // The colours 1 to 4 are all nonzero, so each texel is opaque and a pixel's value tells which
  // page it was read from.
  vtx c[4] = {{0, 0, 0, 0}, {128, 0, 255, 0}, {0, 16, 0, 15}, {128, 16, 255, 15}};
  draw_poly_gt4(make_gt4(c, 0, k_tp15).data(), k_full_clip, {0, 0});
  // t = (128 + 1) / 4 = 32 columns per strip; each strip shows page 12's
  // first 64 texels of the page it names.
  for (i32 k = 0; k < 4; ++k) EXPECT_EQ(px(k * 32 + 5, 8), 1 + k) << k;
  EXPECT_EQ(px(128, 8), 0);
}

TEST_F(RasterTest, DepthThreeAndMissingTablesDrawNothing) {
  load_test_textures();
  vtx c[4] = {{0, 0, 0, 0}, {32, 0, 31, 0}, {0, 32, 0, 31}, {32, 32, 31, 31}};
  // Bits 7 and 8 of the page word give the depth: 0x0185 has both set, which is 3, while 0x0085 is
  // 8-bit and 0x0005 is 4-bit.
  draw_poly_gt4(make_gt4(c, 0, 0x0185).data(), k_full_clip, {0, 0});             // depth 3
  draw_poly_gt4(make_gt4(c, 0x8000 | 300, 0x0085).data(), k_full_clip, {0, 0});  // index past the cache
  draw_poly_gt4(make_gt4(c, 0xFFFF, 0x0005).data(), k_full_clip, {0, 0});
  EXPECT_EQ(count_pixels(0, 64, 64), 64 * 64);
  // Cache entry 3 with all colours zero (emptying the cache keeps the
  // entries' colours, so an earlier test may have left some there).
  std::memset(gpu_state.clut_cache.entries[3].colours, 0, sizeof gpu_state.clut_cache.entries[3].colours);
  draw_poly_gt4(make_gt4(c, 0x8000 | 3, 0x0005).data(), k_full_clip, {0, 0});
  EXPECT_EQ(count_pixels(0, 64, 64), 64 * 64);
}

TEST_F(RasterTest, TexelsPastVramReadTheGuestRamAfterIt) {
  // Quads on vram's last page (column 15, row 1) at v = 255, 128 texels
  // one per pixel: the row runs past the page's edge and vram's last row
  // into the guest RAM that follows vram.
  load_test_textures();
  // The index of column 960 in the last row counted in 16-bit words: 524224, exactly 64 words
  // before the end at 512 * 1024 = 524288.
  const i64 row511 = 511 * 1024 + 960;
  for (i32 x = 960; x < 1024; ++x) *vram_pixel_ptr(x, 511) = 0x0421;
  fill_along_ram(512 * 1024, 128);
  struct depth_case {
    const char* name;
    u16 tpage, clut;
    const u16* table;
    u8 u0;  // first texel
  };
  // At 15 bits the first 64 texels are still in vram and the other 64 come after it. At 8 bits a
  // word holds two texels, so texel 127 is the last one in vram and the quad starts there, with
  // 127 of its 128 texels beyond the end.
  const depth_case depths[] = {{"15-bit", 0x011F, 0, nullptr, 0},
                               {"8-bit", 0x009F, k_clut8, vram_pixel_ptr(0, 481), 127}};
  for (raster_impl impl : k_impls) {
    for (const depth_case& d : depths) {
      SCOPED_TRACE(std::string(impl_name(impl)) + " " + d.name);
      raster_select(impl);
      reset_render_targets();
      gpu_state.current_target = 0;
      const u8 u1 = static_cast<u8>(d.u0 + 128);
      // All corners have v = 255, so each of the four rows must read the same texels.
      vtx c[4] = {{0, 0, d.u0, 255}, {128, 0, u1, 255}, {0, 4, d.u0, 255}, {128, 4, u1, 255}};
      draw_poly_gt4(make_gt4(c, d.clut, d.tpage).data(), k_full_clip, {0, 0});
      std::vector<u16> got, want;
      for (i32 y = 0; y < 4; ++y)
        for (i32 x = 0; x < 128; ++x) {
          got.push_back(px(x, y));
          want.push_back(texel_along_ram(d.table, row511, d.u0 + x));
        }
      EXPECT_EQ(got, want);
      // The last texel lies past vram. If it were zero, a rasterizer that drew nothing there would
      // pass the comparison as well.
      EXPECT_NE(want[127], 0);
    }
  }
  // Target 3 has 64 rows: v past them reads 0.
  vtx t[4] = {{0, 0, 0, 0}, {256, 0, 255, 0}, {0, 256, 0, 255}, {256, 256, 255, 255}};
  for (raster_impl impl : k_impls) {
    SCOPED_TRACE(impl_name(impl));
    raster_select(impl);
    reset_render_targets();
    gpu_state.current_target = 0;
    for (i32 i = 0; i < 64 * 1024; ++i) render_target(3)[i] = 0x0C63;
    auto t3 = make_gt4(t, 0, 0x4100);
    // These bytes are the u of corners 1 and 3, lowered from 255 to 254. With u running from 0 to
    // 255 a 15-bit quad is taken as four consecutive pages, as in
    // FifteenBitQuadAcross256IsFourPages, and this test wants a single page.
    t3[28] = t3[52] = 254;
    draw_poly_gt4(t3.data(), k_full_clip, {0, 0});
    EXPECT_EQ(px(10, 60), 0x0C63);
    // Row 70 reads v near 70, beyond the 64 rows. The zero found there is a transparent texel, so
    // the target keeps its cleared value.
    EXPECT_EQ(px(10, 70), 0);
  }
}

TEST_F(RasterTest, HugeCoordinatesStayInsideTheTarget) {
  load_test_textures();
  // The corners use the ends of the 16-bit range, so they lie up to 65535 apart; products of two
  // such distances no longer fit in 32 bits.
  vtx c[4] = {{-32768, -32768, 0, 0, 0, 255, 9},
              {32767, -32000, 255, 0, 255, 0, 0},
              {-32000, 32767, 0, 255, 9, 9, 255},
              {32767, 32767, 255, 255, 255, 255, 255}};
  std::vector<u16> reference;
  for (raster_impl impl : k_impls) {
    SCOPED_TRACE(impl_name(impl));
    reset_render_targets();
    raster_select(impl);
    draw_poly_gt4(make_gt4(c, k_clut8, k_tp8, 0xC0).data(), k_full_clip, {0, 0});
    draw_poly_g4(make_g4(c, 0x40).data(), k_full_clip);
    // Nothing lands in the buffers behind target 0.
    for (u32 t = 1; t < render_target_count; ++t) {
      const u16* p = render_target(t);
      EXPECT_TRUE(
          std::all_of(p, p + render_target_rows(t) * render_target_stride, [](u16 v) { return v == 0; }))
          << "target " << t;
    }
    const u16* t0 = render_target(0);
    // The whole of target 0 is compared, including the columns right of the clip.
    std::vector<u16> image(t0, t0 + render_target_rows(0) * render_target_stride);
    EXPECT_TRUE(std::any_of(image.begin(), image.end(), [](u16 v) { return v != 0; }));
    if (reference.empty())
      reference = image;
    else
      EXPECT_EQ(image, reference);
  }
}

// ---- Colour tables -------------------------------------------------------------

TEST_F(RasterTest, ClutLookupRules) {
  for (i32 i = 0; i < 256; ++i) *vram_pixel_ptr(i, 300) = i == 7 ? 0x8000 : static_cast<u16>(i);
  // A table word holds the row from bit 6 up and the column divided by 16 in the low bits: here
  // row 300, column 0.
  u16 w = (300 << 6) | 0;
  // Depth 2 is 15-bit colour and has no table.
  EXPECT_EQ(clut_lookup(w, 2), nullptr);
  const u16* t8 = clut_lookup(w, 1);
  ASSERT_NE(t8, nullptr);
  // The 8-bit table is a converted copy in the cache, not a pointer into vram, and in the copy
  // 0x8000 has become 0x8001.
  EXPECT_EQ(t8[7], 0x8001);
  EXPECT_EQ(gpu_state.clut_cache.count, 1u);
  EXPECT_EQ(clut_lookup(w, 1), t8);
  EXPECT_EQ(clut_lookup(w, 0), t8);  // memo keyed by the word alone
  // With bit 15 set the word is a cache index instead of a vram position. Entry 0 is the table
  // converted above, and 256 is the first index past the end.
  EXPECT_EQ(clut_lookup(0x8000, 1), t8);
  EXPECT_EQ(clut_lookup(0x8000 | 256, 1), nullptr);
  // Emptying the cache forgets the memo too.
  clut_cache_empty();
  // The same word at depth 0 now points straight into vram, unlike the memoised answer it got
  // before the cache was emptied.
  EXPECT_EQ(clut_lookup(w, 0), vram_pixel_ptr(0, 300));
  // Word 0 after a reset of the memo is a real lookup.
  clut_memo_reset();
  EXPECT_EQ(clut_lookup(0, 0), vram_pixel_ptr(0, 0));
}

TEST_F(RasterTest, FullCacheGivesAnUnmemoisedSpare) {
  // Fills the 256 entries with the tables at column 0 of rows 0 to 255. The one forced in after
  // them finds no room, so the count stays at 256 and looking it up gives null.
  for (i32 i = 0; i < 256; ++i) ForceEntryClut256(0, i);
  ForceEntryClut256(256, 0);
  EXPECT_EQ(gpu_state.clut_cache.count, 256u);
  EXPECT_EQ(clut_cache_find(256, 0), nullptr);
  for (i32 i = 0; i < 256; ++i) *vram_pixel_ptr(512 + i, 400) = i == 1 ? 0x8000 : static_cast<u16>(i | 0x400);
  // The low bits are 32, and 32 * 16 = 512 is the column filled above.
  u16 w = (400 << 6) | 32;
  const u16* s = clut_lookup(w, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s[1], 0x8001);
  EXPECT_EQ(s[200], 200 | 0x400);
  EXPECT_EQ(gpu_state.clut_cache.count, 256u);
  *vram_pixel_ptr(512 + 200, 400) = 0x7777;  // not memoised: converted afresh
  // The changed vram word must show at once. A memo hit on the same word would return the old
  // 0x4C8.
  EXPECT_EQ(clut_lookup(w, 1)[200], 0x7777);
}

// ---- Fast paths against the reference ---------------------------------------------

// The fast rows divide by the span width with a multiplication: the same
// quotient as the division for every width, at the ends of the numerator
// range and over random numerators.
TEST(DivWidth, TruncatesAsTheDivision) {
  // A fixed seed with arithmetic that wraps at 32 bits, so each run tests the same numerators.
  u32 seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  // The loop goes a few widths past k_width_divisors, so divisors on both sides of that limit are
  // covered. d is never -1, so dividing the smallest integer cannot overflow.
  for (i32 d = 1; d < k_width_divisors + 8; ++d) {
    for (i32 a : {0, 1, -1, d - 1, d, d + 1, -d, -d - 1, -d + 1, 2147483647, -2147483647 - 1, -2147483647})
      ASSERT_EQ(div_width(a, d), a / d) << a << " / " << d;
    for (int k = 0; k < 200; ++k) {
      const i32 a = static_cast<i32>(next());
      ASSERT_EQ(div_width(a, d), a / d) << a << " / " << d;
      // The arithmetic shift keeps the sign and leaves about 25 bits, so both signs are tested at
      // this size too.
      const i32 b = a >> 7;  // the size of the rows' numerators
      ASSERT_EQ(div_width(b, d), b / d) << b << " / " << d;
    }
  }
}

TEST_F(RasterTest, FastPathsMatchReference) {
  load_test_textures();
  std::mt19937 rng(1234);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // The list mixes the three depths with pages that read render targets, the 0x1000 bit, and
  // 0x01E7, whose depth bits are 3. Bits 5 and 6 are filled in at random further down.
  const u16 pages[] = {k_tp4, k_tp8, k_tp15, 0x0100, 0x0104, 0x4000, 0x0110, 0x1005, 0x01E7};
  for (int iter = 0; iter < 300; ++iter) {
    std::vector<std::vector<u8>> prims;
    for (int n = 0; n < 6; ++n) {
      vtx c[4];
      // One iteration in three allows offsets up to 300, so large polygons crossing several clip
      // edges alternate with small ones.
      i32 cx = rnd(-40, 300), cy = rnd(-40, 280), sz = rnd(1, iter % 3 == 0 ? 300 : 40);
      for (auto& v : c) {
        v.x = cx + rnd(-sz, sz);
        v.y = cy + rnd(-sz, sz);
        v.u = static_cast<u8>(rnd(0, 255));
        v.v = static_cast<u8>(rnd(0, 255));
        v.r = static_cast<u8>(rnd(0, 255));
        // A quarter of the corners get exactly 128, the value at which modulation leaves a channel
        // unchanged.
        v.g = rnd(0, 3) ? static_cast<u8>(rnd(0, 255)) : 128;
        v.b = static_cast<u8>(rnd(0, 255));
      }
      if (rnd(0, 2) == 0) {  // upright, texture-aligned
        // Corners 0 and 1 share the top row, 2 and 3 the bottom row, and the left and right
        // columns are lined up likewise. The two v assignments make each row of pixels read a
        // single texture row.
        c[1].y = c[0].y;
        c[2].x = c[0].x;
        c[3].x = c[1].x;
        c[3].y = c[2].y;
        c[2].v = c[3].v;
        c[0].v = c[1].v;
        // One texel per pixel across (as sprites drawn as quads are), or
        // a page stretched over 256 columns (as full-screen layers are).
        const i32 w = c[1].x - c[0].x;
        // The bound on u keeps the right corner from wrapping past 255, which would turn a
        // one-to-one mapping into a mirrored one.
        if (rnd(0, 1) && w > 0 && c[0].u + w <= 255) {
          c[2].u = c[0].u;
          c[1].u = c[3].u = static_cast<u8>(c[0].u + w);
        } else if (rnd(0, 3) == 0) {
          c[0].x = c[2].x = cx;
          c[1].x = c[3].x = cx + 256;
          c[0].u = c[2].u = 0;
          c[1].u = c[3].u = 255;
        }
      }
      // Bits 5 and 6 choose the blend for a record with the semi-transparent bit: 0 average, 1
      // add, 2 subtract, 3 add a quarter.
      u16 tp = static_cast<u16>(pages[rnd(0, 8)] | rnd(0, 3) << 5);
      u16 clut = (tp & 0x180) == 0x80 ? k_clut8 : k_clut4;
      u8 bits = static_cast<u8>(rnd(0, 3) << 6);
      switch (rnd(0, 2)) {
        case 0: prims.push_back(make_gt4(c, clut, tp, bits)); break;
        case 1: prims.push_back(make_g4(c, bits)); break;
        default: {
          vtx t[3] = {c[0], c[1], c[2]};
          prims.push_back(make_gt3(t, clut, tp, bits));
        }
      }
    }
    // Untextured quads carry no page word and blend by the current one. It is set again before
    // each implementation's turn, because textured primitives change it as they draw.
    u32 tpage = static_cast<u32>(rnd(0, 3) << 5);
    clip_rect clip{rnd(-10, 100), rnd(-10, 100), rnd(150, 600), rnd(150, 300)};
    std::vector<u16> out[2];
    for (int k = 0; k < 2; ++k) {
      raster_select(k_impls[k]);
      reset_render_targets();
      // A repeatable scatter of values with bit 15 both set and clear. Both implementations must
      // start from the same background, since blending reads it, and so do textures on pages of
      // this target.
      for (i32 i = 0; i < 256 * 1024; ++i) render_target(2)[i] = static_cast<u16>(i * 2654435761u >> 16);
      gpu_state.current_target = 2;
      gpu_state.draw_half = static_cast<u32>(iter & 1);
      gpu_state.cur_tpage = tpage;
      for (auto& p : prims) {
        switch (prim_kind(p.data())) {
          case prim_poly_gt4: draw_poly_gt4(p.data(), clip, {0, 0}); break;
          case prim_poly_g4: draw_poly_g4(p.data(), clip); break;
          default: draw_poly_gt3(p.data(), clip);
        }
      }
      // The whole target is compared, so pixels written outside the clip or in the other half
      // count as differences as well.
      out[k].assign(render_target(2), render_target(2) + 256 * 1024);
    }
    // The iterators are dereferenced in the message only when the assertion fails, and then they
    // point at a real pixel, not at the end.
    auto diff = std::mismatch(out[0].begin(), out[0].end(), out[1].begin());
    ASSERT_TRUE(diff.first == out[0].end())
        << "iteration " << iter << " pixel " << (diff.first - out[0].begin()) % 1024 << ","
        << (diff.first - out[0].begin()) / 1024 << " reference " << *diff.first << " fast " << *diff.second;
  }
}

// Scenes of one texture depth, blend mode, shading and texture mapping at a
// time, so that each row path of the fast rasterizer meets every
// combination: upright quads one texel per pixel from every column
// alignment, stretched, squeezed, mirrored, upside-down and slanted
// mappings, triangles, partly clipped; untextured quads of one colour and
// shaded ones beside them.
TEST_F(RasterTest, FastPathsMatchReferenceForEveryDepthModeAndShading) {
  load_test_textures();
  struct page_case {
    const char* name;
    u16 tpage, clut;
  };
  // Page word 0 marks the untextured case: the loop below tests for it and builds shaded quads
  // instead of textured ones.
  const page_case pages[] = {{"4-bit", k_tp4, k_clut4},
                             {"8-bit", k_tp8, k_clut8},
                             {"15-bit", k_tp15, 0},
                             {"4-bit darkening", static_cast<u16>(k_tp4 | 0x1000), k_clut4},
                             {"untextured", 0, 0}};
  enum shading { plain, flat_shaded, gouraud };
  enum mapping { unit, stretched, squeezed, mirrored, upside_down, slanted };
  std::mt19937 rng(77);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (const page_case& pc : pages) {
    for (u32 mode = 0; mode < blend_modes; ++mode) {
      for (shading sh : {plain, flat_shaded, gouraud}) {
        for (mapping mp : {unit, stretched, squeezed, mirrored, upside_down, slanted}) {
          const std::string where = std::string(pc.name) + " mode " + std::to_string(mode) + " shading " +
                                    std::to_string(sh) + " mapping " + std::to_string(mp);
          // Mode 0 is opaque. Modes 1 to 4 are stored as mode - 1 in bits 5 and 6, so subtract,
          // mode 3, gives 2 << 5 = 0x40; the semi-transparent bit in the record's code turns
          // blending on.
          const u16 tp = static_cast<u16>(pc.tpage | (mode ? (mode - 1) << 5 : 0));
          const u8 bits = static_cast<u8>((mode ? prim_code_semi_trans : 0) |
                                          (sh != plain ? prim_code_shade_texture : 0));
          std::vector<std::vector<u8>> prims;
          for (int n = 0; n < 12; ++n) {
            const i32 x = rnd(-20, 250), y = rnd(-20, 230), w = rnd(1, 70), h = rnd(1, 40);
            const u8 u0 = static_cast<u8>(rnd(0, 40)), v0 = static_cast<u8>(rnd(0, 200));
            // The number of texels across w pixels. Stretched uses 1 to 15 sixteenths of w but at
            // least one texel; squeezed goes from just over w to three times w, so w = 32 with a
            // factor of 48 reads 96 texels.
            const i32 tw = mp == stretched  ? std::max(1, w * rnd(1, 15) / 16)
                           : mp == squeezed ? w * rnd(17, 48) / 16
                                            : w;
            vtx c[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
            for (int i = 0; i < 4; ++i) {
              // Bit 0 of i means the right side and bit 1 the bottom. The cap at 255 - u0 keeps u
              // from wrapping, so squeezed quads near the cap read fewer texels than tw.
              c[i].u = static_cast<u8>(u0 + (i & 1 ? std::min(tw, 255 - u0) : 0));
              c[i].v = static_cast<u8>(v0 + (i & 2 ? h : 0));
              if (mp == mirrored) c[i].u = static_cast<u8>(u0 + (i & 1 ? 0 : std::min(tw, 255 - u0)));
              if (mp == upside_down) c[i].v = static_cast<u8>(v0 + (i & 2 ? 0 : h));
              if (sh != plain) {
                c[i].r = sh == gouraud ? static_cast<u8>(rnd(0, 255)) : 90;
                c[i].g = sh == gouraud ? static_cast<u8>(rnd(0, 255)) : 200;
                c[i].b = sh == gouraud ? static_cast<u8>(rnd(0, 255)) : 255;
              }
            }
            if (mp == slanted) {
              // Different v values along the top edge make v change within a row, and the shifted
              // corner 2 makes the left edge lean, so the upright rectangle case no longer
              // applies.
              c[1].v = static_cast<u8>(c[1].v + rnd(1, 30));
              c[2].x += rnd(-10, 10);
            }
            if (pc.tpage == 0) {
              prims.push_back(make_g4(c, bits | prim_code_shade_texture));
            } else if (n % 4 == 3) {
              const vtx t[3] = {c[0], c[1], c[2]};
              prims.push_back(make_gt3(t, pc.clut, tp, bits));
            } else {
              prims.push_back(make_gt4(c, pc.clut, tp, bits));
            }
          }
          // The right side is at most 300, below the 320 columns that are filled and compared.
          const clip_rect clip{rnd(-5, 20), rnd(-5, 20), rnd(200, 300), rnd(200, 256)};
          std::vector<u16> out[2];
          for (int k = 0; k < 2; ++k) {
            raster_select(k_impls[k]);
            gpu_state.current_target = 2;
            gpu_state.draw_half = 0;
            // The clip stays inside the first 320 columns: only those are set and compared.
            u16* t = render_target(2);
            out[k].clear();
            for (i32 y = 0; y < 256; ++y)
              for (i32 x = 0; x < 320; ++x)
                t[y * 1024 + x] = static_cast<u16>((y * 1024 + x) * 2654435761u >> 16);
            // This gives the untextured quads their blend mode, as their records have no page
            // word.
            gpu_state.cur_tpage = tp;
            for (auto& p : prims) {
              if (prim_kind(p.data()) == prim_poly_gt4)
                draw_poly_gt4(p.data(), clip, {0, 0});
              else if (prim_kind(p.data()) == prim_poly_g4)
                draw_poly_g4(p.data(), clip);
              else
                draw_poly_gt3(p.data(), clip);
            }
            // Only the first 320 pixels of each 1024-wide row are collected, so the position in
            // the message below is worked out with 320, not 1024.
            for (i32 y = 0; y < 256; ++y) out[k].insert(out[k].end(), t + y * 1024, t + y * 1024 + 320);
          }
          auto diff = std::mismatch(out[0].begin(), out[0].end(), out[1].begin());
          ASSERT_TRUE(diff.first == out[0].end())
              << where << ": pixel " << (diff.first - out[0].begin()) % 320 << ","
              << (diff.first - out[0].begin()) / 320 << " reference " << *diff.first << " fast "
              << *diff.second;
        }
      }
    }
  }
}

// Quads whose 15-bit page is the very half of target 2 they draw into (as
// screen effects copy the picture onto itself): every texel is read before
// the row it lands on is written, so the fast rows give the reference's
// pixels however source and destination overlap.
TEST_F(RasterTest, QuadsReadingTheHalfTheyDrawIntoMatchReference) {
  struct self_case {
    const char* name;
    u16 tpage;
    u32 half;
    i32 dx, dy;  // where the quad lands against the texels it reads
    i32 tw;      // texels across its 40 pixels
  };
  const self_case cases[] = {
      {"one to one, shifted right", 0x0104, 0, 8, 0, 40},
      {"one to one, shifted left", 0x0104, 0, -8, 0, 40},
      {"one to one, half 1", 0x0104, 1, 5, 0, 40},
      {"stretched, shifted right", 0x0104, 0, 3, 0, 33},
      {"squeezed, shifted right", 0x0104, 0, 6, 0, 60},
      {"one row down", 0x0104, 0, 8, 1, 40},
      {"the other half", 0x0100, 0, 8, 0, 40},
  };
  for (const self_case& sc : cases) {
    for (u32 mode = 0; mode < blend_modes; ++mode) {
      const u16 tp = static_cast<u16>(sc.tpage | (mode ? (mode - 1) << 5 : 0));
      const u8 bits = mode ? prim_code_semi_trans : 0;
      // Without an offset each pixel would land on its own texel. With dx = 8 the quad reads from
      // column 16 and writes from column 24, so a row loop that stored pixels before reading ahead
      // would pick up its own output.
      const i32 u0 = 16, v0 = 20, x = u0 + sc.dx, y = v0 + sc.dy;
      vtx c[4] = {{x, y, u0, v0},
                  {x + 40, y, static_cast<u8>(u0 + sc.tw), v0},
                  {x, y + 12, u0, v0 + 12},
                  {x + 40, y + 12, static_cast<u8>(u0 + sc.tw), v0 + 12}};
      const std::vector<u8> rec = make_gt4(c, 0, tp, bits);
      std::vector<u16> out[2];
      for (int k = 0; k < 2; ++k) {
        raster_select(k_impls[k]);
        gpu_state.current_target = 2;
        gpu_state.draw_half = sc.half;
        u16* t = render_target(2);
        // Every seventh pixel has bit 15 forced on, so blended and plain texels both occur along a
        // row. 64 rows are enough, as the quad ends by row 33.
        for (i32 i = 0; i < 64 * 1024; ++i)
          t[i] = static_cast<u16>((i * 2654435761u >> 16) | (i % 7 ? 0 : 0x8000));
        draw_poly_gt4(rec.data(), k_full_clip, {0, 0});
        out[k].assign(t, t + 64 * 1024);
      }
      auto diff = std::mismatch(out[0].begin(), out[0].end(), out[1].begin());
      ASSERT_TRUE(diff.first == out[0].end())
          << sc.name << " mode " << mode << ": pixel " << (diff.first - out[0].begin()) % 1024 << ","
          << (diff.first - out[0].begin()) / 1024 << " reference " << *diff.first << " fast " << *diff.second;
    }
  }
}

// Upright rectangles on a page of target 3 (64 rows) whose rows run past
// its end: the texels there read as 0 in both implementations (the fast
// rectangle rows hand such quads to the checked rows).
TEST_F(RasterTest, RectanglesPastTheEndOfTheirSourceMatchReference) {
  struct end_case {
    const char* name;
    u16 tpage, clut;
    u8 u0, u1;  // texels across the quad's 64 pixels
  };
  const end_case cases[] = {
      {"15-bit one to one", 0x4100, 0, 100, 164},      {"15-bit stretched", 0x4100, 0, 150, 190},
      {"15-bit squeezed", 0x4100, 0, 60, 255},         {"15-bit mirrored", 0x4100, 0, 255, 191},
      {"8-bit one to one", 0x4080, k_clut8, 190, 254}, {"4-bit squeezed", 0x4000, k_clut4, 0, 255},
  };
  load_test_textures();
  u16* src = render_target(3);
  // The lowest bit is forced on, so no 15-bit texel inside the source is zero and the transparent
  // ones can only come from past its end.
  for (i32 i = 0; i < render_target_rows(3) * 1024; ++i) src[i] = static_cast<u16>(i * 40503u | 1);
  for (const end_case& ec : cases) {
    for (u32 mode = 0; mode < blend_modes; ++mode) {
      const u16 tp = static_cast<u16>(ec.tpage | (mode ? (mode - 1) << 5 : 0));
      const u8 bits = mode ? prim_code_semi_trans : 0;
      // v runs from 50 to 74 over 24 rows, so the source's 64 rows run out 14 rows down and the
      // last ten rows of the quad read past the end.
      vtx c[4] = {{10, 5, ec.u0, 50}, {74, 5, ec.u1, 50}, {10, 29, ec.u0, 74}, {74, 29, ec.u1, 74}};
      const std::vector<u8> rec = make_gt4(c, ec.clut, tp, bits);
      std::vector<u16> out[2];
      for (int k = 0; k < 2; ++k) {
        raster_select(k_impls[k]);
        gpu_state.current_target = 0;
        u16* t = render_target(0);
        for (i32 i = 0; i < 32 * 1024; ++i) t[i] = static_cast<u16>(i * 2654435761u >> 16);
        draw_poly_gt4(rec.data(), k_full_clip, {0, 0});
        out[k].assign(t, t + 32 * 1024);
      }
      auto diff = std::mismatch(out[0].begin(), out[0].end(), out[1].begin());
      ASSERT_TRUE(diff.first == out[0].end())
          << ec.name << " mode " << mode << ": pixel " << (diff.first - out[0].begin()) % 1024 << ","
          << (diff.first - out[0].begin()) / 1024 << " reference " << *diff.first << " fast " << *diff.second;
    }
  }
}

// ---- Golden images -----------------------------------------------------------------

void draw_both_depth_scene(u16 tp, u16 clut) {
  vtx a[4] = {{12, 4, 0, 0}, {118, 20, 63, 0}, {4, 110, 0, 63}, {108, 124, 63, 63}};
  draw_poly_gt4(make_gt4(a, clut, tp).data(), k_full_clip, {0, 0});
  // The second quad overlaps the first. Its page word gets 0x20, which is blend 1, add, and 0xC0
  // turns on both blending and shading, so one picture covers the opaque and the modulated
  // additive rows.
  vtx b[4] = {{60, 40, 10, 10, 255, 60, 60},
              {126, 60, 50, 10, 60, 255, 60},
              {40, 100, 10, 50, 60, 60, 255},
              {120, 126, 50, 50, 200, 200, 200}};
  draw_poly_gt4(make_gt4(b, clut, static_cast<u16>(tp | 0x20), 0xC0).data(), k_full_clip, {0, 0});
}

TEST_F(RasterTest, GoldenTexturedQuads) {
  load_test_textures();
  struct scene {
    const char* name;
    u16 tp, clut;
  };
  const scene scenes[] = {
      {"quad_4bit", k_tp4, k_clut4}, {"quad_8bit", k_tp8, k_clut8}, {"quad_15bit", k_tp15, 0}};
  for (const scene& s : scenes) {
    for (raster_impl impl : k_impls) {
      SCOPED_TRACE(testing::Message() << s.name << " " << impl_name(impl));
      raster_select(impl);
      reset_render_targets();
      gpu_state.current_target = 0;
      draw_both_depth_scene(s.tp, s.clut);
      // Both implementations are held to the same stored picture, so a golden image cannot hide a
      // difference between them.
      expect_golden(s.name, 128, 128);
    }
  }
}

TEST_F(RasterTest, GoldenShadedQuadsAndBowTie) {
  for (raster_impl impl : k_impls) {
    SCOPED_TRACE(impl_name(impl));
    raster_select(impl);
    reset_render_targets();
    gpu_state.current_target = 0;
    vtx g[4] = {{4, 4, 0, 0, 255, 0, 0},
                {124, 10, 0, 0, 0, 255, 0},
                {10, 120, 0, 0, 0, 0, 255},
                {118, 124, 0, 0, 255, 255, 255}};
    draw_poly_g4(make_g4(g).data(), k_full_clip);
    // The record of an untextured quad has no room for a blend mode, so it is set here for the
    // quad drawn with 0x40 below.
    gpu_state.cur_tpage = 2 << 5;  // subtract
    vtx s[4] = {{30, 30, 0, 0, 80, 80, 0},
                {100, 30, 0, 0, 80, 80, 0},
                {30, 100, 0, 0, 0, 80, 80},
                {100, 100, 0, 0, 0, 80, 80}};
    draw_poly_g4(make_g4(s, 0x40).data(), k_full_clip);
    expect_golden("gouraud_quad", 128, 128);

    reset_render_targets();
    gpu_state.current_target = 0;
    load_test_textures();
    // Corners 0 and 3 on top, 1 and 2 at the bottom: the outline goes down and
    // up twice.
    vtx b[4] = {{8, 8, 0, 0, 255, 0, 0},
                {120, 120, 63, 63, 0, 255, 0},
                {8, 120, 0, 63, 0, 0, 255},
                {120, 8, 63, 0, 255, 255, 0}};
    draw_poly_g4(make_g4(b).data(), k_full_clip);
    // The textured bow tie sits 122 rows below the shaded one, so a single 128 by 256 picture
    // holds both.
    vtx bt[4] = {{8, 130, 0, 0}, {120, 250, 63, 63}, {8, 250, 0, 63}, {120, 130, 63, 0}};
    draw_poly_gt4(make_gt4(bt, k_clut4, k_tp4).data(), k_full_clip, {0, 0});
    expect_golden("bowtie", 128, 256);
  }
}

TEST_F(RasterTest, GoldenFifteenBitStrips) {
  load_test_textures();
  for (raster_impl impl : k_impls) {
    SCOPED_TRACE(impl_name(impl));
    raster_select(impl);
    reset_render_targets();
    gpu_state.current_target = 0;
    // u0 6, u1 249: strips at the multiples of 64, from x 10 to 250.
    vtx a[4] = {{10, 4, 6, 0}, {250, 4, 249, 0}, {10, 60, 6, 100}, {250, 60, 249, 100}};
    draw_poly_gt4(make_gt4(a, 0, k_tp15).data(), k_full_clip, {0, 0});
    // u0 0, u1 255: four strips on consecutive pages, slanted.
    vtx b[4] = {{4, 70, 0, 0}, {240, 80, 255, 0}, {20, 124, 0, 200}, {250, 120, 255, 200}};
    draw_poly_gt4(make_gt4(b, 0, k_tp15).data(), k_full_clip, {0, 0});
    expect_golden("strips_15bit", 256, 128);
  }
}

TEST_F(RasterTest, GoldenOverlaySlotException) {
  load_test_textures();
  // y0 = y3 = y2: monotonous, but split in the stages dre, no2 and rno2.
  vtx c[4] = {{4, 4, 0, 0, 255, 0, 0},
              {64, 124, 32, 63, 0, 255, 0},
              {64, 4, 32, 0, 0, 0, 255},
              {124, 4, 63, 0, 255, 255, 255}};
  auto quad = make_gt4(c, k_clut8, k_tp8, 0x80);
  std::vector<u16> plain;
  // The run without an overlay comes first because its picture is what the final check compares
  // with; the sign test below relies on module_none being negative.
  for (i32 overlay : {module_none, module_dre}) {
    set_slot_overlay(stage_slot, overlay);
    for (raster_impl impl : k_impls) {
      SCOPED_TRACE(impl_name(impl));
      raster_select(impl);
      reset_render_targets();
      gpu_state.current_target = 0;
      draw_poly_gt4(quad.data(), k_full_clip, {0, 0});
      if (overlay < 0)
        plain.assign(render_target(0), render_target(0) + 128 * 1024);
      else
        expect_golden("overlay_exception", 128, 128);
    }
  }
  // Target 0 still holds the last picture, drawn by the fast rasterizer with the overlay in place,
  // and plain holds the fast one without it. They must differ, or the golden image would not show
  // that the overlay has any effect.
  EXPECT_FALSE(std::equal(plain.begin(), plain.end(), render_target(0)));
}

}  // namespace
