/*
 * Ties the program's screens to the UI framework in one pass. The game widgets first get their
 * text lookup, then the screen manager gets one handler for each screen id named below. What is
 * passed is plain function addresses; the settings and splash handlers, for instance, build their
 * window when an enter event reaches them.
 */
#include "screens/screens_init.h"

#include "screens/game_screen.h"
#include "screens/licences_screen.h"
#include "screens/main_menu.h"
#include "screens/pause_menu/pause_state.h"
#include "screens/pause_other/pause_other_screen.h"
#include "screens/save_slots/save_slots.h"
#include "screens/settings/settings_screen.h"
#include "screens/splash_screen.h"
#include "screens/start_screen.h"
#include "screens/terms_screen.h"
#include "screens/time_attack/time_attack_screen.h"
#include "screens/ui_text.h"
#include "ui/screen_manager.h"
#include "ui/widgets/game_services.h"

void screens_init() {
  // The game widgets read their captions through the UI text table.
  ui_game_services services{};
  // The empty braces above zero whatever else the struct holds, so the text lookup is the one
  // service supplied here.
  services.ui_text = ui_text;
  ui_set_game_services(&services);
  ui_set_screen_handler(ui_screen_splash, splash_screen_handler);
  ui_set_screen_handler(ui_screen_terms, terms_and_conditions_menu_handler);
  ui_set_screen_handler(ui_screen_licences, licenses_menu_handler);
  ui_set_screen_handler(ui_screen_start, start_menu_handler);
  ui_set_screen_handler(ui_screen_main_menu, main_menu_handler);
  ui_set_screen_handler(ui_screen_pause_other, pause_other_handler);
  ui_set_screen_handler(ui_screen_time_attack, time_attack_menu_handler);
  ui_set_screen_handler(ui_screen_settings, settings_menu_handler);
  ui_set_screen_handler(ui_screen_save_slots, create_load_menu_handler);
  ui_set_screen_handler(ui_screen_pause_status, pause_status_menu_handler);
  ui_set_screen_handler(ui_screen_game, game_screen_handler);
}
