// The output mixer: what one sample of each source at given volumes becomes
// in the device buffer, both sample formats, the guards, the volume clamps
// and the call order of one block.
#include "audio/audio_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Fake sources: each gives one constant sample on the left channel and 0 on
// the right.
struct FakeSources {
  i32 movie = 0;  // accumulator units (the movie player's float x 0x400000)
  i16 bgm[2] = {0, 0};
  i32 game_volume = 32768;
  i16 synth = 0;
  i16 menu_music = 0, menu_fx = 0;
  i32 menu_frames = 1024;
  std::string calls;
};
FakeSources fake;

void fake_movie(i32* acc, i32 frames) {
  fake.calls += "movie ";
  for (i32 i = 0; i < frames; ++i) acc[2 * i] = fake.movie;
}
void fake_bgm(i32 channel, i32 gain, i32 frames) {
  fake.calls += "bgm" + std::to_string(channel) + " ";
  for (i32 i = 0; i < frames; ++i) mix_accumulator[2 * i] += fake.bgm[channel] * gain;
}
i32 fake_game_volume() { return fake.game_volume; }
void fake_synth(i16* out) {
  fake.calls += "synth ";
  for (i32 i = 0; i < 1024; ++i) {
    out[2 * i] = fake.synth;
    out[2 * i + 1] = 0;
  }
}
i32 fake_stream(i16* out, i32 first, i32 last, i32 frames) {
  fake.calls += "stream" + std::to_string(first) + "-" + std::to_string(last) + " ";
  std::memset(out, 0, static_cast<size_t>(frames) * 4);
  const i16 s = first == 0 ? fake.menu_music : fake.menu_fx;
  for (i32 i = 0; i < fake.menu_frames; ++i) out[2 * i] = s;
  return fake.menu_frames;
}
void fake_wake() { fake.calls += "wake "; }
void fake_block_done() { fake.calls += "done"; }

const audio_sources kFakes = {fake_movie,  fake_bgm,  fake_game_volume, fake_synth,
                              fake_stream, fake_wake, fake_block_done};

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeSources{};
    set_music_volume(1.0f);
    set_se_volume(1.0f);
  }
  void TearDown() override {
    set_music_volume(1.0f);
    set_se_volume(1.0f);
  }
  std::vector<i16> mix_s16() {
    std::vector<u8> buf(4096);
    audio_mix_block(buf.data(), 4096, AUDIO_FORMAT_S16, 4, false, kFakes);
    std::vector<i16> out(2048);
    std::memcpy(out.data(), buf.data(), 4096);
    return out;
  }
  std::vector<f32> mix_f32() {
    std::vector<u8> buf(8192);
    audio_mix_block(buf.data(), 8192, AUDIO_FORMAT_F32, 8, false, kFakes);
    std::vector<f32> out(2048);
    std::memcpy(out.data(), buf.data(), 8192);
    return out;
  }
};

struct MixCase {
  const char* name;
  f32 music, se;
  i32 game_volume;
  i32 movie;
  i16 bgm0, bgm1, synth, menu_music, menu_fx;
  i16 expected;  // left sample of frame 0
};
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

const MixCase kMixCases[] = {
    // Music streams at unity gain 128: s reaches the output as s.
    {"music0_unity", 1, 1, 32768, 0, 1000, 0, 0, 0, 0, 1000},
    {"music1_unity", 1, 1, 32768, 0, 0, -1000, 0, 0, 0, -1000},
    // Synthesizer and menu channels at gain 32: floor(s / 4).
    {"synth_quarter", 1, 1, 32768, 0, 0, 0, 1001, 0, 0, 250},
    {"synth_quarter_floors_negative", 1, 1, 32768, 0, 0, 0, -1001, 0, 0, -251},
    {"menu_music_quarter", 1, 1, 32768, 0, 0, 0, 0, 1001, 0, 250},
    {"menu_fx_quarter", 1, 1, 32768, 0, 0, 0, 0, 0, -1001, -251},
    // Movie sound is already in accumulator units and not scaled here.
    {"movie_full_scale_limits_high", 1, 1, 32768, 0x400000, 0, 0, 0, 0, 0, 32767},
    {"movie_full_scale_low", 1, 1, 32768, -0x400000, 0, 0, 0, 0, 0, -32768},
    {"movie_below_range", 1, 1, 32768, -0x400001, 0, 0, 0, 0, 0, -32768},
    {"movie_ignores_music_volume", 0, 0, 32768, 0x100000, 0, 0, 0, 0, 0, 8192},
    // Sums are not limited before the conversion.
    {"sum_limits_only_at_output", 1, 1, 32768, 0x400000, -20000, 0, 0, 0, 0, 12768},
    {"sum_saturates_high", 1, 1, 32768, 0, 30000, 30000, 0, 0, 0, 32767},
    {"sum_saturates_low", 1, 1, 32768, 0, -30000, -30000, -32768, 0, 0, -32768},
    // Half volumes: gains 64 and 16.
    {"half_music", 0.5f, 1, 32768, 0, 1000, 1000, 0, 0, 0, 1000},
    {"half_se", 1, 0.5f, 32768, 0, 0, 0, 1000, 0, 1000, 250},
    // The game's music volume scales stream 0 only.
    {"game_volume_stream0", 1, 1, 16384, 0, 1000, 0, 0, 0, 0, 500},
    {"game_volume_not_stream1", 1, 1, 16384, 0, 0, 1000, 0, 0, 0, 1000},
    // Gains truncate: 0.3 x 32768 = 9830.4 -> 9830 >> 8 = 38; 0.3 x 32 -> 9;
    // (38000 + 9000) >> 7.
    {"gains_truncate", 0.3f, 0.3f, 32768, 0, 1000, 0, 1000, 0, 0, 367},
    {"music_zero_silences_music", 0, 1, 32768, 0, 1000, 1000, 0, 1000, 0, 0},
    {"se_zero_silences_effects", 1, 0, 32768, 0, 0, 0, 1000, 0, 1000, 0},
};

class MixTable : public Mixer, public ::testing::WithParamInterface<MixCase> {};

TEST_P(MixTable, SampleReachesOutput) {
  const MixCase& c = GetParam();
  set_music_volume(c.music);
  set_se_volume(c.se);
  fake.game_volume = c.game_volume;
  fake.movie = c.movie;
  fake.bgm[0] = c.bgm0;
  fake.bgm[1] = c.bgm1;
  fake.synth = c.synth;
  fake.menu_music = c.menu_music;
  fake.menu_fx = c.menu_fx;
  const std::vector<i16> s = mix_s16();
  EXPECT_EQ(s[0], c.expected);
  EXPECT_EQ(s[1], 0);
  EXPECT_EQ(s[2046], c.expected);
  // The float path: the same 16-bit value times 2^-15.
  const std::vector<f32> f = mix_f32();
  EXPECT_EQ(f[0], static_cast<f32>(c.expected) * 3.0517578e-05f);
  EXPECT_EQ(f[1], 0.0f);
  EXPECT_EQ(f[2046], f[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixTable, ::testing::ValuesIn(kMixCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixer, MenuChannelsAddOnlyTheFramesTheyRead) {
  fake.menu_music = 4000;
  fake.menu_fx = 400;
  fake.menu_frames = 100;
  const std::vector<i16> s = mix_s16();
  EXPECT_EQ(s[2 * 99], 1100);
  EXPECT_EQ(s[2 * 100], 0);
  fake.menu_frames = 0;
  EXPECT_EQ(mix_s16()[0], 0);
}

TEST_F(Mixer, OneBlockInOrderWakingTheThreads) {
  mix_s16();
  EXPECT_EQ(fake.calls, "movie bgm0 bgm1 synth stream0-2 stream2-6 wake done");
}

TEST_F(Mixer, UnknownFormatOrMutedGivesSilence) {
  fake.bgm[0] = 1000;
  fake.synth = 1000;
  for (u16 format : {u16{0x0008}, u16{0x9010}, u16{0x8020}}) {
    std::vector<u8> buf(4096, 0xAA);
    fake.calls.clear();
    audio_mix_block(buf.data(), 4096, format, 4, false, kFakes);
    for (u8 b : buf) ASSERT_EQ(b, 0) << std::hex << format;
    EXPECT_EQ(fake.calls, "movie bgm0 bgm1 synth stream0-2 stream2-6 wake done");
  }
  std::vector<u8> buf(4096, 0xAA);
  audio_mix_block(buf.data(), 4096, AUDIO_FORMAT_S16, 4, true, kFakes);
  for (u8 b : buf) ASSERT_EQ(b, 0);
}

// Blocks that are not 1024 frames are not what the device delivers; the
// callback still never writes past the buffer it was given.
TEST_F(Mixer, NeverWritesPastTheDeviceBuffer) {
  fake.bgm[0] = 1000;
  struct Case {
    u16 format;
    u64 frame_size;
    int len;
  };
  for (const Case c :
       {Case{AUDIO_FORMAT_S16, 4, 100}, Case{AUDIO_FORMAT_F32, 8, 100}, Case{AUDIO_FORMAT_S16, 2, 4096},
        Case{AUDIO_FORMAT_S16, 4, 8192}, Case{AUDIO_FORMAT_F32, 0, 8192}}) {
    std::vector<u8> buf(static_cast<size_t>(c.len) + 64, 0xAA);
    audio_mix_block(buf.data(), c.len, c.format, c.frame_size, false, kFakes);
    for (size_t i = static_cast<size_t>(c.len); i < buf.size(); ++i)
      ASSERT_EQ(buf[i], 0xAA) << c.len << " " << c.frame_size;
  }
}

TEST_F(Mixer, VolumesClampAndIgnoreTinyChanges) {
  struct Step {
    f32 set;
    f32 stored;
  };
  const Step steps[] = {
      {1.5f, 1.0f},
      {-0.2f, 0.0f},
      {0.5f, 0.5f},
      {0.5f + 1.0e-7f, 0.5f},            // within 2^-23: unchanged
      {0.5f + 2.5e-7f, 0.5f + 2.5e-7f},  // beyond it: stored
  };
  for (const Step& s : steps) {
    set_music_volume(s.set);
    set_se_volume(s.set);
    EXPECT_EQ(get_music_volume(), s.stored) << s.set;
    EXPECT_EQ(get_se_volume(), s.stored) << s.set;
  }
}

}  // namespace
