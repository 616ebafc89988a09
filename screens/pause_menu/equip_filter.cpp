// The equipment filter panel (page 9) over the chooser of a hand: "All"
// and eleven item categories as tick boxes, and Back. The ticked
// categories form `equip_item_filter`; leaving the panel rebuilds the list
// when the filter changed.
#include "screens/pause_menu/equip_filter.h"

#include "screens/pause_menu/equip_tab.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/menu_button.h"

namespace {

// Keeps one bit mask, `equip_item_filter`, in step with the tick boxes; -1 has every bit set and
// stands for no filtering. Taps and Back only queue their work in `pause_shared.deferred`, and
// box_click then changes the ticks and the mask together. Opening blocks input to the chooser
// below and remembers the mask; closing gives the input back and compares. A close therefore
// relies on the open before it having stored `filter_on_open`.
constexpr i32 k_all = 0;  // the cell of "All"
constexpr i32 k_rows = equip_filter_cell_count / 2;

// A tap on the box of cell i. The last ticked category stays ticked:
// "All" is the way back.
void box_click(i32 i) {
  auto& boxes = pause_equip().filter_boxes;
  // Empty cells have a null box.
  ui_label_checkbox_left_widget* b = boxes[i];
  if (!b) return;
  const i32 mask = equip_filter_cells[i].mask;
  // A tap on "All" while it is ticked leaves it ticked.
  if (mask == -1) {
    b->checked = 1;
    pause_shared.equip_item_filter = -1;
    for (i32 k = 0; k < equip_filter_cell_count; ++k)
      if (k != k_all && boxes[k]) boxes[k]->checked = 0;
    return;
  }
  // Counted before the tapped box changes, so 0 means the panel comes from "All".
  i32 ticked = 0;
  for (i32 k = 0; k < equip_filter_cell_count; ++k)
    if (k != k_all && boxes[k] && boxes[k]->checked) ++ticked;
  // From "All" the mask is -1 and an OR would add nothing to it. Cleared first, a tap on fists
  // gives 0 | 0x8 = 0x8.
  if (ticked == 0) pause_shared.equip_item_filter = 0;
  if (boxes[k_all]) boxes[k_all]->checked = 0;
  if (b->checked) {
    // The count includes the tapped box, so 2 means another category remains. With fists and
    // swords ticked, unticking swords turns 0xA into 0x8.
    if (ticked >= 2) {
      b->checked = 0;
      pause_shared.equip_item_filter &= ~mask;
    }
  } else {
    b->checked = 1;
    pause_shared.equip_item_filter |= mask;
  }
}

// The nearest box among cells i + step, i + 2 step, ... of the same
// column, or null.
ui_btn_widget* nearest(i32 i, i32 step) {
  // Steps of 2 stay in the column and pass over empty cells: from 12 (bombs) down, 14 is empty and
  // 16 (food) is returned. From 3 up, 1 is empty and -1 ends the search with null.
  const auto& boxes = pause_equip().filter_boxes;
  for (i32 k = i + step; k >= 0 && k < equip_filter_cell_count; k += step)
    if (boxes[k]) return boxes[k];
  return nullptr;
}

}  // namespace

// Builds in two passes: the boxes and Back first, then the focus links, because a link may point
// to a box created later.
void init_equip_filter_menu() {
  pause_equip_state& st = pause_equip();
  st.filter_boxes = {};
  ui_layer_widget* page = add_pause_page(pause_page_filter);
  pause_shared.equip_filter_dimming = add_pause_dimming(page);
  ui_widget* frame = add_pause_panel(page);

  ui_widget* container = ui_widget::create();
  f32 sw = 0, sh = 0;
  for (i32 i = 0; i < equip_filter_cell_count; ++i) {
    const equip_filter_cell& cell = equip_filter_cells[i];
    if (cell.text == 0) {
      ui_widget* placeholder = ui_widget::create();
      placeholder->visible = 0;
      ui_widget::add_child(container, placeholder, ui_child_retain);
      continue;
    }
    auto* b = ui_label_checkbox_left_widget::create(ui_text(cell.text), {0, 0, 350, 65});
    sw = b->rect.w * b->scale;
    sh = b->rect.h * b->scale;
    b->checked = cell.mask == -1 && pause_shared.equip_item_filter == -1 ? 1 : 0;
    if (cell.mask == -1 && b->label) b->label->scale *= 1.5f;
    const f32 row = static_cast<f32>(i / 2);
    // Gaps of 30 stand at the left, between the columns and at the right, which makes up the 90 in
    // the container's width.
    b->rect.x = i % 2 == 0 ? 30 : sw + 60;
    b->rect.y = row * (sh + 10) + 30;
    ui_widget::add_child(container, b, ui_child_retain);
    page->push_item(b);
    b->on_click = [i] { pause_shared.deferred.add([i] { box_click(i); }); };
    st.filter_boxes[i] = b;
  }
  container->rect.w = 2 * sw + 90;
  // The 140 is 30 above, eight row gaps of 10, and 30 below. With boxes 65 high the last row ends
  // at 30 + 8 * 75 + 65 = 695 of 725.
  container->rect.h = k_rows * sh + 140;
  pause_shared.page_focus[pause_page_filter] = st.filter_boxes[k_all];

  ui_valid_btn_widget* back = make_valid_btn(ui_text(txt_back), 0, 0, valid_btn_w, valid_btn_h);
  back->anchor = back->pivot = {0.5f, 0.5f};
  back->label->set_font_scale(valid_btn_text_scale().scale);
  page->push_item(back);
  add_pad_btn_glyph(glyph_sprite_b, back, glyph_left, pause_shared.page_glyphs[pause_page_filter], 0, 0);
  back->on_click = [] { pause_shared.deferred.add(close_equip_filter); };
  pause_shared.equip_filter_back_button = back;

  const f32 cw = container->rect.w, ch = container->rect.h;
  auto* box = ui_footer_window_box_widget::create({0, 0, cw, ch}, {0, 0, cw, 105});
  box->anchor = box->pivot = {0.5f, 0.5f};
  ui_widget::add_child(frame, box, ui_child_retain);
  ui_widget::add_child(menu_box_content(box->top_box), container, ui_child_retain);
  ui_widget::add_child(menu_box_content(box->footer_box), back, ui_child_retain);

  for (i32 i = 0; i < equip_filter_cell_count; ++i) {
    ui_label_checkbox_left_widget* b = st.filter_boxes[i];
    if (!b) continue;
    ui_btn_widget* up = nearest(i, -2);
    // Both cells of the last row lead down to Back.
    ui_btn_widget* down = i / 2 == k_rows - 1 ? back : nearest(i, 2);
    ui_btn_widget* left = i % 2 == 1 ? st.filter_boxes[i - 1] : nullptr;
    ui_btn_widget* right = i % 2 == 0 ? st.filter_boxes[i + 1] : nullptr;
    b->set_neighbours(up, down, left, right);
  }
}

void open_equip_filter() {
  if (pause_shared.pages[pause_page_chooser])
    pause_shared.pages[pause_page_chooser]->set_items_interactive(0);
  pause_set_page_visible(pause_page_filter, true);
  ui_main_scroll_group_widget* group = pause_equip().list_group;
  // The list scrolls in a window of its own, so blocking the page's items is not enough.
  if (group) group->nk_flags |= NK_WINDOW_NO_INPUT;
  pause_shared.input_page = pause_shared.pages[pause_page_filter];
  pause_equip().filter_on_open = pause_shared.equip_item_filter;
  menu_sound(menu_sound_confirm);
}

void close_equip_filter() {
  if (pause_shared.pages[pause_page_chooser])
    pause_shared.pages[pause_page_chooser]->set_items_interactive(1);
  pause_set_page_visible(pause_page_filter, false);
  ui_main_scroll_group_widget* group = pause_equip().list_group;
  if (group) group->nk_flags &= ~static_cast<u32>(NK_WINDOW_NO_INPUT);
  pause_shared.input_page = pause_shared.pages[pause_page_chooser];
  // An unchanged mask keeps the existing list, with its highlight and scroll position.
  if (pause_shared.equip_item_filter == pause_equip().filter_on_open) return;
  // The rebuild adds its button glyphs to this list again, so the old ones go first.
  pause_shared.page_glyphs[pause_page_chooser].clear();
  refresh_equip_sub();
  // The new list may highlight another entry than before, so the model's preview has to follow it.
  preview_highlighted();
}
