// Stand-in for the game-event hooks until they land: only the first three,
// the game's render routines that run natively, are installed.
#include "emu/render_replace.h"
#include "shell/shell_services.h"

void install_game_event_hooks() { render_replace_install_hooks(); }
