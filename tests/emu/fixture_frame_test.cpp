// The fixture game's picture: its uploads, ordering table and environments
// through the graphics calls give the same frame in both editions, equal to
// the golden image; game-run writes that frame as a PNG.
#include <fstream>
#include <iterator>

#include "emu/asset_paths.h"
#include "emu/game_tables.h"
#include "emu/gpu.h"
#include "emu/syscalls.h"
#include "gfx_fixture.h"

#ifdef FIXTURE_DATA
namespace {

// Loads one edition's main program into guest memory, runs it for a fixed number of frames and
// then checks the palette cache, video memory, display state and finished picture. The machine is
// reset before the module is copied in, and the tables and system calls are in place before the
// first mips_run. A second test starts game-run as a separate process and reads back the header of
// the PNG it wrote.
constexpr u32 k_frames = 5;

// The 64-byte header is copied along with the body, so the entry is load + 64. With 0x1000 and
// 0x200 in the words at 12 and 16, size is 0x1240, and bss is zeroed from load + 0x1240. On false,
// entry is left as it was.
bool load_main_program(const std::string& path, guest_addr& entry) {
  std::ifstream f(path, std::ios::binary);
  std::vector<u8> file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (file.size() < 64) return false;
  const guest_addr load = klvr::load_le32(&file[8]);
  const u32 size = 64 + klvr::load_le32(&file[12]) + klvr::load_le32(&file[16]);
  const u32 bss = klvr::load_le32(&file[20]);
  if (size > file.size() || !guest_range_ok(load, size + bss)) return false;
  std::memcpy(guest_ptr(load), file.data(), size);
  std::memset(guest_ptr(load + size), 0, bss);
  entry = load + 64;
  return true;
}

class FixtureFrame : public ::testing::TestWithParam<int> {};

TEST_P(FixtureFrame, MatchesGoldenImage) {
  const bool jp = GetParam() != 0;
  gfx_reset();
  is_jp_edition = jp ? 1 : 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  guest_addr entry = 0;
  ASSERT_TRUE(load_main_program(std::string(FIXTURE_DATA) + "/assets/pspbin/" + (jp ? "jp" : "eu") + "/qor.bin",
                                entry));
  set_asset_base_dir(std::string(FIXTURE_DATA) + "/");  // the modules it loads
  // Capture starts before the tables load, so a message from loading them fails the empty-output
  // check just as one from a frame does.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(load_game_tables(std::string(FIXTURE_DATA) + "/assets/tables/game_tables.txt"));
  install_syscalls();
  clut_cache_empty();
  gpu_reset();
  mips_set_reg(MIPS_RA, 0);
  mips_set_reg(MIPS_PC, entry);
  // PC is set once, before the loop; each mips_run carries on from where the last one stopped.
  for (u32 f = 0; f < k_frames; ++f) {
    mips_run();
    ASSERT_FALSE(mips_faulted()) << "frame " << f + 1;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  clear_game_tables();

  // The 256-colour table entered the cache, converted; the upper-half
  // upload landed at (800, 256).
  ASSERT_NE(clut_cache_find(0, 480), nullptr);
  // The same entry reads 0x8001 here and 0x8000 in video memory, so the conversion shows in the
  // cached copy alone.
  EXPECT_EQ(clut_cache_find(0, 480)[0x40], 0x8001);
  EXPECT_EQ(*vram_pixel_ptr(0x40, 480), 0x8000);
  EXPECT_EQ(*vram_pixel_ptr(800 + 5, 256 + 7), *vram_pixel_ptr(768 + 5, 7));
  EXPECT_EQ(disp_width(), 256);
  EXPECT_EQ(current_target, 0u);
  expect_golden("fixture_game_frame5", 256, 240);
}

INSTANTIATE_TEST_SUITE_P(Editions, FixtureFrame, ::testing::Values(1, 0),
                         [](const auto& i) { return std::string(i.param ? "Japanese" : "Other"); });

TEST(GameRunPng, WritesTheFrame) {
  const std::string out = std::string(KLVR_BINARY_DIR) + "/fixture_frame_test.png";
  // A PNG left by an earlier run would otherwise let the checks below pass without a new one.
  std::remove(out.c_str());
  const std::string cmd =
      std::string(GAME_RUN_PATH) + " --frames 5 --png " + out + " " + FIXTURE_DATA + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  FILE* f = std::fopen(out.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a nonzero value, which fails the assertion, so
  // this must come before the calls that read.
  ASSERT_FALSE(setjmp(png_jmpbuf(png)));
  png_init_io(png, f);
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 256u);
  EXPECT_EQ(png_get_image_height(png, info), 240u);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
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
