// The frame of the pause and status menu: the window and its page layers,
// the background, the tab bar with the resume button, which tabs can be
// opened, the focus and navigation over the pages, the per-frame callback,
// the close callback and the measuring pass of the first opening.
#include <algorithm>
#include <optional>

#include "screens/pause_menu/equip_filter.h"
#include "screens/pause_menu/equip_panels.h"
#include "screens/pause_menu/pause_menu.h"
#include "screens/ui_text.h"
#include "shell/language_setting.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/image_button.h"

namespace {

// One tab's label and the x of its cell from the header's centre: init_tabs_menu anchors and
// pivots each cell at its top middle.
struct tab_row {
  ui_text_id text;
  f32 cell_x;
};
// Entry k is tab k, whose page is k + 2, so the order here must match the tab and page ids. The
// centres lie 260 apart, for example -650 + 260 = -390, which is the cell width, so neighbouring
// cells touch.
constexpr tab_row k_tabs[pause_tab_count] = {
    {txt_status, -650},   {txt_equip, -390}, {txt_spells, -130},
    {txt_familiars, 130}, {txt_relics, 390}, {txt_system, 650},
};
constexpr f32 k_cell_w = 260, k_cell_h = 92;

// The widgets that the frame callback, the tab selection and the navigation look up again after
// the build. Each may be null: before the first build, after the close and during a measuring
// entry.
struct pause_window_widgets {
  ui_window_widget* window = nullptr;
  ui_image_widget* background = nullptr;
  ui_image_widget* bottom_band = nullptr;
  ui_image_widget* header = nullptr;
  ui_image_btn_widget* resume = nullptr;
  // Retained while out of the tree: resume normal, pressed, back-arrow
  // normal, pressed.
  ui_image_widget* resume_images[4] = {};
  std::array<ui_widget*, pause_tab_count> markers = {};
  std::array<ui_select_label_btn_widget*, pause_tab_count> tabs = {};
  // 1 means back arrow, 0 the normal pair and -1 not decided yet. As -1 matches neither, the first
  // frame always sets the pictures for the current input mode.
  i32 resume_shows_pad = -1;  // which pictures the resume button has
};

// The frame's record. Its references go at each entry and at the close;
// each entry but a measuring one refills the action table; the count of
// measuring passes runs from start-up and nothing resets it.
struct pause_frame_record {
  pause_window_widgets parts;
  menu_screen_state menu;
  i32 measure_passes = 0;  // runs of the measuring pass since start-up
};

pause_frame_record g_pause_frame;

// Clicks through the button's own callback, so that pad input takes the same path as a tap. It
// does not look at enabled; the confirm action checks that itself.
void run_click(ui_btn_widget* b) {
  if (b && b->on_click) b->on_click();
}

// The focused button of the page that takes input. A page id outside the table counts as no focus,
// so callers must expect null.
ui_btn_widget* focused() {
  const i32 id = pause_input_page_id();
  return id >= 0 && id < pause_page_count ? pause_shared.page_focus[id] : nullptr;
}

// Every reference the entry clears before building.
void clear_references() {
  g_pause_frame.parts = {};
  pause_shared.clear_references();
  pause_system_clear();
  pause_spells_clear();
}

// Has to run before any page is built: the tab bar uses tab_enabled to connect or disable its
// buttons, and the entry and frame callbacks use it to choose the tabs they handle.
void work_out_tabs() {
  const game_state_model& m = pause_menu_model();
  pause_shared.tab_enabled = pause_tabs_for(m);
}

// The smallest of the measured records' scales, stored in each of them (a
// record its owner has not measured keeps its dirty state); none when no
// record was measured.
std::optional<f32> even_out(std::initializer_list<shared_text_scale*> records) {
  std::optional<f32> m;
  // With scales 0.8, 0.6 (dirty) and 0.7 the result is 0.7, stored in the first and the third; the
  // dirty 0.6 is neither counted nor changed.
  for (shared_text_scale* r : records)
    if (!r->dirty) m = m ? std::min(*m, r->scale) : r->scale;
  if (m)
    for (shared_text_scale* r : records)
      if (!r->dirty) r->scale = *m;
  return m;
}

// Runs the menu's own entry once as a dry run. The measuring flag keeps that entry from starting
// another pass, and measure_only makes it return after the three tabs that measure texts. Both
// flags must be down again before the real build, or that would stop early too.
void measuring_pass() {
  pause_shared.measuring = 1;
  pause_shared.measure_only = 1;
  ++g_pause_frame.measure_passes;
  ui_window_widget* throwaway = pause_status_menu_enter();
  if (throwaway && throwaway->on_close) {
    // The callback is taken off the window before it runs, so it happens just once and now. A
    // later call would wipe the references of the real menu, which is built next in the same
    // shared state.
    auto close = std::move(throwaway->on_close);
    throwaway->on_close = nullptr;
    close();
  }
  // The throwaway window is left to the autorelease pool.
  const std::optional<f32> m =
      even_out({&item_slot_text_scale(), &familiar_name_scale(), &relic_name_scale()});
  // The level scale may only shrink to the common name scale and never pulls the others down. With
  // a common 0.7, a level scale of 0.9 becomes 0.7, while 0.5 stays 0.5 and the names keep 0.7.
  if (m && !familiar_level_scale().dirty)
    familiar_level_scale().scale = std::min(familiar_level_scale().scale, *m);
  even_out({&item_text_scale(), &familiar_text_scale(), &relic_text_scale()});
  // The language the records were measured in (a later change makes the
  // main menu mark them dirty again).
  for (shared_text_scale* r :
       {&item_slot_text_scale(), &item_text_scale(), &familiar_name_scale(), &familiar_text_scale(),
        &familiar_level_scale(), &relic_name_scale(), &relic_text_scale()})
    if (!r->dirty) r->language = get_language();
  pause_shared.measuring = 0;
  pause_shared.measure_only = 0;
}

void add_image(ui_widget* parent, sprite_id sprite, struct nk_vec2 anchor, struct nk_vec2 pivot) {
  ui_image_widget* img = ui_image_widget::create(ui_get_sprite(sprite));
  img->anchor = anchor;
  img->pivot = pivot;
  ui_widget::add_child(parent, img, ui_child_retain);
}

// Runs from the deferred queue. The page is asked for even when the tab is already current,
// because the page on show may be another one; pause_show_page does nothing if it is the same.
void tab_switch(i32 k) {
  if (k != pause_shared.current_tab) {
    menu_sound(menu_sound_select);
    pause_select_tab(k);
  }
  pause_show_page(k + 2);
}

// The nearest enabled tab from the current one in direction d (-1, 1).
void step_tab(i32 d) {
  // The ends do not wrap: Status stops a step to the left, System a step to the right. In between,
  // disabled tabs are skipped: from tab 1 going right with 2 and 3 disabled, tab 4 and its page 6
  // come up. If no enabled tab lies that way, nothing changes.
  const i32 blocked_page = d < 0 ? pause_page_status : pause_page_system;
  if (pause_shared.current_page == blocked_page || pause_tabs_locked()) return;
  for (i32 k = pause_shared.current_tab + d; k >= 0 && k < pause_tab_count; k += d) {
    if (!pause_shared.tab_enabled[k]) continue;
    pause_select_tab(k);
    pause_show_page(k + 2);
    return;
  }
}

void move_focus(i32 direction) {
  ui_btn_widget* from = focused();
  if (!from) return;
  // Both tables are indexed by direction in the order up, down, left, right, the same order in
  // which fill_actions numbers the first four actions. Reordering one means reordering all.
  ui_btn_widget* ui_nav::*const links[4] = {&ui_nav::up, &ui_nav::down, &ui_nav::left, &ui_nav::right};
  ui_btn_widget* ui_nav::*const opposite[4] = {&ui_nav::down, &ui_nav::up, &ui_nav::right, &ui_nav::left};
  ui_btn_widget* to = from->*links[direction];
  if (!to) return;
  // The way back is rewritten to the button just left, so the opposite direction returns there
  // even when several buttons link to the same target.
  to->*opposite[direction] = from;
  const i32 id = pause_input_page_id();
  pause_shared.page_focus[id] = to;
  // On these pages moving the focus also clicks. For a familiar that is not selected yet, the
  // click selects it and shows its description, so the pad needs no extra press to read it; the
  // confirm button then acts as the second tap.
  if (id == pause_page_familiars || id == pause_page_relics || id == pause_page_chooser) run_click(to);
}

// Held left and right reach this on every page, so it filters: only the cloak editor, and there
// only a focused button that has a slider, moves by one step.
void step_slider(bool up) {
  if (pause_input_page_id() != pause_page_cloak) return;
  ui_custom_slider_widget* s = pause_cloak_slider_of(focused());
  if (!s) return;
  if (up)
    slider_step_up(s, 1);
  else
    slider_step_down(s, 1);
}

// Leaves the innermost open page by clicking that page's own cancel or back button. On every other
// page it clicks resume, which closes the whole menu.
void back() {
  switch (pause_input_page_id()) {
    case pause_page_cloak: run_click(pause_cloak_cancel_button()); break;
    case pause_page_filter: run_click(pause_shared.equip_filter_back_button); break;
    case pause_page_chooser: run_click(pause_shared.equip_cancel_button); break;
    default: run_click(g_pause_frame.parts.resume); break;
  }
}

// Opens the filter from the chooser, and only while the slot being edited holds an entry of the
// item kind. The slot button and its entry can both be null.
void fourth_button() {
  if (pause_input_page_id() != pause_page_chooser) return;
  if (pause_shared.equip_edit_button && pause_shared.equip_edit_button->entry &&
      pause_shared.equip_edit_button->entry->kind == model_kind_item)
    run_click(pause_shared.equip_filter_button);
}

// The table outlives each menu, so old actions are cleared first. The two tab-stepping actions are
// not set here; the entry adds them afterwards.
void fill_actions() {
  clear_actions(g_pause_frame.menu.actions);
  for (i32 d = 0; d < 4; ++d) g_pause_frame.menu.actions[d] = [d] { move_focus(d); };
  g_pause_frame.menu.actions[ui_action_left_held] = [] { step_slider(false); };
  g_pause_frame.menu.actions[ui_action_right_held] = [] { step_slider(true); };
  g_pause_frame.menu.actions[ui_action_confirm] = [] {
    ui_btn_widget* f = focused();
    if (f && f->enabled) run_click(f);
  };
  g_pause_frame.menu.actions[ui_action_back] = back;
  g_pause_frame.menu.actions[ui_action_fourth] = fourth_button;
}

// Exchanges the resume button's pictures when the input mode changes. Removing a picture from the
// button does not destroy it, since init_tabs_menu holds a reference to all four until the close.
void swap_resume_images(bool pad) {
  ui_image_btn_widget* b = g_pause_frame.parts.resume;
  if (!b || g_pause_frame.parts.resume_shows_pad == (pad ? 1 : 0)) return;
  g_pause_frame.parts.resume_shows_pad = pad ? 1 : 0;
  ui_widget* old_normal = b->normal_image;
  ui_widget* old_hover = b->hover_image;
  if (old_normal) ui_widget::remove_child(b, old_normal);
  // One picture may serve for both states; the comparison keeps it from being removed twice.
  if (old_hover && old_hover != old_normal) ui_widget::remove_child(b, old_hover);
  b->normal_image = b->hover_image = nullptr;
  if (pad)
    b->set_images(g_pause_frame.parts.resume_images[2], g_pause_frame.parts.resume_images[3]);
  else
    b->set_images(g_pause_frame.parts.resume_images[0], g_pause_frame.parts.resume_images[1]);
}

}  // namespace

// Status, Equip and System are always on, and one known spell is enough for Spells. An owned relic
// counts for exactly one tab: Familiars if its familiar index is 0 or more, Relics otherwise.
// Owning only a familiar's relic therefore leaves Relics off.
std::array<u8, pause_tab_count> pause_tabs_for(const game_state_model& m) {
  std::array<u8, pause_tab_count> on = {};
  on[pause_tab_status] = on[pause_tab_equip] = on[pause_tab_system] = 1;
  for (u8 known : m.spell_known)
    if (known) on[pause_tab_spells] = 1;
  for (const model_entry& r : m.relics) {
    if (!(r.state & relic_owned)) continue;
    if (r.familiar >= 0)
      on[pause_tab_familiars] = 1;
    else
      on[pause_tab_relics] = 1;
  }
  return on;
}

bool pause_tabs_locked() {
  const i32 id = pause_input_page_id();
  // The chooser and its filter block the tabs; so does the cloak editor,
  // which hides the tab bar while it is open.
  return id == pause_page_chooser || id == pause_page_filter || id == pause_page_cloak;
}

// Changes only the look of the tab bar; callers show the page separately. An already current tab
// is skipped, so current_tab must be -1 before a new menu selects its first tab, or that tab's
// flames would stay hidden.
void pause_select_tab(i32 k) {
  if (k == pause_shared.current_tab || k < 0 || k >= pause_tab_count) return;
  if (pause_shared.current_tab >= 0) {
    if (auto* b = g_pause_frame.parts.tabs[pause_shared.current_tab]) b->selected = 0;
    if (ui_widget* m = g_pause_frame.parts.markers[pause_shared.current_tab]) m->visible = 0;
  }
  pause_shared.current_tab = k;
  if (auto* b = g_pause_frame.parts.tabs[k]) b->selected = 1;
  if (ui_widget* m = g_pause_frame.parts.markers[k]) m->visible = 1;
}

void pause_show_page(i32 p) {
  if (p == pause_shared.current_page || p < 0 || p >= pause_page_count) return;
  if (pause_shared.current_page >= 0) pause_set_page_visible(pause_shared.current_page, false);
  pause_shared.current_page = p;
  pause_set_page_visible(p, true);
  // Input moves only to a page that was built. If the page has no layer, the previous input page
  // stays in charge.
  if (pause_shared.pages[p]) pause_shared.input_page = pause_shared.pages[p];
}

// Only the entry is handled here; closing goes through the callback given to make_menu_window.
void pause_status_menu_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = pause_status_menu_enter();
}

ui_window_widget* pause_status_menu_enter() {
  // Comes before any clearing, because the dry run builds and closes a menu in the same shared
  // state. One dirty slot scale stands for the whole set of records.
  if (!pause_shared.measuring && item_slot_text_scale().dirty) measuring_pass();

  clear_references();
  // Queued actions hold pointers to the buttons of the menu that queued them, so none may survive
  // into a new one.
  pause_shared.deferred.clear();
  work_out_tabs();

  ui_window_widget* window = make_menu_window("Pause Screen", ui_screen_pause_status, pause_status_menu_frame,
                                              &g_pause_frame.parts.window, pause_status_menu_close);
  g_pause_frame.parts.window = window;
  pause_shared.content_area = add_menu_space(window);

  // A measuring entry ends here, with no tab bar, no page on show and the action table untouched.
  // All three tabs are run whatever the character owns, so that their scales are known later.
  if (pause_shared.measure_only) {
    init_equip_menu();
    init_familiars_menu();
    init_relics_menu();
    return window;
  }

  ui_layer_widget* page0 = add_pause_page(pause_page_background);
  g_pause_frame.parts.background = add_menu_background(page0, sprite_bg_game_screen);
  g_pause_frame.parts.bottom_band = ui_image_widget::create(ui_get_sprite(sprite_bg_game_screen_bottom));
  g_pause_frame.parts.bottom_band->tiling = 2;
  g_pause_frame.parts.bottom_band->anchor = g_pause_frame.parts.bottom_band->pivot = {0.5f, 1.0f};
  ui_widget::add_child(page0, g_pause_frame.parts.bottom_band, ui_child_retain);

  init_tabs_menu();

  if (pause_shared.tab_enabled[pause_tab_status]) init_status_menu();
  if (pause_shared.tab_enabled[pause_tab_equip]) {
    init_equip_menu();
    // The chooser and the filter are built along with the Equip tab and stay hidden until opened.
    ui_layer_widget* page8 = add_pause_page(pause_page_chooser);
    pause_shared.equip_chooser_dimming = add_pause_dimming(page8);
    pause_shared.equip_chooser_panel = add_pause_panel(page8);
    refresh_equip_compare();
    init_equip_filter_menu();
  }
  if (pause_shared.tab_enabled[pause_tab_spells]) init_spells_menu();
  if (pause_shared.tab_enabled[pause_tab_familiars]) init_familiars_menu();
  if (pause_shared.tab_enabled[pause_tab_relics]) init_relics_menu();
  if (pause_shared.tab_enabled[pause_tab_system]) init_system_menu();

  // Everything is hidden first, then background and tab bar are switched on. pause_show_page hides
  // just the page it leaves, so these two stay on while tabs change.
  for (i32 p = 0; p < pause_page_count; ++p) pause_set_page_visible(p, false);
  pause_set_page_visible(pause_page_background, true);
  pause_set_page_visible(pause_page_tabs, true);
  pause_select_tab(pause_tab_status);
  pause_show_page(pause_page_status);

  fill_actions();
  // Must follow fill_actions, which clears the table.
  g_pause_frame.menu.actions[ui_action_page_left] = [] { step_tab(-1); };
  g_pause_frame.menu.actions[ui_action_page_right] = [] { step_tab(1); };
  return window;
}

// Builds the header with one cell per tab; each cell carries its candle stand, a hidden marker and
// the tab button. Needs tab_enabled to be worked out already.
void init_tabs_menu() {
  ui_layer_widget* page1 = add_pause_page(pause_page_tabs);

  g_pause_frame.parts.header = ui_image_widget::create(ui_get_sprite(sprite_pause_screen_header));
  g_pause_frame.parts.header->tiling = 2;
  g_pause_frame.parts.header->anchor = g_pause_frame.parts.header->pivot = {0.5f, 0.0f};
  ui_widget::add_child(page1, g_pause_frame.parts.header, ui_child_retain);
  add_image(g_pause_frame.parts.header, sprite_gargoyle_corner_left, {0, 0}, {0, 0});
  add_image(g_pause_frame.parts.header, sprite_gargoyle_corner_right, {1, 0}, {1, 0});

  const sprite_id kept[4] = {sprite_resume_btn_out, sprite_resume_btn_over, sprite_back_arrow_out,
                             sprite_back_arrow_over};
  for (i32 k = 0; k < 4; ++k) {
    g_pause_frame.parts.resume_images[k] = ui_image_widget::create(ui_get_sprite(kept[k]));
    // This extra reference keeps the pair that is not shown alive; pause_status_menu_close gives
    // it back.
    ui_retain(g_pause_frame.parts.resume_images[k]);
  }
  g_pause_frame.parts.resume =
      make_image_btn(g_pause_frame.parts.resume_images[0], g_pause_frame.parts.resume_images[1]);
  g_pause_frame.parts.resume->anchor = g_pause_frame.parts.resume->pivot = {0.5f, 1.0f};
  page1->add_item(g_pause_frame.parts.resume);
  add_pad_btn_glyph(glyph_sprite_b, g_pause_frame.parts.resume, glyph_left,
                    pause_shared.page_glyphs[pause_page_tabs], 0, 0);
  g_pause_frame.parts.resume->on_click = [] {
    ui_pop_screen();
    menu_sound(menu_sound_cancel);
  };

  const bool japanese = get_language() == language_japanese;
  for (i32 k = 0; k < pause_tab_count; ++k) {
    ui_widget* cell = ui_widget::create();
    cell->rect = {k_tabs[k].cell_x, 0, k_cell_w, k_cell_h};
    cell->anchor = cell->pivot = {0.5f, 0.0f};
    ui_widget::add_child(g_pause_frame.parts.header, cell, ui_child_retain);

    ui_image_widget* stand = ui_image_widget::create(ui_get_sprite(sprite_candle_base));
    stand->anchor = {0, 1};
    stand->pivot = {0.5f, 1};
    ui_widget::add_child(cell, stand, ui_child_retain);
    const f32 stand_h = stand->rect.h;
    // Each cell draws only the stand on its left edge, which also serves as the right one of the
    // cell before. The last cell has no neighbour, so it adds its own: seven stands for six tabs.
    if (k == pause_tab_count - 1) add_image(cell, sprite_candle_base, {1, 1}, {0.5f, 1});

    // Holds what marks the current tab, so pause_select_tab can show or hide it all with one flag.
    ui_widget* marker = ui_widget::create();
    marker->rect = {0, 0, k_cell_w, k_cell_h};
    marker->visible = 0;
    ui_widget::add_child(cell, marker, ui_child_retain);
    // One flame on each side of the cell. The negative y lifts it from the cell's bottom edge by
    // the height of a stand, so it sits on top of the candle.
    for (f32 ax : {0.0f, 1.0f}) {
      ui_animated_icon* flame = make_animated_icon(sprite_candle_anim_00, 1, 5, 5);
      flame->anchor = {ax, 1};
      flame->pivot = {0.5f, 1};
      flame->rect.x = -1;
      flame->rect.y = -stand_h;
      ui_widget::add_child(marker, flame, ui_child_retain);
    }
    add_image(marker, sprite_cursor_anim_00, {0.5f, 1}, {0.5f, 0});
    g_pause_frame.parts.markers[k] = marker;

    ui_select_label_btn_widget* tab =
        ui_select_label_btn_widget::create({0, 0, 240, 80}, ui_text(k_tabs[k].text), {0, 0, 220, 60});
    tab->anchor = tab->pivot = {0.5f, 0.5f};
    tab->label->set_font_scale(tab->label->font_size * 1.5f);
    tab->select_box->color = {255, 0, 0, 255};
    if (tab->select_box->fill_rect) tab->select_box->fill_rect->color.a = 60;
    if (japanese) {
      tab->normal_font = "Kakou-TitleNormal";
      tab->hovered_font = "Kakou-TitleSelected";
      tab->label->set_font(tab->normal_font);
    }
    ui_widget::add_child(cell, tab, ui_child_retain);
    page1->push_item(tab);
    // The tap is queued and runs at the start of the next frame, so pages do not change while the
    // click is still being handled. A disabled tab gets no callback at all.
    if (pause_shared.tab_enabled[k])
      tab->on_click = [k] { pause_shared.deferred.add([k] { tab_switch(k); }); };
    else
      tab->enabled = 0;
    g_pause_frame.parts.tabs[k] = tab;
  }
  // The shoulder glyphs sit at the outer ends of the bar, on the first and last tab, matching the
  // directions of step_tab.
  add_pad_btn_glyph(glyph_sprite_l, g_pause_frame.parts.tabs.front(), glyph_left,
                    pause_shared.page_glyphs[pause_page_tabs], -20, 10);
  add_pad_btn_glyph(glyph_sprite_r, g_pause_frame.parts.tabs.back(), glyph_right,
                    pause_shared.page_glyphs[pause_page_tabs], 20, 10);
}

void pause_status_menu_frame() {
  // Comes first, so that a tab switch queued by a tap already counts for the focus, glyphs and
  // layout of this same frame.
  pause_shared.deferred.run();
  ui_set_actions(&g_pause_frame.menu.actions);

  const bool pad = menu_joystick_mode();
  if (pad) {
    if (ui_btn_widget* f = focused()) f->state |= btn_state_pad_focus;
    ui_set_cursor(0, 0);
  }
  // Only visible pages are updated; a page shown later gets its glyphs right in the first frame it
  // is visible.
  for (i32 p = 0; p < pause_page_count; ++p) {
    if (!pause_page_visible(p)) continue;
    for (ui_widget* glyph : pause_shared.page_glyphs[p])
      if (glyph) glyph->visible = pad ? 1 : 0;
  }

  ui_widget* window = g_pause_frame.parts.window;
  if (!window || !pause_shared.content_area) return;
  window->rect = menu_viewport_rect();
  pause_shared.content_area->rect = window->rect;
  if (ui_image_widget* bg = g_pause_frame.parts.background)
    bg->scale = bg->image ? ui_cover_scale(bg->image->tex_w, bg->image->tex_h, 1.0f) : 1.0f;
  const f32 fit = ui_scale(1.0f);
  if (ui_image_widget* band = g_pause_frame.parts.bottom_band) {
    // As wide as the viewport, whatever its shape.
    const f32 band_w = band->image ? band->image->tex_w : 0;
    // Dividing by fit cancels the menu's own scale, which would otherwise be applied on top. With
    // a cover scale of 1.5 and a fit of 0.75 the band gets 2, and 2 * 0.75 is 1.5 again. A fit of
    // 0 falls back to 1 instead of dividing by it.
    band->scale = fit > 0 ? ui_cover_scale(band_w, 0, 1.0f) / fit : 1.0f;
    band->visible = 1;
  }

  if (g_pause_frame.parts.resume) {
    swap_resume_images(pad);
    const f32 band_h = g_pause_frame.parts.bottom_band
                           ? g_pause_frame.parts.bottom_band->rect.h * g_pause_frame.parts.bottom_band->scale
                           : 0;
    // Measured from the bottom edge, with y running downwards. For a band 200 high, the pad's
    // arrow has its centre 100 above the edge, in the middle of the band, while the normal button
    // has its bottom 50 below it.
    g_pause_frame.parts.resume->rect.y = band_h * (pad ? -0.5f : 0.25f);
    g_pause_frame.parts.resume->pivot = pad ? nk_vec2(0.5f, 0.5f) : nk_vec2(0.5f, 1.0f);
  }

  menu_layout_frame(window, pause_shared.content_area, fit);
  if (pause_page_visible(pause_page_tabs) && g_pause_frame.parts.header) {
    // The header is drawn scaled, so its width is divided by that scale to span the page: a page
    // 1920 wide at 0.75 needs 2560. It reads the inherited scale and the page's rect, hence its
    // place after the layout.
    const f32 s = g_pause_frame.parts.header->scale * g_pause_frame.parts.header->inherited_scale;
    if (s > 0) g_pause_frame.parts.header->rect.w = pause_shared.pages[pause_page_tabs]->rect.w / s;
  }

  if (pause_shared.tab_enabled[pause_tab_equip]) {
    equip_chooser_frame();
    if (pause_page_visible(pause_page_filter) && pause_shared.equip_filter_dimming &&
        pause_shared.equip_filter_dimming->parent) {
      const ui_widget* parent = pause_shared.equip_filter_dimming->parent;
      // The dimming covers its whole parent, and an inherited scale of 1 keeps that size from
      // being scaled again.
      pause_shared.equip_filter_dimming->rect = {0, 0, parent->rect.w, parent->rect.h};
      pause_shared.equip_filter_dimming->inherited_scale = 1.0f;
    }
  }
  // The per-frame work of a tab runs only if the tab was enabled, as its widgets were not built
  // otherwise.
  if (pause_shared.tab_enabled[pause_tab_spells]) spells_frame();
  if (pause_shared.tab_enabled[pause_tab_relics] && pause_page_visible(pause_page_relics)) relics_frame();
  if (pause_shared.tab_enabled[pause_tab_system]) cloak_preview_frame();
  // The background's own scale already covers the viewport, so the inherited one is set back to 1
  // last, after the layout.
  if (g_pause_frame.parts.background) g_pause_frame.parts.background->inherited_scale = 1.0f;
}

// Also ends the measuring pass, so it must cope with a menu that was only partly built; the
// picture slots may be null.
void pause_status_menu_close() {
  for (ui_image_widget*& img : g_pause_frame.parts.resume_images)
    if (img) ui_release(img);
  // Only after the release above: these are the sole pointers to the retained pictures.
  g_pause_frame.parts = {};
  pause_shared.pages = {};
  pause_shared.page_focus = {};
  pause_shared.input_page = nullptr;
  pause_shared.content_area = nullptr;
  // Both go to -1 so that the next menu's first tab and page count as a change and are really
  // shown.
  pause_shared.current_tab = -1;
  pause_shared.current_page = -1;
  pause_shared.status_value_labels = {};
  pause_system_clear();
  pause_spells_clear();
  for (pad_glyph_list& list : pause_shared.page_glyphs) list.clear();
  // The action table's address was handed out every frame; this withdraws it so that input no
  // longer reaches this menu.
  ui_set_actions(nullptr);
}

// These accessors give null when no menu is open, since the close empties the record; the tab ones
// also give null for an index out of range.
ui_window_widget* pause_status_menu_window() { return g_pause_frame.parts.window; }
ui_btn_widget* pause_resume_button() { return g_pause_frame.parts.resume; }
ui_select_label_btn_widget* pause_tab_button(i32 k) {
  return k >= 0 && k < pause_tab_count ? g_pause_frame.parts.tabs[k] : nullptr;
}
ui_widget* pause_tab_marker(i32 k) {
  return k >= 0 && k < pause_tab_count ? g_pause_frame.parts.markers[k] : nullptr;
}
ui_image_widget* pause_background() { return g_pause_frame.parts.background; }
ui_image_widget* pause_bottom_band() { return g_pause_frame.parts.bottom_band; }
i32 pause_measure_pass_count() { return g_pause_frame.measure_passes; }
