// The Status tab of the pause menu on the fixture game: the model's values
// beside their labels, the attack labels, the name row in every language.
#include <string>
#include <vector>

#include "screens/pause_menu/pause_tabs_fixture.h"

namespace {

// The record words are written first and the menu opened after them, so the tables are built from
// known numbers. The four tables are then compared column by column, and the value labels kept in
// pause_shared are checked by index against the same strings.
TEST_F(pause_tabs, StatusShowsTheModelsValuesBesideTheirLabels) {
  START_PAUSE_OR_SKIP(en);
  // One base of 12 with bonuses of 0, 3 and -3 covers the three forms a stat can take: "12",
  // "12+3" and "12-3". A zero bonus adds no suffix.
  const i32 bonuses[4] = {0, 3, -3, 0};
  for (u32 n = 0; n < 4; ++n) {
    set_record_word(record::base + 4 * n, 12);
    set_record_word(record::bonus + 4 * n, bonuses[n]);
  }
  // 1, 2 and 3 come out as "1:02:03": minutes and seconds are padded to two digits, hours are not.
  set_record_word(record::hours, 1);
  set_record_word(record::minutes, 2);
  set_record_word(record::seconds, 3);
  // Three pairs of current and maximum lie here in the order HP, hearts, MP, four bytes to a word.
  // The top right table shows MP before hearts, so the expected texts are not in record order.
  set_record_word(record::hp, 50);
  set_record_word(record::hp + 4, 80);
  set_record_word(record::hp + 8, 7);  // hearts
  set_record_word(record::hp + 12, 30);
  set_record_word(record::hp + 16, 4);  // MP
  set_record_word(record::hp + 20, 20);
  set_record_word(record::level, 5);
  set_record_word(record::experience, 321);
  set_record_word(record::gold, 999);
  // 942 rooms explored, 2000 enemies beaten.
  guest_write32(game_addr(game::room_counter), 942);
  set_record_word(record::kills, 2000);
  set_record_word(record::attack_right, 14);
  set_record_word(record::attack_left, 3);
  set_record_word(record::defence, 8);
  ASSERT_TRUE(open_pause());

  const auto tables = status_tables();
  struct row {
    const char* name;
    std::vector<std::string> labels, values;
  } rows[] = {
      // The name row's value is a gap, not an empty label.
      {"top left", {"TAVREL", ui_text(48), ui_text(42)}, {"5", get_stat_text(model(), stat_condition)}},
      {"bottom left",
       {ui_text(49), ui_text(50), ui_text(51), ui_text(52), ui_text(53), ui_text(54)},
       {"321", get_stat_text(model(), stat_next), "999", "942", "2000", "1:02:03"}},
      {"top right", {ui_text(55), ui_text(56), ui_text(57)}, {"50/80", "4/20", "7/30"}},
      // "ATT" is added to the label column before "R".
      {"bottom right",
       {ui_text(58), ui_text(59), ui_text(60), ui_text(61), ui_text(64), ui_text(66), ui_text(65),
        ui_text(67)},
       {"12", "12+3", "12-3", "12", "14", "3", "8"}},
  };
  // The index pairs each expected row with its table, so rows must keep the order status_tables()
  // returns.
  for (size_t t = 0; t < 4; ++t) {
    SCOPED_TRACE(rows[t].name);
    ASSERT_NE(tables[t], nullptr);
    // Whole vectors are compared, so a missing, extra or misplaced label fails too. The two
    // columns may differ in length: the bottom right table has eight labels but seven values.
    EXPECT_EQ(column_texts(tables[t]->columns[0]), rows[t].labels);
    EXPECT_EQ(column_texts(tables[t]->columns[1]), rows[t].values);
  }
  // The expected labels above come from ui_text as well, so these literals pin what the English
  // table itself holds.
  EXPECT_EQ(std::string(ui_text(52)), "ROOMS");
  EXPECT_EQ(std::string(ui_text(53)), "KILLS");

  // The kept value labels: condition, HP, MP, HEART, STR to DEF.
  const std::vector<std::string> kept = {get_stat_text(model(), stat_condition),
                                         "50/80",
                                         "4/20",
                                         "7/30",
                                         "12",
                                         "12+3",
                                         "12-3",
                                         "12",
                                         "14",
                                         "3",
                                         "8"};
  for (size_t k = 0; k < kept.size(); ++k) {
    ASSERT_NE(pause_shared.status_value_labels[k], nullptr) << k;
    EXPECT_EQ(pause_shared.status_value_labels[k]->text, kept[k]) << k;
  }
  // The page holds no focus of its own.
  EXPECT_EQ(pause_shared.page_focus[pause_page_status], pause_resume_button());
}

TEST_F(pause_tabs, TheAttackLabelsStandBesideAtt) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  const ui_col_container_widget* labels = status_tables()[3]->columns[0];
  const ui_widget *att = nullptr, *r = nullptr, *l = nullptr;
  // The labels are found by their text, so the test does not depend on their position in the
  // column. The cast needs every child of the column to be a label.
  for (const ui_widget* w : labels->children) {
    const std::string& t = static_cast<const ui_label_widget*>(w)->text;
    if (t == ui_text(64)) att = w;
    if (t == ui_text(66)) r = w;
    if (t == ui_text(65)) l = w;
  }
  ASSERT_TRUE(att && r && l);
  EXPECT_EQ(r->rect.x, 160);
  EXPECT_EQ(l->rect.x, 160);
  EXPECT_EQ(att->rect.x, 0);
  // Between the R and L rows.
  EXPECT_EQ(att->rect.y, r->rect.y + 32.5f);
  // ATT sits exactly halfway: with R at y 100, ATT is at 132.5 and L at 165.
  EXPECT_EQ(l->rect.y, r->rect.y + 65);
}

TEST_F(pause_tabs, TheNameRowIsTheSameInEveryLanguage) {
  for (i32 language : {ja, fr, de}) {
    SCOPED_TRACE(language);
    START_PAUSE_OR_SKIP(language);
    ASSERT_TRUE(open_pause());
    const auto labels = column_texts(status_tables()[0]->columns[0]);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "TAVREL");
    EXPECT_EQ(labels[1], ui_text_in(48, language));
    EXPECT_EQ(column_texts(status_tables()[0]->columns[1]).size(), 2u);
    // Ends this language's run before the next one starts. gtest calls TearDown once more after
    // the body, so it must bear a second call in a row.
    TearDown();
  }
}

}  // namespace
