// The frame loop's passes, its pump-result handling, and the pacing of
// fast displays, with the guest, the UI and the clock replaced by scripts.
#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/frame_loop.h"
#include "emu/cpu/assembler.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "klvr/log.h"
#include "support/stdout_capture.h"
#include "ui/screen_manager.h"

namespace {

struct loop_script {
  bool in_menus = false;
  u32 pc = 0x090F5E84u;
  u32 fault_on_run = 0;       // the guest faults on this run (1-based), 0 never
  u32 pc_zero_on_run = 0;     // the guest jumps to 0 on this run
  u32 swap_limit = 0;         // swap answers false on this swap, 0 never
  std::deque<i32> pumps;      // what pump_game answers (then 1)
  std::deque<i32> ui_states;  // the run state the UI frame stores (then quit)
  u32 runs = 0, draws = 0, swaps = 0, saves = 0, clears = 0;
  bool faulted = false;
};
loop_script S;

const frame_loop_ops script_ops = {
    [] { return S.in_menus; },
    [] { return S.pc; },
    [] {
      ++S.runs;
      if (S.runs == S.fault_on_run) S.faulted = true;
      if (S.runs == S.pc_zero_on_run) S.pc = 0;
    },
    [] { return S.faulted; },
    [] {},
    [] {
      if (S.pumps.empty()) return 1;
      const i32 r = S.pumps.front();
      S.pumps.pop_front();
      return r;
    },
    [] { ++S.clears; },
    [] {
      ++S.draws;
      if (!S.in_menus) return;
      // Outside the game the UI frame pumps itself.
      const i32 r = S.ui_states.empty() ? 1 : S.ui_states.front();
      if (!S.ui_states.empty()) S.ui_states.pop_front();
      ui_set_run_state(r);
      if (r == 1) ui_set_quit_flag(1);
    },
    [] {
      ++S.swaps;
      return S.swaps != S.swap_limit;
    },
    [] { ++S.saves; },
};

struct loop_case {
  const char* name;
  loop_script script;
  u32 runs, draws, swaps, saves;
};

TEST(FrameLoop, PumpResultsAgainstGuestStepsDrawsSwapsAndSaves) {
  auto game = [](std::deque<i32> pumps) {
    loop_script s;
    s.pumps = std::move(pumps);
    return s;
  };
  auto menus = [](std::deque<i32> ui, std::deque<i32> pumps) {
    loop_script s;
    s.in_menus = true;
    s.ui_states = std::move(ui);
    s.pumps = std::move(pumps);
    return s;
  };
  loop_script pc0 = game({0, 0});
  pc0.pc = 0;
  loop_script pc0_later = game({0, 0, 0});
  pc0_later.pc_zero_on_run = 2;
  loop_script fault = game({0, 0, 0});
  fault.fault_on_run = 2;
  loop_script limit = game({0, 0, 0, 0});
  limit.swap_limit = 2;
  const loop_case cases[] = {
      {"game frames then a quit from the pump", game({0, 0, 1}), 3, 2, 2, 0},
      {"background pumps only, then play, then quit", game({2, 2, 0, 1}), 2, 0, 0, 0},
      {"a quit in the background ends at once", game({2, 1}), 1, 0, 0, 0},
      {"another run state saves and starts a new pass", game({3, 0, 1}), 3, 1, 1, 1},
      {"two other run states: two saves", game({5, 3, 0, 1}), 4, 1, 1, 2},
      {"menus: the UI frame pumps, no guest step", menus({0, 0, 1}, {}), 0, 3, 2, 0},
      {"menus: UI run state 2 skips the swap", menus({2, 0, 1}, {0}), 0, 3, 1, 0},
      {"menus: UI run state 4 saves and starts a new pass", menus({4, 0, 1}, {}), 0, 3, 1, 1},
      {"guest pc 0 before the step ends the run, nothing saved", pc0, 0, 0, 0, 0},
      {"guest pc 0 after a step: that frame is drawn, the next check ends the run", pc0_later, 2, 2, 2, 0},
      {"a guest fault ends the run at once", fault, 2, 1, 1, 0},
      {"the test frame limit ends the run as a quit", limit, 2, 2, 2, 0},
  };
  for (const loop_case& c : cases) {
    SCOPED_TRACE(c.name);
    S = c.script;
    EXPECT_EQ(run_frame_loop(script_ops), 1);
    EXPECT_EQ(S.runs, c.runs);
    EXPECT_EQ(S.draws, c.draws);
    EXPECT_EQ(S.swaps, c.swaps);
    EXPECT_EQ(S.saves, c.saves);
    EXPECT_EQ(S.clears, S.draws);  // every draw is cleared (and paced) first
  }
}

// --- pacing ---

std::vector<u64> g_stamps;
size_t g_stamp_next = 0;
std::vector<u32> g_sleeps;
u32 g_clears = 0;

u64 scripted_stamp() { return g_stamp_next < g_stamps.size() ? g_stamps[g_stamp_next++] : 0; }
void record_sleep(u32 us) { g_sleeps.push_back(us); }
void count_clear() { ++g_clears; }

struct pace_case {
  const char* name;
  f32 reported_rate;  // what the activity reports
  f32 rate;           // the rate the loop takes: at least 60
  u64 last, now;
  u32 sleep;   // microseconds slept (0: no sleep call)
  bool paced;  // the stamp after the clear is kept
};

TEST(FramePacing, RefreshRateAndElapsedTimeAgainstTheSleepMade) {
  const f32 nan = std::nanf("");
  const pace_case cases[] = {
      {"first paced frame: no stamp yet, no sleep", 120.0f, 120.0f, 0, 5000, 0, true},
      {"1 unit elapsed sleeps the rest of 15.66 ms", 120.0f, 120.0f, 1000, 1001, 15650, true},
      {"1565 units elapsed sleeps 10 us", 120.0f, 120.0f, 1000, 2565, 10, true},
      {"1566 units (15.66 ms) elapsed: no sleep", 120.0f, 120.0f, 1000, 2566, 0, true},
      {"a long frame: no sleep", 90.0f, 90.0f, 1000, 900000, 0, true},
      {"the same stamp: no sleep", 120.0f, 120.0f, 7000, 7000, 0, true},
      {"the 32-bit stamp wraps: 272 units elapsed", 120.0f, 120.0f, 0xFFFFFF00u, 0x10u, 12940, true},
      {"61.5 Hz is paced", 61.5f, 61.5f, 1000, 1100, 14660, true},
      {"61 Hz is not paced", 61.0f, 61.0f, 1000, 1100, 0, false},
      {"60 Hz is not paced", 60.0f, 60.0f, 1000, 1100, 0, false},
      {"50 Hz counts as 60: not paced", 50.0f, 60.0f, 1000, 1100, 0, false},
      {"a rate that is not a number counts as 60", nan, 60.0f, 1000, 1100, 0, false},
      {"no rate at all counts as 60", 0.0f, 60.0f, 1000, 1100, 0, false},
      {"a negative rate counts as 60", -120.0f, 60.0f, 1000, 1100, 0, false},
  };
  for (const pace_case& c : cases) {
    SCOPED_TRACE(c.name);
    g_stamps = {c.now, c.now + 3};
    g_stamp_next = 0;
    g_sleeps.clear();
    g_clears = 0;
    frame_pacer pacer{c.last};
    const f32 rate = refresh_rate_at_least_60(c.reported_rate);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(pace_and_clear(pacer, rate, scripted_stamp, record_sleep, count_clear), c.sleep);
    EXPECT_EQ(g_sleeps, c.sleep ? std::vector<u32>{c.sleep} : std::vector<u32>{});
    EXPECT_EQ(g_clears, 1u);
    EXPECT_EQ(pacer.last_stamp, c.paced ? c.now + 3 : c.last);
  }
}

// A stamp is a reading of the monotonic clock in units of 10 us (cut to 32
// bits): it lies between two readings of the test's own, modulo 2^32.
TEST(FramePacing, StampsComeFromTheMonotonicClock) {
  const auto now = [] {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<u64>(ts.tv_sec) * 100000u + static_cast<u64>(ts.tv_nsec) / 10000u;
  };
  const u64 before = now();
  const u64 stamp = clock_stamp_10us();
  const u64 after = now();
  EXPECT_LE((stamp - before) & 0xFFFFFFFFu, after - before) << stamp << " not between " << before << " and "
                                                            << after;
}

}  // namespace

namespace {

// The real interpreter: a load from address 0 is a guest fault, which ends
// the loop at once without another frame or a save.
TEST(FrameLoop, GuestFaultEndsTheRun) {
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  const guest_addr code = 0x08A00000u;
  ASSERT_EQ(mips_assemble_at(code, "lw      R8, $0000(R0)"), 4);
  mips_set_reg(MIPS_PC, code);
  S = loop_script{};
  S.pumps = {0, 0, 0};
  frame_loop_ops ops = script_ops;
  ops.guest_pc = [] { return mips_get_reg(MIPS_PC); };
  ops.guest_run = [] {
    ++S.runs;
    mips_run();
  };
  ops.guest_faulted = mips_faulted;
  test_output::stdout_capture printed;
  EXPECT_EQ(run_frame_loop(ops), 1);
  const std::string out = printed.take();
  EXPECT_NE(out.find("ERROR: "), std::string::npos) << out;
  EXPECT_EQ(S.runs, 1u);
  EXPECT_EQ(S.draws, 0u);
  EXPECT_EQ(S.saves, 0u);
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  EXPECT_FALSE(mips_faulted());
}

}  // namespace

namespace {

// A frame of the menus, where the guest waits, ends a frame of the log's
// repeat count: a line the UI says in every menu frame has its count
// written once the interval has passed, not only at the run's end.
TEST(FrameLoop, AFrameOfTheMenusEndsAFrameOfTheLogsRepeatCount) {
  constexpr u32 frames = log_repeat_interval + 1;
  frame_loop_ops ops = script_ops;
  ops.ui_frame = [] {
    ++S.draws;
    log_warning_once("a line of the menus");
    const i32 r = S.draws < frames ? 0 : 1;
    ui_set_run_state(r);
    if (r == 1) ui_set_quit_flag(1);
  };
  S = loop_script{};
  S.in_menus = true;
  test_output::stdout_capture printed;
  EXPECT_EQ(run_frame_loop(ops), 1);
  EXPECT_EQ(S.runs, 0u);
  EXPECT_EQ(printed.take(),
            "WARNING: a line of the menus\n"
            "WARNING: a line of the menus ... said " + std::to_string(log_repeat_interval - 1) +
                " more times\n"
                "WARNING: a line of the menus ... said 1 more time\n");
}

}  // namespace
