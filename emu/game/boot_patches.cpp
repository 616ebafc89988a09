// The boot's code patches of the main program.
#include "emu/game/boot_patches.h"

#include <cstdio>

#include "emu/cpu/assembler.h"
#include "klvr/log.h"

const std::vector<boot_patch>& boot_code_patches() {
  static const std::vector<boot_patch> lists = {
      // The base address of the small native state block at the start of RAM.
      {0x0890916Cu, {"jr      R31", "lui     R2, $0890"}},
      // Seeds the 64-bit random state with the argument and a zero high word.
      {0x0890B91Cu,
       {"addiu   R29, R29, -$10", "sw      R31, $0008(R29)", "sw      R17, $0004(R29)", "addu    R17, R0, R0",
        "sw      R16, $0000(R29)", "jal     $0890916C", "addu    R16, R4, R0", "sw      R16, $00A8(R2)",
        "sw      R17, $00AC(R2)", "lw      R31, $0008(R29)", "lw      R17, $0004(R29)",
        "lw      R16, $0000(R29)", "jr      R31", "addiu   R29, R29, $10"}},
      // state := state x 0x5851F42D4C957F2D + 1; the new high word, bit 31 cleared.
      {0x0890B954u,
       {"addiu   R29, R29, -$10",
        "sw      R31, $0004(R29)",
        "jal     $0890916C",
        "sw      R16, $0000(R29)",
        "jal     $0890916C",
        "addu    R16, R2, R0",
        "lw      R6, $00A8(R2)",
        "lw      R7, $00AC(R2)",
        "lui     R4, $4C95",
        "ori     R4, R4, $7F2D",
        "lui     R5, $5851",
        "ori     R5, R5, $F42D",
        "mult    R6, R5",
        "mflo    R8",
        "multu   R6, R4",
        "mfhi    R3",
        "mflo    R2",
        "mult    R7, R4",
        "addu    R8, R8, R3",
        "addiu   R2, R2, 1",
        "sltiu   R6, R2, 1",
        "mflo    R4",
        "addu    R3, R8, R4",
        "addu    R3, R3, R6",
        "sw      R2, $00A8(R16)",
        "jal     $0890916C",
        "sw      R3, $00AC(R16)",
        "lw      R3, $00AC(R2)",
        "lw      R2, $00A8(R2)",
        "lw      R31, $0004(R29)",
        "lw      R16, $0000(R29)",
        "srl     R2, R3, 0",
        "ins     R2, R0, 31, 1",
        "jr      R31",
        "addiu   R29, R29, $10"}},
  };
  return lists;
}

void write_boot_code_patches() {
  for (const boot_patch& p : boot_code_patches())
    for (size_t k = 0; k < p.lines.size(); ++k) {
      const guest_addr a = p.address + static_cast<u32>(4 * k);
      if (mips_assemble_at(a, p.lines[k].c_str()) < 0)
        log_warning("boot patch at %08X: cannot assemble \"%s\"", a, p.lines[k].c_str());
    }
}
