// The fixture game in both editions: 600 frames, one yield per frame,
// every library call it makes answered and checked by the game itself.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "emu/cpu/assembler.h"
#include "emu/fixture_program.h"
#include "emu/hle/library_calls.h"
#include "emu/told_in_log.h"
#include "support/scratch_dir.h"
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

// A main program that calls strlen with a bad pointer ten times, then
// returns to address 0 before any frame step: every call's line is in the
// log, written or counted (the lines held back at the end of the run).
TEST(GameRun, EveryFailingCallIsToldWhenTheRunEndsBeforeAFrameStep) {
  constexpr guest_addr load = 0x08A00000u, text = load + 64;
  const char* const lines[] = {
      "addu r17, r31, r0",  // the return to 0
      "lui r4, $FFFF",      // no string there
      "addiu r16, r0, 10",
      "jal $08A00068",  // loop: strlen, the word after the last line
      "noop",
      "addiu r16, r16, -1",
      "bne r16, r0, $08A0004C",
      "noop",
      "jr r17",
      "noop",
  };
  std::vector<u8> module(64 + 4 * (std::size(lines) + 1), 0);
  klvr::store_le32(module.data() + 8, load);
  klvr::store_le32(module.data() + 12, static_cast<u32>(module.size() - 64));
  for (size_t i = 0; i <= std::size(lines); ++i) {
    const guest_addr at = text + static_cast<u32>(4 * i);
    const char* line = i < std::size(lines) ? lines[i] : "syscall 9";  // at $08A00068
    ASSERT_EQ(mips_assemble(mips_cpu, line, mips_code_ptr{at, module.data() + 64 + 4 * i}), 4) << line;
  }
  const test_files::scratch_dir data("game-run");
  data.file("assets/pspbin/eu/qor.bin", module);
  const run_result r = run(data.dir());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(times_told(r.out,
                       "WARNING: strlen (system call 9): no string inside guest memory at guest address "
                       "FFFF0000 (pc 08A00068); call ignored"),
            10u)
      << r.out;
}

}  // namespace
#endif
