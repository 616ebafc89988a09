#pragma once
// The save slots screen and its name entry, headless on the fixture data
// (the menu runner), over card images the tests write into guest memory:
// the saves as the game writes them (put_save, put_saves), the card and
// snapshot files, and the fixture that opens the screen over the main
// menu with `saves` on the card (OPEN_OR_SKIP skips without OpenGL ES).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "klvr/le.h"
#include "menu_runner.h"
#include "screens/save_slots/save_slots.h"
#include "screens/screen_fixture.h"
#include "shell/play/play_events.h"
#include "shell/saves/memory_card.h"
#include "shell/saves/snapshot.h"
#include "support/files.h"
#include "ui/screen_manager.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/slot_buttons.h"

inline constexpr u32 k_name_copy = 1124;

inline u8* block(i32 slot) { return card_image() + card_blocks_offset + card_block_size * slot; }

// A save as the game writes it: the directory entry and the header fields
// the slot button shows.
inline void put_save(i32 slot, const char* name, i32 level) {
  std::strcpy(reinterpret_cast<char*>(card_image() + card_name_size * slot),
              card_slot_file_name(slot).c_str());
  u8* b = block(slot);
  std::memset(b, 0, card_block_size);
  std::strncpy(reinterpret_cast<char*>(b + save_header_offset), name, save_name_size - 1);
  std::strncpy(reinterpret_cast<char*>(b + k_name_copy), name, save_name_size - 1);
  klvr::store_le32(b + 524, static_cast<u32>(level));
  klvr::store_le32(b + 528, static_cast<u32>(level * 100));
  klvr::store_le32(b + 532, static_cast<u32>(slot));
  klvr::store_le32(b + 536, 5);
  klvr::store_le32(b + 540, 9);
  klvr::store_le32(b + 544, static_cast<u32>(slot % 16));
  klvr::store_le16(b + 552, static_cast<u16>(slot));
  klvr::store_le16(b + 554, static_cast<u16>(100 + slot * 40));
}

inline const char* const k_names[15] = {"anna", "bert",  "cara", "dino", "emma", "fritz", "gina", "hugo",
                                        "ines", "jonas", "kim",  "lena", "milo", "nora",  "otto"};

inline void put_saves(i32 n) {
  std::memset(card_image(), 0, card_image_size);
  klvr::store_le32(card_image() + card_link_offset, static_cast<u32>(card_no_link));
  for (i32 i = 0; i < n; ++i) put_save(i, k_names[i], i + 1);
}

inline std::string slot_name(i32 slot) {
  return std::string(reinterpret_cast<const char*>(block(slot) + save_header_offset));
}

inline std::string card_path() { return menu_runner_save_dir() + "klvr.sav"; }
inline std::string snapshot_path() { return menu_runner_save_dir() + "auto.sav"; }
inline bool file_is_card(const std::vector<u8>& f) {
  return f.size() == card_image_size && std::memcmp(f.data(), card_image(), card_image_size) == 0;
}

// The card inside the snapshot file's RAM chunk, empty when there is none.
inline std::vector<u8> snapshot_card() {
  const std::vector<u8> f = test_files::read_file(snapshot_path());
  for (size_t at = snapshot_header_size; at + snapshot_block_head_size <= f.size();) {
    const u32 addr = klvr::load_le32(&f[at + 4]), len = klvr::load_le32(&f[at + 8]);
    const size_t data = at + snapshot_block_head_size;
    if (data + len > f.size()) break;
    if (addr == guest_ram_start) {
      const size_t off = data + (card_image_addr() - guest_ram_start);
      if (off + card_image_size > data + len) break;
      return std::vector<u8>(f.begin() + off, f.begin() + off + card_image_size);
    }
    at = data + len;
  }
  return {};
}

class save_slots : public menu_screen_test {
 protected:
  // Opens the main menu with `saves` on the card, pushes the save slots
  // screen over it and runs until its list is laid out.
  // The window size of the next open (a test may set another).
  i32 run_w = k_w, run_h = k_h;

  bool open(i32 saves, i32 language = en, bool snapshot = false, i32 selected = 0) {
    if (!menu_runner_start(fixture_run(run_w, run_h, language, 0x3F, 0, snapshot), ui_screen_main_menu))
      return false;
    if (!snapshot) mips_reset(guest_static_scratchpad(), guest_static_ram());
    put_saves(saves);
    selected_slot_index() = selected;
    // The caret's blink as a program that has not shown the entry yet has
    // it (the counter outlives a visit).
    name_entry_blink() = -10;
    menu_runner_frames(2);
    ui_push_screen(ui_screen_save_slots);
    menu_runner_frames(4);
    return true;
  }
  void TearDown() override {
    while (queued_play_commands() > 0) run_play_commands();
  }
  static i32 current_panel() {
    const screen_focus* f = save_slots_parts().focus;
    return f && f->current_layer ? f->current_layer->layer_tag : -1;
  }
  // A slot button's bounds are relative to the list's scrolling panel.
  static void tap_slot(const ui_widget* slot) {
    const ui_main_scroll_group_widget* list = save_slots_parts().scroll;
    const f32 x = list->bounds.x + slot->bounds.x + slot->bounds.w / 2;
    const f32 y = list->bounds.y + slot->bounds.y - static_cast<f32>(list->scroll_pos()) + slot->bounds.h / 2;
    menu_runner_tap(static_cast<i32>(x), static_cast<i32>(y));
  }
  // A click as a tap's release makes it; its deferred work runs next frame.
  static void click(ui_btn_widget* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->on_click);
    b->on_click();
    menu_runner_frames(1);
  }
  static void type(const std::string& keys) {
    static const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZ&!-.'_";
    for (char c : keys) {
      const size_t k = table.find(c);
      ASSERT_NE(k, std::string::npos);
      click(save_slots_parts().keys[k]);
    }
  }
};

