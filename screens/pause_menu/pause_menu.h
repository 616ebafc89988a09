#pragma once
// The frame's own steps and the Status, Spells and System tabs' hooks
// into it (the shared state is in pause_state.h).
#include <array>
#include <string>
#include <vector>

#include "screens/pause_menu/pause_state.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/label_buttons.h"
#include "ui/widgets/menu_button.h"

// Which tabs the model lets open: Status, Equip and System always; Spells
// with a known spell; Familiars with a familiar relic owned; Relics with
// any other relic owned.
std::array<u8, pause_tab_count> pause_tabs_for(const game_state_model& m);
// Whether the input page is a panel over a tab (the chooser, its filter or
// the cloak editor), where the shoulder buttons do nothing.
bool pause_tabs_locked();
// Marks tab k selected (its marker shown, the previous one's hidden).
void pause_select_tab(i32 k);
// Shows tab page p (hiding the previous one) and makes it the input page.
void pause_show_page(i32 p);

ui_select_label_btn_widget* pause_tab_button(i32 k);
ui_widget* pause_tab_marker(i32 k);
ui_image_widget* pause_background();
// Runs of the measuring pass since start-up.
i32 pause_measure_pass_count();

// Spells tab: clears its references (the frame's close callback).
void pause_spells_clear();
// System tab: clears the cloak page's references.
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

// Spells tab: the command text of spell slot k ("+ [Attack]" after the
// command, the last slot between two "[Jump]"s).
std::string spell_command_text(const std::string& command, i32 slot);
ui_widget* spells_selected_row();
ui_label_widget* spells_description_label();
std::vector<ui_select_widget*> spells_rows();

// Status tab: the four tables (top left, bottom left, top right, bottom
// right) of the last build.
std::array<ui_multi_col_container_widget*, 4> status_tables();
