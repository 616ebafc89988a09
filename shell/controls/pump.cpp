// The input pump: one pass over SDL's event queue per frame-loop pass, and
// the in-game handler's three steps.
#include <SDL.h>

#include "platform/platform.h"
#include "shell/achievements/achievements.h"
#include "shell/controls/controls_internal.h"
#include "shell/controls/input.h"
#include "shell/controls/touch_controls.h"
#include "shell/hud/hud.h"
#include "shell/player.h"
#include "shell/saves/snapshot.h"
#include "ui/nav_input.h"

namespace {

i32 g_pump_state = pump_go_on;

pump_services default_services() {
  return {write_snapshot, [] { save_achievements(); }, ui_reset_input, nullptr};
}
pump_services g_services = default_services();

void reset_ui() {
  if (g_services.reset_ui_input) g_services.reset_ui_input();
}

const input_handler k_game_handler = {game_input_pre_frame, game_input_event, game_input_post_frame};

}  // namespace

void set_pump_services(const pump_services& s) {
  const pump_services d = default_services();
  g_services.write_snapshot = s.write_snapshot ? s.write_snapshot : d.write_snapshot;
  g_services.save_achievements = s.save_achievements ? s.save_achievements : d.save_achievements;
  g_services.reset_ui_input = s.reset_ui_input ? s.reset_ui_input : d.reset_ui_input;
  // This call has no default, so it may stay null and is tested where it is used.
  g_services.reopen_audio_device = s.reopen_audio_device;
}

i32 pump_state() { return g_pump_state; }
void set_pump_state(i32 state) { g_pump_state = state; }

// One pass runs pre-frame, a fresh list of visible elements, the queued events and post-frame.
// Post-frame also runs after a quit, and its result is returned but not kept in g_pump_state.
i32 pump_input(const input_handler& handler, void* context) {
  g_pump_state = handler.pre_frame(g_pump_state, context);
  std::vector<i32>& visible = visible_elements();
  visible.clear();
  if (!joystick_mode()) hud_update_visibility(get_touch_layout(true), visible);
  // Raised before the events are read, so that touches stamped in this pass and the post-frame
  // step see the same number.
  ++g_input_frame;
  // SDL_PeepEvents does not gather events itself; without this call the loop would see only what
  // was already queued.
  SDL_PumpEvents();
  if (g_pump_state != pump_quit) {
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) >= 1) {
      platform_map_event(&ev);
      switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: g_pump_state = pump_quit; break;
        case SDL_APP_DIDENTERBACKGROUND:
          g_pump_state = pump_background;
          // Written at once, since a mobile system may end an application in the background
          // without further notice.
          g_services.write_snapshot();
          g_services.save_achievements();
          reset_ui();
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          if (g_services.reopen_audio_device) g_services.reopen_audio_device();
          g_pump_state = pump_go_on;
          reset_ui();
          clear_touches();
          break;
        case SDL_JOYDEVICEADDED:
          // While a controller is in use a new one is ignored, and the
          // event goes no further.
          if (selected_joystick() == -1) {
            process_joysticks();
            reset_ui();
          }
          break;
        case SDL_JOYDEVICEREMOVED:
          // Rescanned whichever device went, as the list and the selection are built anew
          // together.
          process_joysticks();
          reset_ui();
          break;
        default: g_pump_state = handler.event(g_pump_state, &ev, context); break;
      }
      // The breaks above leave only the switch; this one leaves the loop, and later events stay in
      // SDL's queue.
      if (g_pump_state == pump_quit) break;
    }
  }
  return handler.post_frame(g_pump_state, context);
}

const input_handler& game_input_handler() { return k_game_handler; }

i32 pump_game_input() { return pump_input(k_game_handler, nullptr); }

i32 game_input_pre_frame(i32 state, void*) {
  // Done before the events, so a transformation release in this pass is judged by the macros left
  // over from earlier passes.
  note_macro_kinds();
  return state;
}

// Touch, the back key and the controllers change the pad word, never the
// state: a window event after going to the background leaves the pass in
// the background.
i32 game_input_event(i32 state, const SDL_Event* event, void*) {
  if (!event) return state;
  switch (event->type) {
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: joystick_event(*event); break;
    default: touch_controls_event(*event); break;
  }
  return state;
}

i32 game_input_post_frame(i32 state, void*) {
  // On quit the macro queue is not played and the pad word is left alone; in the background both
  // still go on.
  if (state == pump_quit) return state;
  touch_controls_frame();
  return state;
}
