// The Familiars tab: the familiars the character owns as a two-column grid
// of familiar buttons, the selected familiar's description and a Toggle
// button in the footer. A first tap selects a familiar, a second one (or
// Toggle) sends it out or calls it back; a red check mark sits on the one
// that is out.
#include "screens/pause_menu/familiars_tab.h"

#include <algorithm>
#include <functional>

#include "klvr/string_format.h"
#include "screens/pause_menu/equip_panels.h"
#include "screens/pause_menu/slot_tabs.h"
#include "screens/ui_text.h"
#include "ui/widgets/glyphs.h"

namespace {

// Familiar levels run to 99, and a familiar's experience stays below 100
// per level.
constexpr i32 k_max_level = 99;

// The relic of a familiar that, once out, takes a hand-held item away, and
// what it does then.
struct familiar_rule {
  i32 relic;
  std::function<void()> action;
};

struct tab_state {
  ui_layer_widget* page = nullptr;
  std::vector<ui_familiar_slot_btn_widget*> buttons;
  ui_image_widget* marker = nullptr;
  ui_label_widget* text = nullptr;
  ui_valid_btn_widget* toggle = nullptr;
};
tab_state g_familiars;

// The references above belong to the menu window that built them: once
// that window is gone (its pages cleared), they are not used.
bool built() { return g_familiars.page && g_familiars.page == pause_shared.pages[pause_page_familiars]; }

const model_entry& relic_of(const game_state_model& m, const ui_familiar_slot_btn_widget* b) {
  const i32 r = b && b->familiar ? b->familiar->relic : model_first_familiar_relic;
  return m.relics[std::clamp(r, 0, model_relic_count - 1)];
}

// The scales of the familiar buttons' labels and of the description, over
// every text they show.
void measure(const game_state_model& m) {
  if (familiar_name_scale().dirty || familiar_level_scale().dirty) {
    ui_familiar_slot_btn_widget* probe = ui_familiar_slot_btn_widget::create(&m.familiars[0]);
    f32 name = probe->name_label->font_size;
    f32 level = probe->experience_label->font_size;
    // The words the buttons put before the numbers differ by kind (in
    // Japanese); each pair is measured once.
    std::vector<familiar_slot_words> pairs;
    for (const model_familiar& f : m.familiars) {
      const familiar_slot_words w = familiar_slot_words_of(f.kind);
      name = fitted_font_scale(probe->name_label, w.name, name);
      const bool seen = std::any_of(pairs.begin(), pairs.end(), [&](const familiar_slot_words& p) {
        return p.level == w.level && p.experience == w.experience;
      });
      if (!seen) pairs.push_back(w);
    }
    const auto numbers = [&](const familiar_slot_words& w, i32 lv, i32 xp) {
      level = fitted_font_scale(probe->level_label, string_format("%s: %d", w.level, lv), level);
      level = fitted_font_scale(probe->experience_label, string_format("%s: %d", w.experience, xp), level);
    };
    for (const familiar_slot_words& w : pairs)
      for (i32 n = 0; n <= k_max_level; ++n) {
        // The experience of level n + 1 runs from 100 n to 100 n + 99:
        // this covers every length and leading digit of both numbers.
        numbers(w, n, n);
        numbers(w, n, 100 * n + 99);
      }
    // And what each button would show now, should a value lie outside.
    for (const model_familiar& f : m.familiars)
      numbers(familiar_slot_words_of(f.kind), f.level, f.experience);
    familiar_name_scale().scale = name;
    familiar_level_scale().scale = level;
    familiar_name_scale().dirty = 0;
    familiar_level_scale().dirty = 0;
  }
  if (familiar_text_scale().dirty) {
    ui_valid_btn_widget* confirm = make_valid_btn("", 0, 0, valid_btn_w, valid_btn_h);
    ui_familiar_slot_btn_widget* probe = ui_familiar_slot_btn_widget::create(&m.familiars[0]);
    pause_shared.familiar_cell_size = {probe->rect.w * probe->scale, probe->rect.h * probe->scale};
    ui_label_widget* label = ui_label_widget::create("");
    label->position_flags = 0;
    label->inherit_scale = 0;
    label->max_size = {pause_shared.familiar_cell_size.x * 2 + 90 - 40 - confirm->rect.w * confirm->scale,
                       slot_tab_footer_h};
    f32 scale = label->font_size;
    for (const model_familiar& f : m.familiars)
      scale = fitted_font_scale(label, m.relics[std::clamp(f.relic, 0, model_relic_count - 1)].description,
                                scale);
    familiar_text_scale().scale = scale;
    familiar_text_scale().dirty = 0;
  }
}

void select(ui_familiar_slot_btn_widget* b) {
  if (auto* old = static_cast<ui_familiar_slot_btn_widget*>(pause_shared.selected_familiar_button))
    old->selected = 0;
  pause_shared.selected_familiar_button = b;
  b->selected = 1;
}

void show_description(const ui_familiar_slot_btn_widget* b) {
  if (g_familiars.text) g_familiars.text->set_text(relic_of(pause_menu_model(), b).description);
}

const familiar_rule& sword_familiar_rule() {
  static const familiar_rule rule{sword_familiar_relic,
                                  [] { apply_sword_familiar_rule(pause_menu_model()); }};
  return rule;
}

// A tap on familiar button b, run at the start of the next frame.
void familiar_action(ui_familiar_slot_btn_widget* b) {
  game_state_model& m = pause_menu_model();
  if (b != pause_shared.selected_familiar_button) {
    select(b);
    show_description(b);
    menu_sound(menu_sound_select);
    return;
  }
  const i32 relic = relic_of(m, b).id;
  toggle_relic(m, relic);
  if (m.active_familiar == -1) {
    if (g_familiars.marker) g_familiars.marker->visible = 0;
  } else {
    if (g_familiars.marker && g_familiars.marker->parent != b) {
      ui_retain(g_familiars.marker);
      if (g_familiars.marker->parent) ui_widget::remove_child(g_familiars.marker->parent, g_familiars.marker);
      ui_widget::add_child(b, g_familiars.marker, ui_child_retain);
      ui_release(g_familiars.marker);
    }
    if (g_familiars.marker) g_familiars.marker->visible = 1;
    const familiar_rule& rule = sword_familiar_rule();
    if (relic == rule.relic) rule.action();
  }
  refresh_stats_panel();
  menu_sound(menu_sound_confirm);
}

}  // namespace

bool apply_sword_familiar_rule(game_state_model& m) {
  bool emptied = false;
  for (i32 hand : {1, 0}) {
    if (m.hands[hand] != sword_familiar_item) continue;
    // Back into the inventory, then the empty hand equipped, which runs
    // the game's routines for the hands and the attack values.
    unequip_item(m, m.items[sword_familiar_item], hand);
    equip_item(m, m.items[0], hand);
    emptied = true;
  }
  if (!emptied) return false;
  // A two-handed item leaves both hands at once: both buttons show the
  // hands as they are now.
  for (i32 hand : {1, 0}) {
    ui_item_slot_btn_widget* button = pause_shared.equip_slot_buttons[3 + hand];
    if (!button) continue;
    button->set_item(&model_entry_at(m, hand), false);
    if (button->name_label) button->name_label->set_font_scale(item_slot_text_scale().scale);
  }
  return true;
}

void familiar_hide_active_marker() {
  if (built() && g_familiars.marker) g_familiars.marker->visible = 0;
}

familiars_tab_view familiars_tab() {
  familiars_tab_view v;
  if (!built()) return v;
  v.page = g_familiars.page;
  v.buttons = g_familiars.buttons;
  v.active_marker = g_familiars.marker;
  v.text = g_familiars.text;
  v.toggle = g_familiars.toggle;
  return v;
}

void init_familiars_menu() {
  game_state_model& m = pause_menu_model();
  measure(m);
  if (pause_shared.measuring) return;
  g_familiars = {};

  ui_layer_widget* page = add_pause_page(pause_page_familiars);
  g_familiars.page = page;

  ui_widget* panel = add_pause_panel(page);

  g_familiars.text = make_slot_tab_text();
  g_familiars.marker = ui_image_widget::create(ui_get_sprite(sprite_check_btn_checker));
  g_familiars.marker->color = {255, 0, 0, 255};
  g_familiars.marker->anchor = g_familiars.marker->pivot = {1.0f, 1.0f};

  ui_valid_btn_widget* toggle =
      make_pause_toggle(pause_page_familiars, &pause_shared.selected_familiar_button);
  g_familiars.toggle = toggle;

  ui_widget* grid = ui_widget::create();
  sword_familiar_rule();

  ui_familiar_slot_btn_widget* selection = nullptr;
  bool active_found = false;
  for (const model_familiar& f : m.familiars) {
    const model_entry& relic = m.relics[std::clamp(f.relic, 0, model_relic_count - 1)];
    if (!(relic.state & relic_owned)) continue;
    const i32 n = static_cast<i32>(g_familiars.buttons.size());
    ui_familiar_slot_btn_widget* b = ui_familiar_slot_btn_widget::create(&f);
    pause_shared.familiar_cell_size = {b->rect.w * b->scale, b->rect.h * b->scale};
    const i32 c = n % 2, r = n / 2;
    b->rect.x = c * pause_shared.familiar_cell_size.x + (c + 1) * 30.0f;
    b->rect.y = r * pause_shared.familiar_cell_size.y + (r + 1) * 20.0f;
    ui_widget::add_child(grid, b, ui_child_retain);
    // Listed on the page as the relic buttons are, so that the page's
    // buttons can be found (and their touches turned off) like any page's.
    page->push_item(b);
    b->name_label->set_font_scale(familiar_name_scale().scale);
    b->level_label->set_font_scale(familiar_level_scale().scale);
    b->experience_label->set_font_scale(familiar_level_scale().scale);
    b->on_click = [b] { pause_shared.deferred.add([b] { familiar_action(b); }); };
    if (!selection) selection = b;
    if (!active_found && (relic.state & relic_on)) {
      selection = b;
      active_found = true;
    }
    g_familiars.buttons.push_back(b);
  }

  if (selection) {
    select(selection);
    ui_widget::add_child(selection, g_familiars.marker, ui_child_retain);
    pause_shared.page_focus[pause_page_familiars] = selection;
    show_description(selection);
    if (m.active_familiar == -1) g_familiars.marker->visible = 0;
  } else {
    g_familiars.marker = nullptr;  // no button to carry it
  }

  grid->rect.w = slot_tab_body_w;
  grid->rect.h = slot_tab_body_h;
  add_slot_tab_box(panel, grid, toggle, g_familiars.text, familiar_text_scale().scale);

  link_focus_grid(g_familiars.buttons, 2);
}
