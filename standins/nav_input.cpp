// Stand-ins for the menus' input hooks until the navigation input lands:
// the GUI input frame and the pointer (mouse and touch, which SDL delivers
// as mouse events); keys and controllers are not read yet.
#include "ui/nav_input.h"
#include "klvr/saturate.h"
#include "ui/screen_manager.h"
#include "ui/ui_host.h"
#include "ui/widget.h"

// Opens Nuklear's input frame, which ui_on_frame_end closes; the events passed to ui_on_event have
// to come between the two. The state is handed back unchanged.
i32 ui_on_frame_begin(i32 state, void*) {
  ui_drain_autorelease_pool();
  if (nk_context* ctx = ui_nk_context()) nk_input_begin(ctx);
  ui_get_host().set_touch_layout(0);
  return state;
}

// Window events are handled even without a Nuklear context, while pointer events are then dropped.
// The result is 0 for every event.
i32 ui_on_event(const SDL_Event* ev, void*) {
  nk_context* ctx = ui_nk_context();
  const ui_host& host = ui_get_host();
  switch (ev->type) {
    case SDL_WINDOWEVENT:
      // Regaining focus refits the viewport too, even if no size change was reported.
      if (ev->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        SDL_Rect window, screen;
        f32 dpi = 0.0f;
        host.get_window_metrics(&window, &screen, &dpi);
        i32 dw = 0, dh = 0;
        host.display_size(&dw, &dh);
        host.fit_game_viewport(&window, &screen, klvr::saturate_cast<i32>(dpi), dw, dh);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!ctx) break;
      const int down = ev->type == SDL_MOUSEBUTTONDOWN;
      // NK_BUTTON_MAX marks a button with no counterpart here, such as SDL_BUTTON_X1. It is
      // Nuklear's button count, so passing it on would index past its button array.
      const nk_buttons b = ev->button.button == SDL_BUTTON_LEFT     ? NK_BUTTON_LEFT
                           : ev->button.button == SDL_BUTTON_MIDDLE ? NK_BUTTON_MIDDLE
                           : ev->button.button == SDL_BUTTON_RIGHT  ? NK_BUTTON_RIGHT
                                                                    : NK_BUTTON_MAX;
      if (b != NK_BUTTON_MAX) nk_input_button(ctx, b, ev->button.x, ev->button.y, down);
      break;
    }
    case SDL_MOUSEMOTION:
      if (ctx) nk_input_motion(ctx, ev->motion.x, ev->motion.y);
      break;
    case SDL_MOUSEWHEEL:
      // Nuklear adds up the scroll within a frame, so several wheel events before the frame ends
      // all count.
      if (ctx) nk_input_scroll(ctx, {static_cast<f32>(ev->wheel.x), static_cast<f32>(ev->wheel.y)});
      break;
    default: break;
  }
  return 0;
}

i32 ui_on_frame_end(i32 state, void*) {
  if (nk_context* ctx = ui_nk_context()) nk_input_end(ctx);
  return state;
}

// The hooks above keep no state of their own between calls.
void ui_reset_input() {}
