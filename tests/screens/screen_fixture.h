#pragma once
// The menu screens run headless on the fixture data (the menu runner: real
// UI frame, fonts and pictures, scripted input, a clock of 16 ms a frame),
// without the fixture game. The runner stays up from test to test; each
// start begins a fresh run.
//
// - menu_screen_test: what every such fixture needs (the screen ids, the
//   configuration file, the runner stopped after the suite).
// - menu_screens: the screens before the game (splash, terms, licences,
//   start, main menu) on an 800 x 450 window; start(screen, language,
//   accepted terms, pad, snapshot).
// - pause_records_screens: the pause screen of the other two characters
//   and the time-attack records, the terms accepted; start(screen,
//   language, pad, snapshot) on a run_w x run_h window.
// - phone_screens: the menus on phone-shaped windows; start(data folder,
//   width, height, screen, pad).
// Each start is false where the machine gives no OpenGL ES context:
// START_OR_SKIP (support/skip.h) then skips the test (fails it under CI).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menu_runner.h"
#include "screens/menu_kit.h"
#include "screens/time_attack/time_attack_screen.h"
#include "shell/config.h"
#include "shell/menu_model/game_state_model.h"
#include "support/files.h"
#include "support/skip.h"
#include "support/taps.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_host.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/label.h"

// `in` inside `out`, give or take `slack`.
inline bool inside(const struct nk_rect& in, const struct nk_rect& out, f32 slack = 0.5f) {
  return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
         in.y + in.h <= out.y + out.h + slack;
}

inline bool overlap(const struct nk_rect& a, const struct nk_rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The runner's options on the fixture data: a w x h window, the language
// setting, the accepted terms (bit n: language n), the controller as the
// active input (pad 1) and a suspend snapshot held.
inline menu_runner_options fixture_run(i32 w, i32 h, i32 language, u32 accepted, i32 pad = 0,
                                       bool snapshot = false) {
  menu_runner_options o;
  o.data_dir = KLVR_FIXTURE_DATA;
  o.width = w;
  o.height = h;
  o.language_setting = language;
  o.accepted_terms = accepted;
  o.joystick = pad;
  o.snapshot = snapshot;
  return o;
}

class menu_screen_test : public ::testing::Test {
 public:
  enum : i32 { ja = 0, en = 1, fr = 2, es = 3, de = 4, it = 5 };
  static constexpr i32 k_w = 800, k_h = 450;

 protected:
  static void TearDownTestSuite() { menu_runner_stop(); }
  static i32 current_id() { return ui_current_screen() ? ui_current_screen()->screen_id : -1; }
  static i32 pending_id() { return ui_pending_screen() ? ui_pending_screen()->screen_id : -1; }
  static std::vector<i32> stack_ids() {
    std::vector<i32> ids;
    for (const ui_window_widget* w : ui_screen_stack()) ids.push_back(w->screen_id);
    return ids;
  }
  static bool config_written() { return std::filesystem::exists(menu_runner_save_dir() + "klvr.cfg"); }
  static klvr_cfg saved_config() {
    klvr_cfg c;
    c.magic = 0;
    const std::vector<u8> bytes = test_files::read_file(menu_runner_save_dir() + "klvr.cfg");
    decode_config(bytes.data(), bytes.size(), c);
    return c;
  }
};

class menu_screens : public menu_screen_test {
 protected:
  bool start(i32 screen, i32 language, u32 accepted = 0, i32 pad = 0, bool snapshot = false) {
    return menu_runner_start(fixture_run(k_w, k_h, language, accepted, pad, snapshot), screen);
  }
};

// The records screen's rows of bosses not beaten.
inline const char* const k_dashes = "---------------";

inline std::vector<time_attack_record> unbeaten(size_t n) {
  return std::vector<time_attack_record>(n, {k_dashes, "0:00:00", 0});
}

// What the shell's loader makes of three beaten bosses: those first, by
// time, then the others.
inline std::vector<time_attack_record> three_beaten() {
  std::vector<time_attack_record> r = {
      {"Gravekeeper", "0:04:09", 409}, {"Ash Widow", "0:12:30", 1230}, {"The Hollow King", "1:02:03", 10203}};
  const std::vector<time_attack_record> rest = unbeaten(24);
  r.insert(r.end(), rest.begin(), rest.end());
  return r;
}

class pause_records_screens : public menu_screen_test {
 protected:
  // The window size of the next start (a test may set another).
  i32 run_w = k_w, run_h = k_h;

  bool start(i32 screen, i32 language, i32 pad = 0, bool snapshot = false) {
    return menu_runner_start(fixture_run(run_w, run_h, language, 0x3F, pad, snapshot), screen);
  }
  void TearDown() override {
    menu_force_joystick_mode(0);
    time_attack_records().clear();
  }
  static bool saved(const char* name) { return std::filesystem::exists(menu_runner_save_dir() + name); }
  // Screen `screen` pushed over the one the run started with.
  static void push_over(i32 screen) {
    menu_runner_frames(2);
    ui_push_screen(screen);
    menu_runner_frames(2);
  }
  // The texture a widget shows (null for another kind of widget).
  static const ui_texture* picture(const ui_widget* w) {
    return w && w->kind == ui_kind_image ? static_cast<const ui_image_widget*>(w)->image : nullptr;
  }
  // The two cells of row i of the records screen.
  static const ui_label_widget* cell(const time_attack_widgets& t, size_t i, bool left) {
    const auto* row = static_cast<const ui_widget_two_columns_container*>(t.rows->children.at(i));
    const ui_widget_vertical_container* column = left ? row->left_column : row->right_column;
    return static_cast<const ui_label_widget*>(column->children.at(0));
  }
};

class phone_screens : public menu_screen_test {
 public:
  static bool start(const std::string& data, i32 w, i32 h, i32 screen, i32 pad = 0) {
    menu_runner_options o = fixture_run(w, h, en, 0x3F, pad);
    o.data_dir = data;
    return menu_runner_start(o, screen);
  }

 protected:
  void TearDown() override { menu_force_joystick_mode(0); }
};
