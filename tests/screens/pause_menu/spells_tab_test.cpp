// The Spells tab of the pause menu on the fixture game: the command texts,
// the rows of the known spells and how a row is selected.
#include <string>
#include <vector>

#include "screens/pause_menu/pause_tabs_fixture.h"
#include "screens/pause_menu/spells_tab.h"

namespace {

TEST(SpellCommandText, AttackAfterTheCommandJumpAroundTheLastSlot) {
  // The UI texts are not loaded here: the bracketed words are the table's.
  const std::string attack = ui_text(123), jump = ui_text(124);
  for (i32 slot = 0; slot < 7; ++slot) EXPECT_EQ(spell_command_text("cmd", slot), "cmd + [" + attack + "]");
  EXPECT_EQ(spell_command_text("cmd", 7), "[" + jump + "] + cmd + [" + jump + "]");
}

TEST_F(pause_tabs, SpellRowsForKnownSpellsOnlyTheFirstSelectedSilently) {
  START_PAUSE_OR_SKIP(en);
  know_spell(5);
  know_spell(2);
  ASSERT_TRUE(open_pause());
  model().spells[5].mp_cost = 5;
  ASSERT_TRUE(reopen_pause());  // rows built from the model as it is now
  go_to_tab(pause_tab_spells);
  const auto rows = spells_rows();
  ASSERT_EQ(rows.size(), 2u);
  // Slot order, the first known spell selected and described.
  EXPECT_EQ(spells_selected_row(), rows[0]);
  EXPECT_EQ(spells_description_label()->text, model().spells[2].description);
  EXPECT_EQ(rows[0]->select_box->visible, 1);
  EXPECT_EQ(rows[1]->select_box->visible, 0);
  EXPECT_EQ(pause_shared.page_focus[pause_page_spells], rows[0]);
  EXPECT_EQ(rows[0]->down, rows[1]);
  EXPECT_EQ(rows[1]->up, rows[0]);
  EXPECT_EQ(rows[0]->up, nullptr);
  EXPECT_EQ(rows[1]->down, nullptr);
  // Each row: name, command, cost.
  struct row {
    i32 slot;
  } slots[] = {{2}, {5}};
  for (size_t i = 0; i < 2; ++i) {
    const std::vector<ui_widget*>& cells = rows[i]->content->children;
    ASSERT_EQ(cells.size(), 3u);
    const model_spell& s = model().spells[slots[i].slot];
    EXPECT_EQ(static_cast<ui_label_widget*>(cells[0])->text, s.name);
    EXPECT_NE(dynamic_cast<ui_spell_label_widget*>(cells[1]), nullptr);
    EXPECT_EQ(static_cast<ui_label_widget*>(cells[1])->text, spell_command_text(s.command, slots[i].slot));
    EXPECT_EQ(static_cast<ui_label_widget*>(cells[2])->text, "MP " + std::to_string(s.mp_cost));
  }
  EXPECT_EQ(static_cast<ui_label_widget*>(rows[1]->content->children[2])->text, "MP 5");
  EXPECT_TRUE(sounds().empty());
}

TEST_F(pause_tabs, SpellSelectionFollowsPointerAndFocusSilentlyAndATapSounds) {
  START_PAUSE_OR_SKIP(en);
  for (i32 slot : {0, 3, 7}) know_spell(slot);
  ASSERT_TRUE(open_pause());
  go_to_tab(pause_tab_spells);
  const auto rows = spells_rows();
  ASSERT_EQ(rows.size(), 3u);
  menu_runner_frames(1);
  // The pointer over the third row.
  const ui_widget* third = rows[2];
  menu_runner_pointer(static_cast<i32>(third->bounds.x + third->bounds.w / 2),
                      static_cast<i32>(third->bounds.y + third->bounds.h / 2), false);
  menu_runner_frames(2);
  EXPECT_EQ(spells_selected_row(), rows[2]);
  EXPECT_EQ(spells_description_label()->text, model().spells[7].description);
  EXPECT_EQ(rows[0]->select_box->visible, 0);
  EXPECT_TRUE(sounds().empty());
  // A tap on the first row: the slot sound once.
  tap_widget(rows[0]);
  EXPECT_EQ(spells_selected_row(), rows[0]);
  EXPECT_EQ(sounds(), std::vector<i32>{4});
  // The pad focus moves the selection without a sound.
  menu_runner_pointer(0, 0, false);
  menu_force_joystick_mode(1);
  menu_runner_frames(1);
  menu_runner_action(ui_action_down);
  menu_runner_frames(2);
  EXPECT_EQ(pause_shared.page_focus[pause_page_spells], rows[1]);
  EXPECT_EQ(spells_selected_row(), rows[1]);
  EXPECT_EQ(spells_description_label()->text, model().spells[3].description);
  EXPECT_EQ(sounds(), std::vector<i32>{4});
}

}  // namespace
