// A damaged game-tables file costs a few dozen log lines however long it
// is: its first bad lines are named with their line, the rest counted.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "emu/hle/game_tables.h"
#include "klvr/data_file_lines.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

TEST(DamagedGameTables, TwoMegabytesOfRandomBytesWriteAFewDozenLines) {
  const test_files::scratch_dir scratch("tables");
  const std::string path = scratch.dir() + "/game_tables.txt";
  {
    std::mt19937 rng(90);
    std::string bytes(2u << 20, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  test_output::stdout_capture printed;
  EXPECT_FALSE(load_game_tables(path));
  const std::string log = printed.take();
  clear_game_tables();

  std::istringstream in(log);
  const std::regex named("WARNING: " + path + ":[0-9]+: [a-z ]+; line ignored");
  const std::regex count("WARNING: " + path + ": ([0-9]+) more bad lines, not named one by one");
  unsigned lines = 0, named_lines = 0;
  unsigned long long counted = 0;
  for (std::string l; std::getline(in, l);) {
    ++lines;
    std::smatch m;
    if (std::regex_match(l, named)) ++named_lines;
    if (std::regex_match(l, m, count)) counted += std::stoull(m[1].str());
  }
  EXPECT_LE(lines, 25u) << log.substr(0, 4000);
  EXPECT_LE(log.size(), 4096u);
  EXPECT_EQ(named_lines, data_file_lines_named);
  // About one bad line for each 256 bytes, each a line-end byte.
  EXPECT_GT(counted, 7000u);
  EXPECT_NE(log.find("ERROR: game tables \"" + path + "\" hold no rows"), std::string::npos);
}

// Rows that each contradict a value the program knows: a line each while
// the file has names left, the rest counted.
TEST(DamagedGameTables, RowsAgainstTheProgramsOwnValuesAreBoundedToo) {
  std::string text;
  for (int n = 1; n <= 240; ++n) text += "syscall " + std::to_string(n) + " 0x12345678 0x12345678\n";
  for (int n = 0; n <= 180; ++n) text += "overlay_entry " + std::to_string(n) + " 0x12345678 0x12345678\n";
  test_output::stdout_capture printed;
  parse_game_tables(text, "own.txt");
  const std::string log = printed.take();
  clear_game_tables();
  unsigned lines = 0;
  for (char c : log) lines += c == '\n';
  EXPECT_EQ(lines, data_file_lines_named + 1) << log.substr(0, 4000);
  EXPECT_NE(log.find("WARNING: own.txt: "), std::string::npos) << log.substr(0, 4000);
}

}  // namespace
