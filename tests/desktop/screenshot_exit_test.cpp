// A test run whose screenshot cannot be written fails: it goes on to its
// end as usual, says which picture was not written and ends with code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/klvr_process.h"

namespace {

namespace fs = std::filesystem;
using namespace klvr_process;

class screenshot_run : public run_folder {
 protected:
  void SetUp() override {
    run_folder::SetUp();
    fs::create_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", data / "assets");
  }
};

TEST_F(screenshot_run, APictureThatCannotBeWrittenEndsTheRunWithCode1) {
  const fs::path nowhere = root / "no-such-folder" / "shot.png";
  const fs::path script = root / "shot.txt";
  std::ofstream(script) << "frames 2\nshot " << nowhere.string() << "\n";
  struct row {
    const char* name;
    std::vector<std::string> args;
  } rows[] = {
      {"--screenshot", {"--data", data.string(), "--frames", "3", "--screenshot", nowhere.string()}},
      {"a shot step", {"--data", data.string(), "--frames", "4", "--input", script.string()}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const run_result run = klvr_process::run_klvr(r.args, "offscreen", root);
    EXPECT_EQ(run.status, 1) << run.out;
    const std::string line = "ERROR: cannot write the screenshot \"" + nowhere.string() + "\"\n";
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    EXPECT_EQ(last_line(run.out), "INFO: Program ended with code 1.") << run.out;
  }
}

}  // namespace
