// Text-code conversion: UTF-8 both ways, Shift-JIS against the C library's
// CP932 converter, menu codes with kana marks, the dialogue-code classes on
// small tables, and random bytes (run under the sanitizers).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "klvr/log.h"
#include "support/stdout_capture.h"
#include "text/text_codes.h"

namespace {

std::vector<u8> bytes(std::initializer_list<int> v) {
  std::vector<u8> b;
  for (int x : v) b.push_back(static_cast<u8>(x));
  return b;
}

// Small tables: menu codes 0x10-0x13 are A, B, か and the voiced mark in
// both rows (0x14 is U+3042 in the Japanese row only), 0x15 a character
// the fonts lack; dialogue bytes 'a'-'c' are single characters, 0x81 a
// Shift-JIS lead byte, 0x05 a three-byte control sequence.
text_code_tables small_tables() {
  text_code_tables t = text_codes_empty_tables();
  for (auto& row : t.uv_code) {
    row[0x10] = 'A';
    row[0x11] = 'B';
    row[0x12] = 0x304B;
    row[0x13] = 0x309B;
    row[0x15] = 0x2665;
    row[0x16] = 0x306F;
    row[0x17] = 0x309C;
  }
  t.uv_code[0][0x14] = 0x3042;
  t.dialogue_class['a'] = 1;
  t.dialogue_class['b'] = 1;
  t.dialogue_class['c'] = 1;
  t.dialogue_class['d'] = 1;  // a class-1 byte missing from the map
  t.dialogue_class[0x81] = 2;
  t.dialogue_class[0x82] = 2;
  t.dialogue_class[0x05] = 3;
  t.tessaly_code_map = {{'c', "\xC3\xA9"}, {'a', "a"}, {'b', "bx"}};  // sorted on install
  t.substitution = {{0x2665, glyph_missing}, {'B', 'C'}, {'b', 'B'}, {0x3042, 0x3044}};
  return t;
}

class text_codes : public ::testing::Test {
 protected:
  void SetUp() override {
    text_codes_set_tables(small_tables());
    is_jp_edition = 0;
  }
  void TearDown() override {
    text_codes_set_tables(text_codes_empty_tables());
    is_jp_edition = 0;
  }
};

TEST(utf8, encodes_each_length_and_refuses_surrogates_and_out_of_range) {
  struct row {
    u32 cp;
    const char* utf8;
  };
  const row rows[] = {
      {0, ""},
      {'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x3042, "\xE3\x81\x82"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, ""},
      {0xDFFF, ""},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "?"},
      {0xFFFFFFFF, "?"},
  };
  for (const row& r : rows) {
    EXPECT_STREQ(unicode_to_utf8(r.cp, false), r.utf8) << std::hex << r.cp;
    if (!*r.utf8 || r.cp > 0x10FFFF) continue;
    u32 back = 0;
    EXPECT_EQ(utf8_decode(r.utf8, &back), static_cast<int>(std::string(r.utf8).size()));
    EXPECT_EQ(back, r.cp);
  }
}

TEST(utf8, decoding_stops_at_stray_continuation_and_at_a_cut_sequence) {
  struct row {
    const char* name;
    std::vector<u8> text;  // exactly these bytes, terminator included
    std::vector<u32> cps;
  };
  const row rows[] = {
      {"plain", bytes({'h', 0xC3, 0xA9, 0}), {'h', 0xE9}},
      {"stray continuation", bytes({'a', 0x80, 'b', 0}), {'a'}},
      {"two-byte lead then end", bytes({'a', 0xC3, 0}), {'a'}},
      {"three-byte lead then end", bytes({0xE3, 0}), {}},
      {"three-byte lead, one continuation, end", bytes({'x', 0xE3, 0x81, 0}), {'x'}},
      {"four-byte lead cut after two", bytes({0xF0, 0x9F, 0x98, 0}), {}},
      {"four bytes", bytes({0xF0, 0x9F, 0x98, 0x80, 'z', 0}), {0x1F600, 'z'}},
  };
  for (const row& r : rows) {
    // A heap copy of exactly these bytes: a read past the terminator is
    // caught by the address sanitizer.
    std::unique_ptr<char[]> buf(new char[r.text.size()]);
    std::memcpy(buf.get(), r.text.data(), r.text.size());
    std::vector<u32> out{1, 2, 3};
    utf8_to_codepoints(buf.get(), out);
    EXPECT_EQ(out, r.cps) << r.name;
  }
  std::vector<u32> out{7};
  utf8_to_codepoints(nullptr, out);
  EXPECT_TRUE(out.empty());
}

TEST(utf8, codepoint_lists_encode_with_and_without_substitution) {
  text_codes_set_tables(small_tables());
  std::string s = "old";
  codepoints_to_utf8({'A', 'B', 0xE9, 0x3042}, s, false);
  EXPECT_EQ(s, "AB\xC3\xA9\xE3\x81\x82");
  codepoints_to_utf8({'A', 'B', 0x3042, 0x2665}, s, true);
  EXPECT_EQ(s, "AC\xE3\x81\x84?");
  text_codes_set_tables(text_codes_empty_tables());
}

// Every double-byte code against the C library's CP932 converter.
TEST(sjis, every_double_byte_code_matches_iconv_cp932) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int known = 0;
  std::vector<u32> first_unknown;
  test_output::stdout_capture printed;
  for (unsigned code = 0x8100; code <= 0xFCFF; ++code) {
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    unsigned char out[8] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    size_t il = 2, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 && ol == 4;
    const u32 lead = code >> 8, trail = code & 0xFF;
    const bool double_byte =
        ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
    const u32 want =
        ok && double_byte ? static_cast<u32>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24) : 0;
    ASSERT_EQ(sjis_to_unicode(code, false), want) << std::hex << code;
    known += want != 0;
    if (want == 0 && first_unknown.size() < log_texts_per_frame) first_unknown.push_back(code);
  }
  log_repeat_counts();
  const std::string log = printed.take();
  iconv_close(cd);
  EXPECT_GT(known, 7000);
  // Every code without a character is reported: each is named up to the
  // bound of a frame, the others counted.
  const int unknown = 0xFCFF - 0x8100 + 1 - known;
  std::string want;
  char line[64];
  for (u32 code : first_unknown) {
    std::snprintf(line, sizeof line, "WARNING: Unknown SHIFT-JIS code 0x%04X\n", code);
    want += line;
  }
  want += "WARNING: Unknown SHIFT-JIS code 0x8100 ... and " + std::to_string(unknown - log_texts_per_frame) +
          " other lines like it\n";
  EXPECT_EQ(log, want);
}

TEST_F(text_codes, sjis_known_codes_gaps_and_substitution) {
  EXPECT_EQ(sjis_to_unicode(0x82A0, false), 0x3042u);  // hiragana a
  EXPECT_EQ(sjis_to_unicode(0x82A0, true), 0x3044u);   // substituted by the small table
  EXPECT_EQ(sjis_to_unicode(0x889F, false), 0x4E9Cu);
  EXPECT_EQ(sjis_to_unicode(0x8140, false), 0x3000u);
  test_output::stdout_capture printed;
  EXPECT_EQ(sjis_to_unicode(0x0041, false), 0u);   // below every range
  EXPECT_EQ(sjis_to_unicode(0xFFFF, false), 0u);   // above every range
  EXPECT_EQ(sjis_to_unicode(0x10041, false), 0u);  // not a 16-bit code
  log_repeat_counts();
  EXPECT_EQ(printed.take(),
            "WARNING: Unknown SHIFT-JIS code 0x0041\n"
            "WARNING: Unknown SHIFT-JIS code 0xFFFF\n"
            "WARNING: Unknown SHIFT-JIS code 0x0041 ... said 1 more time\n");
}

TEST(kana, marks_combine_only_where_the_form_exists) {
  struct row {
    u32 base, mark, want;
  };
  const row rows[] = {
      {0x304B, 0x309B, 0x304C},                                    // ka + voiced = ga
      {0x304B, 0x309C, 0},                                         // ka has no semi-voiced form
      {0x306F, 0x309B, 0x3070},                                    // ha + voiced = ba
      {0x306F, 0x309C, 0x3071},                                    // ha + semi-voiced = pa
      {0x307B, 0x309C, 0x307D},                                    // ho, last of the h row
      {0x30A6, 0x309B, 0x30F4},                                    // katakana u + voiced = vu
      {0x30CF, 0x309C, 0x30D1},                                    // katakana ha + semi-voiced = pa
      {0x30EF, 0x309B, 0x30F7},                                    // katakana wa + voiced
      {0x30FD, 0x309B, 0x30FE},                                    // iteration mark
      {0x3042, 0x309B, 0},                                         // a takes no mark
      {'A', 0x309B, 0},         {0, 0x309B, 0}, {0x304B, 'x', 0},  // not a mark
  };
  for (const row& r : rows) EXPECT_EQ(combine_kana_mark(r.base, r.mark), r.want) << std::hex << r.base;
}

TEST_F(text_codes, uv_codes_by_edition_with_warnings) {
  EXPECT_EQ(uv_to_unicode(0x10, false), u32{'A'});
  EXPECT_EQ(uv_to_unicode(0x11, false), u32{'B'});
  EXPECT_EQ(uv_to_unicode(0x11, true), u32{'C'});
  EXPECT_EQ(uv_to_unicode(0x15, true), glyph_missing);
  test_output::stdout_capture printed;
  EXPECT_EQ(uv_to_unicode(0x14, true), unknown_char);  // other edition's row has none
  EXPECT_EQ(uv_to_unicode(0x100, false), 0u);
  is_jp_edition = 1;
  EXPECT_EQ(uv_to_unicode(0x14, false), 0x3042u);
  EXPECT_EQ(uv_to_unicode(0x14, true), 0x3044u);
  EXPECT_EQ(uv_to_unicode(0x00, true), unknown_char);  // never substituted
  log_repeat_counts();
  EXPECT_EQ(printed.take(),
            "WARNING: Unknown uv code 0x14\n"
            "WARNING: Invalid uv code 0x0100\n"
            "WARNING: Unknown uv code 0x00\n");
}

TEST_F(text_codes, uv_strings) {
  struct row {
    const char* name;
    std::vector<u8> in;
    const char* want;
  };
  const row rows[] = {
      {"empty", bytes({0xFF, 0x00}), ""},
      {"no bytes", {}, ""},
      {"ends at FF 00 in the middle", bytes({0x10, 0xFF, 0x00, 0x11}), "A"},
      {"FF escapes the next byte", bytes({0xFF, 0x11, 0x10, 0xFF, 0x00}), "CA"},
      {"0x00 is a code", bytes({0x00, 0x10, 0xFF, 0x00}),
       "\xE2\x99\xA6"
       "A"},
      {"kana and voiced mark", bytes({0x12, 0x13, 0xFF, 0x00}), "\xE3\x81\x8C"},
      {"kana and semi-voiced mark", bytes({0x16, 0x17, 0x10, 0xFF, 0x00}),
       "\xE3\x81\xB1"
       "A"},
      {"mark after a letter", bytes({0x10, 0x13, 0x11, 0xFF, 0x00}), "C"},
      {"mark at the start", bytes({0x13, 0x10, 0xFF, 0x00}), "A"},
      {"glyph the fonts lack", bytes({0x15, 0xFF, 0x00}), "\xE2\x99\xA2"},
      {"unknown code", bytes({0x30, 0xFF, 0x00}), "\xE2\x99\xA6"},
      {"ends with the bytes", bytes({0x10, 0x10}), "AA"},
      {"lone FF at the end", bytes({0x10, 0xFF}), "A"},
  };
  std::vector<std::string> got;
  test_output::stdout_capture printed;
  for (const row& r : rows) {
    std::unique_ptr<u8[]> buf(new u8[r.in.size() + 1]);
    if (!r.in.empty()) std::memcpy(buf.get(), r.in.data(), r.in.size());
    got.push_back("old");
    uv_string_to_utf8(buf.get(), r.in.size(), got.back());
  }
  printed.take();
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(got[i], rows[i].want) << rows[i].name;
}

TEST_F(text_codes, dialogue_codes_of_the_other_edition) {
  struct row {
    const char* name;
    std::vector<u8> in;
    std::vector<u32> cps;
  };
  const row rows[] = {
      {"single-byte codes, substituted", bytes({'a', 'b', 'c', 0}), {'a', 'B', 0xE9}},
      {"Shift-JIS pair", bytes({'a', 0x82, 0xA0, 'a', 0}), {'a', 0x3044, 'a'}},  // substituted
      {"control sequence stops", bytes({'a', 0x05, 'b', 'b', 'a', 0}), {'a'}},
      {"unknown class gives a diamond", bytes({'Z', 'a', 0}), {unknown_char, 'a'}},
      {"code missing from the map stops", bytes({'a', 'd', 'a', 0}), {'a'}},
      {"unknown Shift-JIS pair stops", bytes({'a', 0x81, 0x7F, 'a', 0}), {'a'}},
      {"end of bytes without terminator", bytes({'a', 'c'}), {'a', 0xE9}},
      {"lead byte at the end", bytes({'a', 0x82}), {'a'}},
  };
  std::vector<std::vector<u32>> got;
  test_output::stdout_capture printed;
  for (const row& r : rows) {
    std::unique_ptr<u8[]> buf(new u8[r.in.size()]);
    if (!r.in.empty()) std::memcpy(buf.get(), r.in.data(), r.in.size());
    got.push_back({9});
    game_text_to_codepoints(buf.get(), r.in.size(), got.back());
  }
  const std::string log = printed.take();
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(got[i], rows[i].cps) << rows[i].name;
  EXPECT_NE(log.find("WARNING: Unknown Tessaly code 0x5A\n"), std::string::npos);

  u32 cp = 1;
  const std::vector<u8> ctl = bytes({0x05, 1, 2, 3});
  EXPECT_EQ(tessaly_code_to_unicode(ctl.data(), ctl.size(), &cp, false), 3u);
  EXPECT_EQ(cp, 0u);
  EXPECT_EQ(tessaly_code_to_unicode(ctl.data(), 2, &cp, false), 2u);  // clipped to the bytes
  const std::vector<u8> b = bytes({'b'});
  EXPECT_EQ(tessaly_code_to_unicode(b.data(), 1, &cp, false), 1u);
  EXPECT_EQ(cp, u32{'b'});
  EXPECT_EQ(tessaly_code_to_unicode(b.data(), 1, &cp, true), 1u);
  EXPECT_EQ(cp, u32{'B'});
  EXPECT_EQ(tessaly_code_to_unicode(b.data(), 0, &cp, true), 0u);
}

TEST_F(text_codes, dialogue_codes_of_the_japanese_edition_are_shift_jis) {
  is_jp_edition = 1;
  const std::vector<u8> in = bytes({0x82, 0xA0, 0x88, 0x9F, 0x81, 0x7F, 0x82, 0xA0, 0});
  std::vector<u32> out;
  test_output::stdout_capture printed;
  game_text_to_codepoints(in.data(), in.size(), out);
  EXPECT_EQ(printed.take(), "WARNING: Unknown SHIFT-JIS code 0x817F\n");
  EXPECT_EQ(out, (std::vector<u32>{0x3044, 0x4E9C}));

  u32 cp = 0;
  EXPECT_EQ(tessaly_code_to_unicode(in.data(), in.size(), &cp, false), 2u);
  EXPECT_EQ(cp, 0x3044u);  // the Shift-JIS step substitutes by itself
  test_output::stdout_capture quiet;
  EXPECT_EQ(tessaly_code_to_unicode(in.data() + 4, 5, &cp, false), 1u);  // unknown: one byte
  quiet.take();

  std::string s;
  game_text_to_utf8(in.data(), 4, s, false);
  EXPECT_EQ(s, "\xE3\x81\x84\xE4\xBA\x9C");
}

TEST_F(text_codes, game_text_to_utf8_substitutes_twice_when_asked) {
  // 'b' maps to "bx" (first character b), substituted to B while decoding
  // and to C by the encoding step when asked. A character the fonts lack
  // becomes '?'.
  text_code_tables t = small_tables();
  t.dialogue_class['e'] = 1;
  t.tessaly_code_map.push_back({'e', "\xE2\x99\xA5"});  // U+2665
  text_codes_set_tables(t);
  const std::vector<u8> in = bytes({'b', 'a', 'e', 0});
  std::string s;
  game_text_to_utf8(in.data(), in.size(), s, true);
  EXPECT_EQ(s, "Ca?");
  game_text_to_utf8(in.data(), in.size(), s, false);
  EXPECT_EQ(s, "Ba?");
}

// Random bytes through every decoder: exact-size heap buffers, so the
// sanitizers catch any read past the end.
TEST_F(text_codes, random_bytes_never_read_out_of_bounds) {
  std::mt19937 rng(1234);
  test_output::stdout_capture printed;
  for (int round = 0; round < 3000; ++round) {
    const size_t n = rng() % 24;
    std::unique_ptr<u8[]> buf(new u8[n + 1]);
    for (size_t i = 0; i < n; ++i) buf[i] = static_cast<u8>(rng());
    buf[n] = 0;
    is_jp_edition = round & 1;
    std::vector<u32> cps;
    std::string s;
    game_text_to_codepoints(buf.get(), n, cps);
    game_text_to_utf8(buf.get(), n, s, true);
    uv_string_to_utf8(buf.get(), n, s);
    utf8_to_codepoints(reinterpret_cast<const char*>(buf.get()), cps);
    for (u32 cp : cps) EXPECT_NE(cp, 0u);
  }
  printed.take();
}

}  // namespace
