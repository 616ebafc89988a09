// The text-code tables read from the game-tables file: rows of each table,
// and the fixture data's full set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/game_tables.h"
#include "support/stdout_capture.h"
#include "text/text_codes.h"

namespace {

// The parsed rows, the installed text-code tables and the edition flag are global. Each test
// changes some of them, so all three are put back afterwards.
class text_code_rows : public ::testing::Test {
 protected:
  void TearDown() override {
    clear_game_tables();
    text_codes_set_tables(text_codes_empty_tables());
    is_jp_edition = 0;
  }
};

// Takes ints so that the lists need no casts; each value keeps its low eight bits.
std::vector<u8> b(std::initializer_list<int> v) {
  std::vector<u8> out;
  for (int x : v) out.push_back(static_cast<u8>(x));
  return out;
}

TEST_F(text_code_rows, each_table_is_read_from_its_rows) {
  test_output::stdout_capture printed;
  parse_game_tables(
      "uv_code 5 0x3042 65        # a menu code in both rows\n"
      "uv_code 6 -1 66\n"
      "dialogue_class 0x41 1\n"
      "dialogue_class 0x82 2\n"
      "dialogue_class 0x07 3\n"
      "tessaly_code 0x41 0xE9\n"
      "glyph_substitution 1 0x42 0x43\n"
      "glyph_substitution 0 0x3042 0x3044\n"
      "glyph_substitution 88 1 2   # past the list: refused by the reader\n",
      "rows.txt");
  // Parsing only stores the rows; this step builds the text-code tables from them, so it has to
  // come second.
  text_codes_load_game_tables();
  const std::string log = printed.take();
  // The ninth row is refused by itself: the counts below still include the rows before it.
  EXPECT_NE(log.find("rows.txt:9: key out of range"), std::string::npos) << log;
  EXPECT_NE(log.find("INFO: Text codes: 2 menu codes, 1 dialogue codes, 2 substitutions"), std::string::npos);

  EXPECT_EQ(uv_to_unicode(6, false), 66u);
  EXPECT_EQ(uv_to_unicode(5, true), 65u);
  is_jp_edition = 1;
  EXPECT_EQ(uv_to_unicode(5, false), 0x3042u);
  // Code 5 gives 0x3042 in the Japanese row, and the substitution row with key 0 turns that into
  // 0x3044.
  EXPECT_EQ(uv_to_unicode(5, true), 0x3044u);
  test_output::stdout_capture quiet;
  // The -1 in the row for code 6 means no character for the Japanese edition.
  EXPECT_EQ(uv_to_unicode(6, false), unknown_char);
  quiet.take();
  is_jp_edition = 0;

  std::vector<u32> cps;
  // 0x41 gives 0xE9, the pair 0x82 0xA0 is Shift-JIS for 0x3042 and is substituted to 0x3044, and
  // 0x41 gives 0xE9 again. 0x07 has class 3 and ends the text, so the bytes after it add nothing.
  const std::vector<u8> text = b({0x41, 0x82, 0xA0, 0x41, 0x07, 0x41, 0x41, 0x41, 0});
  game_text_to_codepoints(text.data(), text.size(), cps);
  EXPECT_EQ(cps, (std::vector<u32>{0xE9, 0x3044, 0xE9}));
  EXPECT_EQ(glyph_substitution(0x42), 0x43u);
}

TEST_F(text_code_rows, the_fixture_tables_are_complete) {
  test_output::stdout_capture printed;
  ASSERT_TRUE(load_game_tables(KLVR_BINARY_DIR "/fixture-data/assets/tables/game_tables.txt"));
  text_codes_load_game_tables();
  const std::string log = printed.take();
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  EXPECT_NE(log.find("dialogue codes, 88 substitutions"), std::string::npos) << log;
  // The leading comma and space keep a longer number that ends in 117 from matching.
  EXPECT_NE(log.find(", 117 dialogue codes"), std::string::npos) << log;

  // "Ga" in the Japanese menu codes: ka (0x2E) and the voiced mark (120).
  is_jp_edition = 1;
  std::string s;
  // 0x0A + 6 comes out as G, the next two codes merge into the single character U+304C, and FF 00
  // ends the string.
  const std::vector<u8> ga = b({0x0A + 6, 0x25 + 10, 120, 0xFF, 0x00});
  uv_string_to_utf8(ga.data(), ga.size(), s);
  EXPECT_EQ(s, "G\xE3\x81\x8C");
  // Full-width letters come out as ASCII; U+2665 has no glyph.
  EXPECT_EQ(sjis_to_unicode(0x8260, true), u32{'A'});
  EXPECT_EQ(glyph_substitution(0x2665), glyph_missing);
  is_jp_edition = 0;
  // 0xC9 comes out as U+00C9, and 0x01 ends the text, so the 'x' is not reached.
  const std::vector<u8> text = b({'H', 'i', ' ', 0xC9, 0x01, 1, 2, 'x', 0});
  game_text_to_utf8(text.data(), text.size(), s, false);
  EXPECT_EQ(s, "Hi \xC3\x89");
}

TEST_F(text_code_rows, guest_strings_stop_at_the_end_of_their_region) {
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  text_code_tables t = text_codes_empty_tables();
  // Row 1 is the one read while is_jp_edition is 0.
  t.uv_code[1]['a'] = 'a';
  t.dialogue_class['a'] = 1;
  t.tessaly_code_map = {{'a', "a"}};
  text_codes_set_tables(t);
  // The last three bytes of RAM, with no terminator after them.
  const u32 end = guest_ram_start + guest_ram_size;
  // The bytes touch the end of RAM, so only the region's limit can stop the readers.
  std::memset(guest_ptr(end - 3), 'a', 3);
  std::string s = "old";
  EXPECT_TRUE(guest_game_text_to_utf8(end - 3, s, false));
  EXPECT_EQ(s, "aaa");
  EXPECT_TRUE(guest_uv_string_to_utf8(end - 2, s));
  EXPECT_EQ(s, "aa");
  // Address 0 and the first address past each region are refused, and the old text is cleared
  // rather than kept.
  for (u32 bad : {0u, end, guest_scratchpad_start + guest_scratchpad_size}) {
    s = "old";
    EXPECT_FALSE(guest_game_text_to_utf8(bad, s, true));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(guest_uv_string_to_utf8(bad, s));
  }
}

}  // namespace
