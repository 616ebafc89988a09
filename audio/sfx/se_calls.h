#pragma once
// The game's sound-effect calls (system calls 182 to 190), the bank
// loader behind them, and the bank slot table in guest memory.
#include "audio/sfx/se_container.h"
#include "emu/cpu/guest_memory.h"

inline constexpr i32 SE_SLOT_TABLE_ENTRIES = 16;

// Key of a slot 0 to 15 in the guest's slot table (0: empty, or no such
// slot).
se_bank_key se_slot_key(i32 slot);

// Loads the ".spk" bank of a game path into a slot 0 to 5: from its file,
// or, given a guest address, from guest memory (the size the data packs
// record for that sub-file, else the file's size). The slot's old banks
// leave it first. A load that fails (no size, unreadable, outside guest
// memory, a bank that does not fit its size, no free node) leaves the
// slot empty: its key 0 and no bank. True when the slot holds the bank.
bool se_load_bank(const char* path, i32 slot, guest_addr address);

// The sound-effect start and stop around one run of the guest: slot table
// cleared, voices and synthesizer started, banks emptied, the program map
// read from the game tables; and the voices stopped, every bank freed.
void se_init();
void se_shutdown();

// Installs the calls below as the sound_effect_service table
// (emu/services/audio_calls.h).
void install_sound_effect_service();

// The calls, named as the game names them.
namespace se_call {
void SoundPlayerMain();
void SoundPlayerLoadSpkFile(const char* name, i32 slot);
void SoundPlayerLoadVabFile(const char* name, i32 slot, i32 address);
void SpuGetAllKeysStatus(u8* status);
i32 SsUtKeyOnV(i32 voice, i32 slot, i32 program, i32 tone, i32 note, i32 unused, i32 left, i32 right);
i32 SsUtSetVVol(i32 voice, i32 left, i32 right);
void SpuSetKey(i32 on, u32 voice_mask);
void SpuSetVoiceAttr(const u8* attr, u32 room);
void SoundPlayerAllStopSE();
}  // namespace se_call
