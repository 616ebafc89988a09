#pragma once
// The Familiars and Relics tabs of the pause menu on the fixture game: the
// pause fixture as the application has it when play starts, with the
// familiars owned, the relic descriptions named, the tabs opened and
// their buttons tapped or found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "klvr/string_format.h"
#include "screens/main_menu.h"
#include "screens/pause_fixture.h"
#include "screens/pause_menu/familiars_tab.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/pause_menu/relics_tab.h"

inline constexpr i32 k_sound_valid = 1;
inline constexpr i32 k_sound_slot = 4;

class familiars_relics : public pause_fixture {
 protected:
  // The fixture as the application has it when play starts: the slot
  // buttons read the model's records (start-up installs that), and the
  // confirm buttons' text size is measured (the main menu does that).
  bool start(i32 language = en, i32 pad = 0) {
    if (!pause_fixture::start(language, pad)) return false;
    install_menu_model_ui_services();
    update_valid_btn_text_scale();
    return true;
  }
  // Familiars (0-6) owned; `active` (a familiar, -1 none) is out.
  static void own_familiars(const std::vector<i32>& familiars, i32 active = -1) {
    for (i32 f : familiars)
      set_relic(model_first_familiar_relic + f, static_cast<u8>(relic_owned | (f == active ? relic_on : 0)));
  }
  // Reads the names from the guest now, then gives every relic a
  // description of its own ("relic N"), which the menu's refresh keeps.
  static void name_descriptions() {
    game_state_model_refresh(model());
    for (i32 r = 0; r < model_relic_count; ++r) model().relics[r].description = string_format("relic %d", r);
  }
  static void open_tab(i32 tab) {
    tap_widget(pause_tab_button(tab));
    ASSERT_EQ(pause_shared.current_tab, tab);
  }
  // Taps a button of the relic list: its bounds are relative to the
  // scrolling group's panel, whose origin its labels keep.
  static void tap_listed(const ui_relic_slot_btn_widget* b) {
    ASSERT_NE(b, nullptr);
    const struct nk_vec2 at = b->name_label->panel_offset;
    menu_runner_tap(static_cast<i32>(at.x + b->bounds.x + b->bounds.w / 2),
                    static_cast<i32>(at.y + b->bounds.y + b->bounds.h / 2));
    menu_runner_frames(3);
  }
  static void pad(i32 action) {
    menu_runner_action(action);
    menu_runner_frames(3);
  }
  static i32 index_of(const std::vector<ui_familiar_slot_btn_widget*>& v, const ui_widget* w) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == w) return static_cast<i32>(i);
    return -1;
  }
  static i32 index_of(const std::vector<ui_relic_slot_btn_widget*>& v, const ui_widget* w) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == w) return static_cast<i32>(i);
    return -1;
  }
  // The guest's table of hand items.
  static guest_addr item_table() {
    return is_jp_edition ? game::item_table.jp : guest_read32(game::item_table.other);
  }
};
