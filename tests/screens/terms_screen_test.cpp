// The terms screen (screen 1): Ok waits for the end of the list, accepts
// the terms of the UI language and saves; opened from the main menu with
// the terms accepted it has Ok at once and goes back.
#include <gtest/gtest.h>

#include <vector>

#include "screens/screen_fixture.h"
#include "screens/terms_screen.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"

namespace {

TEST_F(menu_screens, TermsOkWaitsForTheEndThenAcceptsSavesAndGoesToTheStart) {
  START_OR_SKIP(0, it);
  menu_runner_frames(1);
  menu_runner_wait(6000);
  menu_runner_frames(3);
  ASSERT_EQ(current_id(), ui_screen_terms);
  const text_list_screen& t = terms_screen_parts();
  ASSERT_NE(t.ok, nullptr);
  EXPECT_EQ(t.content->children.size(), 50u);  // the Italian list
  EXPECT_EQ(t.ok->enabled, 0);
  // Confirm, back and a tap on the disabled Ok do nothing.
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(1);
  menu_runner_action(ui_action_back);
  menu_runner_frames(1);
  tap_center(t.ok);
  menu_runner_frames(3);
  EXPECT_EQ(pending_id(), -1);
  EXPECT_FALSE(config_written());
  EXPECT_TRUE(menu_runner_sounds().empty());
  // Holding down scrolls 5 % of the overflow a frame and stops at the end.
  u32 last = 0;
  i32 frames = 0;
  while (!t.group->at_end() && frames < 40) {
    menu_runner_action(ui_action_down_held);
    menu_runner_frames(1);
    EXPECT_GE(t.group->scroll_pos(), last);
    last = t.group->scroll_pos();
    ++frames;
  }
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 21);
  EXPECT_LE(t.group->scroll_pos(), t.group->overflow());
  menu_runner_frames(1);
  EXPECT_EQ(t.ok->enabled, 1);
  const u32 end = t.group->scroll_pos();
  menu_runner_action(ui_action_down_held);
  menu_runner_frames(1);
  EXPECT_EQ(t.group->scroll_pos(), end);  // stops at the end
  EXPECT_TRUE(t.group->at_end());
  // Holding up goes back to the top; Ok stays enabled.
  for (i32 k = 0; k < 30; ++k) {
    menu_runner_action(ui_action_up_held);
    menu_runner_frames(1);
  }
  EXPECT_EQ(t.group->scroll_pos(), 0u);
  EXPECT_EQ(t.ok->enabled, 1);
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(2);
  EXPECT_EQ(current_id(), ui_screen_start);
  ASSERT_TRUE(config_written());
  const klvr_cfg c = saved_config();
  EXPECT_EQ(c.magic, klvr_cfg_magic);
  EXPECT_EQ(c.flags, 1u << it);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});
}

TEST_F(menu_screens, AcceptedTermsOpenedFromTheMainMenuHaveOkAtOnceAndPopBack) {
  START_OR_SKIP(ui_screen_main_menu, en, 1u << en);
  menu_runner_frames(2);
  ASSERT_EQ(current_id(), ui_screen_main_menu);
  menu_runner_action(ui_action_page_left);
  menu_runner_frames(2);
  ASSERT_EQ(current_id(), ui_screen_terms);
  EXPECT_EQ(terms_screen_parts().ok->enabled, 1);
  EXPECT_EQ(terms_screen_parts().content->children.size(), 49u);
  menu_runner_action(ui_action_back);  // back runs Ok
  menu_runner_frames(2);
  EXPECT_EQ(current_id(), ui_screen_main_menu);
  EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{1, 1}));
  EXPECT_EQ(saved_config().flags, 1u << en);
}

}  // namespace
