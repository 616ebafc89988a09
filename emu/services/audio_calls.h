#pragma once
// Movie, music and sound-effect calls, answered by the audio subsystem's
// movie player, music streams and sound banks. Each fills its table and
// installs it at start-up; the system-call layer calls through them
// (movie_call::, music_call::, sound_call::, emu/hle/service_calls.h).
// While a table is not installed its calls do nothing and leave v0 as it
// is; PlayingMovieFile still ends the guest frame.
//
// Pointers are host pointers already checked by the dispatcher: names are
// NUL-terminated inside guest memory. Every field must be set.
#include "emu/cpu/guest_memory.h"

struct movie_service {
  void (*PlayMovieFile)(i32 index, u32 skip_mask);  // 13
  void (*PlayingMovieFile)();                       // 14, then the frame step
};

struct music_service {
  i32 (*PlayAT3)(i32 channel, const char* name, i32 loop, u32 a3, guest_addr data, u32 size);  // 172
  i32 (*StopAT3)(i32 channel, i32 flag);                                                       // 173
  i32 (*PauseAT3)(i32 channel);                                                                // 174
  i32 (*ResumeAT3)(i32 channel);                                                               // 175
  i32 (*GetStatusAT3)(i32 channel);                                                            // 176
  void (*StopAllAT3)();                                                                        // 177
  void (*CallbackPlayerAT3)();                                                                 // 178
  void (*AT3_SetFinish)(i32 channel);                                                          // 179
  void (*AT3_SetClearAll)();                                                                   // 180
  void (*atrac3_set_volume)(i32 volume);                                                       // 181
};

struct sound_effect_service {
  void (*SoundPlayerMain)();                                         // 182
  void (*SoundPlayerLoadSpkFile)(const char* name, i32 slot);        // 183
  void (*SoundPlayerLoadVabFile)(const char* name, i32 a1, i32 a2);  // 184
  // status: 24 bytes, one per sound-effect voice.
  void (*SpuGetAllKeysStatus)(u8* status);  // 185
  i32 (*SsUtKeyOnV)(i32 voice, i32 slot, i32 program, i32 tone, i32 note, i32 unused, i32 left,
                    i32 right);                        // 186
  i32 (*SsUtSetVVol)(i32 voice, i32 left, i32 right);  // 187
  void (*SpuSetKey)(i32 on, u32 voice_mask);           // 188
  // attr: the game's voice-attribute record; room is the count of guest
  // bytes from attr to the end of its memory region (at least 4).
  void (*SpuSetVoiceAttr)(const u8* attr, u32 room);  // 189
  void (*SoundPlayerAllStopSE)();                     // 190
};

// Installing a table: it must outlive its use; nullptr removes it. The
// pointer lives in this header, constant-initialized, so that installing
// needs no link to the emulation core. The units that answer install
// their tables when the application starts (install_app_services), and
// the tools and tests that run the guest install what they need.
namespace service_tables {
inline const movie_service* movie = nullptr;
inline const music_service* music = nullptr;
inline const sound_effect_service* sound_effect = nullptr;
}  // namespace service_tables
inline void set_movie_service(const movie_service* service) { service_tables::movie = service; }
inline const movie_service* installed_movie_service() { return service_tables::movie; }
inline void set_music_service(const music_service* service) { service_tables::music = service; }
inline const music_service* installed_music_service() { return service_tables::music; }
inline void set_sound_effect_service(const sound_effect_service* service) {
  service_tables::sound_effect = service;
}
inline const sound_effect_service* installed_sound_effect_service() { return service_tables::sound_effect; }
