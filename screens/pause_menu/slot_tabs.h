#pragma once
// What the familiars and relics tabs share: a grid of slot buttons in two
// columns over a footer with the selected entry's description and the
// Toggle button, in one footer window box of the same size.
#include <string>
#include <vector>

#include "screens/pause_menu/pause_state.h"

inline constexpr f32 slot_tab_body_w = 1050, slot_tab_body_h = 672, slot_tab_footer_h = 105;

// The smaller of `scale` and the size `label` fits `text` in.
f32 fitted_font_scale(ui_label_widget* label, const std::string& text, f32 scale);
// The footer's description label (empty, anchored and pivoted at its left
// middle).
ui_label_widget* make_slot_tab_text();
// The footer window box in `panel`: `body` in its top box, `toggle` and
// `text` in its footer, the text fitted beside the button at `text_scale`.
void add_slot_tab_box(ui_widget* panel, ui_widget* body, ui_valid_btn_widget* toggle, ui_label_widget* text,
                      f32 text_scale);
