#pragma once
// Native hooks: a BREAK word planted over one guest instruction runs a
// native callback (the interpreter looks the hook up by the BREAK's code).
// A hook that names an overlay is written into memory only while that
// overlay is loaded in the slot that holds the hook's address.
#include <vector>

#include "emu/cpu/mips_types.h"

struct hook_word {
  u32 address;
  u32 saved_word;
};

// Adds a hook (overlay -1: any) and writes it when it is live. A hook with
// the same address and overlay is skipped ("skipping hook..."); a hook
// that would be written over another hook's BREAK word is refused with a
// "WARNING: " line. Returns the new hook's index, or 0 when nothing was
// added.
u32 mips_add_hook(guest_addr address, hook_callback callback, i32 overlay);

// Removes the first hook with that address and overlay, putting the saved
// word back when the hook is written into memory.
void mips_remove_hook(guest_addr address, i32 overlay);

// Writes every live hook in [address, address + length) over the words
// now there (fresh module code or a restored memory image). Hooks in the
// range that are not live count as not written from then on.
void mips_reinstall_hooks(guest_addr address, u32 length);

// Fills out with {address, saved word}, in list order: with bit 0 of flag
// clear the hooks that are written into memory now (any overlay, -1
// included); with bit 0 set the hooks not written whose overlay is the one
// their slot holds now (-1 for an empty slot or slot 0).
void mips_list_hooks(u32 flag, std::vector<hook_word>& out);
