/*
 * Shows the licence lines in the shared text list screen and keeps its parts in one static record:
 * enter fills the record, the frame callback passes it on, and close empties it and detaches the
 * pad actions.
 */
#include "screens/licences_screen.h"

#include <cstdio>

#include "screens/ui_text.h"
#include "shell/config.h"
#include "ui/screen_manager.h"
#include "ui/widgets/menu_button.h"

namespace {

text_list_screen g_licences;

void close_licences() {
  ui_back_screen(ui_screen_start);
  save_config();  // a failed write reports itself, with the file and the reason
  menu_sound(menu_sound_confirm);
}

}  // namespace

void licenses_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = licenses_menu_enter();
}

ui_window_widget* licenses_menu_enter() {
  const text_list_spec desc = {"Licenses Menu",       ui_screen_licences, "Software Used",
                               ui_text(txt_licenses), &licence_lines(),   licenses_menu_frame,
                               licenses_menu_close};
  text_list_build(g_licences, desc);
  // Follows text_list_build, which fills the record that ok is read from.
  g_licences.ok->on_click = close_licences;
  return g_licences.window;
}

void licenses_menu_frame() { text_list_frame(g_licences); }

void licenses_menu_close() {
  text_list_clear(g_licences);
  ui_set_actions(nullptr);
}

const text_list_screen& licences_screen_parts() { return g_licences; }
