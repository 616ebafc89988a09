// The two attribute blocks of the pause menu: the values on the Equip page
// (and the Status page's value texts, rewritten with them), and the
// comparison rows of the equipment chooser, with an arrow and the value
// the highlighted entry would give.
#include "screens/pause_menu/equip_panels.h"

#include <iterator>
#include <string>

#include "screens/pause_menu/equip_tab.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "ui/sprite.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/label.h"

namespace {

// A label of `text` with a text box and size of w x h.
ui_label_widget* boxed_label(const std::string& text, f32 w, f32 h) {
  ui_label_widget* l = ui_label_widget::create(text);
  l->max_size = {w, h};
  l->rect.w = w;
  l->rect.h = h;
  return l;
}

void remove_block(ui_widget* parent, ui_widget*& block) {
  // Detaches the block only while it still hangs under this parent; the pointer is cleared in
  // either case.
  if (block && block->parent == parent && parent) ui_widget::remove_child(parent, block);
  block = nullptr;
}

// The Status page's value texts, in the order of its labels.
constexpr i32 k_status_values[] = {stat_condition, stat_hp, stat_mp, stat_hearts, 58, 59, 60, 61, 62, 63, 67};

}  // namespace

// Any sign that is not positive gives the down arrow, so callers rule out 0 beforehand.
ui_image_widget* make_compare_arrow(i32 sign) {
  const bool up = sign > 0;
  ui_image_widget* arrow = ui_image_widget::create(ui_get_sprite(up ? sprite_stat_up : sprite_stat_down));
  arrow->color = up ? stat_up_tint : stat_down_tint;
  return arrow;
}

// Builds a new block in place of the old one, so it can run after any change to the model. Without
// a page frame the block is made but not attached.
void refresh_stats_panel() {
  ui_widget* frame = pause_equip().page_frame;
  remove_block(frame, pause_equip().stats_block);
  game_state_model& m = pause_menu_model();
  auto* block = ui_multi_col_container_widget::create(2);
  block->equal_widths = 1;
  block->columns[1]->default_alignment = 2;
  // Seven rows of label and value: even k is the label in column 0, odd k the value in column 1. k
  // = 5 is the value of row 2.
  for (i32 k = 0; k < 14; ++k) {
    const equip_stat_row& row = equip_stat_rows[k / 2];
    const std::string text = k % 2 == 0 ? std::string(ui_text(row.label)) : get_stat_text(m, row.value);
    const i32 column = k % 2;
    if (text.empty()) {
      // An empty text still takes the 65 of a row; otherwise the cells below it would move up and
      // no longer face their partners.
      block->add_space(column, {0, 65, 0}, true);
      continue;
    }
    block->add(column, boxed_label(text, 175, 65), {0, 0, 0}, ui_col_align_default);
  }
  block->rect.y = -45;
  if (get_language() == language_japanese) block->rect.x = -25;
  block->anchor = block->pivot = {0, 1};
  pause_equip().stats_block = block;
  if (frame) ui_widget::add_child(frame, block, ui_child_retain);

  // The loop indexes both arrays with the same i, so a label added to one needs its value in the
  // other.
  static_assert(std::size(k_status_values) == status_value_label_count);
  for (i32 i = 0; i < status_value_label_count; ++i)
    if (pause_shared.status_value_labels[i])
      pause_shared.status_value_labels[i]->set_text(get_stat_text(m, k_status_values[i]));
}

// Reads both the present value and the comparison from the model. list_click and
// preview_highlighted therefore call preview_equip before this.
void refresh_equip_compare() {
  ui_widget* frame = pause_shared.equip_chooser_panel;
  remove_block(frame, pause_equip().compare_block);
  game_state_model& m = pause_menu_model();
  ui_widget* block = ui_widget::create();
  // Seven rows of 65 make 455; the label takes the left 175 and the value the right 175.
  block->rect = {0, 0, 350, 455};
  for (i32 r = 0; r < 7; ++r) {
    const equip_stat_row& row = equip_stat_rows[r];
    const f32 y = 65.0f * static_cast<f32>(r);
    ui_label_widget* label = boxed_label(ui_text(row.label), 175, 65);
    label->rect.y = y;
    label->anchor = label->pivot = {0, 0};
    ui_widget::add_child(block, label, ui_child_retain);
    ui_label_widget* value = boxed_label(get_stat_text(m, row.value), 175, 65);
    value->rect.y = y;
    value->anchor = value->pivot = {1, 0};
    ui_widget::add_child(block, value, ui_child_retain);
    const stat_compare c = compare_equip_stat(m, row.compare);
    // No difference leaves the row with just its label and value.
    if (c.sign == 0) continue;
    ui_image_widget* arrow = make_compare_arrow(c.sign);
    arrow->anchor = {1, 0.5f};
    arrow->pivot = {0, 0.5f};
    arrow->rect.x = 15;
    // The arrow hangs on the value's right edge and the new value on the arrow's, so both move
    // with the value.
    ui_widget::add_child(value, arrow, ui_child_retain);
    ui_label_widget* now = boxed_label(c.text, 80, 65);
    now->anchor = {1, 0.5f};
    now->pivot = {0, 0.5f};
    now->rect.x = 5;
    ui_widget::add_child(arrow, now, ui_child_retain);
  }
  block->rect.y = -55;
  if (get_language() == language_japanese) block->rect.x = -25;
  block->anchor = block->pivot = {0, 1};
  pause_equip().compare_block = block;
  if (frame) ui_widget::add_child(frame, block, ui_child_retain);
}
