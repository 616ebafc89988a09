// The licences screen (screen 2): Ok, back or a tap goes back and saves
// the configuration without accepting any terms.
#include <gtest/gtest.h>

#include <vector>

#include "screens/licences_screen.h"
#include "screens/screen_fixture.h"
#include "ui/widgets/menu_button.h"

namespace {

// Closing the licences saves the configuration but accepts no terms.
TEST_F(menu_screens, LicencesOkGoesBackAndSavesWithoutAcceptingTheTerms) {
  struct row {
    i32 action;
    bool tap;
  } rows[] = {{ui_action_confirm, false}, {ui_action_back, false}, {-1, true}};
  for (const row& r : rows) {
    START_OR_SKIP(ui_screen_start, de);
    menu_runner_frames(2);
    menu_runner_action(ui_action_page_right);
    menu_runner_frames(2);
    ASSERT_EQ(current_id(), ui_screen_licences);
    const text_list_screen& l = licences_screen_parts();
    EXPECT_EQ(l.content->children.size(), 56u);
    EXPECT_EQ(l.ok->enabled, 1);
    if (r.tap)
      tap_center(l.ok);
    else
      menu_runner_action(r.action);
    menu_runner_frames(3);
    EXPECT_EQ(current_id(), ui_screen_start);
    ASSERT_TRUE(config_written());
    const klvr_cfg c = saved_config();
    EXPECT_EQ(c.magic, klvr_cfg_magic);
    EXPECT_EQ(c.flags, 0u);
    EXPECT_TRUE(config_flag_clear(de));
    EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{1, 1}));
  }
}

}  // namespace
