// Stand-in for the sound-effect banks and voices until they land: no bank
// loads and no sound effect plays; the synthesizer still starts and stops.
#include <cstring>

#include "audio/audio_sources.h"
#include "audio/sas.h"
#include "emu/services/audio_calls.h"

void SoundPlayerMain() {}
void SoundPlayerLoadSpkFile(const char*, i32) {}
void SoundPlayerLoadVabFile(const char*, i32, i32) {}
void SpuGetAllKeysStatus(u8* status) { std::memset(status, 0, 24); }
i32 SsUtKeyOnV(i32, i32, i32, i32, i32, i32, i32, i32) { return -1; }
i32 SsUtSetVVol(i32, i32, i32) { return 0; }
void SpuSetKey(i32, u32) {}
void SpuSetVoiceAttr(const u8*, u32) {}
void SoundPlayerAllStopSE() {}

void se_init() { sas_init(); }
void se_shutdown() { sas_shutdown(); }
