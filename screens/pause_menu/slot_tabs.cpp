/*
 * Fits texts to labels and assembles the body and footer that the slot tabs show. A caller folds
 * its texts through the fitting function to get one common scale, then passes that scale in when
 * it builds the box.
 */
#include "screens/pause_menu/slot_tabs.h"

#include <algorithm>

#include "ui/widgets/containers.h"
#include "ui/widgets/frame_box.h"

// Feeding each result into the next call keeps the smallest: from 30, texts drawn at 24 and 28
// give 24. The label's max_size must be set beforehand, and its text is left changed.
f32 fitted_font_scale(ui_label_widget* label, const std::string& text, f32 scale) {
  label->set_text(text);
  label->update();
  return std::min(scale, label->drawn_font_size);
}

ui_label_widget* make_slot_tab_text() {
  ui_label_widget* text = ui_label_widget::create("");
  text->anchor = text->pivot = {0.0f, 0.5f};
  return text;
}

void add_slot_tab_box(ui_widget* panel, ui_widget* body, ui_valid_btn_widget* toggle, ui_label_widget* text,
                      f32 text_scale) {
  ui_footer_window_box_widget* box = ui_footer_window_box_widget::create(
      {0, 0, slot_tab_body_w, slot_tab_body_h}, {0, 0, slot_tab_body_w, slot_tab_footer_h});
  box->anchor = box->pivot = {0.5f, 0.5f};
  ui_widget::add_child(panel, box, ui_child_retain);
  ui_widget::add_child(menu_box_content(box->top_box), body, ui_child_retain);
  ui_widget* footer = menu_box_content(box->footer_box);
  ui_widget::add_child(footer, toggle, ui_child_retain);
  ui_widget::add_child(footer, text, ui_child_retain);

  text->rect.x = 20;
  text->max_size.y = footer->rect.h;
  // With the toggle's x of -20, the text runs from 20 to exactly the button's left edge.
  text->max_size.x = toggle->rect.x + footer->rect.w - 20 - toggle->rect.w * toggle->scale;
  text->set_font_scale(text_scale);
}
