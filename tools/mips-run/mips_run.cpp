// mips-run: runs a guest program in the interpreter.
//
//   mips-run [--raw ADDR] [--entry ADDR] FILE
//
// FILE is a module file (loaded whole at the load address of its header,
// bss zeroed) or, with --raw, a plain binary loaded at ADDR. The run starts
// at --entry (default: the first word of the module's text, or ADDR) with
// SP at the top of RAM and RA = 0, and ends when the guest jumps to address
// 0. The last line printed is
//   v0=%08x v1=%08x f0=%08x insns=%llu
// Exit status 0, or 1 after an "ERROR: " line when the run ends on a fault.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/module_image.h"
#include "klvr/log.h"

namespace {

bool parse_addr(const char* s, u32& out) {
  errno = 0;
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 0);
  if (errno || !end || *end || end == s || v > 0xFFFFFFFFul) return false;
  out = static_cast<u32>(v);
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: mips-run [--raw ADDR] [--entry ADDR] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool raw = false, have_entry = false;
  u32 raw_addr = 0, entry = 0;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--raw") && i + 1 < argc) {
      raw = true;
      if (!parse_addr(argv[++i], raw_addr)) return usage();
    } else if (!std::strcmp(argv[i], "--entry") && i + 1 < argc) {
      have_entry = true;
      if (!parse_addr(argv[++i], entry)) return usage();
    } else if (argv[i][0] == '-' && argv[i][1]) {
      return usage();
    } else if (!path) {
      path = argv[i];
    } else {
      return usage();
    }
  }
  if (!path) return usage();

  std::vector<u8> file;
  if (FILE* f = std::fopen(path, "rb")) {
    u8 buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + n);
    std::fclose(f);
  } else {
    log_error("cannot open \"%s\"", path);
    return 1;
  }

  mips_reset(guest_static_scratchpad(), guest_static_ram());

  // The first word of the module's text, or ADDR.
  guest_addr start = raw_addr;
  if (raw) {
    u8* dst = file.size() <= 0xFFFFFFFFu ? guest_span(start, static_cast<u32>(file.size())) : nullptr;
    if (!dst) {
      log_error("\"%s\" does not fit guest memory at %08X", path, start);
      return 1;
    }
    std::memcpy(dst, file.data(), file.size());
  } else {
    start = place_module_image(file);
    if (!start) {
      log_error("\"%s\" is no module that fits guest RAM", path);
      return 1;
    }
  }
  if (!have_entry) entry = start;

  mips_set_reg(MIPS_RA, 0);
  mips_set_reg(MIPS_PC, entry);
  // System calls that yield end a run; keep going until the jump to 0.
  do {
    mips_run();
  } while (!mips_faulted() && !mips_cpu.reached_zero && mips_get_reg(MIPS_PC) != 0);
  log_repeat_counts();
  std::printf("v0=%08x v1=%08x f0=%08x insns=%llu\n", mips_get_reg(MIPS_V0), mips_get_reg(MIPS_V1),
              mips_get_reg(MIPS_F0), static_cast<unsigned long long>(mips_cpu.insn_count));
  return mips_faulted() ? 1 : 0;
}
