// The Status, Spells and System tabs of the pause and status menu and the
// cloak colour editor, on the fixture game.
#include <filesystem>
#include <string>
#include <vector>

#include "screens/pause_fixture.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/ui_text.h"
#include "shell/achievements/achievements.h"
#include "ui/widgets/wrap_label.h"

namespace {

// Drives the pause menu as a player would and checks what comes out: widget texts, focus links,
// page visibility, recorded sounds, guest memory and pictures. The fixture tests first start the
// fixture game, then put values, spells or equipment into it, and then open the menu, whose
// widgets and model the later steps read. The helpers below move to a tab or into the cloak editor
// and turn widgets into plain strings, so that whole columns can be compared at once. The editor's
// sliders and the tests share one colour array in the model, while the game's own colours sit in
// guest memory and are read separately.
class pause_tabs : public pause_fixture {
 protected:
  // Children that are not labels are skipped, so a gap adds no entry and the result can be shorter
  // than the column. Texts keep the order of the children.
  static std::vector<std::string> column_texts(const ui_col_container_widget* column) {
    std::vector<std::string> texts;
    for (const ui_widget* w : column->children)
      if (auto* l = dynamic_cast<const ui_label_widget*>(w)) texts.push_back(l->text);
    return texts;
  }
  // Goes to tab k with the shoulder buttons.
  static void go_to_tab(i32 k) {
    // The loop is bounded by the tab count, so a menu that refuses to switch ends at the assertion
    // below instead of hanging the test. One action is sent per frame; if the tab is already
    // current, nothing is sent.
    for (i32 n = 0; n < pause_tab_count && pause_shared.current_tab != k; ++n) {
      menu_runner_action(pause_shared.current_tab < k ? ui_action_page_right : ui_action_page_left);
      menu_runner_frames(1);
    }
    // A fatal assertion in a helper returns from the helper alone, so the calling test still runs
    // its next line after a failure here.
    ASSERT_EQ(pause_shared.current_tab, k);
  }
  // Needs a cloak button on the System tab, which is there when item 55 or 50 is owned or worn
  // before the menu opens. Opening leaves one sound in the list, which the callers count.
  static void open_cloak_editor() {
    go_to_tab(pause_tab_system);
    ASSERT_NE(pause_system().cloak, nullptr);
    tap_widget(pause_system().cloak);
    ASSERT_EQ(pause_input_page_id(), pause_page_cloak);
  }
  // Keeps the order of the button list, so comparing the result checks the order of the buttons as
  // well as their texts.
  static std::vector<std::string> button_texts() {
    std::vector<std::string> texts;
    for (const ui_main_btn_widget* b : pause_system().buttons) texts.push_back(b->label->text);
    return texts;
  }
  // The colours are consecutive 4-byte words: 0 to 2 are the exterior's red, green and blue, 3 to
  // 5 the lining's. For k = 3 the word is read 12 bytes in.
  static i32 guest_colour(i32 k) {
    return static_cast<i32>(guest_read32(game_addr(game::window_colours) + 4 * static_cast<u32>(k)));
  }
};

// ---- Status ---------------------------------------------------------------

TEST_F(pause_tabs, StatusShowsTheModelsValuesBesideTheirLabels) {
  START_PAUSE_OR_SKIP(en);
  // Covers a zero, a positive and a negative bonus. On a base of 12 they must show as "12", "12+3"
  // and "12-3", so a zero bonus adds no sign.
  const i32 bonuses[4] = {0, 3, -3, 0};
  for (u32 n = 0; n < 4; ++n) {
    set_record_word(record::base + 4 * n, 12);
    set_record_word(record::bonus + 4 * n, bonuses[n]);
  }
  // Single digits show the padding: minutes and seconds take two digits and hours do not, giving
  // "1:02:03".
  set_record_word(record::hours, 1);
  set_record_word(record::minutes, 2);
  set_record_word(record::seconds, 3);
  // Six words in a row from here hold current and maximum HP, then hearts, then MP. The page shows
  // MP before hearts, so the expected rows are not in record order.
  set_record_word(record::hp, 50);
  set_record_word(record::hp + 4, 80);
  set_record_word(record::hp + 8, 7);  // hearts
  set_record_word(record::hp + 12, 30);
  set_record_word(record::hp + 16, 4);  // MP
  set_record_word(record::hp + 20, 20);
  set_record_word(record::level, 5);
  set_record_word(record::experience, 321);
  set_record_word(record::gold, 999);
  // 942 rooms explored, 2000 enemies beaten.
  guest_write32(game_addr(game::room_counter), 942);
  set_record_word(record::kills, 2000);
  // The three values differ, so a mix-up between right, left and defence would show in the column.
  set_record_word(record::attack_right, 14);
  set_record_word(record::attack_left, 3);
  set_record_word(record::defence, 8);
  ASSERT_TRUE(open_pause());

  const auto tables = status_tables();
  struct row {
    const char* name;
    std::vector<std::string> labels, values;
  } rows[] = {
      // The name row's value is a gap, not an empty label.
      {"top left", {"TAVREL", ui_text(48), ui_text(42)}, {"5", get_stat_text(model(), stat_condition)}},
      {"bottom left",
       {ui_text(49), ui_text(50), ui_text(51), ui_text(52), ui_text(53), ui_text(54)},
       {"321", get_stat_text(model(), stat_next), "999", "942", "2000", "1:02:03"}},
      {"top right", {ui_text(55), ui_text(56), ui_text(57)}, {"50/80", "4/20", "7/30"}},
      // "ATT" is added to the label column before "R".
      {"bottom right",
       {ui_text(58), ui_text(59), ui_text(60), ui_text(61), ui_text(64), ui_text(66), ui_text(65),
        ui_text(67)},
       {"12", "12+3", "12-3", "12", "14", "3", "8"}},
  };
  // Tables come in the order top left, bottom left, top right, bottom right. In the last one the
  // label column has eight texts and the value column seven, because "ATT" has no value of its
  // own.
  for (size_t t = 0; t < 4; ++t) {
    SCOPED_TRACE(rows[t].name);
    ASSERT_NE(tables[t], nullptr);
    EXPECT_EQ(column_texts(tables[t]->columns[0]), rows[t].labels);
    EXPECT_EQ(column_texts(tables[t]->columns[1]), rows[t].values);
  }
  // The labels above are looked up with the same text function on the expected side, so a changed
  // text would go unnoticed there. These two literals pin the wording itself.
  EXPECT_EQ(std::string(ui_text(52)), "ROOMS");
  EXPECT_EQ(std::string(ui_text(53)), "KILLS");

  // The kept value labels: condition, HP, MP, HEART, STR to DEF.
  const std::vector<std::string> kept = {get_stat_text(model(), stat_condition),
                                         "50/80",
                                         "4/20",
                                         "7/30",
                                         "12",
                                         "12+3",
                                         "12-3",
                                         "12",
                                         "14",
                                         "3",
                                         "8"};
  // The index is the position in the shared label array, so the order of the list matters: 0 is
  // the condition, 4 the first attribute and 10 the defence.
  for (size_t k = 0; k < kept.size(); ++k) {
    ASSERT_NE(pause_shared.status_value_labels[k], nullptr) << k;
    EXPECT_EQ(pause_shared.status_value_labels[k]->text, kept[k]) << k;
  }
  // The page holds no focus of its own.
  EXPECT_EQ(pause_shared.page_focus[pause_page_status], pause_resume_button());
}

TEST_F(pause_tabs, TheAttackLabelsStandBesideAtt) {
  START_PAUSE_OR_SKIP(en);
  ASSERT_TRUE(open_pause());
  // Table 3 is the bottom right one, and its column 0 holds the labels.
  const ui_col_container_widget* labels = status_tables()[3]->columns[0];
  const ui_widget *att = nullptr, *r = nullptr, *l = nullptr;
  for (const ui_widget* w : labels->children) {
    // The cast is unchecked, so this column must hold nothing but label widgets.
    const std::string& t = static_cast<const ui_label_widget*>(w)->text;
    if (t == ui_text(64)) att = w;
    if (t == ui_text(66)) r = w;
    if (t == ui_text(65)) l = w;
  }
  // The labels are found by text, so a missing one leaves its pointer null and has to stop the
  // test before the positions are read.
  ASSERT_TRUE(att && r && l);
  EXPECT_EQ(r->rect.x, 160);
  EXPECT_EQ(l->rect.x, 160);
  EXPECT_EQ(att->rect.x, 0);
  // Between the R and L rows.
  EXPECT_EQ(att->rect.y, r->rect.y + 32.5f);
  // R and L are 65 apart, so the 32.5 checked above puts ATT exactly halfway between them.
  EXPECT_EQ(l->rect.y, r->rect.y + 65);
}

// The name is a fixed string in all three languages, while the label after it must follow the
// language.
TEST_F(pause_tabs, TheNameRowIsTheSameInEveryLanguage) {
  for (i32 language : {ja, fr, de}) {
    SCOPED_TRACE(language);
    START_PAUSE_OR_SKIP(language);
    ASSERT_TRUE(open_pause());
    const auto labels = column_texts(status_tables()[0]->columns[0]);
    // Has to be fatal, since the next lines index into the list.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "TAVREL");
    EXPECT_EQ(labels[1], ui_text_in(48, language));
    EXPECT_EQ(column_texts(status_tables()[0]->columns[1]).size(), 2u);
    // Called by hand so that the next pass can start a fresh game. The test framework calls it
    // again after the body, so it must tolerate running twice in a row.
    TearDown();
  }
}

// ---- Spells ---------------------------------------------------------------

TEST(SpellCommandText, AttackAfterTheCommandJumpAroundTheLastSlot) {
  // The UI texts are not loaded here: the bracketed words are the table's.
  const std::string attack = ui_text(123), jump = ui_text(124);
  // Slots 0 to 6 share one form, with the attack after the command. Slot 7 drops the attack and
  // puts the jump on both sides.
  for (i32 slot = 0; slot < 7; ++slot) EXPECT_EQ(spell_command_text("cmd", slot), "cmd + [" + attack + "]");
  EXPECT_EQ(spell_command_text("cmd", 7), "[" + jump + "] + cmd + [" + jump + "]");
}

// The spells are learned as 5 then 2 but expected as 2 then 5, which shows that rows follow the
// slot and not the order of learning.
TEST_F(pause_tabs, SpellRowsForKnownSpellsOnlyTheFirstSelectedSilently) {
  START_PAUSE_OR_SKIP(en);
  know_spell(5);
  know_spell(2);
  ASSERT_TRUE(open_pause());
  // Set after the first opening, whose rows are already built, so the menu has to be reopened for
  // the second row to read "MP 5".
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
  // The focus links form a plain chain without wrapping: the first row has nothing above it and
  // the last nothing below.
  EXPECT_EQ(rows[0]->down, rows[1]);
  EXPECT_EQ(rows[1]->up, rows[0]);
  EXPECT_EQ(rows[0]->up, nullptr);
  EXPECT_EQ(rows[1]->down, nullptr);
  // Each row: name, command, cost.
  struct row {
    // The spell slot expected at each row position, used to find the matching model entry.
    i32 slot;
  } slots[] = {{2}, {5}};
  for (size_t i = 0; i < 2; ++i) {
    const std::vector<ui_widget*>& cells = rows[i]->content->children;
    ASSERT_EQ(cells.size(), 3u);
    const model_spell& s = model().spells[slots[i].slot];
    EXPECT_EQ(static_cast<ui_label_widget*>(cells[0])->text, s.name);
    // Checks the real type of the command cell, which is a special label; the next line reads it
    // through the plain label type.
    EXPECT_NE(dynamic_cast<ui_spell_label_widget*>(cells[1]), nullptr);
    EXPECT_EQ(static_cast<ui_label_widget*>(cells[1])->text, spell_command_text(s.command, slots[i].slot));
    EXPECT_EQ(static_cast<ui_label_widget*>(cells[2])->text, "MP " + std::to_string(s.mp_cost));
  }
  EXPECT_EQ(static_cast<ui_label_widget*>(rows[1]->content->children[2])->text, "MP 5");
  // The list is still empty although the tab was changed and a row was selected, so neither may
  // play a sound.
  EXPECT_TRUE(sounds().empty());
}

TEST_F(pause_tabs, SpellSelectionFollowsPointerAndFocusSilentlyAndATapSounds) {
  START_PAUSE_OR_SKIP(en);
  // Slots 0, 3 and 7 become rows 0, 1 and 2, so a row index and a spell index must not be swapped
  // in the checks below.
  for (i32 slot : {0, 3, 7}) know_spell(slot);
  ASSERT_TRUE(open_pause());
  go_to_tab(pause_tab_spells);
  const auto rows = spells_rows();
  ASSERT_EQ(rows.size(), 3u);
  menu_runner_frames(1);
  // The pointer over the third row.
  const ui_widget* third = rows[2];
  // Points at the middle of the row without pressing, so a change of selection comes from hovering
  // alone.
  menu_runner_pointer(static_cast<i32>(third->bounds.x + third->bounds.w / 2),
                      static_cast<i32>(third->bounds.y + third->bounds.h / 2), false);
  menu_runner_frames(2);
  EXPECT_EQ(spells_selected_row(), rows[2]);
  EXPECT_EQ(spells_description_label()->text, model().spells[7].description);
  // Moving the selection must also hide the box of the row that had it before.
  EXPECT_EQ(rows[0]->select_box->visible, 0);
  EXPECT_TRUE(sounds().empty());
  // A tap on the first row: the slot sound once.
  tap_widget(rows[0]);
  EXPECT_EQ(spells_selected_row(), rows[0]);
  // Compares the whole list, so it also proves that the earlier hover added nothing.
  EXPECT_EQ(sounds(), std::vector<i32>{4});
  // The pad focus moves the selection without a sound.
  menu_runner_pointer(0, 0, false);
  // Switches to pad control, with the pointer already moved off the rows so that hovering does not
  // compete with the focus.
  menu_force_joystick_mode(1);
  menu_runner_frames(1);
  menu_runner_action(ui_action_down);
  menu_runner_frames(2);
  // One step down from the tapped first row reaches the second, which is slot 3.
  EXPECT_EQ(pause_shared.page_focus[pause_page_spells], rows[1]);
  EXPECT_EQ(spells_selected_row(), rows[1]);
  EXPECT_EQ(spells_description_label()->text, model().spells[3].description);
  EXPECT_EQ(sounds(), std::vector<i32>{4});
}

// ---- System ---------------------------------------------------------------

TEST_F(pause_tabs, SystemButtonsFollowTheCloaksOwnedOrWorn) {
  const std::vector<std::string> without = {ui_text_in(105, en), ui_text_in(11, en), ui_text_in(107, en)};
  std::vector<std::string> with = {ui_text_in(70, en)};
  // The cloak button goes in front of the other three, whose order stays the same.
  with.insert(with.end(), without.begin(), without.end());
  struct row {
    const char* name;
    i32 owned, worn;  // equipment index, -1 none
    bool cloak;
  } rows[] = {
      {"neither cloak", -1, -1, false},    {"colour cloak owned", 55, -1, true},
      {"colour cloak worn", -1, 55, true}, {"reversible owned", 50, -1, true},
      {"reversible worn", -1, 50, true},   {"another cloak worn", -1, 49, false},
  };
  // Items 55 and 50 bring up the button whether owned or worn. Item 49 is also a cloak but must
  // not, so wearing just any cloak is not enough.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    START_PAUSE_OR_SKIP(en);
    // -1 means the case does not use this way of having the cloak, so the call is skipped.
    if (r.owned >= 0) own_equipment(r.owned, 1);
    if (r.worn >= 0) wear(2, r.worn);
    ASSERT_TRUE(open_pause());
    EXPECT_EQ(button_texts(), r.cloak ? with : without);
    const auto& buttons = pause_system().buttons;
    EXPECT_EQ(pause_shared.page_focus[pause_page_system], buttons.front());
    for (size_t i = 0; i < buttons.size(); ++i) {
      // The first button has no upper neighbour and the last no lower one, with three buttons as
      // well as with four.
      EXPECT_EQ(buttons[i]->up, i ? buttons[i - 1] : nullptr);
      EXPECT_EQ(buttons[i]->down, i + 1 < buttons.size() ? buttons[i + 1] : nullptr);
    }
    // Having the cloak button must not show the editor; it stays hidden until the button is
    // tapped.
    EXPECT_FALSE(pause_page_visible(pause_page_cloak));
    TearDown();
  }
}

TEST_F(pause_tabs, TimeAttackAndSettingsOpenOverTheMenuOnTheNextFrame) {
  struct row {
    i32 button;  // 0 time attack, 1 settings
    i32 screen;
  } rows[] = {{0, ui_screen_time_attack}, {1, ui_screen_settings}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.screen);
    START_PAUSE_OR_SKIP(en);
    ASSERT_TRUE(open_pause());
    go_to_tab(pause_tab_system);
    ui_btn_widget* b = r.button == 0 ? pause_system().time_attack : pause_system().settings;
    // Taps at the button's centre and runs the frames separately, so that the state between the
    // tap and the new screen can be checked.
    menu_runner_tap(static_cast<i32>(b->bounds.x + b->bounds.w / 2),
                    static_cast<i32>(b->bounds.y + b->bounds.h / 2));
    menu_runner_frames(2);
    EXPECT_EQ(ui_pending_screen(), nullptr);  // appended, not yet run
    menu_runner_frames(2);
    ASSERT_NE(ui_current_screen(), nullptr);
    EXPECT_EQ(ui_current_screen()->screen_id, r.screen);
    // The pause menu stays on the stack under the new screen instead of being closed.
    EXPECT_EQ(ui_screen_stack().back()->screen_id, ui_screen_pause_status);
    EXPECT_EQ(sounds(), std::vector<i32>{1});
    TearDown();
  }
}

TEST_F(pause_tabs, QuitGameWritesTheSnapshotAndAchievementsThenTheMainMenu) {
  START_PAUSE_OR_SKIP(en, 0, true);
  // File names are appended directly, so the directory must end with a separator.
  const std::string dir = menu_runner_save_dir();
  // Old files are removed first, so that finding them afterwards proves that quitting wrote them.
  // Removing a file that does not exist is not an error.
  std::filesystem::remove(dir + "auto.sav");
  std::filesystem::remove(dir + "klvr_achievements.data");
  ASSERT_TRUE(open_pause());
  go_to_tab(pause_tab_system);
  tap_widget(pause_system().quit);
  EXPECT_TRUE(std::filesystem::exists(dir + "auto.sav"));
  EXPECT_TRUE(std::filesystem::exists(dir + "klvr_achievements.data"));
  ASSERT_NE(ui_current_screen(), nullptr);
  EXPECT_EQ(ui_current_screen()->screen_id, ui_screen_main_menu);
  // Quitting leaves nothing underneath, unlike the time attack and settings screens, which keep
  // the pause menu on the stack.
  EXPECT_TRUE(ui_screen_stack().empty());
  EXPECT_EQ(pause_status_menu_window(), nullptr);  // the menu closed
  EXPECT_EQ(sounds(), std::vector<i32>{1});
}

// ---- Cloak colour editor --------------------------------------------------

TEST_F(pause_tabs, OnlyTheReversibleCloakShowsTheCheckboxWithoutSliders) {
  START_PAUSE_OR_SKIP(en);
  wear(2, 50);
  ASSERT_TRUE(open_pause());
  // The editor's widgets exist as soon as the menu is open, so they can be checked without
  // entering the editor.
  const pause_system_view v = pause_system();
  // The slider entries are still present without cloak 55 but hold null, so code that walks them
  // has to check.
  for (ui_custom_slider_widget* s : v.sliders) EXPECT_EQ(s, nullptr);
  ASSERT_NE(v.reverse_cloak_checkbox, nullptr);
  EXPECT_EQ(v.reverse_cloak_checkbox->label->text, model().equipment[50].name);
  EXPECT_EQ(v.reverse_cloak_checkbox->checked, get_game_option() ? 1 : 0);
  // With no sliders the checkbox takes their place as the first focus and has nothing above it.
  EXPECT_EQ(pause_shared.page_focus[pause_page_cloak], v.reverse_cloak_checkbox);
  EXPECT_EQ(v.reverse_cloak_checkbox->up, nullptr);
  EXPECT_EQ(v.reverse_cloak_checkbox->down, v.apply);
  EXPECT_EQ(v.apply->up, v.reverse_cloak_checkbox);
  // Cancel stands to the left of Apply, and going up from either leads to the checkbox.
  EXPECT_EQ(v.apply->left, v.cancel);
  EXPECT_EQ(v.cancel->up, v.reverse_cloak_checkbox);
  EXPECT_EQ(v.cancel->right, v.apply);
}

TEST_F(pause_tabs, CloakEditorOpensOverTheSystemPageAndHidesTheTabs) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  own_equipment(50, 1);
  ASSERT_TRUE(open_pause());
  const pause_system_view v = pause_system();
  for (ui_custom_slider_widget* s : v.sliders) ASSERT_NE(s, nullptr);
  // Lining red, green, blue, exterior red, green, blue, top to bottom.
  for (size_t i = 0; i + 1 < v.sliders.size(); ++i) EXPECT_EQ(v.sliders[i]->down, v.sliders[i + 1]);
  EXPECT_EQ(v.sliders.back()->down, v.reverse_cloak_checkbox);
  EXPECT_EQ(v.reverse_cloak_checkbox->up, v.sliders.back());
  EXPECT_EQ(v.apply->up, v.reverse_cloak_checkbox);
  EXPECT_EQ(pause_shared.page_focus[pause_page_cloak], v.sliders[0]);
  for (i32 c = 0; c < 3; ++c) {
    // Compares addresses, not values: a slider works directly on the model's colour. The halves
    // are crossed, since the lining comes first on screen but second in the model: slider 1 is
    // colour 4 and slider 4 is colour 1.
    EXPECT_EQ(v.sliders[c]->slider()->value, &model().cloak_colours[3 + c]);
    EXPECT_EQ(v.sliders[3 + c]->slider()->value, &model().cloak_colours[c]);
  }
  open_cloak_editor();
  EXPECT_TRUE(pause_page_visible(pause_page_cloak));
  EXPECT_FALSE(pause_page_visible(pause_page_system));
  EXPECT_FALSE(pause_page_visible(pause_page_tabs));
  EXPECT_EQ(sounds(), std::vector<i32>{1});
  // The tabs cannot be switched while the editor is open.
  menu_runner_action(ui_action_page_left);
  menu_runner_frames(1);
  // On the System page the same action would move to the tab on the left; here neither the tab nor
  // the input page may change.
  EXPECT_EQ(pause_shared.current_tab, pause_tab_system);
  EXPECT_EQ(pause_input_page_id(), pause_page_cloak);
}

TEST_F(pause_tabs, HeldLeftAndRightStepTheFocusedSliderOnlyInTheEditor) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  ASSERT_TRUE(open_pause());
  go_to_tab(pause_tab_system);
  // A reference into the model, so the later checks see what the slider writes without reading it
  // again.
  f32& lining_red = model().cloak_colours[3];
  lining_red = 100;
  // On the System page the held directions do nothing.
  menu_runner_action(ui_action_right_held);
  menu_runner_frames(1);
  EXPECT_EQ(lining_red, 100);
  open_cloak_editor();
  // One held action moves the colour by one, so three of them take 100 to 103. They reach lining
  // red because the first slider has the focus when the editor opens.
  for (i32 n = 0; n < 3; ++n) {
    menu_runner_action(ui_action_right_held);
    menu_runner_frames(1);
  }
  EXPECT_EQ(lining_red, 103);
  menu_runner_action(ui_action_left_held);
  menu_runner_frames(1);
  EXPECT_EQ(lining_red, 102);
  // The focus on a button: nothing.
  pause_shared.page_focus[pause_page_cloak] = pause_system().apply;
  // With the focus on Apply there is no slider to step, so the value has to stay at 102.
  menu_runner_action(ui_action_left_held);
  menu_runner_frames(1);
  EXPECT_EQ(lining_red, 102);
}

TEST_F(pause_tabs, SlidersTintBothPreviewsAtOnceAndCancelRestoresTheColours) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  own_equipment(50, 1);
  const i32 guest_before[6] = {1, 2, 3, 4, 5, 6};
  // Six different values make a swapped channel visible. The model holds them times eight, so 1 to
  // 6 become 8 to 48.
  for (i32 k = 0; k < 6; ++k)
    guest_write32(game_addr(game::window_colours) + 4 * static_cast<u32>(k),
                  static_cast<u32>(guest_before[k]));
  ASSERT_TRUE(open_pause());
  const f32 model_before[6] = {8, 16, 24, 32, 40, 48};
  for (i32 k = 0; k < 6; ++k) ASSERT_EQ(model().cloak_colours[k], model_before[k]);
  // Read instead of set, so the checks are written relative to it and hold for either starting
  // value.
  const bool option_before = get_game_option();
  open_cloak_editor();
  // The same widget pointers are used again after Cancel and a second opening, so the editor must
  // not rebuild its widgets in between.
  const pause_system_view v = pause_system();
  // Starts at 32, so 248 steps would pass the end; the slider stops at 248.
  slider_step_up(v.sliders[0], 248);  // lining red to the end
  slider_step_down(v.sliders[4], 7);  // exterior green 16 -> 9
  tap_widget(v.reverse_cloak_checkbox);
  EXPECT_EQ(v.reverse_cloak_checkbox->checked, option_before ? 0 : 1);
  for (const cloak_preview* p : v.previews) {
    // Image 1 is the lining and image 2 the exterior. The lining is expected as 248, 40, 48 and
    // the exterior as 8, 9, 24, so just the two stepped channels have changed.
    const nk_color inside = p->images[1]->color, outside = p->images[2]->color;
    EXPECT_EQ(inside.r, 248);
    EXPECT_EQ(inside.g, 40);
    EXPECT_EQ(inside.b, 48);
    EXPECT_EQ(outside.r, 8);
    EXPECT_EQ(outside.g, 9);
    EXPECT_EQ(outside.b, 24);
    EXPECT_EQ(inside.a, 255);
  }
  // Cancel: back on the System page with the tab bar, nothing written to
  // the game, and the model's colours (which the sliders show) as they
  // were when the editor opened.
  tap_widget(v.cancel);
  // One sound for opening and another for Cancel; the slider steps and the checkbox add none.
  EXPECT_EQ(sounds(), (std::vector<i32>{1, 2}));
  EXPECT_FALSE(pause_page_visible(pause_page_cloak));
  EXPECT_TRUE(pause_page_visible(pause_page_system));
  EXPECT_TRUE(pause_page_visible(pause_page_tabs));
  EXPECT_EQ(pause_input_page_id(), pause_page_system);
  for (i32 k = 0; k < 6; ++k) {
    EXPECT_EQ(model().cloak_colours[k], model_before[k]) << k;
    EXPECT_EQ(guest_colour(k), guest_before[k]) << k;
  }
  EXPECT_EQ(get_game_option(), option_before);
  // The checkbox has to return to the stored option as well, or the next opening would show the
  // abandoned choice.
  EXPECT_EQ(v.reverse_cloak_checkbox->checked, option_before ? 1 : 0);
  // Opened again, the editor starts from the same values.
  open_cloak_editor();
  // Lining red is back at 32, which is the guest's 4 times eight, and not at the 248 it was moved
  // to.
  EXPECT_EQ(model().cloak_colours[3], 32);
  // Back on the editor is Cancel.
  slider_step_up(v.sliders[0], 5);
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_EQ(pause_input_page_id(), pause_page_system);
  EXPECT_EQ(model().cloak_colours[3], 32);
  // Back leaves the editor but not the menu, which is still the current screen.
  EXPECT_EQ(ui_current_screen(), pause_status_menu_window());
}

TEST_F(pause_tabs, ApplyWritesTheColoursAndTheOptionToTheGame) {
  START_PAUSE_OR_SKIP(en);
  own_equipment(55, 1);
  own_equipment(50, 1);
  // Starts from a known false, so that one tap on the checkbox must turn the option true once
  // Apply is pressed.
  set_game_option(false);
  ASSERT_TRUE(open_pause());
  open_cloak_editor();
  const pause_system_view v = pause_system();
  // Written straight into the model, which the sliders share, because 255 lies beyond where a
  // slider stops.
  model().cloak_colours[3] = 100;  // lining red
  model().cloak_colours[0] = 255;  // exterior red, above the range
  tap_widget(v.reverse_cloak_checkbox);
  tap_widget(v.apply);
  // One sound for opening the editor and the same one for Apply; the checkbox is silent.
  EXPECT_EQ(sounds(), (std::vector<i32>{1, 1}));
  // The model's scale is eight times the game's, and the fraction is dropped: 12.5 becomes 12.
  EXPECT_EQ(guest_colour(3), 12);  // 100 / 8
  // 31 times 8 is 248, the same upper end at which the sliders stop.
  EXPECT_EQ(guest_colour(0), 31);  // clamped
  EXPECT_TRUE(get_game_option());
  EXPECT_EQ(pause_input_page_id(), pause_page_system);
  EXPECT_TRUE(pause_page_visible(pause_page_tabs));
}

// ---- Pictures -------------------------------------------------------------

TEST_F(pause_tabs, GoldenPictures) {
  START_PAUSE_OR_SKIP(en);
  know_spell(0);
  know_spell(2);
  know_spell(7);
  // Both cloaks are needed to have the sliders and the checkbox in the editor picture.
  own_equipment(55, 1);
  own_equipment(50, 1);
  for (u32 n = 0; n < 4; ++n) set_record_word(record::base + 4 * n, 10 + static_cast<i32>(n));
  set_record_word(record::bonus, 2);
  set_record_word(record::level, 7);
  ASSERT_TRUE(open_pause());
  // Runs frames before the picture so that it shows the menu as drawn; the same is done before
  // each later one.
  menu_runner_frames(2);
  shot("pause_status_en.png");
  go_to_tab(pause_tab_spells);
  menu_runner_frames(2);
  shot("pause_spells_en.png");
  go_to_tab(pause_tab_system);
  menu_runner_frames(2);
  shot("pause_system_en.png");
  // The editor comes last, because tabs cannot be switched while it is open.
  open_cloak_editor();
  // Changes one lining and one exterior channel after the editor has opened, so both parts of the
  // previews are tinted in the picture.
  model().cloak_colours[3] = 200;
  model().cloak_colours[1] = 160;
  menu_runner_frames(2);
  shot("pause_cloak_en.png");
}

}  // namespace
