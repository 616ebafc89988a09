/*
 * Fixture that sends a made-up command line through the platform's argument handling, then has the
 * paths set up again, once before and once after each test.
 */
#pragma once
// A data folder of its own for each shell test: <tmp>/data with an
// existing "snapshots/" folder, made the platform's storage path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "klvr/types.h"
#include "platform/desktop.h"
#include "shell/paths.h"
#include "support/files.h"
#include "support/scratch_dir.h"

class shell_data_dir : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data + "/snapshots");
    use_storage(data);
  }
  void TearDown() override { use_storage(""); }

  static void use_storage(const std::string& dir) {
    const char* argv[] = {"klvr", "--data", dir.c_str(), nullptr};
    // The count of 3 covers the program name, the option and its value, not the closing null.
    desktop_platform_args(3, const_cast<char**>(argv));
    init_paths();
  }
  static void write_file(const std::string& path, const std::vector<u8>& bytes) {
    test_files::write_file(path, bytes);
  }
  static std::vector<u8> read_file(const std::string& path) { return test_files::read_file(path); }

  // Members initialise in declaration order: root needs scratch, and data needs root, so keep
  // these three in this order.
  const test_files::scratch_dir scratch{"shell"};
  const std::string root = scratch.dir();
  const std::string data = root + "/data";
};
