/*
 * Builds and runs the title screen on two static objects: the widget pointers in g_start and the
 * shared menu state in g_menu. The enter event leads to start_menu_enter, which makes the widget
 * tree, adds the hidden exit dialog and binds the pad actions. start_menu_frame then lays the tree
 * out again on each call, and start_menu_close empties the state. Opening and closing the dialog
 * go through g_menu.deferred, so neither happens inside the click or action that asked for it.
 */
#include "screens/start_screen.h"

#include "platform/platform.h"
#include "screens/menu_texts.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/menu_button.h"

namespace {

// Filled together near the end of start_menu_enter and reset as a whole by start_menu_close, so a
// set window means the other pointers are set too; only company may still be null.
struct start_state {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_layer_widget* main_layer = nullptr;
  ui_image_widget* background = nullptr;
  ui_layer_widget* content_layer = nullptr;
  ui_layer_widget* dialog_layer = nullptr;
  ui_rect_fill* dim = nullptr;
  ui_valid_btn_widget* start = nullptr;
  ui_valid_btn_widget* yes = nullptr;
  ui_valid_btn_widget* no = nullptr;
  ui_main_btn_thin_widget* terms = nullptr;
  ui_main_btn_thin_widget* licences = nullptr;
  ui_main_btn_thin_widget* company = nullptr;
};

start_state g_start;
menu_screen_state g_menu;

// The title's buttons take taps exactly while the dialog is closed: those
// listed on the main layer and those on the content layer under it.
void set_title_interactive(bool on) {
  if (g_start.main_layer) g_start.main_layer->set_items_interactive(on ? 1 : 0);
  if (g_start.content_layer) g_start.content_layer->set_items_interactive(on ? 1 : 0);
}

// The 1 passed to the focus is the tag the dialog layer was created with. The focus starts on No,
// so a confirm press straight after opening does not quit.
void open_dialog() {
  if (!g_start.dialog_layer) return;
  g_start.dialog_layer->visible = 1;
  set_title_interactive(false);
  g_menu.focus.set(1, g_start.no);
  g_menu.focus.current_layer = g_start.dialog_layer;
}

// Undoes open_dialog, but sets no focus target: only the current layer goes back to the main one.
void close_dialog() {
  if (!g_start.dialog_layer) return;
  g_start.dialog_layer->visible = 0;
  set_title_interactive(true);
  g_menu.focus.current_layer = g_start.main_layer;
}

// Back acts as a toggle. With the dialog's layer current it runs No's own click handler, so the
// sound and the queued close are the same as for a tap; otherwise it queues the opening.
void back_action() {
  if (g_menu.focus.current_layer && g_menu.focus.current_layer->layer_tag == 1) {
    if (g_start.no && g_start.no->on_click) g_start.no->on_click();
  } else {
    g_menu.deferred.add(open_dialog);
  }
}

}  // namespace

void start_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = start_menu_enter();
}

// Needs g_start.space to be set, since the dialog is attached there, beside the main layer and not
// under it. The dialog is not hidden here; start_menu_enter does that after the call.
void init_exit_menu() {
  ui_layer_widget* dialog = ui_layer_widget::create(1);
  ui_widget::add_child(g_start.space, dialog, ui_child_retain);
  ui_rect_fill* dim = ui_rect_fill::create({});
  dim->color = {0, 0, 0, 220};
  // The dim covers the whole layer whatever the menu scale is, so it takes no scale from its
  // parent. Its rectangle is empty here and is set by start_menu_frame while the dialog shows.
  dim->inherit_scale = 0;
  ui_widget::add_child(dialog, dim, ui_child_retain);

  ui_footer_window_box_widget* box = ui_footer_window_box_widget::create({0, 0, 764, 180}, {0, 0, 764, 105});
  box->anchor = box->pivot = {0.5f, 1.0f};
  ui_label_widget* question = ui_label_widget::create(ui_text(txt_quit_question));
  question->anchor = question->pivot = {0.5f, 0.5f};
  ui_widget::add_child(menu_box_content(box->top_box), question, ui_child_retain);

  const f32 scale = valid_btn_text_scale().scale;
  ui_valid_btn_widget* yes = make_valid_btn(ui_text(txt_yes), 0, 0, valid_btn_w, valid_btn_h);
  yes->rect.x -= 50;
  yes->anchor = yes->pivot = {1.0f, 0.5f};
  ui_valid_btn_widget* no = make_valid_btn(ui_text(txt_no), 0, 0, valid_btn_w, valid_btn_h);
  no->rect.x += 50;
  no->anchor = no->pivot = {0.0f, 0.5f};
  ui_widget* footer = menu_box_content(box->footer_box);
  for (ui_valid_btn_widget* b : {yes, no}) {
    b->label->set_font_scale(scale);
    ui_widget::add_child(footer, b, ui_child_retain);
    dialog->push_item(b);
  }

  // The holder has the box's own size, so the box, hung by its bottom centre, fills it, and
  // centring the holder centres the whole box in the dialog.
  ui_widget* holder = ui_widget::create();
  holder->rect = {0, 0, box->rect.w, box->rect.h};
  holder->anchor = holder->pivot = {0.5f, 0.5f};
  ui_widget::add_child(holder, box, ui_child_retain);
  ui_widget::add_child(dialog, holder, ui_child_retain);

  no->on_click = [] {
    // Queued, because this click comes from an item of the very layer that close_dialog hides.
    g_menu.deferred.add(close_dialog);
    menu_sound(menu_sound_cancel);
  };
  yes->on_click = [] { ui_request_exit(1); };
  // Listed as the buttons stand from left to right: No is 50 in from the footer's left edge and
  // Yes 50 in from its right, although the loop above adds Yes first.
  link_focus_row({no, yes});

  g_start.dialog_layer = dialog;
  g_start.dim = dim;
  g_start.yes = yes;
  g_start.no = no;
}

ui_window_widget* start_menu_enter() {
  g_start = {};
  g_menu.reset();
  const f32 s = ui_scale(1.0f);

  ui_window_widget* window =
      make_menu_window("Start Screen", ui_screen_start, start_menu_frame, &g_start.window, start_menu_close);
  ui_layout_space_widget* space = add_menu_space(window);
  ui_layer_widget* main_layer = add_menu_layer(space, 0);

  ui_image_widget* background = ui_image_widget::create(ui_get_sprite(sprite_bg_start_screen));
  background->anchor = background->pivot = {0.0f, 0.5f};
  ui_widget::add_child(main_layer, background, ui_child_retain);

  ui_layer_widget* content = ui_layer_widget::create(-1);
  // Good for the first layout only; start_menu_frame works it out again from the current UI scale.
  content->rect = menu_screen_rect(s);
  ui_widget::add_child(main_layer, content, ui_child_retain);

  ui_logo_image* logo = make_logo_image();
  logo->anchor = logo->pivot = {1.0f, 0.5f};
  const ui_texture_region region = logo->image ? logo->image->region : ui_texture_region{0, 0, 0, 0};
  // Makes the logo 926 wide whatever the size of its texture: a region 1852 wide gets scale 0.5.
  // Without an image the region is all zeros, the test avoids a division by zero, and the offsets
  // of Start below become 0.
  logo->scale = region.w > 0 ? 926.0f / region.w : 1.0f;
  logo->rect.x -= logo->rect.w / 10;
  ui_widget::add_child(content, logo, ui_child_retain);

  add_rights_notice(content);

  ui_valid_btn_widget* start = make_valid_btn(ui_text(txt_start), 0, 0, valid_btn_w, valid_btn_h);
  start->scale = 1.5f;
  start->anchor = {1.0f, 0.5f};
  start->pivot = {0.5f, 0.0f};
  // Start hangs from its top centre, level with the logo's bottom edge. For a region of 1852 by
  // 800 at scale 0.5 it moves 463 left and 200 down from the right middle.
  start->rect.x -= region.w * 0.5f * logo->scale;
  start->rect.y += region.h * 0.5f * logo->scale;
  start->label->set_font_scale(valid_btn_text_scale().scale);
  content->add_item(start);

  const auto [terms, licences] = add_menu_corner_buttons(content, content, g_menu.glyphs);

  if (get_language() == language_japanese) {
    ui_main_btn_thin_widget* company = make_main_btn_thin(ui_text(txt_company_link));
    company->anchor = company->pivot = {0.0f, 0.0f};
    company->rect.x += 5;
    company->rect.y += 5;
    content->add_item(company);
    add_pad_btn_glyph(glyph_sprite_x, company, glyph_right, g_menu.glyphs, 0, 0);
    // A temporary string lives until the end of the statement, so the pointer stays valid for the
    // whole call.
    company->on_click = [] { open_scheme(company_page_address().c_str()); };
    g_start.company = company;
  }

  start->on_click = [] {
    ui_switch_screen(ui_screen_main_menu);
    menu_sound(menu_sound_start);
  };

  g_start.window = window;
  g_start.space = space;
  g_start.main_layer = main_layer;
  g_start.background = background;
  g_start.content_layer = content;
  g_start.start = start;
  g_start.terms = terms;
  g_start.licences = licences;

  init_exit_menu();
  g_start.dialog_layer->visible = 0;

  g_menu.focus.current_layer = main_layer;
  g_menu.focus.set(0, start);
  // The shared focus actions come first, so the entries assigned below win wherever both set the
  // same action.
  bind_focus_actions(g_menu.actions, g_menu.focus);
  g_menu.actions[ui_action_back] = back_action;
  // These three read g_start when the action fires, not when it is bound. Outside the Japanese UI
  // the company pointer is null.
  g_menu.actions[ui_action_third] = [] { menu_click(g_start.company); };
  g_menu.actions[ui_action_page_left] = [] { menu_click(g_start.terms); };
  g_menu.actions[ui_action_page_right] = [] { menu_click(g_start.licences); };
  return window;
}

void start_menu_frame() {
  g_menu.begin_frame();
  // Tested before any widget is touched, as the pointers are null once the screen is closed.
  if (!g_start.window) return;
  const f32 s = ui_scale(1.0f);
  menu_layout_frame(g_start.window, g_start.space, s);
  g_start.content_layer->rect = menu_screen_rect(s);
  menu_cover_background(g_start.background, true);
  if (g_start.dialog_layer->visible) {
    g_start.dim->rect = g_start.dialog_layer->rect;
    // The dim is a child of the layer, so it takes the layer's size but sits at 0, 0; keeping the
    // layer's position would count that offset twice.
    g_start.dim->rect.x = g_start.dim->rect.y = 0;
    g_start.dim->inherited_scale = 1.0f;
  }
}

// The deferred list is emptied too, so a queued opening or closing of the dialog does not outlive
// the screen. The last call withdraws the action table without emptying g_menu.actions.
void start_menu_close() {
  ui_unload_sprite(sprite_bg_start_screen);
  g_start = {};
  g_menu.focus.clear();
  g_menu.glyphs.clear();
  g_menu.deferred.clear();
  ui_set_actions(nullptr);
}

// The values are matched by position, so their order must follow the fields of start_menu_widgets.
start_menu_widgets start_menu_parts() {
  return {g_start.window,     g_start.main_layer, g_start.content_layer, g_start.dialog_layer,
          g_start.background, g_start.start,      g_start.yes,           g_start.no,
          g_start.terms,      g_start.licences,   g_start.company,       &g_menu.focus,
          &g_menu.glyphs};
}
