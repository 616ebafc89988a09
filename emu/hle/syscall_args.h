#pragma once
// What every system-call handler uses of the guest's registers: its
// arguments, its results, and checked host pointers of its pointer
// arguments. One set for all handlers (library, graphics, geometry, packs,
// and the calls answered by other subsystems).
//
// The calling convention: arguments in a0 to a3, then t0 to t3, the rest
// on the caller's stack from SP on; an integer result in v0, a float
// argument in F12 and a float result in F0.
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"

// Argument i of the running call: a0 to a3, then t0 to t3 (i < 8); beyond
// those from the caller's stack, the ninth at SP, the tenth at SP + 4, ...
// (0 when that word is outside guest memory).
u32 arg(u32 i);
inline i32 iarg(u32 i) { return static_cast<i32>(arg(i)); }
inline void set_v0(u32 v) { mips_cpu.gpr[MIPS_V0] = v; }
// The single-precision argument in F12 and the result in F0.
f32 farg();
void set_f0(f32 f);

// What a call's work counts toward the guest's step limit (mips_charge):
// every call its row's cost (at least the instructions of a short guest
// function), the log lines it writes (log_line_cost), and every range
// of guest memory, video memory or file it reads or writes one instruction
// for each 8 bytes, about the time the interpreter takes for one (a
// little more than the time native code takes). A guest that loops on a
// costly call then meets the limit, and the stop check, about as soon as
// one that loops on its own code, never much later. A count, not a clock:
// the same program ends at the same place on every run.
inline constexpr u32 syscall_base_cost = 8;
inline constexpr u64 syscall_bytes_per_instruction = 8;
inline void charge_bytes(u64 n) { mips_charge(n / syscall_bytes_per_instruction); }
// A game path mapped and looked up in the host's file system, or a file
// opened, whether it is there or not: about what a few thousand
// instructions take. Charged where the look-up happens, so a call or hook
// that tries several names counts each.
inline constexpr u64 file_lookup_cost = 4096;
inline void charge_file_lookup() { mips_charge(file_lookup_cost); }
// guest_strlen with what it looked through charged: the string and its
// terminator, or everything up to its region's end when there is none.
inline i32 charged_strlen(guest_addr a) {
  const i32 n = guest_strlen(a);
  charge_bytes(n < 0 ? guest_room(a) : static_cast<u64>(n) + 1);
  return n;
}

// Checked host pointers of one call's pointer arguments, each counted as
// the call's work (charge_bytes): the first guest
// range that leaves guest memory logs one "WARNING: " line naming the call,
// the address and the program counter; ok() tells whether every range so
// far was good. A handler asks for all its pointers, then does nothing
// unless ok().
struct arg_check {
  explicit arg_check(u32 call) : call(call) {}
  // Host pointer of len bytes at a, or nullptr.
  u8* operator()(guest_addr a, u64 len);
  // Host pointer of a NUL-terminated string at a that ends inside its
  // region, or nullptr.
  const char* str(guest_addr a);
  // Argument i as arg(i) reads it, into v; false (reported like a bad
  // pointer) when it is a stack word outside guest memory.
  bool word(u32 i, u32& v);
  bool ok() const { return !failed; }

  u32 call;
  bool failed = false;
};

// What the dispatcher hands a handler: the call's number, the argument
// registers, and the checked host pointers its row's argument form asks
// for. The handler runs only when every one of those pointers is good.
struct syscall_args {
  u32 call;  // 1 to 240
  u32 v[8];  // a0 to a3, t0 to t3
  u8* p[8];  // host pointers of the pointer arguments, else nullptr
  bool ok;   // false: a pointer argument was bad (the handler is not run)

  i32 i(u32 k) const { return static_cast<i32>(v[k]); }
  // Pointer argument k as a string (only where the form asks for one).
  const char* str(u32 k) const { return reinterpret_cast<const char*>(p[k]); }
};

// A handler: runs one call and gives back its result, which the row's
// result rule stores in v0 or drops.
using syscall_handler = u32 (*)(const syscall_args& a);
