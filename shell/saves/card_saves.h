#pragma once
// The saves of the memory card as the save list shows and edits them: each
// of the fifteen slots is one directory entry and one 8192-byte block, and
// a slot holds a save when its entry is used and its block's save header
// carries a name. The edits work on the image in guest memory and keep the
// saves packed at the low slots; none writes the file (persist_card_change
// does, after an edit). Slots outside 0-14, and a time without guest
// memory, change nothing.
#include <cstddef>
#include <string>

#include "emu/game/game_records.h"
#include "shell/saves/memory_card.h"
#include "ui/widgets/game_services.h"  // save_slot_header

// The save header inside a block, its fields and the name's copy:
// save_header_offset, save_name_size, save_name_max_length, the
// save_header_* field offsets and save_name_copy_offset
// (emu/game/game_records.h).

// The header of the 8192-byte save block at `block` (a checked host
// pointer to the whole block). The name stops at its NUL or at the field's
// 12 bytes, whichever comes first.
save_slot_header read_save_slot_header(const u8* block);
// The header of slot `slot`'s block; false without guest memory or for a
// slot outside 0-14.
bool card_save_header(i32 slot, save_slot_header* out);

// The card file name of `slot` ("BIQRTA-51740VELK%02d").
std::string card_slot_file_name(i32 slot);
// What slot `slot` holds: nothing (a free directory entry, a slot outside
// 0-14, or no guest memory), a card file whose block carries no save
// header (a used entry over a block whose name is empty), or a save (the
// entry and the block's name both non-empty). The save list shows only
// saves; a load asks only for a card file, as the game's own load reads
// the file by its entry.
enum class card_slot_kind { free, file, save };
card_slot_kind card_slot_contents(i32 slot);
// card_slot_contents(slot) == save.
bool card_slot_holds_save(i32 slot);
// Packs the saves from slot `first` up, in order, and names each entry by
// its slot; entries without a save behind them are cleared. Slots below
// `first` stay as they are.
void compact_card_saves(i32 first);
// Puts a copy of save `slot` in slot + 1 and moves every block behind it
// up by one; every entry from slot + 1 to 14 is named by its slot, so the
// entries above the last save name empty blocks until the next
// compaction. False (nothing changed) when `slot` holds no save or slot 14
// holds one.
bool copy_card_save(i32 slot);
// Deletes save `slot` and packs the saves behind it down. False (nothing
// changed) without guest memory or for a slot outside 0-14.
bool delete_card_save(i32 slot);
// Writes `name` (its first 8 bytes, NUL-terminated) into both name fields
// of slot `slot`'s block. False (nothing changed) without guest memory or
// for a slot outside 0-14.
bool rename_card_save(i32 slot, const std::string& name);

// Writes the card file after an edit. The card write syncs and writes the
// suspend snapshot itself once the card file is whole. On a failed write
// the previous file stays and an "ERROR: " line is logged; the edit stays
// in the image, for the next write to store. True on success.
bool persist_card_change();
