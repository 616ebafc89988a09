#pragma once
// What every menu screen shares: the deferred structural changes of a
// click, the focus record that the pad moves, the list of pad-button
// glyphs, the per-frame layout over the viewport, the controller-mode
// marking of the focused button, and the shared text scales of the labels
// of one kind.
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "klvr/types.h"
#include "ui/nav_input.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/widgets/box.h"
#include "ui/widgets/button.h"
#include "ui/widgets/label.h"
#include "ui/widgets/menu_button.h"

// Structural changes of a screen asked for inside a click: appended to the
// collecting vector, run at the start of the screen's next per-frame
// callback (after the flip, so that what they append waits a frame more).
struct deferred_actions {
  std::vector<std::function<void()>> queues[2];
  i32 collecting = 0;

  void add(std::function<void()> action);
  // Flips the collecting index, runs the previously collecting vector in
  // order, destroys what it held and empties it.
  void run();
  void clear();
};

// The focus of a menu: the focused button of each layer id and the layer
// that takes the pad input.
struct screen_focus {
  static constexpr i32 layer_slots = 4;
  std::array<ui_btn_widget*, layer_slots> focused = {};
  ui_layer_widget* current_layer = nullptr;

  // The current layer's id as a slot (0 when none or out of range).
  i32 slot() const;
  ui_btn_widget* current() const;
  void set(i32 layer_id, ui_btn_widget* button);
  // Directions 0-3 (up, down, left, right): the focused button's link in
  // that direction becomes the focus, and its opposite link points back.
  void move(i32 direction);
  // Clicks the focused button when it is enabled and has a click callback.
  void confirm() const;
  void clear();
};

// Focus links written once. A grid filled row by row, `columns` to a row
// (1: a column): every link of every button leads to its neighbour in the
// grid, none past the grid's edges or the last button; a null cell is a
// hole (no button, and its neighbours' links toward it are none).
void link_focus_grid(const std::vector<ui_btn_widget*>& cells, size_t columns);
template <class Button>
void link_focus_grid(const std::vector<Button*>& cells, size_t columns) {
  link_focus_grid(std::vector<ui_btn_widget*>(cells.begin(), cells.end()), columns);
}
// Buttons side by side, left to right, and one above the other, top to
// bottom: the links between each two neighbours, both ways. Null entries
// are passed over; the links at the ends and across are left as they are.
void link_focus_row(std::initializer_list<ui_btn_widget*> left_to_right);
void link_focus_column(std::initializer_list<ui_btn_widget*> top_to_bottom);

// Clicks `button` when it is enabled and has a click callback (null: nothing).
void menu_click(ui_btn_widget* button);

// Action entries 0-3 moving `focus`, and 12 confirming it.
void bind_focus_actions(ui_action_table& table, screen_focus& focus);
void clear_actions(ui_action_table& table);

// Pad-button glyphs of a screen (not counted; the tree owns them).
using pad_glyph_list = std::vector<ui_widget*>;

// What a menu screen keeps while it is open: the pad focus, its pad-button
// glyphs, its action table and its deferred structural changes.
struct menu_screen_state {
  screen_focus focus;
  pad_glyph_list glyphs;
  ui_action_table actions = {};
  deferred_actions deferred;

  // Empties all four (a screen's enter function, before building).
  void reset();
  // The start of a screen's per-frame callback: runs the deferred changes,
  // makes the action table the input's and marks the controller mode.
  void begin_frame();
};

// Controller mode: with a controller the focused button of the current
// layer is marked focused and the GUI pointer sits at (0, 0); the glyphs
// are shown exactly then.
void mark_controller_mode(const screen_focus& focus, const pad_glyph_list& glyphs);
// Whether a controller is the active input; tests and the headless runner
// may force it (-1: ask the input, 0 touch, 1 controller).
bool menu_joystick_mode();
void menu_force_joystick_mode(i32 mode);

// The milliseconds clock of the menus (SDL_GetTicks unless a test or the
// headless runner gives its own; null puts SDL's back).
u32 menu_ticks();
void menu_set_clock(u32 (*clock)());

// The menu sounds, by effect number.
enum menu_sound_id : i32 {
  menu_sound_start = 0,    // leaving the title
  menu_sound_confirm = 1,  // a confirm button or a menu entry
  menu_sound_cancel = 2,   // cancel and close
  menu_sound_text = 3,     // a typed character
  menu_sound_select = 4,   // selecting an entry of a list
};
// Plays menu sound `effect` on slot 0. A player given here takes the
// sounds instead (null puts the stream player back).
void menu_sound(menu_sound_id effect);
void menu_set_sound_player(void (*player)(i32 effect));

// The viewport as a widget rectangle.
struct nk_rect menu_viewport_rect();
// The screen rectangle (get_screen_rect) as position and size, divided by
// `scale`.
struct nk_rect menu_screen_rect(f32 scale);
// Window and layout space over the viewport; every visible child of the
// layout space over the layout space, and each of its children scaled by
// `scale` (not inheriting).
void menu_layout_frame(ui_widget* window, ui_widget* layout_space, f32 scale);

// The size of every confirm button (make_valid_btn) of the menus.
inline constexpr f32 valid_btn_w = 196, valid_btn_h = 55;

// What the title and the main menu share: the rights notice at the bottom
// centre of `parent`, and the Terms and Licenses buttons at its top right
// corner (Licenses under Terms), listed in `items` for the pad, their
// pad-button glyphs L and R in `glyphs`; a click on one pushes its screen.
ui_label_widget* add_rights_notice(ui_widget* parent);
struct menu_corner_buttons {
  ui_main_btn_thin_widget* terms = nullptr;
  ui_main_btn_thin_widget* licences = nullptr;
};
menu_corner_buttons add_menu_corner_buttons(ui_widget* parent, ui_layer_widget* items,
                                            pad_glyph_list& glyphs);

// The widgets every menu screen is built from.
// The window of a menu: opaque black, `screen_id`, `on_frame`. Its close
// callback runs `on_close` only while `*shown` is still this window: a
// screen opened again before the old one closes (a switch to the screen
// that is shown) builds the new one first, and the old one's close must
// leave the new state whole.
ui_window_widget* make_menu_window(const char* name, i32 screen_id, void (*on_frame)(),
                                   ui_window_widget* const* shown, void (*on_close)());
// A layout space in `window` that takes none of the window's colour.
ui_layout_space_widget* add_menu_space(ui_widget* window);
// A layer with layer id `id` in `parent`.
ui_layer_widget* add_menu_layer(ui_widget* parent, i32 id);
// A picture of `sprite` in `parent`, anchored and pivoted at its centre
// (a screen's background).
ui_image_widget* add_menu_background(ui_widget* parent, sprite_id sprite);
// A background's scale so that it covers the viewport (`height_only`: its
// height whatever the width), and its inherited scale 1, so that the UI
// scale never shrinks it. Null does nothing.
void menu_cover_background(ui_image_widget* background, bool height_only = false);
// The widget a frame box holds its content in (the box itself when it has
// none).
ui_widget* menu_box_content(ui_box_widget* box);

// One font size shared by all labels of one kind: the smallest fitted
// size of every text they may show, measured again when dirty.
struct shared_text_scale {
  u8 dirty = 1;
  f32 scale = 0.0f;
  i32 language = -1;
};
inline constexpr i32 shared_text_scale_count = 9;
// The nine records; the last is the confirm buttons' (valid_btn_text_scale).
std::array<shared_text_scale, shared_text_scale_count>& shared_text_scales();
shared_text_scale& valid_btn_text_scale();
