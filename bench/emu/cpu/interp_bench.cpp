// Guest instructions per second of the interpreter on compiled programs,
// checked and unchecked, and qemu-mipsel on the same programs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/module_image.h"

// Each name in k_progs becomes three benchmarks that report the same counter, guest_insn_per_s,
// registered by a static initializer before main runs. The two interpreter runs reset the machine
// and place the module anew in each iteration with the timer paused, then add up the instruction
// count the machine kept. The qemu run executes the module once in the interpreter to learn that
// count, then times child processes by the wall clock.
void mips_execute_unchecked_for_bench(MIPS_machine& c);

namespace {

const char* const k_progs[] = {"arith", "memory", "branches", "calls", "float"};

std::vector<u8> read_all(const std::string& path) {
  std::vector<u8> v;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    u8 b[65536];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) v.insert(v.end(), b, b + n);
    std::fclose(f);
  }
  return v;
}

void run_prog(benchmark::State& state, const char* name, bool checked) {
  std::vector<u8> m = read_all(std::string(BENCH_DIR) + "/" + name + ".bin");
  u64 insns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    u32 entry = place_module_image(m);
    if (!entry) {
      state.SkipWithError("module missing");
      return;
    }
    // No guest code called the entry function, so its return address is set by hand: a return
    // through RA goes to address 0.
    mips_cpu.gpr[MIPS_RA] = 0;
    mips_cpu.pc = entry;
    state.ResumeTiming();
    if (checked)
      mips_execute(mips_cpu);
    else
      mips_execute_unchecked_for_bench(mips_cpu);
    // Adding the whole count relies on the reset at the top of the iteration starting it from
    // zero.
    insns += mips_cpu.insn_count;
  }
  state.counters["guest_insn_per_s"] =
      benchmark::Counter(static_cast<double>(insns), benchmark::Counter::kIsRate);
}

void run_qemu(benchmark::State& state, const char* name) {
  std::string qemu = QEMU_MIPSEL;
  if (qemu.empty()) {
    state.SkipWithError("qemu-mipsel not installed");
    return;
  }
  // The same work's instruction count, from our own run.
  std::vector<u8> m = read_all(std::string(BENCH_DIR) + "/" + name + ".bin");
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  mips_cpu.gpr[MIPS_RA] = 0;
  mips_cpu.pc = place_module_image(m);
  mips_execute(mips_cpu);
  const double insns = static_cast<double>(mips_cpu.insn_count);
  std::string cmd = qemu + " " + BENCH_DIR + "/" + name + ".linux > /dev/null";
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("qemu run failed");
      return;
    }
    // std::system goes through a shell, so the starts of the shell and of qemu are part of the
    // time.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    total += elapsed;
    state.SetIterationTime(elapsed);
  }
  // With 300 million instructions, 3 iterations and 6 seconds in total this gives 150 million per
  // second.
  state.counters["guest_insn_per_s"] = insns * static_cast<double>(state.iterations()) / total;
}

[[maybe_unused]] const bool k_registered = [] {
  for (const char* p : k_progs) {
    // The lambdas copy the pointer p, which leads to a string literal and so stays valid until the
    // benchmarks run from main.
    benchmark::RegisterBenchmark((std::string("Interp/checked/") + p).c_str(), [p](benchmark::State& s) {
      run_prog(s, p, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Interp/unchecked/") + p).c_str(), [p](benchmark::State& s) {
      run_prog(s, p, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Qemu/") + p).c_str(),
                                 [p](benchmark::State& s) { run_qemu(s, p); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
