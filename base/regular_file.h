#pragma once
// The open that the user files' reader and the game data's opener share:
// without blocking and only for a regular file. Internal to base/.
#include <string>

#include "klvr/types.h"

enum class regular_open_state {
  missing,  // nothing at the path (or, when links are followed, a link to nothing)
  refused,  // something is there that is not opened: see reason
  opened,   // fd is a regular file, open for blocking reads
};

struct regular_open {
  regular_open_state state = regular_open_state::missing;
  int fd = -1;
  u64 size = 0;        // the file's size (opened only)
  unsigned mode = 0;   // its permission bits (opened only)
  std::string reason;  // the system's error text, or "a folder, not a regular file" and the like
};

// Whether a symbolic link at the path itself is followed (the game data)
// or refused as "a symbolic link, not a regular file" (the user's files,
// which are replaced by a rename and so must be the file at their name).
// Links among the folders on the way are followed either way.
enum class final_link { follow, refuse };

// Opens path read-only with O_NONBLOCK (a named pipe without a writer does
// not wait for one) and checks it with fstat: anything but a regular file
// is closed again and refused. A regular file's reads block as usual.
regular_open open_regular_file(const std::string& path, final_link link = final_link::follow);

// What a file of this kind is called in the reasons: "a named pipe, not a
// regular file", ...
std::string not_regular_reason(unsigned mode);
