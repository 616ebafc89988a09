#pragma once
// The pause and status menu (screen 7) on the fixture game: the headless
// menu runner (real UI frame, fonts, pictures and menu texts, a 16 ms
// clock, scripted input) with the fixture game booted under it, in play
// as the main character. A test sets the guest state it needs, then opens
// the menu the way the game's pause does (`ui_open_pause_screen`: the
// model refreshed, the time-attack records rebuilt, screen 7 pushed over
// the game screen) and drives it.
//
//   class my_test : public pause_fixture {};
//   TEST_F(my_test, Something) {
//     START_PAUSE_OR_SKIP(pause_fixture::en);   // boots; skips without GL ES (fails under CI)
//     own_item(12, 2);                           // guest state first ...
//     set_relic(3, relic_owned);
//     know_spell(2);
//     open_pause();                              // ... then the menu
//     menu_runner_action(ui_action_page_right);  // drive it
//     menu_runner_frames(2);
//     EXPECT_EQ(pause_shared.current_tab, 1);
//   }
//
// What it offers:
// - start(language, pad, snapshot): runner and fixture game, the player in play as
//   the main character with an empty inventory, no relic, no spell, both
//   hands empty and nothing worn (nothing-worn entries 0, 26, 48, 57 in
//   the head, body, cloak and accessory slots); `snapshot`: a suspend
//   snapshot is held. The shared text scales of
//   another language are made dirty, as the main menu does after a change.
// - guest state: own_item, own_equipment (inventory counts), hold (hands),
//   wear (armour slot), set_relic (relic state byte), know_spell /
//   forget_spells (menu spell slots 0-7), set_record_word (any player
//   record word, e.g. hp at 572), record_word.
// - open_pause(frames = 2): opens screen 7 as the game's pause does and
//   runs frames so that it is shown; model() is the refreshed model.
// - reopen_pause(): leaves (pops) and opens again.
// - go_to_tab(k): goes to tab k with the shoulder buttons; status_state():
//   the guest state of the Status tab's golden pictures.
// - tap_widget(w): taps the centre of a widget's last drawn bounds (then
//   runs 3 frames: press, release, the deferred action).
// - sounds(): the menu sounds played since start (effect numbers).
// - shot(name): compares the current picture with tests/golden/name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "menu_runner.h"
#include "screens/main_menu.h"
#include "screens/menu_kit.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/pause_menu/pause_state.h"
#include "screens/screen_fixture.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/player.h"
#include "shell/saves/snapshot.h"
#include "support/gl_screen.h"
#include "text/text_codes.h"
#include "ui/nav_input.h"
#include "ui/screen_manager.h"
#include "ui/ui_host.h"

class pause_fixture : public ::testing::Test {
 public:
  enum : i32 { ja = 0, en = 1, fr = 2, es = 3, de = 4, it = 5 };
  static constexpr i32 width = 800, height = 450;
  // The window size of the next start (a test may set another).
  i32 run_w = width, run_h = height;

  // Player record offsets of the state the menu shows.
  struct record {
    static constexpr u32 known_spells = game::record_known_spells;  // 8 spell codes (128 + guest spell index)
    static constexpr u32 item_counts = game::record_item_counts;
    static constexpr u32 equipment_counts = game::record_equipment_counts;
    static constexpr u32 hp = game::record_hp;  // then max HP, hearts, max hearts, MP, max MP
    static constexpr u32 base = game::record_base_status;
    static constexpr u32 bonus = game::record_status_bonus;
    static constexpr u32 level = game::record_level;
    static constexpr u32 experience = game::record_experience;
    static constexpr u32 gold = game::record_gold;
    static constexpr u32 kills = game::record_kills;
    static constexpr u32 hands = game::record_hand0;
    static constexpr u32 armour = game::record_armour;
    static constexpr u32 attack_right = game::record_attack_right;
    static constexpr u32 attack_left = game::record_attack_left;
    static constexpr u32 defence = game::record_defence;
    static constexpr u32 hours = game::record_hours;
    static constexpr u32 minutes = game::record_minutes;
    static constexpr u32 seconds = game::record_seconds;
  };

 protected:
  void TearDown() override {
    if (booted_) {
      if (ui_current_screen() && ui_current_screen()->screen_id == ui_screen_pause_status) {
        ui_switch_screen(ui_screen_main_menu);
        menu_runner_frames(1);
      }
      leave_game();
      text_codes_set_tables(text_codes_empty_tables());
      booted_ = false;
    }
  }
  static void TearDownTestSuite() { menu_runner_stop(); }

  bool start(i32 language = en, i32 pad = 0, bool snapshot = false) {
    if (!menu_runner_start(fixture_run(run_w, run_h, language, 0, pad, snapshot), ui_screen_game))
      return false;
    install_app_services();
    init_game();
    booted_ = true;
    if (mips_faulted()) {
      ADD_FAILURE() << "the fixture game did not boot";
      return false;
    }
    // The boot reads the data folder's code tables, which decode the
    // fixture game's names.
    if (snapshot) take_snapshot();
    ui_host host = ui_get_host();
    host.get_player_character = get_player_character;
    host.refresh_game_state_model = refresh_game_state_model;
    host.load_time_attack_records = [] { load_time_attack_records(); };
    ui_set_host(&host);
    // The confirm buttons' text scale (the splash measures it at start-up)
    // and a language change as the main menu sees it.
    update_valid_btn_text_scale();
    for (shared_text_scale& r : shared_text_scales())
      if (r.language != get_language()) r = {1, 0.0f, -1};
    pause_menu_model().names_stale = true;

    guest_write32(game_addr(game::game_state), 2);
    guest_write32(game_addr(game::game_mode), 0);
    guest_write32(game_addr(game::character), 0);
    for (u32 i = 0; i < model_item_count; ++i) guest_write8(rec(record::item_counts + i), 0);
    for (u32 i = 0; i < model_equipment_count; ++i) guest_write8(rec(record::equipment_counts + i), 0);
    for (u32 i = 0; i < model_relic_count; ++i) guest_write8(rec(i), 0);
    forget_spells();
    hold(0, 0);
    const i32 nothing[model_armour_slots] = {0, 26, 48, 57, 57};
    for (i32 s = 0; s < model_armour_slots; ++s) wear(s, nothing[s]);
    menu_runner_frames(1);  // the game screen is current
    return ui_current_screen() && ui_current_screen()->screen_id == ui_screen_game;
  }

  static guest_addr rec(u32 offset) { return game_addr(game::player_record) + offset; }
  static void set_record_word(u32 offset, i32 value) { guest_write32(rec(offset), static_cast<u32>(value)); }
  static i32 record_word(u32 offset) { return static_cast<i32>(guest_read32(rec(offset))); }
  static void own_item(i32 item, u8 count) { guest_write8(rec(record::item_counts + item), count); }
  static void own_equipment(i32 index, u8 count) {
    guest_write8(rec(record::equipment_counts + index), count);
  }
  static void hold(i32 right, i32 left) {
    set_record_word(record::hands, right);
    set_record_word(record::hands + 4, left);
  }
  static void wear(i32 slot, i32 index) { set_record_word(record::armour + 4 * slot, index); }
  static void set_relic(i32 relic, u8 state) { guest_write8(rec(relic), state); }
  // Menu spell slot k (0-7) learnt.
  static void know_spell(i32 slot) {
    const u8 code = static_cast<u8>(128 + model_spell_entry[slot]);
    for (u32 i = 0; i < 8; ++i) {
      const u8 held = guest_read8(rec(record::known_spells + i));
      if (held == code) return;
      if (held == 0) {
        guest_write8(rec(record::known_spells + i), code);
        return;
      }
    }
  }
  static void forget_spells() {
    for (u32 i = 0; i < 8; ++i) guest_write8(rec(record::known_spells + i), 0);
  }

  static bool open_pause(i32 frames = 2) {
    if (ui_open_pause_screen() != 1) return false;
    menu_runner_frames(frames);
    return pause_status_menu_window() && ui_current_screen() == pause_status_menu_window();
  }
  static bool reopen_pause() {
    if (ui_current_screen() && ui_current_screen()->screen_id == ui_screen_pause_status) {
      ui_pop_screen();
      menu_runner_frames(1);
    }
    return open_pause();
  }
  static game_state_model& model() { return pause_menu_model(); }

  static void tap_widget(const ui_widget* w) {
    ASSERT_NE(w, nullptr);
    tap_center(w);
    menu_runner_frames(3);
  }
  // Goes to tab k with the shoulder buttons.
  static void go_to_tab(i32 k) {
    for (i32 n = 0; n < pause_tab_count && pause_shared.current_tab != k; ++n) {
      menu_runner_action(pause_shared.current_tab < k ? ui_action_page_right : ui_action_page_left);
      menu_runner_frames(1);
    }
    ASSERT_EQ(pause_shared.current_tab, k);
  }
  // The Status tab's guest state of the golden pictures: three spells, two
  // relics of the equipment list, raised attributes and level.
  static void status_state() {
    know_spell(0);
    know_spell(2);
    know_spell(7);
    own_equipment(55, 1);
    own_equipment(50, 1);
    for (u32 n = 0; n < 4; ++n) set_record_word(record::base + 4 * n, 10 + static_cast<i32>(n));
    set_record_word(record::bonus, 2);
    set_record_word(record::level, 7);
  }
  static const std::vector<i32>& sounds() { return menu_runner_sounds(); }
  void shot(const std::string& name) const { expect_golden_screen(name, menu_runner_pixels(), run_w, run_h); }

 private:
  bool booted_ = false;
};

// The pause fixture on phone-shaped and other windows (run_w x run_h set
// by the test).
class phone_pause : public pause_fixture {};

#define START_PAUSE_OR_SKIP(...) NEED_OR_SKIP(start(__VA_ARGS__), "no OpenGL ES context or no fixture game")
