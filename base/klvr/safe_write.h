#pragma once
// The one way the user's files (configuration, memory card, snapshot,
// achievements) are written: the data goes to a temporary file in the same
// folder, which is flushed to the disk and then renamed over the old file.
// A crash at any moment leaves the old file or the new one, never a mix.
#include <cstddef>
#include <string>

// Replaces the file at path with size bytes of data. Returns false when any
// step fails; the previous file is then left as it was and no temporary
// file stays behind.
bool safe_write_file(const std::string& path, const void* data, size_t size);
