#pragma once
// Reference decodes of the fixture music with vorbisfile's own file
// opening, and the pitch of a stretch of sound.
#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

#include "klvr/types.h"

inline std::string fixture_data_dir() { return std::string(KLVR_BINARY_DIR) + "/fixture-data/"; }
inline std::string fixture_asset(const std::string& rel) { return fixture_data_dir() + "assets/" + rel; }

// Interleaved stereo frames of a file, from seek_seconds (< 0: the start)
// to its end, at most max_frames.
inline std::vector<i16> reference_decode(const std::string& path, double seek_seconds = -1.0,
                                         size_t max_frames = ~size_t{0}) {
  std::vector<i16> out;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  if (seek_seconds >= 0.0 && ov_time_seek(&vf, seek_seconds) != 0) {
    ov_clear(&vf);
    return out;
  }
  char buf[4096];
  int section = 0;
  while (out.size() / 2 < max_frames) {
    const long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (n <= 0) break;
    const i16* s = reinterpret_cast<const i16*>(buf);
    out.insert(out.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  if (out.size() / 2 > max_frames) out.resize(max_frames * 2);
  return out;
}

// The frequency of the left channel over frames [first, first + count), from
// its rising zero crossings.
inline double left_pitch(const std::vector<i16>& s, size_t first, size_t count) {
  int rising = 0;
  for (size_t i = first + 1; i < first + count && i * 2 < s.size(); ++i)
    if (s[(i - 1) * 2] < 0 && s[i * 2] >= 0) ++rising;
  return rising * 48000.0 / static_cast<double>(count);
}
