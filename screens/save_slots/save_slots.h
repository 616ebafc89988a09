#pragma once
// Screen 6, "Create/Load": the saves of the memory card as a scrolling list
// of slot buttons with New Game, Load, Copy, Rename, Delete and Back, the
// delete confirmation, and the name entry for a new game or a rename. The
// card unit (card_saves.h) makes the edits on the card image in guest
// memory and writes the card file; the screen calls it after every change.
#include <string>

#include "klvr/types.h"
#include "shell/saves/card_saves.h"

struct screen_event;
struct screen_focus;
struct ui_window_widget;
struct ui_widget;
struct ui_btn_widget;
struct ui_label_widget;
struct ui_layer_widget;
struct ui_save_slot_btn_widget;
struct ui_main_scroll_group_widget;
struct ui_ad_label_widget;
struct shared_text_scale;

void create_load_menu_handler(screen_event* event);
ui_window_widget* create_load_menu_enter();
void create_load_menu_frame();
void create_load_menu_close();
void init_load_menu();
void init_delete_menu();
void init_name_menu();
void reset_load_content();

// The slot the next list build selects; kept across visits.
i32& selected_slot_index();
// The name typed on the name entry, and its mode (1 new game, 0 rename).
std::string& name_entry_name();
u8& name_entry_mode();
// The caret's blink counter: -10 when the program starts, kept over every
// visit (the caret shows while it is 1 to 9).
i32& name_entry_blink();
// The shared size of the slot buttons' name and place labels.
shared_text_scale& save_slot_text_scale();

// The widgets of the open screen, for tests (null when closed).
struct save_slots_widgets {
  ui_window_widget* window;
  ui_layer_widget* panels[4];
  const screen_focus* focus;
  ui_btn_widget *new_game, *load, *copy, *rename, *erase, *back;
  ui_save_slot_btn_widget* slots[card_slot_count];
  ui_save_slot_btn_widget* selected;
  ui_label_widget* page_label;
  ui_main_scroll_group_widget* scroll;
  ui_widget* container;
  ui_btn_widget *delete_ok, *delete_cancel;
  // The name entry: the 40 keys by table position (null where none).
  ui_btn_widget* keys[40];
  ui_btn_widget *name_ok, *name_reset, *name_cancel;
  ui_label_widget *name_label, *caret;
  ui_ad_label_widget* hints;
  ui_widget* name_box;
};
save_slots_widgets save_slots_parts();
