#pragma once
// Movie, music and sound-effect calls, answered by the audio subsystem's
// movie player, music streams and sound banks. Each fills its table and
// installs it at start-up; the system-call layer calls through them
// (movie_call::, music_call::, sound_call::, emu/hle/service_calls.h).
// One list per table names its calls (emu/services/call_list.h).
// While a table is not installed its calls do nothing and leave v0 as it
// is; PlayingMovieFile still ends the guest frame.
//
// Pointers are host pointers already checked by the dispatcher: names are
// NUL-terminated inside guest memory. Every field must be set.
#include "emu/cpu/guest_memory.h"
#include "emu/services/call_list.h"

// The calls, one row each (columns: emu/services/call_list.h).
// SpuGetAllKeysStatus: status holds 24 bytes, one per sound-effect voice.
// SpuSetVoiceAttr: attr is the game's voice-attribute record; room is the
// count of guest bytes from attr to the end of its memory region (at
// least 4).
// What opening a movie, a music stream or a sound bank costs the host
// (the file looked up and opened, its decoder set up; a movie's decoder
// thread started, the one before it stopped), in instructions; and
// stopping every sound-effect voice under the mixer's lock.
inline constexpr u32 movie_open_cost = u32{1} << 23;
inline constexpr u32 music_open_cost = u32{1} << 17;
inline constexpr u32 sound_bank_cost = u32{1} << 17;
inline constexpr u32 voices_stop_cost = 256;

// clang-format off
#define KLVR_MOVIE_CALLS(X)                                                                                  \
  X(13, PlayMovieFile, void(i32 index, u32 skip_mask), (a.i(0), a.v[1]), ints, none, (), 0, movie_open_cost) \
  X(14, PlayingMovieFile, void(), (), ints, none, (), syscall_run_time_stub | syscall_ends_frame, syscall_base_cost)

#define KLVR_MUSIC_CALLS(X)                                                                            \
  X(172, PlayAT3, i32(i32 channel, const char* name, i32 loop, u32 a3, guest_addr data, u32 size),     \
    (a.i(0), a.str(1), a.i(2), a.v[3], a.v[4], a.v[5]), str_a1, store,                                 \
    (.jp = 0x08926084u, .other = 0x0892A414u), 0, music_open_cost)                                     \
  X(173, StopAT3, i32(i32 channel, i32 flag), (a.i(0), a.i(1)), ints, store, (), 0, syscall_base_cost) \
  X(174, PauseAT3, i32(i32 channel), (a.i(0)), ints, store, (), 0, syscall_base_cost)                  \
  X(175, ResumeAT3, i32(i32 channel), (a.i(0)), ints, store, (), 0, syscall_base_cost)                 \
  X(176, GetStatusAT3, i32(i32 channel), (a.i(0)), ints, store, (), 0, syscall_base_cost)              \
  X(177, StopAllAT3, void(), (), ints, none, (), 0, syscall_base_cost)                                 \
  X(178, CallbackPlayerAT3, void(), (), ints, none, (), 0, syscall_base_cost)                          \
  X(179, AT3_SetFinish, void(i32 channel), (a.i(0)), ints, none, (), 0, syscall_base_cost)             \
  X(180, AT3_SetClearAll, void(), (), ints, none, (), 0, syscall_base_cost)                            \
  X(181, atrac3_set_volume, void(i32 volume), (a.i(0)), ints, none, (), 0, syscall_base_cost)

#define KLVR_SOUND_EFFECT_CALLS(X)                                                                                           \
  X(182, SoundPlayerMain, void(), (), ints, none, (), 0, syscall_base_cost)                                                  \
  X(183, SoundPlayerLoadSpkFile, void(const char* name, i32 slot), (a.str(0), a.i(1)), str_a0, none, (), 0, sound_bank_cost) \
  X(184, SoundPlayerLoadVabFile, void(const char* name, i32 a1, i32 a2), (a.str(0), a.i(1), a.i(2)),                         \
    str_a0, none, (), 0, sound_bank_cost)                                                                                    \
  X(185, SpuGetAllKeysStatus, void(u8* status), (a.p[0]), buf_a0_24, none, (), 0, syscall_base_cost)                         \
  X(186, SsUtKeyOnV,                                                                                                         \
    i32(i32 voice, i32 slot, i32 program, i32 tone, i32 note, i32 unused, i32 left, i32 right),                              \
    (a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6), a.i(7)), ints, sext16, (), 0, syscall_base_cost)                \
  X(187, SsUtSetVVol, i32(i32 voice, i32 left, i32 right), (a.i(0), a.i(1), a.i(2)), ints, sext16, (), 0, syscall_base_cost) \
  X(188, SpuSetKey, void(i32 on, u32 voice_mask), (a.i(0), a.v[1]), ints, none, (), 0, syscall_base_cost)                    \
  X(189, SpuSetVoiceAttr, void(const u8* attr, u32 room), (a.p[0], guest_room(a.v[0])), buf_a0_4, none,                      \
    (), 0, syscall_base_cost)                                                                                                \
  X(190, SoundPlayerAllStopSE, void(), (), ints, none, (), 0, voices_stop_cost)
// clang-format on

struct movie_service {
  KLVR_MOVIE_CALLS(KLVR_CALL_FIELD)  // PlayingMovieFile: then the frame step
};

struct music_service {
  KLVR_MUSIC_CALLS(KLVR_CALL_FIELD)
};

struct sound_effect_service {
  KLVR_SOUND_EFFECT_CALLS(KLVR_CALL_FIELD)
};

// Whether no field is null (emu/services/call_list.h).
constexpr bool every_field_set(const movie_service& s) { return true KLVR_MOVIE_CALLS(KLVR_CALL_SET); }
constexpr bool every_field_set(const music_service& s) { return true KLVR_MUSIC_CALLS(KLVR_CALL_SET); }
constexpr bool every_field_set(const sound_effect_service& s) {
  return true KLVR_SOUND_EFFECT_CALLS(KLVR_CALL_SET);
}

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
