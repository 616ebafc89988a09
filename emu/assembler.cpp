// Placeholder until the assembler lands.
#include "emu/assembler.h"

int mips_assemble(MIPS_machine&, const char*, mips_code_ptr) { return -1; }
int mips_assemble_at(guest_addr, const char*) { return -1; }
