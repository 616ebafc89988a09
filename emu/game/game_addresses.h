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
// Word the game sets to 10 when one 4-bit texture upload must lose its
// colour-15 texels.
inline constexpr edition_addr tpage_patch_word{0x0918E130u, 0x091FC440u};
// First of the three palette mirror tables (0x2000 bytes each).
inline constexpr edition_addr palette_mirror{0x09187AE8u, 0x091F5DF8u};
// Word that asks DrawOTag to copy the off-screen target into vram.
inline constexpr edition_addr offscreen_copy_flag{0x08C5E6E4u, 0x08C62AA4u};


// --- Geometry --------------------------------------------------------------


// --- Render routines, corner message and code patches ---------------------

// Entries of the game's three render routines that run natively.
inline constexpr edition_addr clear_sprite_entries_fn{0x090D0900u, 0x090E0C68u};
inline constexpr edition_addr render_sprite_entries_fn{0x090D0C90u, 0x090E0FF8u};
inline constexpr edition_addr render_tile_layer_fn{0x090EF330u, 0x09103318u};

// Their data.
inline constexpr edition_addr sprite_entries{0x091617E8u, 0x091CFAF8u};     // 1280 entries
inline constexpr edition_addr packet_buffer_ptr{0x0918E1D0u, 0x091FC4E0u};  // u32: the current buffer
inline constexpr edition_addr render_counters{0x0918E1A8u, 0x091FC4B8u};    // 9 x u32 pool counts
inline constexpr edition_addr clut_words{0x0918DAE8u, 0x091FBDF8u};         // u16 per colour index
inline constexpr edition_addr restricted_mode{0x0918E118u, 0x091FC428u};    // i32
inline constexpr edition_addr screen_x{0x09172FF0u, 0x091E1300u};           // i32, used as 16 bits
inline constexpr edition_addr screen_y{0x09172FE8u, 0x091E12F8u};           // i32, used as 16 bits
inline constexpr edition_addr fill_request{0x0917F218u, 0x091ED528u};       // 4 x i32: r, g, b, frames
inline constexpr edition_addr tile_layers{0x09173018u, 0x091E1328u};        // 16 records
inline constexpr edition_addr tile_layer_17{0x09173318u, 0x091E1628u};      // the record drawn first

// Scratchpad words the render routines leave behind (the same in both
// editions).
inline constexpr edition_addr sprite_ot_word{0x10000u, 0x10000u};       // ordering table, then 8 pool cursors
inline constexpr edition_addr sprite_record{0x10024u, 0x10024u};        // each record is built here
inline constexpr edition_addr sprite_window{0x1012Cu, 0x1012Cu};        // texture window rectangle
inline constexpr edition_addr tile_sprite{0x10000u, 0x10000u};          // the 16 x 16 sprite record
inline constexpr edition_addr tile_ot_word{0x10038u, 0x10038u};         // ordering table
inline constexpr edition_addr tile_next_sprt16{0x1003Cu, 0x1003Cu};     // next free 16 x 16 sprite
inline constexpr edition_addr tile_next_draw_mode{0x10040u, 0x10040u};  // next free draw mode
inline constexpr edition_addr tile_window{0x10044u, 0x10044u};          // texture window rectangle

// Data the module code patches change (the instruction lists stay with the
// patches themselves).
// A table of the lib module whose bytes 14 to 61 turn left by a halfword.
inline constexpr edition_addr lib_shift_table{0x0921A1C0u, 0x092A4D08u};
// 8 bytes the no3 module's patch zeroes when it follows module 2 in slot 2.
inline constexpr edition_addr no3_cleared_words{0x0917EF90u, 0x091ED2A0u};


// --- Game shell: boot, player and touch-layout words -----------------------


}  // namespace game
