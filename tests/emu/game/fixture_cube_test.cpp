// The fixture game's rotating cube: compiled guest code passing eleven
// arguments (three on the stack) to the geometry library, its front faces as
// textured quads on the ordering table. Frame 12 equals the golden image in
// both editions, and the game's own checks of what the calls gave back all
// pass.
#include "emu/fixture_program.h"
#include "support/stdout_capture.h"

#ifdef FIXTURE_DATA
namespace {

constexpr u32 k_frames = 12;
constexpr guest_addr k_status = fixture_status_addr;

class FixtureCube : public ::testing::TestWithParam<int> {};

TEST_P(FixtureCube, Frame12MatchesGoldenImageAndChecksPass) {
#ifdef KLVR_NO_MUSIC_STREAMS
  GTEST_SKIP() << "the fixture game plays music, and this build answers no music calls";
#endif
  const bool jp = GetParam() != 0;
  test_output::stdout_capture printed;
  ASSERT_TRUE(start_fixture_game(jp));
  for (u32 f = 0; f < k_frames; ++f) {
    mips_run();
    ASSERT_FALSE(mips_faulted()) << "frame " << f + 1;
  }
  EXPECT_EQ(printed.take(), "");  // no call refused an argument
  stop_fixture_game();

  EXPECT_EQ(guest_read32(k_status), 0x4D475846u);
  EXPECT_EQ(guest_read32(k_status + 16), k_frames);
  EXPECT_GT(guest_read32(k_status + 12), 0u);
  EXPECT_EQ(guest_read32(k_status + 4), 0u) << "first failed check " << guest_read32(k_status + 8);
  EXPECT_EQ(gpu_state.current_target, 0u);
  expect_golden("fixture_game_cube12", 256, 240);
}

INSTANTIATE_TEST_SUITE_P(Editions, FixtureCube, ::testing::Values(1, 0),
                         [](const auto& i) { return std::string(i.param ? "Japanese" : "Other"); });

}  // namespace
#endif
