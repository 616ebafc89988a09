// The Relics tab: the owned relics that are no familiar's as a scrolling
// two-column grid of relic buttons, a red check mark on those switched on,
// the selected relic's description and a Toggle button in the footer. A
// first tap selects a relic, a second one (or Toggle) switches it.
#include "screens/pause_menu/relics_tab.h"

#include <algorithm>

#include "screens/pause_menu/equip_panels.h"
#include "screens/pause_menu/slot_tabs.h"
#include "screens/ui_text.h"
#include "ui/widgets/glyphs.h"

namespace {

// The description's width before the Toggle button is taken off.
constexpr f32 k_text_w = 910;

struct tab_state {
  ui_layer_widget* page = nullptr;
  std::vector<ui_relic_slot_btn_widget*> buttons;
  ui_main_scroll_group_widget* group = nullptr;
  ui_widget* grid = nullptr;
  ui_label_widget* text = nullptr;
  ui_valid_btn_widget* toggle = nullptr;
};
tab_state g_relics;

// The references above belong to the menu window that built them: once
// that window is gone (its pages cleared), they are not used.
bool built() { return g_relics.page && g_relics.page == pause_shared.pages[pause_page_relics]; }

void measure(const game_state_model& m) {
  if (relic_name_scale().dirty) {
    ui_relic_slot_btn_widget* probe = ui_relic_slot_btn_widget::create(&m.relics[0]);
    f32 scale = probe->name_label->font_size;
    for (const model_entry& r : m.relics)
      if (r.familiar < 0) scale = fitted_font_scale(probe->name_label, r.name, scale);
    relic_name_scale().scale = scale;
    relic_name_scale().dirty = 0;
  }
  if (relic_text_scale().dirty) {
    ui_label_widget* label = ui_label_widget::create("");
    label->position_flags = 0;
    label->inherit_scale = 0;
    ui_valid_btn_widget* confirm = make_valid_btn("", 0, 0, valid_btn_w, valid_btn_h);
    label->max_size = {k_text_w - confirm->rect.w * confirm->scale, slot_tab_footer_h};
    f32 scale = label->font_size;
    for (const model_entry& r : m.relics)
      if (r.familiar < 0) scale = fitted_font_scale(label, r.description, scale);
    relic_text_scale().scale = scale;
    relic_text_scale().dirty = 0;
  }
}

// The familiar grid's cell size, which the familiars tab measures; made
// here from a familiar button when it has not been yet.
struct nk_vec2 cell_size(const game_state_model& m) {
  if (pause_shared.familiar_cell_size.x <= 0 || pause_shared.familiar_cell_size.y <= 0) {
    ui_familiar_slot_btn_widget* probe = ui_familiar_slot_btn_widget::create(&m.familiars[0]);
    pause_shared.familiar_cell_size = {probe->rect.w * probe->scale, probe->rect.h * probe->scale};
  }
  return pause_shared.familiar_cell_size;
}

void relic_action(ui_relic_slot_btn_widget* b) {
  game_state_model& m = pause_menu_model();
  if (b == pause_shared.selected_relic_button) {
    const i32 relic = b->entry ? b->entry->id : 0;
    toggle_relic(m, relic);
    b->marker_shown = (m.relics[std::clamp(relic, 0, model_relic_count - 1)].state & relic_on) ? 1 : 0;
    refresh_stats_panel();
    menu_sound(menu_sound_confirm);
    return;
  }
  if (auto* old = static_cast<ui_relic_slot_btn_widget*>(pause_shared.selected_relic_button))
    old->selected = 0;
  pause_shared.selected_relic_button = b;
  b->selected = 1;
  if (g_relics.text && b->entry) g_relics.text->set_text(b->entry->description);
  menu_sound(menu_sound_select);
}

}  // namespace

relics_tab_view relics_tab() {
  relics_tab_view v;
  if (!built()) return v;
  v.page = g_relics.page;
  v.buttons = g_relics.buttons;
  v.group = g_relics.group;
  v.grid = g_relics.grid;
  v.text = g_relics.text;
  v.toggle = g_relics.toggle;
  return v;
}

void init_relics_menu() {
  game_state_model& m = pause_menu_model();
  measure(m);
  if (pause_shared.measuring) return;
  g_relics = {};

  ui_layer_widget* page = add_pause_page(pause_page_relics);
  g_relics.page = page;

  ui_widget* panel = add_pause_panel(page);

  g_relics.text = make_slot_tab_text();

  ui_valid_btn_widget* toggle = make_pause_toggle(pause_page_relics, &pause_shared.selected_relic_button);
  g_relics.toggle = toggle;

  ui_layout_space_widget* content = ui_layout_space_widget::create();
  ui_main_scroll_group_widget* group = ui_main_scroll_group_widget::create("RELICS EQUIP", content);
  group->rect = {0, 0, slot_tab_body_w, slot_tab_body_h};
  if (pause_shared.content_area) group->layout.free_mode = pause_shared.content_area->free_mode;
  g_relics.group = group;
  ui_widget* grid = ui_widget::create();
  grid->anchor = grid->pivot = {0.5f, 0.0f};
  ui_widget::add_child(content, grid, ui_child_retain);
  g_relics.grid = grid;

  const struct nk_vec2 cell = cell_size(m);
  i32 last_row = 0;
  for (const model_entry& relic : m.relics) {
    if (relic.familiar >= 0 || !(relic.state & relic_owned)) continue;
    const i32 n = static_cast<i32>(g_relics.buttons.size());
    ui_relic_slot_btn_widget* b = ui_relic_slot_btn_widget::create(&relic);
    if (b->name_label) b->name_label->set_font_scale(relic_name_scale().scale);
    b->marker_shown = (relic.state & relic_on) ? 1 : 0;
    const i32 c = n % 2, r = n / 2;
    b->anchor = b->pivot = {0.0f, 0.0f};
    b->rect.x = (c + 1) * 20.0f + c * cell.x;
    b->rect.y = (r + 1) * 20.0f + r * cell.y;
    ui_widget::add_child(grid, b, ui_child_retain);
    page->push_item(b);
    b->on_click = [b] { pause_shared.deferred.add([b] { relic_action(b); }); };
    if (!pause_shared.selected_relic_button) {
      pause_shared.selected_relic_button = b;
      b->selected = 1;
    }
    last_row = r;
    g_relics.buttons.push_back(b);
  }

  pause_shared.page_focus[pause_page_relics] = pause_shared.selected_relic_button;
  if (auto* sel = static_cast<ui_relic_slot_btn_widget*>(pause_shared.selected_relic_button);
      sel && sel->entry)
    g_relics.text->set_text(sel->entry->description);

  grid->rect.w = 2 * cell.x + 60;
  grid->rect.h = (last_row + 2) * 20.0f + (last_row + 1) * cell.y;
  content->rect = {0, 0, group->rect.w, grid->rect.h};

  add_slot_tab_box(panel, group, toggle, g_relics.text, relic_text_scale().scale);

  link_focus_grid(g_relics.buttons, 2);
}

void relics_frame() {
  ui_main_scroll_group_widget* group = g_relics.group;
  if (!built() || !group || !pause_shared.content_area) return;
  group->layout.rect = pause_shared.content_area->rect;
  if (!menu_joystick_mode()) return;
  const ui_btn_widget* focus = pause_shared.page_focus[pause_page_relics];
  if (!focus) return;
  // A relic whose bottom lies below the group's height, or whose top lies
  // above the scroll offset (pixels), brings the list to 20 units above it:
  // every move down the lower rows keeps the focus near the top edge.
  const f32 y = focus->rect.y, h = focus->rect.h * focus->scale;
  const bool below = y + h > group->rect.h;
  const bool above = y * group->effective_scale < static_cast<f32>(group->scroll_pos());
  if (below || above) group->scroll_request[1] = static_cast<u32>(std::max(y - 20.0f, 0.0f));
}
