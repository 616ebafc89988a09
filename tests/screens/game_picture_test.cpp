// The game picture: the 5-5-5 to 5-6-5 conversion, the rows shown per
// touch layout, the placeholder box, the display size, and the touch mask
// of the controls sheet the HUD asks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/vram.h"
#include "screens/game_picture.h"
#include "shell/hud/hud.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "support/test_images.h"
#include "ui/image.h"

namespace {

// The per-pixel rule: red from bits 0-4, blue from 10-14, green the five
// console bits followed by the top red bit, the mask bit dropped.
u16 reference_pixel(u16 p) {
  const u32 r = p & 31, g = (p >> 5) & 31, b = (p >> 10) & 31;
  return static_cast<u16>(r << 11 | ((g << 1) | (r >> 4)) << 5 | b);
}

TEST(GamePicture, ConversionTable) {
  const std::pair<u16, u16> rows[] = {
      {0x001F, 0xF820},  // full red also sets the lowest green bit
      {0x03E0, 0x07C0},  // pure green
      {0x7C00, 0x001F},  // pure blue
      {0x0010, 0x8020},  // red bit 4 alone
      {0x8000, 0x0000},  // the mask bit alone
      {0xFFFF, 0xFFFF}, {0x0000, 0x0000},
  };
  for (auto [in, out] : rows) {
    EXPECT_EQ(convert_pixel(in), out) << std::hex << in;
    EXPECT_EQ(reference_pixel(in), out) << std::hex << in;
  }
  std::mt19937 rng(12);
  for (int i = 0; i < 20000; ++i) {
    const u32 word = rng();
    const u32 pair = convert_pixel_pair(word);
    ASSERT_EQ(pair & 0xFFFF, reference_pixel(static_cast<u16>(word))) << std::hex << word;
    ASSERT_EQ(pair >> 16, reference_pixel(static_cast<u16>(word >> 16))) << std::hex << word;
  }
}

TEST(GamePicture, RowsOfAnyWidthAreConvertedWhole) {
  std::mt19937 rng(3);
  for (i32 w : {1, 2, 3, 255, 256, 257}) {
    SCOPED_TRACE(w);
    const i32 h = 3, stride = 300;
    std::vector<u16> src(static_cast<size_t>(stride) * h);
    for (u16& p : src) p = static_cast<u16>(rng());
    std::vector<u16> out(static_cast<size_t>(w) * h + 1, 0xBEEF);
    convert_display(src.data(), stride, w, h, out.data());
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x)
        ASSERT_EQ(out[static_cast<size_t>(y) * w + x],
                  reference_pixel(src[static_cast<size_t>(y) * stride + x]))
            << x << "," << y;
    EXPECT_EQ(out.back(), 0xBEEF);  // nothing written past the picture
  }
}

TEST(GamePicture, RowsShownPerTouchLayout) {
  struct row {
    i32 w, h, layout;
    std::array<i32, 4> shown;
  };
  const std::array<i32, 4> cropped = {0, 20, 256, 227}, whole = {0, 0, 256, 240};
  const row rows[] = {
      {256, 240, 0, whole},
      {256, 240, 1, cropped},
      {256, 240, 2, cropped},
      {256, 240, 3, whole},
      {256, 240, 4, cropped},
      {256, 240, 5, cropped},
      {256, 240, 6, cropped},
      {256, 240, 7, whole},
      {256, 240, 8, cropped},
      {256, 240, 9, cropped},
      {320, 240, 4, {0, 0, 320, 240}},
      {256, 224, 4, {0, 0, 256, 224}},
  };
  for (const row& r : rows) {
    std::array<i32, 4> s{};
    game_picture_source(r.w, r.h, r.layout, s.data());
    EXPECT_EQ(s, r.shown) << r.w << "x" << r.h << " layout " << r.layout;
  }
  for (i32 bad : {-1, 10}) {
    test_output::stdout_capture printed;
    std::array<i32, 4> s{};
    game_picture_source(256, 240, bad, s.data());
    EXPECT_EQ(printed.take(), "game: " + std::to_string(bad) + "\n");
    EXPECT_EQ(s, whole);
  }
}

TEST(GamePicture, PlaceholderBox) {
  struct row {
    std::array<i32, 4> window, box;
  };
  const row rows[] = {
      {{0, 0, 1024, 512}, {171, 0, 853, 512}},  // 682 x 512
      {{0, 0, 600, 1000}, {0, 275, 600, 725}},  // 600 x 450
      {{0, 0, 640, 480}, {0, 0, 640, 480}},
      {{100, 50, 1124, 562}, {271, 50, 953, 562}},
  };
  for (const row& r : rows) {
    std::array<i32, 4> b{};
    game_placeholder_box(r.window.data(), b.data());
    EXPECT_EQ(b, r.box);
  }
}

TEST(GamePicture, DisplaySizeIsClampedToTargetZero) {
  struct row {
    i32 w, h, out_w, out_h;
  };
  const row rows[] = {{256, 240, 256, 240}, {2000, 240, 1024, 240}, {256, 600, 256, 256},
                      {0, 240, 0, 0},       {-4, 240, 0, 0},        {256, -1, 0, 0}};
  for (const row& r : rows) {
    klvr::store_le16(gpu_state.disp_env + 4, static_cast<u16>(r.w));
    klvr::store_le16(gpu_state.disp_env + 6, static_cast<u16>(r.h));
    i32 w = -7, h = -7;
    game_display_size(w, h);
    EXPECT_EQ(w, r.out_w) << r.w << "x" << r.h;
    EXPECT_EQ(h, r.out_h) << r.w << "x" << r.h;
  }
}

TEST(GamePicture, MaskSheetHit) {
  set_mask_sheet(nullptr);
  EXPECT_TRUE(mask_sheet_hit(5, 5));  // no mask: every point counts
  EXPECT_TRUE(mask_sheet_hit(-100, 1 << 30));

  // 13 x 3 (an odd width; rows padded to 4 bytes), bits set at x = y + 9
  // and x = 0.
  const auto bmp =
      test_images::make_bmp(13, 3, 1, false, [](i32 x, i32 y) -> u32 { return x == y + 9 || x == 0; });
  {
    const test_files::scratch_dir dir("mask");
    set_mask_sheet(load_image(dir.file("mask.bmp", bmp).c_str(), 1));
  }
  ASSERT_NE(get_mask_sheet(), nullptr);
  EXPECT_EQ(get_mask_sheet()->stride, 4u);
  for (i32 y = 0; y < 3; ++y)
    for (i32 x = 0; x < 13; ++x) EXPECT_EQ(mask_sheet_hit(x, y), x == y + 9 || x == 0) << x << "," << y;
  // x 9 tests bit 64 of byte 1 of its row.
  EXPECT_EQ(get_mask_sheet()->pixels[1] & 0x40, 0x40);
  for (auto [x, y] : {std::pair{-1, 0}, {13, 0}, {31, 0}, {0, 3}, {0, -1}, {1 << 30, 1}})
    EXPECT_FALSE(mask_sheet_hit(x, y)) << x << "," << y;
  set_mask_sheet(nullptr);
}

// The fixture's touch mask of the controls sheet follows the controls'
// shapes: the round jump button's corner and the sheet's empty places do
// not count; the HUD asks the game screen's mask.
TEST(HudTouchMask, FixtureMaskFollowsTheControls) {
  set_mask_sheet(load_image(KLVR_BINARY_DIR "/fixture-data/assets/ui/game/mask_sheet.bmp", 1));
  ASSERT_NE(get_mask_sheet(), nullptr);
  EXPECT_EQ(get_mask_sheet()->width, 528);
  hud_set_mask_query(mask_sheet_hit);
  const struct {
    i32 x, y;
    bool hit;
  } rows[] = {{0, 160, false},   {32, 192, true},  {6, 166, false}, {256, 160, true}, {200, 104, false},
              {527, 479, false}, {390, 40, false}, {528, 0, false}, {-1, 0, false}};
  for (const auto& r : rows) EXPECT_EQ(hud_mask_hit(r.x, r.y), r.hit) << r.x << "," << r.y;
  hud_set_mask_query(nullptr);
  EXPECT_TRUE(hud_mask_hit(0, 160)) << "no mask: every point counts";
  set_mask_sheet(nullptr);
}

// A touch lands on a control through the sheet cell it is hit-tested with
// (its plain picture): the middle of every such cell is inside the mask.
TEST(HudTouchMask, EveryControlCanBeTouchedInItsMiddle) {
  set_mask_sheet(load_image(KLVR_BINARY_DIR "/fixture-data/assets/ui/game/mask_sheet.bmp", 1));
  ASSERT_NE(get_mask_sheet(), nullptr);
  for (i32 e = 0; e <= 37; ++e) {
    i32 s[4];
    hud_element_sprite(e, 0, s);
    if (s[2] <= s[0] || s[3] <= s[1]) continue;
    EXPECT_TRUE(mask_sheet_hit((s[0] + s[2]) / 2, (s[1] + s[3]) / 2))
        << "element " << e << " at " << s[0] << "," << s[1] << " to " << s[2] << "," << s[3];
  }
  set_mask_sheet(nullptr);
}

}  // namespace
