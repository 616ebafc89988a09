// audio_callback on real SDL audio devices: the dummy driver drives it on
// SDL's audio thread, and the disk driver's file holds exactly what the
// callback produced for a short tune.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "audio/sas.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tools/vag-encode/vag_encode.h"

namespace {

// A decaying 440 Hz tone at 48000 Hz, VAG-encoded by our encoder.
const std::vector<u8>& tone() {
  static const std::vector<u8> vag = [] {
    std::vector<i16> pcm(28 * 200);
    for (size_t i = 0; i < pcm.size(); ++i) {
      const double t = static_cast<double>(i) / 48000.0;
      pcm[i] = static_cast<i16>(20000.0 * std::exp(-t * 8.0) * std::sin(2.0 * M_PI * 440.0 * t));
    }
    std::vector<u8> out;
    vag_encode(pcm.data(), pcm.size(), {}, out);
    return out;
  }();
  return vag;
}

// Three notes of a chord, keyed on together; each ends with its data.
void program_tune() {
  const i32 notes[] = {60, 64, 67};
  const i32 volumes[][2] = {{4096, 1024}, {2048, 2048}, {1024, 4096}};
  for (int v = 0; v < 3; ++v) {
    sas_set_adsr(v, 0, 0);
    sas_set_voice(v, tone().data(), static_cast<i32>(tone().size()), 0);
    sas_set_volume(v, volumes[v][0], volumes[v][1], 0, 0);
    sas_set_pitch(v, sas_note_to_pitch(60, 0, notes[v], 0));
    sas_key_on(v);
  }
}

bool wait_tune_end(u32 ms) {
  const u32 start = SDL_GetTicks();
  while ((sas_get_end_flags() & 7u) != 7u) {
    if (SDL_GetTicks() - start > ms) return false;
    SDL_Delay(5);
  }
  return true;
}

SDL_AudioDeviceID open_device(SDL_AudioSpec& obtained) {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = audio_callback;
  return SDL_OpenAudioDevice(nullptr, 0, &want, &obtained, SDL_AUDIO_ALLOW_FORMAT_CHANGE);
}

// What the shell keeps of the opened device.
SDL_AudioSpec g_obtained;
u16 obtained_format() { return g_obtained.format; }
u64 obtained_frame_size() { return g_obtained.size / 1024; }
bool not_muted() { return false; }

TEST(TsanAudioDevice, CallbackRunsUnderTheDummyDriver) {
  ASSERT_EQ(SDL_AudioInit("dummy"), 0) << SDL_GetError();
  sas_init();
  program_tune();
  SDL_AudioDeviceID dev = open_device(g_obtained);
  ASSERT_NE(dev, 0u) << SDL_GetError();
  audio_bind_device({obtained_format, obtained_frame_size, not_muted});
  SDL_PauseAudioDevice(dev, 0);
  // The voices can only end through sas_mix inside the callback.
  EXPECT_TRUE(wait_tune_end(5000));
  SDL_CloseAudioDevice(dev);
  audio_bind_device({nullptr, nullptr, nullptr});
  sas_shutdown();
  SDL_AudioQuit();
}

TEST(TsanAudioDevice, DiskDriverFileMatchesTheCallback) {
  const test_files::scratch_dir dir("disk-audio");
  const std::string path = dir.path("out.raw");
  SDL_setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  ASSERT_EQ(SDL_AudioInit("disk"), 0) << SDL_GetError();
  audio_bind_device({nullptr, nullptr, nullptr});  // signed 16-bit, 4 bytes a frame
  set_music_volume(1.0f);
  set_se_volume(1.0f);
  sas_init();
  program_tune();
  SDL_AudioSpec obtained;
  SDL_AudioDeviceID dev = open_device(obtained);
  ASSERT_NE(dev, 0u) << SDL_GetError();
  ASSERT_EQ(obtained.format, AUDIO_S16LSB);
  ASSERT_EQ(obtained.size, 4096u);
  SDL_PauseAudioDevice(dev, 0);
  EXPECT_TRUE(wait_tune_end(5000));
  SDL_Delay(120);  // a few silent blocks after the end
  SDL_CloseAudioDevice(dev);
  SDL_AudioQuit();
  sas_shutdown();

  const std::vector<u8> file = test_files::read_file(path);
  ASSERT_EQ(file.size() % 4096, 0u);
  // Blocks written while the device was still paused are silence.
  size_t first = 0;
  auto silent = [&](size_t at) {
    for (size_t i = 0; i < 4096; ++i)
      if (file[at + i] != 0) return false;
    return true;
  };
  while (first < file.size() && silent(first)) first += 4096;

  // The same tune rendered by calling the callback directly.
  sas_init();
  program_tune();
  constexpr int kBlocks = 10;
  std::vector<u8> expected(kBlocks * 4096);
  for (int b = 0; b < kBlocks; ++b) audio_callback(nullptr, expected.data() + b * 4096, 4096);
  const u32 ended = sas_get_end_flags() & 7u;
  sas_shutdown();
  ASSERT_EQ(ended, 7u) << "the tune fits in the compared blocks";

  ASSERT_GE(file.size() - first, expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + static_cast<long>(first)));
  bool sounded = false;
  for (size_t i = 0; i < 4096; i += 2) sounded |= expected[i] != 0;
  EXPECT_TRUE(sounded);
}

}  // namespace
