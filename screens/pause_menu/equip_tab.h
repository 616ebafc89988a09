#pragma once
// The Equip tab's own interface beside the shared menu state: the slot
// grid, the equipment chooser (page 8), the attribute blocks and the
// filter panel (page 9). Tests read what the tab built through
// `pause_equip`.
#include <array>
#include <vector>

#include "screens/pause_menu/equip_filter.h"
#include "screens/pause_menu/equip_panels.h"
#include "screens/pause_menu/pause_state.h"
#include "screens/ui_text.h"
#include "ui/sprite.h"
#include "ui/widgets/label_buttons.h"
#include "ui/widgets/main_scroll.h"

// The attribute rows of both blocks, in display order: the label's UI
// text, the value id of get_stat_text and the id of compare_equip_stat.
struct equip_stat_row {
  ui_text_id label;
  i32 value;
  i32 compare;
};
inline constexpr equip_stat_row equip_stat_rows[7] = {
    {txt_str, 58, 131},   {txt_con, 59, 132},   {txt_int_stat, 60, 133}, {txt_lck, 61, 134},
    {txt_att_r, 62, 135}, {txt_att_l, 63, 136}, {txt_def, 67, 137},
};

// The tints of the comparison arrows.
inline constexpr nk_color stat_up_tint = {55, 64, 153, 255};
inline constexpr nk_color stat_down_tint = {152, 0, 0, 255};

// Hand item 126 and relic 22: equipping the one switches the other off.
inline constexpr u8 relic_conflict_item = 126;
inline constexpr i32 relic_conflict_relic = 22;

// What the Equip tab built for the open menu (cleared at each build).
struct pause_equip_state {
  ui_widget* page_frame = nullptr;  // page 3's frame
  ui_widget* stats_block = nullptr;
  ui_widget* compare_block = nullptr;
  // The chooser.
  ui_main_scroll_group_widget* list_group = nullptr;
  ui_widget* list = nullptr;
  std::vector<ui_item_slot_btn_widget*> list_buttons;  // in list order
  ui_widget* box = nullptr;                            // the window box in the chooser panel
  ui_image_widget* preview_icon = nullptr;
  ui_label_widget* preview_text = nullptr;
  ui_valid_btn_widget* confirm = nullptr;  // Equip
  u8 filter_pulse_up = 0;
  // The filter panel: a box per cell (null for the empty ones).
  std::array<ui_label_checkbox_left_widget*, equip_filter_cell_count> filter_boxes = {};
  i32 filter_on_open = -1;
};
pause_equip_state& pause_equip();

// False for an entry that the game's rules keep from being equipped now
// (items 146 and 147 always; armour 25 in some player states).
bool equip_entry_usable(const model_entry& e);
// The picture of an entry in the chooser's preview.
sprite_id equip_preview_sprite(const model_entry& e);
// (Re)builds the chooser's content for the slot of `equip_edit_button`;
// measures item_text_scale first when it is dirty.
void refresh_equip_sub();
// Previews the highlighted entry and shows its comparison (after the list
// was rebuilt under another filter).
void preview_highlighted();
