#pragma once
// The suspend snapshot: one copy of the whole guest memory (scratchpad and
// RAM, with the native hooks taken out), the overlay slots, the two music
// records, the sound-effect banks as an opaque blob, a few values of the
// game's sound state and the player's form and spell shortcut. Taken inside
// the guest frame when the game asks, written to "%sauto.sav" in the save
// folder through the safe-write helper (the previous file stays until a new
// one is complete), read back at every boot and restored by continuing.
//
// File: the 424-byte header, then blocks of a 12-byte head (tag "colb",
// guest address, length) and their data: the scratchpad, the RAM and the
// sound blob (address 0), in that order when this program writes it.
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"

inline constexpr u32 snapshot_magic = 0x6175746Fu;  // "otua"
inline constexpr u32 snapshot_version = 0x00010000u;
inline constexpr u32 snapshot_block_tag = 0x626C6F63u;  // "colb"
inline constexpr u32 snapshot_header_size = 424;
inline constexpr u32 snapshot_block_head_size = 12;
inline constexpr u32 snapshot_bgm_size = 76;
inline constexpr u32 snapshot_bgm_name_size = 64;

// Header offsets.
namespace snapshot_field {
inline constexpr u32 magic = 0;
inline constexpr u32 version = 4;
inline constexpr u32 language = 8;
inline constexpr u32 slots = 36;  // six records of {i32 overlay, overlay_slot_info}
inline constexpr u32 slot_record_size = 36;
inline constexpr u32 bgm = 252;          // two snapshot_bgm records
inline constexpr u32 sound_state = 404;  // S1 to S6, u16 each
inline constexpr u32 active_form = 416;
inline constexpr u32 active_spell = 420;
}  // namespace snapshot_field

// A music record: the name (empty = no music on that channel), the loop
// flag, and the guest address and size of the music data when it plays
// from guest memory (0 otherwise).
struct snapshot_bgm {
  char name[snapshot_bgm_name_size];
  u8 loop;
  guest_addr address;
  u32 size;
};

// From the running guest, in the current language.
void take_snapshot();
// True when the file is complete; false (the previous file kept, an
// "ERROR: " line naming the file and the reason) when the write failed. A
// snapshot that is not held removes the file and gives true when no file
// is left; a removal that fails (a read-only save folder) gives an
// "ERROR: " line naming the file and the reason, once, and the boots of
// this run then take that file for none, so that Continue is not offered
// for a forgotten snapshot, until a write replaces it or a removal works.
// A file that the boot found but could not read, or found damaged and
// could not move aside, is neither written over nor removed; so too, after
// a "WARNING: " line, when the name holds what a write (or the removal)
// may not replace (a link put there while the program runs, a read-only
// file). The later boots of the run do not offer such a held file.
bool write_snapshot();
// Puts a valid snapshot of the current language back into the running
// guest; returns false and changes nothing otherwise.
bool restore_snapshot();
// Forgets the snapshot and removes the file.
void discard_snapshot();
// The discard of a card save's load, which keeps the file until the load
// is known to play: begin forgets the snapshot (as discard does) and leaves
// the file alone, unread by the boots and unwritten, until end. End with
// played true gives the file what the play holds then (a snapshot the game
// took on the way, or no file); with false the file stays as it was, for
// the next boot to read.
void begin_snapshot_discard();
void end_snapshot_discard(bool played);
// True when the header holds the magic and the version.
bool snapshot_valid();
// True when a valid snapshot is held and the file holds it (read from it,
// or written since it was taken): what continuing boots from is there.
bool snapshot_in_file();
// When a snapshot is held, copies the live card image over the same
// addresses of the snapshot's RAM copy.
void sync_snapshot_card();
// The snapshot half of the boot: reads "%sauto.sav" when it is whole and of
// the current language, else the snapshot is invalid. A file that is there
// but cannot be read (not a regular file, no permission) gives a
// "WARNING: " line and is kept: no write replaces it until a boot reads it.
// A damaged file (too short or too long, not a snapshot's header, another
// version, blocks that do not add up; of whatever language) is moved to
// "auto.sav.damaged" (".damaged.2", ... never over an earlier one) with a
// "WARNING: " line naming it and what is wrong; one that cannot be moved
// (read-only among them) is kept in place as an unreadable one is. Either line is given once in a
// run: a later boot that finds the same file held again says nothing. A
// whole snapshot of another language gives an "INFO: " line and goes at the
// next write.
void load_snapshot();

// The music now playing on channel 0 or 1, as the music player records it:
// a null name clears the record; a name is kept up to 63 characters.
void snapshot_set_bgm(i32 channel, const char* name, i32 loop, guest_addr address, u32 size);
// Whether music that starts may be recorded: not on the boss stages (slot 2
// holding overlay 36 to 52) and not the two boss tunes.
bool is_regular_bgm(const char* name);

// For tests and tools: the header as it stands, the music records now, the
// snapshot file's path and the sound blob held.
const u8* snapshot_header_bytes();
snapshot_bgm current_bgm(i32 channel);
std::string snapshot_file_path();
std::vector<u8> snapshot_sound_blob();

// A snapshot that led the guest into a fault, or into a loop that never
// gave the frame back, is no longer held, and its file is moved to
// "auto.sav.damaged" (".damaged.2", ... when that exists; never over an
// earlier one) with a "WARNING: " line, so that the next start offers no
// continue. Returns the new name; empty when there was no file, or when it
// could not be moved (an "ERROR: " line then).
std::string set_snapshot_aside();
