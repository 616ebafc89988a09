#pragma once
// The one way the user's files (configuration, memory card, snapshot,
// achievements) are read, beside the safe-write helper. A file is opened
// only when it is a regular file: a named pipe, a folder or a device in
// its place is never waited on or read, and is told apart from a file
// that is not there, so that a file which exists but cannot be read is
// never taken for a missing one (and then written over).
#include <cstddef>
#include <string>
#include <vector>

#include "klvr/types.h"

enum class user_file_state {
  missing,     // nothing at the path (or a symbolic link to nothing)
  unreadable,  // something is there that cannot be read: see reason
  read,        // bytes holds the file's first bytes
};

struct user_file {
  user_file_state state = user_file_state::missing;
  // Why an existing file could not be read: the system's error text, or
  // "a folder, not a regular file" and the like.
  std::string reason;
  u64 size = 0;           // the file's size (read only)
  std::vector<u8> bytes;  // its first min(size, limit) bytes (read only)
};

// Reads at most limit bytes of the regular file at path: opened without
// blocking (O_NONBLOCK, so a pipe does not wait for a writer) and checked
// with fstat before anything is read. A file that ends before the size
// fstat gave, or a failed read, is unreadable.
user_file read_user_file(const std::string& path, size_t limit);
