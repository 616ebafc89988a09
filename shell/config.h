#pragma once
// The configuration record, kept in memory for the whole run and stored
// whole in "klvr.cfg" in the save folder: 24 bytes, little-endian.
#include <string>

#include "klvr/types.h"

inline constexpr u32 klvr_cfg_magic = 0x2E456D75u;
inline constexpr u32 klvr_cfg_version = 0x00010000u;
inline constexpr size_t klvr_cfg_size = 24;

struct klvr_cfg {
  u32 magic = klvr_cfg_magic;      // +0
  u32 version = klvr_cfg_version;  // +4
  u32 flags = 0;                   // +8: bit n = the terms were accepted in language n
  i32 language = -1;               // +12: the language setting, -1 = follow the system
  f32 music_volume = 1.0f;         // +16
  f32 se_volume = 1.0f;            // +20
};

// "%sklvr.cfg" with the save folder.
std::string config_path();

// The start-up read. A valid file (24 bytes or more, with the magic and the
// version) gives the record and the language setting; a language field
// outside -1 to 5 reads as -1. No file or an invalid one gives the defaults
// and the setting -1 (an invalid file with a "WARNING: " line). A file
// that is there but cannot be read (not a regular file, no permission)
// gives the defaults with a "WARNING: " line, and is not written over
// until a later read succeeds. Either way the two volumes are then handed
// to the audio side (clamped to 0..1 there). Returns true for a valid file.
bool read_config();

// Writes the record (language setting and the audio side's two volumes
// taken afresh) through the safe-write helper. Returns false, with an
// "ERROR: " line naming the file and the reason, when the file cannot be
// written or must not be (see read_config); the old file then stays. Where
// the name holds what a write may not replace (a link put there while the
// program runs, a read-only file), a "WARNING: " line says so and the file is held as one
// read_config could not read; the settings stay in memory.
bool save_config();

// True when flag bit n (modulo 32) is not set.
bool config_flag_clear(u32 n);
// Sets flag bit n (modulo 32) in memory; the next save_config writes it.
void config_set_flag(u32 n);

// The record as it is in memory.
const klvr_cfg& get_config();

// The 24 bytes of a record, and back (false when the data is too short or
// the magic or version is wrong).
void encode_config(const klvr_cfg& c, u8 out[klvr_cfg_size]);
bool decode_config(const u8* data, size_t size, klvr_cfg& out);
