#pragma once
// The interactive widget of the UI: an area hit-tested against the GUI
// pointer (or focused by the pad), drawn through a background widget, with
// press, hold and click callbacks that run after it is drawn.
#include <functional>

#include "ui/widgets/core.h"

struct ui_btn_widget;

// Pad links to the neighbouring buttons (not counted).
struct ui_nav {
  ui_btn_widget* up = nullptr;
  ui_btn_widget* down = nullptr;
  ui_btn_widget* left = nullptr;
  ui_btn_widget* right = nullptr;
};

// Bits of `ui_btn_widget::state`.
enum btn_state : u32 {
  btn_state_kept = 0x2,           // kept when not hovered; set when hovered
  btn_state_out = 0x4,            // not hovered
  btn_state_entered = 0x8,        // hovered, previous pointer outside
  btn_state_hover = 0x10,         // pointer or pad focus
  btn_state_prev_inside = 0x40,   // previous pointer inside the hit rectangle
  btn_state_pressed = 0x10000,    // left button pressed this frame
  btn_state_held = 0x20000,       // left button down, no new press
  btn_state_clicked = 0x40000,    // left button released this frame
  btn_state_pad_focus = 0x80000,  // set by the screen before the update
};

struct ui_btn_widget : ui_widget, ui_nav {
  ui_widget* background = nullptr;  // counted; defines the size
  u32 state = 0;
  struct nk_vec2 hit_margin = {0, 0};
  u8 hit_test = 1;
  u8 enabled = 1;
  nk_color enabled_color = {255, 255, 255, 255};
  nk_color disabled_color = {255, 255, 255, 128};
  std::function<void()> on_press, on_hold, on_click;

  ui_btn_widget() { kind = ui_kind_btn; }
  ~ui_btn_widget() override;
  void update() override;
  void draw(nk_context* ctx) override;
  // Takes `bg` as the background (retained, parent := the button); rect :=
  // its rect with the size times its scale. A previous one is kept alive.
  void set_background(ui_widget* bg);
  void set_neighbours(ui_btn_widget* u, ui_btn_widget* d, ui_btn_widget* l, ui_btn_widget* r);
  static ui_btn_widget* create(ui_widget* background);

  // The GUI context updates read the pointer from; null (the default): the
  // UI frame's.
  static void set_input_context(nk_context* ctx);
  static nk_context* input_context();
};
