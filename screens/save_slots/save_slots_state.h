#pragma once
// The state the save list and the name entry share (one screen, one
// unit): widget pointers into the tree, the focus, the deferred actions.
#include "screens/menu_kit.h"
#include "screens/save_slots/save_slots.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/label_buttons.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/slot_buttons.h"

inline constexpr i32 name_key_count = 40;
inline constexpr size_t name_max_length = save_name_max_length;

struct save_slots_state {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_image_widget* background = nullptr;
  ui_logo_image* logo = nullptr;
  ui_label_widget* footer = nullptr;
  ui_layer_widget* panels[4] = {};
  // The list.
  ui_widget* container = nullptr;
  ui_window_box_widget* window_box = nullptr;
  ui_widget* column = nullptr;
  ui_main_btn_red_selector_widget* menu_buttons[5] = {};  // New Game, Load, Copy, Rename, Delete
  ui_valid_btn_widget* back = nullptr;
  ui_main_scroll_group_widget* scroll = nullptr;
  ui_layout_space_widget* list = nullptr;
  ui_label_widget* page_label = nullptr;
  ui_save_slot_btn_widget* slots[card_slot_count] = {};
  ui_save_slot_btn_widget* selected = nullptr;
  // The delete confirmation.
  ui_rect_fill* dim = nullptr;
  ui_widget* delete_holder = nullptr;
  ui_valid_btn_widget* delete_ok = nullptr;
  ui_valid_btn_widget* delete_cancel = nullptr;
  // The name entry.
  ui_label_btn_widget* keys[name_key_count] = {};
  ui_valid_btn_widget* name_ok = nullptr;
  ui_valid_btn_widget* name_reset = nullptr;
  ui_valid_btn_widget* name_cancel = nullptr;
  ui_label_widget* name_label = nullptr;
  ui_label_widget* caret = nullptr;
  ui_ad_label_widget* hints = nullptr;
  ui_full_window_box_widget* name_box = nullptr;
  struct nk_vec2 rename_position = {0, 0};
  struct nk_vec2 new_game_position = {0, 0};
};

extern save_slots_state g_slots;
extern menu_screen_state g_slots_menu;

// Makes panel `id` the one that takes the pad input.
void set_current_panel(i32 id);
// The list has at least one save.
bool list_has_saves();
// The list's vertical scroll position so that `button` is at its top.
void scroll_to(const ui_widget* button);

// The name entry's pieces the screen calls.
void open_name_entry_new_game();
void open_name_entry_rename();
void name_entry_frame();
void name_entry_cancel_click();
// The pad moves on the name entry: before a move from `from` in
// `direction` (0-3) to `to`.
void name_entry_before_move(ui_btn_widget* from, ui_btn_widget* to, i32 direction);
