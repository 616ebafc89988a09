#pragma once
// The instruction vocabulary of the console CPU (MIPS32 with its additions),
// named once for the interpreter, the assembler and the disassembler: the
// field positions of an instruction word with their extractors and
// encoders, the primary opcodes, the SPECIAL funct codes, the REGIMM rt
// codes, the COP0 and COP1 rs-field values, the COP1 funct codes and the
// console's SPECIAL2 and SPECIAL3 encodings.
//
// Naming: each group has a prefix and the mnemonic in lower case, '.'
// written as '_': op_addiu, funct_jr, regimm_bgezal, cop1_fmt_s,
// cop1_funct_trunc_w, special3_ext, bshfl_seb. Extractors are FIELD_of(w),
// encoders FIELD_field(v).
#include "klvr/types.h"

namespace mips_isa {

// --- Fields ----------------------------------------------------------------
//
//   31    26 25  21 20  16 15  11 10   6 5    0
//   [  op  ] [ rs ] [ rt ] [ rd ] [shamt] [funct]
//                          [        imm16        ]
//            [              target               ]
//            [           code            ]          (SYSCALL, BREAK)
//   COP1:    [ fmt] [ ft ] [ fs ] [ fd  ]
//
// A COP1 arithmetic word keeps its format in rs and its registers ft, fs
// and fd where rt, rd and shamt are.

inline constexpr u32 op_shift = 26;
inline constexpr u32 rs_shift = 21;
inline constexpr u32 rt_shift = 16;
inline constexpr u32 rd_shift = 11;
inline constexpr u32 shamt_shift = 6;
inline constexpr u32 code_shift = 6;
inline constexpr u32 ft_shift = rt_shift;
inline constexpr u32 fs_shift = rd_shift;
inline constexpr u32 fd_shift = shamt_shift;

inline constexpr u32 op_mask = 0x3Fu;
inline constexpr u32 reg_mask = 0x1Fu;  // rs, rt, rd, shamt, fs, ft, fd
inline constexpr u32 funct_mask = 0x3Fu;
inline constexpr u32 imm16_mask = 0xFFFFu;
inline constexpr u32 target_mask = 0x03FFFFFFu;
inline constexpr u32 code_mask = 0xFFFFFu;

// The top four bits of an address: the 256 MB region a J or JAL stays in.
inline constexpr u32 jump_region_mask = 0xF0000000u;

constexpr u32 op_of(u32 w) { return w >> op_shift; }
constexpr u32 rs_of(u32 w) { return (w >> rs_shift) & reg_mask; }
constexpr u32 rt_of(u32 w) { return (w >> rt_shift) & reg_mask; }
constexpr u32 rd_of(u32 w) { return (w >> rd_shift) & reg_mask; }
constexpr u32 shamt_of(u32 w) { return (w >> shamt_shift) & reg_mask; }
constexpr u32 funct_of(u32 w) { return w & funct_mask; }
constexpr u32 imm16_of(u32 w) { return w & imm16_mask; }
// imm16 sign-extended to 32 bits.
constexpr u32 simm16_of(u32 w) {
  return static_cast<u32>(static_cast<i32>(static_cast<i16>(w & imm16_mask)));
}
constexpr u32 target_of(u32 w) { return w & target_mask; }
constexpr u32 code_of(u32 w) { return (w >> code_shift) & code_mask; }
constexpr u32 ft_of(u32 w) { return rt_of(w); }
constexpr u32 fs_of(u32 w) { return rd_of(w); }
constexpr u32 fd_of(u32 w) { return shamt_of(w); }

constexpr u32 op_field(u32 v) { return (v & op_mask) << op_shift; }
constexpr u32 rs_field(u32 v) { return (v & reg_mask) << rs_shift; }
constexpr u32 rt_field(u32 v) { return (v & reg_mask) << rt_shift; }
constexpr u32 rd_field(u32 v) { return (v & reg_mask) << rd_shift; }
constexpr u32 shamt_field(u32 v) { return (v & reg_mask) << shamt_shift; }
constexpr u32 funct_field(u32 v) { return v & funct_mask; }
constexpr u32 imm16_field(u32 v) { return v & imm16_mask; }
constexpr u32 target_field(u32 v) { return v & target_mask; }
constexpr u32 code_field(u32 v) { return (v & code_mask) << code_shift; }
constexpr u32 ft_field(u32 v) { return rt_field(v); }
constexpr u32 fs_field(u32 v) { return rd_field(v); }
constexpr u32 fd_field(u32 v) { return shamt_field(v); }

// The target of a branch at address: the delay slot plus imm16 words.
constexpr u32 branch_target(u32 address, u32 w) { return address + 4 + (simm16_of(w) << 2); }
// The target of J or JAL: the region of region_address, target words in.
// (MIPS takes the region of the delay slot, address + 4.)
constexpr u32 jump_target(u32 region_address, u32 w) {
  return (region_address & jump_region_mask) | (target_of(w) << 2);
}

// --- Primary opcodes (bits 26-31) -------------------------------------------
// The ones left out (24-27, 29, 30, 39, 44, 45, 52-55, 60-63) are
// encodings none of the units here knows.
enum : u32 {
  op_special = 0x00,
  op_regimm = 0x01,
  op_j = 0x02,
  op_jal = 0x03,
  op_beq = 0x04,
  op_bne = 0x05,
  op_blez = 0x06,
  op_bgtz = 0x07,
  op_addi = 0x08,
  op_addiu = 0x09,
  op_slti = 0x0A,
  op_sltiu = 0x0B,
  op_andi = 0x0C,
  op_ori = 0x0D,
  op_xori = 0x0E,
  op_lui = 0x0F,
  op_cop0 = 0x10,
  op_cop1 = 0x11,
  op_cop2 = 0x12,
  op_cop3 = 0x13,
  op_beql = 0x14,
  op_bnel = 0x15,
  op_blezl = 0x16,
  op_bgtzl = 0x17,
  op_special2 = 0x1C,
  op_special3 = 0x1F,
  op_lb = 0x20,
  op_lh = 0x21,
  op_lwl = 0x22,
  op_lw = 0x23,
  op_lbu = 0x24,
  op_lhu = 0x25,
  op_lwr = 0x26,
  op_sb = 0x28,
  op_sh = 0x29,
  op_swl = 0x2A,
  op_sw = 0x2B,
  op_swr = 0x2E,
  op_cache = 0x2F,
  op_ll = 0x30,
  op_lwc1 = 0x31,
  op_lwc2 = 0x32,
  op_pref = 0x33,
  op_sc = 0x38,
  op_swc1 = 0x39,
  op_swc2 = 0x3A,
  op_swc3 = 0x3B,  // MIPS I's SWC3; reserved in MIPS32
};

inline constexpr u32 op_count = 64;

// The branch-likely row is the branch row with this opcode bit set; in
// both rows the low two opcode bits pick the condition.
inline constexpr u32 op_likely_bit = op_beql ^ op_beq;
inline constexpr u32 op_branch_cond_mask = 3;
static_assert(op_bnel == (op_bne | op_likely_bit) && op_blezl == (op_blez | op_likely_bit) &&
              op_bgtzl == (op_bgtz | op_likely_bit));
static_assert((op_beq & ~op_branch_cond_mask) == (op_bgtz & ~op_branch_cond_mask));

// --- SPECIAL funct codes (bits 0-5 of op_special) ---------------------------
enum : u32 {
  funct_sll = 0x00,
  funct_srl = 0x02,  // ROTR when rs is srl_rs_rotr
  funct_sra = 0x03,
  funct_sllv = 0x04,
  funct_srlv = 0x06,  // ROTRV when shamt is srlv_shamt_rotrv
  funct_srav = 0x07,
  funct_jr = 0x08,
  funct_jalr = 0x09,
  funct_movz = 0x0A,
  funct_movn = 0x0B,
  funct_syscall = 0x0C,
  funct_break = 0x0D,
  funct_sync = 0x0F,
  funct_mfhi = 0x10,
  funct_mthi = 0x11,
  funct_mflo = 0x12,
  funct_mtlo = 0x13,
  funct_mult = 0x18,
  funct_multu = 0x19,
  funct_div = 0x1A,
  funct_divu = 0x1B,
  funct_add = 0x20,
  funct_addu = 0x21,
  funct_sub = 0x22,
  funct_subu = 0x23,
  funct_and = 0x24,
  funct_or = 0x25,
  funct_xor = 0x26,
  funct_nor = 0x27,
  funct_slt = 0x2A,
  funct_sltu = 0x2B,
  funct_max = 0x2C,  // the console's
  funct_min = 0x2D,  // the console's
  funct_tge = 0x30,
  funct_tgeu = 0x31,
  funct_tlt = 0x32,
  funct_tltu = 0x33,
  funct_teq = 0x34,
  funct_tne = 0x36,
};

inline constexpr u32 funct_count = 64;

// SRL with this rs is ROTR, SRLV with this shamt is ROTRV; as word bits.
inline constexpr u32 srl_rs_rotr = 1;
inline constexpr u32 srlv_shamt_rotrv = 1;
inline constexpr u32 rotr_bit = srl_rs_rotr << rs_shift;
inline constexpr u32 rotrv_bit = srlv_shamt_rotrv << shamt_shift;

// JALR with one operand links to RA.
inline constexpr u32 jalr_default_rd = 31;

// --- REGIMM rt codes (bits 16-20 of op_regimm) ------------------------------
enum : u32 {
  regimm_bltz = 0x00,
  regimm_bgez = 0x01,
  regimm_bltzl = 0x02,
  regimm_bgezl = 0x03,
  regimm_tgei = 0x08,
  regimm_tgeiu = 0x09,
  regimm_tlti = 0x0A,
  regimm_tltiu = 0x0B,
  regimm_teqi = 0x0C,
  regimm_tnei = 0x0E,
  regimm_bltzal = 0x10,
  regimm_bgezal = 0x11,  // BAL with rs 0
  regimm_bltzall = 0x12,
  regimm_bgezall = 0x13,
  regimm_synci = 0x1F,
};

inline constexpr u32 regimm_count = 32;

// Bits of a REGIMM branch's rt: "greater or equal" (else "less than"),
// likely, and link.
inline constexpr u32 regimm_ge_bit = regimm_bgez ^ regimm_bltz;
inline constexpr u32 regimm_likely_bit = regimm_bltzl ^ regimm_bltz;
inline constexpr u32 regimm_link_bit = regimm_bltzal ^ regimm_bltz;
static_assert(regimm_bgezall == (regimm_ge_bit | regimm_likely_bit | regimm_link_bit));

// --- Coprocessor rs-field values --------------------------------------------
enum : u32 {
  cop0_rs_mf = 0x00,  // MFC0
  cop0_rs_mt = 0x04,  // MTC0
  cop0_rs_co = 0x10,  // ERET and the other CO operations
};

enum : u32 {
  cop1_rs_mf = 0x00,  // MFC1
  cop1_rs_cf = 0x02,  // CFC1
  cop1_rs_mt = 0x04,  // MTC1
  cop1_rs_ct = 0x06,  // CTC1
  cop1_rs_bc = 0x08,  // BC1F, BC1T (the condition and likely bits in rt)
  cop1_fmt_s = 0x10,  // single-precision arithmetic
  cop1_fmt_w = 0x14,  // word operand (CVT.S.W)
};

// --- COP1 funct codes (bits 0-5 of an arithmetic COP1 word) -----------------
enum : u32 {
  cop1_funct_add = 0x00,
  cop1_funct_sub = 0x01,
  cop1_funct_mul = 0x02,
  cop1_funct_div = 0x03,
  cop1_funct_sqrt = 0x04,
  cop1_funct_abs = 0x05,
  cop1_funct_mov = 0x06,
  cop1_funct_neg = 0x07,
  cop1_funct_round_w = 0x0C,
  cop1_funct_trunc_w = 0x0D,
  cop1_funct_ceil_w = 0x0E,
  cop1_funct_floor_w = 0x0F,
  cop1_funct_cvt_s = 0x20,
  cop1_funct_cvt_w = 0x24,
  cop1_funct_c_f = 0x30,  // the compares run from here to 0x3F
  cop1_funct_c_eq = 0x32,
  cop1_funct_c_lt = 0x3C,
  cop1_funct_c_le = 0x3E,
};

// --- Console extensions: SPECIAL2 funct codes (op_special2) ------------------
enum : u32 {
  special2_madd = 0x00,
  special2_maddu = 0x01,
  special2_mul = 0x02,
  special2_msub = 0x04,
  special2_msubu = 0x05,
  special2_clz = 0x20,
  special2_clo = 0x21,
};

// --- Console extensions: SPECIAL3 funct codes (op_special3) ------------------
enum : u32 {
  special3_ext = 0x00,    // shamt the position, rd the size - 1
  special3_ins = 0x04,    // shamt the position, rd the last bit (msb)
  special3_bshfl = 0x20,  // the operation in shamt, below
};

// BSHFL operations (the shamt field of special3_bshfl).
enum : u32 {
  bshfl_wsbh = 0x02,
  bshfl_wsbw = 0x03,
  bshfl_seb = 0x10,
  bshfl_bitrev = 0x14,
  bshfl_seh = 0x18,
};

// --- Whole words --------------------------------------------------------------

constexpr u32 primary_word(u32 op) { return op_field(op); }
constexpr u32 special_word(u32 funct) { return op_field(op_special) | funct_field(funct); }
constexpr u32 regimm_word(u32 rt) { return op_field(op_regimm) | rt_field(rt); }
constexpr u32 special2_word(u32 funct) { return op_field(op_special2) | funct_field(funct); }
constexpr u32 special3_word(u32 funct) { return op_field(op_special3) | funct_field(funct); }
constexpr u32 bshfl_word(u32 operation) { return special3_word(special3_bshfl) | shamt_field(operation); }

// NOP (SLL r0, r0, 0).
inline constexpr u32 nop_word = 0;
// The console's HALT: the SPECIAL2 word with every other field zero (MADD
// r0, r0 in the same encoding).
inline constexpr u32 halt_word = primary_word(op_special2);

}  // namespace mips_isa
