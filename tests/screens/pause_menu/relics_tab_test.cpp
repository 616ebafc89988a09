// The Relics tab of the pause menu on the fixture game: the grid of the
// owned relics without the familiars, selecting and toggling with their
// sounds, and the list scrolling after the pad focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/pause_menu/familiars_relics_fixture.h"

namespace {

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

// With a controller, the list follows the focus: whenever the focused
// relic's bottom lies below the group's height (every row from the fifth
// on), or its top above the scroll offset, the list scrolls to 20 units
// above it, so that moving down the lower rows keeps the focus near the top
// edge; the upper rows leave the list at the top.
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
  ASSERT_EQ(v.buttons.size(), 23u);  // 12 rows
  ui_main_scroll_group_widget* group = v.group;
  menu_runner_frames(2);
  EXPECT_EQ(group->scroll_pos(), 0u);
  const f32 s = group->effective_scale;
  const f32 cell_h = pause_shared.familiar_cell_size.y;
  const auto row_y = [&](i32 r) { return (r + 1) * 20.0f + r * cell_h; };
  // The rows below: the fourth row ends inside the group, the fifth below.
  ASSERT_LE(row_y(3) + cell_h, group->rect.h);
  ASSERT_GT(row_y(4) + cell_h, group->rect.h);
  // The offset that brings row r's top 20 units below the top edge, or as
  // far as the list goes; -1 for the top of the list.
  const f32 end = v.grid->rect.h - group->rect.h;
  const auto offset_for = [&](i32 r) {
    const f32 request = r < 0 ? 0.0f : static_cast<f32>(static_cast<u32>(row_y(r) - 20));
    return static_cast<u32>(s * std::min(request, end));
  };
  struct step {
    i32 move;  // ui_action_down or ui_action_up
    i32 row;   // of the focus afterwards
    i32 top;   // the row the list shows at its top, -1 none
  };
  const i32 d = ui_action_down, u = ui_action_up;
  const step steps[] = {
      {d, 1, -1},  {d, 2, -1}, {d, 3, -1}, {d, 4, 4},  {d, 5, 5},  {d, 6, 6},  {d, 7, 7},  {d, 8, 8},
      {d, 9, 9},   {d, 10, 10}, {d, 11, 11}, {u, 10, 10}, {u, 9, 9},  {u, 8, 8},  {u, 7, 7},  {u, 6, 6},
      {u, 5, 5},   {u, 4, 4},  {u, 3, 3},  {u, 2, 2},  {u, 1, 1},  {u, 0, -1},
  };
  for (const step& st : steps) {
    pad(st.move);
    menu_runner_frames(2);
    SCOPED_TRACE(std::string(st.move == d ? "down" : "up") + " to row " + std::to_string(st.row));
    const ui_btn_widget* focus = pause_shared.page_focus[pause_page_relics];
    ASSERT_EQ(focus, v.buttons[2 * static_cast<size_t>(st.row)]);
    EXPECT_EQ(group->scroll_pos(), offset_for(st.top));
  }
}

}  // namespace
