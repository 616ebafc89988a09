// The four user files (configuration, card, snapshot, achievements) when
// something other than a readable file is in their place, and when their
// writes fail: each is reported in a line naming the file, and nothing
// that could not be read is ever written over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "emu/cpu/guest_memory.h"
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
  // What leaving the game does before the next boot's read, when it is
  // more than nothing.
  void (*leave)() = nullptr;
  bool start_up_only = false;  // read at start-up only, not at every boot
};

const user_file_kind k_files[] = {
    {"configuration", config_path, [] { read_config(); }, save_config, nullptr, true},
    {"card", card_file_path, load_memory_card, [] { return ProcSaveLoad(3) == 1; },
     [] {
       term_memory_card();
       // The next boot begins with fresh guest memory.
       std::memset(card_image(), 0, card_image_size);
     }},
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

// What the run may not write over though its start-up read it whole, or
// found nothing: a link put at the file while the program runs (where the
// rename of a write would leave the linked file without the change), and a
// damaged snapshot that cannot be moved aside (every name to keep it under
// taken). One "WARNING: " line says so in the whole run, also across the
// next boot; every write refused after it gives an "ERROR: " line; the
// file (or what the link leads to) stays as it was, and the change stays
// in memory.
TEST_F(user_files, WhatMayNotBeWrittenOverIsSaidOnceAndHeld) {
  const user_file_kind &config = k_files[0], &card = k_files[1], &snapshot = k_files[2],
                       &achievements = k_files[3];
  const damage_kind& link = k_damage[3];
  ASSERT_EQ(std::string(link.name), "a link to a file elsewhere");
  const auto put_link = [](const std::string& p) {
    fs::remove(p);
    k_damage[3].make(p);
  };
  const std::vector<u8> damaged = {1, 2, 3, 4, 5}, earlier = {9};
  const auto held_line = [](const char* what, const std::string& p) {
    return std::string("WARNING: the ") + what + " \"" + p +
           "\" cannot be written (a symbolic link, not a regular file): the change is kept in memory only; "
           "it "
           "is not written over in this run";
  };
  struct row {
    const char* what;
    const user_file_kind& file;
    std::function<void(const std::string&)> arrange;
    bool while_running;  // arranged after the read, else before it
    std::function<bool(const std::string&)> intact;
    std::string warning;  // the one "WARNING: " line
    void (*change)();
    bool (*kept)();
  };
  const row rows[] = {
      {"a link put at the configuration file", config, put_link, true, link.intact,
       held_line("configuration file", config_path()), [] { config_set_flag(9); },
       [] { return !config_flag_clear(9); }},
      {"a link put at the card file", card, put_link, true, link.intact,
       held_line("card file", card_file_path()), [] { card_image()[300] = 0xA5; },
       [] { return card_image()[300] == 0xA5; }},
      {"a link put at the snapshot", snapshot, put_link, true, link.intact,
       held_line("snapshot", snapshot_file_path()), nullptr, nullptr},
      {"a link put at the achievements file", achievements, put_link, true, link.intact,
       held_line("achievements file", achievements_file_path()), [] { unlock_achievement(3, true); },
       [] { return (achievement_mask() & 0x8) != 0; }},
      {"a damaged snapshot with every name to keep it under taken", snapshot,
       [&](const std::string& p) {
         test_files::write_file(p, damaged);
         test_files::write_file(p + ".damaged", earlier);
         for (int n = 2; n <= 999; ++n) test_files::write_file(p + ".damaged." + std::to_string(n), earlier);
       },
       false,
       [&](const std::string& p) {
         return test_files::read_file(p) == damaged && test_files::read_file(p + ".damaged") == earlier &&
                test_files::read_file(p + ".damaged.999") == earlier;
       },
       "WARNING: the snapshot \"" + snapshot_file_path() +
           "\" is damaged (it has 5 bytes, fewer than its 424-byte header) and cannot be moved aside (no "
           "free "
           "name to keep it under): there is nothing to continue, and it is not written over in this run",
       nullptr, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const user_file_kind& f = r.file;
    const std::string path = f.path();
    ASSERT_TRUE(f.write());  // the file as the program writes it
    if (!r.while_running) r.arrange(path);
    test_output::stdout_capture printed;
    f.read();
    if (r.while_running) r.arrange(path);
    if (r.change) r.change();
    EXPECT_FALSE(f.write());
    EXPECT_FALSE(f.write());
    // The next boot, as a play command makes it.
    if (f.leave) f.leave();
    if (!f.start_up_only) f.read();
    EXPECT_FALSE(f.write());
    const std::string out = printed.take();
    std::istringstream in(out);
    int warnings = 0;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("WARNING: ", 0) == 0) {
        EXPECT_EQ(line, r.warning);
        ++warnings;
      }
    EXPECT_EQ(warnings, 1) << out;
    EXPECT_TRUE(has_line(out, "ERROR: ", path)) << out;
    EXPECT_TRUE(r.intact(path));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
    if (r.kept) {
      EXPECT_TRUE(r.kept());
    }

    // Once it is gone, the next read lets the hold go.
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) fs::remove_all(e.path());
    fs::remove(elsewhere(path));
    test_output::stdout_capture once_gone;
    f.read();
    EXPECT_TRUE(f.write());
    EXPECT_TRUE(fs::is_regular_file(path));
    fs::remove(path);
    f.read();
    const std::string rest = once_gone.take();
    EXPECT_EQ(rest.find("WARNING: "), std::string::npos) << rest;
    EXPECT_EQ(rest.find("ERROR: "), std::string::npos) << rest;
  }
}

// A user file that a plain write could not have opened for writing is not
// written over: held by the first write that meets it, with one "WARNING: "
// line, through the later writes and the next boot, its bytes and mode as
// they were. What holds the file is its owner's write bit, also when the
// tests run as root, whose writes no mode stops. A file the run may write
// is replaced and keeps its mode (a private file stays private).
TEST_F(user_files, AReadOnlyFileIsHeldAndAWritableOneKeepsItsMode) {
  const char* const whats[] = {"configuration file", "card file", "snapshot", "achievements file"};
  // A change of what each file holds, from whatever it holds.
  void (*const changes[])() = {
      [] { set_music_volume(get_music_volume() == 0.25f ? 0.5f : 0.25f); },
      [] { card_image()[300] ^= 0xFF; },
      [] { guest_write8(0x08A00000u, guest_read8(0x08A00000u) ^ 0xFF); },
      [] { set_achievement_mask(achievement_mask() ^ 1); },
  };
  const auto mode_of = [](const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
  };
  const f32 music_volume = get_music_volume();
  for (size_t i = 0; i < std::size(k_files); ++i) {
    const user_file_kind& f = k_files[i];
    for (const unsigned mode : {0444u, 0600u, 0640u}) {
      SCOPED_TRACE(testing::Message() << f.name << ", mode " << std::oct << mode);
      const std::string path = f.path();
      ASSERT_TRUE(f.write());
      ASSERT_EQ(chmod(path.c_str(), mode), 0);
      const std::vector<u8> before = read_file(path);
      f.read();
      changes[i]();
      test_output::stdout_capture printed;
      const bool read_only = (mode & S_IWUSR) == 0;
      EXPECT_EQ(f.write(), !read_only);
      const std::string out = printed.take();
      if (read_only) {
        char text[40];
        std::snprintf(text, sizeof text, "a read-only file, mode %04o", mode);
        EXPECT_EQ(out, std::string("WARNING: the ") + whats[i] + " \"" + path + "\" cannot be written (" +
                           text +
                           "): the change is kept in memory only; it is not written over in this run\n");
        test_output::stdout_capture later;
        EXPECT_FALSE(f.write());
        // The next boot, as a play command makes it.
        if (f.leave) f.leave();
        if (!f.start_up_only) f.read();
        EXPECT_FALSE(f.write());
        const std::string rest = later.take();
        EXPECT_EQ(rest.find("WARNING: "), std::string::npos) << rest;
        EXPECT_EQ(read_file(path), before);
      } else {
        EXPECT_EQ(out, "");
        EXPECT_NE(read_file(path), before);
      }
      EXPECT_EQ(mode_of(path), mode);
      EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));

      // Once it may be written, the next read lets the hold go.
      ASSERT_EQ(chmod(path.c_str(), 0644), 0);
      test_output::stdout_capture quiet;
      f.read();
      EXPECT_TRUE(f.write());
      const std::string rest = quiet.take();
      EXPECT_EQ(rest.find("WARNING: "), std::string::npos) << rest;
      EXPECT_EQ(rest.find("ERROR: "), std::string::npos) << rest;
    }
  }
  set_music_volume(music_volume);
}

// A damaged card or snapshot that is read-only is not moved aside to make
// room for a new file either: it stays as it is, with its bytes and no
// second name, said in one "WARNING: " line in the run.
TEST_F(user_files, ADamagedReadOnlyFileIsLeftWhereItIs) {
  const std::vector<u8> damaged = {1, 2, 3, 4, 5};
  struct row {
    const user_file_kind& file;
    std::string warning;
  };
  const row rows[] = {
      {k_files[1],
       "WARNING: the card file \"" + card_file_path() +
           "\" has 5 bytes, a card has 131391 and cannot be written (a read-only file, mode 0444): 0 "
           "save files read from it; the card is not saved in this run"},
      {k_files[2],
       "WARNING: the snapshot \"" + snapshot_file_path() +
           "\" is damaged (it has 5 bytes, fewer than its 424-byte header) and cannot be moved aside "
           "(a read-only file, mode 0444): there is nothing to continue, and it is not written over "
           "in this run"},
  };
  for (const row& r : rows) {
    const user_file_kind& f = r.file;
    SCOPED_TRACE(f.name);
    const std::string path = f.path();
    write_file(path, damaged);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    test_output::stdout_capture printed;
    f.read();
    EXPECT_FALSE(f.write());
    if (f.leave) f.leave();
    f.read();
    EXPECT_FALSE(f.write());
    const std::string out = printed.take();
    std::istringstream in(out);
    std::vector<std::string> warnings;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("WARNING: ", 0) == 0) warnings.push_back(line);
    EXPECT_EQ(warnings, std::vector<std::string>{r.warning}) << out;
    EXPECT_EQ(read_file(path), damaged);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".damaged")));

    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    fs::remove(path);
    test_output::stdout_capture quiet;
    f.read();
    EXPECT_TRUE(f.write());
    quiet.take();
  }
}

// An achievements file of mask 0x0F that its user may not read (mode
// 000). Root reads it anyway, so a run as root gives up root in a child
// process first. The unlock of this run is not saved over the file, which
// keeps its four unlocks and its mode; the test gives it back a mode its
// owner may read to look at it.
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
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0u);
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  EXPECT_EQ(read_file(path), (std::vector<u8>{0x0F, 0, 0, 0, 0, 0, 0, 0}));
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
