#pragma once
// Whole-file reads and writes for tests.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "klvr/types.h"

namespace test_files {

inline void write_file(const std::string& path, const std::vector<u8>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The whole file (empty when it cannot be read), in one read of its size
// where the size can be told, so that large files cost no per-byte work.
inline std::vector<u8> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return {};
  const std::streamoff size = f.tellg();
  if (size < 0) {
    f.clear();
    f.seekg(0);
    return std::vector<u8>(std::istreambuf_iterator<char>(f), {});
  }
  std::vector<u8> bytes(static_cast<size_t>(size));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(f.gcount()));
  return bytes;
}

// The whole file as text (empty when it cannot be read).
inline std::string read_text(const std::string& path) {
  const std::vector<u8> bytes = read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace test_files
