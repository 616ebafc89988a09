// Start-up's clean-up of the temporary files an unfinished write left in
// the save folder, and of anything else standing at their names: the
// program's own, and nothing else.
#include "shell/saves/stale_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

using stale_files = shell_data_dir;

TEST_F(stale_files, TheProgramsOwnTemporaryFilesAreRemovedAndNothingElse) {
  const std::string saves = data + "/snapshots/";
  const std::vector<std::string> stale = {"klvr.sav.tmp", "auto.sav.tmp", "klvr.cfg.tmp",
                                          "klvr_achievements.data.tmp"};
  const std::vector<std::string> kept = {"klvr.sav",         "auto.sav",  "klvr.cfg",
                                         "klvr.sav.damaged", "other.tmp", "klvr.sav.tmp.bak"};
  for (const std::string& n : stale) write_file(saves + n, std::vector<u8>(64, 0x7E));
  for (const std::string& n : kept) write_file(saves + n, std::vector<u8>(8, 0x11));
  test_output::stdout_capture printed;
  remove_stale_temp_files();
  const std::string out = printed.take();
  for (const std::string& n : stale) {
    EXPECT_FALSE(fs::exists(saves + n)) << n;
    EXPECT_NE(out.find("INFO: removed the temporary file \"" + saves + n + "\""), std::string::npos) << out;
  }
  for (const std::string& n : kept) EXPECT_EQ(read_file(saves + n), std::vector<u8>(8, 0x11)) << n;
  EXPECT_EQ(out.find("WARNING"), std::string::npos);

  // A named pipe or a link there would stand in the next write's way: they
  // go too.
  ASSERT_EQ(mkfifo((saves + "klvr.cfg.tmp").c_str(), 0600), 0);
  fs::create_symlink(saves + "klvr.sav", saves + "auto.sav.tmp");
  test_output::stdout_capture with_others;
  remove_stale_temp_files();
  const std::string others = with_others.take();
  for (const char* n : {"klvr.cfg.tmp", "auto.sav.tmp"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(saves + n))) << n;
    EXPECT_NE(others.find("INFO: removed the temporary file \"" + saves + n + "\""), std::string::npos)
        << others;
  }
  EXPECT_EQ(read_file(saves + "klvr.sav"), std::vector<u8>(8, 0x11));

  // A folder at such a name makes every write of its file fail: an empty
  // one goes, one that cannot be removed is named in a warning and stays.
  const std::vector<std::string> tmp_names = stale;
  for (const std::string& n : tmp_names) fs::create_directory(saves + n);
  write_file(saves + "auto.sav.tmp/left.bin", {1, 2, 3});
  test_output::stdout_capture with_folders;
  remove_stale_temp_files();
  const std::string folders = with_folders.take();
  for (const std::string& n : tmp_names) {
    if (n == "auto.sav.tmp") continue;
    EXPECT_FALSE(fs::exists(fs::symlink_status(saves + n))) << n;
    EXPECT_NE(folders.find("INFO: removed the temporary folder \"" + saves + n + "\""), std::string::npos)
        << folders;
  }
  EXPECT_TRUE(fs::is_directory(saves + "auto.sav.tmp"));
  EXPECT_EQ(read_file(saves + "auto.sav.tmp/left.bin"), (std::vector<u8>{1, 2, 3}));
  const std::string warning =
      "WARNING: the folder \"" + saves + "auto.sav.tmp\" cannot be removed (it is not empty)";
  const size_t w = folders.find(warning);
  EXPECT_NE(w, std::string::npos) << folders;
  EXPECT_EQ(folders.find("WARNING: ", w + 1), std::string::npos) << "one line\n" << folders;
}

// The name a damaged file is kept aside under: the first at which nothing
// stands, whatever stands at the earlier ones.
TEST_F(stale_files, TheFirstFreeDamagedName) {
  const std::string file = data + "/snapshots/auto.sav";
  const std::string d = file + ".damaged";
  const auto put = [](const std::string& p) { write_file(p, {1}); };
  const struct row {
    const char* name;
    std::function<void()> taken;
    std::string want;
  } rows[] = {
      {"nothing there", [] {}, d},
      {"a file at the first", [&] { put(d); }, d + ".2"},
      {"a link to nothing at the first", [&] { fs::create_symlink(data + "/nothing", d); }, d + ".2"},
      {"a folder at the first", [&] { fs::create_directory(d); }, d + ".2"},
      {"the first two", [&] { put(d), put(d + ".2"); }, d + ".3"},
      {"a gap after the first", [&] { put(d), put(d + ".3"); }, d + ".2"},
      {"all of them",
       [&] {
         put(d);
         for (int n = 2; n < 1000; ++n) put(d + "." + std::to_string(n));
       },
       ""},
  };
  for (const row& r : rows) {
    for (const auto& e : fs::directory_iterator(data + "/snapshots")) fs::remove_all(e.path());
    r.taken();
    EXPECT_EQ(free_damaged_name(file), r.want) << r.name;
  }
}

}  // namespace
