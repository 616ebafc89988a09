/*
 * Builds and runs the save list screen: entering it clears the shared state, creates the list,
 * delete and name entry panels as layers of one window, and shows the list, or the name entry when
 * there are no saves. Each frame then lays out whichever panels are visible. Clicks and pad moves
 * work on one selected slot button; copy and delete change the card, after which the list is
 * rebuilt from it and the card file written. Widget pointers live in g_slots and are valid until
 * the next rebuild or close, while the remembered slot index outlives the screen.
 */
#include "screens/save_slots/save_slots.h"

#include <algorithm>

#include "klvr/log.h"
#include "klvr/saturate.h"
#include "klvr/string_format.h"
#include "screens/save_slots/save_slots_state.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"
#include "shell/play/play_events.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"

// Emptied as a whole on enter and on close, so a null member means that its widget is not built or
// the screen is closed. Many functions here rely on that test.
save_slots_state g_slots;
menu_screen_state g_slots_menu;

namespace {

// Texts 0 to 79 are measured as place names.
constexpr i32 k_place_texts = 80;

// Kept outside g_slots so that clearing it on enter and close leaves the index alone. It is a card
// slot number, not a row in the list; when that slot holds no save, the rebuild selects nothing.
i32 g_selected_slot_index = 0;

f32 scaled_w(const ui_widget* w) { return w->rect.w * w->scale; }

// Falls back to the box itself when it has no content child, so a null box gives null.
ui_widget* box_content(ui_box_widget* box) {
  return box && !box->content_layer.children.empty() ? box->content_layer.children.front() : box;
}

// The selected save's slot, -1 when none is selected.
i32 selected_slot() { return g_slots.selected ? g_slots.selected->slot_index : -1; }

// Entries are indexed by card slot and may be null between two saves, so the whole array is
// counted.
i32 listed_count() {
  i32 n = 0;
  for (ui_save_slot_btn_widget* b : g_slots.slots) n += b != nullptr;
  return n;
}

// Measures the place texts in a slot button's place label once the record
// is dirty, in the UI language of this moment.
void measure_slot_text_scale(const save_slot_header& header) {
  // One size has to fit every place name: it starts at the label's own font size and drops to the
  // smallest size at which any of the texts is drawn. With a font size of 30 and drawn sizes of
  // 30, 24 and 27, the record gets 24.
  shared_text_scale& record = save_slot_text_scale();
  if (!record.dirty) return;
  ui_save_slot_btn_widget* probe = ui_save_slot_btn_widget::create(&header);
  ui_label_widget* place = probe->place_label;
  // Without a place label the record stays dirty, so the next call measures again.
  if (!place) return;
  f32 scale = place->font_size;
  for (i32 n = 0; n < k_place_texts; ++n) {
    std::string name;
    get_shell_text(n, name);
    place->set_text(string_format("%s: %s", ui_text(txt_place), name.c_str()));
    place->update();
    scale = std::min(scale, place->drawn_font_size);
  }
  record.scale = scale;
  record.language = get_language();
  record.dirty = 0;
}

// Gives both labels the shared size, so measure_slot_text_scale has to run first for the size to
// be current. The list rebuild does that before each button.
ui_save_slot_btn_widget* make_slot_button(const save_slot_header& header) {
  ui_save_slot_btn_widget* b = ui_save_slot_btn_widget::create(&header);
  const f32 size = save_slot_text_scale().scale;
  if (b->name_label) b->name_label->set_font_scale(size);
  if (b->place_label) b->place_label->set_font_scale(size);
  return b;
}

// Keeps at most one button flagged; null clears the selection. The old button's flag is written,
// so g_slots.selected must never point at a freed button when this is called.
void select_button(ui_save_slot_btn_widget* b) {
  if (g_slots.selected) g_slots.selected->selected = 0;
  g_slots.selected = b;
  if (b) b->selected = 1;
}

// Copy, delete, rename: edits in place, a new list, the card file written.
void after_edit() {
  // The rebuild selects the slot in g_selected_slot_index, so callers store the new index before
  // they get here.
  reset_load_content();
  persist_card_change();
}

void run_copy() {
  // The slot is read before the edit because the rebuild replaces the selected button. When the
  // copy fails, the list and the card file are left as they are; when it succeeds, the source save
  // stays selected.
  const i32 s = selected_slot();
  if (s < 0 || !copy_card_save(s)) return;
  g_selected_slot_index = s;
  after_edit();
}

void run_delete() {
  const i32 s = selected_slot();
  if (s < 0 || !delete_card_save(s)) return;
  // The selection moves to the slot before the deleted one: 3 gives 2, while 1 and 0 both give 0.
  g_selected_slot_index = s > 1 ? s - 1 : 0;
  after_edit();
}

void load_click() {
  const i32 s = selected_slot();
  if (s < 0) return;
  queue_load_game(s);
  ui_switch_screen(ui_screen_game);
  menu_sound(menu_sound_confirm);
}

// Runs from the deferred queue, some time after the click, so the selection and its header are
// checked again before anything changes.
void open_delete_panel() {
  ui_save_slot_btn_widget* chosen = g_slots.selected;
  save_slot_header header;
  if (!chosen || !g_slots.panels[2] || !card_save_header(chosen->slot_index, &header)) return;
  g_slots.panels[2]->visible = 1;
  // The list stays visible behind the confirmation, so both its buttons and its scrolling have to
  // be switched off. close_delete_panel undoes the two together.
  g_slots.panels[1]->set_items_interactive(0);
  g_slots.scroll->nk_flags |= NK_WINDOW_NO_INPUT;
  // Removes the copy left from the last time the panel was opened.
  ui_widget::clear_children(g_slots.delete_holder);
  ui_save_slot_btn_widget* copy = make_slot_button(header);
  // The copy only shows which save is meant; it takes no hits.
  copy->hit_test = 0;
  copy->anchor = copy->pivot = {0.5f, 0.0f};
  ui_widget::add_child(g_slots.delete_holder, copy, ui_child_retain);
  set_current_panel(2);
  // Focus starts on Cancel, so a second confirm press does not delete the save.
  g_slots_menu.focus.set(2, g_slots.delete_cancel);
}

// Restores what open_delete_panel switched off. The selection is left alone, which lets the OK
// action call run_delete right after this.
void close_delete_panel() {
  if (!g_slots.panels[2]) return;
  g_slots.panels[2]->visible = 0;
  g_slots.panels[1]->set_items_interactive(1);
  g_slots.scroll->nk_flags &= ~static_cast<u32>(NK_WINDOW_NO_INPUT);
  set_current_panel(1);
}

// The first click on a slot selects it and sends the focus towards Load; a click on the slot
// already selected counts as a click on Load.
void slot_click(ui_save_slot_btn_widget* b) {
  if (b != g_slots.selected) {
    select_button(b);
    b->right = g_slots.menu_buttons[1];
    // Action 3 is the move to the right, so a focus on this button follows the link set above to
    // Load.
    if (g_slots_menu.actions[3]) g_slots_menu.actions[3]();
    menu_sound(menu_sound_select);
  } else {
    menu_click(g_slots.menu_buttons[1]);
  }
}

bool is_slot_button(const ui_btn_widget* b) {
  // Compares addresses without reading through b, and skips empty slots so that a null b does not
  // match one.
  for (ui_save_slot_btn_widget* s : g_slots.slots)
    if (s && s == b) return true;
  return false;
}

// The pad moves of every panel, with the list's and the name entry's
// adjustments before the move.
void move_focus(i32 direction) {
  ui_btn_widget* from = g_slots_menu.focus.current();
  if (!from) return;
  // The order fixes the direction numbers used throughout: 0 up, 1 down, 2 left, 3 right.
  ui_btn_widget* const links[4] = {from->up, from->down, from->left, from->right};
  ui_btn_widget* to = links[direction];
  if (!to) return;
  const i32 panel = g_slots_menu.focus.slot();
  if (panel == 1) {
    // Scrolls for moves within the list; up and down in the button column leave the scroll
    // position alone.
    if ((direction == 0 || direction == 1) && is_slot_button(to)) scroll_to(to);
    // Slot buttons have no left link, so this move starts in the button column. Each slot's right
    // link is pointed at the button being left: going left from Rename and then right again
    // returns to Rename.
    if (direction == 2)
      for (ui_save_slot_btn_widget* s : g_slots.slots)
        if (s) s->right = from;
    if (direction == 3) {
      // The mirror case: the column's left links lead back to the slot the pad came from, which
      // need not be the selected one.
      for (ui_btn_widget* b : g_slots.menu_buttons) b->left = from;
      g_slots.back->left = from;
    }
  } else if (panel == 3) {
    name_entry_before_move(from, to, direction);
  }
  g_slots_menu.focus.move(direction);
}

// Back runs the click of the current panel's own Back or Cancel button, so the pad and the pointer
// take the same path.
void back_action() {
  switch (g_slots_menu.focus.slot()) {
    case 1:
      if (g_slots.back && g_slots.back->on_click) g_slots.back->on_click();
      break;
    case 2:
      if (g_slots.delete_cancel && g_slots.delete_cancel->on_click) g_slots.delete_cancel->on_click();
      break;
    case 3: name_entry_cancel_click(); break;
    default: break;
  }
}

// Sizes and places the list and its buttons for the free height between
// the logo and the footer; enables the buttons.
void layout_list() {
  const i32 n = listed_count();
  const bool chosen = g_slots.selected != nullptr;
  // The names follow the order of menu_buttons, which init_load_menu fills.
  auto [new_game, load, copy, rename, erase] = g_slots.menu_buttons;
  // A full card leaves no slot for a new save or a copy.
  const bool full = n >= card_slot_count;
  // Set before the early return below, so the buttons are right even while there is no room for
  // the list. Copy needs both a selection and a free slot.
  new_game->enabled = full ? 0 : 1;
  copy->enabled = !full && chosen ? 1 : 0;
  load->enabled = rename->enabled = erase->enabled = chosen ? 1 : 0;

  const f32 s = ui_scale(1.0f);
  const ui_widget* logo = g_slots.logo;
  const f32 logo_bottom = logo->bounds.y + logo->bounds.h;
  // Pixels are divided by the UI scale to get layout units, then 1.5 page label heights are kept
  // free. With a scale of 1.5, a logo bottom at 300, a footer top at 900 and a label height of 40,
  // this gives 600 / 1.5 - 60 = 340.
  const f32 free_h = (g_slots.footer->bounds.y - logo_bottom) / s - 1.5f * g_slots.page_label->max_size.y;
  // The container is created hidden and is shown at the first pass that finds room, so the list is
  // not drawn before it has been placed.
  if (free_h <= 0) return;
  g_slots.container->visible = 1;

  ui_window_box_widget* box = g_slots.window_box;
  const f32 box_w = box->rect.w * box->scale;
  f32 y = -10;
  for (ui_btn_widget* b : g_slots.menu_buttons) {
    // The smaller ratio wins, so a button fits both the box width and its row. For a free height
    // of 340, rows are 60.18 apart and a button is at most 57.46 high. Five rows of 0.177 plus
    // 0.115 for Back add up to the whole free height.
    b->scale = std::min(box_w / b->rect.w, 0.169f * free_h / b->rect.h);
    b->rect.y = y;
    y += 0.177f * free_h;
  }
  ui_valid_btn_widget* back = g_slots.back;
  back->scale =
      std::min((box_w - 2 * back->rect.h * back->scale) / back->rect.w, 0.115f * free_h / back->rect.h);
  back->rect.y = y;

  ui_widget* column = g_slots.column;
  column->rect.h = free_h;
  column->rect.w = scaled_w(new_game);
  const f32 list_h = free_h * column->scale;
  g_slots.scroll->rect.h = list_h - 2;
  ui_widget* area = box_content(box);
  area->rect.h = list_h - 2;
  box->content_layer.rect.h = list_h - 2;
  // Refit has to come after the new content heights and before the scale, which divides by the
  // refitted height. A height of 500 in 340 free units gives 0.68.
  box->refit();
  box->scale = box->rect.h > 0 ? free_h / box->rect.h : 1.0f;

  ui_widget* container = g_slots.container;
  // The column is a child of the box and hangs off its right edge, so its offset and width are
  // multiplied by the box scale too before they are added.
  container->rect.w =
      box->rect.w * box->scale + (column->rect.x + column->rect.w * column->scale) * box->scale;
  container->rect.h = std::max(box->rect.h * box->scale, column->rect.h * column->scale * box->scale);
  container->anchor = {0.5f, 0.0f};
  container->pivot = {0.5f, 0.5f};
  // The pivot is the container's centre, so half the free height is added to the logo's lower
  // edge.
  container->rect.y = 0.5f * free_h + logo->rect.y + logo->rect.h * logo->scale;
  const f32 view_w = static_cast<f32>(ui_get_viewport()[2] - ui_get_viewport()[0]);
  // Shrinks a container that is too wide but never enlarges one. A view of 1200 units and a
  // container of 1475 give 1180 / 1475 = 0.8.
  container->scale = container->rect.w > 0 ? std::min((view_w / s - 20) / container->rect.w, 1.0f) : 1.0f;
}

}  // namespace

// ---- State kept across visits ----

i32& selected_slot_index() { return g_selected_slot_index; }

shared_text_scale& save_slot_text_scale() { return shared_text_scales()[0]; }

// ---- Screen ----

void set_current_panel(i32 id) {
  // Ids outside 0 to 3 are ignored. Neither visibility nor the focused button changes here;
  // callers handle those.
  if (id >= 0 && id < 4) g_slots_menu.focus.current_layer = g_slots.panels[id];
}

// Counts the buttons built, not the card, so the answer is that of the last reset_load_content.
bool list_has_saves() { return listed_count() > 0; }

void scroll_to(const ui_widget* button) {
  if (!g_slots.scroll || !button) return;
  g_slots.scroll->scroll_request[0] = 0;
  // Leaves the 20 unit gap above the button in view: the first button lies at 20 and scrolls to 0.
  g_slots.scroll->scroll_request[1] = klvr::saturate_cast<u32>(button->rect.y - 20);
}

void create_load_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = create_load_menu_enter();
}

ui_window_widget* create_load_menu_enter() {
  // Must come first: the init functions fill these members and the rebuild tests them for null.
  g_slots = {};
  g_slots_menu.reset();
  name_entry_mode() = 0;

  ui_window_widget* window = make_menu_window("Main Screen", ui_screen_save_slots, create_load_menu_frame,
                                              &g_slots.window, create_load_menu_close);
  g_slots.window = window;
  g_slots.space = add_menu_space(window);
  ui_layer_widget* base = add_menu_layer(g_slots.space, 0);
  g_slots.panels[0] = base;
  g_slots.background = add_menu_background(base, sprite_bg_main_screen);

  ui_logo_image* logo = make_logo_image();
  logo->anchor = logo->pivot = {0.5f, 0.0f};
  logo->rect.y = 10;
  const f32 region_w = logo->image ? logo->image->region.w : 0;
  // Fits the logo to 400 units wide whatever the image size: a region of 800 gets 0.5. Without an
  // image the scale stays 1.
  logo->scale = region_w > 0 ? 400.0f / region_w : 1.0f;
  ui_widget::add_child(base, logo, ui_child_retain);
  g_slots.logo = logo;

  ui_label_widget* footer = ui_label_widget::create(ui_text(txt_rights_notice));
  footer->anchor = footer->pivot = {0.5f, 1.0f};
  footer->max_size = {800, 40};
  footer->rect.y -= 40;
  ui_widget::add_child(base, footer, ui_child_retain);
  g_slots.footer = footer;

  // Builds the list, which the choice of the first panel below depends on. All of the panels must
  // exist before the loop that hides them, since it does not test for null.
  init_load_menu();
  init_delete_menu();
  init_name_menu();

  for (ui_layer_widget* p : g_slots.panels) p->visible = 0;
  base->visible = 1;
  if (list_has_saves()) {
    set_current_panel(1);
    g_slots.panels[1]->visible = 1;
  } else {
    // With no saves there is nothing to list, so the screen opens on the name entry in new game
    // mode.
    set_current_panel(3);
    g_slots.panels[3]->visible = 1;
    name_entry_mode() = 1;
  }

  // Actions 0 to 3 are the four moves. Each lambda copies d, since the loop variable is gone by
  // the time it runs.
  for (i32 d = 0; d < 4; ++d) g_slots_menu.actions[d] = [d] { move_focus(d); };
  g_slots_menu.actions[ui_action_confirm] = [] { g_slots_menu.focus.confirm(); };
  g_slots_menu.actions[ui_action_back] = back_action;
  return window;
}

void init_load_menu() {
  // Done before the rebuild below reads the slots.
  compact_card_saves(0);
  ui_layer_widget* panel = add_menu_layer(g_slots.space, 1);
  g_slots.panels[1] = panel;
  ui_widget* container = ui_widget::create();
  container->anchor = container->pivot = {0.5f, 0.5f};
  container->visible = 0;
  g_slots.container = container;

  ui_widget* column = ui_widget::create();
  column->anchor = {1.0f, 0.5f};
  column->pivot = {0.0f, 0.5f};
  column->rect.x = 10;
  g_slots.column = column;
  // The position in this array is the button's index in menu_buttons; layout_list, the bindings
  // below and save_slots_parts all depend on it.
  const ui_text_id texts[5] = {txt_new_game, txt_load, txt_copy, txt_rename, txt_delete};
  for (i32 k = 0; k < 5; ++k) {
    ui_main_btn_red_selector_widget* b = make_main_btn_red_selector(ui_text(texts[k]), {0, 0, 383, 94});
    b->anchor = b->pivot = {0.5f, 0.0f};
    ui_widget::add_child(column, b, ui_child_retain);
    panel->push_item(b);
    g_slots.menu_buttons[k] = b;
  }
  ui_valid_btn_widget* back = make_valid_btn(ui_text(txt_back), 0, 0, valid_btn_w, valid_btn_h);
  back->anchor = back->pivot = {0.5f, 0.0f};
  back->label->set_font_scale(valid_btn_text_scale().scale);
  ui_widget::add_child(column, back, ui_child_retain);
  panel->push_item(back);
  add_pad_btn_glyph(glyph_sprite_b, back, glyph_left, g_slots_menu.glyphs, 0, 0);
  g_slots.back = back;

  g_slots.list = ui_layout_space_widget::create();
  ui_main_scroll_group_widget* scroll = ui_main_scroll_group_widget::create("Saves - Load", g_slots.list);
  scroll->rect = {0, 0, 930, 500};
  scroll->anchor = scroll->pivot = {0.0f, 0.5f};
  g_slots.scroll = scroll;
  ui_window_box_widget* box = ui_window_box_widget::create({0, 0, 930, 500});
  box->anchor = box->pivot = {0.0f, 0.0f};
  box->rect.y = 20;
  ui_widget::add_child(box_content(box), scroll, ui_child_retain);
  ui_widget::add_child(box, column, ui_child_retain);
  ui_widget::add_child(container, box, ui_child_retain);
  ui_widget::add_child(panel, container, ui_child_retain);
  g_slots.window_box = box;

  ui_label_widget* page = ui_label_widget::create("");
  page->max_size = {box->rect.w, 40};
  page->anchor = {0.5f, 1.0f};
  page->pivot = {0.5f, 0.0f};
  ui_widget::add_child(box, page, ui_child_retain);
  g_slots.page_label = page;

  set_current_panel(1);
  // Starts without a focus; the rebuild sets one when it meets the remembered slot.
  g_slots_menu.focus.set(1, nullptr);
  // Comes after the buttons, the scroll group and the page label exist, because the rebuild links
  // slots to Load, takes its width from the scroll group and writes the label.
  reset_load_content();

  auto [new_game, load, copy, rename, erase] = g_slots.menu_buttons;
  new_game->on_click = [] {
    g_slots_menu.deferred.add(open_name_entry_new_game);
    menu_sound(menu_sound_confirm);
  };
  load->on_click = load_click;
  // The copy runs at the click: it rebuilds only the list's slot buttons,
  // never the button column that holds Copy, and the list is drawn before
  // the column, so no widget on the draw's path is freed.
  copy->on_click = [] {
    // run_copy makes the same test, but this one also keeps the sound from playing when nothing is
    // selected.
    if (selected_slot() < 0) return;
    run_copy();
    menu_sound(menu_sound_confirm);
  };
  rename->on_click = [] {
    if (selected_slot() < 0) return;
    g_slots_menu.deferred.add(open_name_entry_rename);
    menu_sound(menu_sound_confirm);
  };
  erase->on_click = [] {
    if (selected_slot() < 0) return;
    g_slots_menu.deferred.add(open_delete_panel);
    menu_sound(menu_sound_confirm);
  };
  back->on_click = [] {
    ui_pop_screen();
    menu_sound(menu_sound_cancel);
  };
  // Read after the rebuild, so it is the live button or null. Later rebuilds renew the left links
  // themselves. The column does not wrap: New Game has no up link and Back no down link.
  ui_btn_widget* chosen = g_slots.selected;
  new_game->set_neighbours(nullptr, load, chosen, nullptr);
  load->set_neighbours(new_game, copy, chosen, nullptr);
  copy->set_neighbours(load, rename, chosen, nullptr);
  rename->set_neighbours(copy, erase, chosen, nullptr);
  erase->set_neighbours(rename, back, chosen, nullptr);
  back->set_neighbours(erase, nullptr, chosen, nullptr);
}

// Frees the old slot buttons and makes one for each card slot whose header can be read, in slot
// order, then repairs the links, focus and page label that pointed at the old ones. Does nothing
// when the list is not built.
void reset_load_content() {
  ui_layer_widget* panel = g_slots.panels[1];
  if (!panel || !g_slots.list) return;
  // Cleared before the buttons go, or select_button below would write to a freed one.
  g_slots.selected = nullptr;
  // The old buttons are freed here: a focus on one of them is dropped (and
  // put on the new selection, or on New Game, below).
  bool focus_dropped = false;
  for (ui_save_slot_btn_widget*& b : g_slots.slots) {
    if (b) {
      for (ui_btn_widget*& f : g_slots_menu.focus.focused)
        if (f == b) {
          f = nullptr;
          focus_dropped = true;
        }
      // The panel keeps its own list of items, so the button is taken out there before
      // clear_children removes it from the tree.
      panel->remove_item(b);
    }
    b = nullptr;
  }
  ui_widget::clear_children(g_slots.list);

  i32 count = 0;
  f32 height = 0;
  ui_save_slot_btn_widget* previous = nullptr;
  for (i32 i = 0; i < card_slot_count; ++i) {
    save_slot_header header;
    // Empty slots are skipped, so the row comes from count and the slot from i: saves in slots 0
    // and 3 fill rows 0 and 1, and the second is stored in slots[3].
    if (!card_slot_holds_save(i) || !card_save_header(i, &header)) continue;
    measure_slot_text_scale(header);
    ui_save_slot_btn_widget* b = make_slot_button(header);
    b->slot_index = i;
    b->anchor = b->pivot = {0.5f, 0.0f};
    // Leaves 20 units above each button: with a height of 100 the rows start at 20, 140 and 260.
    // The list then ends at 3 * 120 + 20 = 380, which leaves the same gap below the last.
    b->rect.y = static_cast<f32>(count) * b->rect.h + 20.0f * static_cast<f32>(count + 1);
    ui_widget::add_child(g_slots.list, b, ui_child_retain);
    panel->push_item(b);
    b->set_neighbours(previous, nullptr, nullptr, g_slots.menu_buttons[1]);
    if (previous) previous->down = b;
    b->on_click = [b] { slot_click(b); };
    height += 20 + b->rect.h;
    g_slots.slots[i] = b;
    if (i == g_selected_slot_index) {
      g_slots_menu.focus.set(1, b);
      select_button(b);
      // Moves the focus on from the slot to Load. It is queued because the first build runs before
      // create_load_menu_enter has assigned the actions.
      g_slots_menu.deferred.add([] {
        if (g_slots_menu.actions[3]) g_slots_menu.actions[3]();
      });
      scroll_to(b);
    }
    previous = b;
    ++count;
  }
  // The column's left links lead to the new selection (none without one),
  // never to a freed button.
  for (ui_btn_widget* b : g_slots.menu_buttons)
    if (b) b->left = g_slots.selected;
  if (g_slots.back) g_slots.back->left = g_slots.selected;
  // Applies when the loop put the focus on no new button, as after deleting the last save; New
  // Game then takes it.
  if (focus_dropped && !g_slots_menu.focus.focused[1])
    g_slots_menu.focus.set(
        1, g_slots.selected ? static_cast<ui_btn_widget*>(g_slots.selected) : g_slots.menu_buttons[0]);
  if (g_slots.page_label) g_slots.page_label->set_text(string_format("-  %d/%d  -", count, card_slot_count));
  g_slots.list->rect = {0, 0, g_slots.scroll->rect.w, height + 20};
}

void init_delete_menu() {
  ui_layer_widget* panel = add_menu_layer(g_slots.space, 2);
  g_slots.panels[2] = panel;
  ui_rect_fill* dim = ui_rect_fill::create({});
  dim->color = {0, 0, 0, 0xF2};
  // The fill takes no scale from its parents; create_load_menu_frame sizes it to the panel while
  // the panel is visible.
  dim->inherit_scale = 0;
  ui_widget::add_child(panel, dim, ui_child_retain);
  g_slots.dim = dim;

  // An empty slot button, made just to learn the size that the holder and the box must match.
  const ui_save_slot_btn_widget* empty = ui_save_slot_btn_widget::create(nullptr);
  const f32 slot_w = empty->rect.w, slot_h = empty->rect.h;
  ui_widget* holder = ui_widget::create();
  holder->rect = {0, 0, slot_w, slot_h};
  holder->anchor = holder->pivot = {0.5f, 0.0f};
  g_slots.delete_holder = holder;

  ui_footer_window_box_widget* box =
      ui_footer_window_box_widget::create({0, 0, slot_w, 100}, {0, 0, slot_w, 105});
  box->anchor = box->pivot = {0.5f, 1.0f};
  ui_label_widget* title = ui_label_widget::create(ui_text(txt_delete_title));
  title->anchor = title->pivot = {0.5f, 0.5f};
  ui_widget::add_child(box_content(box->top_box), title, ui_child_retain);
  ui_valid_btn_widget* ok = make_valid_btn(ui_text(txt_ok), 0, 0, valid_btn_w, valid_btn_h);
  ok->anchor = ok->pivot = {1.0f, 0.5f};
  ok->rect.x -= 50;
  ui_valid_btn_widget* cancel = make_valid_btn(ui_text(txt_cancel), 0, 0, valid_btn_w, valid_btn_h);
  cancel->anchor = cancel->pivot = {0.0f, 0.5f};
  cancel->rect.x += 50;
  ui_widget* footer = box_content(box->footer_box);
  for (ui_valid_btn_widget* b : {ok, cancel}) {
    b->label->set_font_scale(valid_btn_text_scale().scale);
    ui_widget::add_child(footer, b, ui_child_retain);
    panel->push_item(b);
  }
  link_focus_row({cancel, ok});
  ok->on_click = [] {
    menu_sound(menu_sound_confirm);
    // Queued because the deletion rebuilds the list. The panel closes first, so the list is the
    // current panel again when the rebuild places the focus.
    g_slots_menu.deferred.add([] {
      close_delete_panel();
      run_delete();
    });
  };
  cancel->on_click = [] {
    menu_sound(menu_sound_cancel);
    g_slots_menu.deferred.add(close_delete_panel);
  };

  ui_widget* outer = ui_widget::create();
  // The fallback of 205 is the sum of the two heights asked for above, 100 and 105. The outer
  // widget adds the slot copy and 20 units, so the copy sits at the top, the box at the bottom,
  // with the gap between them.
  const f32 box_h =
      box->top_box ? box->top_box->rect.h + (box->footer_box ? box->footer_box->rect.h : 0) : 205;
  outer->rect = {0, 0, slot_w, box_h + slot_h + 20};
  outer->anchor = outer->pivot = {0.5f, 0.5f};
  ui_widget::add_child(outer, box, ui_child_retain);
  ui_widget::add_child(outer, holder, ui_child_retain);
  ui_widget::add_child(panel, outer, ui_child_retain);
  g_slots.delete_ok = ok;
  g_slots.delete_cancel = cancel;
}

void create_load_menu_frame() {
  g_slots_menu.begin_frame();
  // Tested after begin_frame and before the layout, which reads the widgets without null tests of
  // its own.
  if (!g_slots.window) return;
  const f32 s = ui_scale(1.0f);
  menu_layout_frame(g_slots.window, g_slots.space, s);
  menu_cover_background(g_slots.background, true);
  // Also true while the delete confirmation is open, so the list behind it keeps following the
  // window size.
  if (g_slots.panels[1]->visible) layout_list();
  if (g_slots.panels[2]->visible) {
    g_slots.dim->rect = {0, 0, g_slots.panels[2]->rect.w, g_slots.panels[2]->rect.h};
    g_slots.dim->scale = 1.0f;
    g_slots.dim->inherited_scale = 1.0f;
  }
  if (g_slots.panels[3]->visible) name_entry_frame();
  g_slots.background->inherited_scale = 1.0f;
}

// Drops what refers to the closed window's widgets: the pointers, the focus, the pad glyphs and
// the queued actions. A queued action left behind would run against an empty g_slots. The
// remembered slot index stays for the next visit.
void create_load_menu_close() {
  g_slots = {};
  g_slots_menu.focus.clear();
  g_slots_menu.glyphs.clear();
  g_slots_menu.deferred.clear();
  ui_set_actions(nullptr);
}

// A snapshot of the pointers: slots and selected go stale at the next rebuild, so fetch it again
// after an edit. The focus member points at the global focus and is set even when the screen is
// closed.
save_slots_widgets save_slots_parts() {
  save_slots_widgets w{};
  w.window = g_slots.window;
  for (i32 k = 0; k < 4; ++k) w.panels[k] = g_slots.panels[k];
  w.focus = &g_slots_menu.focus;
  w.new_game = g_slots.menu_buttons[0];
  w.load = g_slots.menu_buttons[1];
  w.copy = g_slots.menu_buttons[2];
  w.rename = g_slots.menu_buttons[3];
  w.erase = g_slots.menu_buttons[4];
  w.back = g_slots.back;
  for (i32 k = 0; k < card_slot_count; ++k) w.slots[k] = g_slots.slots[k];
  w.selected = g_slots.selected;
  w.page_label = g_slots.page_label;
  w.scroll = g_slots.scroll;
  w.container = g_slots.container;
  w.delete_ok = g_slots.delete_ok;
  w.delete_cancel = g_slots.delete_cancel;
  for (i32 k = 0; k < name_key_count; ++k) w.keys[k] = g_slots.keys[k];
  w.name_ok = g_slots.name_ok;
  w.name_reset = g_slots.name_reset;
  w.name_cancel = g_slots.name_cancel;
  w.name_label = g_slots.name_label;
  w.caret = g_slots.caret;
  w.hints = g_slots.hints;
  w.name_box = g_slots.name_box;
  return w;
}
