#pragma once
// The overlays over the game picture as the boot and the game screen use
// them: per-play resets, the game's hooks, the ends of a run, and the draw
// pass.
#include "klvr/types.h"

struct ui_widget;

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
