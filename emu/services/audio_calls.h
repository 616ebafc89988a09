#pragma once
// Movie, music and sound-effect calls, answered by the audio subsystem.
// Pointers are host pointers already checked by the dispatcher: names are
// NUL-terminated inside guest memory.
#include "emu/cpu/guest_memory.h"

// Movies (13, 14).
void PlayMovieFile(i32 index, u32 skip_mask);
void PlayingMovieFile();

// Music (172 to 181).
i32 PlayAT3(i32 channel, const char* name, i32 loop, u32 a3, guest_addr data, u32 size);
i32 StopAT3(i32 channel, i32 flag);
i32 PauseAT3(i32 channel);
i32 ResumeAT3(i32 channel);
i32 GetStatusAT3(i32 channel);
void StopAllAT3();
void CallbackPlayerAT3();
void AT3_SetFinish(i32 channel);
void AT3_SetClearAll();
void atrac3_set_volume(i32 volume);

// Sound effects (182 to 190).
void SoundPlayerMain();
void SoundPlayerLoadSpkFile(const char* name, i32 slot);
void SoundPlayerLoadVabFile(const char* name, i32 a1, i32 a2);
// status: 24 bytes, one per sound-effect voice.
void SpuGetAllKeysStatus(u8* status);
i32 SsUtKeyOnV(i32 voice, i32 slot, i32 program, i32 tone, i32 note, i32 unused, i32 left,
               i32 right);
i32 SsUtSetVVol(i32 voice, i32 left, i32 right);
void SpuSetKey(i32 on, u32 voice_mask);
// attr: the game's voice-attribute record; room is the count of guest
// bytes from attr to the end of its memory region (at least 4).
void SpuSetVoiceAttr(const u8* attr, u32 room);
void SoundPlayerAllStopSE();
