#pragma once
// The System tab (page 7) and the cloak colour editor over it (page 10):
// the builder, the preview's per-frame step and what the frame and the
// tests read of them.
#include <array>
#include <vector>
#include "screens/pause_menu/pause_state.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/menu_button.h"

void init_system_menu();
// While the System tab is enabled.
void cloak_preview_frame();

// Clears the cloak page's references.
void pause_system_clear();
// The cloak page's slider when `b` is one of its six, else null.
ui_custom_slider_widget* pause_cloak_slider_of(ui_btn_widget* b);
// The cloak page's Cancel button (null when not built).
ui_btn_widget* pause_cloak_cancel_button();

// The cloak editor's preview of one slider group: the cloak drawing, the
// inside layer and the outside layer, the two layers tinted each frame.
struct cloak_preview : ui_widget {
  ui_image_widget* images[3] = {};
};

// What the System tab built (for tests and the frame).
struct pause_system_view {
  std::vector<ui_main_btn_widget*> buttons;  // top to bottom
  ui_main_btn_widget* cloak;                 // null without either cloak
  ui_main_btn_widget* time_attack;
  ui_main_btn_widget* settings;
  ui_main_btn_widget* quit;
  std::array<ui_custom_slider_widget*, 6> sliders;  // lining r, g, b, exterior r, g, b
  std::array<cloak_preview*, 2> previews;           // lining group, exterior group
  ui_checkbox_widget* reverse_cloak_checkbox;
  ui_valid_btn_widget* cancel;
  ui_valid_btn_widget* apply;
};
pause_system_view pause_system();
