#pragma once
// Guest code written over the game's main program at every boot, as
// assembly text: line k is assembled at address + 4k.
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"

struct boot_patch {
  guest_addr address;
  std::vector<std::string> lines;
};
// The three lists in the order they are written (the same in both
// editions).
const std::vector<boot_patch>& boot_code_patches();
// Assembles every list over guest memory; a line that does not assemble is
// logged with a "WARNING: " line and skipped.
void write_boot_code_patches();
