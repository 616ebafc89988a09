/*
 * Supplies the common parts of the menu screens: builders for windows, layers and shared buttons,
 * the per-frame layout, the pad focus and delayed changes. A screen resets its menu_screen_state
 * before building and starts each frame with begin_frame, which runs the delayed changes, hands
 * over the action table and marks the focused button. Pad actions change or confirm the focus, and
 * a confirm goes through menu_click to the button's own on_click. Focus and glyph lists hold plain
 * pointers into the widget tree, so a screen has to clear them when it closes.
 */
#include "screens/menu_kit.h"

#include <SDL.h>

#include "audio/stream/stream_player.h"
#include "screens/ui_text.h"
#include "shell/controls/input.h"
#include "shell/viewport.h"
#include "ui/ui_scale.h"
#include "ui/widgets/glyphs.h"

void deferred_actions::add(std::function<void()> action) { queues[collecting].push_back(std::move(action)); }

void deferred_actions::run() {
  const i32 ready = collecting;
  // Flipped before anything runs: if action A is taken from queue 0 and adds B, B lands in queue 1
  // and waits for the next run.
  collecting ^= 1;
  std::vector<std::function<void()>> batch;
  // The actions run from a local vector, so one that calls add or clear cannot disturb the loop; a
  // clear does not stop the rest of the batch.
  batch.swap(queues[ready]);
  for (auto& action : batch)
    if (action) action();
}

void deferred_actions::clear() {
  queues[0].clear();
  queues[1].clear();
  collecting = 0;
}

i32 screen_focus::slot() const {
  if (!current_layer) return 0;
  const i32 id = current_layer->layer_tag;
  return id >= 0 && id < layer_slots ? id : 0;
}

ui_btn_widget* screen_focus::current() const { return focused[slot()]; }

// An id outside 0 to 3 is ignored here, whereas slot() turns it into 0.
void screen_focus::set(i32 layer_id, ui_btn_widget* button) {
  if (layer_id >= 0 && layer_id < layer_slots) focused[layer_id] = button;
}

void screen_focus::move(i32 direction) {
  ui_btn_widget* item = current();
  if (!item) return;
  // Both tables are indexed by direction, so each entry of the second must be the reverse of the
  // same entry in the first.
  ui_btn_widget* ui_nav::*const links[4] = {&ui_nav::up, &ui_nav::down, &ui_nav::left, &ui_nav::right};
  ui_btn_widget* ui_nav::*const opposite[4] = {&ui_nav::down, &ui_nav::up, &ui_nav::right, &ui_nav::left};
  if (direction < 0 || direction > 3) return;
  ui_btn_widget* target = item->*links[direction];
  if (!target) return;
  // Makes the way back lead to where the focus came from: moving right from A to B sets B's left
  // link to A, even if it pointed to another button before.
  target->*opposite[direction] = item;
  focused[slot()] = target;
}

void screen_focus::confirm() const { menu_click(current()); }

// Pad confirms and page actions pass through here, so a disabled button ignores them.
void menu_click(ui_btn_widget* button) {
  if (button && button->enabled && button->on_click) button->on_click();
}

void link_focus_grid(const std::vector<ui_btn_widget*>& cells, size_t columns) {
  // Zero columns would divide by zero in the remainder below.
  if (columns == 0) return;
  const size_t n = cells.size();
  // The index is worked out even when it lies outside, where i - columns or i - 1 may wrap around;
  // it is used only when `inside` holds.
  const auto at = [&](bool inside, size_t i) { return inside ? cells[i] : nullptr; };
  for (size_t i = 0; i < n; ++i) {
    if (!cells[i]) continue;
    const size_t column = i % columns;
    // With 5 cells in 3 columns, cell 1 gets down 4, left 0 and right 2. Cell 2 gets no down, as 5
    // is past the end, and no right, as its column is the last. Cell 4 gets up 1 and left 3.
    cells[i]->set_neighbours(at(i >= columns, i - columns), at(i + columns < n, i + columns),
                             at(column > 0, i - 1), at(column + 1 < columns && i + 1 < n, i + 1));
  }
}

namespace {
// The links between neighbours of `line` (nulls passed over): `forward` of
// each toward the next, `back` of the next toward it.
void link_line(std::initializer_list<ui_btn_widget*> line, ui_btn_widget* ui_nav::*forward,
               ui_btn_widget* ui_nav::*back) {
  ui_btn_widget* previous = nullptr;
  for (ui_btn_widget* b : line) {
    if (!b) continue;
    if (previous) {
      previous->*forward = b;
      b->*back = previous;
    }
    // Moves on only past real buttons, so {A, null, C} links A with C directly.
    previous = b;
  }
}
}  // namespace

void link_focus_row(std::initializer_list<ui_btn_widget*> left_to_right) {
  link_line(left_to_right, &ui_nav::right, &ui_nav::left);
}

void link_focus_column(std::initializer_list<ui_btn_widget*> top_to_bottom) {
  link_line(top_to_bottom, &ui_nav::down, &ui_nav::up);
}

void screen_focus::clear() {
  focused = {};
  current_layer = nullptr;
}

void bind_focus_actions(ui_action_table& table, screen_focus& focus) {
  // Holds the focus by reference: it must outlive the table's use, as it does when both sit in one
  // menu_screen_state. The direction is copied, and it doubles as the action number.
  for (i32 d = 0; d < 4; ++d) table[d] = [&focus, d] { focus.move(d); };
  table[ui_action_confirm] = [&focus] { focus.confirm(); };
}

void clear_actions(ui_action_table& table) {
  for (auto& entry : table) entry = nullptr;
}

void menu_screen_state::reset() {
  focus.clear();
  glyphs.clear();
  deferred.clear();
  clear_actions(actions);
}

void menu_screen_state::begin_frame() {
  // Runs before the marking, so that a focus or glyph changed by a deferred action is already
  // right in this frame.
  deferred.run();
  ui_set_actions(&actions);
  mark_controller_mode(focus, glyphs);
}

namespace {
// What tests and the headless runner may put in place of the input's
// controller mode, SDL's clock and the menu sound player; set only by them,
// and nothing resets it.
struct menu_kit_state {
  i32 forced_joystick = -1;  // -1: ask the input
  u32 (*clock)() = nullptr;
  void (*sound_player)(i32) = nullptr;
};

menu_kit_state g_kit;
}  // namespace

u32 menu_ticks() { return g_kit.clock ? g_kit.clock() : SDL_GetTicks(); }
void menu_set_clock(u32 (*clock)()) { g_kit.clock = clock; }

void menu_sound(menu_sound_id effect) {
  if (g_kit.sound_player)
    g_kit.sound_player(effect);
  else
    play_menu_sound(effect, 0);
}
void menu_set_sound_player(void (*player)(i32)) { g_kit.sound_player = player; }

bool menu_joystick_mode() {
  return g_kit.forced_joystick == -1 ? joystick_mode() : g_kit.forced_joystick != 0;
}
void menu_force_joystick_mode(i32 mode) { g_kit.forced_joystick = mode; }

void mark_controller_mode(const screen_focus& focus, const pad_glyph_list& glyphs) {
  const bool pad = menu_joystick_mode();
  if (pad) {
    if (ui_btn_widget* item = focus.current()) item->state |= btn_state_pad_focus;
    ui_set_cursor(0, 0);
  }
  for (ui_widget* glyph : glyphs)
    if (glyph) glyph->visible = pad ? 1 : 0;
}

// The viewport comes as left, top, right, bottom: {100, 50, 1380, 770} becomes position (100, 50)
// and size 1280 x 720.
struct nk_rect menu_viewport_rect() {
  const i32* v = ui_get_viewport();
  return {static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2] - v[0]),
          static_cast<f32>(v[3] - v[1])};
}

struct nk_rect menu_screen_rect(f32 scale) {
  const i32* r = get_screen_rect();
  // A scale of zero or less counts as 1, which keeps the divisions valid. At scale 2 a 1280 x 720
  // screen gives 640 x 360, which a widget drawn at that scale fills again.
  const f32 s = scale > 0 ? scale : 1.0f;
  return {static_cast<f32>(r[0]) / s, static_cast<f32>(r[1]) / s, static_cast<f32>(r[2] - r[0]) / s,
          static_cast<f32>(r[3] - r[1]) / s};
}

void menu_layout_frame(ui_widget* window, ui_widget* layout_space, f32 scale) {
  if (!window || !layout_space) return;
  window->rect = menu_viewport_rect();
  layout_space->rect = window->rect;
  for (ui_widget* layer : layout_space->children) {
    // A hidden layer keeps its old rectangle and its children's old scales until a frame finds it
    // visible.
    if (!layer->visible) continue;
    layer->rect = layout_space->rect;
    for (ui_widget* child : layer->children) {
      child->inherited_scale = scale;
      child->inherit_scale = 0;
    }
  }
}

std::array<shared_text_scale, shared_text_scale_count>& shared_text_scales() {
  // Created at the first call and kept for the whole run, so references to the records stay valid.
  static std::array<shared_text_scale, shared_text_scale_count> records;
  return records;
}

shared_text_scale& valid_btn_text_scale() { return shared_text_scales()[shared_text_scale_count - 1]; }

ui_window_widget* make_menu_window(const char* name, i32 screen_id, void (*on_frame)(),
                                   ui_window_widget* const* shown, void (*on_close)()) {
  ui_window_widget* window = ui_window_widget::create(name);
  window->color = {0, 0, 0, 255};
  window->screen_id = screen_id;
  if (on_frame) window->on_frame = on_frame;
  if (on_close)
    window->on_close = [window, shown, on_close] {
      // Reads `*shown` at the time of closing, so the pointer it refers to must outlive the
      // window; the main menu passes the address of a static field. With no `shown` given,
      // on_close runs unconditionally.
      if (!shown || *shown == window) on_close();
    };
  return window;
}

ui_layout_space_widget* add_menu_space(ui_widget* window) {
  ui_layout_space_widget* space = ui_layout_space_widget::create();
  space->color_flags = 0;
  ui_widget::add_child(window, space, ui_child_retain);
  return space;
}

ui_layer_widget* add_menu_layer(ui_widget* parent, i32 id) {
  ui_layer_widget* layer = ui_layer_widget::create(id);
  ui_widget::add_child(parent, layer, ui_child_retain);
  return layer;
}

ui_image_widget* add_menu_background(ui_widget* parent, sprite_id sprite) {
  ui_image_widget* image = ui_image_widget::create(ui_get_sprite(sprite));
  image->anchor = image->pivot = {0.5f, 0.5f};
  ui_widget::add_child(parent, image, ui_child_retain);
  return image;
}

void menu_cover_background(ui_image_widget* background, bool height_only) {
  if (!background) return;
  // Height only is passed on as a width of 0, and a background without a picture as 0 by 0.
  const f32 w = background->image && !height_only ? background->image->tex_w : 0;
  const f32 h = background->image ? background->image->tex_h : 0;
  background->scale = ui_cover_scale(w, h, 1.0f);
  background->inherited_scale = 1.0f;
}

ui_widget* menu_box_content(ui_box_widget* box) {
  // A null box comes back as null.
  return box && !box->content_layer.children.empty() ? box->content_layer.children.front() : box;
}

ui_label_widget* add_rights_notice(ui_widget* parent) {
  ui_label_widget* notice = ui_label_widget::create(ui_text(txt_rights_notice));
  notice->anchor = notice->pivot = {0.5f, 1.0f};
  notice->max_size = {800, 40};
  // Lifts the notice 40 units off the parent's bottom edge; main_menu_frame reads this offset to
  // place its column.
  notice->rect.y -= 40;
  ui_widget::add_child(parent, notice, ui_child_retain);
  return notice;
}

menu_corner_buttons add_menu_corner_buttons(ui_widget* parent, ui_layer_widget* items,
                                            pad_glyph_list& glyphs) {
  ui_main_btn_thin_widget* terms = make_main_btn_thin(ui_text(txt_terms));
  terms->anchor = terms->pivot = {1.0f, 0.0f};
  terms->rect.x -= 5;
  terms->rect.y += 5;
  ui_main_btn_thin_widget* licences = make_main_btn_thin(ui_text(txt_licenses));
  licences->anchor = licences->pivot = {1.0f, 0.0f};
  licences->rect.x -= 5;
  // Uses the scaled height of Terms. If both start at y 0 and Terms is 50 high at scale 1, it
  // spans 5 to 55 and Licenses begins at 60.
  licences->rect.y += terms->rect.h * terms->scale + 10;
  for (ui_main_btn_thin_widget* b : {terms, licences}) {
    ui_widget::add_child(parent, b, ui_child_retain);
    items->push_item(b);
  }
  // The glyphs only show L and R; the screen binds the page actions to these buttons itself, as
  // main_menu_enter does.
  add_pad_btn_glyph(glyph_sprite_l, terms, glyph_left, glyphs, 0, 0);
  add_pad_btn_glyph(glyph_sprite_r, licences, glyph_left, glyphs, 0, 0);
  terms->on_click = [] {
    ui_push_screen(ui_screen_terms);
    menu_sound(menu_sound_confirm);
  };
  licences->on_click = [] {
    ui_push_screen(ui_screen_licences);
    menu_sound(menu_sound_confirm);
  };
  return {terms, licences};
}
