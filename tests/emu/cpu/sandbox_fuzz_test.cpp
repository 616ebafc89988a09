// Bounded fuzzing of the guest sandbox: random instruction streams at the
// edges of guest memory, and random system-call programs with edge pointers
// and lengths, each run in a child process of its own (so a guest that loops
// for ever is simply stopped). A run may end in any way the guest chooses —
// cleanly, on a guest fault with its "ERROR: " line, or still looping when
// its time is up — but the host must never crash, and under the sanitizer
// build no report may appear.
//
// The seed is fixed; KLVR_FUZZ_SECONDS sets how long each family runs
// (default 3; CI's sanitizer run gives a minute).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "emu/cpu_fixture.h"
#include "emu/hle/syscalls.h"

namespace {

double fuzz_seconds() {
  const char* s = std::getenv("KLVR_FUZZ_SECONDS");
  const double v = s ? std::atof(s) : 3.0;
  return v > 0 ? v : 3.0;
}

// Guest addresses that sit on the edges of the two regions and outside them.
u32 edge_address(std::mt19937& rng) {
  static const u32 edges[] = {0,           4,           0x0000FFFCu, 0x00010000u, 0x00013FFCu, 0x00014000u,
                              0x088FFFFCu, 0x08900000u, 0x08A00000u, 0x092FFFF0u, 0x092FFFFCu, 0x09300000u,
                              0x09300004u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFCu};
  const u32 base = edges[rng() % (sizeof edges / sizeof edges[0])];
  return base + static_cast<u32>(static_cast<i32>(rng() % 65) - 32);
}

u32 random_value(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0: return edge_address(rng);
    case 1: return rng() % 64;
    case 2: return 0xFFFFFFFFu - rng() % 16;
    default: return static_cast<u32>(rng());
  }
}

// An instruction word: any word, or one of the control, load and store
// opcodes with random fields (these are the ones that move the pc and touch
// memory).
u32 random_word(std::mt19937& rng) {
  static const u32 ops[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x14, 0x15, 0x16, 0x17,
                            0x20, 0x21, 0x23, 0x24, 0x25, 0x28, 0x29, 0x2B, 0x31, 0x39, 0x22, 0x26};
  if (rng() % 3 == 0) return static_cast<u32>(rng());
  u32 w = static_cast<u32>(rng()) & 0x03FFFFFFu;
  const u32 op = ops[rng() % (sizeof ops / sizeof ops[0])];
  if (op == 0x00) {
    static const u32 funct[] = {0x08, 0x09, 0x0C, 0x0D, 0x00, 0x21, 0x1A, 0x1B};
    w = (w & ~0x3Fu) | funct[rng() % (sizeof funct / sizeof funct[0])];
  }
  return (op << 26) | w;
}

// Runs body in a child process with its output thrown away; the child has
// one second. Returns a description of a host failure, or "" when the child
// ended normally or was still running its guest when its time was up.
template <typename F>
std::string in_child(F body) {
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    alarm(1);
    body();
    std::fflush(stdout);
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFSIGNALED(st) && WTERMSIG(st) == SIGALRM) return "";
  if (WIFEXITED(st) && WEXITSTATUS(st) == 0) return "";
  if (WIFSIGNALED(st)) return "killed by signal " + std::to_string(WTERMSIG(st));
  return "exit status " + std::to_string(WEXITSTATUS(st));
}

// A fault must end the run: the interpreter's BREAK 0 action (end the
// process) becomes the end of this child's run.
void quiet_break0() { _exit(0); }

void run_instruction_stream(u32 seed) {
  std::mt19937 rng(seed);
  fresh_cpu();
  mips_set_break0_handler(quiet_break0);
  // The stream's place: the start of RAM, its last words, or the middle.
  static const guest_addr places[] = {0x08900000u, 0x092FFFC0u, 0x08A00000u, 0x00013FC0u};
  const guest_addr at = places[rng() % 4];
  const u32 words = 16;
  for (u32 i = 0; i < words; ++i) {
    const guest_addr a = at + 4 * i;
    if (guest_range_ok(a, 4)) guest_write32(a, random_word(rng));
  }
  for (u32 r = 1; r < 32; ++r) mips_cpu.gpr[r] = random_value(rng);
  mips_cpu.gpr[MIPS_SP] = 0x09200000u;
  mips_cpu.gpr[MIPS_RA] = 0;
  mips_set_reg(MIPS_PC, at);
  mips_run();
}

void run_syscall_program(u32 seed) {
  std::mt19937 rng(seed);
  fresh_cpu();
  mips_set_break0_handler(quiet_break0);
  install_syscalls();
  // Calls 1 to 240 that the game reaches through SYSCALL words, with random
  // arguments, then a jump to 0.
  const guest_addr code = 0x08A00000u;
  u32 pc = code;
  auto emit = [&](u32 w) {
    guest_write32(pc, w);
    pc += 4;
  };
  for (u32 k = 0; k < 12; ++k) {
    for (u32 r = 4; r <= 11; ++r) {
      const u32 v = random_value(rng);
      emit((0x0Fu << 26) | (r << 16) | (v >> 16));                 // lui r, hi
      emit((0x0Du << 26) | (r << 21) | (r << 16) | (v & 0xFFFF));  // ori r, r, lo
    }
    const u32 n = 1 + rng() % syscall_count;
    emit(syscall_word(n));
  }
  emit(0x03E00008u);  // jr ra (ra = 0)
  emit(0);
  mips_cpu.gpr[MIPS_SP] = rng() % 4 ? 0x09200000u : edge_address(rng);
  mips_cpu.gpr[MIPS_RA] = 0;
  mips_set_reg(MIPS_PC, code);
  mips_run();
}

template <typename F>
void fuzz(const char* what, F run) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(fuzz_seconds());
  u32 seed = 1, runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    const std::string failure = in_child([&] { run(seed); });
    ASSERT_EQ(failure, "") << what << ", seed " << seed;
    ++seed;
    ++runs;
  }
  EXPECT_GT(runs, 0u);
}

TEST(SandboxFuzz, RandomInstructionStreamsAtTheEdgesOfGuestMemory) {
  fuzz("instruction stream", run_instruction_stream);
}

TEST(SandboxFuzz, RandomSystemCallProgramsWithEdgeArguments) {
  fuzz("system-call program", run_syscall_program);
}

}  // namespace
