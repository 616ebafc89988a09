#pragma once
// What every overlay shares: the hook-site tables and the hook pattern,
// the overlay font and colours, the game's window and glyph records, VRAM
// blanking, and the sprite-glyph text reader.
//
// Every address read here comes from the guest: a record or chain outside
// guest memory reads as nothing and is never written.
#include <cstddef>
#include <string>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_types.h"
#include "emu/game/game_records.h"
#include "emu/game/text_overlay_addresses.h"
#include "gui/nk.h"
#include "klvr/types.h"

// The site's address in the running edition (overlay_hook_site and the
// sites' tables are in emu/game/text_overlay_addresses.h).
inline guest_addr hook_site_address(const overlay_hook_site& s) { return by_edition(s.at); }
// Adds `callback` at every site whose address in the running edition is not
// 0; returns the count added.
u32 install_hook_sites(const overlay_hook_site* sites, std::size_t count, hook_callback callback);
template <std::size_t N>
u32 install_hook_sites(const overlay_hook_site (&sites)[N], hook_callback callback) {
  return install_hook_sites(sites, N, callback);
}

// The game record a hooked function works on (a0) and its signed 16-bit
// state word (game::object_state) when the hook ran.
struct hooked_record {
  guest_addr address = 0;  // 0: none
  i16 state = 0;
};
// Takes a0 and its state now; a record outside guest memory gives none.
hooked_record capture_hooked_record();
// The signed 16-bit state of the record now; false for none or a bad one.
bool record_state_now(const hooked_record& r, i16& state);

// The overlay font ("HeiSei" in the Japanese edition, else "EnGothic") and
// the two overlay colours.
const char* overlay_font_name();
// Selects the overlay font in game-screen units at scale s; false when the
// font is not loaded.
bool select_overlay_font(f32 scale);
inline constexpr nk_color overlay_text_colour = {0xC5, 0xCE, 0xCE, 0xFF};
inline constexpr nk_color overlay_light_colour = {0xF7, 0xF7, 0xE6, 0xFF};

// The game's window records: 56-byte records indexed by window number.
inline constexpr u32 game_window_count = 1280;
inline constexpr u32 game_window_size = 56;
struct game_window_layout {
  static constexpr u32 next = 0;                            // u32 guest address of the next record
  static constexpr u32 type = 11;                           // u8
  static constexpr u32 x_of(u32 c) { return 12 + 12 * c; }  // s16, corners 0 to 3
  static constexpr u32 y_of(u32 c) { return 14 + 12 * c; }
  static constexpr u32 mark = 54;  // s16 display mark
};
inline constexpr i16 window_mark_hidden = 8;
// The address of window record `number`, 0 when the number lies outside
// the table.
guest_addr game_window_record(i32 number);
// True when a whole record lies at `a` in guest memory.
inline bool game_window_ok(guest_addr a) { return a != 0 && guest_range_ok(a, game_window_size); }
// The signed 16-bit field of a record (0 for a bad record).
i16 game_window_s16(guest_addr record, u32 offset);
// Writes the hidden mark into a record; false (nothing written) for a bad
// one.
bool hide_game_window(guest_addr record);

// Game glyph records: the next record's address at 0 (0 ends), x at 12,
// texture u at 16 and v at 17.
struct game_glyph_layout {
  static constexpr u32 next = 0;
  static constexpr u32 x = 12;
  static constexpr u32 u = 16;
  static constexpr u32 v = 17;
  static constexpr u32 size = 18;
};
// The longest glyph chain that is read (a chain that runs on, or loops,
// is cut there).
inline constexpr u32 max_glyph_chain = 1024;
// Turns the chain of glyph records from `first` into UTF-8 text and blanks
// each record's texture bytes so that the game no longer draws it.
void take_sprite_text(guest_addr first, std::string& out);

// Fills VRAM rows y0 to y1 (inclusive) with colour 0, 64 pixels from x 0.
void blank_vram_rows(i32 y0, i32 y1);
