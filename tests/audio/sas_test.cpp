// The voice synthesizer: envelope curves and timeline, register decoding,
// note pitches, resampling, key on and off, end flags and its checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "audio/sas.h"
#include "audio_test_util.h"
#include "support/stdout_capture.h"

namespace {

// ---- envelope ----

struct CurveCase {
  const char* name;
  i32 mode, rate;
  i64 level, expected;
};
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

const CurveCase kCurveCases[] = {
    {"linear_up", 0, 5, 100, 105},
    {"linear_down", 1, 5, 100, 95},
    {"bent_up_below_knee", 2, 100, 0x30000000, 0x30000064},
    {"bent_up_above_knee_quarter_truncates", 2, -7, 0x30000001, 0x30000000},
    // t = -10, t + 3 < 0 so q = -4; -(q >> 2) = +1; (0x20000000 * -10) >> 32 = -2.
    {"exp_down_negative_rate", 3, -10, 0x20000000, 0x1FFFFFFF},
    {"exp_down_full_rate_halves", 3, 0x7FFFFFFF, 0x40000000, 0x20000001},
    // (0x40000000 * 0x10000000) >> 32 + 0x4000.
    {"exp_up", 4, 0x10000000, 0, 0x4004000},
    {"direct", 5, 1234, 99, 1234},
};

class EnvelopeCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EnvelopeCurve, StepsTheLevel) {
  const CurveCase& c = GetParam();
  SasEnvelope e;
  e.level = c.level;
  e.apply_curve(c.mode, c.rate);
  EXPECT_EQ(e.level, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeCurve, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Envelope, UnknownCurveModeLeavesLevelAndSaysSo) {
  SasEnvelope e;
  e.level = 777;
  test_output::stdout_capture printed;
  e.apply_curve(6, 100);
  EXPECT_EQ(printed.take(), "[SAS_ASSERT]: false\nUnsopported Curve Mode\n\n");
  EXPECT_EQ(e.level, 777);
}

// A held note whose sustain rises linearly stays at full however long it is
// held; a change to an exponential curve while it is held (a new sustain
// curve, or the key-off into an exponential release) fades it to 0, from
// full and from a level set far past it alike.
TEST(Envelope, HeldRisingNoteFadesAfterAChangeToAnExponentialCurve) {
  struct row {
    const char* name;
    i32 phase, mode, rate;
    i32 end_phase;
    i64 level_at_change;  // 0: as the hold left it
  } rows[] = {
      {"sustain curve changed to exponential down", SAS_PHASE_SUSTAIN, SAS_CURVE_EXPONENTIAL_DOWN, 0x08000000,
       SAS_PHASE_RELEASE, 0},
      {"key-off into an exponential release", SAS_PHASE_RELEASE, SAS_CURVE_EXPONENTIAL_DOWN, 0x08000000,
       SAS_PHASE_OFF, 0},
      {"exponential release from far past full", SAS_PHASE_RELEASE, SAS_CURVE_EXPONENTIAL_DOWN, 0x08000000,
       SAS_PHASE_OFF, 1000 * SAS_ENVELOPE_FULL},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    SasEnvelope e;
    e.phase = SAS_PHASE_SUSTAIN;
    e.sustain_mode = SAS_CURVE_LINEAR_UP;
    e.sustain_rate = 0x7FFFFFFF;
    e.level = SAS_ENVELOPE_FULL - 1;
    for (int i = 0; i < 2000000; ++i) e.step();  // about 40 s held
    ASSERT_EQ(e.level, SAS_ENVELOPE_FULL);
    ASSERT_EQ(e.phase, SAS_PHASE_SUSTAIN);
    EXPECT_EQ(e.gain(), 32768);
    if (r.level_at_change) e.level = r.level_at_change;
    e.phase = r.phase;
    if (r.phase == SAS_PHASE_SUSTAIN) {
      e.sustain_mode = r.mode;
      e.sustain_rate = r.rate;
    } else {
      e.release_mode = r.mode;
      e.release_rate = r.rate;
    }
    int steps = 0;
    while (e.phase != r.end_phase && steps < 48000 * 10) {
      e.step();
      ++steps;
    }
    EXPECT_EQ(e.phase, r.end_phase) << "no fade in 10 s";
    EXPECT_EQ(e.level, 0);
  }
  // The rising curve towards full starts from full, too.
  SasEnvelope up;
  up.level = 1000 * SAS_ENVELOPE_FULL;
  up.apply_curve(SAS_CURVE_EXPONENTIAL_UP, 0x7FFFFFFF);
  EXPECT_EQ(up.level, SAS_ENVELOPE_FULL + 0x4000);
}

// A voice held for days: the rising curves stop at full wherever the level
// stands, also next to the limit of its 64 bits.
TEST(Envelope, ARisingCurveStopsAtFullEvenNextToTheLimit) {
  constexpr i64 k_max = std::numeric_limits<i64>::max();
  struct row {
    const char* name;
    i32 mode, rate;
    i64 level;
  } rows[] = {
      {"default sustain one step below full", SAS_CURVE_LINEAR_UP, 0x1C000000, SAS_ENVELOPE_FULL - 1},
      {"default sustain at full", SAS_CURVE_LINEAR_UP, 0x1C000000, SAS_ENVELOPE_FULL},
      {"default sustain one step from the limit", SAS_CURVE_LINEAR_UP, 0x1C000000, k_max - 0x1C000000 + 1},
      {"fastest linear rise at the limit", SAS_CURVE_LINEAR_UP, 0x7FFFFFFF, k_max},
      {"bent rise below the knee", SAS_CURVE_BENT_UP, 0x1C000000, 0x30000000},
      {"bent rise one step from the limit", SAS_CURVE_BENT_UP, 0x7FFFFFFF, k_max - 0x7FFFFFFF / 4 + 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    SasEnvelope e;
    e.phase = SAS_PHASE_SUSTAIN;
    e.sustain_mode = r.mode;
    e.sustain_rate = r.rate;
    e.level = r.level;
    e.step();
    EXPECT_EQ(e.level, SAS_ENVELOPE_FULL);
    EXPECT_EQ(e.phase, SAS_PHASE_SUSTAIN);
    EXPECT_EQ(e.gain(), 32768);
  }
}

// The registers (0, 0) of every sound-effect voice: full after three
// attack steps, halving decay down to the sustain level, linear rise in
// sustain up to full, held there, and after key-off four linear release
// steps to 0.
TEST(Envelope, TimelineOfTheDefaultRegisters) {
  SasEnvelope e;
  sas_adsr_from_registers(e, 0, 0);
  e.phase = SAS_PHASE_KEY_ON;
  e.level = 5;
  struct Step {
    i32 phase;
    i64 level;
  };
  std::vector<Step> expected = {{SAS_PHASE_KEY_ON_DELAY, 0}};
  for (int i = 1; i <= 30; ++i) expected.push_back({SAS_PHASE_KEY_ON_DELAY, i});
  const std::vector<Step> rest = {
      {SAS_PHASE_ATTACK, 0},           {SAS_PHASE_ATTACK, 0x1C000000},  {SAS_PHASE_ATTACK, 0x38000000},
      {SAS_PHASE_DECAY, 0x40000000},   {SAS_PHASE_DECAY, 0x20000001},   {SAS_PHASE_DECAY, 0x10000001},
      {SAS_PHASE_DECAY, 0x08000001},   {SAS_PHASE_DECAY, 0x04000001},   {SAS_PHASE_SUSTAIN, 0x02000001},
      {SAS_PHASE_SUSTAIN, 0x1E000001}, {SAS_PHASE_SUSTAIN, 0x3A000001}, {SAS_PHASE_SUSTAIN, 0x40000000},
      {SAS_PHASE_SUSTAIN, 0x40000000},
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  for (size_t i = 0; i < expected.size(); ++i) {
    e.step();
    ASSERT_EQ(e.phase, expected[i].phase) << "step " << i + 1;
    ASSERT_EQ(e.level, expected[i].level) << "step " << i + 1;
  }
  // Key-off: level limited to full, then 0x10000000 down per step.
  e.level = std::min<i64>(e.level, SAS_ENVELOPE_FULL);
  e.phase = SAS_PHASE_RELEASE;
  const Step after_off[] = {{SAS_PHASE_RELEASE, 0x30000000},
                            {SAS_PHASE_RELEASE, 0x20000000},
                            {SAS_PHASE_RELEASE, 0x10000000},
                            {SAS_PHASE_OFF, 0},
                            {SAS_PHASE_OFF, 0}};
  for (const Step& s : after_off) {
    e.step();
    EXPECT_EQ(e.phase, s.phase);
    EXPECT_EQ(e.level, s.level);
  }
}

struct RegisterCase {
  const char* name;
  u16 a, b;
  SasEnvelope expected;  // rates, modes and sustain level only
};
void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.name; }

SasEnvelope env(i32 ar, i32 am, i32 dr, i32 dm, i32 sl, i32 sr, i32 sm, i32 rr, i32 rm) {
  SasEnvelope e;
  e.attack_rate = ar;
  e.attack_mode = am;
  e.decay_rate = dr;
  e.decay_mode = dm;
  e.sustain_level = sl;
  e.sustain_rate = sr;
  e.sustain_mode = sm;
  e.release_rate = rr;
  e.release_mode = rm;
  return e;
}

const RegisterCase kRegisterCases[] = {
    {"zero", 0, 0, env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0x10000000, 1)},
    // attack (2 << 26 ^ 0x1C000000) >> 2; decay 0x80000000 >> 3; sustain level 5.
    {"attack_decay_sustain_level", 0x0A35, 0,
     env(0x5000000, 0, 0x10000000, 3, 0x18000000, 0x1C000000, 0, 0x10000000, 1)},
    {"attack_off_and_bent_mode", 0xFF00, 0,
     env(0, 2, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0x10000000, 1)},
    // Both top bits of b: the 24-bit form, sustain mode 3.
    {"sustain_top_bits", 0, 0xC000,
     env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x7000000, 3, 0x10000000, 1)},
    {"sustain_off", 0, 0x1FC0, env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0, 0, 0x10000000, 1)},
    {"release_31_linear", 0, 0x001F, env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0, 1)},
    {"release_31_exponential", 0, 0x003F, env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0, 3)},
    {"release_exponential_0", 0, 0x0020,
     env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0x7FFFFFFF, 3)},
    {"release_exponential_4", 0, 0x0024,
     env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0x8000000, 3)},
    {"release_linear_30", 0, 0x001E,
     env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0x40000000, 1)},
    {"release_linear_29", 0, 0x001D, env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 1, 1)},
    {"release_linear_4", 0, 0x0004,
     env(0x1C000000, 0, 0x7FFFFFFF, 3, 0x4000000, 0x1C000000, 0, 0x1000000, 1)},
};

class EnvelopeRegisters : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(EnvelopeRegisters, Decode) {
  const RegisterCase& c = GetParam();
  SasEnvelope e;
  sas_adsr_from_registers(e, c.a, c.b);
  EXPECT_EQ(e.attack_rate, c.expected.attack_rate);
  EXPECT_EQ(e.attack_mode, c.expected.attack_mode);
  EXPECT_EQ(e.decay_rate, c.expected.decay_rate);
  EXPECT_EQ(e.decay_mode, c.expected.decay_mode);
  EXPECT_EQ(e.sustain_level, c.expected.sustain_level);
  EXPECT_EQ(e.sustain_rate, c.expected.sustain_rate);
  EXPECT_EQ(e.sustain_mode, c.expected.sustain_mode);
  EXPECT_EQ(e.release_rate, c.expected.release_rate);
  EXPECT_EQ(e.release_mode, c.expected.release_mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeRegisters, ::testing::ValuesIn(kRegisterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pitch ----

struct PitchCase {
  const char* name;
  i32 center;
  i16 fine1;
  i32 note;
  i16 fine2;
  u32 expected;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

const PitchCase kPitchCases[] = {
    {"note60_is_unity", 60, 0, 60, 0, 4096},
    {"note72_octave_up", 60, 0, 72, 0, 8192},
    {"note48_octave_down", 60, 0, 48, 0, 2048},
    // (34716 * 32768) >> 16 = 17358, then (17358 + 2) >> 2.
    {"note61_semitone", 60, 0, 61, 0, 4340},
    // Fine steps: table[13] = 32782 -> 16391 -> 4098; table[76] = 33728 -> 4216.
    {"fine_one_step", 60, 0, 60, 1, 4098},
    {"fine_half_semitone", 60, 64, 60, 0, 4216},
    {"fines_add", 60, 32, 60, 32, 4216},
    // -1 borrows a semitone: (61857 * 34700) >> 16 = 32752, (32752 + 4) >> 3.
    {"fine_minus_one", 60, -1, 60, 0, 4094},
    {"fine_minus_128_is_a_semitone_down", 60, -128, 61, 0, 4096},
    // From note 84 the octave is not doubled any more.
    {"note84_no_doubling", 60, 0, 84, 0, 16384},
    {"note96_no_doubling", 60, 0, 96, 0, 16384},
    {"far_below_is_zero", 60, 0, -100000, 0, 0},
};

class NotePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(NotePitch, MatchesTheTables) {
  const PitchCase& c = GetParam();
  EXPECT_EQ(sas_note_to_pitch(c.center, c.fine1, c.note, c.fine2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotePitch, ::testing::ValuesIn(kPitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PitchTable, IsFloorOfPowersOfTwo) {
  for (int k = 0; k < 12; ++k)
    EXPECT_EQ(sas_pitch_table[k], static_cast<u16>(std::floor(32768.0 * std::exp2(k / 12.0))));
  for (int k = 0; k < 128; ++k)
    EXPECT_EQ(sas_pitch_table[12 + k], static_cast<u16>(std::floor(32768.0 * std::exp2(k / 1536.0))));
}

// ---- voices ----

// A looping sample of constant 16384 (predictor 0, shift 0, nibble 4).
const std::vector<u8> kConstLoop = vag_join({vag_const_block(4, 0, 6), vag_const_block(4, 0, 3)});

TEST_F(SasTest, KeyOnTimelineAndKeyOff) {
  sas_set_adsr(0, 0, 0);
  sas_set_voice(0, kConstLoop.data(), static_cast<i32>(kConstLoop.size()), 1);
  sas_set_pitch(0, 4096);
  sas_key_on(0);
  std::vector<i16> l = left_of(grain());
  // 33 frames skipped, one key-on step, 31 delay steps, then the attack
  // starts at level 0: frames 0..65 are silent.
  for (int j = 0; j <= 65; ++j) ASSERT_EQ(l[j], 0) << j;
  // v = 16384 x 4095 >> 12 = 16380 at gains 14336, 28672, 32768.
  EXPECT_EQ(l[66], 7166);
  EXPECT_EQ(l[67], 14333);
  EXPECT_EQ(l[68], 16380);
  EXPECT_EQ(l[69], 8190);     // decay halves
  EXPECT_EQ(l[1023], 16380);  // sustain holds full gain
  EXPECT_EQ(sas_get_end_flags() & 1u, 0u);

  l = left_of(grain());
  EXPECT_EQ(l[0], 16380);
  EXPECT_EQ(l[1023], 16380);

  sas_key_off(0);
  l = left_of(grain());
  EXPECT_EQ(l[0], 16380);
  EXPECT_EQ(l[1], 12285);
  EXPECT_EQ(l[2], 8190);
  EXPECT_EQ(l[3], 4095);
  for (int j = 4; j < 1024; ++j) ASSERT_EQ(l[j], 0) << j;
  EXPECT_EQ(sas_get_end_flags() & 1u, 1u);
  EXPECT_FALSE(voice(0).on);
}

TEST_F(SasTest, EndBlockFirstIsSilentAndEndsAtGrainEnd) {
  const std::vector<u8> data = vag_join({vag_const_block(4, 0, 7)});
  sas_set_voice(3, data.data(), 16, 0);
  sas_key_on(3);
  EXPECT_EQ(sas_get_end_flags() & 8u, 0u);
  for (i16 s : grain()) ASSERT_EQ(s, 0);
  EXPECT_EQ(sas_get_end_flags(), 0xFFFFFFFFu);
}

TEST_F(SasTest, DataEndEndsTheVoiceInAnyPhase) {
  // Two blocks without loop: the voice ends at the end of the grain in
  // which its data ran out, though its envelope still sustains.
  const std::vector<u8> data = vag_join({vag_const_block(4, 0, 0), vag_const_block(4, 0, 0)});
  sas_set_voice(1, data.data(), 32, 0);
  sas_key_on(1);
  grain();
  EXPECT_EQ(sas_get_end_flags() & 2u, 2u);
}

// Source samples 0, 4096, ..., 28672 (shift 0), read at full gain: each
// output frame shows v = (S[k] x (4095 - f) + S[k + 1] x f) >> 12.
TEST_F(SasTest, InterpolationWeights) {
  const std::vector<u8> data =
      vag_join({vag_block(0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7})});
  struct Row {
    u32 pitch;
    std::vector<i16> left;  // frames 0.. (S[0], S[1] are the zero carry)
  };
  const Row rows[] = {
      // Two source samples per frame, weight 4095 on S[k]: S[2j] x 4095 >> 12.
      {8192, {0, 0, 8190, 16380, 24570, 0, 8190}},
      // Half steps: f alternates 0 and 2048.
      {6144, {0, 0, 4095, 10238, 16380, 22523}},
  };
  for (const Row& r : rows) {
    sas_set_voice(0, data.data(), 16, 0);
    sas_set_pitch(0, r.pitch);
    sas_key_on(0);
    hold_full(0);
    std::vector<i16> l = left_of(grain());
    for (size_t j = 0; j < r.left.size(); ++j)
      EXPECT_EQ(l[j], r.left[j]) << "pitch " << r.pitch << " frame " << j;
    sas_key_off(0);
    grain();
  }
}

TEST_F(SasTest, PanningVolumesScaleEachSide) {
  sas_set_voice(0, kConstLoop.data(), 32, 1);
  sas_key_on(0);
  hold_full(0);
  sas_set_volume(0, 2048, -4096, 0, 0);
  std::vector<i16> g = grain();
  EXPECT_EQ(g[2 * 10], 8190);
  EXPECT_EQ(g[2 * 10 + 1], -16380);
  // Any of the four beyond +-4096 changes nothing.
  sas_set_volume(0, 4096, 4096, 0, 4097);
  sas_set_volume(0, -4097, 4096, 0, 0);
  EXPECT_EQ(voice(0).left_volume, 2048);
  EXPECT_EQ(voice(0).right_volume, -4096);
}

// The default voice settings held for days: the grain's held rise leaves
// the level at full, also from a level next to the limit of its 64 bits,
// and the voice sounds at full gain and stays in sustain.
TEST_F(SasTest, AVoiceHeldNextToTheLevelsLimitStaysAtFull) {
  sas_set_voice(0, kConstLoop.data(), 32, 1);
  sas_set_adsr(0, 0, 0);
  sas_key_on(0);
  hold_full(0);
  SasEnvelope& e = *voice(0).envelope;
  e.sustain_rate = 0x1C000000;
  e.level = std::numeric_limits<i64>::max() - 0x1C000000;
  const std::vector<i16> g = grain();
  EXPECT_EQ(e.level, SAS_ENVELOPE_FULL);
  EXPECT_EQ(e.phase, SAS_PHASE_SUSTAIN);
  EXPECT_TRUE(voice(0).on);
  EXPECT_EQ(g[2 * 10], 16380);
  EXPECT_EQ(left_of(grain())[1023], 16380);
}

TEST_F(SasTest, MixSaturatesTheSumOfVoices) {
  for (int v = 0; v < 4; ++v) {
    sas_set_voice(v, kConstLoop.data(), 32, 1);
    sas_key_on(v);
    hold_full(v);
  }
  std::vector<i16> g = grain();
  EXPECT_EQ(g[100], 32767);  // 4 x 16380
}

// A pitch above 0x4000 prints its check lines and is stored all the same;
// the grain then plays as far as the decoded samples reach (at most 8200,
// so the highest pitches fall silent after the first frames).
TEST_F(SasTest, PitchAboveTheLimitIsReportedAndStored) {
  const std::string check =
      "[SAS_ASSERT]: (pitch >= SCE_SAS_VOICE_PITCH_MIN) && (pitch <= SCE_SAS_VOICE_PITCH_MAX)\n"
      "Invalid pitch.\n\n";
  struct row {
    u32 pitch;
    bool reported;
    i16 last_frame;  // of a grain held at full gain
  } rows[] = {
      {0x4000, false, 16380},
      {0x4001, true, 16380},
      {0x10000, true, 0},
      {0xFFFFFFFFu, true, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pitch);
    sas_set_voice(0, kConstLoop.data(), 32, 1);
    test_output::stdout_capture printed;
    sas_set_pitch(0, r.pitch);
    EXPECT_EQ(printed.take(), r.reported ? check : "");
    EXPECT_EQ(voice(0).pitch, r.pitch);
    sas_key_on(0);
    hold_full(0);
    test_output::stdout_capture quiet;  // the count of samples the grain wanted
    EXPECT_EQ(left_of(grain())[1023], r.last_frame);
    sas_key_off(0);
    grain();
  }
  // Starting a voice stores its pitch the same way.
  test_output::stdout_capture printed;
  sas_start_voice(1, kConstLoop.data(), 32, 1, 4096, 4096, 0x5000);
  EXPECT_EQ(printed.take(), check);
  EXPECT_EQ(voice(1).pitch, 0x5000u);
}

// When the count of source samples is limited to 8200, frames past what the
// decoded samples cover stay silent: nothing is read beyond them.
TEST_F(SasTest, LimitedSampleCountNeverReadsPastTheDecodedSamples) {
  sas_set_voice(0, kConstLoop.data(), 32, 1);
  sas_key_on(0);
  hold_full(0);
  {
    test_output::stdout_capture check;
    sas_set_pitch(0, 0x10000);  // reported, and stored
  }
  test_output::stdout_capture printed;
  std::vector<i16> l = left_of(grain());
  EXPECT_EQ(printed.take(), "Trying to read too many samples : 16384 / 8200.\n");
  // 8200 decoded samples after the two carried: frames up to k = 8200.
  for (int j = 2; j <= 512; ++j) ASSERT_EQ(l[j], 16380) << j;
  for (int j = 513; j < 1024; ++j) ASSERT_EQ(l[j], 0) << j;
  // The next grain goes on from the last decoded sample.
  sas_set_pitch(0, 4096);
  l = left_of(grain());
  EXPECT_EQ(l[0], 16380);
  EXPECT_EQ(l[1023], 16380);
}

// A sample the synthesizer refuses leaves the voice without data: it ends
// and stays silent rather than playing its previous sample.
TEST_F(SasTest, RefusedSampleSilencesTheVoice) {
  struct Refused {
    const char* name;
    const u8* data;
    i32 size, loop;
    const char* printed;
  };
  const Refused rows[] = {
      {"size_0", kConstLoop.data(), 0, 1, ""},
      {"size_not_multiple_of_16", kConstLoop.data(), 24, 1, ""},
      {"negative_size", kConstLoop.data(), -16, 1, "Set Voice with negative size value (-16).\n"},
      {"null_data", nullptr, 32, 1, ""},
      {"loop_not_0_or_1", kConstLoop.data(), 32, 2, ""},
  };
  for (const Refused& r : rows) {
    sas_set_voice(5, kConstLoop.data(), 32, 1);
    sas_key_on(5);
    hold_full(5);
    EXPECT_EQ(grain()[20], 16380) << r.name;
    test_output::stdout_capture printed;
    sas_set_voice(5, r.data, r.size, r.loop);
    EXPECT_EQ(printed.take(), r.printed) << r.name;
    for (i16 s : grain()) ASSERT_EQ(s, 0) << r.name;
    EXPECT_EQ(sas_get_end_flags() & 0x20u, 0x20u) << r.name;
    // Key-on without data makes no sound either.
    sas_key_on(5);
    for (i16 s : grain()) ASSERT_EQ(s, 0) << r.name;
    EXPECT_EQ(sas_get_end_flags() & 0x20u, 0x20u) << r.name;
  }
}

TEST_F(SasTest, KeyOnWhileKeyedOnDoesNotRestart) {
  sas_set_voice(0, kConstLoop.data(), 32, 1);
  sas_key_on(0);
  grain();
  const i64 level = voice(0).envelope->level;
  const i32 phase = voice(0).envelope->phase;
  sas_key_on(0);
  EXPECT_EQ(voice(0).envelope->phase, phase);
  EXPECT_EQ(voice(0).envelope->level, level);
}

TEST_F(SasTest, VoiceNumberChecks) {
  test_output::stdout_capture printed;
  sas_key_on(32);
  sas_set_pitch(-1, 4096);
  const std::string line =
      "[SAS_ASSERT]: (voice_id >= 0) && (voice_id < SCE_SAS_VOICES_MAX)\nInvalid voice ID.\n\n";
  EXPECT_EQ(printed.take(), line + line.substr(0, line.size() - 2) + " ... said 1 more time\n");
  EXPECT_EQ(sas_get_end_flags(), 0xFFFFFFFFu);
}

TEST_F(SasTest, InitTwiceSaysSoAndStartsAfresh) {
  sas_set_pitch(0, 1000);
  test_output::stdout_capture printed;
  sas_init();
  EXPECT_EQ(printed.take(), "[SAS_ASSERT]: g_sas == nullptr\nSas was already Initialized.\n\n");
  EXPECT_EQ(voice(0).pitch, 4096u);
}

TEST(Sas, WithoutInstanceEverythingIsQuiet) {
  ASSERT_EQ(g_sas, nullptr);
  std::vector<i16> out(2048, 123);
  sas_mix(out.data());
  for (i16 s : out) ASSERT_EQ(s, 0);
  EXPECT_EQ(sas_get_end_flags(), 0u);
  sas_key_on(0);
  sas_set_voice(0, kConstLoop.data(), 32, 1);
}

}  // namespace
