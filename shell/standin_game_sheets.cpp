// Stand-in for the in-game UI sheets until they land: nothing is loaded.
#include "shell/shell_services.h"

void game_ui_assets(i32) {}
