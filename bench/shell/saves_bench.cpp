// The suspend snapshot's costs: taking it inside the guest frame, writing
// its file, and reading it back at boot.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "platform/desktop.h"
#include "shell/language_setting.h"
#include "shell/paths.h"
#include "shell/saves/saves.h"

namespace {

// Measures the snapshot functions against a temporary data folder that the three benchmarks share.
// The first call of folder() builds it: the path arguments are set before init_paths, and the
// saves are loaded before a first snapshot is taken, so each benchmark can also run alone. The
// folder is deleted when the program exits.
struct bench_folder {
  bench_folder() {
    char tmpl[] = "/tmp/klvr-saves-bench-XXXXXX";
    root = mkdtemp(tmpl);
    std::filesystem::create_directories(root + "/snapshots");
    const char* argv[] = {"klvr", "--data", root.c_str(), nullptr};
    desktop_platform_args(3, const_cast<char**>(argv));
    init_paths();
    set_language(1);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    load_saves();
    take_snapshot();
  }
  ~bench_folder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root;
};
bench_folder& folder() {
  // Built on the first call, outside the timed loops, and reused afterwards.
  static bench_folder f;
  return f;
}

void take_snapshot_ms(benchmark::State& state) {
  folder();
  for (auto _ : state) take_snapshot();
}
BENCHMARK(take_snapshot_ms)->Unit(benchmark::kMillisecond);

void write_snapshot_ms(benchmark::State& state) {
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(write_snapshot());
}
BENCHMARK(write_snapshot_ms)->Unit(benchmark::kMillisecond);

void boot_with_snapshot_ms(benchmark::State& state) {
  folder();
  // Puts a snapshot file in place before the timing, whether or not the write benchmark ran.
  write_snapshot();
  for (auto _ : state) {
    load_saves();
    if (!snapshot_valid()) state.SkipWithError("snapshot not read");
  }
}
BENCHMARK(boot_with_snapshot_ms)->Unit(benchmark::kMillisecond);

}  // namespace
