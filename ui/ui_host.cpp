/*
 * Keeps the installed table of application functions, starting as a copy of the defaults.
 * Installing replaces the whole table and fills its null entries from the defaults, not from the
 * host installed before.
 */
#include "ui/ui_host.h"

namespace {

ui_host installed = ui_default_host();

}  // namespace

void ui_set_host(const ui_host* host) {
  const ui_host& defaults = ui_default_host();
  if (!host) {
    installed = defaults;
    return;
  }
  installed = *host;
// Every function in ui_host needs its line below; without one, a null entry would stay null and
// crash when called.
#define KLVR_KEEP_DEFAULT(f) \
  if (!installed.f) installed.f = defaults.f;
  KLVR_KEEP_DEFAULT(pump_input)
  KLVR_KEEP_DEFAULT(get_window_metrics)
  KLVR_KEEP_DEFAULT(fit_game_viewport)
  KLVR_KEEP_DEFAULT(display_size)
  KLVR_KEEP_DEFAULT(draw_game_hud)
  KLVR_KEEP_DEFAULT(clear_touches)
  KLVR_KEEP_DEFAULT(request_skip_frames)
  KLVR_KEEP_DEFAULT(set_touch_layout)
  KLVR_KEEP_DEFAULT(get_player_character)
  KLVR_KEEP_DEFAULT(load_time_attack_records)
  KLVR_KEEP_DEFAULT(refresh_game_state_model)
  KLVR_KEEP_DEFAULT(preload_menu_sounds)
  KLVR_KEEP_DEFAULT(play_menu_music)
  KLVR_KEEP_DEFAULT(stop_menu_music)
  KLVR_KEEP_DEFAULT(is_jp_edition)
  KLVR_KEEP_DEFAULT(get_language)
#undef KLVR_KEEP_DEFAULT
}

const ui_host& ui_get_host() { return installed; }
