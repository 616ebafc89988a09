#pragma once
// Small builders shared by the audio tests: hand-made VAG blocks and a
// synthesizer that lives for one test.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "audio/sas.h"
#include "klvr/types.h"

// One VAG block from a predictor, a shift, the flags byte and up to 28
// signed 4-bit samples (the rest 0).
inline std::array<u8, 16> vag_block(int predictor, int shift, int flags,
                                    std::initializer_list<int> nibbles = {}) {
  std::array<u8, 16> b{};
  b[0] = static_cast<u8>((predictor << 4) | shift);
  b[1] = static_cast<u8>(flags);
  int i = 0;
  for (int n : nibbles) {
    const u8 v = static_cast<u8>(n & 0xF);
    b[2 + i / 2] |= static_cast<u8>((i & 1) ? (v << 4) : v);
    ++i;
  }
  return b;
}

// A block of 28 equal samples value << (12 - shift) with predictor 0.
inline std::array<u8, 16> vag_const_block(int nibble, int shift, int flags) {
  std::array<u8, 16> b = vag_block(0, shift, flags);
  const u8 v = static_cast<u8>(nibble & 0xF);
  for (int i = 2; i < 16; ++i) b[i] = static_cast<u8>(v | (v << 4));
  return b;
}

inline std::vector<u8> vag_join(std::initializer_list<std::array<u8, 16>> blocks) {
  std::vector<u8> out;
  for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// A synthesizer for the length of one test.
class SasTest : public ::testing::Test {
 protected:
  void SetUp() override { sas_init(); }
  void TearDown() override { sas_shutdown(); }

  // One grain of output, stereo interleaved.
  std::vector<i16> grain() {
    std::vector<i16> out(2048);
    sas_mix(out.data());
    return out;
  }
  static std::vector<i16> left_of(const std::vector<i16>& g) {
    std::vector<i16> l(g.size() / 2);
    for (size_t i = 0; i < l.size(); ++i) l[i] = g[2 * i];
    return l;
  }
  SasVoice& voice(int v) { return g_sas->voices[v]; }
  // Skips the key-on delay and holds the envelope at full gain.
  void hold_full(int v) {
    SasEnvelope& e = *voice(v).envelope;
    e.phase = SAS_PHASE_SUSTAIN;
    e.level = SAS_ENVELOPE_FULL;
    e.sustain_mode = SAS_CURVE_LINEAR_UP;
    e.sustain_rate = 0;
  }
};
