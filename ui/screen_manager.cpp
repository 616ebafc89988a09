/*
 * Shows one screen at a time and runs the frame that draws it, with the state held in one
 * file-local struct. Opening, switching, pushing and popping only make a window pending;
 * `ui_frame` makes it current, after the menu input pump and before drawing. The current slot, the
 * pending slot and each stack entry own one reference, and a window's close callback runs when the
 * last of these is dropped. `ui_init` sets up the GUI context that the frames draw with, so it has
 * to run before the first `ui_frame`.
 */
#include "ui/screen_manager.h"

#include <cstdio>
#include <list>
#include <utility>

#include "klvr/log.h"
#include "klvr/saturate.h"
#include "ui/nav_input.h"
#include "ui/renderer.h"
#include "ui/ui_host.h"

namespace {

// The screen manager's state. ui_shutdown drops the screens and clears the
// context and the per-frame callback; the handler table, the run state and
// the two flags stay.
struct screen_manager_state {
  ui_screen_handler screen_table[ui_screen_count] = {};
  ui_window_widget* current_screen = nullptr;
  ui_window_widget* pending_screen = nullptr;
  std::list<ui_window_widget*> screen_stack;  // suspended screens, oldest first
  // Borrowed from the renderer, which embeds it; null before `ui_init` and after `ui_shutdown`.
  nk_context* context = nullptr;
  i32 run_state = pump_go_on;
  u8 quit_flag = 0;
  // Stays set until `ui_request_exit(0)`, and raises `quit_flag` at each menu pump meanwhile.
  u8 exit_request = 0;
  ui_frame_fn frame_callback = nullptr;
};
screen_manager_state g_screens;

bool valid_id(i32 id) { return id >= 0 && id < ui_screen_count; }


// The screen release rule: the manager drops its reference. When it held
// the last one (the autorelease pool's count of a window made this frame
// aside), the close callback runs first.
void drop_screen(ui_window_widget* w) {
  if (!w) return;
  // The pool's reference is not an owner. With a count of 2 on an autoreleased window, `held` is
  // 1: this is the last owner, so the close callback runs now although the pool still keeps the
  // memory until it is drained.
  const i32 held = w->refcount - (w->autoreleased ? 1 : 0);
  if (held <= 1 && w->on_close) w->on_close();
  ui_release_child(w);
}

// The window of screen `id` built by its handler; null (logged) when the
// handler gives none or a window without a per-frame callback.
ui_window_widget* build_screen(i32 id) {
  if (!valid_id(id)) {
    log_error("ui_open_screen(): no screen %d", id);
    return nullptr;
  }
  if (!g_screens.screen_table[id]) {
    log_error("ui_open_screen(): screen %d has no handler", id);
    return nullptr;
  }
  // The window starts as null, so a handler that ignores the enter event counts as having returned
  // none.
  screen_event ev = {screen_event_enter, nullptr};
  g_screens.screen_table[id](&ev);
  ui_window_widget* w = ev.window;
  if (!w) {
    log_error("ui_open_screen(): screen %d returned no window", id);
    return nullptr;
  }
  if (!w->on_frame) {
    log_error("ui_open_screen(): screen %d has no per-frame callback", id);
    drop_screen(w);
    return nullptr;
  }
  return w;
}

// Runs while the old screen is still current, so the test below sees which screen is being left.
// Touches are cleared only when the game is entered from another screen; screens other than the
// main menu and the game leave the music as it is.
void apply_music_rule(const ui_window_widget* w) {
  const ui_host& host = ui_get_host();
  if (w->screen_id == ui_screen_main_menu) {
    host.play_menu_music();
  } else if (w->screen_id == ui_screen_game) {
    host.stop_menu_music();
    if (g_screens.current_screen && g_screens.current_screen->screen_id != ui_screen_game) {
      host.clear_touches();
      host.request_skip_frames(9);
    }
  }
}

// Makes `w` pending (retained); a window that was pending already is
// dropped by the release rule, so its close callback runs.
void make_pending(ui_window_widget* w) {
  // Retained before the replaced window is dropped: if both are the same window, its count cannot
  // reach zero in between and its close callback does not run.
  ui_retain(w);
  ui_window_widget* replaced = g_screens.pending_screen;
  g_screens.pending_screen = w;
  ui_reset_input();
  apply_music_rule(w);
  drop_screen(replaced);
}

// The list is moved out first, so a close callback that changes the stack does not disturb the
// loop.
void drop_stack() {
  std::list<ui_window_widget*> list;
  list.swap(g_screens.screen_stack);
  for (ui_window_widget* w : list) drop_screen(w);
}

void send_to_all(i32 type) {
  for (i32 id = 0; id < ui_screen_count; ++id) {
    screen_event ev = {type, nullptr};
    if (g_screens.screen_table[id]) g_screens.screen_table[id](&ev);
  }
}

}  // namespace

ui_window_widget::ui_window_widget(std::string window_name) : name(std::move(window_name)) {
  kind = ui_kind_window;
  nk_flags = NK_WINDOW_NO_SCROLLBAR | NK_WINDOW_BACKGROUND;
  color = {0, 0, 0, 0};
}

// The name and callbacks go first, then the base part with the tree.
ui_window_widget::~ui_window_widget() = default;

ui_window_widget* ui_window_widget::create(const char* name) {
  return ui_new<ui_window_widget>(std::string(name ? name : ""));
}

// The style belongs to the whole context, so the changed fields are saved and put back for the
// windows drawn later. They stay in force while the children are drawn. `nk_end` is called even
// when the window reports nothing to draw, as the GUI library requires.
void ui_window_widget::draw(nk_context* ctx) {
  if (!visible || !ctx) return;
  nk_style_window& style = ctx->style.window;
  const nk_style_item saved_background = style.fixed_background;
  const struct nk_vec2 saved_padding = style.padding;
  const struct nk_vec2 saved_spacing = style.spacing;
  style.fixed_background.type = static_cast<nk_uint>(background_kind);
  style.fixed_background.data.color = effective_color;
  style.padding = {0, 0};
  style.spacing = {0, 0};
  if (nk_begin_titled(ctx, name.c_str(), name.c_str(), bounds, nk_flags)) draw_children(ctx);
  nk_end(ctx);
  style.fixed_background = saved_background;
  style.padding = saved_padding;
  style.spacing = saved_spacing;
}

void ui_set_screen_handler(i32 id, ui_screen_handler h) {
  if (valid_id(id)) g_screens.screen_table[id] = h;
}

ui_screen_handler ui_screen_handler_at(i32 id) { return valid_id(id) ? g_screens.screen_table[id] : nullptr; }

void ui_init(SDL_Window* window) {
  ui_renderer_set_window(window);
  nk_context* ctx = ui_renderer_context();
  const nk_allocator alloc = {{nullptr}, nk_malloc, nk_mfree};
  nk_init(ctx, &alloc, nullptr);
  // Set after `nk_init`, which resets the context and would wipe the callbacks.
  ctx->clip.copy = ui_clipboard_copy;
  ctx->clip.paste = ui_clipboard_paste;
  ctx->clip.userdata = nk_handle_ptr(nullptr);
  ui_renderer_create();
  g_screens.context = ctx;
}

void ui_start(SDL_Window*) {
  const ui_host& host = ui_get_host();
  g_screens.frame_callback = ui_frame;
  SDL_Rect window = {0, 0, 0, 0}, screen = {0, 0, 0, 0};
  f32 dpi = 0.0f;
  host.get_window_metrics(&window, &screen, &dpi);
  i32 display_w = 0, display_h = 0;
  host.display_size(&display_w, &display_h);
  host.fit_game_viewport(&window, &screen, klvr::saturate_cast<i32>(dpi), display_w, display_h);
  // Sent before the first screen is opened, so each handler has had its load event before one is
  // asked to build a window.
  send_to_all(screen_event_load);
  host.preload_menu_sounds();
  // Only makes the splash screen pending; the first `ui_frame` shows it.
  ui_switch_screen(ui_screen_splash);
}

void ui_frame() {
  const ui_host& host = ui_get_host();
  // While the game screen is current the pump is skipped here, and the run state and quit flag
  // keep their last values.
  if (!g_screens.current_screen || g_screens.current_screen->screen_id != ui_screen_game) {
    const ui_pump_hooks hooks = {ui_on_frame_begin, ui_on_event, ui_on_frame_end};
    const i32 result = host.pump_input(&hooks, nullptr);
    g_screens.run_state = result;
    g_screens.quit_flag = (result == pump_quit || g_screens.exit_request) ? 1 : 0;
  }
  // A screen made pending during the pump above takes over in this same frame; one opened from
  // `on_frame` below waits for the next.
  if (g_screens.pending_screen) {
    // A screen that was pushed also has the stack's reference, so its count is at least 2 here and
    // it is suspended without its close callback.
    drop_screen(g_screens.current_screen);
    g_screens.current_screen = g_screens.pending_screen;
    // The reference passes from the pending slot to the current one: retained first, then
    // released, so the count goes from 1 to 2 and back and never reaches zero.
    ui_retain(g_screens.current_screen);
    g_screens.current_screen->inherit_scale = 0;
    ui_release(g_screens.pending_screen);
    g_screens.pending_screen = nullptr;
  }
  if (ui_window_widget* w = g_screens.current_screen) {
    // The callback may open another screen: that changes the pending slot only, so `w` stays
    // current for the rest of the frame.
    if (w->on_frame) w->on_frame();
    if (!w->children.empty()) host.draw_game_hud(w->children.back());
    ui_widget::update_and_draw(w, g_screens.context);
  }
  // Done after the tree is drawn, so widgets still see the last pointer position in the frame of
  // the release, and no position is left hovering in the next one.
  if (g_screens.context && !g_screens.context->input.mouse.buttons[NK_BUTTON_LEFT].down)
    g_screens.context->input.mouse.pos = {0, 0};
  ui_drain_autorelease_pool();
  ui_renderer_render(1);
}

// A window held twice, say as current and on the stack, closes once: the first drop sees 2
// references, the second sees 1 and runs the callback. The trees go before the GUI context, and
// the handlers get the unload event last, when `ui_nk_context` already gives null.
void ui_shutdown() {
  ui_drain_autorelease_pool();
  // Suspended and pending screens go too, so that every close callback runs
  // and no tree outlives the UI.
  drop_stack();
  drop_screen(g_screens.pending_screen);
  g_screens.pending_screen = nullptr;
  drop_screen(g_screens.current_screen);
  g_screens.current_screen = nullptr;
  ui_drain_autorelease_pool();
  if (g_screens.context) nk_free(g_screens.context);
  ui_renderer_destroy();
  ui_renderer_set_window(nullptr);
  g_screens.context = nullptr;
  g_screens.frame_callback = nullptr;
  send_to_all(screen_event_unload);
}

ui_frame_fn ui_frame_callback() { return g_screens.frame_callback; }

void ui_open_screen(i32 id) {
  if (ui_window_widget* w = build_screen(id)) make_pending(w);
}

// The stack is dropped before the new screen is built, so it is gone even if the opening fails;
// the current screen then stays on show.
void ui_switch_screen(i32 id) {
  drop_stack();
  ui_open_screen(id);
}

void ui_push_screen(i32 id) {
  // Built first, so a failure leaves the stack untouched.
  ui_window_widget* w = build_screen(id);
  if (!w) return;
  if (g_screens.current_screen) {
    g_screens.screen_stack.push_back(g_screens.current_screen);
    ui_retain(g_screens.current_screen);
  }
  make_pending(w);
}

void ui_pop_screen() {
  if (g_screens.screen_stack.empty()) {
    log_error("ui_pop_screen(): no suspended screen");
    return;
  }
  ui_window_widget* w = g_screens.screen_stack.back();
  // Made pending while the stack still holds it, then released plainly and not through
  // `drop_screen`: the window is resuming, so its close callback must not run.
  make_pending(w);
  g_screens.screen_stack.pop_back();
  ui_release(w);
}

// `id` is the fallback for an empty stack; otherwise the newest suspended screen returns and `id`
// is ignored.
void ui_back_screen(i32 id) {
  if (g_screens.screen_stack.empty())
    ui_switch_screen(id);
  else
    ui_pop_screen();
}

// The handler builds its window inside `ui_push_screen`, so the records and the state model are
// refreshed before that call.
i32 ui_open_pause_screen() {
  const ui_host& host = ui_get_host();
  const i32 c = host.get_player_character();
  if (c == -1) return 0;
  host.clear_touches();
  if (c != 0) {
    host.load_time_attack_records();
    ui_push_screen(ui_screen_pause_other);
  } else {
    host.refresh_game_state_model();
    host.load_time_attack_records();
    ui_push_screen(ui_screen_pause_status);
  }
  return 1;
}

nk_context* ui_nk_context() { return g_screens.context; }
ui_window_widget* ui_current_screen() { return g_screens.current_screen; }
ui_window_widget* ui_pending_screen() { return g_screens.pending_screen; }
// A copy of the list; the pointers in it carry no reference of their own.
std::vector<ui_window_widget*> ui_screen_stack() {
  return {g_screens.screen_stack.begin(), g_screens.screen_stack.end()};
}
bool ui_in_menus() {
  return !g_screens.current_screen || g_screens.current_screen->screen_id != ui_screen_game;
}

i32 ui_run_state() { return g_screens.run_state; }
void ui_set_run_state(i32 value) { g_screens.run_state = value; }
bool ui_quit_flag() { return g_screens.quit_flag != 0; }
// Only the lowest bit counts: 3 sets the flag, 2 clears it. The next menu pump overwrites it.
void ui_set_quit_flag(i32 value) { g_screens.quit_flag = static_cast<u8>(value & 1); }
void ui_request_exit(i32 value) { g_screens.exit_request = static_cast<u8>(value & 1); }
