// The Spells tab: one row per spell the character has learnt (name, input
// command, MP cost) and the selected spell's description in the footer.
// It only informs: choosing a row selects it.
#include "screens/pause_menu/spells_tab.h"

#include <string>
#include <vector>

#include "klvr/string_format.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/ui_text.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/wrap_label.h"

namespace {

constexpr ui_text_id k_attack = txt_attack;
constexpr ui_text_id k_jump = txt_jump;
// The slot whose command starts and ends with a jump.
constexpr i32 k_jump_slot = 7;

struct spell_row {
  ui_select_widget* row = nullptr;
  i32 slot = 0;
};

// The tab's references into the menu window that built it, all cleared by
// pause_spells_clear (at the window's entry and close).
struct tab_state {
  // The tree owns the widgets; these are plain pointers.
  ui_widget_vertical_container* rows = nullptr;
  std::vector<spell_row> row_slots;
  ui_label_widget* description = nullptr;
  ui_select_widget* selected = nullptr;
  bool silent = false;  // a selection that plays no sound
};

tab_state g_spells;

// Sets the size limit equal to the box, so the builder can later read a label's width from
// max_size.
ui_label_widget* row_label(ui_label_widget* l, const struct nk_rect& r, struct nk_vec2 anchor,
                           struct nk_vec2 pivot) {
  l->rect = r;
  l->max_size = {r.w, r.h};
  l->anchor = anchor;
  l->pivot = pivot;
  return l;
}

// The old row's box is hidden before the new one is shown, so choosing the selected row again
// leaves its box visible. The slot indexes the model's spells directly and must be in range.
void select_row(ui_select_widget* row, i32 slot) {
  const game_state_model& m = pause_menu_model();
  if (g_spells.description) g_spells.description->set_text(m.spells[slot].description);
  if (g_spells.selected && g_spells.selected->select_box) g_spells.selected->select_box->visible = 0;
  g_spells.selected = row;
  if (row->select_box) row->select_box->visible = 1;
  if (!g_spells.silent) menu_sound(menu_sound_select);
}

// The flag is raised only around this call, so later clicks sound again.
void select_silently(ui_select_widget* row, i32 slot) {
  g_spells.silent = true;
  select_row(row, slot);
  g_spells.silent = false;
}

}  // namespace

// For a command C, slot 7 gives "[jump] + C + [jump]" and any other slot "C + [attack]", with the
// button words taken from the UI texts.
std::string spell_command_text(const std::string& command, i32 slot) {
  if (slot == k_jump_slot)
    return "[" + std::string(ui_text(k_jump)) + "] + " + command + " + [" + ui_text(k_jump) + "]";
  return command + " + [" + ui_text(k_attack) + "]";
}

void init_spells_menu() {
  const game_state_model& m = pause_menu_model();
  ui_layer_widget* page = add_pause_page(pause_page_spells);

  g_spells.rows = ui_widget_vertical_container::create(0, 0.5f, 0);
  g_spells.rows->anchor = g_spells.rows->pivot = {0.5f, 0.5f};
  // The list must be empty before the loop, because emptiness is what marks the first known spell
  // below.
  g_spells.row_slots.clear();
  g_spells.selected = nullptr;

  // Made before the rows, since selecting the first row already writes its description here.
  g_spells.description = ui_label_widget::create("");
  g_spells.description->max_size = {600, 60};
  g_spells.description->anchor = g_spells.description->pivot = {0.5f, 0.5f};

  for (i32 slot = 0; slot < model_spell_count; ++slot) {
    // Unknown spells leave no gap, so a row's position can differ from its slot; that is why each
    // row stores its slot.
    if (!m.spell_known[slot]) continue;
    const model_spell& spell = m.spells[slot];
    ui_label_widget* name =
        row_label(ui_label_widget::create(spell.name), {30, 0, 500, 70}, {0, 0.5f}, {0, 0.5f});
    ui_label_widget* command =
        row_label(ui_spell_label_widget::create(spell_command_text(spell.command, slot)), {-200, 0, 800, 70},
                  {0.5f, 0.5f}, {0, 0.5f});
    ui_label_widget* cost = row_label(ui_label_widget::create(string_format("MP %d", spell.mp_cost)),
                                      {-30, 0, 200, 70}, {1, 0.5f}, {1, 0.5f});
    ui_widget* content = ui_widget::create();
    // The widths add up to 500 + 800 + 200 + 120 = 1620. In that space the name starts at 30, the
    // command at 810 - 200 = 610, and the cost ends at 1590.
    content->rect = {0, 0, name->max_size.x + command->max_size.x + cost->max_size.x + 120, 70};
    for (ui_widget* l :
         {static_cast<ui_widget*>(name), static_cast<ui_widget*>(command), static_cast<ui_widget*>(cost)})
      ui_widget::add_child(content, l, ui_child_retain);

    ui_select_widget* row = ui_select_widget::create(content);
    // Runs at once instead of through the deferred list, because selecting changes only text and
    // visibility and adds or removes no widget.
    row->on_click = [row, slot] { select_row(row, slot); };
    // Tested before the row is pushed, so it holds just for the first known spell; the page opens
    // with that one selected and no sound.
    if (g_spells.row_slots.empty()) select_silently(row, slot);
    // The row keeps its own anchor and pivot.
    g_spells.rows->add(row, row->anchor.x, row->anchor.y);
    g_spells.row_slots.push_back({row, slot});
  }

  // Needs the finished row list; one column makes the focus order the slot order. With no known
  // spell the list is empty and the page focus stays null.
  link_focus_grid(spells_rows(), 1);
  pause_shared.page_focus[pause_page_spells] =
      g_spells.row_slots.empty() ? nullptr : g_spells.row_slots.front().row;

  // Read after the loop, once the rows are in the container. A container 1000 wide at scale 1
  // gives a frame 1050 wide.
  const f32 w = g_spells.rows->rect.w * g_spells.rows->scale + 50;
  const f32 h = g_spells.rows->rect.h * g_spells.rows->scale + 40;
  ui_footer_window_box_widget* frame = ui_footer_window_box_widget::create({0, 0, w, h}, {0, 0, w, 60});
  frame->rect.x -= 30;
  frame->rect.y -= 14;
  frame->anchor = frame->pivot = {0.5f, 0.5f};
  ui_widget::add_child(menu_box_content(frame->top_box), g_spells.rows, ui_child_retain);
  ui_widget::add_child(menu_box_content(frame->footer_box), g_spells.description, ui_child_retain);
  ui_widget::add_child(page, frame, ui_child_retain);
}

// Makes hovering a row select it without a click or sound. Skipping the row already selected
// avoids setting the same description again every frame.
void spells_frame() {
  for (const spell_row& r : g_spells.row_slots)
    if (r.row && (r.row->state & btn_state_hover) && r.row != g_spells.selected)
      select_silently(r.row, r.slot);
}

// The record outlives the window, so its pointers must be dropped with it; with no rows left, the
// frame step then does nothing.
void pause_spells_clear() { g_spells = {}; }

ui_widget* spells_selected_row() { return g_spells.selected; }
ui_label_widget* spells_description_label() { return g_spells.description; }
// Returns a new vector in slot order, so changing it does not affect the tab.
std::vector<ui_select_widget*> spells_rows() {
  std::vector<ui_select_widget*> rows;
  for (const spell_row& r : g_spells.row_slots) rows.push_back(r.row);
  return rows;
}
