#pragma once
// The one way the user's files (configuration, memory card, snapshot,
// achievements) are written: the data goes to a temporary file in the same
// folder, which is flushed to the disk and then renamed over the old file.
// A crash at any moment leaves the old file or the new one, never a mix.
#include <cstddef>
#include <string>

// Replaces the file at path with size bytes of data. Returns false when any
// step fails; the previous file is then left as it was, no temporary file
// stays behind, and reason (when given) says why: the system's error text
// of the step that failed. Only a regular file at path is replaced (or
// nothing there): anything else that stands there right before the rename
// (a symbolic link, which the rename would replace and so leave the file
// it leads to behind, a named pipe, a folder) is left as it is, with
// reason "a symbolic link, not a regular file" and the like and
// *not_regular (when given) set.
bool safe_write_file(const std::string& path, const void* data, size_t size, std::string* reason = nullptr,
                     bool* not_regular = nullptr);

// Removes the regular file at path; true when nothing is left there (also
// when nothing was). Anything else at the name (a symbolic link, whose
// removal would leave the file it leads to behind, a folder, a named pipe)
// is left as it is, with reason "a symbolic link, not a regular file" and
// the like and *not_regular (when given) set; a removal that fails gives
// the system's error text.
bool safe_remove_file(const std::string& path, std::string* reason = nullptr, bool* not_regular = nullptr);

// The temporary file safe_write_file writes for path: path + ".tmp".
std::string safe_write_temp_path(const std::string& path);

// safe_write_file with a failure reported in one line naming the file and
// the reason: "ERROR: the <what> \"<path>\" could not be written: <reason>".
// With held given, a name that no longer holds a regular file is said
// instead as "WARNING: the <what> \"<path>\" cannot be written (<reason>):
// the change is kept in memory only; it is not written over in this run",
// with *held set and the reason in *reason (when given): the caller holds
// the file for the rest of the run.
bool write_user_file(const char* what, const std::string& path, const void* data, size_t size,
                     bool* held = nullptr, std::string* reason = nullptr);

// Gives the file at path a second, whole copy at copy_path, so that it can
// then be written over: a hard link where the file system has them (the
// file need not be readable; an existing copy_path is never replaced),
// else safe_copy_file. False, with the reason, when neither works.
bool safe_keep_copy(const std::string& path, const std::string& copy_path, size_t limit, std::string* reason);

// Copies the regular file at path (at most limit bytes long) to copy_path
// as safe_write_file writes, so that copy_path is whole or absent.
bool safe_copy_file(const std::string& path, const std::string& copy_path, size_t limit, std::string* reason);
