#pragma once
// Screen 6, "Create/Load": the saves of the memory card as a scrolling list
// of slot buttons with New Game, Load, Copy, Rename, Delete and Back, the
// delete confirmation, and the name entry for a new game or a rename. The
// screen edits the card image in guest memory and writes the card file
// after every change.
#include <string>

#include "klvr/types.h"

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

inline constexpr i32 card_slot_count = 15;

void create_load_menu_handler(screen_event* event);
ui_window_widget* create_load_menu_enter();
void create_load_menu_frame();
void create_load_menu_close();
void init_load_menu();
void init_delete_menu();
void init_name_menu();
void reset_load_content();

// Card edits on the image in guest memory; none writes the file. Slots
// outside 0-14 change nothing.
// Packs the saves from slot `first` up, in order, and names each entry by
// its slot; entries without a save behind them are cleared.
void compact_card_saves(i32 first);
// A slot holds a save when its directory entry and its block's name are
// both non-empty.
bool card_slot_holds_save(i32 slot);
// The card file name of `slot` ("BIQRTA-51740VELK%02d").
std::string card_slot_file_name(i32 slot);
// Puts a copy of save `slot` in slot + 1 and moves the saves behind it up
// by one. False (nothing changed) when `slot` holds no save or the card has
// no free slot after its last save.
bool copy_card_save(i32 slot);
// Deletes save `slot` and packs the saves behind it down.
void delete_card_save(i32 slot);
// Writes the card file after an edit. The card write syncs and writes the
// suspend snapshot itself once the card file is whole. On a failed write
// the previous file stays and an "ERROR: " line is logged; the edit stays
// in the image, for the next write to store. True on success.
bool persist_card_change();

// The slot the next list build selects; kept across visits.
i32& selected_slot_index();
// The name typed on the name entry, and its mode (1 new game, 0 rename).
std::string& name_entry_name();
u8& name_entry_mode();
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
