#pragma once
// A module file as the tools and tests run it outside the overlay loader:
// placed whole at the load address its header names, its bss zeroed.
#include <vector>

#include "emu/cpu/guest_memory.h"

// Copies the header, text and data of the module file to its load address
// and zeroes the bss after them. Returns the address of the first text word
// (load address + 64), or 0 when the file is shorter than its header says
// or the module does not fit guest memory (nothing is written then).
guest_addr place_module_image(const std::vector<u8>& file);
