#pragma once
// The system-call layer: the 240 console-library functions of the game
// that native code replaces, their installation as SYSCALL words, the
// dispatcher with its argument convention, the frame step, and post calls
// that run when a guest function returns.
#include "emu/cpu/mips_types.h"

struct syscall_entry {
  i32 number;         // 1 to 240, the SYSCALL code
  guest_addr jp;      // entry in the Japanese edition's program (0: none)
  guest_addr other;   // entry in the other edition's program (0: none)
  const char* name;
};

inline constexpr u32 syscall_count = 240;

// 240 records in number order, then {0, 0, 0, "<error>"}. The addresses
// are the ones the program knows itself; the others come from the game
// tables ("syscall N JP OTHER").
extern const syscall_entry syscall_table[syscall_count + 1];

inline constexpr u32 syscall_word(u32 n) { return (n << 6) | 0x0Cu; }

// Entry address of call n in the edition in use: the built-in one, else
// the game tables' row; 0 for none (always 0 for 14 and 226 to 240).
guest_addr syscall_entry_address(u32 n);

// Writes the SYSCALL word of every call with an entry address in the
// edition in use, and makes syscall_dispatch the interpreter's handler.
void install_syscalls();

// Runs call n; bit 0 of the result asks the interpreter to yield.
int syscall_dispatch(u32 n);

// Makes call n run when the guest function now being entered returns: a
// 20-byte stub on the guest stack takes the function's return.
void add_post_syscall(u32 n);

// How the dispatcher hands arguments to a handler: the argument
// registers, with the pointer arguments turned into checked host
// pointers. ok is false when a pointer argument is bad (the call then
// does nothing).
struct syscall_args {
  u32 v[8];    // a0 to a3, t0 to t3
  u8* p[8];    // host pointers of the pointer arguments, else nullptr
  bool ok;
};
syscall_args syscall_marshal(u32 n);

// What becomes of a handler's result.
enum class syscall_result : u8 { none, store, sext16 };
syscall_result syscall_result_rule(u32 n);
// Stores a result by the rule of call n.
void syscall_store_result(u32 n, u32 result);
