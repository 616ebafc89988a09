// The System tab (cloak editor, time-attack records, settings, quitting to
// the main menu) and the cloak colour editor, a page over it with colour
// sliders for the cloak's lining and exterior, a checkbox for reversing
// the cloak, Cancel and Apply.
#include "screens/pause_menu/system_tab.h"

#include <algorithm>
#include <array>
#include <vector>

#include "screens/pause_menu/pause_menu.h"
#include "screens/ui_text.h"
#include "shell/achievements/achievements.h"
#include "shell/saves/snapshot.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"

namespace {

// Equipment that unlocks the colour sliders and the reversing checkbox.
constexpr i32 k_colour_cloak = 55;
constexpr i32 k_reversible_cloak = 50;
// The equipment slot owned_or_worn looks in for a cloak being worn.
constexpr i32 k_cloak_slot = 2;

constexpr sprite_id k_tracks[3] = {sprite_slider_red, sprite_slider_green, sprite_slider_blue};
// Cloak drawing, inside layer, outside layer: front view (lining group),
// back view (exterior group).
constexpr sprite_id k_front_view[3] = {sprite_cloak_sprite_front, sprite_cloak_inside_front,
                                       sprite_cloak_outside_front};
// The order inside each view matters: make_preview copies it into cloak_preview::images, and
// cloak_preview_frame tints entry 1 with the lining colour and entry 2 with the exterior colour by
// position alone.
constexpr sprite_id k_back_view[3] = {sprite_cloak_sprite_back, sprite_cloak_inside_back,
                                      sprite_cloak_outside_back};

// Which cloak_colours each group edits.
constexpr i32 k_lining = 3, k_exterior = 0;

// Plain pointers into the built pages, with no count of their own. Controls whose cloak is missing
// stay null. init_system_menu appends to button_list and sets only what it builds, so it relies on
// pause_system_clear having emptied this state before a rebuild.
struct system_state {
  ui_widget_vertical_container* buttons = nullptr;
  std::vector<ui_main_btn_widget*> button_list;
  ui_main_btn_widget* cloak = nullptr;
  ui_main_btn_widget* time_attack = nullptr;
  ui_main_btn_widget* settings = nullptr;
  ui_main_btn_widget* quit = nullptr;
  std::array<ui_custom_slider_widget*, 6> sliders = {};  // lining r, g, b, exterior r, g, b
  std::array<cloak_preview*, 2> previews = {};           // lining group, exterior group
  ui_checkbox_widget* reverse_cloak_checkbox = nullptr;
  ui_valid_btn_widget* cancel = nullptr;
  ui_valid_btn_widget* apply = nullptr;
  bool colour_enabled = false;
  bool reverse_enabled = false;
};

system_state g_sys;

// A worn cloak qualifies even when its count is 0, so wearing the only one does not lock the
// editor.
bool owned_or_worn(const game_state_model& m, i32 index) {
  return m.equipment[index].count != 0 || model_equipment_at(m, k_cloak_slot).id == index;
}

// The bar is hidden and made non-interactive together, so its tabs cannot be used while the cloak
// page covers the System tab.
void set_tab_bar(bool on) {
  if (ui_layer_widget* bar = pause_shared.pages[pause_page_tabs]) {
    bar->set_items_interactive(on ? 1 : 0);
    bar->visible = on ? 1 : 0;
  }
}

// Visibility alone does not move the input: input_page has to follow, or the controls of the
// hidden System page would still be addressed. close_cloak_editor undoes the same four steps.
void open_cloak_editor() {
  pause_set_page_visible(pause_page_cloak, true);
  pause_set_page_visible(pause_page_system, false);
  set_tab_bar(false);
  pause_shared.input_page = pause_shared.pages[pause_page_cloak];
}

void close_cloak_editor() {
  pause_set_page_visible(pause_page_cloak, false);
  pause_set_page_visible(pause_page_system, true);
  set_tab_bar(true);
  pause_shared.input_page = pause_shared.pages[pause_page_system];
}

// The sliders edit the model's cloak_colours in place, so the model already holds the chosen
// colours. The checkbox keeps its state in the widget and is read here. Each write is skipped when
// its controls were not built.
void apply_cloak_editor() {
  game_state_model& m = pause_menu_model();
  if (g_sys.colour_enabled) set_window_colour(m, nullptr);
  if (g_sys.reverse_enabled && g_sys.reverse_cloak_checkbox)
    set_game_option(g_sys.reverse_cloak_checkbox->checked != 0);
  close_cloak_editor();
}

cloak_preview* make_preview(const sprite_id (&sprites)[3]) {
  auto* p = ui_new<cloak_preview>();
  for (i32 k = 0; k < 3; ++k) {
    ui_image_widget* img = ui_image_widget::create(ui_get_sprite(sprites[k]));
    ui_widget::add_child(p, img, ui_child_retain);
    p->images[k] = img;
  }
  // The holder takes the scaled size of the first image, the cloak drawing, so that the column it
  // goes into reserves room for the picture.
  p->rect.w = p->images[0]->rect.w * p->images[0]->scale;
  p->rect.h = p->images[0]->rect.h * p->images[0]->scale;
  return p;
}

// Builds one captioned group: three sliders on the left, the preview on the right. Groups and
// colours run in opposite orders: the lining is group 0 but starts at colour 3, so its blue slider
// (c = 2) is sliders[2] and edits cloak_colours[5], while the exterior's green (group 1, c = 1) is
// sliders[4] and edits cloak_colours[1].
ui_labelled_widget* slider_group(i32 first_colour, const sprite_id (&view)[3], ui_text_id caption,
                                 i32 group) {
  game_state_model& m = pause_menu_model();
  ui_widget_two_columns_container* columns = ui_widget_two_columns_container::create(20, 30);
  columns->left_column->default_point = {0, 0};
  columns->right_column->default_point = {0, 0};
  for (i32 c = 0; c < 3; ++c) {
    // The slider gets the address of the model's value, so the model must stay in place as long as
    // the page lives.
    ui_custom_slider_widget* s =
        make_custom_slider({0, 248, 1, &m.cloak_colours[first_colour + c]}, ui_get_sprite(k_tracks[c]));
    columns->set_column(true, s);
    g_sys.sliders[static_cast<size_t>(group * 3 + c)] = s;
  }
  cloak_preview* preview = make_preview(view);
  columns->set_column(false, preview);
  g_sys.previews[static_cast<size_t>(group)] = preview;
  return ui_labelled_widget::create(ui_text(caption), columns, 60, 1.2f, 20);
}

// Reads colour_enabled and reverse_enabled, which init_system_menu must have set first. With
// neither set the page still gets Cancel and Apply, but no System button opens it.
void init_cloak_menu() {
  game_state_model& m = pause_menu_model();
  ui_layer_widget* page = add_pause_page(pause_page_cloak);

  ui_widget_vertical_container* column = ui_widget_vertical_container::create(10, 0.5f, 0);
  if (g_sys.colour_enabled) {
    column->add(slider_group(k_lining, k_front_view, txt_lining, 0));
    column->add(slider_group(k_exterior, k_back_view, txt_exterior, 1));
    // One column for all six, so moving down from the lining's blue slider reaches the exterior's
    // red one.
    link_focus_grid({g_sys.sliders.begin(), g_sys.sliders.end()}, 1);
  }
  if (g_sys.reverse_enabled) {
    g_sys.reverse_cloak_checkbox =
        make_checkbox(m.equipment[k_reversible_cloak].name, get_game_option(), {0, 0, 600, 100});
    column->add(g_sys.reverse_cloak_checkbox);
  }

  ui_valid_btn_widget* cancel = make_valid_btn(ui_text(txt_cancel), 0, 0, valid_btn_w, valid_btn_h);
  cancel->rect.x += 20;
  cancel->anchor = cancel->pivot = {0, 0.5f};
  ui_valid_btn_widget* apply = make_valid_btn(ui_text(txt_apply), 0, 0, valid_btn_w, valid_btn_h);
  apply->rect.x -= 20;
  apply->anchor = apply->pivot = {1, 0.5f};
  for (ui_valid_btn_widget* b : {cancel, apply}) {
    b->label->set_font_scale(valid_btn_text_scale().scale);
    page->push_item(b);
  }
  add_pad_btn_glyph(glyph_sprite_b, cancel, glyph_right, pause_shared.page_glyphs[pause_page_cloak], 0, 0);
  g_sys.cancel = cancel;
  g_sys.apply = apply;

  column->rect.x += 10;
  // Measured only now, after every control has been added, since the column's size depends on its
  // content. The extra 20 is twice the shift of 10 above: a column 800 wide at scale 0.5 gives a
  // frame of 420.
  const f32 w = column->rect.w * column->scale + 20;
  const f32 h = column->rect.h * column->scale;
  ui_footer_window_box_widget* frame =
      ui_footer_window_box_widget::create({0, 0, w, h}, {0, 0, w, cancel->rect.h * cancel->scale + 10});
  frame->rect.x -= 30;
  frame->rect.y -= 14;
  frame->anchor = frame->pivot = {0.5f, 0.5f};
  ui_widget::add_child(menu_box_content(frame->top_box), column, ui_child_retain);
  ui_widget::add_child(menu_box_content(frame->footer_box), cancel, ui_child_retain);
  ui_widget::add_child(menu_box_content(frame->footer_box), apply, ui_child_retain);
  ui_widget::add_child(page, frame, ui_child_retain);

  for (ui_custom_slider_widget* s : g_sys.sliders)
    if (s) page->push_item(s);
  if (g_sys.reverse_cloak_checkbox) page->push_item(g_sys.reverse_cloak_checkbox);

  // The sliders, the checkbox and Apply in a column; Cancel goes up where
  // Apply does.
  ui_btn_widget* last_slider = g_sys.colour_enabled ? g_sys.sliders.back() : nullptr;
  // Only the last slider is needed, as the six are already linked to each other. Controls that
  // were not built are null in this list: with just the reversible cloak it is null, checkbox,
  // Apply.
  link_focus_column({last_slider, g_sys.reverse_cloak_checkbox, apply});
  link_focus_row({cancel, apply});
  // Has to come after link_focus_column, which gives Apply the upward link copied here.
  cancel->up = apply->up;

  // The focus starts on the lining's red slider, or on the checkbox when there are no sliders. The
  // casts give both arms of the choice one pointer type.
  if (g_sys.colour_enabled || g_sys.reverse_enabled)
    pause_shared.page_focus[pause_page_cloak] =
        g_sys.colour_enabled ? static_cast<ui_btn_widget*>(g_sys.sliders.front())
                             : static_cast<ui_btn_widget*>(g_sys.reverse_cloak_checkbox);

  // Cancel writes nothing to the game: the edited colours stay in the
  // model and the sliders, the checkbox as it was left, until the model is
  // refreshed at the menu's next opening.
  cancel->on_click = [] {
    // Queued instead of called, so the page is not hidden from within its own button's click. The
    // sound is not delayed.
    pause_shared.deferred.add(close_cloak_editor);
    menu_sound(menu_sound_cancel);
  };
  apply->on_click = [] {
    pause_shared.deferred.add(apply_cloak_editor);
    menu_sound(menu_sound_confirm);
  };
}

}  // namespace

void init_system_menu() {
  const game_state_model& m = pause_menu_model();
  ui_layer_widget* page = add_pause_page(pause_page_system);

  ui_widget_vertical_container* column = ui_widget_vertical_container::create(20, 0.5f, 0);
  column->anchor = column->pivot = {0.5f, 0.5f};
  ui_widget::add_child(page, column, ui_child_retain);

  // Decided once per build. The editor's controls, apply_cloak_editor and cloak_preview_frame all
  // go by these flags, so a cloak gained or put on later counts from the next build.
  g_sys.colour_enabled = owned_or_worn(m, k_colour_cloak);
  g_sys.reverse_enabled = owned_or_worn(m, k_reversible_cloak);

  // Call order is the order on screen and in the focus column, because each button joins the
  // layout, the page's items and button_list at once.
  auto add_button = [&](ui_text_id text) {
    ui_main_btn_widget* b = make_main_btn(ui_text(text), {0, 0, 383, 94});
    column->add(b);
    page->push_item(b);
    g_sys.button_list.push_back(b);
    return b;
  };
  // Without either cloak the list starts with the time-attack button, so front() below is valid in
  // both cases.
  if (g_sys.colour_enabled || g_sys.reverse_enabled) g_sys.cloak = add_button(70);
  g_sys.time_attack = add_button(105);
  g_sys.settings = add_button(11);
  g_sys.quit = add_button(107);
  g_sys.buttons = column;

  // Built along with the tab but kept hidden until open_cloak_editor shows it.
  init_cloak_menu();
  pause_set_page_visible(pause_page_cloak, false);

  pause_shared.page_focus[pause_page_system] = g_sys.button_list.front();
  link_focus_grid(g_sys.button_list, 1);

  if (g_sys.cloak)
    g_sys.cloak->on_click = [] {
      pause_shared.deferred.add(open_cloak_editor);
      menu_sound(menu_sound_confirm);
    };
  g_sys.time_attack->on_click = [] {
    pause_shared.deferred.add([] { ui_push_screen(ui_screen_time_attack); });
    menu_sound(menu_sound_confirm);
  };
  g_sys.settings->on_click = [] {
    pause_shared.deferred.add([] { ui_push_screen(ui_screen_settings); });
    menu_sound(menu_sound_confirm);
  };
  // Unlike the buttons above, this acts within the click itself. Both saves come before the
  // switch, so the main menu opens with this game already on file.
  g_sys.quit->on_click = [] {
    write_snapshot();
    save_achievements();
    ui_switch_screen(ui_screen_main_menu);
    menu_sound(menu_sound_confirm);
  };
}

// Tints from the model, not from applied settings, so a moved slider shows before Apply is
// pressed.
void cloak_preview_frame() {
  if (!g_sys.colour_enabled) return;
  const f32* c = pause_menu_model().cloak_colours;
  // The fraction is dropped first, then the range is limited, and only then is the value narrowed:
  // 247.9 becomes 247 and 300 becomes 255. Narrowing 300 directly would wrap to 44.
  const auto byte = [](f32 v) { return static_cast<nk_byte>(std::clamp(static_cast<i32>(v), 0, 255)); };
  const nk_color outside = {byte(c[0]), byte(c[1]), byte(c[2]), 255};
  const nk_color inside = {byte(c[3]), byte(c[4]), byte(c[5]), 255};
  // Both views get both colours, and the drawing in images[0] keeps its own.
  for (cloak_preview* p : g_sys.previews) {
    if (!p) continue;
    if (p->images[1]) p->images[1]->color = inside;
    if (p->images[2]) p->images[2]->color = outside;
  }
}

// Forgets the pointers without releasing anything. It also resets the flags, so
// cloak_preview_frame does nothing until the next build.
void pause_system_clear() { g_sys = {}; }

// Finds the slider by identity, which gives the caller its full type without a cast. Any other
// button, or null, yields null.
ui_custom_slider_widget* pause_cloak_slider_of(ui_btn_widget* b) {
  for (ui_custom_slider_widget* s : g_sys.sliders)
    if (s && s == b) return s;
  return nullptr;
}

ui_btn_widget* pause_cloak_cancel_button() { return g_sys.cancel; }

pause_system_view pause_system() {
  // Filled by position in the field order of pause_system_view. Several neighbours share a type,
  // so a swapped pair would still compile.
  return {g_sys.button_list, g_sys.cloak,   g_sys.time_attack, g_sys.settings,
          g_sys.quit,        g_sys.sliders, g_sys.previews,    g_sys.reverse_cloak_checkbox,
          g_sys.cancel,      g_sys.apply};
}
