#pragma once
// Overlay slots: which module each of the six guest areas holds.
#include "emu/guest_memory.h"

// Current overlay index of slot 1 to 6, -1 when empty (or no such slot).
i32 get_slot_overlay(u32 slot);
// The slot (1 to 6) whose area holds the address; 0 below slot 1's base.
u32 slot_of_address(guest_addr a);

// Loads overlay index into its slot: from its module file when source is
// 0, else from length bytes of guest memory at source (system calls 166
// and 167).
void load_overlay(i32 index, guest_addr source, u32 length);
