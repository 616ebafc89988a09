// Stand-in for the sound-effect banks and voices until they land: no bank
// loads and no sound effect plays; the synthesizer still starts and stops.
// The bank blob of the suspend snapshot is kept as it was last restored, so
// that saving gives back what the snapshot handed over.
#include <cstring>

#include "audio/audio_sources.h"
#include "audio/sas.h"
#include "audio/sound_bank_blob.h"
#include "emu/services/audio_calls.h"

namespace {

std::vector<u8> g_bank_blob;

void nothing() {}
void load_spk(const char*, i32) {}
void load_vab(const char*, i32, i32) {}
void keys_status(u8* status) { std::memset(status, 0, 24); }
i32 key_on(i32, i32, i32, i32, i32, i32, i32, i32) { return -1; }
i32 set_volume(i32, i32, i32) { return 0; }
void set_key(i32, u32) {}
void set_voice_attr(const u8*, u32) {}

const sound_effect_service k_sound_effects = {
    .SoundPlayerMain = nothing,
    .SoundPlayerLoadSpkFile = load_spk,
    .SoundPlayerLoadVabFile = load_vab,
    .SpuGetAllKeysStatus = keys_status,
    .SsUtKeyOnV = key_on,
    .SsUtSetVVol = set_volume,
    .SpuSetKey = set_key,
    .SpuSetVoiceAttr = set_voice_attr,
    .SoundPlayerAllStopSE = nothing,
};
[[maybe_unused]] const bool k_installed = (set_sound_effect_service(&k_sound_effects), true);

}  // namespace

void se_init() { sas_init(); }
void se_shutdown() { sas_shutdown(); }

void sound_banks_save(std::vector<u8>& blob) { blob = g_bank_blob; }
void sound_banks_restore(const std::vector<u8>& blob) { g_bank_blob = blob; }
