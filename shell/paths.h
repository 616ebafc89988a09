#pragma once
// Where the application's files are: the base folder of the game data (the
// external storage path + "/") and the save folder (base + "snapshots/"),
// which must exist; the system does not create it. The base folder itself
// is read through base_dir() (klvr/base_dir.h).
#include <string>

// Builds both paths from the platform's storage path. Returns false when
// the platform has no storage path (the paths are then "/" and
// "/snapshots/").
bool init_paths();
// Makes the save folder and the folders above it when they are missing.
// False, after an "ERROR: " line that names it, when it cannot be made (a
// plain file in its place, no right to write): the program goes on, but
// nothing it writes there is kept.
bool make_save_dir();
const std::string& get_save_dir();

// "pack/jp/" in the Japanese edition, else "pack/eu/".
const char* get_pack_prefix();
// "sound/".
const char* get_sound_prefix();

// The file's size in bytes (the low 32 bits, as an int), or -1 when stat
// fails.
int do_stat(const char* path);
