#pragma once
// The small library calls answered by the emulation core itself: string
// and memory functions (1 to 10), the guest sprintf, the pad reads with
// their opposite-direction filter (26, 27), constants and no-effect calls
// (69 to 88, 92 to 94), the vertical-blank counter (89 to 91), the font
// address (98) and the pointer-table conversions (164, 165).
#include "emu/cpu/guest_memory.h"

// Count of guest frames, incremented by the frame step; never reset.
extern u32 frame_counter;

// Runs call n of the groups above on the guest registers (arguments from
// a0, results to v0). Returns false for any other n.
bool small_library_call(u32 n);

// The pad word of get_pad_state with opposite directions filtered: when
// both directions of a pair are held, the one pressed later wins.
u32 read_pad_filtered();

// Guest address of the 30-byte glyph of a Shift-JIS code in the game's
// font image, or 0xFFFFFFFF.
u32 Krom2RawAdd(u32 code);
