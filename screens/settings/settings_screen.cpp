/*
 * Builds the settings page and its confirmation dialog as two layers of one window, and carries
 * out or takes back the choices made there. The sliders work on the volumes in g_settings, which
 * every frame passes on to the audio, while the language stays a mere checkbox selection until
 * Apply. Clicks queue their work on g_menu.deferred, and g_settings.leaving lets just one of the
 * leaving steps through. Apply asks settings_decide_language whether the language in effect
 * changes and runs the effects through the g_steps table. settings_menu_enter has to run first,
 * since it resets the shared state and creates the widgets the other functions use.
 */
#include "screens/settings/settings_screen.h"

#include <cstdio>

#include "audio/audio_output.h"
#include "screens/menu_kit.h"
#include "screens/ui_text.h"
#include "shell/config.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/play/play_events.h"
#include "shell/saves/snapshot.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/label_buttons.h"
#include "ui/widgets/menu_button.h"

namespace {

// The setting that follows the system, then every language.
constexpr i32 k_choice_count = 1 + language_count;

// The choices in the order they are offered, with their captions.
struct language_row {
  language_k value;
  ui_text_id text;
};
// The row number is also the index into settings_state::checkboxes, and the layout and link_page
// rely on it: row 0 stands alone, rows 1 to 3 form one column and 4 to 6 the other. Reordering
// rows therefore moves the choices on the screen.
constexpr language_row k_languages[] = {
    {language_default, txt_language_default}, {language_japanese, txt_japanese},
    {language_english, txt_english},          {language_french, txt_french},
    {language_spanish, txt_spanish},          {language_german, txt_german},
    {language_italian, txt_italian},
};
// A new language without a row stops the build here. The split into columns of three and the loop
// in link_page are fixed numbers and have to be changed by hand.
static_assert(std::size(k_languages) == k_choice_count);

// The pointers only refer to widgets; resetting this struct frees none of them.
struct settings_state {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_image_widget* background = nullptr;
  // Index 0 is the page and 1 the dialog, the same numbers as their layers.
  ui_layer_widget* panels[2] = {};
  ui_custom_slider_widget* music_slider = nullptr;
  ui_custom_slider_widget* se_slider = nullptr;
  ui_checkbox_widget_value<language_k>* checkboxes[k_choice_count] = {};
  ui_valid_btn_widget* cancel = nullptr;
  ui_valid_btn_widget* apply = nullptr;
  ui_valid_btn_widget* dialog_cancel = nullptr;
  ui_valid_btn_widget* dialog_apply = nullptr;
  ui_label_widget* dialog_question = nullptr;
  ui_label_widget* dialog_note = nullptr;
  // The first of each pair is the live value under the slider, the second the volume at the
  // opening, kept for Cancel.
  f32 music = 1.0f, music_backup = 1.0f;
  f32 se = 1.0f, se_backup = 1.0f;
  // Set once Cancel or Apply has asked to leave: a second click that
  // reaches its deferred step before the screen is gone must not pop the
  // screen under this one or save again.
  bool leaving = false;
};

settings_state g_settings;
// Each checkbox's click handler captures this object's address, so it has to outlive the
// checkboxes; as a global it does.
radio_buttons<language_k> g_languages;
menu_screen_state g_menu;

void mark_model_names_stale() { pause_menu_model().names_stale = true; }

// Without an installed play host this does nothing, and the other steps of a language change still
// run.
void leave_running_game() {
  if (const play_host_service* host = installed_play_host_service()) host->leave_game();
}

void boot_game() {
  if (const play_host_service* host = installed_play_host_service()) host->init_game();
}

// The order in this table has no effect; dialog_apply_click decides which step runs when.
constexpr settings_steps k_real_steps = {
    .mark_names_stale = mark_model_names_stale,
    .leave_game = leave_running_game,
    .set_language = set_language,
    .discard_snapshot = discard_snapshot,
    .init_game = boot_game,
    .switch_screen = ui_switch_screen,
    .save_config = save_config,
};
// Never null, because settings_set_steps turns null into the real steps, so callers use it
// unchecked. Only the pointer is kept: a table put in its place must live as long as it is in use.
const settings_steps* g_steps = &k_real_steps;

// Worked out afresh at each call from the checkbox and the language in effect, so it has to be
// asked before set_language runs.
settings_language_choice current_choice() {
  return settings_decide_language(g_languages.checked, get_language_setting(), get_system_language(),
                                  get_language());
}

// The first widget inside a frame box's content area.
ui_widget* box_content(ui_box_widget* box) {
  // An empty content layer gives the box itself and a null box gives null, so the result can be
  // null only when the box is.
  return box && !box->content_layer.children.empty() ? box->content_layer.children.front() : box;
}

f32 scaled_w(const ui_widget* w) { return w->rect.w * w->scale; }
f32 scaled_h(const ui_widget* w) { return w->rect.h * w->scale; }

ui_valid_btn_widget* make_footer_button(ui_text_id text, bool left) {
  ui_valid_btn_widget* b = make_valid_btn(ui_text(text), 0, 0, valid_btn_w, valid_btn_h);
  // Anchor and pivot lie on the same edge, so the shift of 30 or -30 below moves the button inward
  // from the footer's left or right end.
  b->anchor = b->pivot = {left ? 0.0f : 1.0f, 0.5f};
  b->rect.x += left ? 30.0f : -30.0f;
  b->label->set_font_scale(valid_btn_text_scale().scale);
  return b;
}

// A window frame with a footer around `content` (placed in its content
// area by the caller): the content area `extra` wider than the content,
// the footer as high as `cancel` plus 20. The frame goes into `holder`,
// which takes its size.
ui_footer_window_box_widget* add_footer_window(ui_widget* holder, const ui_widget* content, f32 extra,
                                               const ui_widget* cancel) {
  // At scale 1, the dialog's content of 1000 by 600 with 30 extra gives a content area of 1030 by
  // 600. Content and Cancel must have their final size by now, since both are measured only here.
  const f32 w = scaled_w(content) + extra;
  ui_footer_window_box_widget* box =
      ui_footer_window_box_widget::create({0, 0, w, scaled_h(content)}, {0, 0, w, scaled_h(cancel) + 20});
  box->anchor = box->pivot = {0.0f, 0.0f};
  box->rect.x -= 30;
  box->rect.y -= 14;
  ui_widget::add_child(holder, box, ui_child_retain);
  // The holder is pivoted at its centre, so it needs the frame's size to centre it. The shift of
  // -30 and -14 above is not counted in that size.
  holder->rect.w = scaled_w(box);
  holder->rect.h = scaled_h(box);
  return box;
}

// A plain widget centred in `parent`.
ui_widget* add_centred_holder(ui_widget* parent) {
  ui_widget* holder = ui_widget::create();
  holder->anchor = holder->pivot = {0.5f, 0.5f};
  ui_widget::add_child(parent, holder, ui_child_retain);
  return holder;
}

// Swaps page and dialog: id ^ 1 turns 0 into 1 and 1 into 0, and no other id is valid. The focus
// moves to the shown layer along with the visibility, so input doesn't act on the hidden one. If
// either layer is missing nothing changes, which also covers a queued dialog Cancel that runs
// after the close has emptied g_settings.
void show_panel(i32 id) {
  ui_layer_widget* shown = g_settings.panels[id];
  ui_layer_widget* hidden = g_settings.panels[id ^ 1];
  if (!shown || !hidden) return;
  shown->visible = 1;
  hidden->visible = 0;
  g_menu.focus.current_layer = shown;
}

// Null when the focus is on anything but a slider, which makes held left and right do nothing
// there.
ui_custom_slider_widget* focused_slider() {
  ui_btn_widget* item = g_menu.focus.current();
  if (item && item == g_settings.music_slider) return g_settings.music_slider;
  if (item && item == g_settings.se_slider) return g_settings.se_slider;
  return nullptr;
}

// The dialog's Apply, also run straight from the page's Apply when the
// language in effect stays.
void dialog_apply_click() {
  menu_sound(menu_sound_confirm);
  g_menu.deferred.add([] {
    if (g_settings.leaving) return;
    // Set before any other work, so that a second queued Apply or Cancel stops at the check above.
    g_settings.leaving = true;
    set_music_volume(g_settings.music);
    set_se_volume(g_settings.se);
    // Taken before the steps below, because set_language may alter the very values the decision
    // compares.
    const settings_language_choice choice = current_choice();
    if (!choice.changes) {
      // "Default" chosen while the setting names the system's own language.
      if (choice.chosen != get_language_setting()) g_steps->set_language(choice.chosen);
      ui_pop_screen();
    } else {
      // The running game is left while its own language is still in force, and init_game comes
      // after set_language so that the boot finds the new one. The snapshot is dropped between the
      // two, before the new boot. The configuration is saved last on both branches, when the
      // volumes and the language setting are already in place.
      g_steps->mark_names_stale();
      g_steps->leave_game();
      g_steps->set_language(choice.chosen);
      g_steps->discard_snapshot();
      g_steps->init_game();
      g_steps->switch_screen(ui_screen_main_menu);
    }
    // A failed write is reported by the save itself, with the file and the
    // reason; the settings stay in force for this run.
    g_steps->save_config();
  });
}

// The decision waits for the deferred step, so it sees the checkbox as it stands then. If the
// language in effect stays, dialog_apply_click plays the confirm sound and queues its own step;
// otherwise the sound comes from here, so a click is heard once either way. Opening the dialog
// leaves `leaving` unset, or the dialog's own Apply would be ignored.
void page_apply_click() {
  g_menu.deferred.add([] {
    if (g_settings.leaving) return;
    if (!current_choice().changes) {
      dialog_apply_click();
      return;
    }
    show_panel(1);
    // init_apply_menu builds the note hidden; this is where it becomes visible.
    if (g_settings.dialog_note) g_settings.dialog_note->visible = 1;
    menu_sound(menu_sound_confirm);
  });
}

void page_cancel_click() {
  menu_sound(menu_sound_cancel);
  g_menu.deferred.add([] {
    if (g_settings.leaving) return;
    g_settings.leaving = true;
    // The live values go back too, not just the audio: settings_menu_frame sends them on every
    // frame, and one more frame before the screen is gone would bring the edited volume back. The
    // language needs no such step, as a click on a checkbox changes no setting.
    g_settings.music = g_settings.music_backup;
    g_settings.se = g_settings.se_backup;
    set_music_volume(g_settings.music);
    set_se_volume(g_settings.se);
    ui_pop_screen();
  });
}

// Returns to the page with the sliders and the checked language as they were left; nothing has
// been applied yet.
void dialog_cancel_click() {
  g_menu.deferred.add([] {
    show_panel(0);
    menu_sound(menu_sound_cancel);
  });
}

void back_action() {
  // The first test keeps a null current layer from matching a dialog that was never built.
  const bool dialog = g_menu.focus.current_layer && g_menu.focus.current_layer == g_settings.panels[1];
  menu_click(dialog ? g_settings.dialog_cancel : g_settings.cancel);
}

void bind_actions() {
  g_menu.actions[ui_action_up] = [] { g_menu.deferred.add([] { g_menu.focus.move(0); }); };
  g_menu.actions[ui_action_down] = [] { g_menu.deferred.add([] { g_menu.focus.move(1); }); };
  // Left and right move between the language columns and between Cancel and Apply. The sliders
  // have no neighbours on those sides, which leaves the held actions below free to change the
  // volume without losing the focus.
  g_menu.actions[ui_action_left] = [] { g_menu.focus.move(2); };
  g_menu.actions[ui_action_right] = [] { g_menu.focus.move(3); };
  g_menu.actions[ui_action_left_held] = [] {
    if (ui_custom_slider_widget* s = focused_slider()) slider_step_down(s, 1);
  };
  g_menu.actions[ui_action_right_held] = [] {
    if (ui_custom_slider_widget* s = focused_slider()) slider_step_up(s, 1);
  };
  g_menu.actions[ui_action_confirm] = [] { g_menu.focus.confirm(); };
  g_menu.actions[ui_action_back] = back_action;
}

ui_labelled_widget* labelled(ui_text_id text, ui_widget* widget) {
  return ui_labelled_widget::create(ui_text(text), widget, 60, 1, 0);
}

// The focus links of the page: the two sliders, Default, the two columns
// of languages joined row by row, and the buttons under them.
void link_page() {
  settings_state& s = g_settings;
  auto* const* c = s.checkboxes;  // 0 Default, 1-3 left column, 4-6 right column
  s.music_slider->set_neighbours(nullptr, s.se_slider, nullptr, nullptr);
  s.se_slider->set_neighbours(s.music_slider, c[0], nullptr, nullptr);
  // Default sits above both columns but has one link down, to the left column; both columns lead
  // back up to it.
  c[0]->set_neighbours(s.se_slider, c[1], nullptr, nullptr);
  // Row 0 joins c[1] and c[4], with Default above and c[2] and c[5] below. Row 2 joins c[3] and
  // c[6], with c[2] and c[5] above and Cancel and Apply below.
  for (i32 row = 0; row < 3; ++row) {
    ui_btn_widget* left = c[1 + row];
    ui_btn_widget* right = c[4 + row];
    ui_btn_widget* up_left = row == 0 ? c[0] : c[row];
    ui_btn_widget* up_right = row == 0 ? c[0] : c[3 + row];
    // The cast gives both arms of the conditional a common pointer type, since a footer button and
    // a checkbox are different classes.
    ui_btn_widget* down_left = row == 2 ? static_cast<ui_btn_widget*>(s.cancel) : c[2 + row];
    ui_btn_widget* down_right = row == 2 ? static_cast<ui_btn_widget*>(s.apply) : c[5 + row];
    left->set_neighbours(up_left, down_left, nullptr, right);
    right->set_neighbours(up_right, down_right, left, nullptr);
  }
  s.cancel->set_neighbours(c[3], nullptr, nullptr, s.apply);
  s.apply->set_neighbours(c[6], nullptr, s.cancel, nullptr);
}

}  // namespace

settings_language_choice settings_decide_language(const ui_checkbox_widget_value<language_k>* checked,
                                                  i32 setting, i32 system_language, i32 current) {
  // Nothing checked asks for no change: the setting stays as it is.
  const i32 chosen = checked ? static_cast<i32>(checked->value) : setting;
  // With French as the system language and in effect, choosing French in place of Default resolves
  // to French and changes nothing, though the stored setting still differs. With English in
  // effect, the same choice is a change.
  const i32 resolved = chosen == language_default ? system_language : chosen;
  return {chosen, resolved != current};
}

void settings_set_steps(const settings_steps* steps) { g_steps = steps ? steps : &k_real_steps; }

const settings_steps& settings_default_steps() { return k_real_steps; }

void settings_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = settings_menu_enter();
}

ui_window_widget* settings_menu_enter() {
  g_settings = {};
  // The group has to be empty before the checkboxes are added, because add_checkbox checks the
  // first one only in an empty group.
  g_languages.clear();
  g_menu.focus.clear();
  g_menu.glyphs.clear();
  // A structural change left by an earlier opening must not reach this one.
  g_menu.deferred.clear();
  clear_actions(g_menu.actions);
  settings_state& s = g_settings;

  ui_window_widget* window = make_menu_window("Settings Screen", ui_screen_settings, settings_menu_frame,
                                              &g_settings.window, settings_menu_close);
  ui_layout_space_widget* space = add_menu_space(window);
  // The background belongs to the page: the dialog, when it takes the
  // page's place, stands on the window's black.
  ui_layer_widget* page = add_menu_layer(space, 0);
  ui_image_widget* background = add_menu_background(page, sprite_bg_game_screen);
  ui_widget* page_content = add_centred_holder(page);

  // Read before the first frame, which sends these values to the audio; the initial 1.0 would
  // otherwise be heard as full volume.
  s.music = s.music_backup = get_music_volume();
  s.se = s.se_backup = get_se_volume();

  // The checkboxes, in the table's order; the one of the current setting
  // is checked.
  const i32 setting = get_language_setting();
  for (i32 k = 0; k < k_choice_count; ++k) {
    ui_checkbox_widget_value<language_k>* c = ui_checkbox_widget_value<language_k>::create();
    c->checked = 0;
    c->value = k_languages[k].value;
    c->init({0, 0, 400, 70}, ui_text(k_languages[k].text));
    page->push_item(c);
    g_languages.add_checkbox(c);
    // The first row starts checked and the matching row takes the check over: for French, k = 0
    // checks Default and k = 3 moves the check. A setting that matches no row leaves Default
    // checked.
    if (c->value == setting) g_languages.select(c);
    s.checkboxes[k] = c;
  }

  ui_texture* track = ui_get_sprite(sprite_slider_transparent);
  // The slider runs from 0 to 1 in steps of 0.01 and holds the address of the live value, which
  // stays valid because g_settings is a global that is reset in place.
  s.music_slider = make_custom_slider({0.0f, 1.0f, 0.01f, &s.music}, track);
  s.se_slider = make_custom_slider({0.0f, 1.0f, 0.01f, &s.se}, track);
  page->push_item(s.music_slider);
  page->push_item(s.se_slider);

  ui_widget_vertical_container* outer = ui_widget_vertical_container::create(40, 0.5f, 0.0f);
  ui_widget_vertical_container* volumes = ui_widget_vertical_container::create(20, 0.5f, 0.0f);
  volumes->add(labelled(27, s.music_slider));
  volumes->add(labelled(28, s.se_slider));
  outer->add(volumes);

  ui_widget_vertical_container* choices = ui_widget_vertical_container::create(10, 0.5f, 0.0f);
  choices->add(s.checkboxes[0]);
  ui_widget_two_columns_container* columns = ui_widget_two_columns_container::create(30, 10);
  // Splits 1 to 3 from 4 to 6, the same split link_page uses for the focus.
  for (i32 k = 1; k < k_choice_count; ++k) columns->set_column(k <= 3, s.checkboxes[k]);
  choices->add(columns);
  ui_labelled_widget* languages = labelled(29, choices);
  languages->caption->anchor = languages->caption->pivot = {0.5f, 0.0f};
  outer->add(languages);

  // Made ahead of the frame, whose footer takes its height from this button.
  s.cancel = make_footer_button(25, true);
  add_pad_btn_glyph(glyph_sprite_b, s.cancel, glyph_right, g_menu.glyphs, 0, 0);
  s.apply = make_footer_button(26, false);
  page->push_item(s.cancel);
  page->push_item(s.apply);

  // Comes after everything has been added to `outer`, since the frame is sized from it.
  ui_footer_window_box_widget* box = add_footer_window(page_content, outer, 60, s.cancel);
  outer->anchor = outer->pivot = {0.5f, 0.5f};
  ui_widget::add_child(box_content(box->top_box), outer, ui_child_retain);
  ui_widget* footer = box_content(box->footer_box);
  ui_widget::add_child(footer, s.cancel, ui_child_retain);
  ui_widget::add_child(footer, s.apply, ui_child_retain);

  s.window = window;
  s.space = space;
  s.background = background;
  s.panels[0] = page;

  // Needs s.space, without which it returns at once, and has to come before show_panel(0), which
  // does nothing until both layers exist.
  init_apply_menu();

  s.cancel->on_click = page_cancel_click;
  s.apply->on_click = page_apply_click;
  show_panel(0);
  g_menu.focus.set(0, s.music_slider);
  // Uses the sliders, checkboxes and buttons without null checks, so all of them must be stored in
  // g_settings by now.
  link_page();
  bind_actions();
  return window;
}

void init_apply_menu() {
  settings_state& s = g_settings;
  if (!s.space) return;
  ui_layer_widget* dialog = add_menu_layer(s.space, 1);
  dialog->visible = 0;

  ui_widget* content = ui_widget::create();
  content->rect = {0, 0, 1000, 600};
  ui_label_widget* question = ui_label_widget::create(ui_text(txt_apply_question));
  question->max_size = {950, 100};
  question->rect.y = 10;
  question->update();  // the label takes its text's size
  ui_widget::add_child(content, question, ui_child_retain);
  ui_label_widget* note = ui_label_widget::create(ui_text(txt_language_note));
  note->max_size = {950, 70};
  // Placed under the question by its measured height, which is why the question is updated first:
  // a height of 80 at scale 1 puts the note at 10 + 80 + 10 = 100.
  note->rect.y = question->rect.y + scaled_h(question) + 10;
  note->visible = 0;
  ui_widget::add_child(content, note, ui_child_retain);

  ui_valid_btn_widget* cancel = make_footer_button(25, true);
  add_pad_btn_glyph(glyph_sprite_b, cancel, glyph_right, g_menu.glyphs, 0, 0);
  ui_valid_btn_widget* apply = make_footer_button(26, false);
  // Half of the 30 extra width the frame is given below.
  content->rect.x += 15;

  ui_footer_window_box_widget* box = add_footer_window(add_centred_holder(dialog), content, 30, cancel);
  ui_widget::add_child(box_content(box->top_box), content, ui_child_retain);
  ui_widget* footer = box_content(box->footer_box);
  for (ui_valid_btn_widget* b : {cancel, apply}) {
    ui_widget::add_child(footer, b, ui_child_retain);
    dialog->push_item(b);
  }

  cancel->on_click = dialog_cancel_click;
  apply->on_click = dialog_apply_click;
  link_focus_row({cancel, apply});
  // The dialog opens with its Apply focused, so confirming twice from the page's Apply goes
  // through with the change.
  g_menu.focus.set(1, apply);

  s.panels[1] = dialog;
  s.dialog_cancel = cancel;
  s.dialog_apply = apply;
  s.dialog_question = question;
  s.dialog_note = note;
}

void settings_menu_frame() {
  g_menu.begin_frame();
  // Once the screen is closed, g_settings holds its initial volumes of 1.0; returning here keeps
  // those from reaching the audio.
  if (!g_settings.window) return;
  menu_layout_frame(g_settings.window, g_settings.space, ui_scale(1.0f));
  menu_cover_background(g_settings.background);
  // The sliders are heard while they move.
  set_music_volume(g_settings.music);
  set_se_volume(g_settings.se);
}

// Drops the pointers to the closed screen's widgets and leaves the audio volumes as Cancel or
// Apply set them. Queued steps and action bindings stay in g_menu until the next opening clears
// them.
void settings_menu_close() {
  g_settings = {};
  g_languages.clear();
  g_menu.focus.clear();
  g_menu.glyphs.clear();
  ui_set_actions(nullptr);
}

// The widget pointers are copies taken at the call, so a caller has to ask again after the screen
// reopens. The two value pointers, `languages` and `focus` point at globals and are set even when
// the screen is closed.
settings_menu_widgets settings_menu_parts() {
  const settings_state& s = g_settings;
  settings_menu_widgets w{};
  w.window = s.window;
  w.page = s.panels[0];
  w.dialog = s.panels[1];
  w.music_slider = s.music_slider;
  w.se_slider = s.se_slider;
  for (i32 k = 0; k < k_choice_count; ++k) w.checkboxes[k] = s.checkboxes[k];
  w.cancel = s.cancel;
  w.apply = s.apply;
  w.dialog_cancel = s.dialog_cancel;
  w.dialog_apply = s.dialog_apply;
  w.background = s.background;
  w.dialog_question = s.dialog_question;
  w.dialog_note = s.dialog_note;
  w.music_value = &g_settings.music;
  w.se_value = &g_settings.se;
  w.languages = &g_languages;
  w.focus = &g_menu.focus;
  return w;
}
