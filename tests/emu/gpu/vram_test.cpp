// Video memory helpers, render-target selection and texture-page mapping.
#include "emu/gfx_fixture.h"

namespace {

// Checks the helpers that turn coordinates, target numbers and texture-page words into pointers,
// mostly by comparing them with addresses worked out by hand. The tests write the selection fields
// of the global gpu_state directly and then ask the helpers, so a result depends on the fields set
// just before it. Because that state and the pixels are shared, the fixture resets them before
// each test, and some checks rely on pixels starting at 0.
class VramTest : public ::testing::Test {
 protected:
  void SetUp() override { gfx_reset(); }
};

TEST_F(VramTest, VramSitsAtTheEditionAddress) {
  EXPECT_EQ(reinterpret_cast<u8*>(vram_pixel_ptr(0, 0)), guest_ptr(0x08B42080u));
  // A row is 1024 pixels of 2 bytes, so (3, 2) lies (2 * 1024 + 3) * 2 = 4102 bytes past the base.
  EXPECT_EQ(reinterpret_cast<u8*>(vram_pixel_ptr(3, 2)), guest_ptr(0x08B42080u + (2 * 1024 + 3) * 2));
  is_jp_edition = 1;
  EXPECT_EQ(reinterpret_cast<u8*>(vram_pixel_ptr(0, 0)), guest_ptr(0x08B3DCC0u));
  is_jp_edition = 0;
}

TEST_F(VramTest, CurrentRenderTargetFollowsTargetAndHalf) {
  gpu_state.current_target = 2;
  gpu_state.draw_half = 1;
  // The offset is in bytes: 1024 bytes are 512 pixels, the column where half 1 starts, which
  // leaves 512 columns.
  EXPECT_EQ(reinterpret_cast<u8*>(current_render_target()), reinterpret_cast<u8*>(render_target(2)) + 1024);
  EXPECT_EQ(current_target_extent().w, 512);  // to the end of the rows
  gpu_state.draw_half = 0;
  EXPECT_EQ(current_target_extent().w, 1024);
  gpu_state.current_target = 3;
  EXPECT_EQ(current_render_target(), render_target(3));
  EXPECT_EQ(current_target_extent().h, 64);
  gpu_state.current_target = 4;
  EXPECT_EQ(current_render_target(), nullptr);
  EXPECT_EQ(current_target_extent().w, 0);
}

struct page_case {
  const char* name;
  u32 tp;
  u32 half;
  u8 game_over;
  int target;  // -1: vram
  i32 x, y;    // vram position, or column offset inside the target
};

// In the vram rows the low four bits count columns of 64 and bit 4 adds 256 lines: 0x13 gives 3 *
// 64 = 192 and y 256. Rows matching two rules fix which one wins.
const page_case k_pages[] = {
    {"Page110IsTarget1", 0x0110, 0, 0, 1, 0, 0},
    {"Marker8000IsTarget1", 0x8123, 0, 0, 1, 0, 0},
    {"Marker4000IsTarget3", 0x4000, 0, 0, 3, 0, 0},
    {"Target1WinsOver4000Marker", 0x4110, 0, 0, 1, 0, 0},
    {"Page100IsOtherHalf", 0x0100, 0, 0, 2, 512, 0},
    {"Page100IsOtherHalfOfHalf1", 0x0100, 1, 0, 2, 0, 0},
    {"Page104IsCurrentHalf", 0x0104, 1, 0, 2, 512, 0},
    {"Page104UnderGameOverCacheIsVram", 0x0104, 1, 1, -1, 256, 0},
    {"Marker4000WinsOverPage100", 0x4100, 0, 0, 3, 0, 0},
    {"Page13IsVram192x256", 0x0013, 0, 0, -1, 192, 256},
    {"RateAndDepthBitsIgnoredForVram", 0x01E7, 0, 0, -1, 448, 0},
};

TEST_F(VramTest, TexturePagePtrRules) {
  for (const page_case& c : k_pages) {
    SCOPED_TRACE(c.name);
    gpu_state.draw_half = c.half;
    gpu_state.game_over_cache = c.game_over;
    const u16* want =
        c.target < 0 ? vram_pixel_ptr(c.x, c.y) : render_target(static_cast<u32>(c.target)) + c.x;
    EXPECT_EQ(texture_page_ptr(c.tp), want);
    // A vram page may be read on to the end of guest RAM; a target's page
    // to the end of its buffer.
    texel_source s = texture_page_source(c.tp);
    const u16* end = c.target < 0 ? reinterpret_cast<const u16*>(guest_ptr(guest_ram_start) + guest_ram_size)
                                  : render_target(static_cast<u32>(c.target)) +
                                        render_target_rows(static_cast<u32>(c.target)) * 1024;
    EXPECT_EQ(s.page + s.room, end);
  }
}

TEST_F(VramTest, RowHelpersTouchExactlyTheirPixels) {
  struct fill_case {
    const char* name;
    i32 x, n;
  };
  const fill_case cases[] = {{"OddStart17", 3, 17},
                             {"EvenStart4", 8, 4},
                             {"OddStart1", 5, 1},
                             {"Zero", 10, 0},
                             {"Negative", 10, -3}};
  for (const fill_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (i32 x = 0; x < 40; ++x) *vram_pixel_ptr(x, 7) = 0x1111;
    vram_fill_row({c.x, 7}, 0x8000, c.n);
    for (i32 x = 0; x < 40; ++x)
      EXPECT_EQ(*vram_pixel_ptr(x, 7), x >= c.x && x < c.x + c.n ? 0x8000 : 0x1111) << x;
  }
  // The outer words are guards. Four pixels from column 1020 end exactly at the row's last column,
  // so a write too long would show at (0, 10).
  u16 buf[6] = {0xAAAA, 1, 2, 3, 4, 0xBBBB};
  vram_write_row({1020, 9}, buf + 1, 4);
  EXPECT_EQ(*vram_pixel_ptr(1019, 9), 0);
  EXPECT_EQ(*vram_pixel_ptr(1020, 9), 1);
  EXPECT_EQ(*vram_pixel_ptr(1023, 9), 4);
  EXPECT_EQ(*vram_pixel_ptr(0, 10), 0);
  u16 back[6] = {0xAAAA, 0, 0, 0, 0, 0xBBBB};
  vram_read_row({1020, 9}, back + 1, 4);
  EXPECT_EQ(std::vector<u16>(back, back + 6), std::vector<u16>({0xAAAA, 1, 2, 3, 4, 0xBBBB}));
}

TEST_F(VramTest, ResetClearsTargetsAndSelection) {
  render_target(3)[64 * 1024 - 1] = 5;
  gpu_state.current_target = 3;
  gpu_state.draw_half = 1;
  gpu_state.game_over_cache = 1;
  gpu_state.screenshot_request = {1, 4, 5};
  reset_render_targets();
  EXPECT_EQ(render_target(3)[64 * 1024 - 1], 0);
  // The fields are summed as unsigned values, so one comparison covers all four.
  EXPECT_EQ(gpu_state.current_target + gpu_state.draw_half + gpu_state.game_over_cache +
                gpu_state.screenshot_request.pending,
            0u);
  // Red sits in the low bits: 255 >> 3 = 31, 8 >> 3 = 1 and 16 >> 3 = 2 give 31 + (1 << 5) + (2 <<
  // 10) = 0x083F.
  EXPECT_EQ(rgb_to_555(255, 8, 16), 0x083F);
}

}  // namespace
