// Stand-in for the game-event hooks until they land.
#include "shell/shell_services.h"

void install_game_event_hooks() {}
