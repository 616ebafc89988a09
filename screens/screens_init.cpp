#include "screens/screens_init.h"

#include "screens/game_screen.h"
#include "ui/screen_manager.h"

namespace {

// Screen 0 shows the game until the menus exist: its window is the game
// screen's own (screen id 10). Load and unload belong to screen 10.
void first_screen_handler(screen_event* ev) {
  if (ev->type == screen_event_enter) ev->window = game_screen_enter();
}

}  // namespace

void screens_init() {
  ui_set_screen_handler(ui_screen_splash, first_screen_handler);
  ui_set_screen_handler(ui_screen_game, game_screen_handler);
}
