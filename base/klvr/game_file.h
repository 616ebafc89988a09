#pragma once
// The one way a file of the game data (fonts, tables, modules, packs,
// pictures, atlases, sounds, music, movies) is opened for reading. The game
// data lies in storage that other programs write too, so anything may stand
// at a file's name: a file is opened only when it is a regular file. A named
// pipe, a folder, a device or a socket there is never waited on or read; it
// gives one line, the first time in the run that the path is opened or
// sized (whatever stands there later)
//   WARNING: the game file "PATH" cannot be read (REASON); it is taken as missing
// and is then treated as a missing file is. Nothing at the path gives no
// line: each reader reports a missing file as it always has.
#include <cstdio>
#include <string>

#include "klvr/types.h"

// The regular file at path, open for binary reading at its start (the
// caller closes it with fclose), or null: nothing there, an empty path, or
// something else there (the line above).
std::FILE* open_game_file(const std::string& path);

// The size of the regular file at path, or -1 as open_game_file gives null
// (with its line). The file is not opened.
i64 game_file_size(const std::string& path);

// True when a regular file is at path; never a line.
bool game_file_exists(const std::string& path);

// For tests: forgets the paths already said, so that each is said again.
void reset_game_file_reports();
