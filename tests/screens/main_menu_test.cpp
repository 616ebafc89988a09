// The main menu: Continue and the snapshot, the focus links, the menu
// switched to while it is shown, the confirm buttons' shared text scale it
// measures, the focus mark with a controller on a 1280 x 720 window, and
// the logo's picture against the size it is shown at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "screens/main_menu.h"
#include "screens/screen_fixture.h"
#include "screens/start_screen.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"
#include "shell/play/play_events.h"
#include "shell/saves/snapshot.h"
#include "support/stdout_capture.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/menu_button.h"

namespace {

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
    const size_t queued = queued_play_commands();
    if (r.tap)
      tap_center(m.continue_btn);
    else
      menu_runner_action(ui_action_confirm);  // Continue has the focus
    menu_runner_frames(r.tap ? 2 : 1);
    EXPECT_EQ(queued_play_commands(), queued + (r.snapshot ? 1 : 0));
    // An action runs before this frame's swap, a tap's click after it.
    const i32 opened = pending_id() != -1 ? pending_id() : current_id();
    EXPECT_EQ(opened, r.snapshot ? ui_screen_game : ui_screen_main_menu);
    EXPECT_EQ(menu_runner_sounds(), r.snapshot ? std::vector<i32>{1} : std::vector<i32>{});
  }
  while (queued_play_commands() > 0) run_play_commands();
}

// Continue boots from the snapshot's file: a snapshot held whose write
// failed is not offered (the file holds an older one, or none), and is
// again once it is written, also on the menu already shown.
TEST_F(menu_screens, ContinueNeedsTheSnapshotInItsFile) {
  START_OR_SKIP(ui_screen_main_menu, en, 1u << en, 0, true);
  menu_runner_frames(2);
  ASSERT_EQ(main_menu_parts().continue_btn->enabled, 1);
  const std::string blocker = snapshot_file_path() + ".tmp";
  std::filesystem::create_directory(blocker);
  take_snapshot();
  test_output::stdout_capture printed;
  EXPECT_FALSE(write_snapshot());
  EXPECT_NE(printed.take().find("ERROR: the snapshot \"" + snapshot_file_path() + "\""), std::string::npos);
  std::filesystem::remove(blocker);
  ui_switch_screen(ui_screen_main_menu);
  menu_runner_frames(2);
  EXPECT_EQ(main_menu_parts().continue_btn->enabled, 0);
  const size_t queued = queued_play_commands();
  menu_runner_action(ui_action_confirm);  // Continue has the focus
  menu_runner_frames(1);
  EXPECT_EQ(queued_play_commands(), queued);
  EXPECT_EQ(current_id(), ui_screen_main_menu);

  // Written while the menu is shown: Continue is offered from the next
  // frame, and by a menu built afresh.
  ASSERT_TRUE(write_snapshot());
  menu_runner_frames(1);
  EXPECT_EQ(main_menu_parts().continue_btn->enabled, 1);
  ui_switch_screen(ui_screen_main_menu);
  menu_runner_frames(2);
  EXPECT_EQ(main_menu_parts().continue_btn->enabled, 1);
}

// The game going back to its title (game state 9, sub-state 10) with a
// snapshot taken in play that is not on file yet: the main menu the game
// event switches to offers Continue from its first frame.
TEST_F(menu_screens, TheGamesReturnToItsTitleOffersContinueFromTheMenusFirstFrame) {
  START_OR_SKIP(ui_screen_start, en, 1u << en);
  menu_runner_frames(2);
  // The game's sound state idle, as the fixture game keeps it.
  if (u8* sound = guest_span(game_addr(game::sound_state), 0x30)) std::memset(sound, 0, 0x30);
  take_snapshot();
  ASSERT_FALSE(snapshot_in_file());
  guest_write32(game_addr(game::game_state), 9);
  guest_write32(game_addr(game::game_sub_state), 10);
  EXPECT_EQ(game_frame_hook(), 0);
  guest_write32(game_addr(game::game_state), 0);
  guest_write32(game_addr(game::game_sub_state), 0);
  EXPECT_TRUE(snapshot_in_file());
  ASSERT_EQ(pending_id(), ui_screen_main_menu);
  EXPECT_EQ(main_menu_parts().continue_btn->enabled, 1) << "as it was built";
  menu_runner_frames(1);
  ASSERT_EQ(current_id(), ui_screen_main_menu);
  EXPECT_EQ(main_menu_parts().continue_btn->enabled, 1);
}

TEST_F(menu_screens, MainMenuFocusLinksAndBackToTheStartWithoutASound) {
  START_OR_SKIP(ui_screen_main_menu, en, 1u << en);
  menu_runner_frames(2);
  const main_menu_widgets m = main_menu_parts();
  EXPECT_EQ(m.focus->current(), m.continue_btn);  // focused although disabled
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
  menu_runner_frames(3);
  ASSERT_EQ(current_id(), ui_screen_main_menu);
  const main_menu_widgets m = main_menu_parts();
  ASSERT_NE(m.continue_btn, nullptr);
  EXPECT_EQ(m.column->visible, 1);
  menu_runner_action(ui_action_down);
  menu_runner_frames(1);
  EXPECT_EQ(m.focus->current(), m.create_load);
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
  const auto smallest = [&] {
    f32 s = 1e9f;
    for (ui_text_id id : ids) {
      ui_valid_btn_widget* b = make_valid_btn(ui_text(id), 0, 0, 196, 55);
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
  shared_text_scales()[1] = {0, 0.5f, ja};
  store_language_setting(ja);
  ui_switch_screen(ui_screen_main_menu);
  menu_runner_frames(2);
  EXPECT_EQ(valid_btn_text_scale().language, ja);
  EXPECT_EQ(valid_btn_text_scale().scale, smallest());
  EXPECT_EQ(shared_text_scales()[0].dirty, 1);
  EXPECT_EQ(shared_text_scales()[0].scale, 0.0f);
  EXPECT_EQ(shared_text_scales()[0].language, -1);
  EXPECT_EQ(shared_text_scales()[1].scale, 0.5f);
  EXPECT_EQ(shared_text_scales()[1].language, ja);
  // Every confirm button of a screen shows its label at that size.
  ui_switch_screen(ui_screen_start);
  menu_runner_frames(2);
  EXPECT_EQ(start_menu_parts().start->label->font_size, valid_btn_text_scale().scale);
  EXPECT_EQ(start_menu_parts().yes->label->font_size, valid_btn_text_scale().scale);
}

// A controller player sees the focus mark at once: on Continue, where the
// focus starts (also when it is disabled), and on Create/Load after down.
TEST_F(phone_screens, MainMenuShowsTheFocusMarkWithAController) {
  START_OR_SKIP(KLVR_FIXTURE_DATA, 1280, 720, ui_screen_main_menu, 1);
  menu_runner_frames(3);
  const main_menu_widgets m = main_menu_parts();
  ASSERT_NE(m.create_load, nullptr);
  EXPECT_EQ(m.focus->current(), m.continue_btn);
  EXPECT_TRUE(static_cast<const ui_main_btn_flex_widget*>(m.continue_btn)->selector->visible);
  menu_runner_action(ui_action_down);
  menu_runner_frames(2);
  EXPECT_EQ(m.focus->current(), m.create_load);
  EXPECT_TRUE(static_cast<const ui_main_btn_flex_widget*>(m.create_load)->selector->visible);
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(2);
  ASSERT_NE(ui_current_screen(), nullptr);
  EXPECT_EQ(ui_current_screen()->screen_id, ui_screen_save_slots);
}

// The first logo in the tree under `w`.
const ui_logo_image* find_logo(const ui_widget* w) {
  if (const auto* logo = dynamic_cast<const ui_logo_image*>(w)) return logo;
  for (const ui_widget* c : w->children)
    if (const ui_logo_image* logo = find_logo(c)) return logo;
  return nullptr;
}

// On the 1920 x 1080 reference window the main menu and the save slots
// show the logo (both languages' pictures) texel for pixel: the picture
// is drawn at the size it is shown, so it is neither shrunk (jagged edges,
// a tiny subtitle) nor stretched.
TEST_F(phone_screens, TheLogoIsShownTexelForPixelOnTheReferenceWindow) {
  const i32 screens[] = {ui_screen_main_menu, ui_screen_save_slots};
  for (const i32 language : {en, ja})
    for (const i32 screen : screens) {
      SCOPED_TRACE(std::to_string(language) + " screen " + std::to_string(screen));
      NEED_OR_SKIP(menu_runner_start(fixture_run(1920, 1080, language, 0x3F), ui_screen_main_menu),
                   "no OpenGL ES context");
      menu_runner_frames(2);
      if (screen != ui_screen_main_menu) {
        ui_push_screen(screen);
        menu_runner_frames(3);
      }
      ASSERT_EQ(current_id(), screen);
      const ui_logo_image* logo = find_logo(ui_current_screen());
      ASSERT_NE(logo, nullptr);
      ASSERT_NE(logo->image, nullptr);
      EXPECT_NEAR(logo->bounds.w, logo->image->region.w, 0.5);
      EXPECT_NEAR(logo->bounds.h, logo->image->region.h, 0.5);
    }
}

}  // namespace
