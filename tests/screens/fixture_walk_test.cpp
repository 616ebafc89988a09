// The fixture game walked as a player takes it through the menus, on the
// headless menu runner with the game booted under it: two plays saved to
// the card by the game itself (select in play), the save list showing
// them, each loaded from the list and paused (the Status and Equip tabs
// show what the list shows and what was worn), then a new game named on
// the keyboard, played, saved and quit: the list shows that play.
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
#include "screens/pause_menu/status_tab.h"
#include "screens/pause_menu/system_tab.h"
#include "screens/save_slots/save_slots.h"
#include "screens/screen_fixture.h"
#include "screens/ui_text.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "shell/saves/memory_card.h"
#include "text/text_codes.h"
#include "ui/nav_input.h"
#include "ui/screen_manager.h"
#include "ui/ui_host.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/slot_buttons.h"

namespace {

// The fixture game's status blocks (fixtures/game): the saves it wrote
// (main.c), the card save that started play (play_menu.c) and whether
// its stage plays (stage.c).
constexpr guest_addr k_saves = 0x090FF000u + 20;
constexpr guest_addr k_loaded_slot = 0x090FF100u + 8;
constexpr guest_addr k_playing = 0x090FF200u + 4;
constexpr guest_addr k_room = 0x090FF200u + 16;

// What a play reached before it was saved.
struct play_row {
  const char* name;
  i32 level, experience, gold, hours, minutes, seconds, kills;
  i32 head;  // the armour worn on the head (the Cap 30 is the title's)
};

// In each edition: the UI language Japanese (0) or English (1).
class fixture_walk : public ::testing::TestWithParam<i32> {
 protected:
  static void TearDownTestSuite() { menu_runner_stop(); }
  void TearDown() override {
    if (!booted_) return;
    while (queued_play_commands() > 0) run_play_commands();
    ui_switch_screen(ui_screen_main_menu);
    menu_runner_frames(1);
    leave_game();
    text_codes_set_tables(text_codes_empty_tables());
  }

  bool start() {
    if (!menu_runner_start(fixture_run(800, 450, GetParam(), 0x3F), ui_screen_main_menu)) return false;
    install_app_services();
    init_game();
    booted_ = true;
    if (mips_faulted()) {
      ADD_FAILURE() << "the fixture game did not boot";
      return false;
    }
    ui_host host = ui_get_host();
    host.get_player_character = get_player_character;
    host.refresh_game_state_model = refresh_game_state_model;
    host.load_time_attack_records = [] { load_time_attack_records(); };
    ui_set_host(&host);
    update_valid_btn_text_scale();
    pause_menu_model().names_stale = true;
    selected_slot_index() = 0;
    menu_runner_frames(2);
    return true;
  }

  // Guest frames with the pad word held.
  static void play(u32 frames, u32 pad = 0) {
    set_pad_state(pad);
    for (u32 i = 0; i < frames; ++i) mips_run();
    set_pad_state(0);
    ASSERT_FALSE(mips_faulted());
  }
  static guest_addr rec(u32 offset) { return game_addr(game::player_record) + offset; }
  static i32 record_word(u32 offset) { return static_cast<i32>(guest_read32(rec(offset))); }
  static void set_record_word(u32 offset, i32 v) { guest_write32(rec(offset), static_cast<u32>(v)); }

  // Every label text under a widget (a button's background first), depth
  // first.
  static void texts_under(const ui_widget* w, std::vector<std::string>& out) {
    if (auto* l = dynamic_cast<const ui_label_widget*>(w)) out.push_back(l->text);
    if (auto* b = dynamic_cast<const ui_btn_widget*>(w); b && b->background) texts_under(b->background, out);
    for (const ui_widget* c : w->children) texts_under(c, out);
  }
  static std::vector<std::string> column_texts(const ui_col_container_widget* column) {
    std::vector<std::string> texts;
    for (const ui_widget* w : column->children)
      if (auto* l = dynamic_cast<const ui_label_widget*>(w)) texts.push_back(l->text);
    return texts;
  }

  // The save slots screen pushed over the main menu, laid out.
  static void open_list() {
    ui_switch_screen(ui_screen_main_menu);
    menu_runner_frames(2);
    ui_push_screen(ui_screen_save_slots);
    menu_runner_frames(4);
  }
  // The texts of the list's slot k, "" first when the list shows none.
  static std::vector<std::string> slot_texts(i32 k) {
    std::vector<std::string> t;
    const ui_save_slot_btn_widget* b = save_slots_parts().slots[k];
    if (b) texts_under(b, t);
    return t;
  }
  static void tap_slot(i32 k) {
    const ui_main_scroll_group_widget* list = save_slots_parts().scroll;
    const ui_widget* slot = save_slots_parts().slots[k];
    ASSERT_NE(slot, nullptr);
    const f32 x = list->bounds.x + slot->bounds.x + slot->bounds.w / 2;
    const f32 y = list->bounds.y + slot->bounds.y - static_cast<f32>(list->scroll_pos()) + slot->bounds.h / 2;
    menu_runner_tap(static_cast<i32>(x), static_cast<i32>(y));
    menu_runner_frames(3);
  }
  static void click(ui_btn_widget* b) {
    ASSERT_NE(b, nullptr);
    b->on_click();
    menu_runner_frames(2);
  }

  // The game's pause (start in play) opens the pause menu on Status.
  static void pause() {
    play(1, 0x8);
    menu_runner_frames(2);
    ASSERT_NE(pause_status_menu_window(), nullptr);
    ASSERT_EQ(ui_current_screen(), pause_status_menu_window());
  }
  static std::string equip_slot_name(i32 slot) {
    const ui_item_slot_btn_widget* b = pause_shared.equip_slot_buttons[static_cast<size_t>(slot)];
    return b && b->name_label ? b->name_label->text : "<none>";
  }

  static std::string time_text(const play_row& r) {
    char t[32];
    std::snprintf(t, sizeof t, "%d:%02d:%02d", r.hours, r.minutes, r.seconds);
    return t;
  }
  static std::string field(i32 id, const std::string& value) { return std::string(ui_text(id)) + ": " + value; }

 private:
  bool booted_ = false;
};

TEST_P(fixture_walk, SavesLoadIntoTheMenusAsTheListShowsThemAndANewPlayIsListedAfterQuit) {
  NEED_OR_SKIP(start(), "no OpenGL ES context or no fixture game");
  const play_row rows[] = {
      {"bert", 3, 250, 300, 1, 5, 9, 12, 31},      // the Helm on the head
      {"cara", 12, 9000, 4500, 12, 34, 56, 345, 30},  // the Cap, as at the start
  };
  // Each play: a new game, a walk into the next room, where the play stands
  // at what the row gives, then select: the game writes its save.
  for (const play_row& r : rows) {
    SCOPED_TRACE(r.name);
    queue_new_game(0, r.name);
    play(3);
    ASSERT_EQ(guest_read32(k_playing), 1u);
    // A new game's values.
    EXPECT_EQ(record_word(game::record_level), 1);
    EXPECT_EQ(record_word(game::record_gold), 0);
    EXPECT_EQ(record_word(game::record_kills), 0);
    EXPECT_EQ(record_word(game::record_hours) + record_word(game::record_minutes), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(guest_ptr(game_addr(game::player_name)))), r.name);
    play(60, 0x20);
    ASSERT_EQ(guest_read32(k_room), 1u);
    set_record_word(game::record_level, r.level);
    set_record_word(game::record_experience, r.experience);
    set_record_word(game::record_gold, r.gold);
    set_record_word(game::record_kills, r.kills);
    set_record_word(game::record_hours, r.hours);
    set_record_word(game::record_minutes, r.minutes);
    set_record_word(game::record_seconds, r.seconds);
    if (r.head != record_word(game::record_armour)) {
      game_state_model& m = pause_menu_model();
      game_state_model_refresh(m);
      equip_item(m, m.equipment[r.head], 0);
    }
    const u32 saves = guest_read32(k_saves);
    play(1, 0x1);
    ASSERT_EQ(guest_read32(k_saves), saves + 1);
  }

  // The list shows each play as it was saved; loaded and paused, the Status
  // tab shows the same level, gold and time, and the rest the play had;
  // Equip shows what it wore.
  for (i32 k = 0; k < 2; ++k) {
    const play_row& r = rows[k];
    SCOPED_TRACE(r.name);
    open_list();
    std::vector<std::string> shown = slot_texts(k);
    ASSERT_GE(shown.size(), 6u);
    std::string upper = r.name;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    EXPECT_EQ(shown[0], field(117, upper));
    const std::vector<std::string> values = {field(95, std::to_string(r.level)), field(51, std::to_string(r.gold)),
                                             field(54, time_text(r))};
    for (const std::string& v : values)
      EXPECT_NE(std::find(shown.begin(), shown.end(), v), shown.end()) << v;
    // A first tap selects a slot the list did not select, a second loads.
    if (save_slots_parts().selected != save_slots_parts().slots[k]) tap_slot(k);
    tap_slot(k);
    ASSERT_EQ(ui_current_screen()->screen_id, ui_screen_game);
    play(3);
    ASSERT_EQ(static_cast<i32>(guest_read32(k_loaded_slot)), k);
    ASSERT_EQ(guest_read32(k_playing), 1u);
    EXPECT_EQ(guest_read32(k_room), 1u) << "play goes on in the room it was saved in";
    pause();
    const auto tables = status_tables();
    ASSERT_NE(tables[0], nullptr);
    ASSERT_NE(tables[1], nullptr);
    const std::vector<std::string> top = column_texts(tables[0]->columns[1]);
    const std::vector<std::string> bottom = column_texts(tables[1]->columns[1]);
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(bottom.size(), 6u);
    EXPECT_EQ(field(95, top[0]), values[0]);
    EXPECT_EQ(field(51, bottom[2]), values[1]);
    EXPECT_EQ(field(54, bottom[5]), values[2]);
    EXPECT_EQ(bottom[0], std::to_string(r.experience));
    EXPECT_EQ(bottom[3], "2") << "rooms 0 and 1 explored";
    EXPECT_EQ(bottom[4], std::to_string(r.kills));
    EXPECT_EQ(equip_slot_name(0), pause_menu_model().equipment[r.head].name);
    EXPECT_NE(equip_slot_name(0), "");
  }

  // A new game named on the list's keyboard, played for two seconds,
  // saved, and quit from the System tab: the list shows it after the two.
  open_list();
  click(save_slots_parts().new_game);
  menu_runner_frames(1);
  static const std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char c : std::string("DANA")) click(save_slots_parts().keys[keys.find(c)]);
  click(save_slots_parts().name_ok);
  ASSERT_EQ(ui_current_screen()->screen_id, ui_screen_game);
  play(3);
  ASSERT_EQ(guest_read32(k_playing), 1u);
  EXPECT_EQ(record_word(game::record_level), 1) << "a new game after a loaded save starts anew";
  for (i32 n = 0; n < 1000 && record_word(game::record_seconds) < 2; ++n) play(1);
  ASSERT_EQ(record_word(game::record_seconds), 2);
  play(1, 0x1);
  pause();
  for (i32 n = 0; n < pause_tab_count && pause_shared.current_tab != pause_tab_system; ++n) {
    menu_runner_action(ui_action_page_right);
    menu_runner_frames(1);
  }
  ASSERT_EQ(pause_shared.current_tab, pause_tab_system);
  click(pause_system().quit);
  menu_runner_frames(2);
  ASSERT_EQ(ui_current_screen()->screen_id, ui_screen_main_menu);
  ui_push_screen(ui_screen_save_slots);
  menu_runner_frames(4);
  const std::vector<std::string> shown = slot_texts(2);
  ASSERT_GE(shown.size(), 6u);
  EXPECT_EQ(shown[0], field(117, "DANA"));
  EXPECT_NE(std::find(shown.begin(), shown.end(), field(95, "1")), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), field(54, "0:00:02")), shown.end());
  EXPECT_EQ(slot_texts(3), std::vector<std::string>{});

  // A copy names every entry above it until the list packs the card again;
  // a new game started from the same list still finds a name for its save.
  if (save_slots_parts().selected != save_slots_parts().slots[0]) tap_slot(0);
  click(save_slots_parts().copy);
  menu_runner_frames(2);
  ASSERT_EQ(slot_texts(1)[0], field(117, "BERT")) << "the copy stands behind its save";
  click(save_slots_parts().new_game);
  menu_runner_frames(1);
  for (char c : std::string("EVE")) click(save_slots_parts().keys[keys.find(c)]);
  click(save_slots_parts().name_ok);
  ASSERT_EQ(ui_current_screen()->screen_id, ui_screen_game);
  play(3);
  ASSERT_EQ(guest_read32(k_playing), 1u);
  const u32 saves = guest_read32(k_saves);
  play(1, 0x1);
  EXPECT_EQ(guest_read32(k_saves), saves + 1) << "the new play's save was not written";
}

INSTANTIATE_TEST_SUITE_P(editions, fixture_walk, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<i32>& p) { return p.param == 0 ? "ja" : "en"; });

}  // namespace
