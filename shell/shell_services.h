#pragma once
// What the entry, the frame loop and the boot call of the subsystems around
// them, grouped by the subsystem that answers.
#include "emu/guest_memory.h"

struct ui_widget;

// Screens: the UI text table's start and end.
void ui_text_set_language(i32 language);
void ui_text_shutdown();

// Saves: the card image and the suspend snapshot.
void load_saves();
void term_memory_card();
void write_snapshot();

// Achievements.
void load_achievements();
void install_achievement_hooks();
void term_achievements();
void check_achievements(u32 progress, bool forced);
void save_achievements();

// Play commands and game-event hooks.
void install_game_event_hooks();

// Touch controls and input.
void reset_touch_controls();
void process_joysticks();
// One input pump of a game frame: the pump result (0 go on, 1 quit, 2 in
// the background).
i32 pump_game_input();

// HUD sheets: phase 0 loads, 1 frees, 2 and 3 do nothing.
void game_ui_assets(i32 phase);

// Text and overlays.
void load_fonts();
void free_fonts();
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
