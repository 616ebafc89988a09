// The whole sound-effect path while SDL's audio thread runs the callback:
// loads, reloads and snapshot restores of banks that voices are playing,
// notes on any and on named voices, stealing, key-offs and updates. Run
// under ThreadSanitizer (label tsan) and the address sanitizer: a bank
// freed while the synthesizer still reads it, or an unguarded voice, shows
// there.
#include <SDL.h>

#include <random>

#include "audio/audio_output.h"
#include "audio/sfx/se_fixture.h"
#include "support/stdout_capture.h"

namespace {

class TsanSoundEffects : public SoundEffects {};

TEST_F(TsanSoundEffects, WholePathWhileTheCallbackRuns) {
  ASSERT_EQ(SDL_AudioInit("dummy"), 0) << SDL_GetError();
  SDL_AudioSpec want{}, got{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = audio_callback;
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  ASSERT_NE(dev, 0u) << SDL_GetError();
  SDL_PauseAudioDevice(dev, 0);

  const sound_effect_service& calls = *installed_sound_effect_service();
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<i32>(rng() % static_cast<u32>(n)); };
  std::vector<u8> blob;
  test_output::stdout_capture printed;  // the refusals of the loads below are expected
  for (int step = 0; step < 400; ++step) {
    switch (pick(10)) {
      case 0: se_load_bank(k_sd_x_path, pick(2), 0); break;  // often while it plays
      case 1: se_load_bank(k_sd_y_path, 2, 0); break;
      case 2: g_se_container.save(blob); break;
      case 3: g_se_container.restore(blob); break;
      case 4: calls.SpuSetKey(0, rng() & SE_VOICE_MASK); break;
      case 5: calls.SsUtKeyOnV(pick(24), pick(3), pick(2), pick(3), 48 + pick(24), 0, 127, 64); break;
      default: calls.SsUtKeyOnV(-1, pick(3), pick(2), pick(3), 48 + pick(24), 0, 100, 127); break;
    }
    calls.SoundPlayerMain();
    if (step % 50 == 49) calls.SoundPlayerAllStopSE();
    if (step % 8 == 0) SDL_Delay(2);
  }
  // Everything stops and is released through the callback's mixing.
  calls.SoundPlayerAllStopSE();
  const u32 start = SDL_GetTicks();
  while (g_se_voices.in_use_mask() != 0 && SDL_GetTicks() - start < 5000) {
    SDL_Delay(5);
    calls.SoundPlayerMain();
  }
  printed.take();
  EXPECT_EQ(g_se_voices.in_use_mask(), 0u);
  EXPECT_EQ(g_se_container.loaded_count(),
            g_se_container.slot_count(0) + g_se_container.slot_count(1) + g_se_container.slot_count(2))
      << "no old copy left once its voices ended";
  SDL_CloseAudioDevice(dev);
  SDL_AudioQuit();
}

}  // namespace
