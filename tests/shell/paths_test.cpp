// Storage paths, file sizes and the formatting helper.
#include "shell/paths.h"

#include "klvr/base_dir.h"
#include "klvr/string_format.h"
#include "shell/config.h"
#include "shell/shell_fixture.h"

namespace {

using Paths = shell_data_dir;

// The storage path has no trailing slash; base_dir() adds it, and the save folder and config path
// build on that.
TEST_F(Paths, BaseAndSaveFolderFromTheStoragePath) {
  EXPECT_TRUE(init_paths());
  EXPECT_EQ(base_dir(), data + "/");
  EXPECT_EQ(get_save_dir(), data + "/snapshots/");
  EXPECT_EQ(config_path(), data + "/snapshots/klvr.cfg");
  EXPECT_STREQ(get_sound_prefix(), "sound/");
}

TEST_F(Paths, LongStoragePathIsKeptWhole) {
  // Longer than any fixed buffer would hold.
  std::string dir = data + "/" + std::string(600, 'd');
  // The path changes after the fixture has set up its own, so both folders must follow the new
  // one.
  use_storage(dir);
  EXPECT_EQ(base_dir(), dir + "/");
  EXPECT_EQ(get_save_dir(), dir + "/snapshots/");
}

TEST_F(Paths, FileSizes) {
  write_file(data + "/five", {1, 2, 3, 4, 5});
  write_file(data + "/empty", {});
  EXPECT_EQ(do_stat((data + "/five").c_str()), 5);
  EXPECT_EQ(do_stat((data + "/empty").c_str()), 0);
  // -1 keeps a missing file, or a null path, apart from an empty file, which gives 0.
  EXPECT_EQ(do_stat((data + "/missing").c_str()), -1);
  EXPECT_EQ(do_stat(nullptr), -1);
}

TEST(StringFormat, MeasuresThenFormats) {
  const std::string dir = "/sdcard/klvr/snapshots/";
  // dir goes in as a std::string, so the helper has to accept one for %s.
  EXPECT_EQ(string_format("%sklvr.cfg", dir), "/sdcard/klvr/snapshots/klvr.cfg");
  EXPECT_EQ(string_format("%s%ssnapshots/", "/a/", ""), "/a/snapshots/");
  EXPECT_EQ(string_format("%d:%s", 42, "x"), "42:x");
  EXPECT_EQ(string_format("plain"), "plain");
  EXPECT_EQ(string_format(""), "");
  EXPECT_EQ(string_format(nullptr), "");
  // The result is 5002 characters long, 5000 plus the two brackets.
  const std::string big(5000, 'z');
  EXPECT_EQ(string_format("<%s>", big), "<" + big + ">");
}

}  // namespace
