#pragma once
// Every fixed guest address of this game that native code uses, as the pair
// of its two editions: the Japanese edition's program and the other one's.
// `game_addr` picks the one of the edition in use. Grouped by the part of
// the system that uses them.
#include "emu/cpu/guest_memory.h"

struct edition_addr {
  guest_addr jp;
  guest_addr other;
};

inline guest_addr game_addr(edition_addr a) { return by_edition(a.jp, a.other); }

namespace game {

// --- CPU and guest memory -------------------------------------------------


// --- System calls, files, packs and overlays ------------------------------


// --- Graphics --------------------------------------------------------------

// The console's video memory inside guest memory (1024 x 512 16-bit pixels
// and their mirror rows).
inline constexpr edition_addr vram{0x08B3DCC0u, 0x08B42080u};


// --- Geometry --------------------------------------------------------------

// The geometry library's register block (256 bytes), read and written by
// every geometry call, and the cosine and sine tables of 4096 i32 entries
// that InitGeom writes after it (one unused word between the two tables).
inline constexpr edition_addr gte_state{0x08C5F768u, 0x08C63B28u};
inline constexpr edition_addr gte_cos_table{0x08C5F868u, 0x08C63C28u};
inline constexpr edition_addr gte_sin_table{0x08C6386Cu, 0x08C67C2Cu};


// --- Render routines, corner message and code patches ---------------------


// --- Game shell: boot, player and touch-layout words -----------------------


}  // namespace game
