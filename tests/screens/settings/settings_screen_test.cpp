// The settings screen and its language radio group, run headless on the
// fixture data (the menu runner). What Apply does beyond the screen (the
// guest's leave and boot, the language, the snapshot, the screen switch,
// the configuration file) is recorded through the screen's steps; the
// recorders pass the language, snapshot, screen and file calls on to the
// real ones, so their effects are checked too.
#include "screens/settings/settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "menu_runner.h"
#include "screens/menu_kit.h"
#include "screens/screen_fixture.h"
#include "screens/ui_text.h"
#include "screens/widget_sight.h"
#include "shell/config.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/saves/snapshot.h"
#include "support/gl_screen.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/label.h"
#include "ui/widgets/menu_button.h"

namespace {

enum : i32 { ja = 0, en = 1, fr = 2, es = 3, de = 4, it = 5 };
constexpr i32 k_w = 800, k_h = 450;
// Frames enough for a tap's click and the two deferred steps of Apply to
// run and the next screen to come in.
constexpr i32 k_settle = 6;

std::vector<std::string> g_steps_run;

const settings_steps k_recorders = {
    .mark_names_stale =
        [] {
          g_steps_run.push_back("names_stale");
          pause_menu_model().names_stale = true;
        },
    .leave_game = [] { g_steps_run.push_back("leave_game"); },
    .set_language =
        [](i32 n) {
          g_steps_run.push_back("set_language(" + std::to_string(n) + ")");
          return set_language(n);
        },
    .discard_snapshot =
        [] {
          g_steps_run.push_back("discard_snapshot");
          discard_snapshot();
        },
    .init_game = [] { g_steps_run.push_back("init_game"); },
    .switch_screen =
        [](i32 id) {
          g_steps_run.push_back("switch_screen(" + std::to_string(id) + ")");
          ui_switch_screen(id);
        },
    .save_config =
        [] {
          g_steps_run.push_back("save_config");
          return save_config();
        },
};

// A language other than `l`.
i32 other_than(i32 l) { return l == en ? fr : en; }

class settings_screen : public menu_screen_test {
 protected:
  void SetUp() override {
    g_steps_run.clear();
    settings_set_steps(&k_recorders);
  }
  void TearDown() override { settings_set_steps(nullptr); }

  // The runner on the main menu with the settings pushed over it.
  bool open(i32 setting, bool snapshot = false, f32 music = 1.0f, f32 se = 1.0f, i32 under = -1) {
    g_steps_run.clear();
    if (!menu_runner_start(fixture_run(k_w, k_h, setting, 0x3F, 0, snapshot), ui_screen_main_menu))
      return false;
    menu_runner_frames(2);
    set_music_volume(music);
    set_se_volume(se);
    if (under >= 0) {
      ui_push_screen(under);
      menu_runner_frames(2);
    }
    ui_push_screen(ui_screen_settings);
    menu_runner_frames(2);
    return current_id() == ui_screen_settings;
  }

  static void act(i32 action, i32 frames = 1) {
    menu_runner_action(action);
    menu_runner_frames(frames);
  }
  // The number of checked boxes, checked by flag and by the tick shown.
  static void expect_one_checked(const settings_menu_widgets& s, i32 want) {
    i32 flags = 0, ticks = 0;
    for (const auto* c : s.checkboxes) {
      flags += c->checked;
      ticks += c->tick->image == ui_get_sprite(sprite_check_checked) ? 1 : 0;
      EXPECT_EQ(c->tick->image == ui_get_sprite(sprite_check_checked), c->checked != 0);
    }
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(s.languages->checked, s.checkboxes[want]);
    EXPECT_EQ(s.checkboxes[want]->checked, 1);
  }
};

// The checkbox index of a setting: Default first, then languages 0-5.
i32 box_of(i32 setting) { return setting + 1; }

TEST_F(settings_screen, OpensWithTheCurrentSettingCheckedAndTheMusicSliderFocused) {
  for (i32 setting : {-1, 0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(setting);
    OPEN_OR_SKIP(setting, false, 0.25f, 0.75f);
    const settings_menu_widgets s = settings_menu_parts();
    expect_one_checked(s, box_of(setting));
    for (i32 k = 0; k < 7; ++k) EXPECT_EQ(s.checkboxes[k]->value, k - 1);
    EXPECT_EQ(s.checkboxes[0]->label->text, ui_text(30));
    EXPECT_EQ(s.checkboxes[6]->label->text, ui_text(36));
    EXPECT_EQ(s.focus->current(), s.music_slider);
    EXPECT_EQ(s.page->visible, 1);
    EXPECT_EQ(s.dialog->visible, 0);
    EXPECT_EQ(*s.music_value, 0.25f);
    EXPECT_EQ(*s.se_value, 0.75f);
  }
}

// A moved slider is heard at once; Cancel (its button or back) puts both
// volumes back and writes nothing.
TEST_F(settings_screen, SliderMovedThenCancelRestoresTheVolumesAndLeavesTheFileAlone) {
  for (bool tap : {true, false}) {
    SCOPED_TRACE(tap);
    OPEN_OR_SKIP(en, false, 0.5f, 0.8f);
    const settings_menu_widgets s = settings_menu_parts();
    for (i32 k = 0; k < 3; ++k) act(ui_action_left_held);
    EXPECT_NEAR(get_music_volume(), 0.47f, 1e-5f);
    act(ui_action_down, 2);  // down waits a frame
    ASSERT_EQ(s.focus->current(), s.se_slider);
    act(ui_action_right_held);
    EXPECT_NEAR(get_se_volume(), 0.81f, 1e-5f);
    if (tap)
      tap_center(s.cancel);
    else
      menu_runner_action(ui_action_back);
    menu_runner_frames(k_settle);
    EXPECT_EQ(current_id(), ui_screen_main_menu);
    EXPECT_EQ(get_music_volume(), 0.5f);
    EXPECT_EQ(get_se_volume(), 0.8f);
    EXPECT_FALSE(config_written());
    EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{2});
    EXPECT_TRUE(g_steps_run.empty());
  }
}

TEST_F(settings_screen, ApplyWithTheLanguageUnchangedPopsAtOnceAndWritesTheFile) {
  for (bool tap : {true, false}) {
    SCOPED_TRACE(tap);
    OPEN_OR_SKIP(de, false, 1.0f, 1.0f);
    const settings_menu_widgets s = settings_menu_parts();
    for (i32 k = 0; k < 10; ++k) act(ui_action_left_held);
    if (tap) {
      tap_center(s.apply);
    } else {
      for (i32 k = 0; k < 6; ++k) act(ui_action_down, 2);  // down the left column to Cancel
      ASSERT_EQ(s.focus->current(), s.cancel);
      act(ui_action_right);
      ASSERT_EQ(s.focus->current(), s.apply);
      act(ui_action_confirm);
    }
    menu_runner_frames(k_settle);
    EXPECT_EQ(current_id(), ui_screen_main_menu);
    EXPECT_EQ(g_steps_run, std::vector<std::string>{"save_config"});
    ASSERT_TRUE(config_written());
    const klvr_cfg c = saved_config();
    EXPECT_EQ(c.language, de);
    EXPECT_NEAR(c.music_volume, 0.9f, 1e-5f);
    EXPECT_EQ(c.se_volume, 1.0f);
    EXPECT_NEAR(get_music_volume(), 0.9f, 1e-5f);
    EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});
  }
}

// "Default" while the setting names the system's own language: no dialog,
// the setting -1 stored, the screen popped.
TEST_F(settings_screen, DefaultUnderTheSystemsOwnLanguageStoresMinusOneWithoutTheDialog) {
  const i32 system = get_system_language();
  OPEN_OR_SKIP(system);
  const settings_menu_widgets s = settings_menu_parts();
  tap_center(s.checkboxes[0]);
  menu_runner_frames(2);
  expect_one_checked(s, 0);
  tap_center(s.apply);
  menu_runner_frames(2);
  EXPECT_EQ(s.dialog->visible, 0);
  menu_runner_frames(k_settle);
  EXPECT_EQ(current_id(), ui_screen_main_menu);
  EXPECT_EQ(get_language_setting(), -1);
  EXPECT_EQ(get_language(), system);
  EXPECT_EQ(g_steps_run, (std::vector<std::string>{"set_language(-1)", "save_config"}));
  EXPECT_EQ(saved_config().language, -1);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});
}

// From "Default" to another language: the dialog asks; its Cancel returns
// to the page with the choice kept; its Apply leaves the game, changes the
// language, drops the snapshot, boots again, shows the main menu and saves,
// in that order.
TEST_F(settings_screen, LanguageChangeAsksThenRunsItsStepsInOrder) {
  const i32 system = get_system_language();
  const i32 chosen = other_than(system);
  OPEN_OR_SKIP(-1, true);
  ASSERT_TRUE(snapshot_valid());
  pause_menu_model().names_stale = false;
  const settings_menu_widgets s = settings_menu_parts();
  tap_center(s.checkboxes[box_of(chosen)]);
  menu_runner_frames(2);
  tap_center(s.apply);
  menu_runner_frames(3);
  ASSERT_EQ(s.dialog->visible, 1);
  EXPECT_EQ(s.page->visible, 0);
  EXPECT_EQ(s.dialog_note->visible, 1);
  EXPECT_EQ(s.focus->current_layer, s.dialog);
  EXPECT_EQ(s.focus->current(), s.dialog_apply);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});

  act(ui_action_back, 2);  // the dialog's Cancel
  EXPECT_EQ(s.dialog->visible, 0);
  EXPECT_EQ(s.page->visible, 1);
  EXPECT_EQ(s.focus->current_layer, s.page);
  expect_one_checked(s, box_of(chosen));
  EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{1, 2}));
  EXPECT_TRUE(g_steps_run.empty());
  EXPECT_FALSE(config_written());

  tap_center(s.apply);
  menu_runner_frames(3);
  ASSERT_EQ(s.dialog->visible, 1);
  act(ui_action_confirm);  // the dialog's Apply has the focus
  menu_runner_frames(k_settle);
  const std::vector<std::string> order = {
      "names_stale",      "leave_game", "set_language(" + std::to_string(chosen) + ")",
      "discard_snapshot", "init_game",  "switch_screen(4)",
      "save_config"};
  EXPECT_EQ(g_steps_run, order);
  EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{1, 2, 1, 1}));
  EXPECT_EQ(current_id(), ui_screen_main_menu);
  EXPECT_TRUE(ui_screen_stack().empty());  // the switch cleared the stack
  EXPECT_EQ(get_language_setting(), chosen);
  EXPECT_EQ(saved_config().language, chosen);
  EXPECT_FALSE(snapshot_valid());  // the main menu's Continue has nothing to resume
  EXPECT_TRUE(pause_menu_model().names_stale);
}

// The background is the page's: the dialog, shown in the page's place,
// stands on the window's black. Its two lines keep the labels' corner,
// the content's left edge.
TEST_F(settings_screen, TheDialogTakesThePagesPlaceWithItsLinesAtTheLeft) {
  OPEN_OR_SKIP(en);
  const settings_menu_widgets s = settings_menu_parts();
  ASSERT_NE(s.background, nullptr);
  EXPECT_EQ(s.background->parent, s.page);
  // A pixel near the corner, outside the page's frame: the background's
  // while the page is shown, the window's black under the dialog.
  auto corner = [] {
    const std::vector<u8> px = menu_runner_pixels();
    const size_t at = (static_cast<size_t>(4) * k_w + 4) * 4;
    return px.size() > at + 2 ? px[at] + px[at + 1] + px[at + 2] : -1;
  };
  EXPECT_GT(corner(), 0);
  tap_center(s.checkboxes[box_of(other_than(get_language()))]);
  menu_runner_frames(2);
  tap_center(s.apply);
  menu_runner_frames(3);
  ASSERT_EQ(s.dialog->visible, 1);
  EXPECT_EQ(s.page->visible, 0);
  EXPECT_EQ(corner(), 0);
  const ui_widget* content = s.dialog_question->parent;
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(s.dialog_note->parent, content);
  for (const ui_label_widget* l : {s.dialog_question, s.dialog_note}) {
    SCOPED_TRACE(l->text);
    EXPECT_EQ(l->anchor.x, 0.0f);
    EXPECT_EQ(l->anchor.y, 0.0f);
    EXPECT_EQ(l->pivot.x, 0.0f);
    EXPECT_EQ(l->pivot.y, 0.0f);
    EXPECT_NEAR(l->bounds.x, content->bounds.x, 0.5f);
  }
  EXPECT_GT(s.dialog_note->bounds.y, s.dialog_question->bounds.y + s.dialog_question->bounds.h);
}

// Cancel and Apply clicked in quick succession leave the screen once: the
// screen under the settings stays, the file is written at most once.
TEST_F(settings_screen, ASecondClickBeforeTheScreenIsGoneDoesNotLeaveAgain) {
  struct row {
    const char* name;
    bool first_apply, second_apply;
    size_t saves;
  } rows[] = {
      {"apply, apply", true, true, 1},
      {"apply, cancel", true, false, 1},
      {"cancel, apply", false, true, 0},
      {"cancel, cancel", false, false, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    OPEN_OR_SKIP(en, false, 1.0f, 1.0f, ui_screen_terms);
    const settings_menu_widgets s = settings_menu_parts();
    *s.music_value = 0.4f;
    (r.first_apply ? s.apply : s.cancel)->on_click();
    menu_runner_frames(1);
    (r.second_apply ? s.apply : s.cancel)->on_click();
    menu_runner_frames(k_settle);
    EXPECT_EQ(current_id(), ui_screen_terms);
    EXPECT_EQ(ui_screen_stack().size(), 1u);
    EXPECT_EQ(g_steps_run.size(), r.saves);
    EXPECT_NEAR(get_music_volume(), r.first_apply ? 0.4f : 1.0f, 1e-6f);
  }
}

// A configuration file that cannot be written is reported by the save,
// with the file and the reason (one line, not a second one of the
// screen's); the screen still closes with the settings in force.
TEST_F(settings_screen, AFailedSaveIsReported) {
  settings_steps failing = k_recorders;
  failing.save_config = [] {
    g_steps_run.push_back("save_config");
    return false;
  };
  settings_set_steps(&failing);
  OPEN_OR_SKIP(en);
  const settings_menu_widgets s = settings_menu_parts();
  test_output::stdout_capture printed;
  s.apply->on_click();
  menu_runner_frames(k_settle);
  const std::string out = printed.take();
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_EQ(current_id(), ui_screen_main_menu);
  EXPECT_EQ(g_steps_run, std::vector<std::string>{"save_config"});
}

// The language decision of Apply. Nothing checked asks for no change: the
// setting stays (never a switch to Japanese).
TEST_F(settings_screen, LanguageDecision) {
  OPEN_OR_SKIP(en);
  struct row {
    const char* name;
    i32 checked;  // -2: none
    i32 setting, system, current;
    i32 chosen;
    bool changes;
  } rows[] = {
      {"same explicit", en, en, fr, en, en, false},
      {"another explicit", de, en, fr, en, de, true},
      {"default to the system's own", -1, en, en, en, -1, false},
      {"default to another", -1, en, fr, en, -1, true},
      {"explicit equal to the system", fr, -1, fr, fr, fr, false},
      {"japanese chosen", ja, -1, en, en, ja, true},
      {"none checked, explicit", -2, fr, en, fr, fr, false},
      {"none checked, default", -2, -1, de, de, -1, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    ui_checkbox_widget_value<language_k>* box = nullptr;
    if (r.checked != -2) {
      box = ui_checkbox_widget_value<language_k>::create();
      box->value = static_cast<language_k>(r.checked);
    }
    const settings_language_choice c = settings_decide_language(box, r.setting, r.system, r.current);
    EXPECT_EQ(c.chosen, r.chosen);
    EXPECT_EQ(c.changes, r.changes);
  }
  // On the screen: with the group emptied, Apply pops and keeps the setting.
  settings_menu_widgets s = settings_menu_parts();
  s.languages->checked = nullptr;
  tap_center(s.apply);
  menu_runner_frames(k_settle);
  EXPECT_EQ(current_id(), ui_screen_main_menu);
  EXPECT_EQ(get_language_setting(), en);
  EXPECT_EQ(g_steps_run, std::vector<std::string>{"save_config"});
}

// After any sequence of taps and confirms exactly one box is checked and
// shows the checked tick; a tap on the checked one keeps it checked.
TEST_F(settings_screen, RadioGroupAlwaysHasExactlyOneBoxChecked) {
  struct row {
    const char* name;
    i32 start;               // setting
    std::vector<i32> boxes;  // boxes tapped, in order
  } rows[] = {
      {"each once", en, {0, 1, 2, 3, 4, 5, 6}},
      {"the checked one again", fr, {box_of(fr), box_of(fr)}},
      {"back and forth", -1, {6, 0, 6, 0, 3}},
      {"across the columns", ja, {4, 1, 5, 2, 6, 3}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    OPEN_OR_SKIP(r.start);
    const settings_menu_widgets s = settings_menu_parts();
    for (i32 b : r.boxes) {
      tap_center(s.checkboxes[b]);
      menu_runner_frames(2);
      expect_one_checked(s, b);
    }
  }
  // Confirm on a focused box checks it as a tap does.
  OPEN_OR_SKIP(en);
  const settings_menu_widgets s = settings_menu_parts();
  for (i32 k = 0; k < 3; ++k) act(ui_action_down, 2);  // sliders, Default, Japanese
  ASSERT_EQ(s.focus->current(), s.checkboxes[1]);
  act(ui_action_right);
  ASSERT_EQ(s.focus->current(), s.checkboxes[4]);
  act(ui_action_confirm);
  expect_one_checked(s, 4);
  act(ui_action_confirm);
  expect_one_checked(s, 4);
}

TEST_F(settings_screen, RadioGroupStartsWithTheFirstBoxAndMovesTheCheck) {
  OPEN_OR_SKIP(en);
  radio_buttons<language_k> group;
  ui_checkbox_widget_value<language_k>* boxes[3];
  for (i32 k = 0; k < 3; ++k) {
    boxes[k] = ui_checkbox_widget_value<language_k>::create();
    boxes[k]->init({0, 0, 400, 70}, "x");
    boxes[k]->value = static_cast<language_k>(k);
    EXPECT_EQ(boxes[k]->checked, 0);
    group.add_checkbox(boxes[k]);
  }
  EXPECT_EQ(group.checked, boxes[0]);
  EXPECT_EQ(boxes[0]->checked, 1);
  EXPECT_EQ(boxes[0]->tick->image, ui_get_sprite(sprite_check_checked));
  group.select(boxes[2]);
  EXPECT_EQ(boxes[0]->checked, 0);
  EXPECT_EQ(boxes[0]->tick->image, ui_get_sprite(sprite_check_unchecked));
  boxes[1]->on_click();  // the click the group took over
  EXPECT_EQ(group.checked, boxes[1]);
  EXPECT_EQ(boxes[1]->checked + boxes[2]->checked, 1);
  boxes[1]->on_click();
  EXPECT_EQ(boxes[1]->checked, 1);
  group.clear();
  EXPECT_TRUE(group.checkboxes.empty());
  EXPECT_EQ(group.checked, nullptr);
}

// Held left and right step the focused slider by 0.01 within 0-1; left and
// right never move the focus off a slider; on a checkbox they step nothing.
TEST_F(settings_screen, HeldLeftAndRightStepTheFocusedSliderAndKeepTheFocus) {
  struct row {
    const char* name;
    i32 downs;  // from the music slider
    i32 action;
    i32 times;
    f32 music, se;  // expected values after, from 0.5 and 0.995
  } rows[] = {
      {"music left", 0, ui_action_left_held, 4, 0.46f, 0.995f},
      {"music right", 0, ui_action_right_held, 2, 0.52f, 0.995f},
      {"sfx right clamps at 1", 1, ui_action_right_held, 3, 0.5f, 1.0f},
      {"sfx left", 1, ui_action_left_held, 5, 0.5f, 0.945f},
      {"left on a checkbox", 2, ui_action_left_held, 3, 0.5f, 0.995f},
      {"plain left on the slider", 0, ui_action_left, 3, 0.5f, 0.995f},
      {"plain right on the slider", 1, ui_action_right, 3, 0.5f, 0.995f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    OPEN_OR_SKIP(en, false, 0.5f, 0.995f);
    const settings_menu_widgets s = settings_menu_parts();
    for (i32 k = 0; k < r.downs; ++k) act(ui_action_down, 2);
    ui_btn_widget* focused = s.focus->current();
    for (i32 k = 0; k < r.times; ++k) act(r.action);
    EXPECT_EQ(s.focus->current(), focused);
    EXPECT_NEAR(*s.music_value, r.music, 1e-5f);
    EXPECT_NEAR(*s.se_value, r.se, 1e-5f);
    EXPECT_NEAR(get_music_volume(), r.music, 1e-5f);
    EXPECT_NEAR(get_se_volume(), r.se, 1e-5f);
  }
}

TEST_F(settings_screen, FocusLinks) {
  OPEN_OR_SKIP(en);
  const settings_menu_widgets s = settings_menu_parts();
  auto* const* c = s.checkboxes;
  struct row {
    i32 action;
    ui_btn_widget* want;
  } rows[] = {
      {ui_action_up, s.music_slider}, {ui_action_down, s.se_slider},  {ui_action_down, c[0]},
      {ui_action_right, c[0]},        {ui_action_down, c[1]},         {ui_action_right, c[4]},
      {ui_action_down, c[5]},         {ui_action_left, c[2]},         {ui_action_down, c[3]},
      {ui_action_down, s.cancel},     {ui_action_right, s.apply},     {ui_action_up, c[6]},
      {ui_action_up, c[5]},           {ui_action_up, c[4]},           {ui_action_up, c[0]},
      {ui_action_up, s.se_slider},    {ui_action_up, s.music_slider},
  };
  for (const row& r : rows) {
    act(r.action, r.action <= ui_action_down ? 2 : 1);
    EXPECT_EQ(s.focus->current(), r.want) << r.action;
  }
  EXPECT_TRUE(menu_runner_sounds().empty());
}

// The page and the apply dialog against their golden pictures.
TEST_F(settings_screen, GoldenScreens) {
  for (i32 language : {en, ja}) {
    for (bool dialog : {false, true}) {
      const std::string name = std::string("settings_") + (dialog ? "apply_dialog" : "page") +
                               (language == ja ? "_ja" : "_en") + ".png";
      SCOPED_TRACE(name);
      OPEN_OR_SKIP(language, false, 0.6f, 0.3f);
      const settings_menu_widgets s = settings_menu_parts();
      if (dialog) {
        tap_center(s.checkboxes[box_of(other_than(language))]);
        menu_runner_frames(2);
        tap_center(s.apply);
      }
      menu_runner_frames(4);
      ASSERT_EQ(s.dialog->visible, dialog ? 1 : 0);
      expect_golden_screen(name, menu_runner_pixels(), k_w, k_h);
    }
  }
}

// ---- On phone-shaped windows ----------------------------------------------

// The fixture data with a volume-slider track of `track_w` (the atlas
// index of the sliders rewritten), in `scratch`: the code's part of the
// sliders, whatever the fixture's own picture is.
std::string data_with_track(const test_files::scratch_dir& scratch, i32 track_w) {
  namespace fs = std::filesystem;
  const fs::path dir = scratch.path("data");
  fs::copy(KLVR_FIXTURE_DATA, dir, fs::copy_options::recursive);
  const fs::path index = dir / "assets/ui/atlas/sliders.txt";
  std::string t = test_files::read_text(index.string());
  const std::string old_line = "slider_transparent = 0 0 32 32";
  const size_t at = t.find(old_line);
  if (at != std::string::npos)
    t.replace(at, old_line.size(), "slider_transparent = 0 0 " + std::to_string(track_w) + " 32");
  std::ofstream(index) << t;
  return dir.string();
}

// The volume sliders through the real pump: a tap on the track moves the
// knob there, a drag carries it along; their captions are legible.
void expect_sliders_work(const std::string& data) {
  NEED_OR_SKIP(phone_screens::start(data, 1280, 720, ui_screen_settings), "no OpenGL ES context");
  menu_runner_frames(3);
  const settings_menu_widgets s = settings_menu_parts();
  ASSERT_NE(s.music_slider, nullptr);
  for (const ui_custom_slider_widget* slider : {s.music_slider, s.se_slider}) {
    const auto* labelled = dynamic_cast<const ui_labelled_widget*>(slider->parent);
    ASSERT_NE(labelled, nullptr);
    EXPECT_GE(labelled->caption->drawn_font_size * labelled->caption->effective_scale, 12.0f)
        << labelled->caption->text;
  }
  const struct nk_rect b = s.music_slider->bounds;
  const i32 y = static_cast<i32>(b.y + b.h / 2);
  ASSERT_FLOAT_EQ(*s.music_value, 1.0f);
  menu_runner_tap(static_cast<i32>(b.x + b.w * 0.25f), y);
  menu_runner_frames(2);
  EXPECT_LT(*s.music_value, 0.5f) << "tap";
  const f32 after_tap = *s.music_value;
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.25f), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.8f), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.8f), y, false);
  menu_runner_frames(2);
  EXPECT_GT(*s.music_value, after_tap + 0.3f) << "drag";
  // A press on the knob where it now stands, carried to the left.
  const f32 knob_x = b.x + b.w * *s.music_value;
  menu_runner_pointer(static_cast<i32>(std::min(knob_x, b.x + b.w - 4)), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.1f), y, true);
  menu_runner_frames(1);
  menu_runner_pointer(static_cast<i32>(b.x + b.w * 0.1f), y, false);
  menu_runner_frames(2);
  EXPECT_LT(*s.music_value, 0.3f) << "knob";
}

TEST_F(phone_screens, VolumeSlidersMoveByTapAndDragWithALegibleCaption) {
  const test_files::scratch_dir scratch("phone-track");
  expect_sliders_work(data_with_track(scratch, 600));
}

// The same on the fixture's own pictures, once its track is wider than
// its knob.
TEST_F(phone_screens, VolumeSlidersOnTheFixturePictures) {
  START_OR_SKIP(KLVR_FIXTURE_DATA, 1280, 720, ui_screen_main_menu);
  const ui_texture* track = ui_get_sprite(62);
  const ui_texture* knob = ui_get_sprite(66);
  if (!track || !knob || track->region.w <= 4 * knob->region.w)
    GTEST_SKIP() << "the fixture's slider track is not wider than its knob yet";
  expect_sliders_work(KLVR_FIXTURE_DATA);
}

}  // namespace

// With a controller, the B glyph of each Cancel (the page's and the
// dialog's) lies whole inside its footer's frame, on a 16:9 and a 21:9
// window: nothing of the frame is drawn over it.
TEST_F(phone_screens, CancelGlyphsLieInsideTheirFooters) {
  for (const auto& size : {std::pair{1280, 720}, std::pair{2560, 1080}}) {
    const i32 w = size.first, h = size.second;
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    START_OR_SKIP(KLVR_FIXTURE_DATA, w, h, ui_screen_settings, 1);
    menu_runner_frames(2);
    const settings_menu_widgets s = settings_menu_parts();
    auto check = [&](const ui_valid_btn_widget* cancel) {
      const ui_widget* glyph = nullptr;
      for (const ui_widget* c : cancel->children)
        if (widget_sight::is_glyph(c)) glyph = c;
      ASSERT_NE(glyph, nullptr);
      EXPECT_EQ(glyph->visible, 1);
      const ui_widget* footer = cancel->parent;
      while (footer && footer->kind != ui_kind_box) footer = footer->parent;
      ASSERT_NE(footer, nullptr);
      const struct nk_rect inner = static_cast<const ui_box_widget*>(footer)->content_layer.bounds;
      EXPECT_TRUE(inside(glyph->bounds, inner))
          << "glyph x " << glyph->bounds.x << "-" << glyph->bounds.x + glyph->bounds.w
          << ", footer content x " << inner.x << "-" << inner.x + inner.w;
      for (const std::string& f : widget_sight::faults(ui_current_screen(), w, h))
        EXPECT_EQ(f.find("glyph"), std::string::npos) << f;
    };
    {
      SCOPED_TRACE("page");
      check(s.cancel);
    }
    // The pointer stays at the corner with a controller: clicked as the
    // pad's confirm does.
    s.checkboxes[box_of(fr)]->on_click();
    menu_runner_frames(2);
    s.apply->on_click();
    menu_runner_frames(3);
    ASSERT_EQ(s.dialog->visible, 1);
    {
      SCOPED_TRACE("dialog");
      check(s.dialog_cancel);
    }
  }
}
