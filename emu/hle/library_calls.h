#pragma once
// The small library calls answered by the emulation core itself: string
// and memory functions (1 to 10), the guest sprintf, the pad reads with
// their opposite-direction filter (26, 27), constants and no-effect calls
// (69 to 88, 92 to 94), the vertical-blank counter (89 to 91), the font
// address (98) and the pointer-table conversions (164, 165).
#include "emu/cpu/guest_memory.h"

struct syscall_args;

// Count of guest frames, incremented by the frame step; never reset.
extern u32 frame_counter;

// The handlers, named as the calls. Arguments come in a0, a1, ... (the
// guest sprintf takes the ones past t3 from the caller's stack); each
// gives back what the call leaves in v0, for the rows that store it.
namespace library_call {
u32 abs(const syscall_args& a);
inline constexpr auto labs = abs;  // a long is 32 bits on the guest
u32 memcpy(const syscall_args& a);
u32 memset(const syscall_args& a);
u32 sprintf(const syscall_args& a);
u32 strcat(const syscall_args& a);
u32 strcmp(const syscall_args& a);
u32 strcpy(const syscall_args& a);
u32 strlen(const syscall_args& a);
u32 strlwr(const syscall_args& a);
u32 psp_inkey(const syscall_args& a);  // read_pad_filtered()
inline constexpr auto psp_inkey_ex = psp_inkey;
u32 returns_0(const syscall_args& a);  // CdMix, StartCARD, SsSeqOpen, FntOpen, SetGraphDebug
u32 returns_2(const syscall_args& a);  // CdControl, CdSync
u32 GsInitVcount(const syscall_args& a);
u32 GsClearVcount(const syscall_args& a);
u32 GsGetVcount(const syscall_args& a);
u32 Krom2RawAdd(const syscall_args& a);
u32 ConvAddressTablePS(const syscall_args& a);
u32 EnemySetTablesAddressConv(const syscall_args& a);
}  // namespace library_call

// The pad word of get_pad_state with opposite directions filtered: when
// both directions of a pair are held, the one pressed later wins.
u32 read_pad_filtered();

// Guest address of the 30-byte glyph of a Shift-JIS code in the game's
// font image, or 0xFFFFFFFF.
u32 Krom2RawAdd(u32 code);
