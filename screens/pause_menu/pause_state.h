#pragma once
// The pause and status menu of the main character (screen 7): the state
// its frame and its six tabs share while the one menu instance exists.
//
// The frame (pause_menu.cpp) owns the window, the content area, the page
// table, the focus per page, the pad-glyph lists, the input page, the tab
// bar and the action table; it calls the page builders in a fixed order
// and the per-frame steps each frame. Each tab builds its own page into
// the content area and registers it in the page table, sets its entry of
// the page focus, and appends its structural changes to the deferred list
// (run at the start of the next frame).
//
// All of it is one record, `pause_shared`. Every reference in it is plain
// (not counted): the tree owns the widgets. The entry function clears them
// (`clear_references`) before building and the close callback clears them
// again.
#include <array>

#include "screens/menu_kit.h"
#include "screens/ui_text.h"
#include "shell/menu_model/game_state_model.h"
#include "ui/widgets/core.h"
#include "ui/widgets/label.h"
#include "ui/widgets/label_buttons.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/slot_buttons.h"

// Pages, by layer id; tab k shows page k + 2.
enum pause_page_id : i32 {
  pause_page_background = 0,
  pause_page_tabs = 1,
  pause_page_status = 2,
  pause_page_equip = 3,
  pause_page_spells = 4,
  pause_page_familiars = 5,
  pause_page_relics = 6,
  pause_page_system = 7,
  pause_page_chooser = 8,  // the equipment chooser over the Equip page
  pause_page_filter = 9,   // its filter panel
  pause_page_cloak = 10,   // the cloak colour editor over the System page
  pause_page_count = 14,   // 11-13 are never built
};

// Tabs in tab-bar order.
enum pause_tab_id : i32 {
  pause_tab_status = 0,
  pause_tab_equip = 1,
  pause_tab_spells = 2,
  pause_tab_familiars = 3,
  pause_tab_relics = 4,
  pause_tab_system = 5,
  pause_tab_count = 6,
};

// ---- The state the frame and the tabs share --------------------------------

inline constexpr i32 equip_slot_count = 7;
inline constexpr i32 status_value_label_count = 11;

struct pause_menu_state {
  // The frame's.
  // The page layers by page id (null when not built).
  std::array<ui_layer_widget*, pause_page_count> pages = {};
  // The focused widget of each page, by layer id.
  std::array<ui_btn_widget*, pause_page_count> page_focus = {};
  // Pad-button glyphs per page id: shown while their page is visible, only
  // with a controller. Pages that rebuild their content empty their list.
  std::array<pad_glyph_list, pause_page_count> page_glyphs;
  // The page that takes the direction, confirm and back actions; a panel
  // makes itself the input page while open and hands it back when it closes.
  ui_layer_widget* input_page = nullptr;
  // The layout space every page layer is a child of.
  ui_layout_space_widget* content_area = nullptr;
  // Which tabs can be opened (in tab order), worked out at each entry.
  std::array<u8, pause_tab_count> tab_enabled = {};
  // The selected tab (0-5) and the shown tab page (2-7); -1 none.
  i32 current_tab = -1;
  i32 current_page = -1;
  // Structural changes asked for inside a click (tab switches, opening the
  // chooser, equipping, toggles): run at the start of the next frame.
  deferred_actions deferred;
  // The measuring pass at the first opening per language: while both are
  // set, `pause_status_menu_enter` builds a throwaway window in which only
  // `init_equip_menu`, `init_familiars_menu` and `init_relics_menu` run,
  // and those only measure their shared text scales (then return).
  u8 measure_only = 0;
  u8 measuring = 0;

  // The familiar grid's cell size (button width and height times scale),
  // stored by the familiars tab's measuring and used by the relics grid.
  struct nk_vec2 familiar_cell_size = {0, 0};

  // Owned by the tabs; the frame resets them or acts on them.
  // Equip tab.
  ui_item_slot_btn_widget* equip_edit_button = nullptr;     // the slot whose chooser is open
  ui_item_slot_btn_widget* equip_list_selection = nullptr;  // the highlighted list entry
  i32 equip_edit_slot = -1;                                 // slot being edited, -1 none
  i32 equip_item_filter = -1;                               // hand-item category mask, -1 all
  // The seven slot buttons of the Equip page (the familiars tab updates the
  // two hand buttons).
  std::array<ui_item_slot_btn_widget*, equip_slot_count> equip_slot_buttons = {};
  // The chooser's Filter button (hand slots only, else null) and Cancel
  // button; the filter panel's Back button. The back and fourth-button
  // actions click them.
  ui_valid_btn_widget* equip_filter_button = nullptr;
  ui_valid_btn_widget* equip_cancel_button = nullptr;
  ui_valid_btn_widget* equip_filter_back_button = nullptr;
  // Page 8's dimming rectangle and the container the chooser's content goes
  // into (both made by the frame), and page 9's dimming rectangle (made by
  // the filter panel); the frame stretches the filter's over its page.
  ui_rect_fill* equip_chooser_dimming = nullptr;
  ui_widget* equip_chooser_panel = nullptr;
  ui_rect_fill* equip_filter_dimming = nullptr;
  // The selections of the familiars and relics tabs.
  ui_btn_widget* selected_familiar_button = nullptr;
  ui_btn_widget* selected_relic_button = nullptr;
  // Status tab: the value labels that refresh_stats_panel rewrites after a
  // change of equipment, relic or familiar: condition, HP, MP, HEART, then
  // STR, CON, INT, LCK, ATT R, ATT L, DEF.
  std::array<ui_label_widget*, status_value_label_count> status_value_labels = {};

  // Every widget reference and selection back to its empty value, and the
  // tab and page to none (the entry function, before building); the glyph
  // lists, the enabled tabs, the deferred changes, the measuring flags and
  // the cell size are kept.
  void clear_references();
};
extern pause_menu_state pause_shared;

// The id of the input page (-1 when none).
i32 pause_input_page_id();
// Shows or hides a built page (nothing for a page not built).
void pause_set_page_visible(i32 page, bool visible);
// Whether page p exists and is visible.
bool pause_page_visible(i32 page);

// ---- Shared text scales -------------------------------------------------
// Records of the menu kit's nine (shared_text_scales()); the main menu
// marks them dirty after a language change. Each owner measures its record
// when dirty; the measuring pass then evens them out: the three name
// scales share their smallest (the familiar level scale is kept at most
// that), the three description scales theirs.
shared_text_scale& item_slot_text_scale();  // item slot buttons' names (Equip)
shared_text_scale& item_text_scale();       // the chooser's description (Equip)
shared_text_scale& familiar_name_scale();   // familiar buttons' names
shared_text_scale& familiar_text_scale();   // the familiar description
shared_text_scale& familiar_level_scale();  // familiar buttons' level and experience
shared_text_scale& relic_name_scale();      // relic buttons' names
shared_text_scale& relic_text_scale();      // the relic description

// ---- Page builders (called by the entry function, in this order) ------------
// The building blocks the tab pages share: the page layer `id` in the
// content area (listed in pause_shared.pages), the centred panel of a page
// (pause_panel_rect, anchored and pivoted at its centre), and the Toggle button of the familiars and relics
// pages, which clicks the page's selected button (`*selected`).
inline constexpr struct nk_rect pause_panel_rect = {0, -10, 1380, 750};
inline constexpr ui_text_id pause_toggle_text = txt_toggle;
ui_layer_widget* add_pause_page(i32 id);
ui_widget* add_pause_panel(ui_widget* page);
// The black 220-alpha dimming of a panel page under its panel (its size set
// each frame by the frame).
ui_rect_fill* add_pause_dimming(ui_widget* page);
ui_valid_btn_widget* make_pause_toggle(i32 page, ui_btn_widget* const* selected);

// The Status (page 2), Spells (page 4) and System (pages 7 and 10) tabs'
// builders are in their own headers, the equipment filter panel's (page 9)
// in equip_filter.h.
void init_tabs_menu();       // page 1, the tab bar (frame)
void init_equip_menu();      // page 3 (Equip); measures item_slot_text_scale when dirty
void init_familiars_menu();  // page 5; measures its scales when dirty
void init_relics_menu();     // page 6; measures its scales when dirty

// ---- Per-frame steps (called by the frame callback) -------------------------
void equip_chooser_frame();  // while the Equip tab is enabled
void relics_frame();         // while the Relics tab is enabled and page 6 is visible

// ---- The screen ---------------------------------------------------------
void pause_status_menu_handler(screen_event* event);
ui_window_widget* pause_status_menu_enter();
void pause_status_menu_frame();
void pause_status_menu_close();
// The shown window of screen 7 (null when none).
ui_window_widget* pause_status_menu_window();
// The tab bar's resume button (leaves the menu).
ui_btn_widget* pause_resume_button();
