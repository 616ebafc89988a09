#pragma once
// Helpers for CPU tests: a fresh machine, snippets assembled by our own
// assembler at a fixed address, and runs through mips_call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/cpu/assembler.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"

inline constexpr guest_addr k_code_base = 0x08A00000u;
inline constexpr guest_addr k_data_base = 0x08B00000u;

inline void fresh_cpu() {
  is_jp_edition = 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  mips_set_syscall_handler(nullptr);
  mips_set_break0_handler(nullptr);
}

// Writes the lines from base on; "@N" in a line stands for base + 4 * N.
inline void assemble_snippet(const std::vector<std::string>& lines, guest_addr base = k_code_base) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = lines[i];
    auto at = t.find('@');
    if (at != std::string::npos) {
      size_t end = at + 1;
      while (end < t.size() && isdigit(static_cast<unsigned char>(t[end]))) ++end;
      u32 n = static_cast<u32>(std::stoul(t.substr(at + 1, end - at - 1)));
      char buf[16];
      std::snprintf(buf, sizeof buf, "$%08X", base + 4 * n);
      t = t.substr(0, at) + buf + t.substr(end);
    }
    guest_addr a = base + static_cast<u32>(4 * i);
    ASSERT_EQ(mips_assemble(mips_cpu, t.c_str(), mips_code_ptr{a, guest_ptr(a)}), 4) << t;
  }
}
