// The splash, terms, licences, start and main-menu screens run headless on
// the fixture data (the menu runner: real UI frame, fonts and pictures,
// scripted input, a clock of 16 ms a frame).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menu_runner.h"
#include "screens/licences_screen.h"
#include "screens/main_menu.h"
#include "screens/menu_kit.h"
#include "screens/splash_screen.h"
#include "screens/start_screen.h"
#include "screens/terms_screen.h"
#include "screens/ui_text.h"
#include "shell/config.h"
#include "shell/language.h"
#include "shell/play/play_events.h"
#include "support/gl_screen.h"
#include "ui/screen_manager.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"

namespace {

// Runs the screens before the game through the menu runner and checks what a player would notice.
// A test starts a run at a screen with a language and accepted terms, sends actions, taps or
// waiting time, advances frames, and then reads the current screen, its widgets, the sounds and
// the saved configuration. Input shows its effect only in the frames run after it, and a screen
// switch is pending before it becomes current, so the frame counts between steps matter. The
// language numbers are also the bit positions of the accepted-terms flags: en is 1, so its flag is
// 1u << 1 = 2.
enum : i32 { ja = 0, en = 1, fr = 2, es = 3, de = 4, it = 5 };
// The golden pictures are compared at this size, so changing it calls for new pictures.
constexpr i32 k_w = 800, k_h = 450;

class menu_screens : public ::testing::Test {
 protected:
  // Returns false when the runner cannot start, which START_OR_SKIP turns into a skipped test. The
  // defaults stand for no accepted terms, no controller and no snapshot. `accepted` holds one bit
  // for each language, so 0x1F covers ja to de but not it.
  bool start(i32 screen, i32 language, u32 accepted = 0, i32 pad = 0, bool snapshot = false) {
    menu_runner_options o;
    o.data_dir = KLVR_FIXTURE_DATA;
    o.width = k_w;
    o.height = k_h;
    o.language_setting = language;
    o.accepted_terms = accepted;
    o.joystick = pad;
    o.snapshot = snapshot;
    return menu_runner_start(o, screen);
  }
  // The runner stays up from test to test; each start begins a fresh run.
  static void TearDownTestSuite() { menu_runner_stop(); }
  // The splash has the id 0, so -1 has to stand for no screen.
  static i32 current_id() { return ui_current_screen() ? ui_current_screen()->screen_id : -1; }
  // Gives -1 while no switch is waiting. A switch asked for in one frame shows here until a later
  // frame makes that screen current.
  static i32 pending_id() { return ui_pending_screen() ? ui_pending_screen()->screen_id : -1; }
  // Frames until the splash asks for the next screen (at most `limit`).
  static i32 frames_to_switch(i32 limit) {
    for (i32 n = 1; n <= limit; ++n) {
      menu_runner_frames(1);
      if (pending_id() != -1) return n;
    }
    return -1;
  }
  static void tap_center(const ui_widget* w) {
    // The bounds come from the layout, so frames must have run before a tap. The cast drops a half
    // pixel: x 10 with a width of 25 gives 22.5 and taps at 22.
    menu_runner_tap(static_cast<i32>(w->bounds.x + w->bounds.w / 2),
                    static_cast<i32>(w->bounds.y + w->bounds.h / 2));
  }
  static klvr_cfg saved_config() {
    klvr_cfg c;
    // Set before decoding, so a leftover value in memory cannot pass a caller's check of the magic
    // number.
    c.magic = 0;
    std::ifstream f(menu_runner_save_dir() + "klvr.cfg", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::vector<u8> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    decode_config(bytes.data(), bytes.size(), c);
    return c;
  }
  static bool config_written() { return std::filesystem::exists(menu_runner_save_dir() + "klvr.cfg"); }
};

// A macro because GTEST_SKIP returns from the function it stands in: from a helper it would leave
// only the helper and the test would go on. In a loop over rows it ends the whole test, not just
// the row.
#define START_OR_SKIP(...) \
  if (!start(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL ES context"

TEST_F(menu_screens, SplashSwitchesAtTheFirstFrameMoreThan5000MsAfterItsFirst) {
  START_OR_SKIP(0, en);
  menu_runner_frames(1);  // the splash's first frame: its start time
  ASSERT_EQ(current_id(), 0);
  // A frame adds 16 ms, so waiting 4984 ms puts the next frame at exactly 5000 ms and the one
  // after it at 5016 ms, the first past the limit.
  menu_runner_wait(5000 - 16);
  menu_runner_frames(1);  // exactly 5000 ms: t = 1, not yet
  EXPECT_EQ(pending_id(), -1);
  menu_runner_frames(1);
  EXPECT_EQ(pending_id(), ui_screen_terms);
  // The switch asked for in the frame before is carried out in this one.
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
    // The splash counts from its first frame, so that frame must run before the elapsed time is
    // read.
    menu_runner_frames(1);
    const u32 before = splash_screen_elapsed();
    if (r.pad_button >= 0) menu_runner_pad_button(r.pad_button, true);
    if (r.x >= 0) menu_runner_pointer(r.x, r.y, true);
    menu_runner_frames(100);
    // 100 frames take 1600 ms by the clock. Held input adds 100 * 30 = 3000 ms, 4600 ms in all,
    // which stays under the 5000 ms at which the splash would end and spoil the count.
    EXPECT_EQ(splash_screen_elapsed() - before, 100 * 16 + r.advanced);
    // Released before the last frame, so that frame adds only its 16 ms: 4616 ms at most, still
    // too early for a switch. It also keeps the input from reaching the next row.
    if (r.pad_button >= 0) menu_runner_pad_button(r.pad_button, false);
    if (r.x >= 0) menu_runner_pointer(r.x, r.y, false);
    menu_runner_frames(1);
    EXPECT_EQ(pending_id(), -1);
  }
}

TEST_F(menu_screens, TheTermsFlagOfTheUiLanguageDecidesTermsOrStart) {
  // The flag must belong to the language shown: French with only the English flag gets the terms,
  // and so does Italian with 0x1F, since bits 0 to 4 leave out its bit 5.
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
    // The first frame is past 5000 ms and asks for the next screen, the second one makes it
    // current.
    menu_runner_frames(2);
    EXPECT_EQ(current_id(), r.next);
  }
}

TEST_F(menu_screens, TermsOkWaitsForTheEndThenAcceptsSavesAndGoesToTheStart) {
  START_OR_SKIP(0, it);
  menu_runner_frames(1);
  menu_runner_wait(6000);
  // One frame to ask for the switch, one to carry it out and one more for the terms screen.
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
  // A disabled Ok must leave no trace: no switch, no saved file and no sound.
  EXPECT_FALSE(config_written());
  EXPECT_TRUE(menu_runner_sounds().empty());
  // Holding down scrolls 5 % of the overflow a frame and stops at the end.
  u32 last = 0;
  i32 frames = 0;
  // The limit of 40 ends the loop if the list never reaches its end. At 5 % a frame about 20
  // frames are needed: an overflow of 1000 would take 20 steps of 50.
  while (!t.group->at_end() && frames < 40) {
    menu_runner_action(ui_action_down_held);
    menu_runner_frames(1);
    EXPECT_GE(t.group->scroll_pos(), last);
    last = t.group->scroll_pos();
    ++frames;
  }
  // One frame either way leaves room for the rounding of each step.
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 21);
  EXPECT_LE(t.group->scroll_pos(), t.group->overflow());
  // Ok is checked one frame after the list has reached its end.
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
  // The exact value 1u << 5 = 32 shows that no other language's terms were accepted along with it.
  EXPECT_EQ(c.flags, 1u << it);
  // One sound for the whole test, so the three earlier tries on the disabled Ok and the scrolling
  // made none.
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});
}

TEST_F(menu_screens, AcceptedTermsOpenedFromTheMainMenuHaveOkAtOnceAndPopBack) {
  START_OR_SKIP(ui_screen_main_menu, en, 1u << en);
  menu_runner_frames(2);
  ASSERT_EQ(current_id(), ui_screen_main_menu);
  menu_runner_action(ui_action_page_left);
  menu_runner_frames(2);
  ASSERT_EQ(current_id(), ui_screen_terms);
  // The English flag was set at the start, so Ok does not wait for the list to be scrolled.
  EXPECT_EQ(terms_screen_parts().ok->enabled, 1);
  EXPECT_EQ(terms_screen_parts().content->children.size(), 49u);
  menu_runner_action(ui_action_back);  // back runs Ok
  menu_runner_frames(2);
  // The terms lead back to the screen they were opened from; after the splash they lead on to the
  // start screen instead.
  EXPECT_EQ(current_id(), ui_screen_main_menu);
  // One sound for opening the terms and one for closing them.
  EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{1, 1}));
  EXPECT_EQ(saved_config().flags, 1u << en);
}

// Closing the licences saves the configuration but accepts no terms.
TEST_F(menu_screens, LicencesOkGoesBackAndSavesWithoutAcceptingTheTerms) {
  // The action is not read in the tap row, so -1 only fills its place.
  struct row {
    i32 action;
    bool tap;
  } rows[] = {{ui_action_confirm, false}, {ui_action_back, false}, {-1, true}};
  for (const row& r : rows) {
    // Started without accepted terms, so a flag set by closing the licences would show in the
    // file.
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
    // A tap's click comes after the frame's swap while an action comes before it; three frames are
    // enough for both.
    menu_runner_frames(3);
    EXPECT_EQ(current_id(), ui_screen_start);
    ASSERT_TRUE(config_written());
    const klvr_cfg c = saved_config();
    EXPECT_EQ(c.magic, klvr_cfg_magic);
    EXPECT_EQ(c.flags, 0u);
    // The saved file was checked above; this asks the running configuration, which must not count
    // German as accepted either.
    EXPECT_TRUE(config_flag_clear(de));
    EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{1, 1}));
  }
}

TEST_F(menu_screens, ExitDialogFocusBackAndYes) {
  START_OR_SKIP(ui_screen_start, en);
  menu_runner_frames(2);
  // A copy of the widget pointers, usable while this start screen stays up. Opening and closing
  // the dialog only changes the visibility and the focus layer.
  start_menu_widgets s = start_menu_parts();
  ASSERT_NE(s.dialog_layer, nullptr);
  EXPECT_EQ(s.dialog_layer->visible, 0);
  EXPECT_EQ(s.focus->current(), static_cast<ui_btn_widget*>(s.start));
  menu_runner_action(ui_action_back);
  menu_runner_frames(1);  // queued
  menu_runner_frames(1);  // opened at the start of this frame
  EXPECT_EQ(s.dialog_layer->visible, 1);
  EXPECT_EQ(s.focus->current_layer, s.dialog_layer);
  // The dialog opens with No focused, so a confirm pressed right away does not end the
  // application.
  EXPECT_EQ(s.focus->current(), static_cast<ui_btn_widget*>(s.no));
  EXPECT_TRUE(menu_runner_sounds().empty());
  // Back again closes it with the cancel sound.
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_EQ(s.dialog_layer->visible, 0);
  // Closing gives the focus back to the main layer, where the start button had it before.
  EXPECT_EQ(s.focus->current_layer, s.main_layer);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{2});
  // Open, move to Yes, confirm: the application ends.
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  menu_runner_action(ui_action_right);
  // The move gets its own frame, so the focus can be checked on Yes before the confirm.
  menu_runner_frames(1);
  EXPECT_EQ(s.focus->current(), static_cast<ui_btn_widget*>(s.yes));
  EXPECT_FALSE(ui_quit_flag());
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(2);
  EXPECT_TRUE(ui_quit_flag());
  // The exit request and the quit flag outlive this test, and the runner stays up for the next
  // ones, so both are set back to 0.
  ui_request_exit(0);
  ui_set_quit_flag(0);
}

TEST_F(menu_screens, TitleButtonsUnderTheDimRectangleTakeNoTaps) {
  // Both rows tap the same spot, the terms button; only the open dialog makes the difference.
  struct row {
    bool dialog;
    i32 want;
  } rows[] = {{false, ui_screen_terms}, {true, ui_screen_start}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.dialog);
    START_OR_SKIP(ui_screen_start, en);
    menu_runner_frames(2);
    const start_menu_widgets s = start_menu_parts();
    if (r.dialog) {
      menu_runner_action(ui_action_back);
      menu_runner_frames(2);
      ASSERT_EQ(s.dialog_layer->visible, 1);
      // The title buttons stay on the screen behind the dialog but are taken out of hit testing,
      // so the tap cannot reach them.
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
    // Outside the Japanese UI the button is not made at all, so its pointer is null and must be
    // checked before use.
    EXPECT_EQ(s.company != nullptr, r.button);
    if (s.company) {
      EXPECT_EQ(s.company->label->text, ui_text_in(5, ja));
    }
    // Sent in every language: with no company button the action must make no platform call.
    menu_runner_action(ui_action_third);
    menu_runner_frames(1);
    const std::vector<std::string> want =
        r.button ? std::vector<std::string>{"openScheme(https://www.example.com/company/)"}
                 : std::vector<std::string>{};
    EXPECT_EQ(menu_runner_platform_calls(), want);
    EXPECT_EQ(current_id(), ui_screen_start);
  }
}

TEST_F(menu_screens, ControllerModeMarksTheFocusShowsGlyphsAndPagesOpenScreens) {
  // The action -1 sends nothing, so the last row just shows that the start screen stays and is
  // drawn without marks.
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
    // Both glyphs exist with and without a controller; only their visibility follows the mode.
    ASSERT_EQ(s.glyphs->size(), 2u);
    for (const ui_widget* g : *s.glyphs) EXPECT_EQ(g->visible, r.pad);
    // With a controller the focused button looks as if a pointer were over it, and its selector
    // shows as well.
    EXPECT_EQ((s.start->state & btn_state_hover) != 0, r.pad == 1);
    EXPECT_EQ(s.start->selector->visible, r.pad);
    if (r.action >= 0) menu_runner_action(r.action);
    menu_runner_frames(2);
    EXPECT_EQ(current_id(), r.want);
  }
}

TEST_F(menu_screens, ContinueNeedsASnapshot) {
  struct row {
    bool snapshot;
    bool tap;
  } rows[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.snapshot << " " << r.tap);
    START_OR_SKIP(ui_screen_main_menu, en, 1u << en, 0, r.snapshot);
    menu_runner_frames(3);
    const main_menu_widgets m = main_menu_parts();
    ASSERT_NE(m.continue_btn, nullptr);
    EXPECT_EQ(m.column->visible, 1);
    EXPECT_EQ(m.continue_btn->enabled, r.snapshot);
    EXPECT_EQ(m.achievements->enabled, 1);
    // The play commands are not run between the rows, so those of earlier rows may still be
    // queued. Counting from here checks only what this row adds.
    const size_t queued = queued_play_commands();
    if (r.tap)
      tap_center(m.continue_btn);
    else
      menu_runner_action(ui_action_confirm);  // Continue has the focus
    // A tap needs one frame more than an action before its click has run.
    menu_runner_frames(r.tap ? 2 : 1);
    EXPECT_EQ(queued_play_commands(), queued + (r.snapshot ? 1 : 0));
    // An action runs before this frame's swap, a tap's click after it.
    const i32 opened = pending_id() != -1 ? pending_id() : current_id();
    EXPECT_EQ(opened, r.snapshot ? ui_screen_game : ui_screen_main_menu);
    EXPECT_EQ(menu_runner_sounds(), r.snapshot ? std::vector<i32>{1} : std::vector<i32>{});
  }
  while (queued_play_commands() > 0) run_play_commands();
}

TEST_F(menu_screens, MainMenuFocusLinksAndBackToTheStartWithoutASound) {
  START_OR_SKIP(ui_screen_main_menu, en, 1u << en);
  menu_runner_frames(2);
  const main_menu_widgets m = main_menu_parts();
  EXPECT_EQ(m.focus->current(), m.continue_btn);  // focused although disabled
  // The rows follow on from each other. Down on the last button and left in the column find no
  // link, so the focus stays where it is.
  struct row {
    i32 action;
    ui_btn_widget* want;
  } rows[] = {{ui_action_down, m.create_load},  {ui_action_down, m.settings},
              {ui_action_down, m.achievements}, {ui_action_down, m.achievements},
              {ui_action_up, m.settings},       {ui_action_left, m.settings},
              {ui_action_up, m.create_load},    {ui_action_up, m.continue_btn}};
  for (const row& r : rows) {
    menu_runner_action(r.action);
    menu_runner_frames(1);
    EXPECT_EQ(m.focus->current(), r.want) << r.action;
  }
  EXPECT_TRUE(menu_runner_sounds().empty());  // moving the focus is silent
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_EQ(current_id(), ui_screen_start);
  EXPECT_TRUE(menu_runner_sounds().empty());
}

// A language change in the settings switches to the main menu while the
// old main menu is still under the settings: the new one keeps working when
// the old one closes.
TEST_F(menu_screens, SwitchingToTheShownScreenKeepsTheNewOneWhole) {
  START_OR_SKIP(ui_screen_main_menu, en, 1u << en);
  menu_runner_frames(2);
  ui_push_screen(ui_screen_settings);
  menu_runner_frames(2);
  ASSERT_EQ(current_id(), ui_screen_settings);
  ui_switch_screen(ui_screen_main_menu);
  // Enough frames for the settings and the old main menu to close, which is when the new menu
  // could lose its widgets.
  menu_runner_frames(3);
  ASSERT_EQ(current_id(), ui_screen_main_menu);
  // Read after the switch, since pointers taken earlier would belong to the old menu.
  const main_menu_widgets m = main_menu_parts();
  ASSERT_NE(m.continue_btn, nullptr);
  EXPECT_EQ(m.column->visible, 1);
  menu_runner_action(ui_action_down);
  menu_runner_frames(1);
  EXPECT_EQ(m.focus->current(), m.create_load);
  // Shows that the new menu's actions are still bound, not only its focus.
  menu_runner_action(ui_action_page_left);
  menu_runner_frames(2);
  EXPECT_EQ(current_id(), ui_screen_terms);
}

// The confirm buttons' scale: the smallest fitted size of the twelve texts
// in a 196 x 55 confirm button, measured again after a language change.
TEST_F(menu_screens, SharedTextScaleIsTheSmallestFitAndResetsAfterALanguageChange) {
  START_OR_SKIP(ui_screen_main_menu, de, 1u << de);
  menu_runner_frames(2);
  const ui_text_id ids[] = {18, 4, 25, 110, 126, 127, 43, 121, 122, 26, 108, 7};
  // Takes the texts in the language set at the time of the call, so the same lambda gives the
  // German size first and the Japanese one after the change.
  const auto smallest = [&] {
    // Larger than any fitted size, so the first text replaces it.
    f32 s = 1e9f;
    for (ui_text_id id : ids) {
      ui_valid_btn_widget* b = make_valid_btn(ui_text(id), 0, 0, 196, 55);
      // The fitted size is worked out by the update; the label has to run it before
      // drawn_font_size is read.
      b->label->update();
      s = std::min(s, b->label->drawn_font_size);
    }
    return s;
  };
  EXPECT_EQ(valid_btn_text_scale().language, de);
  EXPECT_EQ(valid_btn_text_scale().scale, smallest());
  // "Zurücksetzen" does not fit at the normal size.
  EXPECT_LT(valid_btn_text_scale().scale, make_valid_btn("", 0, 0, 196, 55)->label->font_size);
  EXPECT_EQ(main_menu_parts().continue_btn->enabled, 0);
  // A record of the old language is reset; one already measured for the new
  // language is kept.
  shared_text_scales()[0] = {0, 0.75f, de};
  // Already marked ja while the UI is still German, so the coming change must leave its 0.5 alone.
  shared_text_scales()[1] = {0, 0.5f, ja};
  store_language_setting(ja);
  // The records are checked against the new language when the main menu is built again, not when
  // the setting is stored.
  ui_switch_screen(ui_screen_main_menu);
  menu_runner_frames(2);
  EXPECT_EQ(valid_btn_text_scale().language, ja);
  EXPECT_EQ(valid_btn_text_scale().scale, smallest());
  // A reset record is dirty, with scale 0 and language -1. It stays so here because nothing on
  // this menu has measured it again.
  EXPECT_EQ(shared_text_scales()[0].dirty, 1);
  EXPECT_EQ(shared_text_scales()[0].scale, 0.0f);
  EXPECT_EQ(shared_text_scales()[0].language, -1);
  EXPECT_EQ(shared_text_scales()[1].scale, 0.5f);
  EXPECT_EQ(shared_text_scales()[1].language, ja);
  // Every confirm button of a screen shows its label at that size.
  ui_switch_screen(ui_screen_start);
  menu_runner_frames(2);
  EXPECT_EQ(start_menu_parts().start->label->font_size, valid_btn_text_scale().scale);
  // Yes belongs to the exit dialog, which is closed here: its label has the shared size before it
  // is ever shown.
  EXPECT_EQ(start_menu_parts().yes->label->font_size, valid_btn_text_scale().scale);
}

// The screens in English and Japanese against their golden pictures.
TEST_F(menu_screens, GoldenScreens) {
  struct row {
    const char* name;
    i32 screen;
    i32 language;
    // Run in order by the runner's script. The splash needs a first frame to start its clock;
    // after waiting 2000 ms its last frame is drawn at 2016 ms, well before the switch.
    std::vector<std::string> steps;
  } rows[] = {
      {"splash", 0, en, {"frames 1", "wait 2000", "frames 1"}},
      {"terms", ui_screen_terms, en, {"frames 3"}},
      {"licences", ui_screen_licences, en, {"frames 3"}},
      {"start", ui_screen_start, en, {"frames 3"}},
      {"exit_dialog", ui_screen_start, en, {"frames 2", "action 13", "frames 3"}},
      {"main_menu", ui_screen_main_menu, en, {"frames 3"}},
  };
  for (const row& r : rows)
    for (i32 language : {en, ja}) {
      // The start screen in Japanese gives "menu_start_ja.png", for example.
      const std::string name = std::string("menu_") + r.name + (language == ja ? "_ja" : "_en") + ".png";
      SCOPED_TRACE(name);
      // Every picture starts from the same state: no accepted terms, no controller and no
      // snapshot, so the main menu is pictured with Continue disabled.
      START_OR_SKIP(r.screen, language, 0, 0, false);
      // A script that fails ends the test here, before a half-finished screen is compared.
      ASSERT_TRUE(menu_runner_script(r.steps));
      expect_golden_screen(name, menu_runner_pixels(), k_w, k_h);
    }
}

}  // namespace
