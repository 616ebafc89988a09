// The menu texts over the fixture data's game tables: the terms of every
// language, the terms list stopping at a gap, the licence lines.
#include <gtest/gtest.h>

#include <string>

#include "screens/ui_text_fixture.h"
#include "support/stdout_capture.h"

namespace {

// Checks the texts built from the game tables: the paragraph list of each language, then the flat
// list of licence lines. The first and last tests read what the fixture has already loaded, while
// the middle one replaces the tables and must call menu_texts_load itself before the lists reflect
// them. Size assertions come before indexing, so a short list ends the test instead of being read
// past its end.
TEST_F(UiTextTest, TermsOfEveryLanguage) {
  const size_t counts[language_count] = {52, 49, 49, 49, 50, 50};
  for (i32 lang = 0; lang < language_count; ++lang) {
    const auto& list = terms_paragraphs(lang);
    ASSERT_EQ(list.size(), counts[lang]) << lang;
    EXPECT_EQ(list[0].style, 2);
    const std::string& date = list[0].text;
    // At least five characters are needed for the two checks below: the last four must be spaces
    // and the one before them must not, so the padding is exactly four.
    ASSERT_GT(date.size(), 4u);
    EXPECT_EQ(date.substr(date.size() - 4), "    ");
    EXPECT_NE(date[date.size() - 5], ' ');
    for (size_t k = 1; k < list.size(); ++k) EXPECT_EQ(list[k].style, 0) << lang << " " << k;
    // Japanese has no predecessor; each later language must differ from the one before it in
    // paragraph 3, which catches one language's rows being served for another.
    if (lang > ja) {
      EXPECT_NE(list[3].text, terms_paragraphs(lang - 1)[3].text);
    }
  }
  bool marks = false;
  for (const auto& p : terms_paragraphs(ja)) marks |= p.text.find("\u2043") != std::string::npos;
  EXPECT_TRUE(marks);
  // An index on either side of the language range gives an empty list.
  EXPECT_TRUE(terms_paragraphs(6).empty());
  EXPECT_TRUE(terms_paragraphs(-1).empty());
}

TEST_F(UiTextTest, TermsStopAtTheFirstGap) {
  clear_game_tables();
  // Entry 2 is absent, so 0 and 1 are kept and 3 is dropped with a message. No other language has
  // rows.
  parse_game_tables("terms_en 0 Date\nterms_en 1 Title\nterms_en 3 Late\n", "rows.txt");
  // Capturing has to start before the load, which prints the messages checked below.
  test_output::stdout_capture printed;
  menu_texts_load();
  const std::string log = printed.take();
  ASSERT_EQ(terms_paragraphs(en).size(), 2u);
  // The row holds just "Date"; the four trailing spaces are added by the load.
  EXPECT_EQ(terms_paragraphs(en)[0].text, "Date    ");
  EXPECT_NE(log.find("terms_en 3 follows a missing entry 2"), std::string::npos) << log;
  EXPECT_NE(log.find("terms_ja: no terms"), std::string::npos) << log;
}

TEST_F(UiTextTest, LicenceLines) {
  const auto& lines = licence_lines();
  ASSERT_EQ(lines.size(), 56u);
  struct row {
    u32 line;  // 1-based
    i32 style;
    std::string starts;
  } rows[] = {
      {1, 1, "Umbravale KLVR"},
      {2, 1, " "},
      {3, 1, "List of Open Source Software used : "},
      {4, 1, " "},
      {5, 1, "This software uses the Theora"},
      {6, 1, "https://"},
      {7, 1, " "},
      {31, 1, " "},
      {32, 1, "libogg"},
      {33, 1, "Copyright"},
      {34, 0, " "},
      {35, 0, "Redistribution and use in source and binary forms"},
      {43, 0, "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS"},
      {44, 0, " "},
      {45, 1, "libvorbis"},
      {46, 1, "Copyright"},
      {47, 0, " "},
      {48, 0, "Redistribution and use"},
      {54, 0, "- Neither the name of the Xiph.org Foundation"},
      {56, 0, "THIS SOFTWARE IS PROVIDED"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(lines[r.line - 1].style, r.style) << r.line;
    // Only the beginning is compared, so a " " row would also accept an indented line.
    EXPECT_EQ(lines[r.line - 1].text.substr(0, r.starts.size()), r.starts) << r.line;
  }
  // Here the whole text counts: even lines from 34 to 44 are a single space, odd ones are not.
  for (u32 n = 34; n <= 44; ++n) EXPECT_EQ(lines[n - 1].text == " ", n % 2 == 0) << n;
  EXPECT_EQ(company_page_address().rfind("https://", 0), 0u);
}

}  // namespace
