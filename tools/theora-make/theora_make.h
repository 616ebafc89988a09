#pragma once
// Ogg Theora test movies: runs of solid-colour frames of known Y, Cb and
// Cr, encoded with libtheoraenc, with an optional stereo 48000 Hz Vorbis
// tone (tools/ogg-tone), so that what a player shows and plays can be told
// from the numbers that made it.
#include <vector>

#include "klvr/types.h"
#include "tools/ogg-tone/ogg_tone.h"

struct colour_run {
  u8 y, cb, cr;
  i32 frames;
};

struct movie_spec {
  i32 width = 64, height = 32;  // the picture; the coded frame is rounded up to 16
  i32 fps_num = 30, fps_den = 1;
  std::vector<colour_run> runs;
  std::vector<tone_segment> tone;  // empty: no sound stream
};

// The movie as Ogg pages, the streams interleaved by time; false when an
// encoder fails.
bool theora_make(const movie_spec& desc, std::vector<u8>& out);
