#pragma once
// One instruction word to one line of text (a debugging aid).
#include <string>

#include "emu/cpu/mips_cpu.h"

// Replaces out with the line, except for a CACHE word, which prints
// "TODO: cache\top, offset(Rs)" and leaves out unchanged.
void mips_disassemble(MIPS_machine& cpu, std::string& out, mips_code_ptr at);

// Same, for a word given by value at a guest address.
std::string mips_disassemble_word(u32 word, guest_addr address);

// Dump helpers.
void mips_disasm_to_buffer(guest_addr address, char* buffer, size_t size);
void mips_dump_guest(guest_addr address, u32 bytes, const char* title);
void mips_dump_host(const u32* words, guest_addr address, u32 bytes, const char* title);
