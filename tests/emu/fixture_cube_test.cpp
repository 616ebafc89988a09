// The fixture game's rotating cube: compiled guest code passing eleven
// arguments (three on the stack) to the geometry library, its front faces as
// textured quads on the ordering table. Frame 12 equals the golden image in
// both editions, and the game's own checks of what the calls gave back all
// pass.
#include <fstream>
#include <iterator>

#include "emu/asset_paths.h"
#include "emu/game_tables.h"
#include "emu/gpu.h"
#include "emu/syscalls.h"
#include "gfx_fixture.h"

#ifdef FIXTURE_DATA
namespace {

constexpr u32 k_frames = 12;
constexpr guest_addr k_status = 0x090FF000u;  // magic, failures, first failure, checks, frames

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

class FixtureCube : public ::testing::TestWithParam<int> {};

TEST_P(FixtureCube, Frame12MatchesGoldenImageAndChecksPass) {
  const bool jp = GetParam() != 0;
  gfx_reset();
  is_jp_edition = jp ? 1 : 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  guest_addr entry = 0;
  ASSERT_TRUE(load_main_program(std::string(FIXTURE_DATA) + "/assets/pspbin/" + (jp ? "jp" : "eu") + "/qor.bin",
                                entry));
  set_asset_base_dir(std::string(FIXTURE_DATA) + "/");
  testing::internal::CaptureStdout();
  ASSERT_TRUE(load_game_tables(std::string(FIXTURE_DATA) + "/assets/tables/game_tables.txt"));
  install_syscalls();
  clut_cache_empty();
  gpu_reset();
  mips_set_reg(MIPS_RA, 0);
  mips_set_reg(MIPS_PC, entry);
  for (u32 f = 0; f < k_frames; ++f) {
    mips_run();
    ASSERT_FALSE(mips_faulted()) << "frame " << f + 1;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no call refused an argument
  clear_game_tables();
  set_asset_base_dir("");

  EXPECT_EQ(guest_read32(k_status), 0x4D475846u);
  EXPECT_EQ(guest_read32(k_status + 16), k_frames);
  EXPECT_GT(guest_read32(k_status + 12), 0u);
  EXPECT_EQ(guest_read32(k_status + 4), 0u) << "first failed check " << guest_read32(k_status + 8);
  EXPECT_EQ(current_target, 0u);
  expect_golden("fixture_game_cube12", 256, 240);
}

INSTANTIATE_TEST_SUITE_P(Editions, FixtureCube, ::testing::Values(1, 0),
                         [](const auto& i) { return std::string(i.param ? "Japanese" : "Other"); });

}  // namespace
#endif
