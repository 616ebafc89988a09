// Round trips into native code: a guest loop calling a SYSCALL stub (abs),
// and one calling a function whose first word is hooked, each against the
// same loop calling a plain guest function.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "emu/cpu/assembler.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/hooks.h"
#include "emu/hle/syscalls.h"

namespace {

constexpr guest_addr k_base = 0x08A00000u;
constexpr u32 k_calls = 65536;  // loop count: lui r16, 1

int pass_hook() { return 0; }

enum class callee { plain, syscall, hooked };

void setup(callee c) {
  is_jp_edition = 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  install_syscalls();
  const std::vector<std::string> lines = {
      "lui r16, 1", "jal $08A00024", "addiu r4, r0, -5", "addiu r16, r16, -1", "bne r16, r0, $08A00004",
      "noop", "jr r17", "noop", "noop",
      // the callee at k_base + 36
      c == callee::syscall ? "syscall 1" : "addiu r2, r0, 1", "jr r31", "noop"};
  for (size_t i = 0; i < lines.size(); ++i)
    mips_assemble_at(k_base + 4 * static_cast<u32>(i), lines[i].c_str());
  if (c == callee::hooked) mips_add_hook(k_base + 36, pass_hook, -1);
  mips_cpu.gpr[17] = 0;
}

void round_trip(benchmark::State& state, callee c) {
  setup(c);
  for (auto _ : state) mips_call(k_base);
  if (mips_faulted()) state.SkipWithError("guest fault");
  state.counters["per_call"] = benchmark::Counter(static_cast<double>(k_calls) * state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GuestCallRoundTrip(benchmark::State& s) { round_trip(s, callee::plain); }
void BM_SyscallRoundTrip(benchmark::State& s) { round_trip(s, callee::syscall); }
void BM_HookRoundTrip(benchmark::State& s) { round_trip(s, callee::hooked); }

BENCHMARK(BM_GuestCallRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyscallRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HookRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
