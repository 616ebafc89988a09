// Stand-in for the play commands and game-event hooks until they land: the
// skip-frames counter, post calls that do nothing, and of the game-event
// hooks only the game's render routines that run natively.
#include "emu/game/render_replace.h"
#include "emu/services/play_hooks.h"
#include "shell/play/play_events.h"

namespace {

i32 g_skip_frames = 0;

bool take_skip_frame(bool take) {
  if (g_skip_frames <= 0) {
    g_skip_frames = 0;
    return false;
  }
  if (take) --g_skip_frames;
  return true;
}

void raise_skip_frames(i32 n) {
  if (g_skip_frames < n) g_skip_frames = n;
}

void post_nothing() {}

const play_hooks_service k_play_hooks = {
    .consume_skip_frame = take_skip_frame,
    .request_skip_frames = raise_skip_frames,
    .post_game = post_nothing,
    .post_filter_man = post_nothing,
};
[[maybe_unused]] const bool k_installed = (set_play_hooks_service(&k_play_hooks), true);

}  // namespace

void install_game_event_hooks() { render_replace_install_hooks(); }
