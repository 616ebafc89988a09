// The System tab of the pause menu and the cloak colour editor over it, on
// the fixture game: the buttons by the cloaks owned or worn, Time Attack,
// Settings and Quit Game, the editor's sliders, previews, Cancel and
// Apply; and the records reached from the tab on the application's path.
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "screens/pause_menu/pause_tabs_fixture.h"
#include "screens/time_attack/time_attack_screen.h"
#include "ui/widgets/containers.h"

namespace {

TEST_F(pause_tabs, SystemButtonsFollowTheCloaksOwnedOrWorn) {
  const std::vector<std::string> without = {ui_text_in(105, en), ui_text_in(11, en), ui_text_in(107, en)};
  std::vector<std::string> with = {ui_text_in(70, en)};
  with.insert(with.end(), without.begin(), without.end());
  struct row {
    const char* name;
    i32 owned, worn;  // equipment index, -1 none
    bool cloak;
  } rows[] = {
      {"neither cloak", -1, -1, false},    {"colour cloak owned", 55, -1, true},
      {"colour cloak worn", -1, 55, true}, {"reversible owned", 50, -1, true},
      {"reversible worn", -1, 50, true},   {"another cloak worn", -1, 49, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    if (r.owned >= 0) own_equipment(r.owned, 1);
    if (r.worn >= 0) wear(2, r.worn);
    ASSERT_TRUE(open_pause());
    EXPECT_EQ(button_texts(), r.cloak ? with : without);
    const auto& buttons = pause_system().buttons;
    EXPECT_EQ(pause_shared.page_focus[pause_page_system], buttons.front());
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->up, i ? buttons[i - 1] : nullptr);
      EXPECT_EQ(buttons[i]->down, i + 1 < buttons.size() ? buttons[i + 1] : nullptr);
    }
    EXPECT_FALSE(pause_page_visible(pause_page_cloak));
    TearDown();
  }
}

TEST_F(pause_tabs, TimeAttackAndSettingsOpenOverTheMenuOnTheNextFrame) {
  struct row {
    i32 button;  // 0 time attack, 1 settings
    i32 screen;
  } rows[] = {{0, ui_screen_time_attack}, {1, ui_screen_settings}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.screen);
    START_PAUSE_OR_SKIP(en);
    ASSERT_TRUE(open_pause());
    go_to_tab(pause_tab_system);
    ui_btn_widget* b = r.button == 0 ? pause_system().time_attack : pause_system().settings;
    menu_runner_tap(static_cast<i32>(b->bounds.x + b->bounds.w / 2),
                    static_cast<i32>(b->bounds.y + b->bounds.h / 2));
    menu_runner_frames(2);
    EXPECT_EQ(ui_pending_screen(), nullptr);  // appended, not yet run
    menu_runner_frames(2);
    ASSERT_NE(ui_current_screen(), nullptr);
    EXPECT_EQ(ui_current_screen()->screen_id, r.screen);
    EXPECT_EQ(ui_screen_stack().back()->screen_id, ui_screen_pause_status);
    EXPECT_EQ(sounds(), std::vector<i32>{1});
    TearDown();
  }
}

TEST_F(pause_tabs, QuitGameWritesTheSnapshotAndAchievementsThenTheMainMenu) {
  START_PAUSE_OR_SKIP(en, 0, true);
  const std::string dir = menu_runner_save_dir();
  std::filesystem::remove(dir + "auto.sav");
  std::filesystem::remove(dir + "klvr_achievements.data");
  ASSERT_TRUE(open_pause());
  go_to_tab(pause_tab_system);
  tap_widget(pause_system().quit);
  EXPECT_TRUE(std::filesystem::exists(dir + "auto.sav"));
  EXPECT_TRUE(std::filesystem::exists(dir + "klvr_achievements.data"));
  ASSERT_NE(ui_current_screen(), nullptr);
  EXPECT_EQ(ui_current_screen()->screen_id, ui_screen_main_menu);
  EXPECT_TRUE(ui_screen_stack().empty());
  EXPECT_EQ(pause_status_menu_window(), nullptr);  // the menu closed
  EXPECT_EQ(sounds(), std::vector<i32>{1});
}

TEST_F(pause_tabs, OnlyTheReversibleCloakShowsTheCheckboxWithoutSliders) {
  START_PAUSE_OR_SKIP(en);
  wear(2, 50);
  ASSERT_TRUE(open_pause());
  const pause_system_view v = pause_system();
  for (ui_custom_slider_widget* s : v.sliders) EXPECT_EQ(s, nullptr);
  ASSERT_NE(v.reverse_cloak_checkbox, nullptr);
  EXPECT_EQ(v.reverse_cloak_checkbox->label->text, model().equipment[50].name);
  EXPECT_EQ(v.reverse_cloak_checkbox->checked, get_game_option() ? 1 : 0);
  EXPECT_EQ(pause_shared.page_focus[pause_page_cloak], v.reverse_cloak_checkbox);
  EXPECT_EQ(v.reverse_cloak_checkbox->up, nullptr);
  EXPECT_EQ(v.reverse_cloak_checkbox->down, v.apply);
  EXPECT_EQ(v.apply->up, v.reverse_cloak_checkbox);
  EXPECT_EQ(v.apply->left, v.cancel);
  EXPECT_EQ(v.cancel->up, v.reverse_cloak_checkbox);
  EXPECT_EQ(v.cancel->right, v.apply);
}

TEST_F(pause_tabs, CloakEditorOpensOverTheSystemPageAndHidesTheTabs) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  own_equipment(50, 1);
  ASSERT_TRUE(open_pause());
  const pause_system_view v = pause_system();
  for (ui_custom_slider_widget* s : v.sliders) ASSERT_NE(s, nullptr);
  // Lining red, green, blue, exterior red, green, blue, top to bottom.
  for (size_t i = 0; i + 1 < v.sliders.size(); ++i) EXPECT_EQ(v.sliders[i]->down, v.sliders[i + 1]);
  EXPECT_EQ(v.sliders.back()->down, v.reverse_cloak_checkbox);
  EXPECT_EQ(v.reverse_cloak_checkbox->up, v.sliders.back());
  EXPECT_EQ(v.apply->up, v.reverse_cloak_checkbox);
  EXPECT_EQ(pause_shared.page_focus[pause_page_cloak], v.sliders[0]);
  for (i32 c = 0; c < 3; ++c) {
    EXPECT_EQ(v.sliders[c]->slider()->value, &model().cloak_colours[3 + c]);
    EXPECT_EQ(v.sliders[3 + c]->slider()->value, &model().cloak_colours[c]);
  }
  open_cloak_editor();
  EXPECT_TRUE(pause_page_visible(pause_page_cloak));
  EXPECT_FALSE(pause_page_visible(pause_page_system));
  EXPECT_FALSE(pause_page_visible(pause_page_tabs));
  EXPECT_EQ(sounds(), std::vector<i32>{1});
  // The tabs cannot be switched while the editor is open.
  menu_runner_action(ui_action_page_left);
  menu_runner_frames(1);
  EXPECT_EQ(pause_shared.current_tab, pause_tab_system);
  EXPECT_EQ(pause_input_page_id(), pause_page_cloak);
}

TEST_F(pause_tabs, HeldLeftAndRightStepTheFocusedSliderOnlyInTheEditor) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  ASSERT_TRUE(open_pause());
  go_to_tab(pause_tab_system);
  f32& lining_red = model().cloak_colours[3];
  lining_red = 100;
  // On the System page the held directions do nothing.
  menu_runner_action(ui_action_right_held);
  menu_runner_frames(1);
  EXPECT_EQ(lining_red, 100);
  open_cloak_editor();
  for (i32 n = 0; n < 3; ++n) {
    menu_runner_action(ui_action_right_held);
    menu_runner_frames(1);
  }
  EXPECT_EQ(lining_red, 103);
  menu_runner_action(ui_action_left_held);
  menu_runner_frames(1);
  EXPECT_EQ(lining_red, 102);
  // The focus on a button: nothing.
  pause_shared.page_focus[pause_page_cloak] = pause_system().apply;
  menu_runner_action(ui_action_left_held);
  menu_runner_frames(1);
  EXPECT_EQ(lining_red, 102);
}

TEST_F(pause_tabs, SlidersTintBothPreviewsAtOnceAndCancelKeepsTheEditsInTheMenu) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  own_equipment(50, 1);
  const i32 guest_before[6] = {1, 2, 3, 4, 5, 6};
  for (i32 k = 0; k < 6; ++k)
    guest_write32(game_addr(game::window_colours) + 4 * static_cast<u32>(k),
                  static_cast<u32>(guest_before[k]));
  ASSERT_TRUE(open_pause());
  const f32 model_before[6] = {8, 16, 24, 32, 40, 48};
  for (i32 k = 0; k < 6; ++k) ASSERT_EQ(model().cloak_colours[k], model_before[k]);
  const bool option_before = get_game_option();
  open_cloak_editor();
  const pause_system_view v = pause_system();
  slider_step_up(v.sliders[0], 248);  // lining red to the end
  slider_step_down(v.sliders[4], 7);  // exterior green 16 -> 9
  tap_widget(v.reverse_cloak_checkbox);
  EXPECT_EQ(v.reverse_cloak_checkbox->checked, option_before ? 0 : 1);
  for (const cloak_preview* p : v.previews) {
    const nk_color inside = p->images[1]->color, outside = p->images[2]->color;
    EXPECT_EQ(inside.r, 248);
    EXPECT_EQ(inside.g, 40);
    EXPECT_EQ(inside.b, 48);
    EXPECT_EQ(outside.r, 8);
    EXPECT_EQ(outside.g, 9);
    EXPECT_EQ(outside.b, 24);
    EXPECT_EQ(inside.a, 255);
  }
  // Cancel: back on the System page with the tab bar, nothing written to
  // the game; the edited colours stay in the model (and the sliders, which
  // are bound to it) and the checkbox as it was left.
  tap_widget(v.cancel);
  EXPECT_EQ(sounds(), (std::vector<i32>{1, 2}));
  EXPECT_FALSE(pause_page_visible(pause_page_cloak));
  EXPECT_TRUE(pause_page_visible(pause_page_system));
  EXPECT_TRUE(pause_page_visible(pause_page_tabs));
  EXPECT_EQ(pause_input_page_id(), pause_page_system);
  const f32 edited[6] = {8, 9, 24, 248, 40, 48};
  for (i32 k = 0; k < 6; ++k) {
    EXPECT_EQ(model().cloak_colours[k], edited[k]) << k;
    EXPECT_EQ(guest_colour(k), guest_before[k]) << k;
  }
  EXPECT_EQ(*v.sliders[0]->slider()->value, 248);
  EXPECT_EQ(get_game_option(), option_before);
  EXPECT_EQ(v.reverse_cloak_checkbox->checked, option_before ? 0 : 1);
  // Opened again, the editor goes on from the edited values.
  open_cloak_editor();
  EXPECT_EQ(model().cloak_colours[3], 248);
  // Back on the editor is Cancel, which keeps them too.
  slider_step_up(v.sliders[1], 5);
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_EQ(pause_input_page_id(), pause_page_system);
  EXPECT_EQ(model().cloak_colours[4], 45);
  EXPECT_EQ(ui_current_screen(), pause_status_menu_window());
  // The next opening of the menu refreshes the model from the game: the
  // game's colours and option again.
  ASSERT_TRUE(reopen_pause());
  for (i32 k = 0; k < 6; ++k) EXPECT_EQ(model().cloak_colours[k], model_before[k]) << k;
  ASSERT_NE(pause_system().reverse_cloak_checkbox, nullptr);
  EXPECT_EQ(pause_system().reverse_cloak_checkbox->checked, option_before ? 1 : 0);
}

TEST_F(pause_tabs, ApplyWritesTheColoursAndTheOptionToTheGame) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  own_equipment(50, 1);
  set_game_option(false);
  ASSERT_TRUE(open_pause());
  open_cloak_editor();
  const pause_system_view v = pause_system();
  model().cloak_colours[3] = 100;  // lining red
  model().cloak_colours[0] = 255;  // exterior red, above the range
  tap_widget(v.reverse_cloak_checkbox);
  tap_widget(v.apply);
  EXPECT_EQ(sounds(), (std::vector<i32>{1, 1}));
  EXPECT_EQ(guest_colour(3), 12);  // 100 / 8
  EXPECT_EQ(guest_colour(0), 31);  // clamped
  EXPECT_TRUE(get_game_option());
  EXPECT_EQ(pause_input_page_id(), pause_page_system);
  EXPECT_TRUE(pause_page_visible(pause_page_tabs));
}

// The records reached as the application reaches them: its first screen
// the pause menu, then System and Time Attack: all 27 rows.
TEST_F(phone_pause, RecordsFromTheSystemTabOnTheApplicationsPathList27Rows) {
  START_PAUSE_OR_SKIP(en);
  time_attack_records().clear();
  app_open_first_screen(ui_screen_pause_status);
  menu_runner_frames(2);
  for (i32 n = 0; n < pause_tab_count && pause_shared.current_tab != pause_tab_system; ++n) {
    menu_runner_action(ui_action_page_right);
    menu_runner_frames(1);
  }
  ASSERT_EQ(pause_shared.current_tab, pause_tab_system);
  tap_widget(pause_system().time_attack);
  menu_runner_frames(2);
  ASSERT_NE(ui_current_screen(), nullptr);
  ASSERT_EQ(ui_current_screen()->screen_id, ui_screen_time_attack);
  const time_attack_widgets t = time_attack_parts();
  ASSERT_NE(t.rows, nullptr);
  EXPECT_EQ(t.rows->children.size(), 27u);
}

}  // namespace
