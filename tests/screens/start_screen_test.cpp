// The start screen: the exit dialog, the title buttons under its dim
// rectangle, the company button of the Japanese UI, and controller mode
// with the shoulder buttons opening the terms and the licences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_fixture.h"
#include "screens/start_screen.h"
#include "screens/ui_text.h"
#include "ui/widgets/menu_button.h"

namespace {

// Focus drives the whole test: it starts on the start button, moves to No when the dialog layer
// opens, and returns to the main layer on close. The same widget set s serves throughout, since
// the dialog is shown and hidden through its visible flag.
TEST_F(menu_screens, ExitDialogFocusBackAndYes) {
  START_OR_SKIP(ui_screen_start, en);
  menu_runner_frames(2);
  start_menu_widgets s = start_menu_parts();
  ASSERT_NE(s.dialog_layer, nullptr);
  EXPECT_EQ(s.dialog_layer->visible, 0);
  EXPECT_EQ(s.focus->current(), static_cast<ui_btn_widget*>(s.start));
  menu_runner_action(ui_action_back);
  menu_runner_frames(1);  // queued
  menu_runner_frames(1);  // opened at the start of this frame
  EXPECT_EQ(s.dialog_layer->visible, 1);
  EXPECT_EQ(s.focus->current_layer, s.dialog_layer);
  EXPECT_EQ(s.focus->current(), static_cast<ui_btn_widget*>(s.no));
  // Opening is silent, so the single sound expected after the close below can only come from
  // closing.
  EXPECT_TRUE(menu_runner_sounds().empty());
  // Back again closes it with the cancel sound.
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_EQ(s.dialog_layer->visible, 0);
  EXPECT_EQ(s.focus->current_layer, s.main_layer);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{2});
  // Open, move to Yes, confirm: the application ends.
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  menu_runner_action(ui_action_right);
  menu_runner_frames(1);
  EXPECT_EQ(s.focus->current(), static_cast<ui_btn_widget*>(s.yes));
  EXPECT_FALSE(ui_quit_flag());
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(2);
  EXPECT_TRUE(ui_quit_flag());
  // Puts the exit request and the quit flag back to 0, so the quit just confirmed does not carry
  // over into tests run later in this process.
  ui_request_exit(0);
  ui_set_quit_flag(0);
}

// The same tap is made with and without the dialog. The first row shows that it does open the
// terms, so staying on the start screen in the second row is the dialog's doing.
TEST_F(menu_screens, TitleButtonsUnderTheDimRectangleTakeNoTaps) {
  struct row {
    bool dialog;
    i32 want;
  } rows[] = {{false, ui_screen_terms}, {true, ui_screen_start}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.dialog);
    START_OR_SKIP(ui_screen_start, en);
    menu_runner_frames(2);
    // Fetched again in each row, after the start, so that the widgets belong to this run of the
    // menus.
    const start_menu_widgets s = start_menu_parts();
    if (r.dialog) {
      menu_runner_action(ui_action_back);
      menu_runner_frames(2);
      ASSERT_EQ(s.dialog_layer->visible, 1);
      // The tap below tries only the terms button, so the hit test is checked on all three here.
      for (ui_btn_widget* b : {static_cast<ui_btn_widget*>(s.start), static_cast<ui_btn_widget*>(s.terms),
                               static_cast<ui_btn_widget*>(s.licences)})
        EXPECT_EQ(b->hit_test, 0);
    }
    tap_center(s.terms);
    menu_runner_frames(3);
    EXPECT_EQ(current_id(), r.want);
  }
}

TEST_F(menu_screens, CompanyButtonOnlyInTheJapaneseUi) {
  struct row {
    i32 language;
    bool button;
  } rows[] = {{ja, true}, {en, false}, {fr, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.language);
    START_OR_SKIP(ui_screen_start, r.language);
    menu_runner_frames(2);
    const start_menu_widgets s = start_menu_parts();
    EXPECT_EQ(s.company != nullptr, r.button);
    if (s.company) {
      EXPECT_EQ(s.company->label->text, ui_text_in(5, ja));
    }
    // Sent in every language: without the button the action must reach no platform call at all.
    menu_runner_action(ui_action_third);
    menu_runner_frames(1);
    const std::vector<std::string> want =
        r.button ? std::vector<std::string>{"openScheme(https://www.example.com/company/)"}
                 : std::vector<std::string>{};
    EXPECT_EQ(menu_runner_platform_calls(), want);
    EXPECT_EQ(current_id(), ui_screen_start);
  }
}

// Rows with pad 1 open a screen by a shoulder action; the pad 0 row sends nothing (action -1) and
// must stay on the start screen.
TEST_F(menu_screens, ControllerModeMarksTheFocusShowsGlyphsAndPagesOpenScreens) {
  struct row {
    i32 pad;
    i32 action;
    i32 want;
  } rows[] = {{1, ui_action_page_left, ui_screen_terms},
              {1, ui_action_page_right, ui_screen_licences},
              {0, -1, ui_screen_start}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.pad << " " << r.action);
    START_OR_SKIP(ui_screen_start, en, 1u << en, r.pad);
    menu_runner_frames(2);
    const start_menu_widgets s = start_menu_parts();
    ASSERT_EQ(s.glyphs->size(), 2u);
    // visible is compared with pad itself, so pad in the rows must be 0 or 1.
    for (const ui_widget* g : *s.glyphs) EXPECT_EQ(g->visible, r.pad);
    EXPECT_EQ((s.start->state & btn_state_hover) != 0, r.pad == 1);
    EXPECT_EQ(s.start->selector->visible, r.pad);
    if (r.action >= 0) menu_runner_action(r.action);
    menu_runner_frames(2);
    EXPECT_EQ(current_id(), r.want);
  }
}

}  // namespace
