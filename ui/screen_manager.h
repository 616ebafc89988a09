#pragma once
// The screen manager and the UI frame: a table of eleven screen handlers,
// the screen being shown, the one that takes over at the next frame and a
// stack of suspended screens; `ui_frame`, the per-frame callback of the
// frame loop, which pumps input in the menus, swaps screens, runs the
// screen's per-frame callback, the HUD pass and the widget tree, frees the
// frame's throwaway widgets and renders. Main thread only.
#include <SDL.h>

#include <functional>
#include <string>

#include "ui/widget.h"

enum ui_screen_id : i32 {
  ui_screen_splash = 0,
  ui_screen_terms = 1,
  ui_screen_licences = 2,
  ui_screen_start = 3,
  ui_screen_main_menu = 4,
  ui_screen_settings = 5,
  ui_screen_save_slots = 6,
  ui_screen_pause_status = 7,
  ui_screen_pause_other = 8,
  ui_screen_time_attack = 9,
  ui_screen_game = 10,
  ui_screen_count = 11,
};

enum screen_event_type : i32 {
  screen_event_load = 0,    // once to every handler at start-up
  screen_event_enter = 1,   // build the window tree and return it
  screen_event_unload = 4,  // once to every handler at shut-down
};

// The root of every screen: a GUI window over the screen's tree.
struct ui_window_widget : ui_widget {
  std::function<void()> on_close;  // once, when the screen is closed for good
  std::function<void()> on_frame;  // every frame while current, before drawing
  i32 screen_id = -1;
  i32 background_kind = NK_STYLE_ITEM_COLOR;
  std::string name;  // GUI window name and title

  explicit ui_window_widget(std::string window_name);
  ~ui_window_widget() override;
  void draw(nk_context* ctx) override;

  static ui_window_widget* create(const char* name);
};

struct screen_event {
  i32 type;                  // screen_event_type
  ui_window_widget* window;  // enter: written by the handler
};

using ui_screen_handler = void (*)(screen_event* event);

// Registers the handler of screen `id` (0-10); null takes it away (the
// screen can then not be opened). Called by the application before
// `ui_start`.
void ui_set_screen_handler(i32 id, ui_screen_handler handler);
ui_screen_handler ui_screen_handler_at(i32 id);

// Once, before the guest boots: the GUI context, clipboard callbacks and
// the renderer for `window`.
void ui_init(SDL_Window* window);
// Installs the frame callback, fits the game viewport, sends the load
// event to every handler, preloads the menu sounds and switches to screen 0.
void ui_start(SDL_Window* window);
// The per-frame callback.
void ui_frame();
// Drops every screen, frees the GUI context and the renderer, sends the
// unload event to every handler.
void ui_shutdown();

// The callback the frame loop calls each frame (ui_frame after ui_start).
using ui_frame_fn = void (*)();
ui_frame_fn ui_frame_callback();

void ui_open_screen(i32 id);
void ui_switch_screen(i32 id);
void ui_push_screen(i32 id);
void ui_pop_screen();
void ui_back_screen(i32 id);
// 1 when a pause screen was opened, 0 outside play.
i32 ui_open_pause_screen();

nk_context* ui_nk_context();
ui_window_widget* ui_current_screen();
ui_window_widget* ui_pending_screen();
// The suspended screens, front (oldest) first.
std::vector<ui_window_widget*> ui_screen_stack();
bool ui_in_menus();

i32 ui_run_state();
void ui_set_run_state(i32 value);
bool ui_quit_flag();
void ui_set_quit_flag(i32 value);
void ui_request_exit(i32 value);
