#pragma once
// The Familiars tab of the pause and status menu: what it built, for the
// other tabs and for tests.
#include <vector>

#include "screens/pause_menu/pause_state.h"

struct familiars_tab_view {
  ui_layer_widget* page = nullptr;
  // One button per owned familiar, in familiar order.
  std::vector<ui_familiar_slot_btn_widget*> buttons;
  ui_image_widget* active_marker = nullptr;  // the red check mark on the active familiar
  ui_label_widget* text = nullptr;           // the selected familiar's description
  ui_valid_btn_widget* toggle = nullptr;
};
familiars_tab_view familiars_tab();

// Hides the check mark of the active familiar (the Equip tab calls it
// when equipping an item switches the familiar off).
void familiar_hide_active_marker();

// The rule of the familiar of relic 22: every hand holding item 126 is
// emptied as the Equip tab empties a hand, and the Equip tab's hand
// buttons show what the hands hold afterwards. Returns whether a hand
// held the item.
inline constexpr i32 sword_familiar_relic = 22;
inline constexpr i32 sword_familiar_item = 126;
bool apply_sword_familiar_rule(game_state_model& m);
