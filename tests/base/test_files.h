/*
 * Moves byte vectors to and from disk through binary streams, without newline translation.
 */
#pragma once
// Whole-file reads and writes for tests.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "klvr/types.h"

namespace test_files {

inline void write_file(const std::string& path, const std::vector<u8>& bytes) {
  // The temporary stream closes as this statement ends, flushing before the return.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<u8> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that fails to open gives an empty vector.
  return std::vector<u8>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace test_files
