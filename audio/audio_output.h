#pragma once
// The audio output: the device callback that mixes every source into one
// 32-bit accumulator and converts it to the device's sample format, the
// user's music and sound-effect volumes, and the start and stop of the
// game's sound around one run of the guest.
#include "klvr/types.h"

inline constexpr i32 AUDIO_BLOCK_FRAMES = 1024;
inline constexpr u16 AUDIO_FORMAT_S16 = 0x8010;  // SDL's AUDIO_S16LSB
inline constexpr u16 AUDIO_FORMAT_F32 = 0x8120;  // SDL's AUDIO_F32LSB

// One block of stereo frames, 128 = one 16-bit sample step. Cleared at the
// start of every block; movie sound and music streams add into it directly.
// Audio thread only.
extern i32 mix_accumulator[AUDIO_BLOCK_FRAMES * 2];
// The synthesizer's block, then the sum of a group of stream channels.
extern i16 mix_scratch[AUDIO_BLOCK_FRAMES * 2];

// The SDL device callback; userdata is ignored.
void audio_callback(void* userdata, u8* stream, int len);

// What the device was opened with. The Game shell keeps these
// (get_audio_format, get_audio_frame_size, audio_muted) and binds its three
// getters here before it opens the device; until then the callback assumes
// signed 16-bit stereo (4 bytes per frame), not muted.
struct audio_device_info {
  u16 (*format)();
  u64 (*frame_size)();
  bool (*muted)();
};
void audio_bind_device(const audio_device_info& info);

// The user volumes, 0..1 (default 1). A change of 2^-23 or less is ignored.
f32 get_music_volume();
f32 get_se_volume();
void set_music_volume(f32 value);
void set_se_volume(f32 value);

// Guest boot / leave-game steps; audio_stop also ends a playing movie.
void audio_start();
void audio_stop();

// One block of the callback with its sources and device values given: the
// callback is audio_mix_block with the bound device and the real sources.
// Never writes more than len bytes nor more than 1024 frames.
struct audio_sources {
  void (*movie_mix)(i32* accumulator, i32 frames);
  void (*bgm_mix)(i32 channel, i32 gain, i32 frames);
  i32 (*game_music_volume)();
  void (*synth_mix)(i16* out);
  i32 (*stream_mix)(i16* out, i32 first, i32 last, i32 frames);
  void (*stream_wake)();
  void (*bgm_block_done)();
};
extern const audio_sources audio_default_sources;
void audio_mix_block(u8* stream, int len, u16 format, u64 frame_size, bool muted,
                     const audio_sources& sources);
