#pragma once
// What the UI frame and the screen manager use of the application around
// them (the Game shell and the audio): one table of functions that the
// application's start-up installs with `ui_set_host`. Until it does, the defaults of
// ui/default_host.cpp answer: SDL's own event pump, the window's size as
// metrics, no HUD, no touch, no game in play, no menu music.
#include <SDL.h>

#include "klvr/types.h"
#include "ui/pump_result.h"

struct ui_widget;

// The three hooks of one event batch: pre once first, event for every event
// the pump does not handle itself, post once last (its result is the
// pump's).
struct ui_pump_hooks {
  i32 (*pre)(i32 state, void* user);
  i32 (*event)(const SDL_Event* event, void* user);
  i32 (*post)(i32 state, void* user);
};

struct ui_host {
  // The event pump (keeps its state between calls).
  i32 (*pump_input)(const ui_pump_hooks* hooks, void* user);
  // Window rectangle (twice) and display density.
  void (*get_window_metrics)(SDL_Rect* window, SDL_Rect* screen, f32* dpi);
  // Fits the game picture into the window.
  void (*fit_game_viewport)(const SDL_Rect* window, const SDL_Rect* screen, i32 dpi, i32 display_w,
                            i32 display_h);
  // The emulated display's size.
  void (*display_size)(i32* w, i32* h);
  // Builds this frame's HUD widgets as throwaway children of `parent`.
  void (*draw_game_hud)(ui_widget* parent);
  void (*clear_touches)();
  void (*request_skip_frames)(i32 n);
  void (*set_touch_layout)(i32 value);
  // -1 outside play, else the playable character 0-2.
  i32 (*get_player_character)();
  // Rebuilds the time-attack records from the game.
  void (*load_time_attack_records)();
  // Builds the game-state model on first use, then refreshes it.
  void (*refresh_game_state_model)();
  // Menu sounds and menu music.
  void (*preload_menu_sounds)();
  void (*play_menu_music)();
  void (*stop_menu_music)();
  // 1 in the Japanese edition (controller buttons 0 and 1 swap confirm and
  // back).
  i32 (*is_jp_edition)();
  // The effective UI language (0 Japanese, 1 English, ...).
  i32 (*get_language)();
};

// Installs `host` (copied; null entries keep their defaults); null puts
// every default back.
void ui_set_host(const ui_host* host);
const ui_host& ui_get_host();

// The default table.
const ui_host& ui_default_host();
