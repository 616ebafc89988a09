#pragma once
// The frame's own steps (the shared state is in pause_state.h; each tab's
// hooks are in its own header).
#include <array>
#include <string>
#include <vector>

#include "screens/pause_menu/pause_state.h"
#include "screens/pause_menu/spells_tab.h"
#include "screens/pause_menu/status_tab.h"
#include "screens/pause_menu/system_tab.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/label_buttons.h"
#include "ui/widgets/menu_button.h"

// Which tabs the model lets open: Status, Equip and System always; Spells
// with a known spell; Familiars with a familiar relic owned; Relics with
// any other relic owned.
std::array<u8, pause_tab_count> pause_tabs_for(const game_state_model& m);
// Whether the input page is a panel over a tab (the chooser, its filter or
// the cloak editor), where the shoulder buttons do nothing.
bool pause_tabs_locked();
// Marks tab k selected (its marker shown, the previous one's hidden).
void pause_select_tab(i32 k);
// Shows tab page p (hiding the previous one) and makes it the input page.
void pause_show_page(i32 p);

ui_select_label_btn_widget* pause_tab_button(i32 k);
ui_widget* pause_tab_marker(i32 k);
ui_image_widget* pause_background();
ui_image_widget* pause_bottom_band();
// Runs of the measuring pass since start-up.
i32 pause_measure_pass_count();
