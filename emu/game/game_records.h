#pragma once
// The layouts of the game's own records that native code reads and writes:
// byte offsets into them, and the card's slots. (The player record's
// fields are in game_addresses.h, beside its address.)
#include <cstddef>

#include "klvr/types.h"

namespace game {

// Every game object the hooks receive in a0 (the player object, the window
// and text records of the overlays, the shop's windows): its 16-bit state
// word.
inline constexpr u32 object_state = 44;

// The save record: the game's record of a play, kept in the card's
// area-save block and handed in a0 to the routine that puts a load in
// place. The active form and the active spell shortcut (i32 each) lie at
// these offsets, native additions the game leaves alone.
inline constexpr u32 save_record_form = 4564;
inline constexpr u32 save_record_spell = 4568;

}  // namespace game

// The memory card's save slots: one directory entry and one data block
// each, numbered 0 to 14.
inline constexpr i32 card_slot_count = 15;

// The player's name as the game keeps it, in its player-name word and in
// the save header of a card save: 12 bytes, NUL-terminated, at most 8
// characters. The save header lies at offset 512 of a save block (its
// first field the name; a first byte 0 means the block holds no save); a
// second copy of the name lies at offset 1124.
inline constexpr u32 save_name_size = 12;
inline constexpr std::size_t save_name_max_length = 8;
inline constexpr u32 save_header_offset = 512;
inline constexpr u32 save_name_copy_offset = 1124;

// The save header's other fields (save_slot_header), little-endian, by
// offset from the header's start: i32 each up to the area picture, then
// i16 place and u16 rooms. The four bytes at 36 are not read.
inline constexpr u32 save_header_level = 12;
inline constexpr u32 save_header_gold = 16;
inline constexpr u32 save_header_hours = 20;  // the play time
inline constexpr u32 save_header_minutes = 24;
inline constexpr u32 save_header_seconds = 28;
inline constexpr u32 save_header_area = 32;   // area picture number 0-15
inline constexpr u32 save_header_place = 40;  // place text number, signed
inline constexpr u32 save_header_rooms = 42;  // rooms visited, unsigned
