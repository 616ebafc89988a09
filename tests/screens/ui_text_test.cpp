// The UI text table over the fixture data's game tables: the cells the
// program fixes, every cell filled and translated, the lookup by the
// effective language, and data rows that cannot override built-in cells.
#include "screens/ui_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screens/ui_text_fixture.h"
#include "support/stdout_capture.h"

namespace {

// Looks texts up in the interface table and compares them with the wording the program itself sets
// and with what the fixture's data rows supply. ui_text_in takes the language as an argument,
// while ui_text derives it from the stored setting. The first two tests read the table as the
// fixture leaves it, the third changes the stored setting, and the last empties the game tables
// and loads again to see which rows win. An id or language outside the table gives a visible "<?,
// ..>" placeholder, so several checks look for that mark.
TEST_F(UiTextTest, CellsThatTheProgramFixes) {
  // Cell 5 has the same content in Japanese and English, so the Japanese text is read once and
  // serves as the wanted value of the English row. The check that it is not empty keeps that
  // comparison from passing on two blank cells.
  const std::string japanese_link = ui_text_in(5, ja);
  struct row {
    ui_text_id id;
    i32 language;
    std::string want;
  } rows[] = {
      {7, de, "Start"},
      {7, ja, "スタート"},
      {7, en, "Start"},
      {130, en, "<?, en>"},
      {130, it, "<?, it>"},
      {130, ja, "<?, jp>"},
      {130, es, "<?, sp>"},
      {1000, fr, "<?, fr>"},
      {0xFFFFFFFFu, de, "<?, de>"},
      {5, fr, ""},
      {5, es, ""},
      {5, de, ""},
      {5, it, ""},
      {5, en, japanese_link},
      {2, fr, "Licenses"},
      {2, es, "Licenses"},
      {2, de, "Licenses"},
      {2, it, "Licenses"},
      {2, ja, "ライセンス"},
      {4, ja, "OK"},
      {4, fr, "OK"},
      {4, de, "OK"},
      {4, en, "Ok"},
      {4, es, "Ok"},
      {4, it, "Ok"},
      {22, ja, "4:3"},
      {23, it, "16:9"},
      {42, ja, "STATUS"},
      {41, ja, "ステータス"},
      {48, ja, "LEVEL"},
      {53, ja, "BEAT"},
      {53, en, "KILLS"},
      {61, ja, "LCK"},
      {71, ja, "右手 "},
      {105, fr, "Time Attack"},
      {125, en, "Do you want to quit the game?"},
      {129, en, "Enter ELSIN to play as her."},
      {0, 6, "<?, ?>"},
      {130, 6, "<?, ?>"},
      {3, -2, "<?, ?>"},
  };
  EXPECT_FALSE(japanese_link.empty());
  // Id 130 lies just past the last text, 129, and gives a placeholder naming the language, such as
  // "<?, jp>". A language outside the table, 6 or -2, gives "<?, ?>" even where the id is good, as
  // for id 0.
  for (const row& r : rows) EXPECT_EQ(ui_text_in(r.id, r.language), r.want) << r.id << " " << r.language;
  for (i32 lang = 0; lang < language_count; ++lang)
    EXPECT_STREQ(ui_text_in(8, lang), ui_text_in(8, en)) << "rights notice " << lang;
}

TEST_F(UiTextTest, EveryCellIsFilledAndTranslated) {
  // Cells the same as the English one by the table's own rules, and the
  // few words that are the same in the fixture's translation.
  const std::set<std::pair<ui_text_id, i32>> same_as_english = {{7, de},   {47, de},   {51, de},
                                                                {127, es}, {127, it}, {105, fr}};
  // These rows may read the same in every language, so they are left out of the comparison with
  // English below, but not out of the placeholder check.
  const std::set<ui_text_id> fixed_rows = {2, 4, 5, 8, 22, 23};
  for (i32 lang = 0; lang < language_count; ++lang)
    for (ui_text_id id = 0; id < ui_text_rows; ++id) {
      const std::string s = ui_text_in(id, lang);
      EXPECT_EQ(s.find("<?"), std::string::npos) << id << " " << lang;
      // Cell 5 is meant to be blank in the other four languages, so it must leave the loop before
      // the check for empty text.
      if (id == 5 && lang != ja && lang != en) continue;
      EXPECT_FALSE(s.empty()) << id << " " << lang;
      if (lang == en || fixed_rows.count(id) || same_as_english.count({id, lang})) continue;
      if (lang == ja && (id == 42 || (id >= 48 && id <= 61))) continue;  // Latin capitals
      EXPECT_NE(s, ui_text_in(id, en)) << id << " " << lang;
    }
  // Accented letters and the Japanese scripts are there.
  EXPECT_NE(std::string(ui_text_in(11, fr)).find("è"), std::string::npos);
  EXPECT_NE(std::string(ui_text_in(17, de)).find("ö"), std::string::npos);
  EXPECT_NE(std::string(ui_text_in(128, ja)).find("ＤＯＲＷＩＮ"), std::string::npos);
}

TEST_F(UiTextTest, LookupFollowsTheEffectiveLanguage) {
  // Setting -1 means the system's language, and the last row wants Spanish for it. Without this
  // condition that row would test nothing but the machine it runs on.
  ASSERT_TRUE(g_system_spanish);
  struct row {
    i32 setting;
    i32 column;
  } rows[] = {{ja, ja}, {en, en}, {fr, fr}, {es, es}, {de, de}, {it, it}, {-1, es}};
  for (const row& r : rows) {
    store_language_setting(r.setting);
    // Both sides are C strings, so EXPECT_EQ compares addresses: ui_text must hand out the very
    // cell of the table, not a copy with equal letters.
    for (ui_text_id id : {0u, 9u, 125u, 129u}) EXPECT_EQ(ui_text(id), ui_text_in(id, r.column)) << r.setting;
    EXPECT_EQ(ui_text(9), ui_text(9));
  }
  store_language_setting(-1);
  // The placeholder follows the effective language too: with -1 stored it names Spanish.
  EXPECT_STREQ(ui_text(130), "<?, sp>");
}

TEST_F(UiTextTest, DataRowsCannotOverrideBuiltInCellsAndGapsShowEnglish) {
  // The fixture's rows must go first, or they would fill the gaps this test counts. ui_text_load
  // reads the game tables, so it comes after the parse.
  clear_game_tables();
  parse_game_tables("ui_text_de 4 Okay\nui_text_fr 9 Continuer\nui_text_en 9 Go on\n", "rows.txt");
  // The capture starts before the load because the warnings are printed while the rows are taken
  // in.
  test_output::stdout_capture printed;
  ui_text_load();
  const std::string log = printed.take();
  EXPECT_STREQ(ui_text_in(4, de), "OK");
  EXPECT_STREQ(ui_text_in(9, en), "Continue");
  EXPECT_STREQ(ui_text_in(9, fr), "Continuer");
  EXPECT_STREQ(ui_text_in(10, fr), "Create/Load");  // missing: the English text
  EXPECT_STREQ(ui_text_in(8, fr), "");              // no English wording at all: nothing, no placeholder
  EXPECT_STREQ(ui_text_in(8, en), "");
  // A refused row is reported with its source name and its position in the parsed text: the German
  // row is the first, the English one the third. The French row between them fills an open cell
  // and is accepted.
  EXPECT_NE(log.find("WARNING: rows.txt:1: ui text 4 (ui_text_de)"), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING: rows.txt:3: ui text 9 (ui_text_en)"), std::string::npos) << log;
  // Gaps are summed up in one warning per language instead of one per cell.
  EXPECT_NE(log.find("WARNING: ui_text_fr: 122 French texts missing from the game tables; the English ones are "
                     "shown"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("WARNING: ui_text_en: 17 English texts missing from the game tables; nothing is shown in "
                     "their place"),
            std::string::npos)
      << log;
}

}  // namespace
