// Stand-in for the play commands and game-event hooks until they land: the
// skip-frames counter, post calls that do nothing, and of the game-event
// hooks only the game's render routines that run natively.
#include "emu/game/render_replace.h"
#include "emu/services/play_hooks.h"
#include "shell/play/play_events.h"

namespace {
i32 g_skip_frames = 0;
}

bool consume_skip_frame(bool take) {
  if (g_skip_frames <= 0) {
    g_skip_frames = 0;
    return false;
  }
  if (take) --g_skip_frames;
  return true;
}

void request_skip_frames(i32 n) {
  if (g_skip_frames < n) g_skip_frames = n;
}

void post_game() {}
void post_filter_man() {}

void install_game_event_hooks() { render_replace_install_hooks(); }
