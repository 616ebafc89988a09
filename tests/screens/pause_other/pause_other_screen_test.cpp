// The pause screen of the other two characters (screen 8): opened by the
// game's pause for them, Resume, Settings and Quit Game, the focus, the
// resume button swapped for the back arrow with a controller, and its
// golden pictures beside the records screen's.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/services/play_hooks.h"
#include "screens/main_menu.h"
#include "screens/pause_other/pause_other_screen.h"
#include "screens/screen_fixture.h"
#include "screens/ui_text.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "support/gl_screen.h"
#include "ui/sprite.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/menu_button.h"

namespace {

namespace fs = std::filesystem;

// The menu runner's host with the shell's own answer to "which character
// is played", read from guest memory, for as long as the object lives.
struct shell_player_host {
  shell_player_host() : saved(ui_get_host()) {
    ui_host h = saved;
    h.get_player_character = get_player_character;
    h.load_time_attack_records = [] { load_time_attack_records(time_attack_records()); };
    ui_set_host(&h);
  }
  ~shell_player_host() { ui_set_host(&saved); }
  ui_host saved;
};

// The game's pause hook asks the shell which character is played: the main
// character gets the full pause menu, the other two (also the second one
// through its own game mode) this screen, and outside play nothing opens.
TEST_F(pause_records_screens, TheGamesPauseOpensScreen8ForTheOtherTwoCharacters) {
  struct row {
    const char* name;
    u32 state, mode, character;
    i32 want;  // the screen on top; -1 for none
  } rows[] = {
      {"second character", 2, 0, 1, ui_screen_pause_other},
      {"third character", 2, 0, 2, ui_screen_pause_other},
      {"second character's mode", 2, 31, 0, ui_screen_pause_other},
      {"main character", 2, 0, 0, ui_screen_pause_status},
      {"outside play", 8, 0, 1, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_OR_SKIP(ui_screen_main_menu, en);
    menu_runner_frames(2);
    ui_switch_screen(ui_screen_game);
    menu_runner_frames(1);
    ASSERT_EQ(current_id(), ui_screen_game);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    std::memset(guest_span(guest_ram_start, guest_ram_size), 0, guest_ram_size);
    guest_write32(game_addr(game::game_state), r.state);
    guest_write32(game_addr(game::game_mode), r.mode);
    guest_write32(game_addr(game::character), r.character);
    guest_write32(game_addr(game::menu_request), 1);
    time_attack_records().clear();
    {
      shell_player_host host;
      EXPECT_EQ(hook_pause_state(), 0);
      menu_runner_frames(1);
    }
    while (consume_skip_frame(true)) {
    }
    EXPECT_EQ(current_id(), r.want == -1 ? ui_screen_game : r.want);
    EXPECT_EQ(stack_ids(), r.want == -1 ? std::vector<i32>{} : std::vector<i32>{ui_screen_game});
    // The records are rebuilt for the pause screens: no boss beaten here.
    EXPECT_EQ(time_attack_records().size(), r.want == -1 ? 0u : 27u);
  }
}

TEST_F(pause_records_screens, PauseResumeAndSettings) {
  struct row {
    const char* name;
    i32 action;  // -1: a tap on the resume button
    i32 want;
    std::vector<i32> stack;
    i32 sound;
  } rows[] = {
      {"back resumes", ui_action_back, ui_screen_game, {}, 2},
      {"the resume button", -1, ui_screen_game, {}, 2},
      {"confirm on Settings",
       ui_action_confirm,
       ui_screen_settings,
       {ui_screen_game, ui_screen_pause_other},
       1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_OR_SKIP(ui_screen_game, en);
    push_over(ui_screen_pause_other);
    ASSERT_EQ(current_id(), ui_screen_pause_other);
    const pause_other_widgets p = pause_other_parts();
    ASSERT_NE(p.resume, nullptr);
    EXPECT_EQ(p.focus->current(), p.settings);
    EXPECT_EQ(p.settings->label->text, ui_text(11));
    EXPECT_EQ(p.quit->label->text, ui_text(107));
    if (r.action >= 0)
      menu_runner_action(r.action);
    else
      tap_center(p.resume);
    menu_runner_frames(3);
    EXPECT_EQ(current_id(), r.want);
    EXPECT_EQ(stack_ids(), r.stack);
    EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{r.sound});
  }
}

TEST_F(pause_records_screens, PauseFocusMovesBetweenSettingsAndQuitOnly) {
  START_OR_SKIP(ui_screen_game, en);
  push_over(ui_screen_pause_other);
  const pause_other_widgets p = pause_other_parts();
  struct row {
    i32 action;
    ui_btn_widget* want;
  } rows[] = {{ui_action_down, p.quit},   {ui_action_down, p.quit},   {ui_action_left, p.quit},
              {ui_action_up, p.settings}, {ui_action_up, p.settings}, {ui_action_right, p.settings}};
  for (const row& r : rows) {
    menu_runner_action(r.action);
    menu_runner_frames(1);
    EXPECT_EQ(p.focus->current(), r.want) << r.action;
  }
  EXPECT_TRUE(menu_runner_sounds().empty());
  EXPECT_EQ(current_id(), ui_screen_pause_other);
}

// Quit Game puts the held snapshot and the achievements on file before the
// main menu is built, and that menu's Continue then resumes the snapshot.
bool g_files_when_main_menu_opened = false;
void main_menu_checking_files(screen_event* event) {
  if (event->type == screen_event_enter)
    g_files_when_main_menu_opened = fs::exists(menu_runner_save_dir() + "auto.sav") &&
                                    fs::exists(menu_runner_save_dir() + "klvr_achievements.data");
  main_menu_handler(event);
}

TEST_F(pause_records_screens, QuitGameSavesThenOpensTheMainMenu) {
  struct row {
    const char* name;
    bool tap;
  } rows[] = {{"down and confirm", false}, {"a tap", true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_OR_SKIP(ui_screen_game, en, 0, true);
    push_over(ui_screen_pause_other);
    ASSERT_EQ(current_id(), ui_screen_pause_other);
    for (const char* file : {"auto.sav", "klvr_achievements.data"}) {
      std::error_code ec;
      fs::remove(menu_runner_save_dir() + file, ec);
      ASSERT_FALSE(saved(file));
    }
    g_files_when_main_menu_opened = false;
    ui_set_screen_handler(ui_screen_main_menu, main_menu_checking_files);
    if (r.tap) {
      tap_center(pause_other_parts().quit);
    } else {
      menu_runner_action(ui_action_down);
      menu_runner_frames(1);
      menu_runner_action(ui_action_confirm);
    }
    menu_runner_frames(3);
    ui_set_screen_handler(ui_screen_main_menu, main_menu_handler);
    EXPECT_EQ(current_id(), ui_screen_main_menu);
    EXPECT_TRUE(stack_ids().empty());  // the game screen is dropped
    EXPECT_TRUE(g_files_when_main_menu_opened);
    EXPECT_EQ(pause_other_parts().resume, nullptr);  // closed
    EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});
    const main_menu_widgets m = main_menu_parts();
    ASSERT_NE(m.continue_btn, nullptr);
    EXPECT_EQ(m.continue_btn->enabled, 1);
  }
}

// A controller plugged in while the screen is open: the back arrow 25 units
// higher, the bottom strip and the glyph at the next frame; unplugged, the
// resume picture again.
TEST_F(pause_records_screens, ControllerSwapsTheResumeButtonToTheBackArrow) {
  START_OR_SKIP(ui_screen_game, en);
  push_over(ui_screen_pause_other);
  const pause_other_widgets p = pause_other_parts();
  ASSERT_NE(p.resume, nullptr);
  ASSERT_EQ(p.glyphs->size(), 1u);
  struct row {
    i32 pad;
    sprite_id normal, hover;
    f32 y;
  } rows[] = {{0, 13, 14, 0}, {1, 15, 16, -25}, {0, 13, 14, 0}, {1, 15, 16, -25}, {0, 13, 14, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.pad);
    menu_force_joystick_mode(r.pad);
    menu_runner_frames(1);
    EXPECT_EQ(picture(p.resume->normal_image), ui_get_sprite(r.normal));
    EXPECT_EQ(picture(p.resume->hover_image), ui_get_sprite(r.hover));
    EXPECT_EQ(p.resume->rect.y, r.y);
    // The button holds the glyph and the two pictures shown, no others.
    EXPECT_EQ(p.resume->children.size(), 3u);
    EXPECT_EQ(p.bottom->visible, r.pad);
    EXPECT_EQ(p.glyphs->front()->visible, r.pad);
    EXPECT_EQ((p.settings->state & btn_state_hover) != 0, r.pad == 1);
  }
  // After the swaps the button still takes a tap.
  tap_center(p.resume);
  menu_runner_frames(3);
  EXPECT_EQ(current_id(), ui_screen_game);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{2});
}

// The pause screen opened again while it is shown (the old one closes
// after the new one is built): the new one keeps its pictures and swaps
// them.
TEST_F(pause_records_screens, OpeningThePauseScreenAgainKeepsTheNewOneWhole) {
  START_OR_SKIP(ui_screen_game, en);
  push_over(ui_screen_pause_other);
  for (i32 k = 0; k < 2; ++k) {
    ui_switch_screen(ui_screen_pause_other);
    menu_runner_frames(2);
  }
  ASSERT_EQ(current_id(), ui_screen_pause_other);
  const pause_other_widgets p = pause_other_parts();
  ASSERT_NE(p.resume, nullptr);
  menu_force_joystick_mode(1);
  menu_runner_frames(1);
  EXPECT_EQ(picture(p.resume->normal_image), ui_get_sprite(15));
  EXPECT_EQ(picture(p.resume->hover_image), ui_get_sprite(16));
  menu_force_joystick_mode(0);
  menu_runner_frames(1);
  EXPECT_EQ(picture(p.resume->normal_image), ui_get_sprite(13));
  EXPECT_EQ(p.focus->current(), p.settings);
}

// Both screens in English and Japanese against their golden pictures (the
// pause screen also with a controller).
TEST_F(pause_records_screens, GoldenScreens) {
  struct row {
    const char* name;
    i32 screen;
    i32 pad;
    bool records;
  } rows[] = {
      {"pause_other", ui_screen_pause_other, 0, false},
      {"pause_other_pad", ui_screen_pause_other, 1, false},
      {"time_attack", ui_screen_time_attack, 0, true},
  };
  for (const row& r : rows)
    for (i32 language : {en, ja}) {
      const std::string name = std::string("menu_") + r.name + (language == ja ? "_ja" : "_en") + ".png";
      SCOPED_TRACE(name);
      START_OR_SKIP(ui_screen_main_menu, language, r.pad);
      time_attack_records() = r.records ? three_beaten() : std::vector<time_attack_record>{};
      push_over(r.screen);
      ASSERT_EQ(current_id(), r.screen);
      menu_runner_frames(1);
      expect_golden_screen(name, menu_runner_pixels(), k_w, k_h);
    }
}

}  // namespace
