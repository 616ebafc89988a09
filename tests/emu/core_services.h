#pragma once
// What the core's tests install of the units above the emulation core,
// which this program does not link: the stand-ins of the card and the play
// hooks, and audio that is not there: no movie, no music playing (the two
// channels are 0 and 1), sound effects that do nothing. Installing is
// idempotent; the tables stay for the rest of the program.
#include "emu/services/audio_calls.h"
#include "standins/memory_card.h"
#include "standins/play_hooks_core.h"

namespace silent_audio {

inline bool channel(i32 c) { return c == 0 || c == 1; }
inline i32 refused(i32 c) { return channel(c) ? 0 : -1; }

inline constexpr movie_service movies = {
    .PlayMovieFile = [](i32, u32) {},
    .PlayingMovieFile = [] {},
};
static_assert(every_field_set(movies));
inline constexpr music_service music = {
    .PlayAT3 = [](i32, const char*, i32, u32, guest_addr, u32) { return 1; },
    .StopAT3 = [](i32 c, i32) { return refused(c); },
    .PauseAT3 = refused,
    .ResumeAT3 = refused,
    .GetStatusAT3 = [](i32) { return 0; },
    .StopAllAT3 = [] {},
    .CallbackPlayerAT3 = [] {},
    .AT3_SetFinish = [](i32) {},
    .AT3_SetClearAll = [] {},
    .atrac3_set_volume = [](i32) {},
};
static_assert(every_field_set(music));
inline constexpr sound_effect_service sound_effects = {
    .SoundPlayerMain = [] {},
    .SoundPlayerLoadSpkFile = [](const char*, i32) {},
    .SoundPlayerLoadVabFile = [](const char*, i32, i32) {},
    .SpuGetAllKeysStatus =
        [](u8* status) {
          for (int i = 0; i < 24; ++i) status[i] = 0;
        },
    .SsUtKeyOnV = [](i32, i32, i32, i32, i32, i32, i32, i32) { return -1; },
    .SsUtSetVVol = [](i32, i32, i32) { return -1; },
    .SpuSetKey = [](i32, u32) {},
    .SpuSetVoiceAttr = [](const u8*, u32) {},
    .SoundPlayerAllStopSE = [] {},
};
static_assert(every_field_set(sound_effects));

}  // namespace silent_audio

inline void install_core_services() {
  install_card_standin();
  install_play_hooks_standin();
  set_movie_service(&silent_audio::movies);
  set_music_service(&silent_audio::music);
  set_sound_effect_service(&silent_audio::sound_effects);
}
