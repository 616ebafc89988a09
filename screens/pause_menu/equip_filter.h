#pragma once
// The equipment filter panel (page 9) over the chooser of a hand: its
// cells, its builder and its open and close steps.
#include "screens/pause_menu/pause_state.h"

// The filter panel's cells, nine rows of two (left, right); text 0 is an
// empty cell. Mask -1 is "All".
struct equip_filter_cell {
  ui_text_id text;
  i32 mask;
};
inline constexpr i32 equip_filter_cell_count = 18;
inline constexpr equip_filter_cell equip_filter_cells[equip_filter_cell_count] = {
    {txt_all, -1},
    {0, 0},
    {txt_fists, 0x8},
    {txt_short_swords, 0x1},
    {txt_clubs, 0x10},
    {txt_swords, 0x2},
    {txt_shields, 0x200},
    {txt_two_handed, 0x20},
    {0, 0},
    {0, 0},
    {txt_projectiles, 0x100},
    {txt_throwing_swords, 0x4},
    {txt_bombs, 0x80},
    {0, 0},
    {0, 0},
    {0, 0},
    {txt_food, 0x40},
    {txt_medicine, 0x400},
};

void init_equip_filter_menu();
// The filter panel's open and close steps (deferred actions of the
// chooser's Filter button and of the panel's Back button).
void open_equip_filter();
void close_equip_filter();
