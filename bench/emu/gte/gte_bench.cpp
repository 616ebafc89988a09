// Geometry library: RotTransPers and RotTransPers4 calls per second, called
// as the system-call dispatcher calls them (registers set, handler called)
// and from guest code through SYSCALL stubs.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "emu/cpu/assembler.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/gte/gte.h"
#include "emu/gte/gte_state.h"

namespace {

// Times geometry calls 105 and 107 on one fixed scene, either directly or from a guest loop that
// reaches them through forward. setup_scene must come first: it resets the machine and runs the
// library's own set-up calls in order, each taking its arguments from the guest registers.
// set_args then loads the registers before each direct call, or once before each run of the guest
// loop. Both benchmarks count single calls as items, so their difference is the cost of the guest
// loop and the dispatch.
constexpr guest_addr k_code = 0x08A00000u;
constexpr guest_addr k_data = 0x08B00000u;
constexpr guest_addr k_out = k_data + 0x100;
constexpr guest_addr k_stack = k_data + 0x200;

void put16s(guest_addr a, std::initializer_list<i32> v) {
  for (i32 x : v) guest_write16(a, static_cast<u16>(x)), a += 2;
}

void setup_scene() {
  is_jp_edition = 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  mips_cpu.gpr[MIPS_SP] = k_stack;
  gte_library_call(119);  // InitGeom
  put16s(k_data, {400, -300, 200, 0});
  mips_cpu.gpr[MIPS_A0] = k_data;
  mips_cpu.gpr[MIPS_A1] = k_data + 0x40;
  gte_library_call(129);                                       // RotMatrix into the matrix at +0x40
  guest_write32(k_data + 0x40 + gte_matrix::t_elem(2), 1500);  // tz
  // Both calls below take the matrix from A0, which is set only once, so the first must leave that
  // register alone.
  mips_cpu.gpr[MIPS_A0] = k_data + 0x40;
  gte_library_call(131);  // SetRotMatrix
  gte_library_call(133);  // SetTransMatrix
  mips_cpu.gpr[MIPS_A0] = 320;
  gte_library_call(120);  // SetGeomScreen
  mips_cpu.gpr[MIPS_A0] = 240;
  mips_cpu.gpr[MIPS_A1] = 136;
  gte_library_call(121);  // SetGeomOffset
  // The four corners, 8 bytes each, overwrite the angles, so this must follow the RotMatrix call
  // that reads them. They end at k_data + 0x20, below the matrix. A corner is about 173 from the
  // origin, so with tz 1500 it stays in front of the viewer at any rotation.
  put16s(k_data, {-100, -100, 100, 0, 100, -100, 100, 0, 100, 100, 100, 0, -100, 100, 100, 0});
  // Call 107 has two more arguments than the eight registers set_args fills, so they go on the
  // guest stack. They name the same two places that call 105 gets in registers.
  guest_write32(k_stack, k_out + 16);
  guest_write32(k_stack + 4, k_out + 20);
}

void set_args(u32 n) {
  const u32 rtp[] = {k_data, k_out, k_out + 16, k_out + 20};
  const u32 rtp4[] = {k_data, k_data + 8, k_data + 16, k_data + 24, k_out, k_out + 4, k_out + 8, k_out + 12};
  if (n == 105)
    for (u32 i = 0; i < 4; ++i) mips_cpu.gpr[MIPS_A0 + i] = rtp[i];
  else
    for (u32 i = 0; i < 8; ++i) mips_cpu.gpr[MIPS_A0 + i] = rtp4[i];
}

void BM_Handler(benchmark::State& state, u32 n) {
  setup_scene();
  for (auto _ : state) {
    set_args(n);
    gte_library_call(n);
    benchmark::DoNotOptimize(mips_cpu.gpr[MIPS_V0]);
  }
  state.SetItemsProcessed(state.iterations());
}

int forward(MIPS_machine&, u32 code) { return code >= 99 && code <= 163 ? gte_library_call(code) : 0; }

// Guest loop: r16 calls of a stub whose first word is SYSCALL n.
void BM_Syscall(benchmark::State& state, u32 n) {
  setup_scene();
  mips_set_syscall_handler(forward);
  char stub[32];
  std::snprintf(stub, sizeof stub, "syscall %u", n);
  // jal overwrites r31, so r17 keeps the way back to the caller. The branch returns to the second
  // word, not the first, which would save the loop's own address over it. The stub has no return
  // of its own and relies on the system call going on at r31.
  const char* lines[] = {"addu r17, r31, r0",
                         "jal $08A00020",
                         "noop",
                         "addiu r16, r16, -1",
                         "bgtz r16, $08A00004",
                         "noop",
                         "jr r17",
                         "noop",
                         stub};
  for (u32 i = 0; i < 9; ++i)
    if (mips_assemble_at(k_code + 4 * i, lines[i]) != 4) {
      state.SkipWithError("assembler unavailable");
      return;
    }
  constexpr u32 k_calls = 1000;
  for (auto _ : state) {
    // The loop never writes r4 to r11, so one loading serves all 1000 calls as long as the handler
    // keeps them.
    set_args(n);
    mips_cpu.gpr[16] = k_calls;
    mips_call(k_code);
    if (mips_faulted()) {
      state.SkipWithError("guest fault");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * k_calls);
  mips_set_syscall_handler(nullptr);
}

BENCHMARK_CAPTURE(BM_Handler, RotTransPers, 105u);
BENCHMARK_CAPTURE(BM_Handler, RotTransPers4, 107u);
BENCHMARK_CAPTURE(BM_Syscall, RotTransPers, 105u);
BENCHMARK_CAPTURE(BM_Syscall, RotTransPers4, 107u);

}  // namespace

BENCHMARK_MAIN();
