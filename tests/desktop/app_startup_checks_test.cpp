// klvr's start-up on damaged storage: a missing data folder or main
// program fails the start-up with an "ERROR: " line, a missing save folder
// is made (or named in an "ERROR: " line), a missing font is named in a
// "WARNING: " line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/klvr_process.h"

namespace {

namespace fs = std::filesystem;
using klvr_process::run_result;

// Three frames on the data folder given, offscreen.
run_result run_klvr(const fs::path& data, const fs::path& log_dir) {
  return klvr_process::run_klvr({"--data", data.string(), "--frames", "3"}, "offscreen", log_dir);
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class app_startup_checks : public testing::Test {
 protected:
  // A data folder of the fixture's assets, each entry a link, but for the
  // subfolders named in `real` (copied, so that a test can take parts out).
  fs::path data_folder(const std::vector<std::string>& real = {}) {
    const fs::path data = root / "data";
    const fs::path assets = fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets";
    fs::create_directories(data / "assets");
    for (const fs::directory_entry& e : fs::directory_iterator(assets)) {
      const std::string name = e.path().filename().string();
      bool copy = false;
      for (const std::string& r : real) copy = copy || r == name;
      if (copy)
        fs::copy(e.path(), data / "assets" / name, fs::copy_options::recursive);
      else
        fs::create_symlink(e.path(), data / "assets" / name);
    }
    return data;
  }
  const test_files::scratch_dir scratch{"start"};
  const fs::path root = scratch.dir();
};

// Something at the main program's name that is not a file (a named pipe,
// a folder) is named by the game data's opener, never waited on, and the
// start-up ends as it does without the file.
TEST_F(app_startup_checks, AMissingDataFolderOrMainProgramFailsTheStartUp) {
  enum main_program { present, removed, a_pipe, a_folder };
  struct row {
    const char* name;
    bool folder;  // else no data folder
    main_program main;
    const char* error;
    const char* warning;  // the opener's reason, or null for no line
  } rows[] = {
      {"no data folder", false, present, "ERROR: the data folder \"", nullptr},
      {"no main program", true, removed, "ERROR: the main program \"", nullptr},
      {"a named pipe at the main program", true, a_pipe, "ERROR: the main program \"",
       "a named pipe, not a regular file"},
      {"a folder at the main program", true, a_folder, "ERROR: the main program \"",
       "a folder, not a regular file"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove_all(root / "data");
    fs::path data = root / "data";
    const fs::path main = data / "assets/pspbin/eu/qor.bin";
    if (r.folder) {
      data = data_folder({"pspbin"});
      fs::remove(main);
      if (r.main == a_pipe) {
        ASSERT_EQ(mkfifo(main.c_str(), 0644), 0);
      }
      if (r.main == a_folder) fs::create_directory(main);
    }
    const run_result run = run_klvr(data, root);
    EXPECT_EQ(count(run.out, "ERROR: "), 1u) << run.out;
    EXPECT_NE(run.out.find(r.error), std::string::npos) << run.out;
    const std::string opener = r.warning
                                   ? "WARNING: the game file \"" + main.string() + "\" cannot be read (" +
                                         r.warning + "); it is taken as missing\n"
                                   : std::string();
    EXPECT_EQ(count(run.out, main.string() + "\" cannot be read"), r.warning ? 1u : 0u) << run.out;
    if (r.warning) {
      EXPECT_NE(run.out.find(opener), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("INFO: Program ended with code -1."), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 255);
    EXPECT_FALSE(fs::exists(root / "data" / "snapshots"));
  }
}

TEST_F(app_startup_checks, TheSaveFolderIsMadeOrNamedWhenItCannotBe) {
  const fs::path data = data_folder();
  // Missing: made, and the run is a normal one.
  run_result run = run_klvr(data, root);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(fs::is_directory(data / "snapshots"));
  EXPECT_EQ(run.out.find("ERROR: "), std::string::npos) << run.out;
  // A plain file in its place: named, and the run goes on.
  fs::remove_all(data / "snapshots");
  std::ofstream(data / "snapshots") << "x";
  run = run_klvr(data, root);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("ERROR: the save folder \"" + (data / "snapshots/").string() + "\""),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("INFO: Program ended."), std::string::npos) << run.out;
}

TEST_F(app_startup_checks, EachMissingFontIsNamedAndTheRunGoesOn) {
  const fs::path data = data_folder({"ui"});
  fs::remove_all(data / "assets/ui/game/fonts");
  fs::create_directories(data / "snapshots");
  const run_result run = run_klvr(data, root);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(count(run.out, "WARNING: Font "), 6u) << run.out;
  EXPECT_NE(run.out.find("cannot be opened"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("INFO: Program ended."), std::string::npos) << run.out;
}

}  // namespace
