// The fixture game's picture: its uploads, ordering table and environments
// through the graphics calls, and its sprite list and two tile layers
// through the render routines that run natively, give the same frame in
// both editions, equal to the golden image; game-run writes that frame as a
// PNG.
#include "emu/fixture_program.h"
#include "emu/game/text_capture_recorder.h"
#include "support/stdout_capture.h"

#ifdef FIXTURE_DATA
namespace {

constexpr u32 k_frames = 5;

class FixtureFrame : public ::testing::TestWithParam<int> {};

TEST_P(FixtureFrame, MatchesGoldenImage) {
#ifdef KLVR_NO_MUSIC_STREAMS
  GTEST_SKIP() << "the fixture game plays music, and this build answers no music calls";
#endif
  const bool jp = GetParam() != 0;
  test_output::stdout_capture printed;
  ASSERT_TRUE(start_fixture_game(jp));
  text_capture_log().clear();
  for (u32 f = 0; f < k_frames; ++f) {
    mips_run();
    ASSERT_FALSE(mips_faulted()) << "frame " << f + 1;
  }
  EXPECT_EQ(printed.take(), "");
  stop_fixture_game();

  // The 256-colour table entered the cache, converted; the upper-half
  // upload landed at (800, 256).
  ASSERT_NE(clut_cache_find(0, 480), nullptr);
  EXPECT_EQ(clut_cache_find(0, 480)[0x40], 0x8001);
  EXPECT_EQ(*vram_pixel_ptr(0x40, 480), 0x8000);
  EXPECT_EQ(*vram_pixel_ptr(800 + 5, 256 + 7), *vram_pixel_ptr(768 + 5, 7));
  EXPECT_EQ(disp_width(), 256);
  EXPECT_EQ(gpu_state.current_target, 0u);

  // The render routines ran once a frame: the corner box was taken (and
  // hidden) before the entries and checked after them; the pools hold one
  // record of every entry drawn, the tile layers' sprites and the draw modes
  // (six of the entries, 24 per layer).
  const render_data_addrs a = render_data();
  EXPECT_EQ(std::string(text_capture_log().begin(), text_capture_log().end()), "ckckckckck");
  EXPECT_EQ(klvr::load_le16(guest_ptr(a.sprite_entries + 9 * sprite_entry_size + 54)), 8u);
  auto counter = [&](const render_pool& p) { return guest_read32(a.counters + 4 * p.counter); };
  EXPECT_EQ(counter(pool_draw_mode), 7u + 2 * 24);
  EXPECT_EQ(counter(pool_poly_gt4), 1u);
  EXPECT_EQ(counter(pool_poly_g4), 1u);
  EXPECT_EQ(counter(pool_poly_gt3), 1u);
  EXPECT_EQ(counter(pool_line_g), 1u);
  EXPECT_EQ(counter(pool_tile), 2u);
  EXPECT_EQ(counter(pool_sprt), 2u);
  EXPECT_EQ(counter(pool_draw_env), 1u);
  EXPECT_GT(counter(pool_sprt16), 40u);
  expect_golden("fixture_game_frame5", 256, 240);
}

INSTANTIATE_TEST_SUITE_P(Editions, FixtureFrame, ::testing::Values(1, 0),
                         [](const auto& i) { return std::string(i.param ? "Japanese" : "Other"); });

TEST(GameRunPng, WritesTheFrame) {
  const std::string out = std::string(KLVR_BINARY_DIR) + "/fixture_frame_test.png";
  std::remove(out.c_str());
  const std::string cmd =
      std::string(GAME_RUN_PATH) + " --frames 5 --png " + out + " " + FIXTURE_DATA + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  FILE* f = std::fopen(out.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  ASSERT_FALSE(setjmp(png_jmpbuf(png)));
  png_init_io(png, f);
  png_read_info(png, info);
  ASSERT_EQ(png_get_image_width(png, info), 256u);
  ASSERT_EQ(png_get_image_height(png, info), 240u);
  ASSERT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
  // The same picture as the golden frame: game-run hooks the render
  // routines as the application does. Without the overlays nothing hides
  // the game's own corner box, so the picture differs there.
#ifdef KLVR_NO_TEXT_OVERLAYS
  const bool compare = false;
#else
  const bool compare = true;
#endif
  std::vector<u16> want;
  i32 gw = 0, gh = 0;
  ASSERT_TRUE(read_png(std::string(KLVR_SOURCE_DIR) + "/tests/golden/fixture_game_frame5.png", want, gw, gh));
  ASSERT_EQ(gw * gh, 256 * 240);
  std::vector<u8> row(256 * 3);
  size_t bad = 0;
  for (u32 y = 0; y < 240; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (u32 x = 0; x < 256; ++x) {
      const u8* p = &row[3 * x];
      const u16 c = static_cast<u16>((p[0] >> 3) | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
      bad += c != (want[y * 256 + x] & 0x7FFF);
    }
  }
  if (compare) {
    EXPECT_EQ(bad, 0u);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  // An unwritable path is an error.
  EXPECT_NE(std::system((std::string(GAME_RUN_PATH) + " --frames 1 --png /nonexistent/x.png " + FIXTURE_DATA +
                         " > /dev/null 2>&1")
                            .c_str()),
            0);
}

}  // namespace
#endif
