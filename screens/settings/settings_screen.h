#pragma once
// Screen 5, the settings: the music and sound-effect volume sliders, which
// are heard at once, and the UI language. Cancel puts the volumes back as
// they were at the screen's opening; Apply keeps them, and when the chosen
// language changes the language in effect it first asks in a dialog, since
// the change ends the running game, boots the guest again in the new
// language and returns to the main menu. Every Apply writes the
// configuration file.
#include "klvr/language.h"
#include "klvr/types.h"
#include "screens/settings/radio_buttons.h"

struct screen_event;
struct ui_window_widget;
struct ui_widget;
struct ui_btn_widget;
struct ui_layer_widget;
struct ui_custom_slider_widget;
struct ui_valid_btn_widget;
struct ui_label_widget;
struct ui_image_widget;
struct screen_focus;

void settings_menu_handler(screen_event* event);
ui_window_widget* settings_menu_enter();
// Builds the apply dialog (layer 1, hidden) of the screen being entered.
void init_apply_menu();
void settings_menu_frame();
void settings_menu_close();

// The language decision of Apply: `chosen` is the checked choice (the
// setting as it is when none is checked: no change); the language in
// effect changes exactly when the chosen one, resolved against the system
// language, differs from `current`.
struct settings_language_choice {
  i32 chosen;
  bool changes;
};
settings_language_choice settings_decide_language(const ui_checkbox_widget_value<language_k>* checked,
                                                  i32 setting, i32 system_language, i32 current);

// What Apply does beyond the screen, in the order a language change runs
// it. The defaults are the real ones (the guest's leave and boot through
// the play host, when one is installed); tests put their own to watch the
// order. Null puts the defaults back.
struct settings_steps {
  void (*mark_names_stale)();  // the model decodes its names again at its next refresh
  void (*leave_game)();
  i32 (*set_language)(i32 setting);
  void (*discard_snapshot)();
  void (*init_game)();
  void (*switch_screen)(i32 id);
  bool (*save_config)();
};
void settings_set_steps(const settings_steps* steps);
// The real ones.
const settings_steps& settings_default_steps();

// The widgets and state of the open settings screen, for tests (null
// pointers when closed).
struct settings_menu_widgets {
  ui_window_widget* window;
  ui_layer_widget* page;    // layer 0
  ui_layer_widget* dialog;  // layer 1
  ui_custom_slider_widget* music_slider;
  ui_custom_slider_widget* se_slider;
  ui_checkbox_widget_value<language_k>* checkboxes[1 + language_count];  // Default, then each language
  ui_valid_btn_widget* cancel;
  ui_valid_btn_widget* apply;
  ui_valid_btn_widget* dialog_cancel;
  ui_valid_btn_widget* dialog_apply;
  ui_label_widget* dialog_question;
  ui_label_widget* dialog_note;  // the language-change line
  ui_image_widget* background;   // on the page (layer 0)
  f32* music_value;
  f32* se_value;
  radio_buttons<language_k>* languages;
  const screen_focus* focus;
};
settings_menu_widgets settings_menu_parts();
