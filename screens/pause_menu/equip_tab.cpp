// The Equip tab: the slot grid, the equipment chooser, the attribute
// panels and the filter panel.
#include "screens/pause_menu/pause_state.h"

void init_equip_menu() {}
void refresh_equip_compare() {}
void init_equip_filter_menu() {}
void refresh_stats_panel() {}
void equip_chooser_frame() {}
