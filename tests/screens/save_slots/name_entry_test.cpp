// The save slots screen's name entry (panel 3): the name of a new game and
// the character it picks, the keys and the eight-character limit, the
// blinking caret, Rename, Cancel and the pad links of the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/save_slots/save_slots_fixture.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/label_buttons.h"

namespace {

using test_files::read_file;

TEST_F(save_slots, TheNameOfANewGamePicksTheCharacter) {
  struct row {
    const char* typed;
    i32 character;
    const char* name;
  } rows[] = {
      {"DORWIN", 1, "dorwin"}, {"ELSIN", 2, "elsin"}, {"DORWINX", 0, "dorwinx"}, {"ELSIN_", 0, "elsin "},
      {"", 0, "tavrel"},       {"ANNA", 0, "anna"},   {"DORWI", 0, "dorwi"},     {"_ELSIN", 0, " elsin"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.typed);
    OPEN_OR_SKIP(2);
    click(save_slots_parts().new_game);
    ASSERT_EQ(current_panel(), 3);
    EXPECT_EQ(name_entry_mode(), 1);
    EXPECT_EQ(save_slots_parts().focus->current(), save_slots_parts().keys[0]);
    type(r.typed);
    click(save_slots_parts().name_ok);
    ASSERT_EQ(queued_play_commands(), 1u);
    const play_command* c = queued_play_command(0);
    EXPECT_EQ(c->kind, play_new_game);
    EXPECT_EQ(c->argument, r.character);
    EXPECT_STREQ(c->name, r.name);
    const i32 opened = pending_id() != -1 ? pending_id() : current_id();
    EXPECT_EQ(opened, ui_screen_game);
    while (queued_play_commands() > 0) run_play_commands();
  }
}

TEST_F(save_slots, KeysTypeAtMostEightCharacters) {
  OPEN_OR_SKIP(0);
  save_slots_widgets w = save_slots_parts();
  click(w.keys[39]);  // del on an empty name
  EXPECT_EQ(name_entry_name(), "");
  EXPECT_EQ(w.name_label->text, " ");
  type("ABCDEFGH");
  EXPECT_EQ(name_entry_name(), "ABCDEFGH");
  type("I");  // the ninth is refused, silently
  EXPECT_EQ(name_entry_name(), "ABCDEFGH");
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>(8, 3));
  click(w.keys[39]);
  EXPECT_EQ(name_entry_name(), "ABCDEFG");
  EXPECT_EQ(menu_runner_sounds().size(), 8u);  // del plays none
  type("_");
  EXPECT_EQ(w.name_label->text, "ABCDEFG ");
  click(w.name_reset);
  menu_runner_frames(1);
  EXPECT_EQ(name_entry_name(), "");
  EXPECT_EQ(w.name_label->text, " ");
}

TEST_F(save_slots, TheCaretBlinksNineFramesInTwentyAndHidesAtEightCharacters) {
  OPEN_OR_SKIP(0);
  const save_slots_widgets w = save_slots_parts();
  // Find the start of a shown run, then count a whole period.
  for (i32 k = 0; k < 40 && !w.caret->visible; ++k) menu_runner_frames(1);
  ASSERT_EQ(w.caret->visible, 1);
  std::string pattern;
  for (i32 k = 0; k < 20; ++k) {
    menu_runner_frames(1);
    pattern += w.caret->visible ? '#' : '.';
  }
  EXPECT_EQ(std::count(pattern.begin(), pattern.end(), '#'), 9) << pattern;
  EXPECT_EQ(pattern, "########...........#");
  // It stands at the start of an empty name, behind a typed one.
  EXPECT_EQ(w.caret->rect.x, -w.name_label->rect.w);
  type("AB");
  menu_runner_frames(1);
  EXPECT_EQ(w.caret->rect.x, 0);
  type("CDEFGH");
  for (i32 k = 0; k < 20; ++k) {
    menu_runner_frames(1);
    EXPECT_EQ(w.caret->visible, 0);
  }
}

// The blink counter lives as long as the program: leaving the screen and
// coming back goes on with the blink where it stood, with no new hidden
// run at the start of the visit.
TEST_F(save_slots, TheCaretsBlinkGoesOnOverVisitsOfTheScreen) {
  OPEN_OR_SKIP(0);
  const auto blink = [](i32 frames) {
    std::string pattern;
    for (i32 k = 0; k < frames; ++k) {
      menu_runner_frames(1);
      pattern += save_slots_parts().caret->visible ? '#' : '.';
    }
    return pattern;
  };
  // Into a shown run: four frames after its start.
  for (i32 k = 0; k < 40 && !save_slots_parts().caret->visible; ++k) menu_runner_frames(1);
  ASSERT_EQ(save_slots_parts().caret->visible, 1);
  menu_runner_frames(4);
  const std::string before = blink(20);
  ASSERT_EQ(before, "####...........#####");
  // Back to the main menu (no save: Cancel leaves the screen), and in again.
  click(save_slots_parts().name_cancel);
  ASSERT_EQ(current_id(), ui_screen_main_menu);
  menu_runner_frames(2);
  ui_push_screen(ui_screen_save_slots);
  EXPECT_EQ(blink(20), before);
  EXPECT_EQ(current_panel(), 3);
}

TEST_F(save_slots, RenameWritesBothNameFieldsAndReselectsTheSlot) {
  struct row {
    const char* typed;  // "" keeps the shown name
    bool reset;
    const char* stored;
  } rows[] = {{"", false, "bert    "}, {"", true, "tavrel  "}, {"XY", false, "bertxy  "}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.stored);
    OPEN_OR_SKIP(3, en, false, 1);
    click(save_slots_parts().rename);
    save_slots_widgets w = save_slots_parts();
    ASSERT_EQ(current_panel(), 3);
    EXPECT_EQ(name_entry_mode(), 0);
    EXPECT_EQ(w.name_label->text, "BERT");
    EXPECT_EQ(w.focus->current(), w.name_ok);
    EXPECT_EQ(w.hints->visible, 0);
    if (r.reset) {
      click(w.name_reset);
      menu_runner_frames(1);
    }
    type(r.typed);
    click(w.name_ok);
    menu_runner_frames(1);
    EXPECT_EQ(queued_play_commands(), 0u);
    EXPECT_EQ(current_panel(), 1);
    for (u32 off : {save_header_offset, k_name_copy}) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(block(1) + off)), r.stored);
      for (u32 k = 8; k < save_name_size; ++k) EXPECT_EQ(block(1)[off + k], 0);
    }
    w = save_slots_parts();
    ASSERT_NE(w.selected, nullptr);
    EXPECT_EQ(w.selected->slot_index, 1);
    EXPECT_TRUE(file_is_card(read_file(card_path())));
  }
}

TEST_F(save_slots, CancelOnTheNameEntryGoesBackToTheList) {
  OPEN_OR_SKIP(2, en, false, 1);
  click(save_slots_parts().new_game);
  type("ZZ");
  ASSERT_EQ(current_panel(), 3);
  menu_runner_action(ui_action_back);
  menu_runner_frames(2);
  EXPECT_EQ(current_panel(), 1);
  EXPECT_EQ(current_id(), ui_screen_save_slots);
  EXPECT_EQ(save_slots_parts().panels[3]->visible, 0);
  EXPECT_EQ(queued_play_commands(), 0u);
}

TEST_F(save_slots, NameEntryPadLinksReturnWhereTheyCameFrom) {
  OPEN_OR_SKIP(0);
  const save_slots_widgets w = save_slots_parts();
  ui_btn_widget* const* k = w.keys;
  struct step {
    i32 action;
    ui_btn_widget* want;
  } steps[] = {
      {ui_action_down, k[8]},         {ui_action_down, k[16]},        {ui_action_down, k[24]},
      {ui_action_down, w.name_ok},    {ui_action_left, w.name_reset}, {ui_action_up, k[24]},
      {ui_action_down, w.name_reset}, {ui_action_right, w.name_ok},   {ui_action_up, k[24]},
      {ui_action_right, k[25]},       {ui_action_down, w.name_ok},    {ui_action_up, k[25]},
  };
  for (const step& s : steps) {
    menu_runner_action(s.action);
    menu_runner_frames(1);
    EXPECT_EQ(w.focus->current(), s.want) << s.action;
  }
  EXPECT_EQ(k[39]->up, k[31]);
  EXPECT_EQ(k[31]->down, k[39]);
}

// The drawn ink of a key's label: its glyph quads that have a size, in
// window pixels.
std::vector<struct nk_rect> key_ink(const ui_btn_widget* key) {
  std::vector<struct nk_rect> ink;
  for (const ui_widget* g : static_cast<const ui_label_btn_widget*>(key)->label->glyphs.children)
    if (g->rect.w > 0 && g->rect.h > 0) ink.push_back(g->rect);
  return ink;
}

// The keys fill their rows, so the underscore of the space key must not
// hang down onto "del" under it (it would read as a mark over the word):
// it stands on its row's baseline, with the letters of that row.
TEST_F(save_slots, SpaceKeyUnderscoreStandsOnItsRowAboveDel) {
  const i32 sizes[][2] = {{1280, 720}, {2400, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size[0]);
    run_w = size[0];
    run_h = size[1];
    OPEN_OR_SKIP(0);
    menu_runner_frames(1);
    const save_slots_widgets w = save_slots_parts();
    const std::vector<struct nk_rect> underscore = key_ink(w.keys[31]);
    const std::vector<struct nk_rect> y = key_ink(w.keys[24]);  // "Y" beside it
    const std::vector<struct nk_rect> x = key_ink(w.keys[23]);  // "X" above "_"
    const std::vector<struct nk_rect> del = key_ink(w.keys[39]);
    ASSERT_EQ(underscore.size(), 1u);
    ASSERT_EQ(y.size(), 1u);
    ASSERT_EQ(x.size(), 1u);
    ASSERT_EQ(del.size(), 3u);
    const f32 bottom = underscore[0].y + underscore[0].h, y_bottom = y[0].y + y[0].h;
    EXPECT_LE(bottom, y_bottom + 1) << "below the foot of the Y beside it";
    EXPECT_GE(bottom, y_bottom - underscore[0].h - 1) << "above the row's baseline";
    // About as far from "del" as the foot of a letter is from the row under
    // it ("d" and "l" rise above the capitals).
    const f32 del_top = std::min({del[0].y, del[1].y, del[2].y});
    EXPECT_GE(del_top - bottom, 0.8f * (y[0].y - (x[0].y + x[0].h)));
  }
}

}  // namespace
