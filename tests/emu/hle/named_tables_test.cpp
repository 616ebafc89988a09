// Game-table rows keyed by a word with decimal values (the music loop
// points): good rows in file order, damaged ones reported and ignored.
#include <gtest/gtest.h>

#include <string>

#include "emu/hle/game_tables.h"
#include "support/stdout_capture.h"

namespace {

// Feeds the parser one text with three good bgm_loop rows and eight damaged ones, then checks the
// printed warnings and the rows that were kept. A warning must carry the file name handed to the
// parser and the row's line number, counted from 1. The tables outlive a test, so they are cleared
// before the parse and again at the end, where the look-up must find no rows.
TEST(NamedGameTables, RowsAndDamagedLines) {
  clear_game_tables();
  test_output::stdout_capture printed;
  parse_game_tables(
      "bgm_loop /ps_church.ogg 12.5   # a comment\n"
      "bgm_loop /en/ps_gameover.ogg -1.0\n"
      "bgm_loop /ps_whole.ogg 3\n"
      "bgm_loop /ps_church.ogg 1.0\n"
      "bgm_loop /ps_exp.ogg 1e3\n"
      "bgm_loop /ps_nan.ogg nan\n"
      "bgm_loop /ps_two.ogg 1.0 2.0\n"
      "bgm_loop /ps_none.ogg\n"
      "bgm_loop\n"
      "bgm_loop /ps_plus.ogg +1.0\n"
      "bgm_loop /ps_text.ogg 1.5x\n",
      "t.txt");
  const std::string log = printed.take();
  struct damaged {
    u32 line;
    const char* why;
  };
  const damaged lines[] = {
      {4, "key given before at line 1"}, {5, "bad number"}, {6, "bad number"},  {7, "wrong count of values"},
      {8, "wrong count of values"},      {9, "no key"},     {10, "bad number"}, {11, "bad number"}};
  for (const damaged& d : lines)
    EXPECT_NE(log.find("WARNING: t.txt:" + std::to_string(d.line) + ": " + d.why), std::string::npos)
        << d.line << "\n"
        << log;
  const auto& rows = game_table_named_rows("bgm_loop");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].key, "/ps_church.ogg");
  EXPECT_EQ(rows[0].values, std::vector<double>{12.5});
  EXPECT_EQ(rows[0].line, 1u);
  EXPECT_EQ(rows[1].key, "/en/ps_gameover.ogg");
  EXPECT_EQ(rows[1].values, std::vector<double>{-1.0});
  EXPECT_EQ(rows[2].values, std::vector<double>{3.0});
  EXPECT_TRUE(game_table_named_rows("nothing").empty());
  clear_game_tables();
  EXPECT_TRUE(game_table_named_rows("bgm_loop").empty());
}

}  // namespace
