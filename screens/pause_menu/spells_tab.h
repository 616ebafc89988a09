#pragma once
// The Spells tab (page 4): its builder, its per-frame step and what tests
// read of it.
#include <string>
#include <vector>
#include "screens/pause_menu/pause_state.h"

void init_spells_menu();
// While the Spells tab is enabled.
void spells_frame();
// Clears its references (the frame's close callback).
void pause_spells_clear();

// The command text of spell slot k ("+ [Attack]" after the
// command, the last slot between two "[Jump]"s).
std::string spell_command_text(const std::string& command, i32 slot);
ui_widget* spells_selected_row();
ui_label_widget* spells_description_label();
std::vector<ui_select_widget*> spells_rows();
