#pragma once
// The two user volumes that the audio subsystem keeps and its output
// callback reads (0 to 1, default 1.0). Until audio/ lands these come from
// shell/standin_audio_volume.cpp.
#include "klvr/types.h"

// Stores the volume clamped to 0..1; a change of 2^-23 or less is ignored.
void set_music_volume(f32 v);
void set_se_volume(f32 v);
// The stored volume, clamped to 0..1.
f32 get_music_volume();
f32 get_se_volume();
