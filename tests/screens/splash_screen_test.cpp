// The splash screen (screen 0): its five seconds, shortened by a held
// button or a finger, and the choice of the terms or the start screen after
// it.
#include <gtest/gtest.h>

#include "screens/screen_fixture.h"
#include "screens/splash_screen.h"

namespace {

TEST_F(menu_screens, SplashSwitchesAtTheFirstFrameMoreThan5000MsAfterItsFirst) {
  START_OR_SKIP(0, en);
  menu_runner_frames(1);  // the splash's first frame: its start time
  ASSERT_EQ(current_id(), 0);
  menu_runner_wait(5000 - 16);
  menu_runner_frames(1);  // exactly 5000 ms: t = 1, not yet
  EXPECT_EQ(pending_id(), -1);
  menu_runner_frames(1);
  EXPECT_EQ(pending_id(), ui_screen_terms);
  menu_runner_frames(1);
  EXPECT_EQ(current_id(), ui_screen_terms);
}

// Each frame with the confirm or back button held, or a finger on the
// screen away from the edges x 0 and y 0, takes 30 ms off the wait.
TEST_F(menu_screens, HeldConfirmOrAFingerShortensTheSplash) {
  struct row {
    const char* name;
    i32 pad_button;  // -1 none
    i32 x, y;        // a finger on the screen when x is not -1
    u32 advanced;    // ms over 100 frames
  } rows[] = {
      {"no input", -1, -1, -1, 0},    {"confirm held", 0, -1, -1, 3000}, {"back held", 1, -1, -1, 3000},
      {"finger", -1, 300, 200, 3000}, {"finger at x 0", -1, 0, 200, 0},  {"finger at y 0", -1, 300, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_OR_SKIP(0, en);
    menu_runner_frames(1);
    const u32 before = splash_screen_elapsed();
    if (r.pad_button >= 0) menu_runner_pad_button(r.pad_button, true);
    if (r.x >= 0) menu_runner_pointer(r.x, r.y, true);
    menu_runner_frames(100);
    EXPECT_EQ(splash_screen_elapsed() - before, 100 * 16 + r.advanced);
    if (r.pad_button >= 0) menu_runner_pad_button(r.pad_button, false);
    if (r.x >= 0) menu_runner_pointer(r.x, r.y, false);
    menu_runner_frames(1);
    EXPECT_EQ(pending_id(), -1);
  }
}

TEST_F(menu_screens, TheTermsFlagOfTheUiLanguageDecidesTermsOrStart) {
  struct row {
    i32 language;
    u32 accepted;
    i32 next;
  } rows[] = {
      {en, 0, ui_screen_terms},        {en, 1u << en, ui_screen_start}, {fr, 1u << en, ui_screen_terms},
      {ja, 1u << ja, ui_screen_start}, {it, 0x1F, ui_screen_terms},     {it, 1u << it, ui_screen_start},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.language << " " << r.accepted);
    START_OR_SKIP(0, r.language, r.accepted);
    menu_runner_frames(1);
    menu_runner_wait(6000);
    menu_runner_frames(2);
    EXPECT_EQ(current_id(), r.next);
  }
}

}  // namespace
