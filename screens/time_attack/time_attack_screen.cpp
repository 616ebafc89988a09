/*
 * Shows the time-attack records as ranked rows in a scrolling frame, from a copy taken once on
 * entry. time_attack_menu_enter builds the tree, keeps its pointers in g_time_attack and binds the
 * actions. time_attack_menu_frame publishes those actions and lays the tree out, and
 * time_attack_menu_close drops the pointers. The scroll and Back actions look their widgets up in
 * g_time_attack when they fire, so they see null and not a stale pointer after the close.
 */
#include "screens/time_attack/time_attack_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "klvr/string_format.h"
#include "screens/ui_text.h"
#include "shell/menu_model/game_state_model.h"
#include "text/text_layout.h"
#include "ui/screen_manager.h"
#include "ui/ui_scale.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"

namespace {

constexpr f32 k_scroll_step = 0.05f;
// Name and time together take 1100 of the 1200 that the scrolling group is wide.
constexpr f32 k_name_w = 900, k_time_w = 200, k_row_h = 60;

// The window's references.
struct window_parts {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_layer_widget* layer = nullptr;
  ui_image_widget* background = nullptr;
  ui_widget_vertical_container* rows = nullptr;
  ui_main_scroll_group_widget* scroll_group = nullptr;
  ui_valid_btn_widget* close_btn = nullptr;
};

// The widget pointers are kept apart from the menu state so that clear_state can reset them in one
// assignment while the action table in menu stays untouched.
struct time_attack_state {
  window_parts parts;
  menu_screen_state menu;
};

time_attack_state g_time_attack;

// The entry and the close: the references, the focus and the glyphs go. The
// action table stays until the next entry empties it, since the close may
// run from one of its actions.
void clear_state() {
  g_time_attack.parts = {};
  g_time_attack.menu.focus.clear();
  g_time_attack.menu.glyphs.clear();
}

// 5 % of the overflow up or down, never past the top or the end.
void scroll(bool up) {
  // The action table outlives the widgets, so this can be called with no group left.
  if (g_time_attack.parts.scroll_group) g_time_attack.parts.scroll_group->scroll_by(up, k_scroll_step);
}

ui_label_widget* cell(const std::string& text, f32 w) {
  ui_label_widget* label = ui_label_widget::create(text);
  label->rect = {0, 0, w, k_row_h};
  label->max_size = {w, k_row_h};
  return label;
}

// The rank is right-aligned in three characters by spaces, and in a font
// whose space is narrower than a digit that leaves the names of ranks 1-9
// left of those of 10-99: such a row moves right by what its padding
// spaces lack against digits, so that every name starts at one place.
f32 rank_padding_shift(const ui_label_widget* label, i32 rank) {
  // Rank 7 has one digit, so two zeros are measured against two spaces: with digits 10 wide and
  // spaces 6 wide the row moves right by 8. From rank 100 on there is no padding and nothing to
  // shift.
  const i32 digits = rank >= 100 ? 3 : rank >= 10 ? 2 : 1;
  // The widths below are measured in the font selected here, so without that font the row simply
  // stays where it is.
  if (rank < 1 || digits >= 3 || !font_select(label->font_name.c_str(), label->unit_mode)) return 0;
  font_set_size(label->font_size);
  // zeros must be declared before spaces, which takes its length from it.
  const std::string zeros(static_cast<size_t>(3 - digits), '0'), spaces(zeros.size(), ' ');
  // Held at 0 for a font whose space is wider than its digits, so a row never moves left.
  return std::max(0.0f, text_width_utf8(zeros.c_str()) - text_width_utf8(spaces.c_str()));
}

// One row: the rank and name on the left, the time right-aligned.
ui_widget_two_columns_container* make_row(i32 rank, const time_attack_record& record) {
  ui_widget_two_columns_container* row = ui_widget_two_columns_container::create(10, 0);
  row->left_column->default_point = {0.0f, 0.0f};
  row->right_column->default_point = {1.0f, 0.0f};
  ui_label_widget* name = cell(time_attack_row_text(rank, record.name), k_name_w);
  row->set_column(true, name);
  // Set after set_column, so the shift is the last word on the name's position.
  name->rect.x = rank_padding_shift(name, rank);
  row->set_column(false, cell(record.time_text, k_time_w));
  return row;
}

}  // namespace

// Rank 7 with the name Bat gives "  7. Bat"; a rank above 999 is written in full and pushes the
// name right. rank_padding_shift counts on the same width of three, so the two must change
// together.
std::string time_attack_row_text(i32 rank, const std::string& name) {
  return string_format("%3d. %s", rank, name);
}

void time_attack_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = time_attack_menu_enter();
}

// The old pointers are cleared before the build, since make_menu_window is handed the address of
// parts.window. The remaining parts are stored once the whole tree stands.
ui_window_widget* time_attack_menu_enter() {
  clear_state();
  g_time_attack.menu.reset();

  ui_window_widget* window =
      make_menu_window("Tile Attack Screen", ui_screen_time_attack, time_attack_menu_frame,
                       &g_time_attack.parts.window, time_attack_menu_close);
  ui_layout_space_widget* space = add_menu_space(window);
  ui_layer_widget* layer = add_menu_layer(space, 0);
  ui_image_widget* background = add_menu_background(layer, sprite_bg_game_screen);

  ui_layout_space_widget* content = ui_layout_space_widget::create();
  ui_main_scroll_group_widget* group = ui_main_scroll_group_widget::create("Time Attack", content);
  group->rect = {0, 0, 1200, 800};
  group->anchor = group->pivot = {0.5f, 0.5f};
  group->layout.free_mode = space->free_mode;

  ui_widget_vertical_container* rows = ui_widget_vertical_container::create(0, 0.5f, 0.0f);
  rows->anchor = rows->pivot = {0.5f, 0.5f};
  // The rows are built from this local copy, so a record that changes while the screen is open
  // shows only after the next entry.
  const std::vector<time_attack_record> records = copy_time_attack_records(time_attack_records());
  i32 rank = 1;
  // The rank is just the place in the list, counted from 1: nothing is sorted here, so the records
  // must already come in the order to be shown.
  for (const time_attack_record& record : records) rows->add(make_row(rank++, record));
  ui_widget::add_child(content, rows, ui_child_retain);
  // Read after the loop, so that the height covers all the rows added, at the scale they are drawn
  // with.
  content->rect = {0, 0, group->rect.w, rows->rect.h * rows->scale};

  ui_valid_btn_widget* close = make_valid_btn(ui_text(txt_close), 0, 0, valid_btn_w, valid_btn_h);
  close->anchor = close->pivot = {0.5f, 0.5f};
  close->label->set_font_scale(valid_btn_text_scale().scale);
  add_pad_btn_glyph(glyph_sprite_b, close, glyph_left, g_time_attack.menu.glyphs, 0, 0);

  // At group scale 1 the frame is 1210 by 800. The footer is as high as the Close button plus 10,
  // which is why the button is made before the frame.
  const f32 w = group->rect.w * group->scale + 10;
  const f32 h = group->rect.h * group->scale;
  ui_footer_window_box_widget* frame =
      ui_footer_window_box_widget::create({0, 0, w, h}, {0, 0, w, close->rect.h + 10});
  frame->anchor = frame->pivot = {0.5f, 0.5f};
  ui_widget::add_child(menu_box_content(frame->top_box), group, ui_child_retain);
  ui_widget::add_child(menu_box_content(frame->footer_box), close, ui_child_retain);
  ui_widget::add_child(layer, frame, ui_child_retain);

  // Captures nothing and touches no widget after ui_pop_screen, so it does not matter here if the
  // pop has already cleared the pointers.
  close->on_click = [] {
    ui_pop_screen();
    menu_sound(menu_sound_cancel);
  };

  g_time_attack.parts.window = window;
  g_time_attack.parts.space = space;
  g_time_attack.parts.layer = layer;
  g_time_attack.parts.background = background;
  g_time_attack.parts.rows = rows;
  g_time_attack.parts.scroll_group = group;
  g_time_attack.parts.close_btn = close;

  g_time_attack.menu.focus.current_layer = layer;
  g_time_attack.menu.focus.set(0, close);
  // g_time_attack is static, so this address stays valid for as long as the actions hold it.
  screen_focus* focus = &g_time_attack.menu.focus;
  g_time_attack.menu.actions[ui_action_left] = [focus] { focus->move(ui_action_left); };
  g_time_attack.menu.actions[ui_action_right] = [focus] { focus->move(ui_action_right); };
  g_time_attack.menu.actions[ui_action_up_held] = [] { scroll(true); };
  g_time_attack.menu.actions[ui_action_down_held] = [] { scroll(false); };
  g_time_attack.menu.actions[ui_action_confirm] = [focus] { focus->confirm(); };
  // Goes through the Close button, so Back and a tap share one handler and one sound.
  g_time_attack.menu.actions[ui_action_back] = [] { menu_click(g_time_attack.parts.close_btn); };
  return window;
}

// The actions and the controller mark are set before the window test, so they are refreshed even
// on a call that finds no window; the layout needs the widgets and stops there.
void time_attack_menu_frame() {
  ui_set_actions(&g_time_attack.menu.actions);
  mark_controller_mode(g_time_attack.menu.focus, g_time_attack.menu.glyphs);
  if (!g_time_attack.parts.window) return;
  menu_layout_frame(g_time_attack.parts.window, g_time_attack.parts.space, ui_scale(1.0f));
  menu_cover_background(g_time_attack.parts.background);
}

void time_attack_menu_close() {
  clear_state();
  // Withdraws the table from the UI; its entries stay in place, as an action in it may be what is
  // closing the screen.
  ui_set_actions(nullptr);
}

// Matched by position with time_attack_widgets. The three widget pointers are null while the
// screen is closed, but the addresses of the glyph list and the focus are always valid.
time_attack_widgets time_attack_parts() {
  return {g_time_attack.parts.scroll_group, g_time_attack.parts.rows, g_time_attack.parts.close_btn,
          &g_time_attack.menu.glyphs, &g_time_attack.menu.focus};
}
