// The name entry of the save slots screen: an on-screen keyboard for a
// name of at most 8 characters, for a new game (the name also picks the
// playable character) or to rename the selected save.
#include <algorithm>
#include <cctype>

#include "screens/save_slots/save_slots_state.h"
#include "screens/ui_text.h"
#include "shell/play/play_events.h"
#include "text/fonts.h"
#include "text/text_layout.h"
#include "ui/screen_manager.h"

namespace {

constexpr const char* k_keys[name_key_count] = {
    "A", "B", "C", "D", "E", "F", "G", "H",  //
    "I", "J", "K", "L", "M", "N", "O", "P",  //
    "Q", "R", "S", "T", "U", "V", "W", "X",  //
    "Y", "Z", "&", "!", "-", ".", "'", "_",  //
    "",  "",  "",  "",  "",  "",  "",  "del",
};
constexpr i32 k_key_a = 0;
constexpr i32 k_key_space = 31;
constexpr i32 k_key_del = 39;
constexpr f32 k_key_w = 112.5f, k_key_h = 70.0f;

// The name as typed, emptied as each visit opens (a rename starts from the
// save's name); the mode (1 names a new game, 0 renames a save), which the
// save-slot screen sets; and the caret's blink counter, which no visit
// restarts: it runs from -10 at start-up and wraps from 9 to -10.
struct name_entry_state {
  std::string name;
  u8 mode = 0;
  i32 blink = -10;
};

name_entry_state g_entry;

// How far the ink of `code` hangs below the baseline in `font_name`, as a
// part of the line height (0 when it does not, or the font is not loaded).
f32 drop_below_baseline(const std::string& font_name, u32 code) {
  if (!font_select(font_name.c_str(), 0)) return 0;
  const font* f = font_current();
  const glyph* g = f ? font_find_glyph(*f, code) : nullptr;
  if (!g || f->line_height == 0) return 0;
  const i32 below = g->yoffset + g->height - f->base;
  return below > 0 ? static_cast<f32>(below) / f->line_height : 0;
}

// The key labels fill their rows, so an underscore that hangs in the
// descender zone lies right on top of "del" under it: the space key's
// label is lifted until its underscore stands on the row's baseline.
void lift_space_key(ui_label_btn_widget* key) {
  ui_label_widget* label = key->label;
  const f32 line = std::min(label->font_size, k_key_h);  // the fitted line height
  label->rect.y = -drop_below_baseline(key->normal_font, '_') * line;
}

void show_name() {
  if (g_slots.name_label) g_slots.name_label->set_text(g_entry.name.empty() ? " " : g_entry.name);
}

void open_panel(u8 mode) {
  g_entry.mode = mode;
  g_slots.panels[3]->visible = 1;
  g_slots.panels[1]->visible = 0;
  set_current_panel(3);
}

void key_press(i32 k) {
  const std::string key = k_keys[k];
  if (key == "del") {
    if (!g_entry.name.empty()) g_entry.name.pop_back();
  } else if (g_entry.name.size() < name_max_length) {
    g_entry.name += key == "_" ? " " : key;
    menu_sound(menu_sound_text);
  }
  show_name();
}

// The name as it is stored: lower case, "tavrel" when none was typed.
void finish_name() {
  if (g_entry.name.empty()) {
    g_entry.name = "tavrel";
    return;
  }
  for (char& c : g_entry.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void rename_commit() {
  g_slots.panels[3]->visible = 0;
  g_slots.panels[1]->visible = 1;
  set_current_panel(1);
  const i32 slot = g_slots.selected ? g_slots.selected->slot_index : -1;
  if (slot < 0) return;
  while (g_entry.name.size() < name_max_length) g_entry.name += ' ';
  if (!rename_card_save(slot, g_entry.name)) return;
  selected_slot_index() = slot;
  reset_load_content();
  persist_card_change();
}

void ok_click() {
  finish_name();
  if (g_entry.mode == 1) {
    const i32 character = g_entry.name == "dorwin" ? 1 : g_entry.name == "elsin" ? 2 : 0;
    queue_new_game(character, g_entry.name.c_str());
    ui_switch_screen(ui_screen_game);
  } else {
    g_slots_menu.deferred.add(rename_commit);
  }
  menu_sound(menu_sound_confirm);
}

bool is_footer(const ui_btn_widget* b) {
  return b && (b == g_slots.name_ok || b == g_slots.name_reset || b == g_slots.name_cancel);
}

// ---- The panel, built by init_name_menu in this order ----

// The keyboard: a key for each named entry of k_keys, eight to a row, in a
// holder with a margin round it (returned).
ui_widget* add_keyboard(ui_layer_widget* panel) {
  ui_widget* keys = ui_widget::create();
  keys->rect = {0, 0, 900, 350};
  keys->anchor = keys->pivot = {0.5f, 0.5f};
  for (i32 k = 0; k < name_key_count; ++k) {
    if (!*k_keys[k]) continue;
    ui_label_btn_widget* key =
        ui_label_btn_widget::create({0, 0, k_key_w, k_key_h}, k_keys[k], {0, 0, k_key_w, k_key_h});
    key->label->font_size *= 1.5f;
    key->rect.x = static_cast<f32>(k % 8) * k_key_w;
    key->rect.y = static_cast<f32>(k / 8) * k_key_h;
    ui_widget::add_child(keys, key, ui_child_retain);
    panel->push_item(key);
    key->on_click = [k] { key_press(k); };
    g_slots.keys[k] = key;
  }
  lift_space_key(g_slots.keys[k_key_space]);
  ui_widget* holder = ui_widget::create();
  holder->rect = {0, 0, keys->rect.w + 20, keys->rect.h + 20};
  keys->color_flags = 0;
  ui_widget::add_child(holder, keys, ui_child_retain);
  return holder;
}

// The window box with the keyboard in its middle, and its places for a
// rename and (lower) for a new game.
ui_full_window_box_widget* add_name_box(ui_layer_widget* panel, ui_widget* keyboard) {
  const f32 w = keyboard->rect.w;
  ui_full_window_box_widget* box =
      ui_full_window_box_widget::create({0, 0, w, keyboard->rect.h}, {0, 0, w, 105}, {0, 0, w, 105});
  box->anchor = box->pivot = {0.5f, 0.5f};
  box->rect.y += 50;
  ui_widget::add_child(panel, box, ui_child_retain);
  g_slots.rename_position = {box->rect.x, box->rect.y};
  g_slots.new_game_position = {box->rect.x, box->rect.y + 50};
  ui_widget::add_child(menu_box_content(box->middle_box), keyboard, ui_child_retain);
  g_slots.name_box = box;
  return box;
}

// The name as typed, with its caret, in the box's header.
void add_name_line(ui_full_window_box_widget* box, f32 w) {
  ui_label_widget* name = ui_label_widget::create(" ");
  name->font_size *= 2;
  name->max_size = {w, 105};
  name->set_font("EnGothic-TitleNormal");
  name->anchor = name->pivot = {0.5f, 0.5f};
  ui_widget::add_child(menu_box_content(box->header_box), name, ui_child_retain);
  ui_label_widget* caret = ui_label_widget::create("_");
  caret->max_size = {w, 105};
  caret->set_font("EnGothic-TitleNormal");
  caret->anchor = {1.0f, 1.0f};
  caret->pivot = {0.0f, 1.0f};
  ui_widget::add_child(name, caret, ui_child_retain);
  g_slots.name_label = name;
  g_slots.caret = caret;
}

// OK, Reset and Cancel in the box's footer (Cancel, Reset, OK from left to
// right).
void add_name_footer(ui_layer_widget* panel, ui_full_window_box_widget* box) {
  ui_valid_btn_widget* ok = make_valid_btn(ui_text(txt_ok), 0, 0, valid_btn_w, valid_btn_h);
  ok->anchor = ok->pivot = {1.0f, 0.5f};
  ok->rect.x -= 50;
  ui_valid_btn_widget* reset = make_valid_btn(ui_text(txt_reset), 0, 0, valid_btn_w, valid_btn_h);
  reset->anchor = reset->pivot = {0.5f, 0.5f};
  ui_valid_btn_widget* cancel = make_valid_btn(ui_text(txt_cancel), 0, 0, valid_btn_w, valid_btn_h);
  cancel->anchor = cancel->pivot = {0.0f, 0.5f};
  cancel->rect.x += 50;
  for (ui_valid_btn_widget* b : {ok, reset, cancel}) {
    b->label->set_font_scale(valid_btn_text_scale().scale);
    ui_widget::add_child(menu_box_content(box->footer_box), b, ui_child_retain);
    panel->push_item(b);
  }
  ok->on_click = ok_click;
  reset->on_click = [] {
    menu_sound(menu_sound_cancel);
    g_slots_menu.deferred.add([] {
      g_entry.name.clear();
      show_name();
    });
  };
  cancel->on_click = name_entry_cancel_click;
  g_slots.name_ok = ok;
  g_slots.name_reset = reset;
  g_slots.name_cancel = cancel;
}

// The hints over the box (shown for a new game).
void add_name_hints(ui_full_window_box_widget* box, f32 w) {
  ui_ad_label_widget* hints = ui_ad_label_widget::create();
  hints->add_text({ui_text(txt_dorwin_hint), 240, 60});
  hints->add_text({ui_text(txt_elsin_hint), 240, 60});
  hints->max_size = {w, 105};
  hints->anchor = {0.5f, 0.0f};
  hints->pivot = {0.5f, 1.0f};
  ui_widget::add_child(box, hints, ui_child_retain);
  g_slots.hints = hints;
}

// The keys by rows and columns, "del" under "_", the footer under the last
// row; the focus on "A".
void link_name_menu() {
  ui_label_btn_widget** key = g_slots.keys;
  ui_btn_widget* ok = g_slots.name_ok;
  link_focus_grid({key, key + k_key_space + 1}, 8);
  for (i32 j = k_key_space - 7; j < k_key_space; ++j) key[j]->down = ok;
  link_focus_column({key[k_key_space], key[k_key_del], ok});
  link_focus_row({g_slots.name_cancel, g_slots.name_reset, ok});
  g_slots.name_reset->up = g_slots.name_cancel->up = key[k_key_del];
  g_slots_menu.focus.set(3, key[k_key_a]);
}

}  // namespace

std::string& name_entry_name() { return g_entry.name; }
u8& name_entry_mode() { return g_entry.mode; }
i32& name_entry_blink() { return g_entry.blink; }

void init_name_menu() {
  g_entry.name.clear();
  ui_layer_widget* panel = add_menu_layer(g_slots.space, 3);
  g_slots.panels[3] = panel;

  ui_widget* keyboard = add_keyboard(panel);
  const f32 w = keyboard->rect.w;
  ui_full_window_box_widget* box = add_name_box(panel, keyboard);
  add_name_line(box, w);
  add_name_footer(panel, box);
  add_name_hints(box, w);
  link_name_menu();
}

void open_name_entry_new_game() {
  open_panel(1);
  g_slots_menu.focus.set(3, g_slots.keys[k_key_a]);
  g_entry.name.clear();
  show_name();
}

void open_name_entry_rename() {
  const ui_save_slot_btn_widget* chosen = g_slots.selected;
  save_slot_header h;
  if (!chosen || !card_save_header(chosen->slot_index, &h)) return;
  open_panel(0);
  g_slots_menu.focus.set(3, g_slots.name_ok);
  g_entry.name = h.name.substr(0, name_max_length);
  for (char& c : g_entry.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  show_name();
}

void name_entry_cancel_click() {
  if (list_has_saves()) {
    g_slots_menu.deferred.add([] {
      g_slots.panels[3]->visible = 0;
      g_slots.panels[1]->visible = 1;
      set_current_panel(1);
      scroll_to(g_slots.selected);
    });
  } else {
    ui_pop_screen();
  }
  if (g_slots.hints) g_slots.hints->restart();
  menu_sound(menu_sound_cancel);
}

void name_entry_frame() {
  ui_label_widget* caret = g_slots.caret;
  caret->visible = g_entry.name.size() < name_max_length && g_entry.blink > 0 ? 1 : 0;
  g_entry.blink = g_entry.blink + 1 == 10 ? -10 : g_entry.blink + 1;
  caret->rect.x = g_entry.name.empty() ? -g_slots.name_label->rect.w : 0;
  const struct nk_vec2 at = g_entry.mode == 1 ? g_slots.new_game_position : g_slots.rename_position;
  g_slots.name_box->rect.x = at.x;
  g_slots.name_box->rect.y = at.y;
  g_slots.hints->visible = g_entry.mode == 1 ? 1 : 0;
}

void name_entry_before_move(ui_btn_widget* from, ui_btn_widget* to, i32 direction) {
  if (direction == 0 && is_footer(from)) {
    for (i32 k = 24; k <= 30; ++k) g_slots.keys[k]->down = from;
    g_slots.keys[k_key_del]->down = from;
  }
  if (direction == 1 && is_footer(to))
    g_slots.name_ok->up = g_slots.name_reset->up = g_slots.name_cancel->up = from;
}
