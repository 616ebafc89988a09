// Stand-in for the game's music streams until they land: the calls answer
// as with no music playing, and the channels give silence.
#include "audio/audio_sources.h"
#include "emu/services/audio_calls.h"

namespace {

i32 play(i32, const char*, i32, u32, guest_addr, u32) { return 0; }
i32 stop(i32 channel, i32) { return channel == 0 || channel == 1 ? 0 : -1; }
i32 pause(i32) { return -1; }
i32 resume(i32) { return -1; }
i32 status(i32) { return 0; }
void nothing() {}
void nothing_for(i32) {}

const music_service k_music = {
    .PlayAT3 = play,
    .StopAT3 = stop,
    .PauseAT3 = pause,
    .ResumeAT3 = resume,
    .GetStatusAT3 = status,
    .StopAllAT3 = nothing,
    .CallbackPlayerAT3 = nothing,
    .AT3_SetFinish = nothing_for,
    .AT3_SetClearAll = nothing,
    .atrac3_set_volume = nothing_for,
};
[[maybe_unused]] const bool k_installed = (set_music_service(&k_music), true);

}  // namespace

void bgm_channel_mix(i32, i32, i32) {}
i32 bgm_game_music_volume() { return 32768; }
void bgm_signal_block_done() {}
void bgm_stream_start() {}
void bgm_stream_stop() {}
