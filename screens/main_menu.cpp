/*
 * Builds the main menu's widget tree on enter, keeps pointers to its parts in one static record,
 * and updates them every frame until close. Touch clicks and pad input end in the same on_click
 * callbacks: the pad gets there through the focus record for the column and through menu_click for
 * the two corner buttons. Enter also drops text scales measured for another language. The record
 * is emptied both before building and on close, and the frame callback leaves the widgets alone
 * while its window is null.
 */
#include "screens/main_menu.h"

#include <algorithm>

#include "platform/platform.h"
#include "screens/menu_kit.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"
#include "shell/play/play_events.h"
#include "shell/saves/snapshot.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/menu_button.h"

namespace {

// The texts a confirm button may show, measured for the shared scale.
constexpr ui_text_id k_valid_btn_texts[] = {txt_back,   txt_ok,    txt_cancel, txt_reset,
                                            txt_yes,    txt_no,    txt_equip,  txt_filter,
                                            txt_toggle, txt_apply, txt_close,  txt_start};

struct main_state {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_layer_widget* layer = nullptr;
  ui_image_widget* background = nullptr;
  ui_widget* content = nullptr;
  ui_logo_image* logo = nullptr;
  ui_label_widget* notice = nullptr;
  ui_widget* column = nullptr;
  ui_main_btn_red_selector_widget* buttons[4] = {};
  ui_main_btn_thin_widget* terms = nullptr;
  ui_main_btn_thin_widget* licences = nullptr;
  // The column's y in the previous frame, compared in main_menu_frame to tell when the layout has
  // settled.
  f32 last_column_y = -1.0f;
};

main_state g_main;
menu_screen_state g_menu;
// Outlives the menu, so that a language change made on another screen is noticed at the next
// enter; -1 makes the first enter measure.
i32 g_last_language = -1;

}  // namespace

void update_valid_btn_text_scale() {
  shared_text_scale& record = valid_btn_text_scale();
  const i32 language = get_language();
  if (record.language == language) return;
  ui_valid_btn_widget* probe = make_valid_btn("", 0, 0, valid_btn_w, valid_btn_h);
  ui_label_widget* label = probe->label;
  // Starting from the label's own font size caps the result: with a font size of 30 and fitted
  // sizes 28, 22 and 26, the record gets 22.
  f32 scale = label->font_size;
  for (ui_text_id id : k_valid_btn_texts) {
    label->set_text(ui_text(id));
    // The fitted size is read only after this update, so that it belongs to the text just set.
    label->update();
    scale = std::min(scale, label->drawn_font_size);
  }
  record.scale = scale;
  record.language = language;
}

void main_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = main_menu_enter();
}

ui_window_widget* main_menu_enter() {
  const i32 language = get_language();
  if (g_last_language != language) {
    // Measured before the loop below, which then finds the confirm buttons' record in the current
    // language and keeps it; records of other languages go back to dirty with no language.
    update_valid_btn_text_scale();
    g_last_language = language;
    for (shared_text_scale& r : shared_text_scales())
      if (r.language != language) r = {1, 0.0f, -1};
  }
  // From here until the new window is stored near the end, g_main.window is null. An earlier main
  // menu window that closes in between, or afterwards, no longer matches it, so main_menu_close
  // does not run for it.
  g_main = {};
  g_menu.reset();

  ui_window_widget* window =
      make_menu_window("Main Screen", ui_screen_main_menu, main_menu_frame, &g_main.window, main_menu_close);
  ui_layout_space_widget* space = add_menu_space(window);
  ui_layer_widget* layer = add_menu_layer(space, 0);
  ui_image_widget* background = add_menu_background(layer, sprite_bg_main_screen);

  ui_widget* content = ui_widget::create();
  // Divided by the UI scale because menu_layout_frame gives that scale to the layer's children,
  // this one included.
  content->rect = menu_screen_rect(ui_scale(1.0f));
  ui_widget::add_child(layer, content, ui_child_retain);

  ui_logo_image* logo = make_logo_image();
  logo->rect.y = 10;
  logo->anchor = logo->pivot = {0.5f, 0.0f};
  const f32 region_w = logo->image ? logo->image->region.w : 0;
  // Brings the logo to 400 units wide: a region 800 wide gets scale 0.5. Without an image or a
  // width the scale stays 1, which avoids a division by zero.
  logo->scale = region_w > 0 ? 400.0f / region_w : 1.0f;
  ui_widget::add_child(content, logo, ui_child_retain);

  ui_label_widget* notice = add_rights_notice(content);

  ui_widget* column = ui_widget::create();
  column->anchor = {0.5f, 0.0f};
  column->pivot = {0.5f, 0.5f};
  // Hidden until main_menu_frame has computed the same position twice running.
  column->visible = 0;
  ui_widget::add_child(content, column, ui_child_retain);

  // The order matters: the click callbacks below are bound by it, and main_menu_frame addresses
  // Continue as button 0 and Achievements as button 3.
  const ui_text_id texts[4] = {txt_continue, txt_create_load, txt_settings, txt_achievements};
  f32 y = 0, height = 0;
  for (i32 k = 0; k < 4; ++k) {
    ui_main_btn_red_selector_widget* b = make_main_btn_red_selector(ui_text(texts[k]), {0, 0, 383, 94});
    b->anchor = b->pivot = {0.5f, 0.0f};
    b->scale = 1.1f;
    b->rect.y = y;
    // The step uses the scaled height: buttons 94 high take 103.4 each and start at 0, 123.4,
    // 246.8 and 370.2. The column is then 413.6 + 60 = 473.6 high, with three gaps for four
    // buttons.
    y += b->rect.h * 1.1f + 20;
    height += b->rect.h * 1.1f;
    ui_widget::add_child(column, b, ui_child_retain);
    layer->push_item(b);
    g_main.buttons[k] = b;
  }
  column->rect.w = g_main.buttons[0]->rect.w * 1.1f;
  column->rect.h = height + 3 * 20;

  const auto [terms, licences] = add_menu_corner_buttons(content, layer, g_menu.glyphs);

  auto [cont, create, settings, achievements] = g_main.buttons;
  cont->on_click = [] {
    // Asked again at the click, since enabled only tells how things stood when it was last set.
    if (!snapshot_in_file()) return;
    queue_continue();
    ui_switch_screen(ui_screen_game);
    menu_sound(menu_sound_confirm);
  };
  create->on_click = [] {
    ui_push_screen(ui_screen_save_slots);
    menu_sound(menu_sound_confirm);
  };
  settings->on_click = [] {
    ui_push_screen(ui_screen_settings);
    menu_sound(menu_sound_confirm);
  };
  achievements->on_click = [] { show_achievements(); };
  // Continue boots from the snapshot's file: offered only when the file
  // holds the snapshot (not after its write failed).
  cont->enabled = snapshot_in_file() ? 1 : 0;
  // Terms and Licenses are not linked in; the pad reaches them through the page actions below.
  link_focus_column({cont, create, settings, achievements});

  g_main.window = window;
  g_main.space = space;
  g_main.layer = layer;
  g_main.background = background;
  g_main.content = content;
  g_main.logo = logo;
  g_main.notice = notice;
  g_main.column = column;
  g_main.terms = terms;
  g_main.licences = licences;

  g_menu.focus.current_layer = layer;
  // Continue takes the focus even when disabled; confirming it then does nothing, because
  // menu_click tests enabled.
  g_menu.focus.set(0, cont);
  bind_focus_actions(g_menu.actions, g_menu.focus);
  g_menu.actions[ui_action_back] = [] { ui_switch_screen(ui_screen_start); };
  // Reads g_main at the press rather than capturing the widget, so after a close it finds null,
  // which menu_click ignores.
  g_menu.actions[ui_action_page_left] = [] { menu_click(g_main.terms); };
  g_menu.actions[ui_action_page_right] = [] { menu_click(g_main.licences); };
  return window;
}

void main_menu_frame() {
  // Deferred changes run in here, so the window is tested only afterwards.
  g_menu.begin_frame();
  if (!g_main.window) return;
  const f32 s = ui_scale(1.0f);
  menu_layout_frame(g_main.window, g_main.space, s);
  menu_cover_background(g_main.background, true);
  ui_widget* content = g_main.content;
  content->rect = menu_screen_rect(s);
  const ui_widget* logo = g_main.logo;
  const ui_label_widget* notice = g_main.notice;
  // The middle between the logo's scaled height and the notice's top edge, where the column's
  // centre goes. With a logo 200 high, content 720 high and a notice at -40 and 30 high: (200 +
  // 720 - 40 - 30) / 2 = 425.
  const f32 y =
      (logo->rect.h * logo->scale + content->rect.h + notice->rect.y - notice->rect.h * notice->scale) / 2;
  // Shown once two frames in a row agree on y, so that the buttons do not jump while sizes are
  // still changing. Once visible, the column stays so even if y moves again.
  if (content->rect.h > 0 && y == g_main.last_column_y) g_main.column->visible = 1;
  g_main.column->rect.y = y;
  g_main.last_column_y = y;
  // Continue follows the file each frame: the snapshot it resumes can reach
  // its file after the menu was built (a write that failed before, or one
  // made as the application went to the background).
  g_main.buttons[0]->enabled = snapshot_in_file() ? 1 : 0;
  g_main.buttons[3]->enabled = platform_feature_on() ? 1 : 0;
}

void main_menu_close() {
  // Drops the pointers into the widget tree. The action table keeps its entries until the next
  // reset, so it is detached from the input instead.
  g_main = {};
  g_menu.focus.clear();
  g_menu.glyphs.clear();
  g_menu.deferred.clear();
  ui_set_actions(nullptr);
}

main_menu_widgets main_menu_parts() {
  return {g_main.buttons[0], g_main.buttons[1], g_main.buttons[2], g_main.buttons[3],
          g_main.terms,      g_main.licences,   g_main.column,     &g_menu.focus};
}
