#pragma once
// Achievements: the unlock mask, its file, the per-frame check and the
// game's hooks. Achievements 0 to 34 (22 has none) are won by events of the
// game, watched through guest memory once per frame and through four
// hooks; each unlock shows its text on the info line and is posted to the
// online game service, and every boot posts the ones already won again.
//
// File: "%sklvr_achievements.data" in the save folder, the 8-byte mask in
// little-endian order (a shorter file fills the low bytes), written through
// the safe-write helper.
#include <string>

#include "emu/cpu/guest_memory.h"
#include "klvr/types.h"

inline constexpr i32 achievement_count = 35;  // numbers 0 to 34
inline constexpr i32 achievement_rule_count = 34;

struct achievement_rule {
  i32 id;
  i32 stage;          // the overlay slot 2 must hold, -1 = any
  edition_addr addr;  // guest address of the value in each edition (0 = none)
  i32 expected;       // the value that unlocks
  i32 zero;           // always 0
  const char* text;   // the built-in text with at most one "%s" (the character's name), or null
};

// The 34 rules, sorted by id.
const achievement_rule* find_achievement_rule(i32 id);

// Reads the file and posts every unlocked achievement again. The file's
// mask joins the one in memory when that was read from the same file (an
// unlock is never lost to a reload); otherwise it replaces it (all locked
// without a file). A file that is there but cannot be read (not a regular
// file, no permission) is reported with a "WARNING: " line and is not
// written over until a later load reads it.
void load_achievements();
// Writes the mask; false, with an "ERROR: " line naming the file and the
// reason, when the write fails (or must not be made, see above). Where the
// name holds what a write may not replace (a link put there while the
// program runs, a read-only file), a "WARNING: " line says so and the file is held as one the load
// could not read; the mask stays in memory.
bool save_achievements();
void term_achievements();
// The per-frame checks; forced after a load or continue command.
void check_achievements(u32 progress, bool forced);
// True when achievement id is unlocked (already or now); a new unlock is
// written to the file at once.
bool unlock_achievement(i32 id, bool forced);
void install_achievement_hooks();
// Posts achievement n's service identifier to the online game service.
void post_achievement(i32 n);

u64 achievement_mask();
// For tests: replaces the mask in memory; the next load replaces it in turn.
void set_achievement_mask(u64 mask);
std::string achievements_file_path();
// The service identifier of achievement n ("" for none).
std::string achievement_service_id(i32 n);
// The text shown for achievement n with the character's name put in.
std::string achievement_text(i32 n, const char* name);

// The four hook callbacks.
int hook_achievement_0();
int hook_achievement_23();
int hook_achievement_24();
int hook_achievement_4();
