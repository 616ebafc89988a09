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

// The vertical-blank word: the frame count at the last GsClearVcount.
inline constexpr edition_addr vblank_word{0x08C5F764u, 0x08C63B24u};
// Where the pointer-table conversions point the tables' words.
inline constexpr edition_addr address_table_base{0x08CA9880u, 0x08CADC40u};
// The two words holding the enemy tables' addresses (0 until set up).
inline constexpr edition_addr enemy_table_pointer_0{0x08C67878u, 0x08C6BC38u};
inline constexpr edition_addr enemy_table_pointer_1{0x08C67874u, 0x08C6BC34u};
// The game's font image: the glyphs of Shift-JIS codes 8140 to 84BE,
// 8540 to 8796 and 889F to 9872.
inline constexpr edition_addr font_glyphs_8140{0x089406D4u, 0x089467C4u};
inline constexpr edition_addr font_glyphs_8540{0x08959FB4u, 0x089600A4u};
inline constexpr edition_addr font_glyphs_889f{0x0894443Cu, 0x0894A52Cu};

// The six pack slot records, one after the other.
inline constexpr edition_addr pack_slots{0x08E2A238u, 0x08E2E5F8u};
// The word holding the guest address of the pack prefix text.
inline constexpr edition_addr pack_prefix_pointer{0x08B3DC9Cu, 0x08B4205Cu};
// A word cleared with the slot records at boot.
inline constexpr edition_addr pack_boot_word{0x090CC500u, 0x090DC8C0u};
// The packs' buffers (plp and otp share one).
inline constexpr edition_addr stp_buffer{0x08E2A500u, 0x08E2E8C0u};
inline constexpr edition_addr w0p_buffer{0x08F7A500u, 0x08F8A8C0u};
inline constexpr edition_addr w1p_buffer{0x08F85500u, 0x08F958C0u};
inline constexpr edition_addr tp_buffer{0x08F90500u, 0x08FA08C0u};
inline constexpr edition_addr plp_otp_buffer{0x08FBC500u, 0x08FCC8C0u};
// What Backread_GetBGMPtr gives back.
inline constexpr edition_addr bgm_backread_buffer{0x0907C500u, 0x0908C8C0u};

// The bases of overlay slots 1 to 6. Unlike the other addresses they
// follow the effective language's edition (slot_base_addr).
inline constexpr edition_addr overlay_slot_bases[6] = {
    {0x090CC600u, 0x090DC980u}, {0x091C9380u, 0x09237680u}, {0x09225F80u, 0x092A6200u},
    {0x0925BC00u, 0x092E7600u}, {0x09265080u, 0x092F2E00u}, {0x09268000u, 0x092F6C00u},
};


// --- Graphics --------------------------------------------------------------

// The console's video memory inside guest memory (1024 x 512 16-bit pixels
// and their mirror rows).
inline constexpr edition_addr vram{0x08B3DCC0u, 0x08B42080u};


// --- Geometry --------------------------------------------------------------


// --- Render routines, corner message and code patches ---------------------

// The game's corner window number: the sprite entry of the corner box.
inline constexpr edition_addr corner_window_number{0x09160304u, 0x091CE614u};


// --- Game shell: boot, player and touch-layout words -----------------------


}  // namespace game
