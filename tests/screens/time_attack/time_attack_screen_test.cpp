// The time-attack records screen: the ranked rows, Close and back, the
// scrolling list, and its golden pictures on wide windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_fixture.h"
#include "screens/time_attack/time_attack_screen.h"
#include "screens/ui_text.h"
#include "support/gl_screen.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"

namespace {

TEST_F(pause_records_screens, RecordRowsRankNameAndTime) {
  struct row {
    const char* name;
    std::vector<time_attack_record> records;
    std::vector<std::string> left, right;  // the first rows; the rest unbeaten
  } rows[] = {
      {"no boss beaten", unbeaten(27), {}, {}},
      {"three beaten",
       three_beaten(),
       {"  1. Gravekeeper", "  2. Ash Widow", "  3. The Hollow King"},
       {"0:04:09", "0:12:30", "1:02:03"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_OR_SKIP(ui_screen_main_menu, en);
    time_attack_records() = r.records;
    push_over(ui_screen_time_attack);
    ASSERT_EQ(current_id(), ui_screen_time_attack);
    const time_attack_widgets t = time_attack_parts();
    ASSERT_NE(t.rows, nullptr);
    ASSERT_EQ(t.rows->children.size(), 27u);
    for (size_t i = 0; i < 27; ++i) {
      const std::string rank = (i + 1 < 10 ? "  " : " ") + std::to_string(i + 1) + ". ";
      EXPECT_EQ(cell(t, i, true)->text, i < r.left.size() ? r.left[i] : rank + k_dashes) << i;
      EXPECT_EQ(cell(t, i, false)->text, i < r.right.size() ? r.right[i] : "0:00:00") << i;
    }
    // Rows of 60 one under the other: the list is taller than the group.
    EXPECT_EQ(t.rows->rect.h, 27 * 60.0f);
    EXPECT_GT(t.group->overflow(), 0u);
    EXPECT_EQ(t.close->label->text, ui_text(108));
    EXPECT_EQ(t.close->label->font_size, valid_btn_text_scale().scale);
  }
}

TEST_F(pause_records_screens, RankIsRightAlignedInThreeCharacters) {
  struct row {
    i32 rank;
    const char* name;
    const char* want;
  } rows[] = {{1, "A", "  1. A"},
              {5, "Ash Widow", "  5. Ash Widow"},
              {27, k_dashes, " 27. ---------------"},
              {100, "", "100. "}};
  for (const row& r : rows) EXPECT_EQ(time_attack_row_text(r.rank, r.name), r.want) << r.rank;
}

// The rank takes three places (padded with spaces, which in a proportional
// font are narrower than digits), and every name starts at one x: ranks
// 1-9 and 10-27 alike (the unbeaten rows' names all start with one glyph).
TEST_F(pause_records_screens, NamesStartInOneColumnWhateverTheRanksDigits) {
  const i32 sizes[][2] = {{1280, 720}, {2400, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size[0]);
    run_w = size[0];
    run_h = size[1];
    START_OR_SKIP(ui_screen_main_menu, en);
    time_attack_records() = unbeaten(27);
    push_over(ui_screen_time_attack);
    menu_runner_frames(1);
    const time_attack_widgets t = time_attack_parts();
    ASSERT_NE(t.rows, nullptr);
    f32 first = -1;
    i32 checked[2] = {0, 0};  // rows of one digit and of two
    for (size_t i = 0; i < 27; ++i) {
      // The drawn glyphs: the rank's digits, the point, then the name
      // (rows scrolled out of the list are not laid out).
      std::vector<f32> ink;
      for (const ui_widget* g : cell(t, i, true)->glyphs.children)
        if (g->rect.w > 0) ink.push_back(g->rect.x);
      if (ink.empty()) continue;
      const size_t digits = i + 1 < 10 ? 1 : 2;
      ASSERT_GT(ink.size(), digits + 1) << i;
      if (first < 0) first = ink[digits + 1];
      EXPECT_NEAR(ink[digits + 1], first, 1.0f) << "rank " << i + 1;
      ++checked[digits - 1];
    }
    EXPECT_EQ(checked[0], 9);
    EXPECT_GT(checked[1], 0);
  }
}

TEST_F(pause_records_screens, RecordsCloseAndBackReturnWithTheCancelSound) {
  struct row {
    const char* name;
    i32 action;  // -1: a tap on Close
    i32 pad;
  } rows[] = {
      {"back", ui_action_back, 1}, {"confirm on Close", ui_action_confirm, 1}, {"a tap on Close", -1, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_OR_SKIP(ui_screen_main_menu, en, r.pad);
    time_attack_records() = unbeaten(27);
    push_over(ui_screen_time_attack);
    const time_attack_widgets t = time_attack_parts();
    ASSERT_NE(t.close, nullptr);
    EXPECT_EQ(t.focus->current(), t.close);
    ASSERT_EQ(t.glyphs->size(), 1u);
    EXPECT_EQ(t.glyphs->front()->visible, r.pad);  // shown with a controller
    // Left and right have no neighbour to go to.
    menu_runner_action(ui_action_left);
    menu_runner_frames(1);
    menu_runner_action(ui_action_right);
    menu_runner_frames(1);
    EXPECT_EQ(t.focus->current(), t.close);
    if (r.action >= 0)
      menu_runner_action(r.action);
    else
      tap_center(t.close);
    menu_runner_frames(3);
    EXPECT_EQ(current_id(), ui_screen_main_menu);
    EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{2});
    EXPECT_EQ(time_attack_parts().close, nullptr);  // closed
  }
}

TEST_F(pause_records_screens, RecordsScrollStopsAtTheTopAndAtTheEnd) {
  START_OR_SKIP(ui_screen_main_menu, en);
  time_attack_records() = three_beaten();
  push_over(ui_screen_time_attack);
  const time_attack_widgets t = time_attack_parts();
  ASSERT_NE(t.group, nullptr);
  ASSERT_TRUE(t.group->drawn);
  const u32 overflow = t.group->overflow();
  ASSERT_GT(overflow, 0u);
  // Up at the top stays at the top.
  menu_runner_action(ui_action_up_held);
  menu_runner_frames(1);
  EXPECT_EQ(t.group->scroll_pos(), 0u);
  // Down moves 5 % of the overflow a frame and stops at the end.
  menu_runner_action(ui_action_down_held);
  menu_runner_frames(1);
  EXPECT_EQ(t.group->scroll_pos(), static_cast<u32>(overflow * 0.05f));
  for (i32 k = 0; k < 25; ++k) {
    menu_runner_action(ui_action_down_held);
    menu_runner_frames(1);
  }
  EXPECT_EQ(t.group->scroll_pos(), overflow);
  EXPECT_TRUE(t.group->at_end());
  menu_runner_action(ui_action_down_held);
  menu_runner_frames(1);
  EXPECT_EQ(t.group->scroll_pos(), overflow);
  // And back up to the top, no further.
  for (i32 k = 0; k < 25; ++k) {
    menu_runner_action(ui_action_up_held);
    menu_runner_frames(1);
  }
  EXPECT_EQ(t.group->scroll_pos(), 0u);
  EXPECT_EQ(current_id(), ui_screen_time_attack);
  EXPECT_TRUE(menu_runner_sounds().empty());
}

// The records on a 16:9 window and on the 2400 x 1080 of most phones.
TEST_F(pause_records_screens, GoldenRecordsOnWideWindows) {
  const i32 sizes[][2] = {{1280, 720}, {2400, 1080}};
  for (const auto& size : sizes) {
    run_w = size[0];
    run_h = size[1];
    const std::string name =
        "menu_time_attack_en_" + std::to_string(run_w) + "x" + std::to_string(run_h) + ".png";
    SCOPED_TRACE(name);
    START_OR_SKIP(ui_screen_main_menu, en);
    time_attack_records() = three_beaten();
    push_over(ui_screen_time_attack);
    ASSERT_EQ(current_id(), ui_screen_time_attack);
    menu_runner_frames(1);
    expect_golden_screen(name, menu_runner_pixels(), run_w, run_h);
  }
}

}  // namespace
