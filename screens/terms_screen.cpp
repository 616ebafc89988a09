#include "screens/terms_screen.h"

#include <cstdio>

#include "screens/ui_text.h"
#include "shell/config.h"
#include "shell/language_setting.h"
#include "ui/screen_manager.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"

namespace {

text_list_screen g_terms;

void accept() {
  ui_back_screen(ui_screen_start);
  config_set_flag(static_cast<u32>(get_language()));
  save_config();  // a failed write reports itself, with the file and the reason
  menu_sound(menu_sound_confirm);
}

}  // namespace

void terms_and_conditions_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = terms_and_conditions_menu_enter();
}

ui_window_widget* terms_and_conditions_menu_enter() {
  const i32 language = get_language();
  const text_list_spec desc = {"Terms and conditions Menu",    ui_screen_terms,
                               "Terms and conditions",         ui_text(txt_terms_of_use),
                               &terms_paragraphs(language),    terms_and_conditions_menu_frame,
                               terms_and_conditions_menu_close};
  text_list_build(g_terms, desc);
  g_terms.ok->on_click = accept;
  if (config_flag_clear(static_cast<u32>(language))) g_terms.ok->enabled = 0;
  return g_terms.window;
}

void terms_and_conditions_menu_frame() {
  text_list_frame(g_terms);
  // Terms are accepted only once they have been shown: an empty list (no
  // terms in the data) is at its end at once, and never enables Ok.
  if (g_terms.group && g_terms.ok && g_terms.content && !g_terms.content->children.empty() &&
      g_terms.group->at_end())
    g_terms.ok->enabled = 1;
}

void terms_and_conditions_menu_close() {
  text_list_clear(g_terms);
  ui_set_actions(nullptr);
}

const text_list_screen& terms_screen_parts() { return g_terms; }
