// klvr's command line: each bad option, value or input script ends the run
// before it starts, with one "ERROR: " line that names it and code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/klvr_process.h"

namespace {

namespace fs = std::filesystem;
using namespace klvr_process;

// The "ERROR: " lines of a run's log.
std::vector<std::string> error_lines(const std::string& log) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < log.size()) {
    // A last line without a newline makes find return npos, and min turns that into log.size().
    // With "a\nERROR: b", 10 characters long, nl is 1 and then 10, so at goes 0, 2, 11 and the
    // loop ends.
    const size_t nl = std::min(log.find('\n', at), log.size());
    const std::string line = log.substr(at, nl - at);
    // rfind from position 0 matches only at the start of the line, so an "ERROR: " further along
    // in a line is not counted.
    if (line.rfind("ERROR: ", 0) == 0) out.push_back(line);
    at = nl + 1;
  }
  return out;
}

using desktop_options = run_folder;

// No assets are linked here: the data folder holds just its empty save folder, as each run has to
// end before it needs game data.
TEST_F(desktop_options, EachBadOptionIsRefusedWithOneErrorLineAndCode2) {
  fs::create_directory(root / "folder");
  std::ofstream(root / "long_wait.txt") << "frames 1\nwait 2147483647\n";
  const std::string d = data.string(), folder = (root / "folder").string(),
                    long_wait = (root / "long_wait.txt").string();
  // error is the whole log line, without its newline. The wrapped sign row matters because
  // -18446744073709551615 becomes 1 in unsigned 64-bit arithmetic, which would pass a plain range
  // check.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  } rows[] = {
      {"an unknown option", {"--data", d, "--fast", "--frames", "1"}, "ERROR: unknown option \"--fast\""},
      {"a word that is no option", {"--frames", "1", "frames"}, "ERROR: unknown option \"frames\""},
      {"binary bytes", {"--frames", "1", "\x01\x9b"}, "ERROR: unknown option \"\\x01\\x9B\""},
      {"no value",
       {"--data", d, "--frames"},
       "ERROR: --frames takes N, from 1 to 1000000, and none is given"},
      {"no frames", {"--frames", "0"}, "ERROR: --frames takes N, from 1 to 1000000, not \"0\""},
      {"a wrapped sign",
       {"--frames", "-18446744073709551615"},
       "ERROR: --frames takes N, from 1 to 1000000, not \"-18446744073709551615\""},
      {"too many frames",
       {"--frames", "1000001"},
       "ERROR: --frames takes N, from 1 to 1000000, not \"1000001\""},
      {"a screen past the last", {"--screen", "11"}, "ERROR: --screen takes N, from 0 to 10, not \"11\""},
      {"a screen and more", {"--screen", "3x"}, "ERROR: --screen takes N, from 0 to 10, not \"3x\""},
      {"an empty data folder name",
       {"--data", "", "--frames", "1"},
       "ERROR: --data takes DIR, a folder, not \"\""},
      {"an empty picture name",
       {"--frames", "1", "--screenshot", ""},
       "ERROR: --screenshot takes FILE, a file name, not \"\""},
      {"a picture without frames",
       {"--data", d, "--screenshot", (root / "x.png").string()},
       "ERROR: --screenshot writes the last frame of --frames N, and no --frames is given"},
      {"a folder as the script",
       {"--data", d, "--frames", "1", "--input", folder},
       "ERROR: cannot read the input script \"" + folder + "\": not a regular file"},
      {"a wait of 24 days",
       {"--data", d, "--frames", "3", "--input", long_wait},
       "ERROR: input script line 2: cannot read \"wait 2147483647\" (it takes wait MS, MS from 0 to 60000)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Each run truncates klvr.log in root, so a row sees its own output alone.
    const run_result run = run_klvr(r.args, "offscreen", root);
    EXPECT_EQ(run.status, 2) << run.out;
    // Comparing the whole list also fails on a second error line or on extra text after the
    // expected one.
    EXPECT_EQ(error_lines(run.out), std::vector<std::string>{r.error}) << run.out;
    // Refused before the start-up: no window, no game.
    EXPECT_EQ(run.out.find("INFO: Program ended"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(root / "x.png"));
  }
}

}  // namespace
