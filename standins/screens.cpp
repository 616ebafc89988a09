// Stand-ins for the eleven screens until their own units land: each builds
// a black window over the viewport with one empty content widget (the
// parent of the HUD pass) and nothing else.
#include "ui/screen_manager.h"
#include "ui/ui_scale.h"

namespace {

ui_window_widget* standin_window(i32 id, const char* name) {
  ui_window_widget* w = ui_window_widget::create(name);
  w->screen_id = id;
  w->color = {0, 0, 0, 255};
  ui_widget::add_child(w, ui_widget::create(), ui_child_retain);
  w->on_frame = [w] {
    const i32* v = ui_get_viewport();
    w->rect = {static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2] - v[0]),
               static_cast<f32>(v[3] - v[1])};
    w->children.front()->rect = {0, 0, w->rect.w, w->rect.h};
  };
  return w;
}

template <i32 Id>
void standin_screen(screen_event* ev) {
  static const char* const names[ui_screen_count] = {
      "splash",     "terms",        "licences",    "start",       "main_menu", "settings",
      "save_slots", "pause_status", "pause_other", "time_attack", "game",
  };
  if (ev->type == screen_event_enter) ev->window = standin_window(Id, names[Id]);
}

constexpr ui_screen_handler standins[ui_screen_count] = {
    standin_screen<0>, standin_screen<1>, standin_screen<2>,  standin_screen<3>,
    standin_screen<4>, standin_screen<5>, standin_screen<6>,  standin_screen<7>,
    standin_screen<8>, standin_screen<9>, standin_screen<10>,
};

}  // namespace

ui_screen_handler ui_standin_screen_handler(i32 id) {
  return id >= 0 && id < ui_screen_count ? standins[id] : nullptr;
}
