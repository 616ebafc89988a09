// The Familiars and Relics tabs of the pause menu on the fixture game:
// the grids built from what is owned, selecting and toggling with their
// sounds, the pad focus selecting as it moves, the familiar that takes
// item 126 out of the hands, the list scrolling after the pad focus, and
// the text scales the tabs measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "klvr/string_format.h"
#include "screens/main_menu.h"
#include "screens/pause_fixture.h"
#include "screens/pause_menu/familiars_tab.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/pause_menu/relics_tab.h"

namespace {

constexpr i32 k_sound_valid = 1;
constexpr i32 k_sound_slot = 4;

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

// ---- Familiars ----

TEST_F(familiars_relics, FamiliarGridFromTheOwnedFamiliars) {
  struct row {
    const char* name;
    std::vector<i32> owned;
    i32 active;                         // familiar out, -1 none
    std::vector<struct nk_vec2> cells;  // grid column and row per button
    i32 selected;                       // button index
  } rows[] = {
      {"three owned, none out", {1, 3, 4}, -1, {{0, 0}, {1, 0}, {0, 1}}, 0},
      {"familiar 4 out", {1, 3, 4}, 4, {{0, 0}, {1, 0}, {0, 1}}, 2},
      {"one owned and out", {6}, 6, {{0, 0}}, 0},
      {"all seven", {0, 1, 2, 3, 4, 5, 6}, 5, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}}, 5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    own_familiars(r.owned, r.active);
    name_descriptions();
    ASSERT_TRUE(open_pause());
    const familiars_tab_view v = familiars_tab();
    ASSERT_EQ(v.buttons.size(), r.owned.size());
    for (size_t i = 0; i < v.buttons.size(); ++i) {
      const ui_familiar_slot_btn_widget* b = v.buttons[i];
      EXPECT_EQ(b->familiar, &model().familiars[r.owned[i]]);
      const f32 w = pause_shared.familiar_cell_size.x, h = pause_shared.familiar_cell_size.y;
      const f32 c = r.cells[i].x, rr = r.cells[i].y;
      EXPECT_FLOAT_EQ(b->rect.x, c * w + (c + 1) * 30);
      EXPECT_FLOAT_EQ(b->rect.y, rr * h + (rr + 1) * 20);
      // Links: two apart up and down, within the row left and right.
      const size_t n = v.buttons.size();
      EXPECT_EQ(b->up, i >= 2 ? v.buttons[i - 2] : nullptr);
      EXPECT_EQ(b->down, i + 2 < n ? v.buttons[i + 2] : nullptr);
      EXPECT_EQ(b->left, i % 2 ? v.buttons[i - 1] : nullptr);
      EXPECT_EQ(b->right, i % 2 == 0 && i + 1 < n ? v.buttons[i + 1] : nullptr);
      EXPECT_EQ(b->selected, i == static_cast<size_t>(r.selected) ? 1 : 0);
    }
    ui_familiar_slot_btn_widget* sel = v.buttons[r.selected];
    EXPECT_EQ(pause_shared.selected_familiar_button, sel);
    EXPECT_EQ(pause_shared.page_focus[pause_page_familiars], sel);
    EXPECT_EQ(v.text->text, string_format("relic %d", model_first_familiar_relic + r.owned[r.selected]));
    EXPECT_EQ(v.active_marker->parent, sel);
    EXPECT_EQ(v.active_marker->visible, r.active >= 0 ? 1 : 0);
  }
}

// Each step taps a familiar button (by index) or Toggle (-1); then the
// selection, the familiar that is out, where the check mark is and the
// sound are checked.
TEST_F(familiars_relics, FamiliarTapsSelectThenToggle) {
  struct step {
    i32 tap;       // button index, -1 Toggle
    i32 selected;  // button index
    i32 active;    // familiar out, -1 none
    i32 marker;    // button index carrying the visible mark, -1 hidden
    i32 sound;
  };
  struct row {
    const char* name;
    i32 active;  // at the start
    std::vector<step> steps;
  } rows[] = {
      {"first tap selects, second sends out",
       -1,
       {{1, 1, -1, -1, k_sound_slot}, {1, 1, 3, 1, k_sound_valid}}},
      {"selecting moves only the selection, the second tap moves the mark",
       4,
       {{0, 0, 4, 2, k_sound_slot}, {0, 0, 1, 0, k_sound_valid}}},
      {"Toggle on the active one calls it back", 4, {{-1, 2, -1, -1, k_sound_valid}}},
      {"Toggle sends out the selected one", -1, {{-1, 0, 1, 0, k_sound_valid}}},
      {"calling back, then out again", 3, {{-1, 1, -1, -1, k_sound_valid}, {1, 1, 3, 1, k_sound_valid}}},
  };
  const std::vector<i32> owned = {1, 3, 4};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    own_familiars(owned, r.active);
    name_descriptions();
    ASSERT_TRUE(open_pause());
    open_tab(pause_tab_familiars);
    const familiars_tab_view v = familiars_tab();
    ASSERT_EQ(v.buttons.size(), owned.size());
    for (size_t k = 0; k < r.steps.size(); ++k) {
      const step& s = r.steps[k];
      SCOPED_TRACE("step " + std::to_string(k));
      const size_t heard = sounds().size();
      tap_widget(s.tap < 0 ? static_cast<ui_widget*>(v.toggle) : v.buttons[s.tap]);
      EXPECT_EQ(index_of(v.buttons, pause_shared.selected_familiar_button), s.selected);
      for (size_t i = 0; i < v.buttons.size(); ++i)
        EXPECT_EQ(v.buttons[i]->selected, static_cast<i32>(i) == s.selected ? 1 : 0);
      const i32 want_relic = s.active < 0 ? -1 : model_first_familiar_relic + s.active;
      EXPECT_EQ(model().active_familiar, want_relic);
      for (i32 f : owned) {
        const u8 state = guest_read8(rec(model_first_familiar_relic + f));
        EXPECT_EQ((state & relic_on) != 0, f == s.active) << "familiar " << f;
      }
      if (s.marker < 0) {
        EXPECT_EQ(v.active_marker->visible, 0);
      } else {
        EXPECT_EQ(v.active_marker->visible, 1);
        EXPECT_EQ(v.active_marker->parent, v.buttons[s.marker]);
      }
      EXPECT_EQ(v.text->text, string_format("relic %d", model_first_familiar_relic +
                                                            owned[static_cast<size_t>(s.selected)]));
      ASSERT_EQ(sounds().size(), heard + 1);
      EXPECT_EQ(sounds().back(), s.sound);
    }
  }
}

// Switching on the familiar of relic 22 empties every hand that holds item
// 126: the item goes back into the inventory, the game recomputes the
// hands' attack (item 126 is given attack 40 here) and copies the hands,
// and the Equip tab's hand buttons show the empty hand.
TEST_F(familiars_relics, SwordFamiliarEmptiesTheHandsHoldingItem126) {
  constexpr i32 k_item = sword_familiar_item;
  constexpr i32 k_sword = sword_familiar_relic - model_first_familiar_relic;  // familiar 4
  struct row {
    const char* name;
    i32 right, left;  // held before
    i32 familiar;     // the one switched on
    i32 right_after, left_after;
    i32 returned;  // item 126 back in the inventory
  } rows[] = {
      {"in the right hand", k_item, 12, k_sword, 0, 12, 1},
      {"in the left hand", 13, k_item, k_sword, 13, 0, 1},
      {"in both hands", k_item, k_item, k_sword, 0, 0, 2},
      {"not held", 12, 13, k_sword, 12, 13, 0},
      {"another familiar", k_item, 0, 1, k_item, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    const guest_addr item = item_table() + 52 * k_item;
    const u16 old_attack = guest_read16(item + 8);
    guest_write16(item + 8, 40);
    own_familiars({1, k_sword});
    own_item(k_item, 1);
    hold(r.right, r.left);
    ASSERT_TRUE(open_pause());
    // The Equip tab's hand buttons (stand-ins while that tab builds none).
    ui_item_slot_btn_widget* standins[2] = {};
    for (i32 hand : {0, 1}) {
      if (pause_shared.equip_slot_buttons[3 + hand]) continue;
      standins[hand] = ui_item_slot_btn_widget::create(&model_entry_at(model(), hand), false);
      ui_retain(standins[hand]);
      pause_shared.equip_slot_buttons[3 + hand] = standins[hand];
    }
    const model_entry* shown_before[2] = {pause_shared.equip_slot_buttons[3]->entry,
                                          pause_shared.equip_slot_buttons[4]->entry};
    open_tab(pause_tab_familiars);
    const familiars_tab_view v = familiars_tab();
    const i32 target = r.familiar == k_sword ? 1 : 0;
    if (pause_shared.selected_familiar_button != v.buttons[target]) tap_widget(v.buttons[target]);
    ASSERT_EQ(pause_shared.selected_familiar_button, v.buttons[target]);
    tap_widget(v.toggle);
    EXPECT_EQ(model().active_familiar, model_first_familiar_relic + r.familiar);

    const i32 strength = record_word(record::base) + record_word(record::bonus);
    const i32 attack[2] = {record_word(record::attack_right), record_word(record::attack_left)};
    const i32 before[2] = {r.right, r.left};
    const i32 after[2] = {r.right_after, r.left_after};
    const guest_addr copies = game_addr(game::hand_copies);
    for (i32 hand : {0, 1}) {
      SCOPED_TRACE(hand ? "left" : "right");
      EXPECT_EQ(record_word(record::hands + 4 * hand), after[hand]);
      EXPECT_EQ(model().hands[hand], after[hand]);
      if (before[hand] == k_item && after[hand] == 0) {
        // Recomputed without the item, the guest's copies and the model too.
        EXPECT_EQ(attack[hand], strength);
        EXPECT_EQ(static_cast<i32>(guest_read32(copies + 4 * hand)), 0);
        EXPECT_EQ(pause_shared.equip_slot_buttons[3 + hand]->entry, &model().items[0]);
      } else {
        EXPECT_EQ(pause_shared.equip_slot_buttons[3 + hand]->entry, shown_before[hand]);
      }
    }
    EXPECT_EQ(model().status.attack_right, attack[0]);
    EXPECT_EQ(model().status.attack_left, attack[1]);
    EXPECT_EQ(guest_read8(rec(record::item_counts + k_item)), 1 + r.returned);
    EXPECT_EQ(model().items[k_item].count, 1 + r.returned);

    for (i32 hand : {0, 1})
      if (standins[hand]) {
        pause_shared.equip_slot_buttons[3 + hand] = nullptr;
        ui_release(standins[hand]);
      }
    guest_write16(item + 8, old_attack);
  }
}

// ---- Relics ----

TEST_F(familiars_relics, RelicGridLeavesOutTheFamiliars) {
  struct row {
    const char* name;
    std::vector<i32> owned;  // relics
    std::vector<i32> on;
    std::vector<i32> listed;
  } rows[] = {
      {"relics 0, 2 and 5", {0, 2, 5}, {}, {0, 2, 5}},
      {"familiar relics are never listed", {18, 1, 19, 24, 29, 22}, {1}, {1, 29}},
      {"check marks of the relics switched on", {3, 4, 7, 8}, {4, 8}, {3, 4, 7, 8}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    for (i32 relic : r.owned) set_relic(relic, relic_owned);
    for (i32 relic : r.on) set_relic(relic, relic_owned | relic_on);
    name_descriptions();
    ASSERT_TRUE(open_pause());
    const relics_tab_view v = relics_tab();
    ASSERT_EQ(v.buttons.size(), r.listed.size());
    const size_t n = v.buttons.size();
    const f32 w = pause_shared.familiar_cell_size.x, h = pause_shared.familiar_cell_size.y;
    for (size_t i = 0; i < n; ++i) {
      const ui_relic_slot_btn_widget* b = v.buttons[i];
      const i32 relic = r.listed[i];
      EXPECT_EQ(b->entry, &model().relics[relic]);
      const f32 c = static_cast<f32>(i % 2), rr = static_cast<f32>(i / 2);
      EXPECT_FLOAT_EQ(b->rect.x, (c + 1) * 20 + c * w);
      EXPECT_FLOAT_EQ(b->rect.y, (rr + 1) * 20 + rr * h);
      EXPECT_EQ(b->marker_shown, std::find(r.on.begin(), r.on.end(), relic) != r.on.end() ? 1 : 0);
      EXPECT_EQ(b->selected, i == 0 ? 1 : 0);
      EXPECT_EQ(b->up, i >= 2 ? v.buttons[i - 2] : nullptr);
      EXPECT_EQ(b->down, i + 2 < n ? v.buttons[i + 2] : nullptr);
      EXPECT_EQ(b->left, i % 2 ? v.buttons[i - 1] : nullptr);
      EXPECT_EQ(b->right, i % 2 == 0 && i + 1 < n ? v.buttons[i + 1] : nullptr);
      EXPECT_NE(std::find(v.page->items.begin(), v.page->items.end(), b), v.page->items.end());
    }
    EXPECT_EQ(pause_shared.selected_relic_button, v.buttons[0]);
    EXPECT_EQ(pause_shared.page_focus[pause_page_relics], v.buttons[0]);
    EXPECT_EQ(v.text->text, string_format("relic %d", r.listed[0]));
    const f32 rows_used = static_cast<f32>((n - 1) / 2);
    EXPECT_FLOAT_EQ(v.grid->rect.w, 2 * w + 60);
    EXPECT_FLOAT_EQ(v.grid->rect.h, (rows_used + 2) * 20 + (rows_used + 1) * h);
  }
}

TEST_F(familiars_relics, RelicTapsSelectThenToggle) {
  struct step {
    i32 tap;  // button index, -1 Toggle
    i32 selected;
    std::vector<i32> on;  // relics switched on afterwards
    i32 sound;
  };
  struct row {
    const char* name;
    std::vector<i32> on;  // at the start
    std::vector<step> steps;
  } rows[] = {
      {"first tap selects, second switches on", {}, {{1, 1, {}, k_sound_slot}, {1, 1, {2}, k_sound_valid}}},
      {"Toggle switches the selected one off", {0}, {{-1, 0, {}, k_sound_valid}}},
      {"two relics on at once", {0}, {{2, 2, {0}, k_sound_slot}, {-1, 2, {0, 5}, k_sound_valid}}},
  };
  const std::vector<i32> owned = {0, 2, 5};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    for (i32 relic : owned) set_relic(relic, relic_owned);
    for (i32 relic : r.on) set_relic(relic, relic_owned | relic_on);
    name_descriptions();
    ASSERT_TRUE(open_pause());
    open_tab(pause_tab_relics);
    const relics_tab_view v = relics_tab();
    ASSERT_EQ(v.buttons.size(), owned.size());
    for (size_t k = 0; k < r.steps.size(); ++k) {
      const step& s = r.steps[k];
      SCOPED_TRACE("step " + std::to_string(k));
      const size_t heard = sounds().size();
      if (s.tap < 0)
        tap_widget(v.toggle);
      else
        tap_listed(v.buttons[s.tap]);
      EXPECT_EQ(index_of(v.buttons, pause_shared.selected_relic_button), s.selected);
      for (size_t i = 0; i < owned.size(); ++i) {
        const bool on = std::find(s.on.begin(), s.on.end(), owned[i]) != s.on.end();
        EXPECT_EQ((guest_read8(rec(owned[i])) & relic_on) != 0, on) << "relic " << owned[i];
        EXPECT_EQ((model().relics[owned[i]].state & relic_on) != 0, on);
        EXPECT_EQ(v.buttons[i]->marker_shown, on ? 1 : 0);
        EXPECT_EQ(v.buttons[i]->selected, static_cast<i32>(i) == s.selected ? 1 : 0);
      }
      EXPECT_EQ(v.text->text, string_format("relic %d", owned[static_cast<size_t>(s.selected)]));
      ASSERT_EQ(sounds().size(), heard + 1);
      EXPECT_EQ(sounds().back(), s.sound);
    }
  }
}

// On the familiars and relics pages the pad focus selects as it moves (the
// slot sound, the description); a move without a neighbour does nothing,
// and moving back returns to the button it came from.
TEST_F(familiars_relics, PadFocusSelectsOnBothPages) {
  struct step {
    i32 action;
    i32 focused;  // button index afterwards
    bool heard;   // a slot sound
  };
  struct row {
    const char* name;
    i32 tab;
    std::vector<step> steps;
  } rows[] = {
      {"familiars",
       pause_tab_familiars,
       {{ui_action_right, 1, true},
        {ui_action_right, 1, false},
        {ui_action_down, 3, true},
        {ui_action_left, 2, true},
        {ui_action_up, 0, true},
        {ui_action_up, 0, false},
        {ui_action_down, 2, true},
        {ui_action_right, 3, true},
        {ui_action_left, 2, true}}},
      {"relics",
       pause_tab_relics,
       {{ui_action_down, 2, true},
        {ui_action_right, 3, true},
        {ui_action_up, 1, true},
        {ui_action_left, 0, true},
        {ui_action_left, 0, false}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    own_familiars({0, 1, 2, 3});
    for (i32 relic : {1, 2, 3, 4}) set_relic(relic, relic_owned);
    name_descriptions();
    ASSERT_TRUE(open_pause());
    open_tab(r.tab);
    const std::vector<ui_btn_widget*> buttons = [&] {
      std::vector<ui_btn_widget*> b;
      if (r.tab == pause_tab_familiars)
        for (auto* f : familiars_tab().buttons) b.push_back(f);
      else
        for (auto* f : relics_tab().buttons) b.push_back(f);
      return b;
    }();
    ASSERT_EQ(buttons.size(), 4u);
    const i32 page = r.tab + 2;
    for (size_t k = 0; k < r.steps.size(); ++k) {
      const step& s = r.steps[k];
      SCOPED_TRACE("step " + std::to_string(k));
      const size_t heard = sounds().size();
      pad(s.action);
      ui_btn_widget* want = buttons[static_cast<size_t>(s.focused)];
      EXPECT_EQ(pause_shared.page_focus[page], want);
      EXPECT_EQ(r.tab == pause_tab_familiars ? pause_shared.selected_familiar_button
                                             : pause_shared.selected_relic_button,
                want);
      const ui_label_widget* text = r.tab == pause_tab_familiars ? familiars_tab().text : relics_tab().text;
      const i32 relic = r.tab == pause_tab_familiars ? model_first_familiar_relic + s.focused : 1 + s.focused;
      EXPECT_EQ(text->text, string_format("relic %d", relic));
      EXPECT_EQ(sounds().size(), heard + (s.heard ? 1 : 0));
      if (s.heard && !sounds().empty()) {
        EXPECT_EQ(sounds().back(), k_sound_slot);
      }
    }
    // Nothing was switched on by moving.
    EXPECT_EQ(model().active_familiar, -1);
    for (i32 relic : {1, 2, 3, 4}) EXPECT_EQ(model().relics[relic].state & relic_on, 0);
  }
}

// With a controller, the list follows the focus: a relic below the visible
// part scrolls into view 20 units below the top edge, and moving back up
// past the top scrolls back.
TEST_F(familiars_relics, RelicListScrollsAfterThePadFocus) {
  START_PAUSE_OR_SKIP(en, 1);
  std::vector<i32> owned;
  for (i32 relic = 0; relic < model_relic_count; ++relic)
    if (relic < model_first_familiar_relic || relic >= model_first_familiar_relic + model_familiar_count) {
      set_relic(relic, relic_owned);
      owned.push_back(relic);
    }
  ASSERT_TRUE(open_pause());
  // With a controller the shoulder buttons switch tabs: Equip, then
  // Relics (no spell, no familiar).
  pad(ui_action_page_right);
  pad(ui_action_page_right);
  ASSERT_EQ(pause_shared.current_tab, pause_tab_relics);
  const relics_tab_view v = relics_tab();
  ASSERT_EQ(v.buttons.size(), owned.size());
  ui_main_scroll_group_widget* group = v.group;
  menu_runner_frames(2);
  EXPECT_EQ(group->scroll_pos(), 0u);
  const f32 s = group->effective_scale;
  struct row {
    i32 downs;  // down moves from the top
    bool scrolled;
  };
  i32 at = 0;
  for (const row& r : {row{1, false}, row{2, false}, row{4, true}, row{8, true}}) {
    while (at < r.downs) {
      pad(ui_action_down);
      ++at;
    }
    menu_runner_frames(2);
    SCOPED_TRACE("row " + std::to_string(at));
    const ui_btn_widget* focus = pause_shared.page_focus[pause_page_relics];
    ASSERT_EQ(focus, v.buttons[2 * static_cast<size_t>(at)]);
    const f32 top = static_cast<f32>(group->scroll_pos()) / s;
    if (r.scrolled)
      EXPECT_NEAR(top, focus->rect.y - 20, 1.0f / s);  // whole pixels
    else
      EXPECT_EQ(group->scroll_pos(), 0u);
    // The focused relic is inside the visible part.
    EXPECT_GE(focus->rect.y, top);
    EXPECT_LE(focus->rect.y + focus->rect.h * focus->scale, top + group->rect.h + 0.5f);
  }
  while (at > 0) {
    pad(ui_action_up);
    --at;
  }
  menu_runner_frames(2);
  EXPECT_EQ(group->scroll_pos(), 0u);
}

// Each label of the familiar buttons fits at the tab's measured size
// whatever kind, level and experience it shows, in every language: the
// measuring covers the texts the buttons show (the Japanese kana words of
// two kinds, four-digit experience). So do the relic names and the two
// descriptions.
TEST_F(familiars_relics, MeasuredScalesFitEveryTextTheTabsShow) {
  struct values {
    i32 level, experience;
  };
  const values shown[] = {{1, 0}, {9, 805}, {42, 4177}, {99, 9899}, {99, 9999}};
  for (i32 language : {ja, en, fr, es, de, it}) {
    SCOPED_TRACE("language " + std::to_string(language));
    START_PAUSE_OR_SKIP(language);
    game_state_model& m = model();
    game_state_model_refresh(m);
    for (shared_text_scale* r : {&familiar_name_scale(), &familiar_level_scale(), &familiar_text_scale(),
                                 &relic_name_scale(), &relic_text_scale()})
      r->dirty = 1;
    pause_shared.measuring = 1;
    init_familiars_menu();
    init_relics_menu();
    pause_shared.measuring = 0;
    for (shared_text_scale* r : {&familiar_name_scale(), &familiar_level_scale(), &familiar_text_scale(),
                                 &relic_name_scale(), &relic_text_scale()}) {
      EXPECT_EQ(r->dirty, 0);
      EXPECT_GT(r->scale, 0.0f);
    }
    const auto fits = [](ui_label_widget* l, f32 size) {
      l->set_font_scale(size);
      l->update();
      EXPECT_GE(l->drawn_font_size, size * 0.999f) << l->text;
    };
    for (u8 kind = 0; kind < model_familiar_count; ++kind)
      for (const values& v : shown) {
        model_familiar f;
        f.kind = kind;
        f.level = v.level;
        f.experience = v.experience;
        ui_familiar_slot_btn_widget* b = ui_familiar_slot_btn_widget::create(&f);
        fits(b->name_label, familiar_name_scale().scale);
        fits(b->level_label, familiar_level_scale().scale);
        fits(b->experience_label, familiar_level_scale().scale);
      }
    for (const model_entry& r : m.relics) {
      if (r.familiar >= 0) continue;
      ui_relic_slot_btn_widget* b = ui_relic_slot_btn_widget::create(&r);
      fits(b->name_label, relic_name_scale().scale);
    }
  }
}

// The tabs' labels take the shared sizes the menu's measuring gives.
TEST_F(familiars_relics, ButtonsAndDescriptionsTakeTheSharedSizes) {
  START_PAUSE_OR_SKIP(en);
  own_familiars({0, 5});
  set_relic(2, relic_owned);
  ASSERT_TRUE(open_pause());
  const familiars_tab_view f = familiars_tab();
  ASSERT_EQ(f.buttons.size(), 2u);
  for (const ui_familiar_slot_btn_widget* b : f.buttons) {
    EXPECT_EQ(b->name_label->font_size, familiar_name_scale().scale);
    EXPECT_EQ(b->level_label->font_size, familiar_level_scale().scale);
    EXPECT_EQ(b->experience_label->font_size, familiar_level_scale().scale);
  }
  EXPECT_EQ(f.text->font_size, familiar_text_scale().scale);
  EXPECT_EQ(f.toggle->label->font_size, valid_btn_text_scale().scale);
  const relics_tab_view r = relics_tab();
  ASSERT_EQ(r.buttons.size(), 1u);
  EXPECT_EQ(r.buttons[0]->name_label->font_size, relic_name_scale().scale);
  EXPECT_EQ(r.text->font_size, relic_text_scale().scale);
  EXPECT_EQ(r.toggle->label->font_size, valid_btn_text_scale().scale);
  // The description boxes run from 20 units inside the footer to Toggle's
  // left edge, as high as the footer.
  for (const auto& [text, toggle] : {std::pair{f.text, f.toggle}, std::pair{r.text, r.toggle}}) {
    const ui_widget* footer = text->parent;
    ASSERT_EQ(toggle->parent, footer);
    EXPECT_FLOAT_EQ(text->rect.x, 20);
    EXPECT_FLOAT_EQ(text->rect.x + text->max_size.x, footer->rect.w + toggle->rect.x - toggle->rect.w);
    EXPECT_FLOAT_EQ(text->max_size.y, footer->rect.h);
  }
}

// The two tabs against their golden pictures, in English and Japanese.
TEST_F(familiars_relics, GoldenTabs) {
  struct row {
    const char* name;
    i32 tab;
  } rows[] = {{"familiars", pause_tab_familiars}, {"relics", pause_tab_relics}};
  for (const row& r : rows)
    for (i32 language : {en, ja}) {
      const std::string name = std::string("pause_") + r.name + (language == ja ? "_ja" : "_en") + ".png";
      SCOPED_TRACE(name);
      START_PAUSE_OR_SKIP(language);
      own_familiars({0, 2, 4, 5}, 2);
      for (i32 relic : {0, 3, 6, 9, 12}) set_relic(relic, relic_owned);
      set_relic(6, relic_owned | relic_on);
      ASSERT_TRUE(open_pause());
      open_tab(r.tab);
      menu_runner_frames(3);
      shot(name);
    }
}

}  // namespace
