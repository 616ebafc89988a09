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
// The same choice for a per-edition size or value.
inline u32 game_value(edition_addr a) { return by_edition(a.jp, a.other); }

namespace game {

// --- CPU and guest memory -------------------------------------------------


// --- System calls, files, packs and overlays ------------------------------


// --- Graphics --------------------------------------------------------------

// The console's video memory inside guest memory (1024 x 512 16-bit pixels
// and their mirror rows).
inline constexpr edition_addr vram{0x08B3DCC0u, 0x08B42080u};


// --- Geometry --------------------------------------------------------------


// --- Render routines, corner message and code patches ---------------------


// --- Game shell: boot, player and touch-layout words -----------------------

// Boot: the small native state block, the work area cleared at boot, the
// settings block, the three font images filled at boot, the field map,
// the title entry and the boot stop, and the progress word.
inline constexpr edition_addr boot_block{0x08B3DC90u, 0x08B42050u};
inline constexpr edition_addr work_area{0x089A9470u, 0x089AD830u};
inline constexpr edition_addr work_area_size{0x723190u, 0x72F150u};
inline constexpr edition_addr cleared_pair{0x08C5ED14u, 0x08C630D4u};
inline constexpr edition_addr settings_block{0x091263A0u, 0x091609A8u};
inline constexpr edition_addr font_fill0{0x089406D4u, 0x089467C4u};
inline constexpr edition_addr font_fill1{0x0894443Cu, 0x0894A52Cu};
inline constexpr edition_addr font_fill2{0x08959FB4u, 0x089600A4u};
inline constexpr u32 font_fill0_size = 15720, font_fill1_size = 88952, font_fill2_size = 7412;
inline constexpr edition_addr field_map{0x08D89880u, 0x08D8DC40u};
inline constexpr u32 field_map_max = 0x8000;
inline constexpr edition_addr title_entry{0x090E3B08u, 0x090F5B58u};
inline constexpr edition_addr boot_stop{0x090E3E24u, 0x090F5E84u};
inline constexpr edition_addr progress{0x09160CB4u, 0x091CEFC4u};

// Player queries: game state and mode, the character played, the chosen
// form, the player record, the spell block, the two touch-layout words and
// the two stage words.
inline constexpr edition_addr game_state{0x0918E140u, 0x091FC450u};
inline constexpr edition_addr game_mode{0x091602A8u, 0x091CE5B8u};
inline constexpr edition_addr character{0x09160D10u, 0x091CF020u};
inline constexpr edition_addr form{0x0916107Cu, 0x091CF38Cu};
inline constexpr edition_addr player_record{0x091610F0u, 0x091CF400u};
inline constexpr edition_addr player_block{0x0916104Cu, 0x091CF35Cu};
inline constexpr edition_addr layout_a{0x0918E110u, 0x091FC420u};
inline constexpr edition_addr layout_b{0x0918E130u, 0x091FC440u};
inline constexpr edition_addr stage_no3{0x0917EF90u, 0x091ED2A0u};
inline constexpr edition_addr stage_bo6{0x091FC9D0u, 0x0927C388u};


}  // namespace game
