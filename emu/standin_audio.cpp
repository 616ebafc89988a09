// Stand-in for movies, music and sound effects until they land: silence.
#include <cstring>

#include "emu/audio_calls.h"

// Keeps no state, so no call affects a later one; only the key-status query writes to the caller's
// memory.
void PlayMovieFile(i32, u32) {}
void PlayingMovieFile() {}

i32 PlayAT3(i32, const char*, i32, u32, guest_addr, u32) { return 0; }
// Channels 0 and 1 give 0; any other, such as 2, gives -1.
i32 StopAT3(i32 channel, i32) { return channel == 0 || channel == 1 ? 0 : -1; }
i32 PauseAT3(i32) { return -1; }
i32 ResumeAT3(i32) { return -1; }
i32 GetStatusAT3(i32) { return 0; }
void StopAllAT3() {}
void CallbackPlayerAT3() {}
void AT3_SetFinish(i32) {}
void AT3_SetClearAll() {}
void atrac3_set_volume(i32) {}

void SoundPlayerMain() {}
void SoundPlayerLoadSpkFile(const char*, i32) {}
void SoundPlayerLoadVabFile(const char*, i32, i32) {}
// The buffer must hold 24 bytes; zeroing them keeps the caller from reading stale values.
void SpuGetAllKeysStatus(u8* status) { std::memset(status, 0, 24); }
i32 SsUtKeyOnV(i32, i32, i32, i32, i32, i32, i32, i32) { return -1; }
i32 SsUtSetVVol(i32, i32, i32) { return 0; }
void SpuSetKey(i32, u32) {}
void SpuSetVoiceAttr(const u8*, u32) {}
void SoundPlayerAllStopSE() {}
