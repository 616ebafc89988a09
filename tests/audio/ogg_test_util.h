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

// What a reader delivers when it is read as the music thread reads it:
// calls of chunk frames until one gives none. read(buffer, frames) gives
// the frames it delivered.
template <typename Read>
std::vector<i16> read_until_empty(Read read, i32 chunk) {
  std::vector<i16> out;
  std::vector<i16> buf(static_cast<size_t>(chunk) * 2);
  for (;;) {
    const i32 n = read(buf.data(), chunk);
    if (n <= 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n * 2);
  }
  return out;
}

// One call of that reading on vorbisfile's own handle: the request is
// filled by ov_read until it is full or ov_read gives 0 or an error (a
// hole in a damaged stream ends the call, not the stream).
inline i32 vorbisfile_read_frames(OggVorbis_File* vf, i16* buffer, i32 frames) {
  char* out = reinterpret_cast<char*>(buffer);
  const long wanted = static_cast<long>(frames) * 4;
  long done = 0;
  int section = 0;
  while (done < wanted) {
    const long n = ov_read(vf, out + done, static_cast<int>(wanted - done), 0, 2, 1, &section);
    if (n <= 0) break;
    done += n;
  }
  return static_cast<i32>(done / 4);
}

// The frequency of the left channel over frames [first, first + count), from
// its rising zero crossings.
inline double left_pitch(const std::vector<i16>& s, size_t first, size_t count) {
  int rising = 0;
  for (size_t i = first + 1; i < first + count && i * 2 < s.size(); ++i)
    if (s[(i - 1) * 2] < 0 && s[i * 2] >= 0) ++rising;
  return rising * 48000.0 / static_cast<double>(count);
}
