// The audio device callback, the user volumes and the game-sound start and
// stop steps.
#include "audio/audio_output.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "audio/audio_sources.h"
#include "audio/movie/movie_player.h"
#include "audio/sas.h"
#include "klvr/saturate.h"

// Mixes each audio block the device asks for and keeps the user volumes. SDL calls audio_callback,
// which asks the bound getters for the device's format and passes audio_mix_block the real
// sources. Movie and music go straight into mix_accumulator, while synth and stream channels pass
// through mix_scratch and are scaled on the way in. The sums are then clipped to 16 bits and
// written in the device's format. Both buffers are shared globals without a lock, so only one
// block may be mixed at a time.
i32 mix_accumulator[AUDIO_BLOCK_FRAMES * 2];
i16 mix_scratch[AUDIO_BLOCK_FRAMES * 2];

namespace {

// These three answer until audio_bind_device is called and replace any null getter: 16-bit stereo,
// 4 bytes a frame, not muted.
u16 default_format() { return AUDIO_FORMAT_S16; }
u64 default_frame_size() { return 4; }
bool default_muted() { return false; }

// The output's state for the whole run: the user volumes and the device the
// callback mixes for (audio_bind_device). Nothing resets it; the game-sound
// start and stop leave it alone.
struct output_state {
  // Plain floats in effect: relaxed loads and stores, a reader sees the old
  // or the new value.
  std::atomic<f32> music_volume{1.0f};
  std::atomic<f32> se_volume{1.0f};
  std::atomic<u16 (*)()> device_format{default_format};
  std::atomic<u64 (*)()> device_frame_size{default_frame_size};
  std::atomic<bool (*)()> device_muted{default_muted};
};
output_state g_output;

f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The raw value is compared before clamping, so 2.0 over a stored 1.0 stores 1.0 again. A NaN
// fails the comparison and leaves the old volume.
void set_volume(std::atomic<f32>& stored, f32 value) {
  const f32 old = stored.load(std::memory_order_relaxed);
  if (std::fabs(value - old) > 1.1920929e-7f) stored.store(clamp01(value), std::memory_order_relaxed);
}

i32 default_stream_mix(i16* out, i32 first, i32 last, i32 frames) {
  return mix_stream_channels(snd_stream_player_get(), out, first, last, frames);
}
void default_stream_wake() { snd_stream_player_wake(snd_stream_player_get()); }

// Adds the first frames of mix_scratch into the accumulator times gain.
void add_scratch(i32 frames, i32 gain) {
  const i32 n = frames * 2;
  for (i32 i = 0; i < n; ++i) mix_accumulator[i] += mix_scratch[i] * gain;
}

// Drops the accumulator's 7 fraction bits and clips: -0x400000 >> 7 is exactly -32768, while
// 0x400000 >> 7 would be 32768 and is held at 32767.
inline i16 to_s16(i32 v) {
  if (v < -0x400000) return -32768;
  return static_cast<i16>(std::min(v >> 7, 32767));
}

}  // namespace

const audio_sources audio_default_sources = {
    movie_mix_audio,    bgm_channel_mix,     bgm_game_music_volume, sas_mix,
    default_stream_mix, default_stream_wake, bgm_signal_block_done,
};

f32 get_music_volume() { return clamp01(g_output.music_volume.load(std::memory_order_relaxed)); }
f32 get_se_volume() { return clamp01(g_output.se_volume.load(std::memory_order_relaxed)); }
void set_music_volume(f32 value) { set_volume(g_output.music_volume, value); }
void set_se_volume(f32 value) { set_volume(g_output.se_volume, value); }

// Must run before the device opens, or the first blocks are mixed for the defaults. The callback
// calls the getters anew for each block, so a format changed by a reopen is picked up.
void audio_bind_device(const audio_device_info& info) {
  g_output.device_format.store(info.format ? info.format : default_format);
  g_output.device_frame_size.store(info.frame_size ? info.frame_size : default_frame_size);
  g_output.device_muted.store(info.muted ? info.muted : default_muted);
}

void audio_start() {
  se_init();
  bgm_stream_start();
}

// Call this while the device is still open: stopping the music waits for a block that the callback
// finishes.
void audio_stop() {
  movie_stop();
  bgm_stream_stop();
  se_shutdown();
}

void audio_mix_block(u8* stream, int len, u16 format, u64 frame_size, bool muted, const audio_sources& src) {
  if (!stream || len <= 0) return;
  std::memset(stream, 0, static_cast<size_t>(len));
  std::memset(mix_accumulator, 0, sizeof(mix_accumulator));

  // The device delivers 1024-frame blocks; never go past either buffer.
  i32 frames = frame_size
                   ? static_cast<i32>(std::min<u64>(static_cast<u64>(len) / frame_size, AUDIO_BLOCK_FRAMES))
                   : 0;

  src.movie_mix(mix_accumulator, frames);

  const f32 music = get_music_volume();
  const i32 gain0 = klvr::saturate_cast<i32>(music * static_cast<f32>(src.game_music_volume())) >> 8;
  src.bgm_mix(0, gain0, frames);
  // Full volume gives 32768 >> 8 = 128, half volume 64; 128 is unity against the final shift by 7.
  const i32 gain1 = klvr::saturate_cast<i32>(music * 32768.0f) >> 8;
  src.bgm_mix(1, gain1, frames);

  src.synth_mix(mix_scratch);
  const f32 music_v = get_music_volume();
  const f32 se_v = get_se_volume();
  // Full volume gives gain 32, a quarter of unity: a sample of 8000 becomes 256000, then 2000
  // after the shift by 7.
  add_scratch(AUDIO_BLOCK_FRAMES, klvr::saturate_cast<i32>(se_v * 32.0f));

  i32 n = src.stream_mix(mix_scratch, 0, 2, AUDIO_BLOCK_FRAMES);
  // The scratch buffer still holds earlier samples when no frames come back, so adding them then
  // would repeat old sound.
  if (n > 0) add_scratch(std::min(n, AUDIO_BLOCK_FRAMES), klvr::saturate_cast<i32>(music_v * 32.0f));
  n = src.stream_mix(mix_scratch, 2, 6, AUDIO_BLOCK_FRAMES);
  if (n > 0) add_scratch(std::min(n, AUDIO_BLOCK_FRAMES), klvr::saturate_cast<i32>(se_v * 32.0f));

  src.stream_wake();

  // Muting skips only the writing: the sources above have already been mixed, and the zeroed
  // stream stays silent, as it does for a format not handled here.
  if (!muted) {
    const u64 room = static_cast<u64>(len);
    if (format == AUDIO_FORMAT_S16) {
      const i32 out_frames = static_cast<i32>(std::min<u64>(room / 4, AUDIO_BLOCK_FRAMES));
      for (i32 i = 0; i < out_frames * 2; ++i) {
        const i16 s = to_s16(mix_accumulator[i]);
        std::memcpy(stream + i * 2, &s, 2);
      }
    } else if (format == AUDIO_FORMAT_F32) {
      const i32 out_frames = static_cast<i32>(std::min<u64>(room / 8, AUDIO_BLOCK_FRAMES));
      for (i32 i = 0; i < out_frames * 2; ++i) {
        const f32 s = static_cast<f32>(to_s16(mix_accumulator[i])) * 3.0517578e-05f;
        std::memcpy(stream + i * 4, &s, 4);
      }
    }
  }

  src.bgm_block_done();
}

void audio_callback(void* userdata, u8* stream, int len) {
  (void)userdata;
  audio_mix_block(stream, len, g_output.device_format.load()(), g_output.device_frame_size.load()(),
                  g_output.device_muted.load()(), audio_default_sources);
}
