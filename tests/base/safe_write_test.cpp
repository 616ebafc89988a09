// The one writer of the user's files.
#include "klvr/safe_write.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "klvr/types.h"
#include "support/files.h"

namespace {

// A folder of its own for each test: <tmp>/data/snapshots.
class SafeWrite : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/klvr-base-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    data = root + "/data";
    std::filesystem::create_directories(data + "/snapshots");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  static void write_file(const std::string& path, const std::vector<u8>& bytes) {
    test_files::write_file(path, bytes);
  }
  static std::vector<u8> read_file(const std::string& path) { return test_files::read_file(path); }

  std::string root;
  std::string data;
};

TEST_F(SafeWrite, ReplacesTheFileWhole) {
  const std::string path = data + "/snapshots/f.bin";
  write_file(path, std::vector<u8>(1000, 0x11));
  const std::vector<u8> next = {1, 2, 3};
  ASSERT_TRUE(safe_write_file(path, next.data(), next.size()));
  EXPECT_EQ(read_file(path), next);
  ASSERT_TRUE(safe_write_file(path, nullptr, 0));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SafeWrite, FailureKeepsTheOldFileAndReports) {
  const std::string path = data + "/snapshots/f.bin";
  const std::vector<u8> old = {9, 8, 7, 6};
  const std::vector<u8> next(64, 0x55);
  struct row {
    const char* name;
    std::string target;
    void (*arrange)(const std::string& target);
  } rows[] = {
      {"temporary file cannot be made", path,
       [](const std::string& t) { std::filesystem::create_directory(t + ".tmp"); }},
      {"target is a folder", data + "/snapshots/dir",
       [](const std::string& t) { std::filesystem::create_directories(t + "/inside"); }},
      {"missing folder", data + "/missing/f.bin", [](const std::string&) {}},
      {"empty path", "", [](const std::string&) {}},
  };
  write_file(path, old);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    r.arrange(r.target);
    EXPECT_FALSE(safe_write_file(r.target, next.data(), next.size()));
  }
  EXPECT_EQ(read_file(path), old);
  EXPECT_TRUE(std::filesystem::is_directory(data + "/snapshots/dir/inside"));
  // A failed rename leaves no temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(data + "/snapshots/dir.tmp"));
  EXPECT_FALSE(std::filesystem::exists(data + "/missing"));
}

TEST_F(SafeWrite, NullDataWithASizeIsRefused) {
  const std::string path = data + "/snapshots/f.bin";
  write_file(path, {1});
  EXPECT_FALSE(safe_write_file(path, nullptr, 4));
  EXPECT_EQ(read_file(path), std::vector<u8>{1});
}

}  // namespace
