#pragma once
// The in-game HUD as the input pump and the touch controls use it: the
// in-game UI sheets, the on-screen rectangles and sprites of the touch
// elements (ids 0 to 37), the touch mask, and the per-frame visibility of
// the elements for the current touch layout.
#include <vector>

#include "klvr/types.h"

// The HUD element ids. Elements without a sprite or a row (21, 22) are
// never shown or hit; 37 stands for the controller's pseudo-touch.
enum hud_element : i32 {
  hud_dpad = 0,
  hud_map = 1,
  hud_pause = 2,
  hud_jump = 3,
  hud_attack_connector = 4,
  hud_right_attack = 5,
  hud_left_attack = 6,
  hud_backdash = 7,
  hud_transform = 8,
  hud_spell = 9,
  hud_transform_choices = 10,
  hud_spell_choices = 11,
  hud_left_shoulder = 12,
  hud_right_shoulder = 13,
  hud_save_yes = 14,
  hud_save_no = 15,
  hud_save_tap_anywhere = 16,
  hud_controller_icon = 17,
  hud_touch_icon = 18,
  hud_screen_start = 19,
  hud_screen_select = 20,
  hud_unused_21 = 21,
  hud_unused_22 = 22,
  hud_shop_entry_first = 23,
  hud_shop_entry_last = 29,
  hud_quantity_minus = 30,
  hud_quantity_plus = 31,
  hud_shop_list = 32,
  hud_shop_confirm = 33,
  hud_enemy_page_previous = 34,
  hud_enemy_page_next = 35,
  hud_screen_back = 36,
  hud_controller_touch = 37,
  hud_element_count = 38,
};

// The in-game UI sheets: phase 0 loads, 1 frees, 2 and 3 do nothing.
void game_ui_assets(i32 phase);

// The element's rectangle {x0, y0, x1, y1} on screen for these flags
// (direction nibble of the d-pad, 0x40 with a slot for the radial choices
// of elements 8 and 9), relative to the screen rectangle's corner when
// `relative` is set, else in window pixels. Empty for an element that has
// no place.
void hud_element_rect(i32 element, i32 flags, bool relative, i32 out[4]);
// The element's source rectangle {x0, y0, x1, y1} in the controls sheet.
void hud_element_sprite(i32 element, i32 flags, i32 out[4]);
// The touch mask at a point of the controls sheet: true where a touch
// counts (every point while no mask is loaded).
bool hud_mask_hit(i32 x, i32 y);
// One frame's visibility for the touch layout: every element row's visible
// flag and fade, and the shown element ids appended to `visible` in table
// order.
void hud_update_visibility(i32 layout, std::vector<i32>& visible);
// Every element row's fade to 0 and visible flag off.
void hud_reset_elements();
// Starts the indicator that tells whether a controller or touch is in use.
void hud_start_mode_indicator();

// The row's fade of an element whose row keeps one, else 0.
f32 hud_element_fade(i32 element);
// The touch mask lives with the game screen, which installs its query
// here while it holds the mask (nullptr removes it).
void hud_set_mask_query(bool (*hit)(i32 x, i32 y));

// Entries of the texture set "game_bucket" by sheet: 0 the controls sheet,
// 1 the 16 x 16 item icons, 2 the 32 x 32 icons, 3 the dialog frame
// pieces. The entry index that loading gave (0, no texture, before).
inline constexpr const char* game_sheet_names[4] = {"ui/game/ctrl_sheet.png", "ui/game/weapons.png",
                                                    "ui/game/icons.png", "ui/game/dialogs.png"};
u32 game_sheet_index(i32 sheet);

// What the HUD asks of the save prompt and of the shop and library
// windows, which lie in a layer above: the overlays install the table.
// While none is installed their elements are hidden and have no place.
struct hud_overlay_service {
  i32 (*save_prompt_kind)();
  // Window rectangle {x0, y0, x1, y1} of element 14 or 15.
  void (*save_prompt_button_rect)(i32 element, i32 out[4]);
  i32 (*oyaji_list_kind)();
  i32 (*oyaji_monster_index)();
  // Window rectangle of a shop element (23 to 29, 32, 33).
  void (*oyaji_touch_rect)(i32 element, i32 out[4]);
  // The arrow point of element 30 or 31 in screen-rectangle pixels; true
  // when the arrow is available.
  bool (*oyaji_quantity_arrow)(i32 element, i32* x, i32* y);
  // The pulsing colour of the shop highlight.
  u32 (*oyaji_pulse_color)();
};
void set_hud_overlay_service(const hud_overlay_service* service);
const hud_overlay_service* installed_hud_overlay_service();

// The game screen's display mode (initially 2); a value above 3 is not
// stored.
i32 get_display_mode();
void set_display_mode(i32 mode);
