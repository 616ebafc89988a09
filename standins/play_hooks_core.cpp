// The play hooks for the emulation core without the shell (tools, core
// tests): the skip-frames counter, and post calls that do nothing. The
// shell's play commands bring their own.
#include "standins/play_hooks_core.h"

#include "emu/services/play_hooks.h"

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

constexpr play_hooks_service k_play_hooks = {
    .consume_skip_frame = take_skip_frame,
    .request_skip_frames = raise_skip_frames,
    .post_game = post_nothing,
    .post_filter_man = post_nothing,
};
static_assert(every_field_set(k_play_hooks));
}  // namespace

void install_play_hooks_standin() { set_play_hooks_service(&k_play_hooks); }
