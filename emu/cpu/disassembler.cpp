// MIPS disassembler: one instruction word to one line of text.
//
// Mnemonics are padded to seven characters and followed by one space and
// the operands; registers are written R0..R31 and F0..F31. A word that is
// not recognised, or whose reserved fields are not zero, is written as
// ".word   $XXXXXXXX". The text is formatted on the stack and copied into
// the caller's string, so nothing else is allocated. SYNC is written as
// an empty line; the HI/LO moves and the multiplies and divides that set
// HI and LO have no text of their own and are written as words; a CACHE
// word prints a "TODO: " line and leaves the caller's string as it was.
#include "emu/cpu/disassembler.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "emu/cpu/mips_isa.h"
#include "klvr/log.h"

namespace {

using namespace mips_isa;

// Indexed directly with the five-bit register fields, so the 32 entries cover each possible value
// and the callers need no range check. Floating-point registers don't use this table; they are
// printed as F and the field's number.
constexpr const char* reg_text[32] = {"R0",  "R1",  "R2",  "R3",  "R4",  "R5",  "R6",  "R7",
                                      "R8",  "R9",  "R10", "R11", "R12", "R13", "R14", "R15",
                                      "R16", "R17", "R18", "R19", "R20", "R21", "R22", "R23",
                                      "R24", "R25", "R26", "R27", "R28", "R29", "R30", "R31"};

// Mnemonics by field value; null where the value is not an instruction the
// disassembler writes.
template <size_t N>
using name_table = std::array<const char*, N>;

// SPECIAL: the three-register ALU instructions (and MOVZ, MOVN), by funct.
constexpr name_table<funct_count> special_alu = [] {
  // The empty initialiser leaves unnamed entries null, and that null is what the default case of
  // disassemble_special tests before writing a name. Shifts and jumps have their own cases there,
  // because their operands differ.
  name_table<funct_count> t{};
  t[funct_movz] = "movz";
  t[funct_movn] = "movn";
  t[funct_add] = "add";
  t[funct_addu] = "addu";
  t[funct_sub] = "sub";
  t[funct_subu] = "subu";
  t[funct_and] = "and";
  t[funct_or] = "or";
  t[funct_xor] = "xor";
  t[funct_nor] = "nor";
  t[funct_slt] = "slt";
  t[funct_sltu] = "sltu";
  t[funct_max] = "max";
  t[funct_min] = "min";
  return t;
}();

// REGIMM branches and traps, by rt.
constexpr name_table<regimm_count> regimm_branch = [] {
  // A null entry makes disassemble_word write the word as data, so the null test there must come
  // before a name is used.
  name_table<regimm_count> t{};
  t[regimm_bltz] = "bltz";
  t[regimm_bgez] = "bgez";
  t[regimm_bltzl] = "bltzl";
  t[regimm_bgezl] = "bgezl";
  t[regimm_tgei] = "tgei";
  t[regimm_tgeiu] = "tgeiu";
  t[regimm_tlti] = "tlti";
  t[regimm_tltiu] = "tltiu";
  t[regimm_teqi] = "teqi";
  t[regimm_tnei] = "tnei";
  t[regimm_bltzal] = "bltzal";
  t[regimm_bgezal] = "bgezal";
  t[regimm_bltzall] = "bltzall";
  t[regimm_bgezall] = "bgezall";
  return t;
}();

// Primary opcodes written by their own name, by opcode.
constexpr name_table<op_count> primary_name = [] {
  // A name at or above op_lb that has no case of its own in disassemble_word is printed in the
  // load/store form, register then offset(base). An opcode with other operands needs its own case
  // there as well as a name here.
  name_table<op_count> t{};
  t[op_j] = "j";
  t[op_jal] = "jal";
  t[op_beq] = "beq";
  t[op_bne] = "bne";
  t[op_blez] = "blez";
  t[op_bgtz] = "bgtz";
  t[op_addi] = "addi";
  t[op_addiu] = "addiu";
  t[op_slti] = "slti";
  t[op_sltiu] = "sltiu";
  t[op_andi] = "andi";
  t[op_ori] = "ori";
  t[op_xori] = "xori";
  t[op_lui] = "lui";
  t[op_beql] = "beql";
  t[op_bnel] = "bnel";
  t[op_blezl] = "blezl";
  t[op_bgtzl] = "bgtzl";
  t[op_lb] = "lb";
  t[op_lh] = "lh";
  t[op_lwl] = "lwl";
  t[op_lw] = "lw";
  t[op_lbu] = "lbu";
  t[op_lhu] = "lhu";
  t[op_lwr] = "lwr";
  t[op_sb] = "sb";
  t[op_sh] = "sh";
  t[op_swl] = "swl";
  t[op_sw] = "sw";
  t[op_swr] = "swr";
  t[op_ll] = "ll";
  t[op_lwc1] = "lwc1";
  t[op_sc] = "sc";
  t[op_swc1] = "swc1";
  return t;
}();

// A line under construction, on the stack.
struct line {
  // Holds nothing valid until put, plain or word has run, so each path that uses a line must call
  // one of them before the text is read.
  char text[96];

  // The attribute counts the implicit this as argument 1, so the operand format is 3 and its
  // values start at 4. The padded mnemonic takes n characters, 8 for names of up to seven letters,
  // and the operands are then written over its terminating zero. A name must stay shorter than the
  // buffer, or the remaining size would wrap.
  __attribute__((format(printf, 3, 4))) void put(const char* mnemonic, const char* operands, ...) {
    const int n = std::snprintf(text, sizeof text, "%-7s ", mnemonic);
    va_list args;
    va_start(args, operands);
    std::vsnprintf(text + n, sizeof text - static_cast<size_t>(n), operands, args);
    va_end(args);
  }
  void plain(const char* s) { std::snprintf(text, sizeof text, "%s", s); }
  void word(u32 w) { std::snprintf(text, sizeof text, ".word   $%08X", w); }
};

// A case that accepts the word writes its line and returns; a break means the fields don't fit and
// leads to the shared .word fallback at the end. The other decoders below follow the same pattern.
void disassemble_special(line& l, u32 w) {
  const u32 rs = rs_of(w), rt = rt_of(w), rd = rd_of(w), sa = shamt_of(w);
  const u32 funct = funct_of(w);
  switch (funct) {
    case funct_sll:
    case funct_srl:
    case funct_sra: {  // and rotr
      const char* name = funct == funct_sll   ? "sll"
                         : funct == funct_sra ? "sra"
                         : rs == srl_rs_rotr  ? "rotr"
                                              : "srl";
      // SRL may carry 0 or the rotr selector in rs, while SLL and SRA need 0. A larger rs gets the
      // name "srl" above, but this test rejects the word before the name is written.
      if (rs > (funct == funct_srl ? srl_rs_rotr : 0u)) break;
      l.put(name, "%s, %s, %u", reg_text[rd], reg_text[rt], sa);
      return;
    }
    case funct_sllv:
    case funct_srlv:
    case funct_srav: {  // and rotrv
      const char* name = funct == funct_sllv      ? "sllv"
                         : funct == funct_srav    ? "srav"
                         : sa == srlv_shamt_rotrv ? "rotrv"
                                                  : "srlv";
      // Here the shift-amount field is the selector, since rs holds the register with the shift
      // count. That register is printed last, after the value being shifted.
      if (sa > (funct == funct_srlv ? srlv_shamt_rotrv : 0u)) break;
      l.put(name, "%s, %s, %s", reg_text[rd], reg_text[rt], reg_text[rs]);
      return;
    }
    case funct_jr:
      if (rt || rd || sa) break;
      l.put("jr", "%s", reg_text[rs]);
      return;
    case funct_jalr:
      if (rt || sa) break;
      // The link register is left out when it is the default one, so the one-operand form still
      // identifies the word exactly.
      if (rd == jalr_default_rd)
        l.put("jalr", "%s", reg_text[rs]);
      else
        l.put("jalr", "%s, %s", reg_text[rd], reg_text[rs]);
      return;
    case funct_syscall:
    case funct_break: l.put(funct == funct_syscall ? "syscall" : "break", "$%05X", code_of(w)); return;
    case funct_sync:  // written as an empty line
      // Comparing the whole word also rejects a SYNC with any other field set; it is then written
      // as data, not as an empty line.
      if (w != special_word(funct_sync)) break;
      l.plain("");
      return;
    default:
      // Example: 0x00A42021 has rs 5, rt 4, rd 4 and the funct of addu, so it becomes "addu    R4,
      // R5, R4". A null name or a nonzero shift field falls through to .word.
      if (special_alu[funct] && sa == 0) {
        l.put(special_alu[funct], "%s, %s, %s", reg_text[rd], reg_text[rs], reg_text[rt]);
        return;
      }
      break;
  }
  l.word(w);
}

void disassemble_special2(line& l, u32 w) {
  const u32 rs = rs_of(w), rt = rt_of(w), rd = rd_of(w), sa = shamt_of(w);
  const u32 funct = funct_of(w);
  switch (funct) {
    case special2_madd:
    case special2_maddu:
    case special2_msub:
    case special2_msubu: {
      // Sized by the largest of the four functs, so the lookup by funct stays in range for the
      // cases that lead here.
      static constexpr name_table<special2_msubu + 1> names = [] {
        name_table<special2_msubu + 1> t{};
        t[special2_madd] = "madd";
        t[special2_maddu] = "maddu";
        t[special2_msub] = "msub";
        t[special2_msubu] = "msubu";
        return t;
      }();
      // The result goes to HI and LO, so there is no destination register and rd must be zero.
      if (rd || sa) break;
      l.put(names[funct], "%s, %s", reg_text[rs], reg_text[rt]);
      return;
    }
    case special2_mul:
      if (sa) break;
      l.put("mul", "%s, %s, %s", reg_text[rd], reg_text[rs], reg_text[rt]);
      return;
    case special2_clz:
    case special2_clo:  // rt repeats rd
      if (sa || rt != rd) break;
      l.put(funct == special2_clz ? "clz" : "clo", "%s, %s", reg_text[rd], reg_text[rs]);
      return;
    default: break;
  }
  l.word(w);
}

void disassemble_special3(line& l, u32 w) {
  const u32 rs = rs_of(w), rt = rt_of(w), rd = rd_of(w), sa = shamt_of(w);
  switch (funct_of(w)) {
    case special3_ext:  // size - 1 in rd
      // With sa 8 and rd 7 the operands end in "8, 8": eight bits starting at bit 8. As rd is 0 to
      // 31, the size printed is 1 to 32.
      l.put("ext", "%s, %s, %u, %u", reg_text[rt], reg_text[rs], sa, rd + 1);
      return;
    case special3_ins:  // msb in rd: the size is 0 or less when msb < lsb
      // The casts keep the subtraction signed: msb 15 and lsb 8 give 8, while msb 3 and lsb 8 give
      // -4 instead of a huge unsigned number.
      l.put("ins", "%s, %s, %u, %d", reg_text[rt], reg_text[rs], sa,
            static_cast<i32>(rd) - static_cast<i32>(sa) + 1);
      return;
    case special3_bshfl: {
      // The shift field selects the operation in this group. Selectors other than these three
      // leave the name null and the word is written as data.
      const char* name = sa == bshfl_wsbh  ? "wsbh"
                         : sa == bshfl_seb ? "seb"
                         : sa == bshfl_seh ? "seh"
                                           : nullptr;
      if (!name || rs) break;
      l.put(name, "%s, %s", reg_text[rd], reg_text[rt]);
      return;
    }
    default: break;
  }
  l.word(w);
}

// The address is needed because branches and jumps are printed with their absolute target.
// Coprocessor and CACHE words are taken out by mips_disassemble beforehand; if one came here, its
// null name would send it to .word.
void disassemble_word(line& l, u32 w, guest_addr address) {
  const u32 op = op_of(w);
  const u32 rs = rs_of(w), rt = rt_of(w);
  const u32 imm = imm16_of(w);
  // Both readings of the immediate are kept: 0xFFF8 is -8 in simm for arithmetic, and stays 0xFFF8
  // in imm for the logical operations.
  const i32 simm = static_cast<i16>(imm);
  const char* name = primary_name[op];
  switch (op) {
    case op_special:
      // Tested before the SPECIAL decoder, which would otherwise print this word as a shift of R0
      // by 0.
      if (w == nop_word)
        l.plain("noop");
      else
        disassemble_special(l, w);
      return;
    case op_regimm:
      // R0 is always zero, so this branch is always taken and the register is dropped from the
      // text.
      if (rs == 0 && rt == regimm_bgezal) {
        l.put("bal", "$%08X", branch_target(address, w));
      } else if (!regimm_branch[rt]) {
        l.word(w);
      } else if (rt >= regimm_tgei && rt <= regimm_tnei) {  // traps: an immediate
        // The null test above has already removed the unassigned rt value between teqi and tnei,
        // so the range check can't pick a null name.
        l.put(regimm_branch[rt], "%s, $%d", reg_text[rs], simm);
      } else {
        l.put(regimm_branch[rt], "%s, $%08X", reg_text[rs], branch_target(address, w));
      }
      return;
    case op_j:
    case op_jal: l.put(name, "$%08X", jump_target(address, w)); return;
    case op_beq:
    case op_bne:
    case op_beql:
    case op_bnel:
      // Only plain BEQ of R0 with R0 gets the short form; the likely variant and BNE keep both
      // registers in the text.
      if (op == op_beq && rs == 0 && rt == 0)
        l.put("b", "$%08X", branch_target(address, w));
      else
        l.put(name, "%s, %s, $%08X", reg_text[rs], reg_text[rt], branch_target(address, w));
      return;
    case op_blez:
    case op_bgtz:
    case op_blezl:
    case op_bgtzl:
      if (rt) break;
      l.put(name, "%s, $%08X", reg_text[rs], branch_target(address, w));
      return;
    case op_addi:
    case op_addiu:
    case op_slti:
    case op_sltiu: {
      // The sign is split off so that hex shows a magnitude: -16 gives 16 and prints as "-$10".
      // Values below 10 read the same in both bases and are printed without the $, so -8 is "-8".
      const u32 mag = simm < 0 ? 0u - static_cast<u32>(simm) : static_cast<u32>(simm);
      const char* sign = simm < 0 ? "-" : "";
      if (mag < 10)
        l.put(name, "%s, %s, %s%u", reg_text[rt], reg_text[rs], sign, mag);
      else
        l.put(name, "%s, %s, %s$%X", reg_text[rt], reg_text[rs], sign, mag);
      return;
    }
    case op_andi:
    case op_ori:
    case op_xori:
      // These operations zero-extend their immediate, so the raw field is printed and 0xFFFF
      // appears as $FFFF, not -1.
      if (imm < 10)
        l.put(name, "%s, %s, %u", reg_text[rt], reg_text[rs], imm);
      else
        l.put(name, "%s, %s, $%X", reg_text[rt], reg_text[rs], imm);
      return;
    case op_lui:
      if (rs) break;
      l.put(name, "%s, $%04X", reg_text[rt], imm);
      return;
    case op_special2: disassemble_special2(l, w); return;
    case op_special3: disassemble_special3(l, w); return;
    case op_lwc1:
    // The offset is signed decimal here, unlike the integer loads and stores below: 0xFFF8 prints
    // as -8 here and as $FFF8 there.
    case op_swc1: l.put(name, "F%u, %d(%s)", ft_of(w), simm, reg_text[rs]); return;
    default:
      // The opcode test keeps a name added below op_lb without a case of its own from being
      // printed with memory operands.
      if (name && op >= op_lb) {  // loads and stores
        l.put(name, "%s, $%04X(%s)", reg_text[rt], imm, reg_text[rs]);
        return;
      }
      break;
  }
  l.word(w);
}

// Appends without clearing; mips_disassemble empties the string before it calls the coprocessor
// methods that use this.
void append_word(std::string& out, u32 w) {
  line l;
  l.word(w);
  out += l.text;
}

}  // namespace

void MIPS_machine::disassemble_cop0(std::string& out, u32 word, guest_addr) { append_word(out, word); }

// An empty text at the end means that no form accepted the word. Each rejected field check just
// breaks out, and the last step then appends the word as data. Like the other coprocessor methods
// it adds to out, so the caller must have cleared it.
void MIPS_machine::disassemble_cop1(std::string& out, u32 w, guest_addr address) {
  const u32 fmt = rs_of(w), rt = rt_of(w), fs = fs_of(w), fd = fd_of(w);
  const u32 ft = ft_of(w);
  const u32 funct = funct_of(w);
  char text[64];
  text[0] = 0;
  switch (fmt) {
    case cop1_rs_mf:
    // The integer register comes first in both directions, so for mtc1 the first operand is the
    // source and the second the destination.
    case cop1_rs_mt:
      if (fd || funct) break;
      std::snprintf(text, sizeof text, "%s %s, F%u", fmt == cop1_rs_mf ? "mfc1   " : "mtc1   ", reg_text[rt],
                    fs);
      break;
    case cop1_rs_bc:
      // The rt field holds the condition and likely bits, so bc1t and the likely forms are written
      // as data.
      if (rt) break;  // BC1F only
      std::snprintf(text, sizeof text, "%s $%08X", "bc1f    ", branch_target(address, w));
      break;
    case cop1_fmt_s:
      switch (funct) {
        case cop1_funct_add:
        case cop1_funct_sub:
        case cop1_funct_mul:
        case cop1_funct_div: {
          // The names below are indexed by funct, so this check stops the build if the four values
          // no longer match the array order.
          static_assert(cop1_funct_add == 0 && cop1_funct_sub == 1 && cop1_funct_mul == 2 &&
                        cop1_funct_div == 3);
          static constexpr const char* names[] = {"add.s ", "sub.s ", "mul.s ", "div.s "};
          std::snprintf(text, sizeof text, "%s F%u, F%u, F%u", names[funct], fd, fs, ft);
          break;
        }
        case cop1_funct_mov:
        case cop1_funct_neg:
        case cop1_funct_trunc_w:
          if (ft) break;
          std::snprintf(text, sizeof text, "%s F%u, F%u",
                        funct == cop1_funct_mov   ? "mov.s   "
                        : funct == cop1_funct_neg ? "neg.s   "
                                                  : "trunc.w.s ",
                        fd, fs);
          break;
        case cop1_funct_c_le:
          // The comparison sets the condition flag that bc1f tests and has no destination
          // register. The operands read as fs <= ft.
          if (fd) break;
          std::snprintf(text, sizeof text, "%s F%u, F%u", "c.le.s  ", fs, ft);
          break;
        // Besides the message, the text stays empty, so the word still comes out as .word.
        default: log_line_once("???"); break;
      }
      break;
    case cop1_fmt_w:
      if (funct != cop1_funct_cvt_s || ft) break;
      std::snprintf(text, sizeof text, "%s F%u, F%u", "cvt.s.w", fd, fs);
      break;
    default: break;
  }
  if (text[0])
    out += text;
  else
    append_word(out, w);
}

void MIPS_machine::disassemble_cop2(std::string& out, u32 word, guest_addr) { append_word(out, word); }
void MIPS_machine::disassemble_cop3(std::string& out, u32 word, guest_addr) { append_word(out, word); }

// Four bytes must be readable at at.host; this is not checked here, so callers check guest
// addresses with guest_span first. The CACHE test must stay ahead of out.clear(), or the old text
// would be lost, and the clear must stay ahead of the coprocessor calls, which append.
void mips_disassemble(MIPS_machine& cpu, std::string& out, mips_code_ptr at) {
  const u32 w = klvr::load_le32(at.host);
  if (op_of(w) == op_cache) {  // not decoded yet: reported, and out keeps what it held
    log_line_once("TODO: cache\top, offset(Rs)");
    return;
  }
  out.clear();
  switch (op_of(w)) {
    case op_cop0: cpu.disassemble_cop0(out, w, at.address); return;
    case op_cop1: cpu.disassemble_cop1(out, w, at.address); return;
    case op_cop2: cpu.disassemble_cop2(out, w, at.address); return;
    case op_cop3: cpu.disassemble_cop3(out, w, at.address); return;
    default: break;
  }
  line l;
  disassemble_word(l, w, at.address);
  out += l.text;
}

std::string mips_disassemble_word(u32 word, guest_addr address) {
  // The word is stored little-endian because mips_disassemble loads it that way, so the value
  // survives on any host. The bytes are needed only during the call. The string starts empty, so a
  // CACHE word returns an empty string.
  u8 bytes[4];
  klvr::store_le32(bytes, word);
  std::string text;
  mips_disassemble(mips_cpu, text, mips_code_ptr{address, bytes});
  return text;
}

void mips_disasm_to_buffer(guest_addr address, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  // An address whose four bytes don't fit in RAM or the scratchpad yields "***". Otherwise the
  // line is cut to the buffer's size and stays terminated.
  u8* host = guest_span(address, 4);
  if (!host) {
    std::snprintf(buffer, size, "***");
    return;
  }
  std::string text;
  mips_disassemble(mips_cpu, text, mips_code_ptr{address, host});
  std::snprintf(buffer, size, "%s", text.c_str());
}

void mips_dump_guest(guest_addr address, u32 bytes, const char* title) {
  if (title) log_line("%s:", title);
  std::string text;
  // A trailing part of a word is dropped: 10 bytes give 2 lines.
  const u32 n = bytes / 4;
  for (u32 i = 0; i < n; ++i) {
    const guest_addr a = address + i * 4;
    // Checked for each word, so a dump that runs off the end still shows what is there: 16 bytes
    // from 0x092FFFF8 give two lines and then stop at 0x09300000.
    u8* host = guest_span(a, 4);
    if (!host) break;  // the rest lies outside guest memory
    text.clear();      // a CACHE word leaves it as it is
    mips_disassemble(mips_cpu, text, mips_code_ptr{a, host});
    log_line("0x%08X: %08X | %s", a, klvr::load_le32(host), text.c_str());
  }
  log_line("%s", "");
}

// The words are read from host memory as they are, and the address serves only for the printed
// column and branch targets, so it need not be valid guest memory.
void mips_dump_host(const u32* words, guest_addr address, u32 bytes, const char* title) {
  if (title) log_line("%s:", title);
  // A null pointer counts as no words; the title, if given, and the closing empty line are still
  // logged.
  const u32 n = words ? bytes / 4 : 0;
  for (u32 i = 0; i < n; ++i) {
    const guest_addr a = address + i * 4;
    log_line("0x%08X: %08X | %s", a, words[i], mips_disassemble_word(words[i], a).c_str());
  }
  log_line("%s", "");
}
