// Every menu screen and pause tab at 1280 x 720 (the default window of a
// 16:9 desktop) against its golden picture, through the headless menu
// runner on the fixture data: the frames, slot pictures and labels as a
// player on such a window sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "klvr/le.h"
#include "screens/pause_fixture.h"
#include "screens/pause_menu/equip_tab.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/save_slots/save_slots_fixture.h"
#include "screens/settings/settings_screen.h"
#include "shell/saves/memory_card.h"
#include "support/taps.h"
#include "ui/widgets/containers.h"

namespace {

class screens_1280x720 : public pause_fixture {
 protected:
  screens_1280x720() {
    run_w = 1280;
    run_h = 720;
  }
  void TearDown() override {
    menu_force_joystick_mode(0);
    pause_fixture::TearDown();
  }
  // The runner on `screen` without the game, the terms accepted.
  bool start_menu(i32 screen, i32 language, u32 accepted = 0x3F) const {
    return menu_runner_start(fixture_run(run_w, run_h, language, accepted), screen);
  }
  void shot_1280x720(const std::string& base) const { shot(base + "_1280x720.png"); }
};

#define START_MENU_OR_SKIP(...) NEED_OR_SKIP(start_menu(__VA_ARGS__), "no OpenGL ES context")

// The screens before the game: splash, terms, licences, start and its exit
// dialog, the main menu in Japanese, the settings' apply dialog.
TEST_F(screens_1280x720, GoldenMenuScreens) {
  struct row {
    const char* name;
    i32 screen;
    i32 language;
    u32 accepted;
    std::vector<std::string> steps;
  } rows[] = {
      {"menu_splash_en", 0, en, 0, {"frames 1", "wait 2000", "frames 1"}},
      {"menu_terms_en", ui_screen_terms, en, 0, {"frames 3"}},
      {"menu_licences_en", ui_screen_licences, en, 0, {"frames 3"}},
      {"menu_start_en", ui_screen_start, en, 0, {"frames 3"}},
      {"menu_exit_dialog_en", ui_screen_start, en, 0, {"frames 2", "action 13", "frames 3"}},
      {"menu_main_menu_ja", ui_screen_main_menu, ja, 0x3F, {"frames 3"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_MENU_OR_SKIP(r.screen, r.language, r.accepted);
    ASSERT_TRUE(menu_runner_script(r.steps));
    shot_1280x720(r.name);
  }
  // Another language ticked and Apply: the dialog over the page.
  START_MENU_OR_SKIP(ui_screen_main_menu, en);
  menu_runner_frames(2);
  ui_push_screen(ui_screen_settings);
  menu_runner_frames(2);
  const settings_menu_widgets s = settings_menu_parts();
  ASSERT_NE(s.apply, nullptr);
  tap_center(s.checkboxes[fr + 1]);
  menu_runner_frames(2);
  tap_center(s.apply);
  menu_runner_frames(4);
  ASSERT_EQ(s.dialog->visible, 1);
  shot_1280x720("settings_apply_dialog_en");
}

// The save list empty (the name entry comes up at once) and full, and the
// name entry after New game with a name typed. The name entry's hint fades
// in over 60 frames: its pictures are taken once it is at full strength.
TEST_F(screens_1280x720, GoldenSaveSlotsAndNameEntry) {
  struct row {
    const char* name;
    i32 saves;
    bool typed;
  } rows[] = {
      {"menu_save_slots_0", 0, false}, {"menu_save_slots_15", 15, false}, {"menu_name_entry_en", 6, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    save_slot_text_scale() = {1, 0.0f, -1};
    START_MENU_OR_SKIP(ui_screen_main_menu, en);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    put_saves(r.saves);
    selected_slot_index() = 0;
    name_entry_blink() = -10;  // as a program that has not shown the entry yet
    menu_runner_frames(2);
    ui_push_screen(ui_screen_save_slots);
    menu_runner_frames(4);
    if (r.typed) {
      const save_slots_widgets w = save_slots_parts();
      ASSERT_NE(w.new_game, nullptr);
      w.new_game->on_click();
      menu_runner_frames(1);
      static const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZ&!-.'_";
      for (char c : std::string("MIRA")) {
        save_slots_parts().keys[table.find(c)]->on_click();
        menu_runner_frames(1);
      }
    }
    menu_runner_frames(r.saves == 0 || r.typed ? 64 : 3);
    shot_1280x720(r.name);
  }
}

// The pause tabs on the fixture game as its main character.
TEST_F(screens_1280x720, GoldenPauseTabs) {
  START_PAUSE_OR_SKIP(en);
  status_state();
  ASSERT_TRUE(open_pause());
  menu_runner_frames(2);
  shot_1280x720("pause_status_en");
  go_to_tab(pause_tab_spells);
  menu_runner_frames(2);
  shot_1280x720("pause_spells_en");
  go_to_tab(pause_tab_system);
  menu_runner_frames(2);
  shot_1280x720("pause_system_en");
  ASSERT_NE(pause_system().cloak, nullptr);
  tap_widget(pause_system().cloak);
  ASSERT_EQ(pause_input_page_id(), pause_page_cloak);
  model().cloak_colours[3] = 200;
  model().cloak_colours[1] = 160;
  menu_runner_frames(2);
  shot_1280x720("pause_cloak_en");
}

TEST_F(screens_1280x720, GoldenStatusInJapanese) {
  START_PAUSE_OR_SKIP(ja);
  status_state();
  ASSERT_TRUE(open_pause());
  menu_runner_frames(2);
  shot_1280x720("pause_status_ja");
}

TEST_F(screens_1280x720, GoldenFamiliarsAndRelics) {
  struct row {
    const char* name;
    i32 tab;
  } rows[] = {{"pause_familiars_en", pause_tab_familiars}, {"pause_relics_en", pause_tab_relics}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    for (i32 f : {0, 2, 4, 5})
      set_relic(model_first_familiar_relic + f, static_cast<u8>(relic_owned | (f == 2 ? relic_on : 0)));
    for (i32 relic : {0, 3, 6, 9, 12}) set_relic(relic, relic_owned);
    set_relic(6, relic_owned | relic_on);
    ASSERT_TRUE(open_pause());
    tap_widget(pause_tab_button(r.tab));
    ASSERT_EQ(pause_shared.current_tab, r.tab);
    menu_runner_frames(3);
    shot_1280x720(r.name);
  }
}

// The Equip chooser of the right hand narrowed to the swords.
TEST_F(screens_1280x720, GoldenEquipFilter) {
  enum : i32 { head = 0, body = 1, right_hand = 3, swords = 5 };
  constexpr i32 short_sword = 12, long_sword = 13, dagger = 41, claymore = 50, leather = 5, ring = 60;
  START_PAUSE_OR_SKIP(en);
  wear(head, 26);
  hold(short_sword, 0);
  wear(body, leather);
  wear(3, ring);
  own_item(long_sword, 2);
  own_item(claymore, 1);
  own_item(dagger, 3);
  game_state_model& m = model();
  preview_equip(m, m.items[short_sword], 0);
  ASSERT_TRUE(open_pause());
  menu_runner_action(ui_action_page_right);
  menu_runner_frames(2);
  ASSERT_EQ(pause_shared.current_page, pause_page_equip);
  tap_widget(pause_shared.equip_slot_buttons[right_hand]);
  ASSERT_TRUE(pause_page_visible(pause_page_chooser));
  tap_widget(pause_shared.equip_filter_button);
  tap_widget(pause_equip().filter_boxes[swords]);
  menu_runner_frames(2);
  shot_1280x720("pause_equip_filter_en");
}

// The pause screen of the other two characters, over the main menu.
TEST_F(screens_1280x720, GoldenOtherCharactersPause) {
  START_MENU_OR_SKIP(ui_screen_main_menu, en);
  menu_runner_frames(2);
  ui_push_screen(ui_screen_pause_other);
  menu_runner_frames(3);
  ASSERT_EQ(ui_current_screen()->screen_id, ui_screen_pause_other);
  shot_1280x720("menu_pause_other_en");
}

}  // namespace
