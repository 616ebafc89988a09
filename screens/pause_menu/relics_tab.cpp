// The Relics tab: the scrolling relic grid, its description and Toggle.
#include "screens/pause_menu/pause_state.h"

void init_relics_menu() {}
void relics_frame() {}
