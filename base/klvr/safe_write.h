#pragma once
// The one way the user's files (configuration, memory card, snapshot,
// achievements) are written: the data goes to a temporary file in the same
// folder, which is flushed to the disk and then renamed over the old file.
// A crash at any moment leaves the old file or the new one, never a mix.
#include <cstddef>
#include <string>

// What a write may replace at a user file's name: nothing, or a regular
// file that a plain write could have opened for writing. Anything else is
// left as it is: a symbolic link (the rename would replace it and leave
// the file it leads to behind), a named pipe, a folder, and a regular file
// whose owner's write bit is clear (looked at first, as root may write it
// all the same) or that the running user may not write. The reason a
// write may not replace what stands at path now ("a symbolic link, not a
// regular file", "a read-only file, mode 0444", "a file this user may not
// write, mode 0644" and the like), or "" when it may.
std::string safe_write_refusal(const std::string& path);

// Replaces the file at path with size bytes of data. Returns false when any
// step fails; the previous file is then left as it was, no temporary file
// stays behind, and reason (when given) says why: the system's error text
// of the step that failed. What a write may not replace (above), looked at
// before anything is written and again right before the rename, is left
// as it is, with its reason and *refused (when given) set. The new file
// keeps the permission bits of the file it replaces; a file new at the
// name gets what a plain open gives it (0666 less the umask).
bool safe_write_file(const std::string& path, const void* data, size_t size, std::string* reason = nullptr,
                     bool* refused = nullptr);

// Removes the regular file at path; true when nothing is left there (also
// when nothing was). Anything else (a symbolic link, whose removal would
// leave the file it leads to behind, a folder, a named pipe) and a file
// whose owner's write bit is clear are left as they are, with the reason
// and *refused (when given) set; a removal that fails gives the system's
// error text. As a plain removal, it needs no write permission on the
// file itself.
bool safe_remove_file(const std::string& path, std::string* reason = nullptr, bool* refused = nullptr);

// Moves the file at path to aside, a name at which nothing stands, so that
// a new file can take path: a hard link at aside, then path removed (a
// name that has come into being at aside since is never replaced), or a
// rename where the file system has no hard links. What a removal leaves
// (above) is not moved either. False, with the reason, when it is not
// moved; path is then as it was.
bool safe_move_aside(const std::string& path, const std::string& aside, std::string* reason);

// The temporary file safe_write_file writes for path: path + ".tmp".
std::string safe_write_temp_path(const std::string& path);

// safe_write_file with a failure reported in one line naming the file and
// the reason: "ERROR: the <what> \"<path>\" could not be written: <reason>".
// With held given, what a write may not replace is said instead as
// "WARNING: the <what> \"<path>\" cannot be written (<reason>): the
// change is kept in memory only; it is not written over in this run", with
// *held set and the reason in *reason (when given): the caller holds the
// file for the rest of the run.
bool write_user_file(const char* what, const std::string& path, const void* data, size_t size,
                     bool* held = nullptr, std::string* reason = nullptr);

// Gives the file at path a second, whole copy at copy_path, so that it can
// then be written over: a hard link where the file system has them (the
// file need not be readable; an existing copy_path is never replaced),
// else safe_copy_file. False, with the reason, when neither works.
bool safe_keep_copy(const std::string& path, const std::string& copy_path, size_t limit, std::string* reason);

// Copies the regular file at path (at most limit bytes long) to copy_path
// as safe_write_file writes, so that copy_path is whole or absent; a new
// copy has the file's permission bits.
bool safe_copy_file(const std::string& path, const std::string& copy_path, size_t limit, std::string* reason);
