#include "ui/ui_host.h"

namespace {

ui_host installed = ui_standin_host();

}  // namespace

void ui_set_host(const ui_host* host) {
  const ui_host& standin = ui_standin_host();
  if (!host) {
    installed = standin;
    return;
  }
  installed = *host;
#define KLVR_KEEP_STANDIN(f) \
  if (!installed.f) installed.f = standin.f;
  KLVR_KEEP_STANDIN(pump_input)
  KLVR_KEEP_STANDIN(get_window_metrics)
  KLVR_KEEP_STANDIN(fit_game_viewport)
  KLVR_KEEP_STANDIN(display_size)
  KLVR_KEEP_STANDIN(draw_game_hud)
  KLVR_KEEP_STANDIN(clear_touches)
  KLVR_KEEP_STANDIN(request_skip_frames)
  KLVR_KEEP_STANDIN(set_touch_layout)
  KLVR_KEEP_STANDIN(get_player_character)
  KLVR_KEEP_STANDIN(load_time_attack_records)
  KLVR_KEEP_STANDIN(refresh_game_state_model)
  KLVR_KEEP_STANDIN(preload_menu_sounds)
  KLVR_KEEP_STANDIN(play_menu_music)
  KLVR_KEEP_STANDIN(stop_menu_music)
#undef KLVR_KEEP_STANDIN
}

const ui_host& ui_get_host() { return installed; }
