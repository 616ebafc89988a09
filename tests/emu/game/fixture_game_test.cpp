// The fixture game in both editions: 600 frames, one yield per frame,
// every library call it makes answered and checked by the game itself.
#include <cstdio>

#include "emu/fixture_program.h"
#include "emu/hle/library_calls.h"
#include "support/stdout_capture.h"

#ifdef FIXTURE_DATA
namespace {

constexpr guest_addr k_status = fixture_status_addr;

struct status {
  u32 magic, failures, first_failure, checks, frames;
};

status read_status() {
  return {guest_read32(k_status), guest_read32(k_status + 4), guest_read32(k_status + 8),
          guest_read32(k_status + 12), guest_read32(k_status + 16)};
}

class FixtureGame : public ::testing::TestWithParam<int> {};

TEST_P(FixtureGame, Runs600FramesWithOneYieldEach) {
#ifdef KLVR_NO_MUSIC_STREAMS
  GTEST_SKIP() << "the fixture game plays music, and this build answers no music calls";
#endif
  const bool jp = GetParam() != 0;
  test_output::stdout_capture printed;
  ASSERT_TRUE(start_fixture_game(jp));
  EXPECT_EQ(guest_read32(by_edition(0x090E3AC8u, 0x090F5520u)), 0x0000384Cu);

  const u32 frames0 = frame_counter;
  u32 resume = 0;
  for (u32 f = 1; f <= 600; ++f) {
    mips_run();
    ASSERT_FALSE(mips_faulted()) << "frame " << f;
    ASSERT_FALSE(mips_cpu.reached_zero) << "frame " << f;
    ASSERT_EQ(frame_counter, frames0 + f);
    if (f == 1) resume = mips_get_reg(MIPS_PC);
    ASSERT_EQ(mips_get_reg(MIPS_PC), resume) << "frame " << f;  // just after its WaitDrawAndVSync
    ASSERT_EQ(read_status().frames, f);
  }
  const std::string out = printed.take();
  EXPECT_EQ(out, "");  // no damaged table row, no call without its answer
  const status s = read_status();
  EXPECT_EQ(s.magic, 0x4D475846u);
  EXPECT_EQ(s.failures, 0u) << "first failed check " << s.first_failure;
  EXPECT_EQ(s.checks, 21u + 2 * 600 + (600 - 7));  // the cube's from frame 8 on
  stop_fixture_game();
}

INSTANTIATE_TEST_SUITE_P(Editions, FixtureGame, ::testing::Values(1, 0),
                         [](const auto& i) { return std::string(i.param ? "Japanese" : "Other"); });

struct run_result {
  int status;
  std::string out;
};

run_result run(const std::string& args) {
  run_result r{-1, {}};
  FILE* p = popen((std::string(GAME_RUN_PATH) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(GameRun, PrintsOneLinePerFrameStep) {
#ifdef KLVR_NO_MUSIC_STREAMS
  GTEST_SKIP() << "the fixture game plays music, and this build answers no music calls";
#endif
  for (const char* ed : {"", "--jp "}) {
    run_result r = run(std::string("--frames 3 ") + ed + FIXTURE_DATA);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("frame 1: pc=", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nframe 3: pc="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frame_counter=3 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("frame 4"), std::string::npos);
  }
  EXPECT_EQ(run("/nonexistent").status, 1);
  EXPECT_EQ(run("").status, 2);
  EXPECT_EQ(run("--frames x " FIXTURE_DATA).status, 2);
}

}  // namespace
#endif
