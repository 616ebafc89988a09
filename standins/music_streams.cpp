// Stand-in for the game's music streams until they land: the calls answer
// as with no music playing, and the channels give silence.
#include "audio/audio_sources.h"
#include "emu/services/audio_calls.h"

i32 PlayAT3(i32, const char*, i32, u32, guest_addr, u32) { return 0; }
i32 StopAT3(i32 channel, i32) { return channel == 0 || channel == 1 ? 0 : -1; }
i32 PauseAT3(i32) { return -1; }
i32 ResumeAT3(i32) { return -1; }
i32 GetStatusAT3(i32) { return 0; }
void StopAllAT3() {}
void CallbackPlayerAT3() {}
void AT3_SetFinish(i32) {}
void AT3_SetClearAll() {}
void atrac3_set_volume(i32) {}

void bgm_channel_mix(i32, i32, i32) {}
i32 bgm_game_music_volume() { return 32768; }
void bgm_signal_block_done() {}
void bgm_stream_start() {}
void bgm_stream_stop() {}
