#pragma once
// The memory card: the game's card area in guest memory is the card, and
// "klvr.sav" in the save folder is a byte-for-byte copy of it. The card
// calls 15 to 25 read and change the image directly and write the whole
// image to the file after every change, through the safe-write helper, so
// that a failed write leaves the previous file whole.
//
// Image layout: the directory of fifteen 21-byte names (an empty name marks
// a free entry), fifteen 8192-byte data blocks, the i32 area-save link
// (-2: none) and the 8192-byte area-save block.
#include <string>

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_records.h"

inline constexpr u32 card_image_size = 131391;
inline constexpr u32 card_name_size = 21;  // at most 20 characters and the terminator
inline constexpr u32 card_block_size = 8192;
inline constexpr u32 card_blocks_offset = card_slot_count * card_name_size;                      // 315
inline constexpr u32 card_link_offset = card_blocks_offset + card_slot_count * card_block_size;  // 123195
inline constexpr u32 card_area_offset = card_link_offset + 4;                                    // 123199
inline constexpr i32 card_no_link = -2;

// Guest address of the image in the edition in use.
guest_addr card_image_addr();
// The image in guest memory (131391 bytes).
u8* card_image();
// The save folder + "klvr.sav".
std::string card_file_path();

// Installs the card calls below as the card_service table
// (emu/services/card.h); start-up calls it.
void install_card_service();

// The card calls, as the system-call layer reaches them. Lengths beyond
// what the image has room for (names over 20 characters, data over 8192
// bytes) are refused with -1 and change nothing.
i32 PsSearchCardFile(const char* name);
i32 PsGetCardFreeBlocks();
i32 PsDeleteCardFile(const char* name, i32 flag);
i32 PsWriteCardFile(const u8* data, const char* name, u32 length, i32 flag);
i32 PsReadCardFile(u8* dest, const char* name, u32 length);
i32 PsGetAreaSaveLinkTarget();
i32 PsDeleteAreaSave();
void PsRestoreAreaSave(i32 link);
i32 PsWriteAreaSave(const u8* data, u32 length, i32 link);
i32 PsReadAreaSave(u8* dest, u32 length);
// Mode 3 writes the image to the file (then syncs the snapshot's card copy
// and writes the snapshot); a failed write gives an "ERROR: " line naming
// the file and the reason. When the name holds what a write may not
// replace (a link put there while the program runs, a read-only file), it
// is held as load_memory_card holds a file it cannot read, after a
// "WARNING: " line, and the image stays as it is. Mode 4 reads a whole
// file over the image (a short or missing file leaves the image as it
// was). 1 on success, else 0; any other mode gives 0 and touches no file.
i32 ProcSaveLoad(i32 mode);

// The first free directory index, -1 when all fifteen are used.
i32 find_free_card_file();
// The whole image zero, the area-save link -2.
void format_memory_card();
// ProcSaveLoad(3): the first step of leaving the game. When the card file
// cannot be written, the card is kept on the host for the next boot.
void term_memory_card();
// The card half of the boot: the image from "klvr.sav" when the file is one
// whole image; without a file, an all-zero card (link 0). A file of another
// size is never lost: a whole copy of it is kept as "klvr.sav.damaged"
// (".damaged.2" and on when that exists) with an "ERROR: " line, and only
// then the new card, which keeps what can be read of it (every save file
// whose data block is whole; all of a longer file's first image), is
// written over it. When no copy can be kept, the card is not saved in this
// run (mode 3 fails with an "ERROR: " line), so that nothing replaces it;
// so too, after a "WARNING: " line, when such a file may not be written (a
// read-only file: no copy is kept), and when something is there that
// cannot be read (not a regular file, no permission): the card is then
// empty.
// A card that the last leave of the game could not write to this card file
// is taken in place of the file: the edits the save list showed stay the
// card the game loads from.
void load_memory_card();
