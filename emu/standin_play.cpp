// Stand-in for the play hooks until they land: the skip-frames counter
// and post calls that do nothing.
#include "emu/play_hooks.h"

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
