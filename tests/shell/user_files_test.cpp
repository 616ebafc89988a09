// The four user files (configuration, card, snapshot, achievements) when
// something other than a readable file is in their place, and when their
// writes fail: each is reported in a line naming the file, and nothing
// that could not be read is ever written over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/hle/overlay.h"
#include "klvr/le.h"
#include "shell/achievements/achievements.h"
#include "shell/config.h"
#include "shell/language_setting.h"
#include "shell/saves/saves.h"
#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

class user_files : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    set_language(1);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    reset_overlay_slots();
    discard_snapshot();
    load_snapshot();  // no file: no snapshot, of the language in use
    set_achievement_mask(0);
  }
  void TearDown() override {
    discard_snapshot();
    set_achievement_mask(0);
    set_language(-1);
    shell_data_dir::TearDown();
  }
};

// One user file: where it is, its read at boot (or start-up), and a write
// of what is in memory (true when it succeeded).
struct user_file_kind {
  const char* name;
  std::string (*path)();
  void (*read)();
  bool (*write)();
};

const user_file_kind k_files[] = {
    {"configuration", config_path, [] { read_config(); }, save_config},
    {"card", card_file_path, load_memory_card, [] { return ProcSaveLoad(3) == 1; }},
    {"snapshot", snapshot_file_path, load_snapshot,
     [] {
       take_snapshot();
       return write_snapshot();
     }},
    {"achievements", achievements_file_path, load_achievements, save_achievements},
};

// A line of out that begins with prefix and names the file in quotes.
bool has_line(const std::string& out, const std::string& prefix, const std::string& path) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0 && line.find("\"" + path + "\"") != std::string::npos) return true;
  return false;
}

// Something in the file's place that is not a regular file it can read,
// and a check that it is still there, untouched.
struct damage_kind {
  const char* name;
  void (*make)(const std::string& path);
  bool (*intact)(const std::string& path);
};

// A file outside the save folder that a link at path leads to.
std::string elsewhere(const std::string& path) {
  const fs::path p(path);
  return (p.parent_path().parent_path() / ("elsewhere-" + p.filename().string())).string();
}
const std::vector<u8> k_elsewhere_bytes = {1, 2, 3, 4, 5, 6, 7, 8};

const damage_kind k_damage[] = {
    {"a folder",
     [](const std::string& p) {
       fs::create_directory(p);
       test_files::write_file(p + "/inside", {7});
     },
     [](const std::string& p) {
       return fs::is_directory(p) && test_files::read_file(p + "/inside") == std::vector<u8>{7};
     }},
    // A pipe without a writer: an ordinary open for reading would wait for
    // one for ever.
    {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
     [](const std::string& p) { return fs::is_fifo(fs::symlink_status(p)); }},
    {"a link to itself", [](const std::string& p) { fs::create_symlink(p, p); },
     [](const std::string& p) { return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == p; }},
    // Read through, the link would be replaced by the first write and the
    // file it leads to never written again.
    {"a link to a file elsewhere",
     [](const std::string& p) {
       test_files::write_file(elsewhere(p), k_elsewhere_bytes);
       fs::create_symlink(elsewhere(p), p);
     },
     [](const std::string& p) {
       return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == elsewhere(p) &&
              test_files::read_file(elsewhere(p)) == k_elsewhere_bytes;
     }},
    {"a link to nothing",
     [](const std::string& p) {
       fs::remove(elsewhere(p));
       fs::create_symlink(elsewhere(p), p);
     },
     [](const std::string& p) {
       return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == elsewhere(p) &&
              !fs::exists(fs::symlink_status(elsewhere(p)));
     }},
};

TEST_F(user_files, WhatCannotBeReadIsReportedAndNeverWrittenOver) {
  for (const user_file_kind& f : k_files) {
    for (const damage_kind& d : k_damage) {
      SCOPED_TRACE(std::string(f.name) + ", " + d.name);
      const std::string path = f.path();
      d.make(path);
      test_output::stdout_capture reading;
      f.read();
      const std::string read_out = reading.take();
      EXPECT_TRUE(has_line(read_out, "WARNING: ", path)) << read_out;
      test_output::stdout_capture writing;
      EXPECT_FALSE(f.write());
      const std::string write_out = writing.take();
      EXPECT_TRUE(has_line(write_out, "ERROR: ", path)) << write_out;
      EXPECT_TRUE(d.intact(path));
      EXPECT_FALSE(fs::exists(path + ".tmp"));

      // Once it is gone, the next read finds no file and writes go on.
      fs::remove_all(path);
      test_output::stdout_capture once_gone;
      f.read();
      EXPECT_TRUE(f.write());
      const std::string out = once_gone.take();
      EXPECT_EQ(out.find("WARNING: "), std::string::npos) << out;
      EXPECT_EQ(out.find("ERROR: "), std::string::npos) << out;
      EXPECT_TRUE(fs::is_regular_file(path));
      fs::remove(path);
      f.read();
    }
  }
}

// The issue as a user meets it: an achievements file of mask 0x0F that its
// user may not read (mode 000). Root reads it anyway, so the run gives up
// root in a child process first. The unlock of this run is not saved over
// the file, which keeps its four unlocks.
TEST_F(user_files, AnAchievementsFileWithoutReadPermissionKeepsItsUnlocks) {
  const std::string path = achievements_file_path();
  write_file(path, {0x0F, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  for (const std::string& dir : {root, data, data + "/snapshots"}) ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    load_achievements();
    set_achievement_mask(0x0D);
    save_achievements();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot give up root here";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(path), (std::vector<u8>{0x0F, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(fs::is_regular_file(path));
}

// Every write that fails says so with the file and the reason, keeps the
// previous file, and the snapshot it could not write is not offered to
// continue from.
TEST_F(user_files, FailedWritesAreReportedWithTheFileAndTheReason) {
  for (const user_file_kind& f : k_files) {
    SCOPED_TRACE(f.name);
    const std::string path = f.path();
    f.read();
    ASSERT_TRUE(f.write());
    const std::vector<u8> before = read_file(path);
    // The safe-write helper's temporary file cannot be made.
    fs::create_directory(path + ".tmp");
    test_output::stdout_capture printed;
    EXPECT_FALSE(f.write());
    const std::string out = printed.take();
    EXPECT_TRUE(has_line(out, "ERROR: ", path)) << out;
    EXPECT_NE(out.find(std::string(": ") + std::strerror(EISDIR)), std::string::npos) << out;
    EXPECT_EQ(read_file(path), before);
    fs::remove(path + ".tmp");
  }
}

TEST_F(user_files, ContinueIsOfferedOnlyForASnapshotInItsFile) {
  EXPECT_FALSE(snapshot_in_file());
  take_snapshot();
  EXPECT_TRUE(snapshot_valid());
  EXPECT_FALSE(snapshot_in_file()) << "taken, not written yet";
  ASSERT_TRUE(write_snapshot());
  EXPECT_TRUE(snapshot_in_file());

  fs::create_directory(snapshot_file_path() + ".tmp");
  take_snapshot();
  test_output::stdout_capture printed;
  EXPECT_FALSE(write_snapshot());
  printed.take();
  EXPECT_TRUE(snapshot_valid());
  EXPECT_FALSE(snapshot_in_file()) << "the file holds an older one";
  fs::remove(snapshot_file_path() + ".tmp");
  ASSERT_TRUE(write_snapshot());
  EXPECT_TRUE(snapshot_in_file());

  // Read back at the next boot.
  load_snapshot();
  EXPECT_TRUE(snapshot_in_file());
  discard_snapshot();
  EXPECT_FALSE(snapshot_in_file());
}

}  // namespace
