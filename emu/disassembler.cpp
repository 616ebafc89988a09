// Placeholder until the disassembler lands.
#include "emu/disassembler.h"

#include <cstdio>

// Renders any instruction word as a raw .word line: mips_disassemble and the other coprocessor
// methods all end here, and the address goes unused.
void MIPS_machine::disassemble_cop0(std::string& out, u32 word, guest_addr) {
  char b[32];
  // Nine characters, eight hex digits and the terminator take 18 of the 32 bytes.
  std::snprintf(b, sizeof b, ".word   $%08X", word);
  out += b;
}
void MIPS_machine::disassemble_cop1(std::string& out, u32 word, guest_addr a) { disassemble_cop0(out, word, a); }
void MIPS_machine::disassemble_cop2(std::string& out, u32 word, guest_addr a) { disassemble_cop0(out, word, a); }
void MIPS_machine::disassemble_cop3(std::string& out, u32 word, guest_addr a) { disassemble_cop0(out, word, a); }

void mips_disassemble(MIPS_machine& cpu, std::string& out, mips_code_ptr at) {
  // Needed because disassemble_cop0 only appends.
  out.clear();
  cpu.disassemble_cop0(out, klvr::load_le32(at.host), at.address);
}
