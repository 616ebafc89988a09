#pragma once
// The Relics tab of the pause and status menu: what it built, for tests.
#include <vector>

#include "screens/pause_menu/pause_state.h"
#include "ui/widgets/main_scroll.h"

struct relics_tab_view {
  ui_layer_widget* page = nullptr;
  // One button per owned relic that is not a familiar's, in relic order.
  std::vector<ui_relic_slot_btn_widget*> buttons;
  ui_main_scroll_group_widget* group = nullptr;  // "RELICS EQUIP"
  ui_widget* grid = nullptr;                     // the buttons' parent inside the group
  ui_label_widget* text = nullptr;               // the selected relic's description
  ui_valid_btn_widget* toggle = nullptr;
};
relics_tab_view relics_tab();
