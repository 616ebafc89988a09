// CPU record, reset, runs, calls, register access and the guest stack.
#include "emu/cpu/mips_cpu.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emu/cpu/disassembler.h"
#include "emu/cpu/mips_isa.h"
#include "klvr/log.h"

// Keeps the single guest CPU record and the services native code uses around the interpreter loop.
// mips_reset must come first; native code then enters the guest through mips_run or mips_call,
// which hand the record to mips_execute. That loop calls back here at watch points, faults, hooks
// and unknown words. The fault and stopped flags end a run, and while either is set new runs
// execute nothing.
MIPS_machine mips_cpu;

namespace {
mips_syscall_handler g_syscall_handler = nullptr;
u64 g_step_limit = mips_default_step_limit;
std::string g_origin;
mips_stop_check g_stop_check = nullptr;

// A new span of guest code: the step limit counts from here.
void start_span(MIPS_machine& c) {
  c.steps_start = mips_work(c);
  c.watch_at = c.steps_start + std::min(mips_watch_interval, g_step_limit);
}
// Execution reached memory no module filled: the process ends, with the
// line every other end of the program prints.
void default_break0() {
  log_info_flush("Program ended with code -1.");
  std::exit(-1);
}
break0_handler g_break0 = default_break0;
}  // namespace

void mips_set_syscall_handler(mips_syscall_handler h) { g_syscall_handler = h; }
mips_syscall_handler mips_get_syscall_handler() { return g_syscall_handler; }
void mips_set_break0_handler(break0_handler h) { g_break0 = h ? h : default_break0; }
// Null stands for the default, so a saved result can be given back to the setter.
break0_handler mips_get_break0_handler() { return g_break0 == default_break0 ? nullptr : g_break0; }
void mips_break0() { g_break0(); }

// Stores both pointers without copying, so the buffers must outlive their use; ram needs 16 bytes
// beyond guest_ram_size for the marker words.
void mips_reset(u8* scratchpad, u8* ram) {
  MIPS_machine& c = mips_cpu;
  std::fill(std::begin(c.gpr), std::end(c.gpr), 0u);
  c.gpr[MIPS_SP] = guest_ram_end;
  c.hooks.clear();
  // Indexes start at 1 because BREAK code 0 marks unfilled memory.
  c.next_hook_index = 1;
  c.cur_insn = nullptr;
  c.scratchpad_buf = scratchpad;
  c.ram_buf = ram;
  std::fill(std::begin(c.fpr), std::end(c.fpr), 0u);
  c.pc = 0;
  c.fpu_cond = 0;
  c.hi = c.lo = 0;
  c.pad_state = 0;
  c.fault = 0;
  c.insn_count = 0;
  c.charged = 0;
  start_span(c);
  guest_bases[0] = reinterpret_cast<uintptr_t>(ram) - guest_ram_start;
  guest_bases[1] = reinterpret_cast<uintptr_t>(scratchpad) - guest_scratchpad_start;
  // Every RAM word starts as BREAK 0.
  const u32 break0 = mips_isa::special_word(mips_isa::funct_break);
  for (u32 i = 0; i < guest_ram_size; i += 4) klvr::store_le32(ram + i, break0);
  // Video memory and the game's data after it start as zero.
  std::memset(ram + (by_edition(guest_vram) - guest_ram_start), 0, guest_vram_reset_bytes);
  // The interpreter's marker words after RAM.
  klvr::store_le32(ram + guest_ram_size, 0xFC00003Fu);
  klvr::store_le32(ram + guest_ram_size + 4, 0);
  // The words at +0 and +8 must equal the interpreter's k_guard_word and k_end_word; with another
  // value here, a return to address 0 would be reported as unknown and run on.
  klvr::store_le32(ram + guest_ram_size + 8, 0xFC00007Fu);
  klvr::store_le32(ram + guest_ram_size + 12, 0);
  std::memset(scratchpad, 0, guest_scratchpad_size);
}

void mips_term() {}

void mips_run() {
  if (mips_cpu.fault | mips_cpu.stopped) return;
  start_span(mips_cpu);
  mips_execute(mips_cpu);
}

// Runs a guest function to its return: RA is 0, so the function's jump through it reaches the end
// marker. RA is put back even after a failure, while pc and the other registers stay as the guest
// left them.
bool mips_call(guest_addr func) {
  MIPS_machine& c = mips_cpu;
  u32 ra = c.gpr[MIPS_RA];
  // A nested call stays in the outer span; otherwise a guest loop that keeps calling native code
  // could restart its limit every turn.
  if (c.run_depth == 0) start_span(c);  // native code enters the guest
  c.pc = func;
  c.gpr[MIPS_RA] = 0;
  if (!c.fault && !c.stopped) mips_execute(c);
  c.gpr[MIPS_RA] = ra;
  return !c.fault && !c.stopped;
}

u32 mips_get_reg(u32 i) {
  const MIPS_machine& c = mips_cpu;
  if (i < 32) return c.gpr[i];
  if (i == MIPS_PC) return c.pc;
  if (i == MIPS_HI) return c.hi;
  if (i == MIPS_LO) return c.lo;
  if (i == MIPS_FPU_COND) return c.fpu_cond ? 1u : 0u;
  if (i >= MIPS_F0 && i < MIPS_REG_COUNT) return c.fpr[i - MIPS_F0];
  return 0;
}

void mips_set_reg(u32 i, u32 v) {
  MIPS_machine& c = mips_cpu;
  if (i < 32)
    c.gpr[i] = v;
  else if (i == MIPS_PC)
    c.pc = v;
  else if (i == MIPS_HI)
    c.hi = v;
  else if (i == MIPS_LO)
    c.lo = v;
  else if (i == MIPS_FPU_COND)
    c.fpu_cond = v ? 1 : 0;
  else if (i >= MIPS_F0 && i < MIPS_REG_COUNT)
    c.fpr[i - MIPS_F0] = v;
}

// Memory, hooks, counters and the fault and stop flags are not saved, so a restore does not undo a
// fault. cur_insn is a host pointer, tied to the current RAM buffer.
void mips_save_context(cpu_context& ctx) {
  const MIPS_machine& c = mips_cpu;
  cpu_context t;
  std::memcpy(t.gpr, c.gpr, sizeof t.gpr);
  std::memcpy(t.fpr, c.fpr, sizeof t.fpr);
  t.hi = c.hi;
  t.lo = c.lo;
  t.fpu_cond = c.fpu_cond;
  t.pc = c.pc;
  t.cur_insn = c.cur_insn;
  ctx = t;
}

void mips_restore_context(const cpu_context& ctx) {
  cpu_context t = ctx;
  MIPS_machine& c = mips_cpu;
  std::memcpy(c.gpr, t.gpr, sizeof t.gpr);
  std::memcpy(c.fpr, t.fpr, sizeof t.fpr);
  c.hi = t.hi;
  c.lo = t.lo;
  c.fpu_cond = t.fpu_cond ? 1 : 0;
  c.pc = t.pc;
  c.cur_insn = t.cur_insn;
}

// Returns the lowest address of the block. n is neither rounded nor checked; free blocks in
// reverse order with the same n.
guest_addr mips_stack_alloc(u32 n) {
  mips_cpu.gpr[MIPS_SP] -= n;
  return mips_cpu.gpr[MIPS_SP];
}
void mips_stack_free(u32 n) { mips_cpu.gpr[MIPS_SP] += n; }
void set_pad_state(u32 pad) { mips_cpu.pad_state = pad; }
u32 get_pad_state() { return mips_cpu.pad_state; }

namespace {
struct reg_name {
  const char* name;
  u32 index;
};
// Sorted by name (case-insensitive) for binary search.
constexpr reg_name k_reg_names[] = {
    {"hi", MIPS_HI}, {"lo", MIPS_LO}, {"pc", MIPS_PC}, {"r0", 0},   {"r1", 1},   {"r10", 10}, {"r11", 11},
    {"r12", 12},     {"r13", 13},     {"r14", 14},     {"r15", 15}, {"r16", 16}, {"r17", 17}, {"r18", 18},
    {"r19", 19},     {"r2", 2},       {"r20", 20},     {"r21", 21}, {"r22", 22}, {"r23", 23}, {"r24", 24},
    {"r25", 25},     {"r26", 26},     {"r27", 27},     {"r28", 28}, {"r29", 29}, {"r3", 3},   {"r30", 30},
    {"r31", 31},     {"r4", 4},       {"r5", 5},       {"r6", 6},   {"r7", 7},   {"r8", 8},   {"r9", 9},
};
}  // namespace

bool mips_set_reg_by_name(const char* name, u32 value) {
  if (!name) return false;
  const reg_name* b = std::begin(k_reg_names);
  const reg_name* e = std::end(k_reg_names);
  const reg_name* it = std::lower_bound(
      b, e, name, [](const reg_name& r, const char* n) { return strcasecmp(r.name, n) < 0; });
  // The search gives the first entry not below the name, which need not match: "r32" lands on "r4"
  // and is refused here.
  if (it == e || strcasecmp(it->name, name) != 0) return false;
  mips_set_reg(it->index, value);
  return true;
}

// The first fault gives the message; later ones find the flag set and log nothing.
void mips_fault(guest_addr address, guest_addr pc, const char* what) {
  if (!mips_cpu.fault) {
    log_error_once("%s at guest address %08X (pc %08X)", what, address, pc);
  }
  mips_cpu.fault = 1;
}

bool mips_faulted() { return mips_cpu.fault != 0; }

// Zero selects the default. The span restarts, so work already done does not count against the new
// limit.
void mips_set_step_limit(u64 instructions) {
  g_step_limit = instructions ? instructions : mips_default_step_limit;
  start_span(mips_cpu);
}
u64 mips_step_limit() { return g_step_limit; }
void mips_set_origin(const std::string& text) { g_origin = text; }
const std::string& mips_origin() { return g_origin; }
void mips_set_stop_check(mips_stop_check check) {
  g_stop_check = check;
  // Installing a check, even a null one, lets a stopped CPU run again.
  mips_cpu.stopped = 0;
}
bool mips_stopped() { return mips_cpu.stopped != 0; }

// The caller must first add its pending count to insn_count and set pc. True ends the run; the
// stop check comes first, so a stop wins over the limit and sets no fault.
bool mips_watch_point(MIPS_machine& c) {
  if (g_stop_check && g_stop_check()) {
    c.stopped = 1;
    return true;
  }
  const u64 work = mips_work(c);
  const u64 ran = work - c.steps_start;
  if (ran >= g_step_limit) {
    if (!c.fault) {
      log_error_once("the guest ran %llu instructions without reaching its frame step (pc %08X)%s%s",
                      static_cast<unsigned long long>(ran), c.pc, g_origin.empty() ? "" : "; it came from ",
                      g_origin.c_str());
    }
    c.fault = 1;
    return true;
  }
  // With a limit of 1000 and 700 run, the next watch point is at most 300 ahead, so a long
  // interval cannot carry it past the limit.
  c.watch_at = work + std::min(mips_watch_interval, g_step_limit - ran);
  return false;
}

namespace {
// What the log has cost since the start, in instructions.
u64 log_work() { return log_lines_written() * log_line_cost + log_lines_held_back() * log_held_line_cost; }
}  // namespace

mips_line_charge::mips_line_charge()
    : log_work_at_start(log_work()), charged_at_start(mips_cpu.log_charged) {}

mips_line_charge::~mips_line_charge() {
  const u64 work = log_work() - log_work_at_start;
  // Inner scopes have already charged their lines: if the log cost rose by 50 and they charged 30,
  // this one charges 20, and the scope around it sees 50.
  const u64 nested = mips_cpu.log_charged - charged_at_start;
  // A run that has ended (a fault, the limit, a stop) counts no more: its
  // count stays the one its line gave.
  if (work <= nested || mips_cpu.fault || mips_cpu.stopped) return;
  mips_cpu.log_charged += work - nested;
  mips_charge(work - nested);
}

[[gnu::noinline]] void mips_report_unknown(MIPS_machine& c, u32 word) {
  mips_charge(unknown_word_cost);
  // Must outlive the log call below, since its destructor charges for the lines written meanwhile.
  const mips_line_charge lines;
  std::string text;
  mips_disassemble(c, text, mips_code_ptr{c.pc, const_cast<u8*>(c.cur_insn)});
  log_line_once("%08X: %08X      %s", c.pc, word, text.c_str());
}

// Bit 0 of the result tells the interpreter to go on at pc instead of running the displaced word.
[[gnu::noinline]] int mips_hook_call(hook_callback callback) {
  mips_charge(hook_base_cost);
  const mips_line_charge lines;
  return callback();
}
