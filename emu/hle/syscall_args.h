#pragma once
// What every system-call handler uses of the guest's registers: its
// arguments, its results, and checked host pointers of its pointer
// arguments. One set for all handlers (library, graphics, geometry, packs,
// and the calls answered by other subsystems).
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

// Checked host pointers of one call's pointer arguments: the first guest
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
  bool ok() const { return !failed; }

  u32 call;
  bool failed = false;
};
