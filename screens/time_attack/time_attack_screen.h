#pragma once
// Screen 9, the time-attack records: one row per boss (rank, name, best
// time) in a scrolling frame with a Close button, over the pause menu.
// It shows the records as the pause opener last rebuilt them.
#include <string>

#include "klvr/types.h"
#include "screens/menu_kit.h"

struct screen_event;
struct ui_window_widget;
struct ui_main_scroll_group_widget;
struct ui_valid_btn_widget;
struct ui_widget_vertical_container;

void time_attack_menu_handler(screen_event* event);
ui_window_widget* time_attack_menu_enter();
void time_attack_menu_frame();
void time_attack_menu_close();

// The left cell of row `rank` (from 1): the rank right-aligned in three
// characters, a point, a space and the boss name.
std::string time_attack_row_text(i32 rank, const std::string& name);

// The widgets of the open screen, for tests (null when closed).
struct time_attack_widgets {
  ui_main_scroll_group_widget* group;
  ui_widget_vertical_container* rows;  // one two-column row per record
  ui_valid_btn_widget* close;
  const pad_glyph_list* glyphs;
  const screen_focus* focus;
};
time_attack_widgets time_attack_parts();
