// Every screen, tab, dialog and panel as a player meets it with a
// controller and by touch, on the windows of a 16:9 desktop (1280 x 720,
// 1920 x 1080) and of 20:9 and 21:9 phones (2400 x 1080, 2560 x 1080), in
// English and Japanese: no pad-button glyph and no button (with its label)
// is cut by the window's edge or its frame, or covered by another widget
// (widget_sight.h reads that from the drawn tree).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/pause_fixture.h"
#include "screens/pause_menu/equip_tab.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/pause_menu/system_tab.h"
#include "screens/save_slots/save_slots_fixture.h"
#include "screens/settings/settings_screen.h"
#include "screens/widget_sight.h"

namespace {

class controller_walk : public pause_fixture {
 protected:
  void TearDown() override {
    menu_force_joystick_mode(0);
    pause_fixture::TearDown();
  }

  // A state to look at: reached from a fresh start of the screen given
  // (without the game) or of the pause menu (with it).
  struct scene {
    const char* name;
    bool game;
    i32 screen;                // the screen started (menus only)
    std::function<void()> go;  // from there to the state
  };

  static void click(ui_btn_widget* b) {
    ASSERT_NE(b, nullptr);
    b->on_click();
    menu_runner_frames(2);
  }
  static void push(i32 screen) {
    menu_runner_frames(2);
    ui_push_screen(screen);
    menu_runner_frames(3);
  }
  static void slots(i32 saves) {
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    put_saves(saves);
    selected_slot_index() = 0;
    push(ui_screen_save_slots);
  }
  // The pause menu over the fixture game, with every tab to open.
  void pause_state() {
    status_state();
    for (i32 f : {0, 2, 4, 5})
      set_relic(model_first_familiar_relic + f, static_cast<u8>(relic_owned | (f == 2 ? relic_on : 0)));
    for (i32 relic : {0, 3, 6, 9, 12}) set_relic(relic, relic_owned);
    own_item(12, 2);
    own_item(50, 1);
    own_equipment(31, 1);
  }

  std::vector<scene> scenes() {
    return {
        {"start", false, ui_screen_start, [] { menu_runner_frames(3); }},
        {"exit dialog", false, ui_screen_start,
         [] {
           menu_runner_frames(2);
           menu_runner_action(ui_action_back);
           menu_runner_frames(3);
         }},
        {"terms", false, ui_screen_terms, [] { menu_runner_frames(3); }},
        {"licences", false, ui_screen_licences, [] { menu_runner_frames(3); }},
        {"main menu", false, ui_screen_main_menu, [] { menu_runner_frames(3); }},
        {"settings", false, ui_screen_main_menu, [] { push(ui_screen_settings); }},
        {"settings apply dialog", false, ui_screen_main_menu,
         [] {
           push(ui_screen_settings);
           const settings_menu_widgets s = settings_menu_parts();
           s.checkboxes[fr + 1]->on_click();
           menu_runner_frames(1);
           click(s.apply);
           menu_runner_frames(2);
         }},
        {"save slots", false, ui_screen_main_menu, [] { slots(6); }},
        {"save slots full", false, ui_screen_main_menu, [] { slots(15); }},
        {"delete panel", false, ui_screen_main_menu,
         [] {
           slots(6);
           click(save_slots_parts().erase);
           menu_runner_frames(2);
         }},
        {"name entry", false, ui_screen_main_menu,
         [] {
           slots(0);
           menu_runner_frames(2);
         }},
        {"name entry rename", false, ui_screen_main_menu,
         [] {
           slots(6);
           click(save_slots_parts().rename);
           menu_runner_frames(2);
         }},
        {"time attack", false, ui_screen_main_menu, [] { push(ui_screen_time_attack); }},
        {"pause other", false, ui_screen_main_menu, [] { push(ui_screen_pause_other); }},
        {"status", true, 0, [] {}},
        {"equip", true, 0, [] { go_to_tab(pause_tab_equip); }},
        {"equip chooser hand", true, 0,
         [] {
           go_to_tab(pause_tab_equip);
           click(pause_shared.equip_slot_buttons[3]);
           menu_runner_frames(1);
         }},
        {"equip chooser armour", true, 0,
         [] {
           go_to_tab(pause_tab_equip);
           click(pause_shared.equip_slot_buttons[0]);
           menu_runner_frames(1);
         }},
        {"equip filter", true, 0,
         [] {
           go_to_tab(pause_tab_equip);
           click(pause_shared.equip_slot_buttons[3]);
           click(pause_shared.equip_filter_button);
           menu_runner_frames(1);
         }},
        {"spells", true, 0, [] { go_to_tab(pause_tab_spells); }},
        {"familiars", true, 0, [] { go_to_tab(pause_tab_familiars); }},
        {"relics", true, 0, [] { go_to_tab(pause_tab_relics); }},
        {"system", true, 0, [] { go_to_tab(pause_tab_system); }},
        {"cloak editor", true, 0,
         [] {
           go_to_tab(pause_tab_system);
           click(pause_system().cloak);
           menu_runner_frames(1);
         }},
    };
  }

  // Starts the scene's screen at the size, language and mode set.
  bool begin(const scene& s, i32 language, i32 pad) {
    if (!s.game) return menu_runner_start(fixture_run(run_w, run_h, language, 0x3F, pad), s.screen);
    if (!start(language, pad)) return false;
    pause_state();
    return open_pause();
  }
};

TEST_F(controller_walk, NothingAPlayerMustSeeIsCutOrCovered) {
  const i32 sizes[][2] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2560, 1080}};
  for (const auto& size : sizes) {
    run_w = size[0];
    run_h = size[1];
    for (i32 language : {en, ja})
      for (i32 pad : {1, 0})
        for (const scene& s : scenes()) {
          const std::string where = std::string(s.name) + " at " + std::to_string(run_w) + " x " +
                                    std::to_string(run_h) + (language == ja ? ", Japanese" : ", English") +
                                    (pad ? ", controller" : ", touch");
          SCOPED_TRACE(where);
          TearDown();  // the game of the last scene left, the mode back to touch
          NEED_OR_SKIP(begin(s, language, pad), "no OpenGL ES context or no fixture game");
          menu_force_joystick_mode(pad);
          s.go();
          menu_runner_frames(2);
          ASSERT_NE(ui_current_screen(), nullptr);
          // By touch the pause menus' resume tab stands a quarter of the
          // bottom band below the window's edge, as the layout has it: the
          // edge is not asked for there, the rest is.
          std::vector<const ui_widget*> by_design;
          if (s.game && !pad) by_design.push_back(pause_resume_button());
          for (const std::string& f : widget_sight::faults(ui_current_screen(), run_w, run_h, by_design))
            ADD_FAILURE() << where << ": " << f;
        }
  }
}

}  // namespace
