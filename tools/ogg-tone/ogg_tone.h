#pragma once
// Ogg Vorbis test sounds: 48000 Hz stereo tone segments of distinct pitch,
// encoded with libvorbisenc, so that where a player is in a sound (and a
// jump of a loop) can be told from what it plays.
#include <vector>

#include "klvr/types.h"

struct tone_segment {
  double seconds;
  double hz;
};

// The PCM of the segments: left at amplitude 9000, right at 4500 a quarter
// period later, the phase running on across segments.
std::vector<i16> tone_pcm(const std::vector<tone_segment>& segments);
// Encodes interleaved stereo 48000 Hz PCM; false when the encoder fails.
bool ogg_encode_stereo(const std::vector<i16>& pcm, std::vector<u8>& out);
