// The save slots screen headless on the fixture data (the menu runner),
// over card images the tests write into guest memory: the panels and
// buttons the card decides, load, copy and delete, the card and snapshot
// files, the pad links, the slot text scale and the golden pictures. The
// name entry's tests are in name_entry_test.cpp; the card edits themselves
// are tested in tests/shell/saves/card_saves_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/main_menu.h"
#include "screens/menu_kit.h"
#include "screens/save_slots/save_slots_fixture.h"
#include "shell/language_setting.h"
#include "support/gl_screen.h"
#include "support/stdout_capture.h"
#include "ui/widgets/glyphs.h"

namespace fs = std::filesystem;

namespace {

using test_files::read_file;

TEST_F(save_slots, TheCardDecidesThePanelThePageLabelAndTheButtons) {
  struct row {
    i32 saves;
    i32 panel;
    const char* page;
    u8 new_game, load, copy;
  } rows[] = {
      {0, 3, "-  0/15  -", 1, 0, 0},   {1, 1, "-  1/15  -", 1, 1, 1},   {6, 1, "-  6/15  -", 1, 1, 1},
      {14, 1, "-  14/15  -", 1, 1, 1}, {15, 1, "-  15/15  -", 0, 1, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.saves);
    OPEN_OR_SKIP(r.saves);
    ASSERT_EQ(current_id(), ui_screen_save_slots);
    const save_slots_widgets w = save_slots_parts();
    EXPECT_EQ(current_panel(), r.panel);
    EXPECT_EQ(w.panels[1]->visible, r.panel == 1);
    EXPECT_EQ(w.panels[3]->visible, r.panel == 3);
    EXPECT_EQ(w.page_label->text, r.page);
    EXPECT_EQ(name_entry_mode(), r.panel == 3 ? 1 : 0);
    if (r.panel != 1) continue;
    EXPECT_EQ(w.container->visible, 1);
    EXPECT_EQ(w.new_game->enabled, r.new_game);
    EXPECT_EQ(w.copy->enabled, r.copy);
    for (ui_btn_widget* b : {w.load, w.rename, w.erase}) EXPECT_EQ(b->enabled, r.load);
    ASSERT_NE(w.selected, nullptr);
    EXPECT_EQ(w.selected->slot_index, 0);
    // The list's first frame moves the focus right, onto Load.
    EXPECT_EQ(w.focus->current(), w.load);
    for (i32 i = 0; i < card_slot_count; ++i) EXPECT_EQ(w.slots[i] != nullptr, i < r.saves) << i;
  }
}

TEST_F(save_slots, WithoutSavesCancelAndBackLeaveTheScreen) {
  for (bool back_key : {false, true}) {
    SCOPED_TRACE(back_key);
    OPEN_OR_SKIP(0);
    ASSERT_EQ(current_panel(), 3);
    EXPECT_EQ(save_slots_parts().hints->visible, 1);
    if (back_key)
      menu_runner_action(ui_action_back);
    else
      click(save_slots_parts().name_cancel);
    menu_runner_frames(2);
    EXPECT_EQ(current_id(), ui_screen_main_menu);
    EXPECT_EQ(menu_runner_sounds().back(), 2);
  }
}

TEST_F(save_slots, ATapSelectsASlotAndASecondTapLoadsIt) {
  OPEN_OR_SKIP(3);
  save_slots_widgets w = save_slots_parts();
  ASSERT_NE(w.slots[2], nullptr);
  tap_slot(w.slots[2]);
  menu_runner_frames(2);
  w = save_slots_parts();
  EXPECT_EQ(w.selected, w.slots[2]);
  EXPECT_EQ(w.slots[2]->selected, 1);
  EXPECT_EQ(w.slots[0]->selected, 0);
  EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{4});
  EXPECT_EQ(queued_play_commands(), 0u);
  tap_slot(w.slots[2]);
  menu_runner_frames(2);
  ASSERT_EQ(queued_play_commands(), 1u);
  EXPECT_EQ(queued_play_command(0)->kind, play_load_game);
  EXPECT_EQ(queued_play_command(0)->argument, 2);
  EXPECT_EQ(menu_runner_sounds(), (std::vector<i32>{4, 1}));
  const i32 opened = pending_id() != -1 ? pending_id() : current_id();
  EXPECT_EQ(opened, ui_screen_game);
}

TEST_F(save_slots, TheListReopensOnTheLastTouchedSave) {
  OPEN_OR_SKIP(6, en, false, 4);
  save_slots_widgets w = save_slots_parts();
  ASSERT_NE(w.selected, nullptr);
  EXPECT_EQ(w.selected->slot_index, 4);
  // A kept index past the saves selects none, but the list still opens.
  OPEN_OR_SKIP(2, en, false, 5);
  w = save_slots_parts();
  EXPECT_EQ(w.selected, nullptr);
  EXPECT_EQ(current_panel(), 1);
  EXPECT_EQ(w.load->enabled, 0);
  click(w.load);
  EXPECT_EQ(queued_play_commands(), 0u);
  EXPECT_TRUE(menu_runner_sounds().empty());
}

// The copy is made at the click: called as the pad's confirm calls it,
// and tapped through the real pump, where the click runs inside the
// tree's draw; in both the card, the list and the file show it before
// another frame runs.
TEST_F(save_slots, CopyRunsAtTheClickWritesTheCardAndKeepsTheSelection) {
  for (const bool tapped : {false, true}) {
    SCOPED_TRACE(tapped ? "tapped" : "clicked");
    OPEN_OR_SKIP(6, en, false, 3);
    save_slots_widgets w = save_slots_parts();
    if (tapped) {
      tap_center(w.copy);  // press, then the release that clicks
      menu_runner_frames(2);
    } else {
      w.copy->on_click();
    }
    EXPECT_EQ(menu_runner_sounds(), std::vector<i32>{1});
    w = save_slots_parts();
    EXPECT_EQ(w.page_label->text, "-  7/15  -");
    EXPECT_EQ(slot_name(3), "dino");
    EXPECT_EQ(slot_name(4), "dino");
    EXPECT_EQ(slot_name(5), "emma");
    EXPECT_EQ(slot_name(6), "fritz");
    // The entries above the last save are named over empty blocks: no save
    // shows there.
    for (i32 i = 7; i < card_slot_count; ++i) {
      EXPECT_STREQ(reinterpret_cast<const char*>(card_image() + card_name_size * i),
                   card_slot_file_name(i).c_str());
      EXPECT_EQ(w.slots[i], nullptr) << i;
    }
    ASSERT_NE(w.selected, nullptr);
    EXPECT_EQ(w.selected->slot_index, 3);
    ASSERT_NE(w.slots[4], nullptr) << "the list shows the copy";
    EXPECT_TRUE(file_is_card(read_file(card_path())));
    // The next frames draw the new list and move the focus to Load.
    menu_runner_frames(2);
    EXPECT_EQ(save_slots_parts().selected->slot_index, 3);
  }
}

TEST_F(save_slots, DeleteAsksThenPacksTheSavesAndWritesTheCard) {
  struct row {
    const char* name;
    i32 saves, slot;
    bool confirm;
    const char* page;
    i32 selected;  // -1 none
  } rows[] = {
      {"slot 0 of 3", 3, 0, true, "-  2/15  -", 0},
      {"slot 2 of 3", 3, 2, true, "-  2/15  -", 1},
      {"the only save", 1, 0, true, "-  0/15  -", -1},
      {"cancelled", 3, 1, false, "-  3/15  -", 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    OPEN_OR_SKIP(r.saves, en, false, r.slot);
    const std::string second = slot_name(1);
    click(save_slots_parts().erase);
    save_slots_widgets w = save_slots_parts();
    EXPECT_EQ(current_panel(), 2);
    EXPECT_EQ(w.panels[2]->visible, 1);
    EXPECT_EQ(w.focus->current(), w.delete_cancel);
    click(r.confirm ? w.delete_ok : w.delete_cancel);
    menu_runner_frames(1);
    w = save_slots_parts();
    EXPECT_EQ(current_panel(), 1);
    EXPECT_EQ(w.panels[2]->visible, 0);
    EXPECT_EQ(w.page_label->text, r.page);
    EXPECT_EQ(w.selected ? w.selected->slot_index : -1, r.selected);
    if (r.slot == 0 && r.saves > 1) {
      EXPECT_EQ(slot_name(0), second);
    }
    if (!r.confirm) {
      EXPECT_FALSE(fs::exists(card_path()));
      continue;
    }
    EXPECT_TRUE(file_is_card(read_file(card_path())));
    if (r.saves == 1) {
      // Only New Game and Back are left.
      EXPECT_EQ(w.new_game->enabled, 1);
      EXPECT_EQ(w.back->enabled, 1);
      for (ui_btn_widget* b : {w.load, w.copy, w.rename, w.erase}) EXPECT_EQ(b->enabled, 0);
    }
  }
}

TEST_F(save_slots, TheSnapshotIsWrittenAfterTheCardAndHoldsIt) {
  OPEN_OR_SKIP(4, en, true, 1);
  ASSERT_TRUE(snapshot_valid());
  fs::remove(snapshot_path());
  click(save_slots_parts().copy);
  ASSERT_TRUE(file_is_card(read_file(card_path())));
  const std::vector<u8> in_snapshot = snapshot_card();
  ASSERT_EQ(in_snapshot.size(), card_image_size);
  EXPECT_EQ(std::memcmp(in_snapshot.data(), card_image(), card_image_size), 0);
}

// A card file that cannot be written keeps the previous file, and the
// image keeps every edit (also over a second failure) for the next write
// that succeeds.
TEST_F(save_slots, FailedCardWritesKeepTheEditsUntilAWriteSucceeds) {
  OPEN_OR_SKIP(4, en, true, 1);
  click(save_slots_parts().copy);  // a good write first: anna bert bert cara dino
  const std::vector<u8> file = read_file(card_path());
  ASSERT_TRUE(file_is_card(file));
  const std::vector<u8> snapshot_file = read_file(snapshot_path());
  // The safe write's temporary file cannot be made.
  fs::create_directory(card_path() + ".tmp");
  struct row {
    const char* name;
    i32 button;  // 0 copy, 1 delete
    std::vector<std::string> saves;
  } rows[] = {
      {"delete slot 1", 1, {"anna", "bert", "cara", "dino"}},
      {"then copy slot 0", 0, {"anna", "anna", "bert", "cara", "dino"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_output::stdout_capture printed;
    if (r.button == 0) {
      click(save_slots_parts().copy);
    } else {
      click(save_slots_parts().erase);
      click(save_slots_parts().delete_ok);
    }
    menu_runner_frames(1);
    const std::string log = printed.take();
    EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
    EXPECT_EQ(read_file(card_path()), file);
    EXPECT_EQ(read_file(snapshot_path()), snapshot_file);  // no snapshot written
    std::vector<std::string> shown;
    for (i32 i = 0; i < card_slot_count; ++i)
      if (save_slots_parts().slots[i]) shown.push_back(slot_name(i));
    EXPECT_EQ(shown, r.saves);
    EXPECT_EQ(save_slots_parts().page_label->text, "-  " + std::to_string(r.saves.size()) + "/15  -");
  }
  fs::remove(card_path() + ".tmp");
  click(save_slots_parts().copy);
  EXPECT_TRUE(file_is_card(read_file(card_path())));
  EXPECT_EQ(slot_name(2), "anna");
  EXPECT_EQ(slot_name(5), "dino");
}

TEST_F(save_slots, PadMovesBetweenTheListAndTheButtons) {
  OPEN_OR_SKIP(3, en, false, 1);
  save_slots_widgets w = save_slots_parts();
  ASSERT_EQ(w.focus->current(), w.load);
  struct step {
    i32 action;
    ui_btn_widget* want;
  } steps[] = {
      {ui_action_down, w.copy},
      {ui_action_left, w.slots[1]},
      {ui_action_down, w.slots[2]},
      // Leaving the column made every slot's right link point back to Copy.
      {ui_action_right, w.copy},
      {ui_action_up, w.load},
      {ui_action_left, w.slots[2]},
      {ui_action_up, w.slots[1]},
      {ui_action_up, w.slots[0]},
      {ui_action_up, w.slots[0]},
  };
  for (const step& s : steps) {
    menu_runner_action(s.action);
    menu_runner_frames(1);
    EXPECT_EQ(w.focus->current(), s.want) << s.action;
  }
  // Confirm on a slot that is not the selected one selects it and moves
  // on to Load.
  menu_runner_action(ui_action_confirm);
  menu_runner_frames(1);
  EXPECT_EQ(w.focus->current(), w.load);
  EXPECT_EQ(save_slots_parts().selected, w.slots[0]);
}

// Every rebuild of the list frees the old slot buttons: afterwards no
// link of the button column and no focus leads to one of them. With a
// controller, left from the column then goes to the new selection or
// nowhere, and confirm clicks a live button (the sanitizer build catches a
// freed one).
TEST_F(save_slots, PadLeftAfterARebuildReachesOnlyLiveButtons) {
  enum op { erase, copy, rename, reload };
  struct row {
    const char* name;
    i32 saves;
    op what;
    bool selection;  // a slot is selected after the rebuild
  } rows[] = {
      {"delete of the only save", 1, erase, false},
      {"copy", 2, copy, true},
      {"rename", 2, rename, true},
      {"a reload that selects nothing", 2, reload, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    OPEN_OR_SKIP(r.saves, en, false, 0);
    menu_force_joystick_mode(1);
    ASSERT_EQ(save_slots_parts().focus->current(), save_slots_parts().load);
    const auto press = [](i32 action, i32 frames) {
      menu_runner_action(action);
      menu_runner_frames(frames);
    };
    switch (r.what) {
      case erase:
        for (i32 k = 0; k < 3; ++k) press(ui_action_down, 1);  // to Delete
        press(ui_action_confirm, 2);
        press(ui_action_right, 1);  // Cancel to OK
        press(ui_action_confirm, 3);
        break;
      case copy:
        press(ui_action_down, 1);
        press(ui_action_confirm, 3);
        break;
      case rename:
        for (i32 k = 0; k < 2; ++k) press(ui_action_down, 1);
        press(ui_action_confirm, 2);  // the name entry, focus on OK
        press(ui_action_confirm, 3);
        break;
      case reload:
        selected_slot_index() = 5;
        reset_load_content();
        menu_runner_frames(1);
        break;
    }
    const save_slots_widgets w = save_slots_parts();
    ASSERT_EQ(current_panel(), 1);
    EXPECT_EQ(w.selected != nullptr, r.selection);
    const auto live = [&w](const ui_btn_widget* b) {
      for (const ui_btn_widget* c : {w.new_game, w.load, w.copy, w.rename, w.erase, w.back})
        if (b == c) return true;
      for (const ui_save_slot_btn_widget* c : w.slots)
        if (c && b == c) return true;
      return false;
    };
    for (const ui_btn_widget* c : {w.new_game, w.load, w.copy, w.rename, w.erase, w.back})
      EXPECT_EQ(c->left, w.selected);
    ASSERT_TRUE(live(w.focus->current()));
    press(ui_action_left, 1);
    ASSERT_TRUE(live(w.focus->current()));
    if (r.selection) {
      EXPECT_EQ(w.focus->current(), w.selected);
    }
    press(ui_action_confirm, 2);
    // A second confirm on the selected save loads it; without a selection
    // the column button that kept the focus is disabled.
    EXPECT_EQ(queued_play_commands(), r.selection ? 1u : 0u);
    menu_force_joystick_mode(-1);
    while (queued_play_commands() > 0) run_play_commands();
  }
}

TEST_F(save_slots, TheSlotTextScaleIsMeasuredAgainAfterALanguageChange) {
  save_slot_text_scale() = {1, 0.0f, -1};
  OPEN_OR_SKIP(2, en);
  EXPECT_EQ(save_slot_text_scale().dirty, 0);
  EXPECT_EQ(save_slot_text_scale().language, en);
  const f32 english = save_slot_text_scale().scale;
  EXPECT_GT(english, 0.0f);
  EXPECT_EQ(save_slots_parts().slots[0]->place_label->font_size, english);
  // Measured once: a second visit in the same language keeps it.
  save_slot_text_scale().scale = english / 2;
  ui_pop_screen();
  menu_runner_frames(2);
  ui_push_screen(ui_screen_save_slots);
  menu_runner_frames(3);
  EXPECT_EQ(save_slot_text_scale().scale, english / 2);
  // The main menu after a language change resets it; the next list
  // measures it in the new language.
  store_language_setting(ja);
  update_edition();
  put_saves(2);
  ui_switch_screen(ui_screen_main_menu);
  menu_runner_frames(2);
  EXPECT_EQ(save_slot_text_scale().dirty, 1);
  ui_push_screen(ui_screen_save_slots);
  menu_runner_frames(3);
  EXPECT_EQ(save_slot_text_scale().dirty, 0);
  EXPECT_EQ(save_slot_text_scale().language, ja);
  EXPECT_EQ(save_slots_parts().slots[0]->place_label->font_size, save_slot_text_scale().scale);
}

TEST_F(save_slots, GoldenScreens) {
  struct row {
    const char* name;
    i32 saves;
  } rows[] = {{"menu_save_slots_0.png", 0}, {"menu_save_slots_6.png", 6}, {"menu_save_slots_15.png", 15}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    save_slot_text_scale() = {1, 0.0f, -1};
    OPEN_OR_SKIP(r.saves, en, false, 0);
    menu_runner_frames(3);
    expect_golden_screen(r.name, menu_runner_pixels(), k_w, k_h);
  }
}

// Six saves, and the name entry after New Game with a name typed, on a
// 16:9 window and on the 20:9 and 21:9 windows of phones. The name
// entry's hint fades in over 60 frames: its pictures are taken once it is
// at full strength.
TEST_F(save_slots, GoldenSavesAndNameEntryOnWideWindows) {
  struct row {
    const char* base;
    i32 w, h;
    bool name_entry;
  } rows[] = {
      {"menu_save_slots_6", 1280, 720, false},  {"menu_save_slots_6", 2400, 1080, false},
      {"menu_save_slots_6", 2560, 1080, false}, {"menu_name_entry_en", 2400, 1080, true},
      {"menu_name_entry_en", 2560, 1080, true},
  };
  for (const row& r : rows) {
    run_w = r.w;
    run_h = r.h;
    const std::string name =
        std::string(r.base) + "_" + std::to_string(r.w) + "x" + std::to_string(r.h) + ".png";
    SCOPED_TRACE(name);
    save_slot_text_scale() = {1, 0.0f, -1};
    OPEN_OR_SKIP(6, en, false, 0);
    if (r.name_entry) {
      click(save_slots_parts().new_game);
      static const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZ&!-.'_";
      for (char c : std::string("MIRA")) click(save_slots_parts().keys[table.find(c)]);
    }
    menu_runner_frames(r.name_entry ? 64 : 3);
    expect_golden_screen(name, menu_runner_pixels(), r.w, r.h);
  }
}

}  // namespace
