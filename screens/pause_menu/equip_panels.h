#pragma once
// The attribute blocks of the pause menu: the Equip page's values (with
// the Status page's value labels) and the chooser's comparison rows.
#include "screens/pause_menu/pause_state.h"

// Rewrites the Equip page's attribute block and the Status page's value
// labels from the model (after an equip or a relic or familiar toggle).
void refresh_stats_panel();
// The comparison rows of the chooser frame.
void refresh_equip_compare();
// The arrow of a comparison sign (1 up, -1 down), tinted.
ui_image_widget* make_compare_arrow(i32 sign);
