#pragma once
// The two user volumes that the audio subsystem keeps and its output
// callback reads (0 to 1, default 1.0).
#include "audio/audio_output.h"
