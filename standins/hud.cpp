// Stand-in for the in-game UI sheets until they land: nothing is loaded.
#include "shell/hud/hud.h"

void game_ui_assets(i32) {}
