// The Familiars tab: the familiar grid, its description and Toggle.
#include "screens/pause_menu/pause_state.h"

void init_familliars_menu() {}
