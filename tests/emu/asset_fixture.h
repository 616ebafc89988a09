#pragma once
// Helpers for the file, pack and overlay tests: files written into a
// scratch data folder of the test's own (support/scratch_dir.h), the
// build's fixture data folder, and the language.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "emu/hle/asset_paths.h"
#include "klvr/types.h"
#include "support/scratch_dir.h"

inline const std::string k_fixture_base = KLVR_BINARY_DIR "/fixture-data/";
inline const std::string k_mini_main_base = KLVR_BINARY_DIR "/fixture-aux/mini-main/";

inline bool fixture_file_exists(const std::string& base, const std::string& rel) {
  struct stat st;
  return stat((base + "assets/" + rel).c_str(), &st) == 0;
}

// Writes bytes to base + rel, making the folders on the way.
inline void write_scratch_file(const std::string& base, const std::string& rel,
                               const std::vector<u8>& bytes) {
  std::string path = base + rel;
  for (size_t i = base.size(); i < path.size(); ++i)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::vector<u8> counting_bytes(size_t n, u8 start = 0) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<u8>(start + i);
  return v;
}

inline i32 g_test_language = 1;
inline i32 test_language() { return g_test_language; }
