// Stand-in for the audio subsystem's user volumes until audio/ lands.
#include <cmath>

#include "shell/audio_volume.h"

namespace {
f32 g_music = 1.0f;
f32 g_se = 1.0f;

f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

void store(f32& slot, f32 v) {
  v = clamp01(v);
  if (std::fabs(v - slot) <= 0x1p-23f) return;
  slot = v;
}
}  // namespace

void set_music_volume(f32 v) { store(g_music, v); }
void set_se_volume(f32 v) { store(g_se, v); }
f32 get_music_volume() { return clamp01(g_music); }
f32 get_se_volume() { return clamp01(g_se); }
