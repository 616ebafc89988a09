#pragma once
// The one way the user's files (configuration, memory card, snapshot,
// achievements) are read, beside the safe-write helper. A file is opened
// only when it is a regular file: a named pipe, a folder or a device in
// its place is never waited on or read, and is told apart from a file
// that is not there, so that a file which exists but cannot be read is
// never taken for a missing one (and then written over). A symbolic link
// at the name is not followed either (whether or not it leads anywhere):
// a write renames a new file over the name, which would replace the link
// and leave the file it leads to behind, so the link is held as the other
// files that cannot be read are.
#include <cstddef>
#include <string>
#include <vector>

#include "klvr/types.h"

enum class user_file_state {
  missing,     // nothing at the path
  unreadable,  // something is there that cannot be read: see reason
  read,        // bytes holds the file's first bytes
};

struct user_file {
  user_file_state state = user_file_state::missing;
  // Why an existing file could not be read: the system's error text, or
  // "a folder, not a regular file", "a symbolic link, not a regular file"
  // and the like.
  std::string reason;
  u64 size = 0;           // the file's size (read only)
  unsigned mode = 0;      // its permission bits (read only)
  std::vector<u8> bytes;  // its first min(size, limit) bytes (read only)
};

// Reads at most limit bytes of the regular file at path: opened without
// blocking (O_NONBLOCK, so a pipe does not wait for a writer) nor following
// a link at the name (O_NOFOLLOW), and checked with fstat before anything
// is read. A file that ends before the size
// fstat gave, or a failed read, is unreadable.
user_file read_user_file(const std::string& path, size_t limit);

// The rule for a user file that exists but cannot be read: its contents
// are not known, so nothing this run writes may replace it. One hold per
// kind of file; `what` names it in the lines ("configuration file",
// "snapshot", ...), as write_user_file's `what` does.
//   read():        read_user_file; a file that cannot be read gives
//                  "WARNING: the WHAT "PATH" cannot be read (REASON):
//                  OUTCOME; it is not written over in this run" and is held
//                  (in place of any earlier hold; the file held already is
//                  held on without a second line). A file held by write()
//                  or remove() that is read whole but still may not be
//                  written (a read-only file) is held on too, without a
//                  line; any other result lets the hold go.
//   write():       allow_write, then write_user_file. What the write may
//                  not replace (a link put there while the program runs, a
//                  read-only file) is held as a file that could not be
//                  read, with "WARNING: the WHAT "PATH" cannot be written
//                  (REASON): the change is kept in memory only; it is not
//                  written over in this run".
//   remove():      the held file is not removed (no line: it was said
//                  when it was held); else safe_remove_file. What that
//                  leaves (a link, a read-only file) is held as write()
//                  holds it, with the same "WARNING: " line.
//   allow_write(): false for the held file, with "ERROR: the WHAT "PATH"
//                  is not written: it could not be read (REASON)" (or "be
//                  written", for a file held by write()); a file at another
//                  path is written as usual.
class user_file_hold {
 public:
  explicit user_file_hold(const char* what) : what_(what) {}
  // `outcome` says what the run does without the file's contents.
  user_file read(const std::string& path, size_t limit, const char* outcome);
  // True when the data is in the file.
  bool write(const std::string& path, const void* data, size_t size);
  // True when no file is left at path. A removal that fails gives its
  // reason (no line: the caller says it); *held is set when the file is
  // held: held already, or found to be what a removal leaves, which is
  // then held.
  bool remove(const std::string& path, std::string* reason, bool* held);
  // True while path is the held file (no line).
  bool holds(const std::string& path) const { return held_ && path == path_; }
  bool allow_write(const std::string& path) const;

 private:
  void hold(const std::string& path, const std::string& reason, const char* failed);

  const char* what_;
  bool held_ = false;
  std::string path_;
  std::string reason_;
  const char* failed_ = "";  // what could not be done to the file: "read" or "written"
};
