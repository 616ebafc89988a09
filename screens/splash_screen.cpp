/*
 * Shows the splash picture over a fading background and then switches to the next screen by
 * itself. Entering resets g_splash and binds the held buttons; the frame function does the rest,
 * working out the time passed from a start tick. Skipping ahead moves that start tick back, so the
 * fade, the switch and splash_screen_elapsed all follow from one number.
 */
#include "screens/splash_screen.h"

#include <cmath>

#include "screens/main_menu.h"
#include "screens/menu_kit.h"
#include "shell/config.h"
#include "shell/language_setting.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/ui_scale.h"
#include "ui/widgets/core.h"

namespace {

constexpr f64 k_duration_ms = 5000.0;
constexpr u32 k_advance_ms = 30;

struct splash_state {
  ui_window_widget* window = nullptr;
  ui_layout_space_widget* space = nullptr;
  ui_image_widget* picture = nullptr;
  u32 start = 0;
  u8 started = 0;
};

splash_state g_splash;
menu_screen_state g_menu;

// Unsigned arithmetic makes a start near zero harmless: start 10 becomes 10 - 30 wrapped, and at
// tick 20 the difference is still 40.
void advance() { g_splash.start -= k_advance_ms; }

}  // namespace

void splash_screen_handler(screen_event* event) {
  if (event->type == screen_event_enter) event->window = splash_screen_enter();
}

ui_window_widget* splash_screen_enter() {
  update_valid_btn_text_scale();
  g_splash = {};
  g_menu.reset();
  ui_window_widget* window =
      make_menu_window("Splash Screen", 0, splash_screen_frame, &g_splash.window, splash_screen_close);
  window->color = {182, 0, 20, 255};
  ui_layout_space_widget* space = add_menu_space(window);
  ui_image_widget* picture = add_menu_background(space, sprite_splash);
  g_menu.actions[ui_action_confirm_held] = advance;
  g_menu.actions[ui_action_back_held] = advance;
  g_splash.window = window;
  g_splash.space = space;
  g_splash.picture = picture;
  return window;
}

void splash_screen_frame() {
  ui_set_actions(&g_menu.actions);
  if (menu_joystick_mode()) ui_set_cursor(0, 0);
  // The clock starts at the first frame, so time spent between entering and drawing doesn't
  // shorten the splash.
  if (!g_splash.started) {
    g_splash.start = menu_ticks();
    g_splash.started = 1;
  } else if (nk_context* ctx = ui_nk_context()) {
    // A pointer at 0, 0, where joystick mode puts the cursor above, doesn't count as a touch.
    const struct nk_vec2 pos = ctx->input.mouse.pos;
    if (pos.x != 0 && pos.y != 0 && nk_input_is_mouse_down(&ctx->input, NK_BUTTON_LEFT)) advance();
  }
  const f64 t = static_cast<u32>(menu_ticks() - g_splash.start) / k_duration_ms;
  if (t > 1) {
    ui_switch_screen(config_flag_clear(static_cast<u32>(get_language())) ? 1 : 3);
    return;
  }
  ui_window_widget* window = g_splash.window;
  if (!window || !g_splash.space) return;
  window->rect = menu_viewport_rect();
  g_splash.space->rect = window->rect;
  // u runs 1, 0, 1 as t runs 0, 0.5, 1, so the colour goes from 255, 255, 255 to 182, 20, 0 and
  // back.
  const f64 u = 1.0 - std::sin(M_PI * t);
  window->color.r = static_cast<nk_byte>(182 + 73 * u);
  window->color.g = static_cast<nk_byte>(20 + 235 * u);
  window->color.b = static_cast<nk_byte>(255 * u);
  const f32 s = ui_scale(1.0f);
  for (ui_widget* child : g_splash.space->children) {
    child->inherited_scale = s;
    child->inherit_scale = 0;
  }
}

void splash_screen_close() {
  ui_unload_sprite(sprite_splash);
  g_splash = {};
  ui_set_actions(nullptr);
}

u32 splash_screen_elapsed() { return g_splash.started ? menu_ticks() - g_splash.start : 0; }
