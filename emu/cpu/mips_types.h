#pragma once
// Types of the emulated CPU shared by the interpreter, hooks, the system-call
// layer, the assembler and the disassembler.
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_isa.h"
#include "klvr/types.h"

// Register numbers of mips_get_reg / mips_set_reg.
enum mips_reg_index : u32 {
  MIPS_R0 = 0,
  MIPS_V0 = 2,
  MIPS_V1 = 3,
  MIPS_A0 = 4,
  MIPS_A1 = 5,
  MIPS_A2 = 6,
  MIPS_A3 = 7,
  MIPS_T0 = 8,
  MIPS_T1 = 9,
  MIPS_T2 = 10,
  MIPS_T3 = 11,
  MIPS_SP = 29,
  MIPS_FP = 30,
  MIPS_RA = 31,
  MIPS_PC = 32,
  MIPS_HI = 33,
  MIPS_LO = 34,
  MIPS_FPU_COND = 35,
  MIPS_F0 = 36,
  MIPS_REG_COUNT = 68,
};

// A native callback bound to a guest instruction. Bit 0 of the result: the
// callback has set pc itself.
using hook_callback = int (*)();

struct mips_hook {
  u32 address;
  u32 slot;
  i32 overlay;  // required overlay index, -1 for any
  hook_callback callback;
  u32 index;
  u32 saved_word;  // the replaced word, or hook_not_written
};

inline constexpr u32 hook_not_written = 0x03FFFFCDu;

// The BREAK word whose code is the hook index.
inline constexpr u32 hook_break_word(u32 index) {
  return (index << mips_isa::code_shift) | mips_isa::special_word(mips_isa::funct_break);
}

// A full copy of the register state, kept by callers on their own stack.
struct cpu_context {
  u32 gpr[32];
  u32 fpr[32];
  u32 hi;
  u32 lo;
  u32 fpu_cond;
  u32 pc;
  const u8* cur_insn;
};

// An instruction position: its guest address and its host pointer.
struct mips_code_ptr {
  guest_addr address;
  u8* host;
};
