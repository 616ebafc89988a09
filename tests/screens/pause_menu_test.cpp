// The frame of the pause and status menu on the fixture game: which tabs
// open, the tab bar and shoulder buttons, the focus actions, back by page,
// closing, and the measuring pass of the first opening.
#include "screens/pause_menu/pause_menu.h"
#include "screens/pause_fixture.h"

namespace {

class pause_menu : public pause_fixture {};

TEST_F(pause_menu, OpensOnTheStatusTab) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  EXPECT_EQ(pause_current_tab, pause_tab_status);
  EXPECT_EQ(pause_current_page, pause_page_status);
  EXPECT_EQ(pause_input_page_id(), pause_page_status);
}

}  // namespace
