// Sound-bank layout and the tones of the fixture banks.
#include "tools/spk-make/spk_make.h"

#include <cmath>
#include <cstdlib>

#include "klvr/le.h"
#include "tools/vag-encode/vag_encode.h"

// Lays sounds out as a bank in memory, makes sine tones as PCM or as complete VAG sounds, and
// reads the text form of a sound's table fields. The tone encoder takes its samples from the same
// function that callers can use for the raw PCM, so the two agree sample for sample before
// encoding. The argument parser fills in only the fields that are named; the VAG bytes are left to
// the caller.
std::vector<u8> spk_make(const std::vector<spk_sound>& sounds) {
  const size_t n = sounds.size();
  std::vector<u8> out(32 + 32 * n, 0);
  klvr::store_le32(out.data() + 8, static_cast<u32>(n));
  for (size_t i = 0; i < n; ++i) {
    // Pad first, so the size is the aligned start of this sound. With two sounds the first starts
    // at 96; if it is 100 bytes long it ends at 196 and the second starts at 208.
    out.resize((out.size() + 15) & ~size_t{15}, 0);
    // Taken anew for each sound, after the resize, because growing the vector can move its
    // storage.
    u8* e = out.data() + 32 + 32 * i;
    klvr::store_le32(e, static_cast<u32>(out.size()));
    e[8] = sounds[i].priority;
    e[9] = sounds[i].paired ? 1 : 0;
    klvr::store_le16(e + 10, sounds[i].pitch_scale);
    klvr::store_le16(e + 12, static_cast<u16>(sounds[i].volume));
    e[14] = sounds[i].loop;
    out.insert(out.end(), sounds[i].vag.begin(), sounds[i].vag.end());
  }
  return out;
}

std::vector<i16> spk_tone_samples(double hz, u32 count, u32 rate, i16 amplitude) {
  std::vector<i16> pcm(count);
  // Each angle comes from the sample index rather than a running sum, so rounding errors do not
  // build up over a long tone.
  for (u32 i = 0; i < count; ++i)
    pcm[i] = static_cast<i16>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
  return pcm;
}

std::vector<u8> spk_tone_vag(double hz, u32 count, u32 rate, i16 amplitude, long loop_start) {
  const std::vector<i16> pcm = spk_tone_samples(hz, count, rate, amplitude);
  vag_encode_options options;
  options.loop_start = loop_start;
  std::vector<u8> blocks;
  // The blocks are encoded before the header is written because the header needs their total size.
  // A failed encode gives an empty vector.
  if (!vag_encode(pcm.data(), pcm.size(), options, blocks)) return {};
  std::vector<u8> vag;
  vag_append_header(vag, static_cast<u32>(blocks.size()), rate);
  vag.insert(vag.end(), blocks.begin(), blocks.end());
  return vag;
}

bool spk_parse_sound_arg(const std::string& arg, std::string& file, spk_sound& sound) {
  size_t comma = arg.find(',');
  file = arg.substr(0, comma);
  if (file.empty()) return false;
  while (comma != std::string::npos) {
    const size_t next = arg.find(',', comma + 1);
    const std::string field = arg.substr(comma + 1, next == std::string::npos ? next : next - comma - 1);
    comma = next;
    const size_t eq = field.find('=');
    const std::string name = field.substr(0, eq);
    long value = 0;
    if (eq != std::string::npos) {
      char* end = nullptr;
      const std::string text = field.substr(eq + 1);
      value = std::strtol(text.c_str(), &end, 0);
      // The empty test is needed because strtol leaves the end at the terminator for "priority="
      // too. Base 0 also accepts hex, so 0x10 is 16.
      if (text.empty() || *end) return false;
    }
    // Flags must come without a value and the other fields with one: "paired=1" and "volume" both
    // fall through to the failure below.
    if (name == "paired" && eq == std::string::npos) {
      sound.paired = true;
    } else if (name == "loop" && eq == std::string::npos) {
      sound.loop = 1;
    } else if (name == "priority" && eq != std::string::npos && value >= 0 && value <= 255) {
      sound.priority = static_cast<u8>(value);
    } else if (name == "scale" && eq != std::string::npos && value >= 0 && value <= 0xFFFF) {
      sound.pitch_scale = static_cast<u16>(value);
    } else if (name == "volume" && eq != std::string::npos && value >= -32768 && value <= 32767) {
      sound.volume = static_cast<i16>(value);
    } else {
      return false;
    }
  }
  return true;
}
