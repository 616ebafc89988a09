// The Familiars tab of the pause menu on the fixture game: the grid built
// from the owned familiars, selecting and toggling with their sounds, and
// the sword familiar that takes item 126 out of the hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/pause_menu/familiars_relics_fixture.h"

namespace {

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

}  // namespace
