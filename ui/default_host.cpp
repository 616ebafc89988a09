// What the UI frame uses when no host is installed, or where the host
// leaves an entry empty: SDL's own event pump, the window's size as
// metrics, and no game around the menus.
#include "klvr/language.h"
#include "ui/renderer.h"
#include "ui/ui_host.h"

namespace {

i32 pump_input(const ui_pump_hooks* hooks, void* user) {
  static i32 state = pump_go_on;
  state = hooks->pre(state, user);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT || ev.type == SDL_APP_TERMINATING) {
      state = pump_quit;
      break;
    }
    state = hooks->event(&ev, user);
  }
  return hooks->post(state, user);
}

void get_window_metrics(SDL_Rect* window, SDL_Rect* screen, f32* dpi) {
  int w = 0, h = 0;
  if (SDL_Window* win = ui_renderer_window()) SDL_GetWindowSize(win, &w, &h);
  *window = {0, 0, w, h};
  *screen = *window;
  *dpi = 0.0f;
}

void fit_game_viewport(const SDL_Rect*, const SDL_Rect*, i32, i32, i32) {}
void display_size(i32* w, i32* h) {
  *w = 256;
  *h = 240;
}
void draw_game_hud(ui_widget*) {}
void nothing() {}
void ignore(i32) {}
i32 not_in_play() { return -1; }

i32 other_edition() { return 0; }
// The language that goes with the installed edition.
i32 edition_language() { return ui_get_host().is_jp_edition() ? language_japanese : language_english; }

}  // namespace

const ui_host& ui_default_host() {
  static const ui_host host = {
      pump_input,    get_window_metrics, fit_game_viewport, display_size, draw_game_hud, nothing, ignore,
      ignore,        not_in_play,        nothing,           nothing,      nothing,       nothing, nothing,
      other_edition, edition_language,
  };
  return host;
}
