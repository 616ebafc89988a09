#pragma once
// The emulated CPU, its one instance mips_cpu, and the operations through
// which native code runs and inspects the guest.
#include <string>
#include <vector>

#include "emu/cpu/mips_types.h"

struct MIPS_machine;

// System-call handler: called by the interpreter for SYSCALL with its
// 20-bit code. Bit 0 of the result asks the run to yield.
using mips_syscall_handler = int (*)(MIPS_machine& cpu, u32 code);

struct MIPS_machine {
  u32 gpr[32] = {};
  u32 fpr[32] = {};
  u32 hi = 0;
  u32 lo = 0;
  u8 fpu_cond = 0;
  u32 pc = 0;
  const u8* cur_insn = nullptr;
  u8* scratchpad_buf = nullptr;
  u8* ram_buf = nullptr;
  u32 next_hook_index = 1;
  std::vector<mips_hook> hooks;
  u32 pad_state = 0;

  // Set once a run ends on a guest fault (a bad address, an unknown BREAK
  // code, a jump outside RAM): every later run returns at once, so nested
  // runs unwind and the frame loop can shut the application down. Cleared
  // by mips_reset.
  u32 fault = 0;
  // Set when the last run ended by a jump to address 0 (the end of a
  // mips_call, or of a program started with RA = 0). Each run starts and
  // ends with its own: a nested run's flag never outlives it.
  u8 reached_zero = 0;
  // Runs in progress (a mips_call inside a system call inside a run ...).
  u32 run_depth = 0;
  // Guest instructions executed since the last reset.
  u64 insn_count = 0;
  // Native work done for the guest since the last reset (system calls,
  // hooks), counted as instructions: see mips_charge.
  u64 charged = 0;
  // What system calls and hooks have been charged so far for the log
  // lines they wrote or held back (mips_line_charge).
  u64 log_charged = 0;
  // The watch (see mips_set_step_limit), in the units of mips_work: the
  // work when the current span of guest code began, and the work at which
  // the interpreter next looks at the step limit and asks whether the run
  // is to stop.
  u64 steps_start = 0;
  u64 watch_at = 0;
  // Set when a stop request ended a run: every later run returns at once
  // until mips_set_stop_check is called again. A reset keeps it, so that
  // a reboot inside the stopped run does not run the guest again.
  u8 stopped = 0;

  // Disassembly of one coprocessor instruction word, appended to out.
  virtual void disassemble_cop0(std::string& out, u32 word, guest_addr addr);
  virtual void disassemble_cop1(std::string& out, u32 word, guest_addr addr);
  virtual void disassemble_cop2(std::string& out, u32 word, guest_addr addr);
  virtual void disassemble_cop3(std::string& out, u32 word, guest_addr addr);
};

extern MIPS_machine mips_cpu;

// SYSCALL goes here (the system-call layer installs its dispatcher). With
// no handler a SYSCALL is a guest fault.
void mips_set_syscall_handler(mips_syscall_handler h);
mips_syscall_handler mips_get_syscall_handler();

// BREAK 0 (execution in memory no module filled) prints an "ERROR: " line
// naming its address and then ends the process with exit status -1, after
// the line "INFO: Program ended with code -1.". Tests and tools may replace
// the action; a replacement that returns ends the current run as a fault.
using break0_handler = void (*)();
void mips_set_break0_handler(break0_handler h);
// The action in place (null: the process exit).
break0_handler mips_get_break0_handler();

// The CPU reset: registers, hooks and counts cleared, every RAM word BREAK 0
// but the edition's video memory and what follows it (guest_vram,
// guest_vram_reset_bytes), which are zero, and the scratchpad zero.
// The RAM buffer must have guest_ram_slack bytes of room after its 10 MB
// (the interpreter keeps its marker words there); the static block has.
void mips_reset(u8* scratchpad, u8* ram);
void mips_term();
void mips_run();
// Runs nest at most this deep; a run past it is a guest fault.
inline constexpr u32 mips_max_run_depth = 16;

// Runs the guest function at func to its return; false when the run (or
// one nested in it) ended on a guest fault, or could not start.
bool mips_call(guest_addr func);
u32 mips_get_reg(u32 index);
void mips_set_reg(u32 index, u32 value);
void mips_save_context(cpu_context& ctx);
void mips_restore_context(const cpu_context& ctx);
guest_addr mips_stack_alloc(u32 n);
void mips_stack_free(u32 n);
void set_pad_state(u32 pad);
u32 get_pad_state();
bool mips_set_reg_by_name(const char* name, u32 value);

// The watch over a guest that never gives the frame back. A span of guest
// code begins at each mips_run and at each run entered from native code
// outside any run; a span whose work passes the step limit ends as a guest
// fault with an "ERROR: " line that names the count, the program counter
// and the origin (mips_set_origin). The work is the guest instructions
// executed plus what native code did for the guest, counted as
// instructions (mips_charge): a guest that loops on a costly system call
// meets the limit in about the time one that loops on its own code does.
// The interpreter looks at the limit, and asks the stop check (when one is
// set) whether the run is to end, once every mips_watch_interval of a
// span's work, at a taken branch, jump, system call or hook; a frame of the
// game never lasts that long, so its frames are not watched.
inline constexpr u64 mips_watch_interval = u64{1} << 24;
// About 30 seconds of interpretation on the desktop machine.
inline constexpr u64 mips_default_step_limit = u64{12000000000};
// 0 gives the default.
void mips_set_step_limit(u64 instructions);
u64 mips_step_limit();
// Where the guest's code came from, for the step limit's line ("the
// program "..."", "the snapshot "...""); empty: not named.
void mips_set_origin(const std::string& text);
const std::string& mips_origin();
// A stop check returns true when the application is to end (a quit
// request): the run, and every enclosing one, ends without a fault and
// mips_stopped() holds from then on. Setting a check (or null) clears it.
using mips_stop_check = bool (*)();
void mips_set_stop_check(mips_stop_check check);
bool mips_stopped();
// Instructions and charged work since the last reset.
inline u64 mips_work(const MIPS_machine& c) { return c.insn_count + c.charged; }
// Native work done for the running guest (the bytes a system call moves,
// the pixels it fills), counted toward the step limit as that many
// instructions; the interpreter looks at the watch when the call returns.
inline void mips_charge(u64 instructions) { mips_cpu.charged += instructions; }
// What native work for the guest costs the host, in instructions, where no
// byte count tells it: a hook's callback called (it reads and writes the
// game's state, may assemble a post call: up to a microsecond or two
// here), and a line written to the log (formatted and handed to the
// stream: about a microsecond).
inline constexpr u64 hook_base_cost = 1024;
inline constexpr u64 log_line_cost = 1024;
// A repeated line held back: its text formatted and looked up among the
// texts said (a few hundred nanoseconds).
inline constexpr u64 log_held_line_cost = 256;
// Around a system call or a hook's callback: the log lines written while
// it ran are charged when it ends (log_line_cost each, log_held_line_cost
// for a repeat held back), but for those that a call or hook nested in it
// (inside a mips_call) has charged already.
class mips_line_charge {
 public:
  mips_line_charge();
  ~mips_line_charge();
  mips_line_charge(const mips_line_charge&) = delete;
  mips_line_charge& operator=(const mips_line_charge&) = delete;

 private:
  u64 log_work_at_start;
  u64 charged_at_start;
};
// An unknown instruction word the interpreter skips: reported (one line,
// folded as a guest's repeated lines are), its disassembly and line charged.
inline constexpr u64 unknown_word_cost = 1024;
void mips_report_unknown(MIPS_machine& c, u32 word);
// A hook's callback as the interpreter calls it: its cost and the lines it
// wrote charged. Out of line, so that the interpreter's loop stays as it
// is for the code that meets no hook.
int mips_hook_call(hook_callback callback);
// Called by the interpreter at a watch point, with insn_count up to date:
// true ends the run (step limit or stop request); else the next watch
// point is set.
bool mips_watch_point(MIPS_machine& cpu);
// For a system call that works long for the guest in one go (a drawing
// list): true when its work has reached the next watch point and the watch
// ends the run, as the interpreter's own watch point would once the call
// returns; the call then stops its work and returns. Never outside a run.
inline bool mips_watch_ends_run(MIPS_machine& c) {
  return mips_work(c) >= c.watch_at && c.run_depth != 0 && mips_watch_point(c);
}

// Ends the current run (and every enclosing one) as a guest fault with an
// "ERROR: " line naming the address and the program counter.
void mips_fault(guest_addr address, guest_addr pc, const char* what);
bool mips_faulted();

// The interpreter itself.
void mips_execute(MIPS_machine& cpu);
