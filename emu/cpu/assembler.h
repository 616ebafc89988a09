#pragma once
// One-line MIPS assembler used to patch game code.
#include "emu/cpu/mips_cpu.h"

// Assembles one line into the word at target.host. Returns 4 when one word
// was written, -1 when the text was not accepted (nothing written): an
// unknown mnemonic or register, bad syntax, or an operand out of range.
int mips_assemble(MIPS_machine& cpu, const char* text, mips_code_ptr target);

// Assembles at a guest address. Writes nothing (and logs a "WARNING: " line
// with the text and the address) when the text is refused or the address is
// not a writable guest word.
int mips_assemble_at(guest_addr address, const char* text);
