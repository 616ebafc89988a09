// The watch over a running guest: the step limit that ends a guest which
// never gives the frame back, the stop check that ends it on a quit
// request, and the line of a run that reaches memory no module filled.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "emu/cpu_fixture.h"
#include "emu/hle/hooks.h"
#include "klvr/log.h"
#include "support/stdout_capture.h"

namespace {

int plain_syscall(MIPS_machine&, u32) { return 0; }

// A hook at the code base that jumps back to its own address.
int hook_to_itself() {
  mips_set_reg(MIPS_PC, k_code_base);
  return 1;
}

// A system call whose handler runs the loop at the data base as a call.
int syscall_runs_inner_loop(MIPS_machine&, u32) {
  mips_call(k_data_base);
  return 0;
}

int g_checks = 0;
bool g_stop_answer = false;
bool counting_stop_check() {
  ++g_checks;
  return g_stop_answer;
}

void record_break0() {}

class run_watch : public testing::Test {
 protected:
  void SetUp() override {
    fresh_cpu();
    mips_set_syscall_handler(plain_syscall);
    mips_set_origin("the program \"qor.bin\"");
    g_checks = 0;
    g_stop_answer = false;
  }
  void TearDown() override {
    mips_set_stop_check(nullptr);
    mips_set_step_limit(0);
    mips_set_origin("");
    mips_set_syscall_handler(nullptr);
    mips_set_break0_handler(nullptr);
    fresh_cpu();
  }

  // Runs the code base as a call; stdout of the run.
  std::string call_code() {
    test_output::stdout_capture printed;
    mips_call(k_code_base);
    return printed.take();
  }
};

// Every way guest code can turn round without giving the frame back ends at
// the step limit, with one line that names the count, the program counter
// and where the code came from.
TEST_F(run_watch, EveryKindOfEndlessLoopEndsAtTheStepLimit) {
  struct loop_case {
    const char* name;
    std::vector<std::string> code;
    bool hook;  // a hook at the code base that jumps to itself
  };
  const loop_case cases[] = {
      {"a branch to itself", {"beq r0, r0, @0", "noop"}, false},
      {"a likely branch", {"addiu r2, r2, 1", "bnel r2, r0, @0", "noop"}, false},
      {"a link branch", {"bgezal r0, @0", "noop"}, false},
      {"a jump", {"addiu r2, r2, 1", "j @0", "noop"}, false},
      {"a jump and link", {"jal @0", "noop"}, false},
      {"a register jump", {"lui r5, $08A0", "jr r5", "noop"}, false},
      {"a register jump and link", {"lui r5, $08A0", "jalr r6, r5", "noop"}, false},
      {"a system call returning to itself", {"lui r31, $08A0", "syscall 5"}, false},
      {"a hook jumping to itself", {"noop"}, true},
  };
  for (const loop_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_cpu();
    mips_set_syscall_handler(plain_syscall);
    mips_set_step_limit(1000);
    assemble_snippet(c.code);
    if (c.hook) {
      mips_hook h{k_code_base,
                  0,
                  -1,
                  hook_to_itself,
                  mips_cpu.next_hook_index++,
                  klvr::load_le32(guest_ptr(k_code_base))};
      mips_cpu.hooks.push_back(h);
      klvr::store_le32(guest_ptr(k_code_base), hook_break_word(h.index));
    }
    const std::string out = call_code();
    EXPECT_TRUE(mips_faulted());
    EXPECT_FALSE(mips_stopped());
    // The count stops at the first watch point at or past the limit (a
    // hook's call counts as its cost).
    const u64 work = mips_work(mips_cpu);
    EXPECT_GE(work, 1000u);
    EXPECT_LE(work, 1000u + hook_base_cost + 4);
    char want[160];
    std::snprintf(want, sizeof want,
                  "ERROR: the guest ran %llu instructions without reaching its frame step (pc %08X); it came "
                  "from the program \"qor.bin\"\n",
                  static_cast<unsigned long long>(work), mips_get_reg(MIPS_PC));
    EXPECT_EQ(out, want);
    const u32 pc = mips_get_reg(MIPS_PC);
    EXPECT_TRUE(pc >= k_code_base && pc < k_code_base + 4 * c.code.size()) << std::hex << pc;
  }
}

// The limit counts one span of guest code: from a run's start (mips_run,
// or a call from outside any run), across the runs nested in it.
TEST_F(run_watch, TheLimitCountsEachSpanOfGuestCodeWithTheRunsNestedInIt) {
  // 200 turns of two instructions, then the return: about 400 a call.
  const std::vector<std::string> counted_loop = {
      "addiu r4, r0, 200", "addiu r4, r4, -1", "bne r4, r0, @1", "noop", "jr r31", "noop"};
  mips_set_step_limit(1000);
  assemble_snippet(counted_loop);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(mips_call(k_code_base)) << "call " << i;
  EXPECT_FALSE(mips_faulted()) << "each call is a span of its own";

  // A run of about 400 that makes a system call whose handler calls about
  // 400 more, and then about 400 again: over 1000 in all, but under it
  // after the nested run. Alone it is under 2000.
  const std::vector<std::string> outer = {"addu r16, r31, r0",
                                          "addiu r4, r0, 200",
                                          "addiu r4, r4, -1",
                                          "bne r4, r0, @2",
                                          "noop",
                                          "lui r31, $08A0",
                                          "ori r31, r31, $0020",  // RA: the word after the call
                                          "syscall 7",
                                          "addiu r4, r0, 200",
                                          "addiu r4, r4, -1",
                                          "bne r4, r0, @9",
                                          "noop",
                                          "jr r16",
                                          "noop"};
  for (const u64 limit : {u64{2000}, u64{1000}}) {
    SCOPED_TRACE(limit);
    fresh_cpu();
    mips_set_step_limit(limit);
    assemble_snippet(counted_loop, k_data_base);
    assemble_snippet(outer);
    mips_set_syscall_handler(syscall_runs_inner_loop);
    const std::string out = call_code();
    EXPECT_EQ(mips_faulted(), limit == 1000) << out;
    EXPECT_EQ(out.find("ERROR: the guest ran ") != std::string::npos, limit == 1000) << out;
  }
}

// Above the watch interval the limit is still met where it stands, and the
// stop check is asked at each watch point: a check that says no lets the
// run go on.
TEST_F(run_watch, AStopCheckThatSaysNoLetsTheRunGoOnToTheLimit) {
  mips_set_step_limit(mips_watch_interval + 100);
  mips_set_stop_check(counting_stop_check);
  assemble_snippet({"beq r0, r0, @0", "noop"});
  const std::string out = call_code();
  EXPECT_TRUE(mips_faulted());
  EXPECT_EQ(g_checks, 2) << "asked at the interval and at the limit";
  EXPECT_GE(mips_cpu.insn_count, mips_watch_interval + 100);
  EXPECT_LE(mips_cpu.insn_count, mips_watch_interval + 102);
  EXPECT_NE(out.find("ERROR: the guest ran "), std::string::npos) << out;
}

// A run far shorter than the interval (any frame of the game) never
// calls the stop check.
TEST_F(run_watch, AShortRunNeverAsksTheStopCheck) {
  mips_set_stop_check(counting_stop_check);
  g_stop_answer = true;
  assemble_snippet({"addiu r4, r0, 1000", "addiu r4, r4, -1", "bne r4, r0, @1", "noop", "jr r31", "noop"});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(mips_call(k_code_base));
  EXPECT_EQ(g_checks, 0);
  EXPECT_FALSE(mips_stopped());
}

// A stop request ends the run without a fault or a line, and every later
// run returns at once, across a reset too (a reboot inside the stopped
// run runs nothing), until a check is set again.
TEST_F(run_watch, AStopRequestEndsTheRunAndEveryLaterOne) {
  mips_set_step_limit(1000);
  mips_set_stop_check(counting_stop_check);
  g_stop_answer = true;
  assemble_snippet({"addiu r2, r2, 1", "beq r0, r0, @0", "noop"});
  const std::string out = call_code();
  EXPECT_EQ(g_checks, 1);
  EXPECT_TRUE(mips_stopped());
  EXPECT_FALSE(mips_faulted());
  EXPECT_EQ(out, "");
  const u32 turns = mips_get_reg(2);
  EXPECT_FALSE(mips_call(k_code_base));
  mips_set_reg(MIPS_PC, k_code_base);
  mips_run();
  EXPECT_EQ(mips_get_reg(2), turns) << "a stopped guest runs no more";

  fresh_cpu();
  assemble_snippet({"addiu r2, r0, 9", "jr r31", "noop"});
  EXPECT_FALSE(mips_call(k_code_base));
  EXPECT_TRUE(mips_stopped()) << "a reset keeps the stop";
  mips_set_stop_check(nullptr);
  EXPECT_TRUE(mips_call(k_code_base));
  EXPECT_EQ(mips_get_reg(2), 9u);
}

// A hook that logs a line each time it runs, the guest turning round to it:
// each call counts as its cost and its line, so a quit request is seen at
// the first watch point and the limit ends the loop after that work.
int g_hook_turns = 0;
int hook_logging_to_itself() {
  ++g_hook_turns;
  log_warning("a hook that writes a line each time");
  mips_set_reg(MIPS_PC, k_code_base);
  return 1;
}

TEST_F(run_watch, AHookThatLogsEveryTimeMeetsTheStopCheckAndTheLimitAfterItsWork) {
  constexpr u64 per_turn = hook_base_cost + log_line_cost;
  for (bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "a quit request" : "the step limit");
    fresh_cpu();
    mips_set_syscall_handler(plain_syscall);
    mips_set_step_limit(quit ? 0 : u64{1} << 20);
    mips_set_stop_check(quit ? counting_stop_check : nullptr);
    g_stop_answer = true;
    g_checks = 0;
    g_hook_turns = 0;
    assemble_snippet({"noop"});
    mips_add_hook(k_code_base, hook_logging_to_itself, -1);
    const std::string out = call_code();
    EXPECT_EQ(mips_stopped(), quit);
    EXPECT_EQ(mips_faulted(), !quit);
    EXPECT_EQ(g_checks, quit ? 1 : 0);
    const u64 span = quit ? mips_watch_interval : u64{1} << 20;
    EXPECT_LE(static_cast<u64>(g_hook_turns), span / per_turn + 1);
    EXPECT_GE(mips_work(mips_cpu), span);
    EXPECT_EQ(out.find("ERROR: ") != std::string::npos, !quit);
  }
}

// Execution that reaches memory no module filled says where, in one line,
// before the exit action; a replaced action that returns ends the run as
// that fault.
TEST_F(run_watch, BreakZeroSaysWhereExecutionWent) {
  mips_set_break0_handler(record_break0);
  assemble_snippet({"lui r5, $08B0", "jr r5", "noop"});
  const std::string out = call_code();
  EXPECT_TRUE(mips_faulted());
  EXPECT_EQ(out,
            "ERROR: execution went to memory no module filled at guest address 08B00000 (pc 08B00000)\n");
}

TEST_F(run_watch, BreakZeroSaysWhereBeforeTheProcessEnds) {
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the lines on stdout, for the matcher
        assemble_snippet({"lui r5, $08B0", "jr r5", "noop"});
        mips_call(k_code_base);
      },
      ::testing::ExitedWithCode(255),
      "ERROR: execution went to memory no module filled at guest address 08B00000 \\(pc 08B00000\\)\n"
      "INFO: Program ended with code -1.");
}

}  // namespace
