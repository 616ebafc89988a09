// The Equip tab: the seven slots beside the character's picture and the
// attribute block (page 3), and the equipment chooser over it (page 8):
// the entries that fit the slot, the highlighted one's picture and
// description, the comparison rows, Equip, Cancel and, for the hands,
// Filter. While the chooser is open the edited slot is empty in the game;
// Equip wears the highlighted entry, Cancel the one worn before.
#include "screens/pause_menu/equip_tab.h"

#include <algorithm>
#include <string>

#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "screens/pause_menu/familiars_tab.h"
#include "shell/language_setting.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/menu_button.h"

namespace {

// Moves an entry between the slot buttons, the chooser's list and the game model. A tap on a slot
// reaches open_chooser, which records the edit in `equip_edit_button` and `equip_edit_slot`, and
// refresh_equip_sub builds the list from them. list_click then previews an entry or passes it to
// equip_selected; cancel_chooser ends the edit the other way. The edited button keeps the old
// entry throughout, which the list and Cancel depend on. Button taps are queued in
// `pause_shared.deferred`, since their work can replace the widgets on the page.
constexpr f32 k_slot_area_w = 930;
constexpr f32 k_list_gap = 20;
constexpr f32 k_preview_h = 84;

// The slot grid, in the order the cells are added, alternating between
// the left and the right column: the label's UI text (0: the empty cell),
// whether the slot is a hand, and the slot index.
struct slot_cell {
  ui_text_id label;
  bool hand;
  i32 slot;
};
// With the first cell empty, head stands alone in the right column of the top row; the hands share
// the third row.
constexpr slot_cell k_slot_layout[8] = {
    {0, false, -1}, {68, false, 0}, {69, false, 1}, {70, false, 2},
    {71, true, 0},  {72, true, 1},  {73, false, 3}, {74, false, 4},
};
// Indices into `equip_slot_buttons`, in the order init_equip_menu adds the cells that are not
// empty. A change to the order of k_slot_layout has to be made here too, or the hand buttons are
// mixed up.
enum : i32 { head = 0, body, cloak, right_hand, left_hand, other_1, other_2 };

// The slot index (armour 0-4 or hand 0-1) of each slot button.
constexpr i32 k_button_slot[equip_slot_count] = {0, 1, 2, 0, 1, 3, 4};

// Rules of entries that cannot be equipped in some player states. The
// player-state words are the game's.
struct equip_block_rule {
  i32 kind;
  u8 id;
  // Called at each query, so the answer follows the player's state at that moment.
  bool (*blocked)();
};
bool always() { return true; }
bool odd_state() {
  const u8 flags = guest_read8(game_addr(game::form));
  const u16 pose = guest_read16(game_addr(game::player_state));
  const u16 busy = guest_read16(game_addr(game::player_busy));
  // 0x17 tests bits 0, 1, 2 and 4; flags of 0x08 alone do not block.
  return (flags & 0x17) != 0 || pose == 25 || pose == 12 || busy != 0;
}
const std::vector<equip_block_rule>& equip_block_rules() {
  static const std::vector<equip_block_rule> rules = {
      {model_kind_item, 146, always},
      {model_kind_item, 147, always},
      {model_kind_equipment, 25, odd_state},
  };
  return rules;
}

// Equipping hand item 126 puts relic 22's familiar away when it is out.
void relic_conflict_rule() {
  game_state_model& m = pause_menu_model();
  const u8 state = m.relics[relic_conflict_relic].state;
  // Both bits are required because the call below is a toggle: for a relic that is off it would do
  // the opposite of putting it away.
  if ((state & relic_owned) && (state & relic_on)) {
    toggle_relic(m, relic_conflict_relic);
    familiar_hide_active_marker();
  }
}

// One state for the whole tab; the filter and the attribute blocks reach it through pause_equip().
pause_equip_state g_equip;

void show_item(ui_item_slot_btn_widget* b, const model_entry* e) {
  if (!b) return;
  b->set_item(e, false);
  if (b->name_label) b->name_label->set_font_scale(item_slot_text_scale().scale);
}

// Keeps a single highlighted button by clearing the old one first. It writes to the previous
// selection, so that pointer must be null or still point to a live button.
void select_button(ui_item_slot_btn_widget* b) {
  if (pause_shared.equip_list_selection) pause_shared.equip_list_selection->selected = 0;
  if (b) b->selected = 1;
  pause_shared.equip_list_selection = b;
}

// A null entry shows the empty sprite and no text.
void show_preview(const model_entry* e) {
  if (g_equip.preview_icon) {
    ui_texture* tex = ui_get_sprite(e ? equip_preview_sprite(*e) : sprite_empty_id);
    // A new picture resets the image's rectangle; its place in the footer
    // stays.
    const f32 x = g_equip.preview_icon->rect.x, y = g_equip.preview_icon->rect.y;
    g_equip.preview_icon->set_image(tex);
    g_equip.preview_icon->rect.x = x;
    g_equip.preview_icon->rect.y = y;
    const f32 h = tex ? tex->region.h : 0.0f;
    // Brings pictures of different heights to 84: one 42 high gets scale 2. A missing or zero
    // height falls back to 1 instead of dividing by zero.
    g_equip.preview_icon->scale = h > 0 ? k_preview_h / h : 1.0f;
  }
  if (g_equip.preview_text) g_equip.preview_text->set_text(e ? e->description : std::string());
}

void set_interactive_under_chooser(bool on) {
  for (i32 p : {pause_page_tabs, pause_page_equip})
    if (pause_shared.pages[p]) pause_shared.pages[p]->set_items_interactive(on ? 1 : 0);
}

// Leaves the edit button and slot alone, because equip_selected still needs them afterwards; each
// caller resets them.
void close_chooser() {
  set_interactive_under_chooser(true);
  pause_set_page_visible(pause_page_chooser, false);
  pause_shared.input_page = pause_shared.pages[pause_page_equip];
}

// The edit button and slot are set before refresh_equip_sub, which takes the candidates from that
// button's entry. unequip_item changes the model only, so the button goes on showing what was
// worn.
void open_chooser(ui_item_slot_btn_widget* b, i32 slot) {
  if (!b || !b->entry) return;
  set_interactive_under_chooser(false);
  pause_set_page_visible(pause_page_chooser, true);
  pause_shared.equip_edit_button = b;
  pause_shared.input_page = pause_shared.pages[pause_page_chooser];
  pause_shared.equip_edit_slot = slot;
  unequip_item(pause_menu_model(), *b->entry, slot);
  pause_shared.page_glyphs[pause_page_chooser].clear();
  refresh_equip_sub();
  menu_sound(menu_sound_confirm);
}

// The other hand's slot button of a hand slot button.
ui_item_slot_btn_widget* other_hand_button(const ui_item_slot_btn_widget* b) {
  // Any button but the right hand's gives the right hand, so pass only hand buttons.
  return b == pause_shared.equip_slot_buttons[right_hand] ? pause_shared.equip_slot_buttons[left_hand]
                                                          : pause_shared.equip_slot_buttons[right_hand];
}

void equip_selected(ui_item_slot_btn_widget* b) {
  const model_entry* e = b->entry;
  game_state_model& m = pause_menu_model();
  close_chooser();
  ui_item_slot_btn_widget* edited = pause_shared.equip_edit_button;
  if (edited && e->kind == model_kind_item) {
    // Read before show_item below replaces the edited button's entry.
    const bool was_two_handed = edited->entry && edited->entry->kind == model_kind_item &&
                                (edited->entry->category & model_two_handed);
    // A two-handed item shows on both hand buttons. Replacing one with a one-handed item puts
    // entry 0, the empty hand, on the other button; between two one-handed items the other button
    // stays as it is.
    if (e->category & model_two_handed)
      show_item(other_hand_button(edited), e);
    else if (was_two_handed)
      show_item(other_hand_button(edited), &m.items[0]);
  }
  show_item(edited, e);
  pause_shared.equip_edit_button = nullptr;
  // Needs the slot, so it comes before the reset to -1, and before refresh_stats_panel, which
  // reads the result from the model.
  equip_item(m, *e, pause_shared.equip_edit_slot);
  pause_shared.equip_edit_slot = -1;
  if (e->kind == model_kind_item && e->id == relic_conflict_item) relic_conflict_rule();
  refresh_stats_panel();
  menu_sound(menu_sound_confirm);
}

// A tap on a list entry: the first highlights and previews it, the
// second (or Equip) wears it.
void list_click(ui_item_slot_btn_widget* b) {
  if (!b || !b->entry) return;
  // The highlight tells a first tap from a second. Equip uses the same path: it runs the
  // highlighted button's own click, which arrives here as a second tap.
  if (b != pause_shared.equip_list_selection) {
    select_button(b);
    // The comparison rows are drawn from the model, so the preview has to be in it before they are
    // rebuilt.
    preview_equip(pause_menu_model(), *b->entry, pause_shared.equip_edit_slot);
    show_preview(b->entry);
    refresh_equip_compare();
    if (g_equip.confirm) g_equip.confirm->enabled = b->usable;
    menu_sound(menu_sound_select);
    return;
  }
  // An entry kept out by a rule can be highlighted and compared, but a second tap does nothing.
  if (!b->usable) return;
  equip_selected(b);
}

// The old entry goes back into the model before the edit is forgotten. The slot buttons need no
// change, as opening left them alone.
void cancel_chooser() {
  if (pause_shared.equip_edit_button && pause_shared.equip_edit_button->entry &&
      pause_shared.equip_edit_slot >= 0)
    equip_item(pause_menu_model(), *pause_shared.equip_edit_button->entry, pause_shared.equip_edit_slot);
  pause_shared.equip_edit_button = nullptr;
  pause_shared.equip_edit_slot = -1;
  close_chooser();
}

// Finds one text size for all slot names: each name is laid out in a probe button and the smallest
// drawn size wins. Sizes of 1.0, 0.8 and 0.9 give 0.8.
void measure_name_scale() {
  shared_text_scale& record = item_slot_text_scale();
  const game_state_model& m = pause_menu_model();
  ui_item_slot_btn_widget* probe = ui_item_slot_btn_widget::create(&m.items[0], false);
  ui_label_widget* label = probe->name_label;
  f32 scale = label ? label->font_size : 1.0f;
  if (label) {
    auto fit = [&](const model_entry& e) {
      label->set_text(e.name);
      // The drawn size is read after update(), which lays out the text just set.
      label->update();
      scale = std::min(scale, label->drawn_font_size);
    };
    for (const model_entry& e : m.items) fit(e);
    for (const model_entry& e : m.equipment) fit(e);
  }
  // Applied after the minimum is found, so a Japanese result of 0.6 becomes 0.9.
  if (get_language() == language_japanese) scale *= 1.5f;
  record.scale = scale;
  record.language = get_language();
  // Stops further measuring until the record is marked dirty again.
  record.dirty = 0;
}

// Works like measure_name_scale, but on descriptions and with a bare label of a fixed text box.
void measure_description_scale() {
  shared_text_scale& record = item_text_scale();
  const game_state_model& m = pause_menu_model();
  ui_label_widget* label = ui_label_widget::create("");
  label->max_size = {840, 224};
  label->position_flags = 0;
  // The label stands alone outside any page, so no parent's scale may enter the result.
  label->inherit_scale = 0;
  f32 scale = label->font_size;
  auto fit = [&](const model_entry& e) {
    label->set_text(e.description);
    label->update();
    scale = std::min(scale, label->drawn_font_size);
  };
  for (const model_entry& e : m.items) fit(e);
  for (const model_entry& e : m.equipment) fit(e);
  record.scale = scale;
  record.language = get_language();
  record.dirty = 0;
}

// The candidates of the chooser for the entry the edited slot showed.
std::vector<const model_entry*> candidates(const model_entry& shown) {
  const game_state_model& m = pause_menu_model();
  std::vector<const model_entry*> out;
  if (shown.kind == model_kind_item) {
    // Entry 0 is offered whatever the filter, so a hand can be emptied. Others need a count and a
    // category bit in the filter: with 0xA, category 0x2 passes and 0x20 does not. A filter of -1
    // lets through any category that is not 0.
    for (const model_entry& e : m.items)
      if (e.id == 0 || (e.count != 0 && (static_cast<i32>(e.category) & pause_shared.equip_item_filter) != 0))
        out.push_back(&e);
  } else if (shown.kind == model_kind_equipment) {
    // Where each equipment category begins in the model. That first entry is offered even at count
    // 0; the later ones need a count.
    static constexpr i32 first_of_category[4] = {26, 0, 48, 57};
    const u32 category = shown.category;
    // An unknown category starts at the end of the table, so the loop does not run and the list is
    // empty.
    const i32 first = category < 4 ? first_of_category[category] : model_equipment_count;
    for (i32 i = first; i < model_equipment_count; ++i) {
      const model_entry& e = m.equipment[i];
      if (e.category != category) continue;
      if (i == first || e.count != 0) out.push_back(&e);
    }
  }
  return out;
}

// ---- The chooser's content, rebuilt by refresh_equip_sub in this order ----

// Empties page 8's items and takes the previous content out of the panel.
void clear_chooser(ui_layer_widget* page, ui_widget* panel) {
  // The old buttons leave the page before new ones are pushed, and the pointers to them are
  // cleared so that no other step uses a stale one. The preview and the list group get new values
  // in the next two steps.
  page->clear_items();
  if (g_equip.box) ui_widget::remove_child(panel, g_equip.box);
  g_equip.box = nullptr;
  g_equip.list_buttons.clear();
  g_equip.confirm = nullptr;
  pause_shared.equip_filter_button = nullptr;
  pause_shared.equip_cancel_button = nullptr;
}

// The highlighted entry's picture and description (placed in the footer by
// lay_out_chooser_box).
void make_chooser_preview() {
  ui_image_widget* icon = ui_image_widget::create(ui_empty_sprite());
  icon->anchor = icon->pivot = {0, 0.5f};
  ui_label_widget* text = ui_label_widget::create("");
  text->anchor = text->pivot = {0, 0.5f};
  g_equip.preview_icon = icon;
  g_equip.preview_text = text;
}

// The scroll group and the list widget inside it; returns the group's
// layout space, which fill_chooser_list sizes.
ui_layout_space_widget* make_chooser_list() {
  ui_layout_space_widget* space = ui_layout_space_widget::create();
  // Follows the content area's mode, or 1 when there is none.
  space->free_mode = pause_shared.content_area ? pause_shared.content_area->free_mode : 1;
  auto* group = ui_main_scroll_group_widget::create("GROUP EQUIP SUB", space);
  group->rect = {0, 0, 950, 600};
  group->anchor = group->pivot = {1, 0.5f};
  ui_widget* list = ui_widget::create();
  list->anchor = list->pivot = {0.5f, 0};
  ui_widget::add_child(space, list, ui_child_retain);
  g_equip.list_group = group;
  g_equip.list = list;
  return space;
}

// A button for each candidate of the entry the edited slot showed, two to a
// row; the empty hand or the shown entry is highlighted, previewed and
// scrolled to.
void fill_chooser_list(ui_layer_widget* page, ui_layout_space_widget* space, const model_entry* shown) {
  ui_main_scroll_group_widget* group = g_equip.list_group;
  ui_widget* list = g_equip.list;
  // select_button writes to the last selection, which here would be a button of the list just
  // taken down.
  pause_shared.equip_list_selection = nullptr;
  (void)equip_block_rules();

  const std::vector<const model_entry*> entries =
      shown ? candidates(*shown) : std::vector<const model_entry*>();
  f32 cell_w = 0, cell_h = 0;
  for (size_t n = 0; n < entries.size(); ++n) {
    const model_entry& e = *entries[n];
    const f32 c = static_cast<f32>(n % 2), r = static_cast<f32>(n / 2);
    ui_item_slot_btn_widget* b = ui_item_slot_btn_widget::create(&e, true);
    if (b->name_label) b->name_label->set_font_scale(item_slot_text_scale().scale);
    b->usable = equip_entry_usable(e) ? 1 : 0;
    // The first button's size serves for the whole grid.
    if (n == 0) {
      cell_w = b->rect.w * b->scale;
      cell_h = b->rect.h * b->scale;
    }
    // Each column and row has a gap before it: with cells 400 wide, x is 20 and then 440.
    b->rect.x = c * cell_w + k_list_gap * (c + 1);
    b->rect.y = r * cell_h + k_list_gap * (r + 1);
    b->anchor = b->pivot = {0, 0};
    ui_widget::add_child(list, b, ui_child_retain);
    page->push_item(b);
    g_equip.list_buttons.push_back(b);
    // Entry 0 comes first in a hand's list and takes the highlight; the shown entry takes it over
    // when reached. If the filter hides that entry, the empty hand stays highlighted. `shown` is
    // not null here, since without it there are no entries.
    if ((e.kind == model_kind_item && e.id == 0) || e.id == shown->id) {
      select_button(b);
      group->scroll_request[0] = 0;
      // Held at 0 because a negative float must not be cast to unsigned.
      group->scroll_request[1] = static_cast<u32>(std::max(b->rect.y - k_list_gap, 0.0f));
      show_preview(&e);
      refresh_equip_compare();
    }
    b->on_click = [b] { pause_shared.deferred.add([b] { list_click(b); }); };
  }
  // Rounded up: five entries make three rows.
  const f32 rows = static_cast<f32>((entries.size() + 1) / 2);
  list->rect.w = 2 * cell_w + 60;
  list->rect.h = (rows + 1) * k_list_gap + rows * cell_h;
  // Takes the list's full height, so the fixed group of 600 has something to scroll over.
  space->rect = {0, 0, group->rect.w, list->rect.h};
}

// Equip (enabled only for a usable highlighted entry) and Cancel.
void make_chooser_buttons(ui_layer_widget* page) {
  ui_valid_btn_widget* confirm = make_valid_btn(ui_text(txt_equip), 0, 0, valid_btn_w, valid_btn_h);
  confirm->rect.x = -20;
  confirm->anchor = confirm->pivot = {1, 0.5f};
  ui_valid_btn_widget* cancel = make_valid_btn(ui_text(txt_cancel), 0, 0, valid_btn_w, valid_btn_h);
  cancel->rect.x = 20;
  cancel->anchor = cancel->pivot = {0, 0.5f};
  for (ui_valid_btn_widget* b : {confirm, cancel}) {
    b->label->set_font_scale(valid_btn_text_scale().scale);
    page->push_item(b);
  }
  add_pad_btn_glyph(glyph_sprite_b, cancel, glyph_right, pause_shared.page_glyphs[pause_page_chooser], 0, 0);
  add_pad_btn_glyph(glyph_sprite_a, confirm, glyph_left, pause_shared.page_glyphs[pause_page_chooser], 0, 0);
  confirm->on_click = [] {
    // The list button's own click queues list_click; as the button is already highlighted, that
    // counts as the second tap.
    if (pause_shared.equip_list_selection && pause_shared.equip_list_selection->on_click)
      pause_shared.equip_list_selection->on_click();
  };
  cancel->on_click = [] { pause_shared.deferred.add(cancel_chooser); };
  // A highlighted entry that the rules keep out cannot be equipped from
  // the start either.
  if (pause_shared.equip_list_selection) confirm->enabled = pause_shared.equip_list_selection->usable;
  g_equip.confirm = confirm;
  pause_shared.equip_cancel_button = cancel;
}

// The parts of the chooser's window box that take its content.
struct chooser_box {
  ui_widget* body = nullptr;
  ui_widget* footer = nullptr;
};

// The window box in the panel: for a hand slot with a middle bar that holds
// the Filter button, for the others without.
chooser_box add_chooser_box(ui_layer_widget* page, ui_widget* panel, const model_entry* shown) {
  // The box takes its size from the list group, so make_chooser_list has to run first.
  const f32 gw = g_equip.list_group->rect.w, gh = g_equip.list_group->rect.h;
  chooser_box parts;
  ui_widget* box = nullptr;
  // Only items have the categories the filter works on, so armour slots get no Filter button and
  // `equip_filter_button` stays null.
  if (shown && shown->kind == model_kind_item) {
    ui_valid_btn_widget* filter = make_valid_btn(ui_text(txt_filter), 0, 0, valid_btn_w, valid_btn_h);
    filter->rect.x = -20;
    filter->anchor = filter->pivot = {1, 0.5f};
    filter->label->set_font_scale(valid_btn_text_scale().scale);
    page->push_item(filter);
    add_pad_btn_glyph(glyph_sprite_y, filter, glyph_left, pause_shared.page_glyphs[pause_page_chooser], 0, 0);
    filter->on_click = [] { pause_shared.deferred.add(open_equip_filter); };
    pause_shared.equip_filter_button = filter;
    auto* full = ui_full_window_box_widget::create({0, 0, gw, gh}, {0, 0, gw, 105}, {0, 0, gw, 224});
    ui_widget::add_child(menu_box_content(full->header_box), filter, ui_child_retain);
    // The caller gets the same two parts from either kind of box and need not know which was
    // built.
    parts = {menu_box_content(full->middle_box), menu_box_content(full->footer_box)};
    box = full;
  } else {
    auto* plain = ui_footer_window_box_widget::create({0, 0, gw, gh}, {0, 0, gw, 224});
    parts = {menu_box_content(plain->top_box), menu_box_content(plain->footer_box)};
    box = plain;
  }
  box->anchor = box->pivot = {1, 0.5f};
  box->rect.x += 80;
  ui_widget::add_child(panel, box, ui_child_retain);
  g_equip.box = box;
  return parts;
}

// The list group in the body; the preview over Equip and Cancel in the
// footer, under its separator.
void lay_out_chooser_box(const chooser_box& parts) {
  // The preview, list and buttons exist by now but have no parent until this step.
  ui_image_widget* icon = g_equip.preview_icon;
  ui_label_widget* text = g_equip.preview_text;
  ui_valid_btn_widget* confirm = g_equip.confirm;
  ui_valid_btn_widget* cancel = pause_shared.equip_cancel_button;
  ui_widget* footer = parts.footer;
  ui_widget::add_child(parts.body, g_equip.list_group, ui_child_retain);
  for (ui_widget* w : {static_cast<ui_widget*>(icon), static_cast<ui_widget*>(text),
                       static_cast<ui_widget*>(confirm), static_cast<ui_widget*>(cancel)})
    ui_widget::add_child(footer, w, ui_child_retain);
  const f32 fw = footer->rect.w, fh = footer->rect.h;
  icon->rect.x = 10;
  text->rect.x = 110;
  // With their anchors at mid-height, a quarter up and a quarter down are the centres of the two
  // halves. A footer 224 high gives -59.5 and 59.5, which leaves 7 more between the rows.
  icon->rect.y = text->rect.y = -(fh / 4) - 3.5f;
  confirm->rect.y = cancel->rect.y = fh / 4 + 3.5f;
  // 110 for the picture's side and 20 at the right come off the width.
  text->max_size = {fw - 130, fh / 2};
  text->set_font_scale(item_text_scale().scale);
  auto* separator = ui_top_separator_window_box_widget::create({0, 0, g_equip.list_group->rect.w, 105});
  separator->anchor = separator->pivot = {0.5f, 1};
  ui_widget::add_child(footer, separator, ui_child_retain);
}

}  // namespace

pause_equip_state& pause_equip() { return g_equip; }

// The first rule that matches both kind and id decides; an entry without a rule is usable.
// Equipment 25 is bound by its rule, hand item 25 is not.
bool equip_entry_usable(const model_entry& e) {
  for (const equip_block_rule& r : equip_block_rules())
    if (r.kind == e.kind && r.id == e.id) return !r.blocked();
  return true;
}

sprite_id equip_preview_sprite(const model_entry& e) {
  switch (e.kind) {
    case model_kind_item: return sprite_first_weapon + e.id;
    case model_kind_equipment: return sprite_first_armour + e.id;
    // For other kinds the entry's id is itself the sprite number.
    default: return e.id;
  }
}

// Repeats the preview after a rebuild of the list, since fill_chooser_list redraws the comparison
// rows without telling the model what is highlighted.
void preview_highlighted() {
  if (!pause_shared.equip_list_selection || !pause_shared.equip_list_selection->entry) return;
  preview_equip(pause_menu_model(), *pause_shared.equip_list_selection->entry, pause_shared.equip_edit_slot);
  refresh_equip_compare();
}

void init_equip_menu() {
  // Drops the pointers to widgets of an earlier build.
  g_equip = {};
  if (item_slot_text_scale().dirty) {
    measure_name_scale();
    // This call also measures the descriptions if their size is out of date.
    refresh_equip_sub();
  }
  // A measuring pass ends here, before any widget of the page is made.
  if (pause_shared.measure_only) return;
  game_state_model& m = pause_menu_model();

  ui_layer_widget* page = add_pause_page(pause_page_equip);
  ui_widget* frame = add_pause_panel(page);
  g_equip.page_frame = frame;

  ui_image_widget* picture = ui_image_widget::create(ui_get_sprite(sprite_equip_character));
  picture->rect.x = -71;
  picture->anchor = picture->pivot = {0.5f, 0.5f};
  ui_widget* area = ui_widget::create();
  area->rect = {0, 0, k_slot_area_w, picture->rect.h * picture->scale};
  area->anchor = area->pivot = {1, 0.5f};
  ui_widget::add_child(area, picture, ui_child_retain);
  ui_widget::add_child(frame, area, ui_child_retain);

  ui_item_slot_btn_widget* probe = ui_item_slot_btn_widget::create(&m.equipment[0], false);
  const f32 w = probe->rect.w * probe->scale, h = probe->rect.h * probe->scale;
  // Half the width left beside two buttons, given to the inner side of each column. With buttons
  // 250 wide, (930 - 500) / 2 = 215.
  const f32 gap = (k_slot_area_w * area->scale - 2 * w) / 2;

  auto* grid = ui_multi_col_container_widget::create(2);
  grid->equal_widths = 1;
  grid->columns[0]->set_layout({0, 0, gap, 0, 0}, 0);
  grid->columns[1]->set_layout({gap, 0, 0, 0, 0}, 2);
  grid->rect.y = -h / 2;
  ui_widget::add_child(area, grid, ui_child_retain);

  // Counts buttons only, while `cells` also holds the empty place. The two-column focus links need
  // that null to keep head in the right column.
  i32 n = 0;
  std::vector<ui_btn_widget*> cells;  // the grid's cells row by row, null for the empty one
  for (size_t c = 0; c < std::size(k_slot_layout); ++c) {
    const slot_cell& cell = k_slot_layout[c];
    const i32 column = static_cast<i32>(c % 2);
    if (cell.label == 0) {
      // As high as a caption (h / 2) and a button (h) together, so the rows below stay level.
      grid->add_space(column, {0, 1.5f * h, 0}, true);
      cells.push_back(nullptr);
      continue;
    }
    ui_label_widget* caption = ui_label_widget::create(ui_text(cell.label));
    caption->max_size = {w, h / 2};
    caption->rect.w = w;
    caption->rect.h = h / 2;
    grid->add(column, caption, {0, 5, 0}, ui_col_align_default);
    const model_entry& e = cell.hand ? model_entry_at(m, cell.slot) : model_equipment_at(m, cell.slot);
    ui_item_slot_btn_widget* b = ui_item_slot_btn_widget::create(&e, false);
    if (b->name_label) b->name_label->set_font_scale(item_slot_text_scale().scale);
    grid->add(column, b, {0, 0, 0}, ui_col_align_default);
    pause_shared.equip_slot_buttons[n] = b;
    cells.push_back(b);
    page->push_item(b);
    const i32 slot = cell.slot;
    b->on_click = [b, slot] { pause_shared.deferred.add([b, slot] { open_chooser(b, slot); }); };
    ++n;
  }

  // The columns' heights leave out the empty cell's gap: count it, so
  // that each column covers its slots.
  for (ui_col_container_widget* col : grid->columns) {
    // The cursor stands past the last cell and its spacing; taking the spacing off and adding the
    // bottom margin gives the true end. The maximum only lets the height grow.
    col->rect.h = std::max(col->rect.h, col->cursor.y - col->spacing + col->margins[3]);
    grid->rect.h = std::max(grid->rect.h, col->rect.h * col->scale);
  }

  link_focus_grid(cells, 2);
  pause_shared.page_focus[pause_page_equip] = pause_shared.equip_slot_buttons[head];

  // Comes after `page_frame` is set, as the block is attached to that frame.
  refresh_stats_panel();
}

// The steps depend on each other: the list picks the highlighted entry, the buttons read it, and
// the box is laid out once its parts exist. Callers set the edit button first; without one the
// list is empty and no Filter button appears.
void refresh_equip_sub() {
  // Done before the `measuring` test, so a measuring pass still records the size.
  if (item_text_scale().dirty) measure_description_scale();
  if (pause_shared.measuring) return;
  ui_layer_widget* page = pause_shared.pages[pause_page_chooser];
  ui_widget* panel = pause_shared.equip_chooser_panel;
  // Before the chooser page is built there is nothing to refill.
  if (!page || !panel) return;

  clear_chooser(page, panel);
  make_chooser_preview();
  ui_layout_space_widget* space = make_chooser_list();
  const model_entry* shown = pause_shared.equip_edit_button ? pause_shared.equip_edit_button->entry : nullptr;
  fill_chooser_list(page, space, shown);
  make_chooser_buttons(page);
  lay_out_chooser_box(add_chooser_box(page, panel, shown));

  link_focus_grid(g_equip.list_buttons, 2);
  // Null when nothing is highlighted, as with an empty list.
  pause_shared.page_focus[pause_page_chooser] = pause_shared.equip_list_selection;
}

void equip_chooser_frame() {
  if (!pause_page_visible(pause_page_chooser)) return;
  if (pause_shared.equip_chooser_dimming && pause_shared.equip_chooser_dimming->parent) {
    const ui_widget* parent = pause_shared.equip_chooser_dimming->parent;
    // Set again each frame, so the dimming follows its parent when that changes size.
    pause_shared.equip_chooser_dimming->rect = {0, 0, parent->rect.w, parent->rect.h};
    pause_shared.equip_chooser_dimming->inherited_scale = 1.0f;
  }
  ui_main_scroll_group_widget* group = g_equip.list_group;
  ui_btn_widget* f = pause_shared.page_focus[pause_page_chooser];
  // Scrolls after the focus only in joystick mode, and only for an entry of the list; focus on
  // Equip or Cancel leaves the list where it is.
  if (menu_joystick_mode() && group && f && f->parent == g_equip.list) {
    const f32 top = f->rect.y;
    const u32 pos = group->scroll_pos();
    const u32 wanted = static_cast<u32>(std::max(top - k_list_gap, 0.0f));
    // Compares the bottom edge with the group's height, not with the scroll position, so entries
    // far down keep meeting it. The `wanted_px` test below ends the requests: at scale 1, an entry
    // at 620 asks for 600 once and is then left alone.
    const bool below = top + f->rect.h * f->scale > group->rect.h;
    const bool above = top * group->effective_scale < static_cast<f32>(pos);
    // scroll_pos() is compared in scaled units, while the request is made in unscaled ones.
    const u32 wanted_px = static_cast<u32>(static_cast<f32>(wanted) * group->effective_scale);
    if ((below || above) && wanted_px != pos) {
      group->scroll_request[0] = 0;
      group->scroll_request[1] = wanted;
    }
  }
  if (pause_shared.equip_filter_button && pause_shared.equip_filter_button->label) {
    nk_color& c = pause_shared.equip_filter_button->label->color;
    // An active filter makes the button's text pulse between white and black; without one it is
    // plain white, and the next pulse starts by darkening.
    if (pause_shared.equip_item_filter == -1) {
      c.r = c.g = c.b = 255;
      g_equip.filter_pulse_up = 0;
    } else if (g_equip.filter_pulse_up) {
      // The sum is an int, so 252 + 6 = 258 is cut to 255 instead of wrapping to 2.
      for (nk_byte* ch : {&c.r, &c.g, &c.b}) *ch = static_cast<nk_byte>(std::min(255, *ch + 6));
      if (c.b == 255) g_equip.filter_pulse_up = 0;
    } else {
      // From 255, 42 steps of 6 reach 3 and the next goes to 0, so each half of the pulse lasts 43
      // frames. The direction turns on an exact 0 or 255, which this clamping makes sure is
      // reached.
      for (nk_byte* ch : {&c.r, &c.g, &c.b}) *ch = static_cast<nk_byte>(*ch < 6 ? 0 : *ch - 6);
      if (c.b == 0) g_equip.filter_pulse_up = 1;
    }
  }
}
