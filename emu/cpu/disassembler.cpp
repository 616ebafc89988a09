// MIPS disassembler: one instruction word to one line of text.
//
// Mnemonics are padded to seven characters and followed by one space and
// the operands; registers are written R0..R31 and F0..F31. A word that is
// not recognised, or whose reserved fields are not zero, is written as
// ".word   $XXXXXXXX". The text is formatted on the stack and copied into
// the caller's string, so nothing else is allocated.
#include "emu/cpu/disassembler.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* reg_text[32] = {"R0",  "R1",  "R2",  "R3",  "R4",  "R5",  "R6",  "R7",
                                 "R8",  "R9",  "R10", "R11", "R12", "R13", "R14", "R15",
                                 "R16", "R17", "R18", "R19", "R20", "R21", "R22", "R23",
                                 "R24", "R25", "R26", "R27", "R28", "R29", "R30", "R31"};

// Mnemonics by field value; null where the value is not an instruction the
// disassembler writes.
constexpr const char* special_alu[64] = {
    // funct 0x20 to 0x2D: three-register ALU instructions
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, "movz", "movn", nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "add", "addu", "sub", "subu", "and", "or", "xor", "nor",
    nullptr, nullptr, "slt", "sltu", "max", "min", nullptr, nullptr,
};

constexpr const char* regimm_branch[32] = {
    "bltz",   "bgez",   "bltzl",   "bgezl",   nullptr, nullptr, nullptr, nullptr,
    "tgei",   "tgeiu",  "tlti",    "tltiu",   "teqi",  nullptr, "tnei",  nullptr,
    "bltzal", "bgezal", "bltzall", "bgezall", nullptr, nullptr, nullptr, nullptr,
};

constexpr const char* primary_name[64] = {
    nullptr, nullptr, "j",    "jal",  "beq",  "bne",  "blez",  "bgtz",
    "addi",  "addiu", "slti", "sltiu", "andi", "ori",  "xori",  "lui",
    nullptr, nullptr, nullptr, nullptr, "beql", "bnel", "blezl", "bgtzl",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "lb",    "lh",    "lwl",  "lw",   "lbu",  "lhu",  "lwr",   nullptr,
    "sb",    "sh",    "swl",  "sw",   nullptr, nullptr, "swr",  "cache",
    "ll",    "lwc1",  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "sc",    "swc1",  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// A line under construction, on the stack.
struct line {
  char text[96];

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

u32 branch_target(guest_addr address, u32 w) {
  return address + 4 + (static_cast<u32>(static_cast<i32>(static_cast<i16>(w & 0xFFFFu))) << 2);
}

void disassemble_special(line& l, u32 w) {
  const u32 rs = (w >> 21) & 31, rt = (w >> 16) & 31, rd = (w >> 11) & 31, sa = (w >> 6) & 31;
  const u32 funct = w & 63;
  switch (funct) {
    case 0x00:
    case 0x02:
    case 0x03: {  // sll, srl / rotr, sra
      const char* name = funct == 0 ? "sll" : funct == 3 ? "sra" : rs == 1 ? "rotr" : "srl";
      if (rs > (funct == 2 ? 1u : 0u)) break;
      l.put(name, "%s, %s, %u", reg_text[rd], reg_text[rt], sa);
      return;
    }
    case 0x04:
    case 0x06:
    case 0x07: {  // sllv, srlv / rotrv, srav
      const char* name = funct == 4 ? "sllv" : funct == 7 ? "srav" : sa == 1 ? "rotrv" : "srlv";
      if (sa > (funct == 6 ? 1u : 0u)) break;
      l.put(name, "%s, %s, %s", reg_text[rd], reg_text[rt], reg_text[rs]);
      return;
    }
    case 0x08:
      if (rt || rd || sa) break;
      l.put("jr", "%s", reg_text[rs]);
      return;
    case 0x09:
      if (rt || sa) break;
      if (rd == 31)
        l.put("jalr", "%s", reg_text[rs]);
      else
        l.put("jalr", "%s, %s", reg_text[rd], reg_text[rs]);
      return;
    case 0x0C:
    case 0x0D:
      l.put(funct == 0x0C ? "syscall" : "break", "$%05X", (w >> 6) & 0xFFFFFu);
      return;
    case 0x0F:
      if (w != 0x0000000Fu) break;
      l.plain("sync");
      return;
    case 0x10:
    case 0x12:  // mfhi, mflo
      if (rs || rt || sa) break;
      l.put(funct == 0x10 ? "mfhi" : "mflo", "%s", reg_text[rd]);
      return;
    case 0x11:
    case 0x13:  // mthi, mtlo
      if (rt || rd || sa) break;
      l.put(funct == 0x11 ? "mthi" : "mtlo", "%s", reg_text[rs]);
      return;
    case 0x18:
    case 0x19:
    case 0x1A:
    case 0x1B: {  // mult, multu, div, divu
      static constexpr const char* names[] = {"mult", "multu", "div", "divu"};
      if (rd || sa) break;
      l.put(names[funct - 0x18], "%s, %s", reg_text[rs], reg_text[rt]);
      return;
    }
    default:
      if (special_alu[funct] && sa == 0) {
        l.put(special_alu[funct], "%s, %s, %s", reg_text[rd], reg_text[rs], reg_text[rt]);
        return;
      }
      break;
  }
  l.word(w);
}

void disassemble_special2(line& l, u32 w) {
  const u32 rs = (w >> 21) & 31, rt = (w >> 16) & 31, rd = (w >> 11) & 31, sa = (w >> 6) & 31;
  switch (w & 63) {
    case 0x00:
    case 0x01:
    case 0x04:
    case 0x05: {  // madd, maddu, msub, msubu
      static constexpr const char* names[] = {"madd", "maddu", nullptr, nullptr, "msub", "msubu"};
      if (rd || sa) break;
      l.put(names[w & 63], "%s, %s", reg_text[rs], reg_text[rt]);
      return;
    }
    case 0x02:
      if (sa) break;
      l.put("mul", "%s, %s, %s", reg_text[rd], reg_text[rs], reg_text[rt]);
      return;
    case 0x20:
    case 0x21:  // clz, clo: rt repeats rd
      if (sa || rt != rd) break;
      l.put((w & 63) == 0x20 ? "clz" : "clo", "%s, %s", reg_text[rd], reg_text[rs]);
      return;
    default:
      break;
  }
  l.word(w);
}

void disassemble_special3(line& l, u32 w) {
  const u32 rs = (w >> 21) & 31, rt = (w >> 16) & 31, rd = (w >> 11) & 31, sa = (w >> 6) & 31;
  switch (w & 63) {
    case 0x00:  // ext: size - 1 in rd
      if (sa + rd + 1 > 32) break;
      l.put("ext", "%s, %s, %u, %u", reg_text[rt], reg_text[rs], sa, rd + 1);
      return;
    case 0x04:  // ins: msb in rd
      if (rd < sa) break;
      l.put("ins", "%s, %s, %u, %u", reg_text[rt], reg_text[rs], sa, rd - sa + 1);
      return;
    case 0x20: {
      const char* name = sa == 2 ? "wsbh" : sa == 16 ? "seb" : sa == 24 ? "seh" : nullptr;
      if (!name || rs) break;
      l.put(name, "%s, %s", reg_text[rd], reg_text[rt]);
      return;
    }
    default:
      break;
  }
  l.word(w);
}

void disassemble_word(line& l, u32 w, guest_addr address) {
  const u32 op = w >> 26;
  const u32 rs = (w >> 21) & 31, rt = (w >> 16) & 31;
  const u32 imm = w & 0xFFFFu;
  const i32 simm = static_cast<i16>(imm);
  const char* name = primary_name[op];
  switch (op) {
    case 0:
      if (w == 0)
        l.plain("noop");
      else
        disassemble_special(l, w);
      return;
    case 1:
      if ((w >> 16) == 0x0411u) {
        l.put("bal", "$%08X", branch_target(address, w));
      } else if (!regimm_branch[rt]) {
        l.word(w);
      } else if (rt >= 8 && rt < 16) {
        l.put(regimm_branch[rt], "%s, $%d", reg_text[rs], simm);
      } else {
        l.put(regimm_branch[rt], "%s, $%08X", reg_text[rs], branch_target(address, w));
      }
      return;
    case 2:
    case 3:
      l.put(name, "$%08X", ((w & 0x03FFFFFFu) << 2) | (address & 0xF0000000u));
      return;
    case 4:
    case 5:
    case 20:
    case 21:
      if (op == 4 && rs == 0 && rt == 0)
        l.put("b", "$%08X", branch_target(address, w));
      else
        l.put(name, "%s, %s, $%08X", reg_text[rs], reg_text[rt], branch_target(address, w));
      return;
    case 6:
    case 7:
    case 22:
    case 23:
      if (rt) break;
      l.put(name, "%s, $%08X", reg_text[rs], branch_target(address, w));
      return;
    case 8:
    case 9:
    case 10:
    case 11: {
      const u32 mag = simm < 0 ? 0u - static_cast<u32>(simm) : static_cast<u32>(simm);
      const char* sign = simm < 0 ? "-" : "";
      if (mag < 10)
        l.put(name, "%s, %s, %s%u", reg_text[rt], reg_text[rs], sign, mag);
      else
        l.put(name, "%s, %s, %s$%X", reg_text[rt], reg_text[rs], sign, mag);
      return;
    }
    case 12:
    case 13:
    case 14:
      if (imm < 10)
        l.put(name, "%s, %s, %u", reg_text[rt], reg_text[rs], imm);
      else
        l.put(name, "%s, %s, $%X", reg_text[rt], reg_text[rs], imm);
      return;
    case 15:
      if (rs) break;
      l.put(name, "%s, $%04X", reg_text[rt], imm);
      return;
    case 28:
      disassemble_special2(l, w);
      return;
    case 31:
      disassemble_special3(l, w);
      return;
    case 47:  // cache: the operation in rt
      if (rt == 0)
        l.put(name, "$%04X(%s)", imm, reg_text[rs]);
      else
        l.put(name, "$%02X, $%04X(%s)", rt, imm, reg_text[rs]);
      return;
    case 49:
    case 57:
      l.put(name, "F%u, %d(%s)", rt, simm, reg_text[rs]);
      return;
    default:
      if (name && op >= 32) {
        l.put(name, "%s, $%04X(%s)", reg_text[rt], imm, reg_text[rs]);
        return;
      }
      break;
  }
  l.word(w);
}

void append_word(std::string& out, u32 w) {
  line l;
  l.word(w);
  out += l.text;
}

}  // namespace

void MIPS_machine::disassemble_cop0(std::string& out, u32 word, guest_addr) { append_word(out, word); }

void MIPS_machine::disassemble_cop1(std::string& out, u32 w, guest_addr address) {
  const u32 fmt = (w >> 21) & 31, rt = (w >> 16) & 31, fs = (w >> 11) & 31, fd = (w >> 6) & 31;
  const u32 ft = rt;
  const u32 funct = w & 63;
  char text[64];
  text[0] = 0;
  switch (fmt) {
    case 0:
    case 4:
      if (w & 0x7FFu) break;
      std::snprintf(text, sizeof text, "%s %s, F%u", fmt == 0 ? "mfc1   " : "mtc1   ", reg_text[rt], fs);
      break;
    case 8:
      if (rt) break;
      std::snprintf(text, sizeof text, "%s $%08X", "bc1f    ", branch_target(address, w));
      break;
    case 16:
      switch (funct) {
        case 0:
        case 1:
        case 2:
        case 3: {
          static constexpr const char* names[] = {"add.s ", "sub.s ", "mul.s ", "div.s "};
          std::snprintf(text, sizeof text, "%s F%u, F%u, F%u", names[funct], fd, fs, ft);
          break;
        }
        case 6:
        case 7:
        case 13:
          if (ft) break;
          std::snprintf(text, sizeof text, "%s F%u, F%u",
                        funct == 6 ? "mov.s   " : funct == 7 ? "neg.s   " : "trunc.w.s ", fd, fs);
          break;
        case 0x3E:
          if (fd) break;
          std::snprintf(text, sizeof text, "%s F%u, F%u", "c.le.s  ", fs, ft);
          break;
        default:
          std::printf("???\n");
          break;
      }
      break;
    case 20:
      if (funct != 32 || ft) break;
      std::snprintf(text, sizeof text, "%s F%u, F%u", "cvt.s.w", fd, fs);
      break;
    default:
      break;
  }
  if (text[0])
    out += text;
  else
    append_word(out, w);
}

void MIPS_machine::disassemble_cop2(std::string& out, u32 word, guest_addr) { append_word(out, word); }
void MIPS_machine::disassemble_cop3(std::string& out, u32 word, guest_addr) { append_word(out, word); }

void mips_disassemble(MIPS_machine& cpu, std::string& out, mips_code_ptr at) {
  const u32 w = klvr::load_le32(at.host);
  out.clear();
  switch (w >> 26) {
    case 16: cpu.disassemble_cop0(out, w, at.address); return;
    case 17: cpu.disassemble_cop1(out, w, at.address); return;
    case 18: cpu.disassemble_cop2(out, w, at.address); return;
    case 19: cpu.disassemble_cop3(out, w, at.address); return;
    default: break;
  }
  line l;
  disassemble_word(l, w, at.address);
  out += l.text;
}

std::string mips_disassemble_word(u32 word, guest_addr address) {
  u8 bytes[4];
  klvr::store_le32(bytes, word);
  std::string text;
  mips_disassemble(mips_cpu, text, mips_code_ptr{address, bytes});
  return text;
}

void mips_disasm_to_buffer(guest_addr address, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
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
  if (title) std::printf("%s:\n", title);
  std::string text;
  const u32 n = bytes / 4;
  for (u32 i = 0; i < n; ++i) {
    const guest_addr a = address + i * 4;
    u8* host = guest_span(a, 4);
    if (!host) break;  // the rest lies outside guest memory
    mips_disassemble(mips_cpu, text, mips_code_ptr{a, host});
    std::printf("0x%08X: %08X | %s\n", a, klvr::load_le32(host), text.c_str());
  }
  std::printf("\n");
}

void mips_dump_host(const u32* words, guest_addr address, u32 bytes, const char* title) {
  if (title) std::printf("%s:\n", title);
  const u32 n = words ? bytes / 4 : 0;
  for (u32 i = 0; i < n; ++i) {
    const guest_addr a = address + i * 4;
    std::printf("0x%08X: %08X | %s\n", a, words[i], mips_disassemble_word(words[i], a).c_str());
  }
  std::printf("\n");
}
