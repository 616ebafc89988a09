#pragma once
// The overlays over the game picture as the boot and the game screen use
// them: per-play resets, the game's hooks, the ends of a run, and the draw
// pass.
#include "klvr/types.h"

struct ui_widget;

// Installs the overlays' tables: the text overlays' post calls 226 to 228
// and the corner-box capture for the emulation core, the save prompt's and
// the shop windows' queries for the HUD and the touch controls; and the
// shop and library windows' post calls 231 to 240.
void install_overlay_services();
void install_shop_window_service();

void corner_message_reset();
void save_prompt_reset();
void credits_reset();
void dialogue_reset();
void caption_reset();
void item_popup_reset();
void oyaji_reset();
void corner_message_init();
void save_prompt_install_hooks();
void credits_install_hooks();
void dialogue_install_hooks();
void caption_install_hooks();
void item_popup_install_hooks();
void oyaji_install_hooks();
void save_prompt_shutdown();
void credits_shutdown();
void item_popup_shutdown();
void oyaji_shutdown();
// Adds the overlays' throwaway widgets for this frame to parent; source is
// the shown part of the display {x0, y0, x1, y1} in display pixels.
void draw_game_overlays(ui_widget* parent, const i32 source[4]);

// The game's save system call hides a caption or item popup that has just
// appeared.
void caption_hide();
void item_popup_hide();
// The text of the info line kept over the game (not drawn).
void set_info_text(const char* text);
const char* get_info_text();
// 1 while the game mode that suspends achievements is active.
int achievements_suspended();

// What the shop and library windows give the root: their draw pass and the
// queries the HUD and the touch controls make of them (the root installs
// them with the save prompt's in the shell's tables).
void draw_oyaji_menus(ui_widget* target);
i32 oyaji_list_kind();
i32 oyaji_monster_index();
// Window rectangle {x0, y0, x1, y1} of a shop element (23 to 29, 32, 33).
void oyaji_touch_rect(i32 element, i32 out[4]);
// The arrow point of element 30 or 31 in screen-rectangle pixels (x and y
// may be null); true when the arrow is available.
bool oyaji_quantity_arrow(i32 element, i32* x, i32* y);
// The pulsing highlight colour as R | G << 8 | B << 16 | A << 24.
u32 oyaji_pulse_color();
u32 oyaji_list_touch(i32 mode, i32 x, i32 y);
void oyaji_touch_press(i32 element);
