/*
 * Defines the one shared menu record and the helpers that page builders use to put their widgets
 * into it. A builder asks for a layer, which is hung under the content area and stored in the page
 * table, then adds a panel, dimming or Toggle button to it. The visibility helpers later find the
 * layer through that table. The content area must therefore be set before the first page is built,
 * and the table is valid only until the references are cleared.
 */
#include "screens/pause_menu/pause_state.h"

#include "screens/ui_text.h"
#include "ui/widgets/glyphs.h"

pause_menu_state pause_shared;

void pause_menu_state::clear_references() {
  pages = {};
  page_focus = {};
  input_page = nullptr;
  content_area = nullptr;
  current_tab = -1;
  current_page = -1;
  equip_edit_button = nullptr;
  equip_list_selection = nullptr;
  equip_edit_slot = -1;
  equip_item_filter = -1;
  equip_slot_buttons = {};
  equip_filter_button = nullptr;
  equip_cancel_button = nullptr;
  equip_filter_back_button = nullptr;
  equip_chooser_dimming = nullptr;
  equip_chooser_panel = nullptr;
  equip_filter_dimming = nullptr;
  selected_familiar_button = nullptr;
  selected_relic_button = nullptr;
  status_value_labels = {};
}

// Record 0 of the menu kit's nine is the save slots screen's, the last the
// confirm buttons'; the pause menu's seven lie between.
shared_text_scale& item_slot_text_scale() { return shared_text_scales()[1]; }
shared_text_scale& item_text_scale() { return shared_text_scales()[2]; }
shared_text_scale& familiar_name_scale() { return shared_text_scales()[3]; }
shared_text_scale& familiar_text_scale() { return shared_text_scales()[4]; }
shared_text_scale& familiar_level_scale() { return shared_text_scales()[5]; }
shared_text_scale& relic_name_scale() { return shared_text_scales()[6]; }
shared_text_scale& relic_text_scale() { return shared_text_scales()[7]; }

i32 pause_input_page_id() { return pause_shared.input_page ? pause_shared.input_page->layer_tag : -1; }

// The range test lets callers pass -1, the "no page" value of current_page, without indexing
// outside the table.
void pause_set_page_visible(i32 page, bool visible) {
  if (page >= 0 && page < pause_page_count && pause_shared.pages[page])
    pause_shared.pages[page]->visible = visible ? 1 : 0;
}

bool pause_page_visible(i32 page) {
  return page >= 0 && page < pause_page_count && pause_shared.pages[page] &&
         pause_shared.pages[page]->visible;
}

ui_layer_widget* add_pause_page(i32 id) {
  ui_layer_widget* page = add_menu_layer(pause_shared.content_area, id);
  // An id outside the table still gets its layer, but the visibility helpers cannot reach it.
  if (id >= 0 && id < pause_page_count) pause_shared.pages[id] = page;
  return page;
}

ui_widget* add_pause_panel(ui_widget* page) {
  ui_widget* panel = ui_widget::create();
  panel->rect = pause_panel_rect;
  panel->anchor = panel->pivot = {0.5f, 0.5f};
  ui_widget::add_child(page, panel, ui_child_retain);
  return panel;
}

ui_rect_fill* add_pause_dimming(ui_widget* page) {
  ui_rect_fill* dimming = ui_rect_fill::create({0, 0, 0, 0});
  // Opts out of inherited scale, as the rectangle starts empty and is given its size from outside.
  dimming->inherit_scale = 0;
  dimming->color = {0, 0, 0, 220};
  ui_widget::add_child(page, dimming, ui_child_retain);
  return dimming;
}

// Takes the address of the selection, not its value, so the button follows later selections. That
// pointer must stay valid as long as the button, which a field of pause_shared does.
ui_valid_btn_widget* make_pause_toggle(i32 page, ui_btn_widget* const* selected) {
  ui_valid_btn_widget* toggle = make_valid_btn(ui_text(pause_toggle_text), 0, 0, valid_btn_w, valid_btn_h);
  toggle->rect.x = -20;
  toggle->anchor = toggle->pivot = {1.0f, 0.5f};
  toggle->label->set_font_scale(valid_btn_text_scale().scale);
  add_pad_btn_glyph(glyph_sprite_a, toggle, glyph_left, pause_shared.page_glyphs[page], 0, 0);
  // With nothing selected the click does nothing. On the relics page it queues relic_action for
  // the button already selected, which is the case that switches the relic.
  toggle->on_click = [selected] {
    if (*selected && (*selected)->on_click) (*selected)->on_click();
  };
  return toggle;
}
