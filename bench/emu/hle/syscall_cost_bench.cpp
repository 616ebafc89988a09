// One watch interval (mips_watch_interval of work) of a guest that loops
// on one system call, for every row of the system-call table, and of a
// loop that calls one hook's callback as the interpreter does, for every
// hook of the booted fixture game; each beside a loop of plain
// instructions. Each call gets the arguments that make it work hardest:
// missing files and packs, bad pointers, the largest sizes, overlay 0, a
// card write. The rows come from the table itself, the hooks from the
// hook list, so a new one is measured too.
//
// Counters: interval_ms, the time of one interval; x_plain, that time over
// the plain loop's (the bound holds while every row stays within 4). The
// guest's log lines go to a file, as the application's standard output
// does when it is kept.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/assembler.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/overlay.h"
#include "emu/hle/syscalls.h"
#include "platform/desktop.h"
#include "shell/paths.h"

namespace {

// The loop's code and data, on the guest stack below the booted game's
// frames.
constexpr u32 k_area_size = 0x180000;
guest_addr g_area = 0;
guest_addr code_at() { return g_area; }
guest_addr data_at(u32 offset) { return g_area + 0x1000 + offset; }

// Guest data of the costly cases.
guest_addr missing_path() { return data_at(0x100); }   // "no/such/file.bin"
guest_addr card_name() { return data_at(0x200); }      // a card file name
guest_addr long_string() { return data_at(0x10000); }  // 4095 'a's
guest_addr full_rect() { return data_at(0x400); }      // 0, 0, 1024, 512
guest_addr buffer() { return data_at(0x40000); }       // 1 MB
constexpr u32 k_bad = 0xFFFFFFF0u;                     // no guest memory

// The arguments a0 to t3 of call n's costly case.
std::vector<u32> costly_arguments(u32 n) {
  overlay_slot_info main{};
  get_slot_info(1, main);
  switch (n) {
    case 3: return {buffer(), long_string() - 0x8000, 0x8000};  // memcpy
    case 4: return {buffer(), 0, 0x100000};                     // memset
    case 7: return {long_string(), long_string()};              // strcmp
    case 8: return {buffer(), long_string()};                   // strcpy
    case 10: return {long_string()};                            // strlwr
    case 11: return {missing_path()};
    case 12: return {missing_path(), buffer(), 0, 0x100000};
    case 13: return {1, 0};
    case 15: return {card_name()};
    case 17: return {card_name(), 0};
    case 18: return {buffer(), card_name(), 0x2000, 0};
    case 19: return {buffer(), card_name(), 0x2000};
    case 23: return {buffer(), 0x2000, 0};
    case 24: return {buffer(), 0x2000};
    case 25: return {3};  // the card file and the snapshot written
    case 36:
    case 37: return {full_rect(), buffer()};  // LoadImage, StoreImage
    case 38: return {full_rect(), 0, 0, 0};   // ClearImage
    case 39: return {full_rect(), 0, 0};      // MoveImage
    case 166: return {0, main.text_start - 64, 64 + main.text_size + main.data_size};
    case 167: return {0};
    case 172: return {0, missing_path(), 1, 0, 0, 0};
    case 183: return {missing_path(), 0};
    case 184: return {missing_path(), 0, 0};
    case 191:
    case 199:
    case 205:
    case 212:
    case 219: return {99, 99};  // no such pack
    default: return {k_bad, k_bad, k_bad, k_bad, k_bad, k_bad, k_bad, k_bad};
  }
}

void put(guest_addr a, const char* s) { std::memcpy(guest_ptr(a), s, std::strlen(s) + 1); }

// lines at code_at(), "@0" standing for its address; a line "word N"
// puts the word N (hexadecimal) as it is.
void write_lines(const std::vector<std::string>& lines) {
  char buf[64];
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string l = lines[i];
    const guest_addr a = code_at() + 4 * static_cast<u32>(i);
    if (l.rfind("word ", 0) == 0) {
      guest_write32(a, static_cast<u32>(std::strtoul(l.c_str() + 5, nullptr, 16)));
      continue;
    }
    if (const size_t at = l.find("@0"); at != std::string::npos) {
      std::snprintf(buf, sizeof buf, "$%08X", code_at());
      l.replace(at, 2, buf);
    }
    mips_assemble_at(a, l.c_str());
  }
}

// The loop at code_at(): the arguments and RA set each turn, then the call
// (which goes on at RA); n 0 is the loop without calls.
void write_loop(u32 n) {
  std::vector<std::string> lines;
  char buf[64];
  if (n == 0) {
    lines = {"addiu r16, r16, 1", "beq r0, r0, @0", "noop"};
  } else {
    const std::vector<u32> v = costly_arguments(n);
    for (u32 i = 0; i < 8; ++i) {
      const u32 x = i < v.size() ? v[i] : 0;
      std::snprintf(buf, sizeof buf, "lui r%u, $%04X", 4 + i, x >> 16);
      lines.push_back(buf);
      std::snprintf(buf, sizeof buf, "ori r%u, r%u, $%04X", 4 + i, 4 + i, x & 0xFFFF);
      lines.push_back(buf);
    }
    std::snprintf(buf, sizeof buf, "lui r31, $%04X", code_at() >> 16);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "ori r31, r31, $%04X", code_at() & 0xFFFF);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "syscall %u", n);
    lines.push_back(buf);
    lines.push_back("noop");
  }
  write_lines(lines);
}

// The guest's standard output goes to a file while it runs.
struct stdout_to_file {
  stdout_to_file() {
    std::fflush(stdout);
    saved = dup(1);
    const int fd = open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
  }
  ~stdout_to_file() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
  static std::string path() { return std::filesystem::temp_directory_path() / "syscall_cost_bench.log"; }
  int saved;
};

bool stop_now() { return true; }

// Seconds one interval of work takes, running `turn` until that much work
// is done (a turn may end early: a frame step, a fault).
template <typename Turn>
double interval_seconds(Turn&& turn) {
  const stdout_to_file out;
  const u64 w0 = mips_work(mips_cpu);
  const auto t0 = std::chrono::steady_clock::now();
  while (mips_work(mips_cpu) - w0 < mips_watch_interval) {
    mips_cpu.fault = 0;
    mips_set_stop_check(stop_now);
    turn();
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  mips_set_stop_check(nullptr);
  mips_cpu.fault = 0;
  return s * static_cast<double>(mips_watch_interval) / static_cast<double>(mips_work(mips_cpu) - w0);
}

double g_plain = 0;
double plain_interval() {
  write_loop(0);
  return interval_seconds([] { mips_call(code_at()); });
}

// The guest state each case starts from: the booted game, saved once.
cpu_context g_booted;
std::vector<u8> g_ram;

void restore_boot() {
  std::memcpy(guest_ptr(guest_ram_start), g_ram.data(), guest_ram_size);
  mips_restore_context(g_booted);
}

// One interval of each iteration's case, timed by one_interval; the mean
// and its ratio to the plain loop's.
template <class F>
void measure(benchmark::State& state, F one_interval) {
  double total = 0;
  u64 runs = 0;
  for (auto _ : state) {
    total += one_interval();
    ++runs;
  }
  const double s = total / static_cast<double>(runs);
  state.counters["interval_ms"] = s * 1e3;
  state.counters["x_plain"] = g_plain > 0 ? s / g_plain : 0;
}

void BM_PlainLoop(benchmark::State& state) { measure(state, plain_interval); }

void BM_SyscallLoop(benchmark::State& state, u32 n) {
  measure(state, [n] {
    restore_boot();
    write_loop(n);
    return interval_seconds([] { mips_call(code_at()); });
  });
}

// Loops of faults the guest can make again and again, each of which the
// log has to tell from the others: an unknown instruction word, two
// missing files in turn, and a bad address that changes at every call.
std::vector<std::string> fault_loop(int kind) {
  // RA to the word at index i of the loop.
  const auto ra_to = [](u32 i, std::vector<std::string>& lines) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "lui r31, $%04X", (code_at() + 4 * i) >> 16);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "ori r31, r31, $%04X", (code_at() + 4 * i) & 0xFFFF);
    lines.push_back(buf);
  };
  std::vector<std::string> lines;
  char buf[32];
  switch (kind) {
    case 0: return {"word 60000000", "addiu r16, r16, 1", "beq r0, r0, @0", "noop"};
    case 1:  // GetFileSizeNoRetry of "no/such/file.bin", then of "o/such/file.bin"
      std::snprintf(buf, sizeof buf, "lui r17, $%04X", missing_path() >> 16);
      lines.push_back(buf);
      std::snprintf(buf, sizeof buf, "ori r17, r17, $%04X", missing_path() & 0xFFFF);
      lines.push_back(buf);
      ra_to(7, lines);  // 2, 3
      lines.push_back("addu r4, r17, r0");
      lines.push_back("syscall 11");
      lines.push_back("noop");
      ra_to(2, lines);  // 7, 8
      lines.push_back("addiu r4, r17, 1");
      lines.push_back("syscall 11");
      lines.push_back("noop");
      return lines;
    default:  // strlen of no memory, 4 bytes further each call
      lines.push_back("lui r4, $FFFF");
      ra_to(3, lines);  // 1, 2
      lines.push_back("addiu r4, r4, 4");
      lines.push_back("syscall 9");
      lines.push_back("noop");
      return lines;
  }
}

void BM_FaultLoop(benchmark::State& state, int kind) {
  measure(state, [kind] {
    restore_boot();
    write_lines(fault_loop(kind));
    return interval_seconds([] { mips_call(code_at()); });
  });
}

void BM_HookLoop(benchmark::State& state, hook_callback cb) {
  measure(state, [cb] {
    restore_boot();
    return interval_seconds([cb] {
      for (int k = 0; k < 1024; ++k) mips_hook_call(cb);
    });
  });
}

// The fixture game booted over a copy of the data folder's assets, with a
// save folder of its own (the card and snapshot writes land there).
std::filesystem::path g_data_dir;

bool boot() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("syscall_cost_bench." + std::to_string(getpid()));
  g_data_dir = dir;
  fs::create_directories(dir / "snapshots");
  fs::create_directory_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", dir / "assets");
  const std::string data = dir.string();
  const char* argv[] = {"syscall_cost_bench", "--data", data.c_str(), nullptr};
  desktop_platform_args(3, const_cast<char**>(argv));
  init_paths();
  install_app_services();
  init_game();
  if (mips_faulted()) return false;
  g_area = mips_stack_alloc(k_area_size) & ~0xFFFu;
  put(missing_path(), "no/such/file.bin");
  put(card_name(), "BESLES-00000KLVR");
  std::memset(guest_ptr(long_string()), 'a', 4095);
  guest_ptr(long_string())[4095] = 0;
  const u8 rect[8] = {0, 0, 0, 0, 0, 4, 0, 2};  // 0, 0, 1024, 512
  std::memcpy(guest_ptr(full_rect()), rect, sizeof rect);
  mips_save_context(g_booted);
  g_ram.assign(guest_ptr(guest_ram_start), guest_ptr(guest_ram_start) + guest_ram_size);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!boot()) {
    std::fprintf(stderr, "the fixture game did not boot\n");
    return 1;
  }
  g_plain = plain_interval();
  benchmark::RegisterBenchmark("plain instructions", BM_PlainLoop)->Unit(benchmark::kMillisecond);
  for (u32 n = 1; n <= syscall_count; ++n) {
    const std::string name = "syscall " + std::to_string(n) + " " + syscall_name(n);
    benchmark::RegisterBenchmark(name.c_str(), BM_SyscallLoop, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
  }
  const char* const faults[] = {"an unknown instruction word", "two missing files in turn",
                                "strlen of a bad address that changes"};
  for (int k = 0; k < 3; ++k)
    benchmark::RegisterBenchmark(faults[k], BM_FaultLoop, k)->Unit(benchmark::kMillisecond)->Iterations(2);
  const std::vector<mips_hook> hooks = mips_cpu.hooks;
  for (const mips_hook& h : hooks) {
    char name[64];
    std::snprintf(name, sizeof name, "hook %u at %08X", h.index, h.address);
    benchmark::RegisterBenchmark(name, BM_HookLoop, h.callback)->Unit(benchmark::kMillisecond)->Iterations(2);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(g_data_dir, ignored);  // the link to the assets, not what it leads to
  return 0;
}
