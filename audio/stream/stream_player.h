#pragma once
// The stream player of the application's own menus: six channels, each a
// decoder feeding a ring, refilled by one worker thread and drained by the
// audio callback. Channel 0 plays the menu music, channels 2 to 5 are the
// four effect slots; channel 1 is mixed with the music but unused.
//
// Locks: a channel's decoder lock may be held while its ring's lock is
// taken; nothing else is taken with either.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_sources.h"
#include "audio/ogg/ogg_reader.h"
#include "audio/ring_buffer.h"
#include "audio/stream/snd_event.h"
#include "klvr/types.h"

inline constexpr i32 SND_STREAM_CHANNELS = 6;
inline constexpr i32 SND_STREAM_RING_FRAMES = 16384;
inline constexpr i32 SND_STREAM_CHUNK_FRAMES = 8192;

// Channel state bits.
inline constexpr i32 SND_STATE_IDLE = 1;
inline constexpr i32 SND_STATE_PLAYING = 2;
inline constexpr i32 SND_STATE_ENDED = 8;  // with PLAYING: the decoder is exhausted

struct snd_stream_channel {
  std::unique_ptr<snd_format> decoder;  // under decoder_lock
  std::atomic<i32> state{SND_STATE_IDLE};
  RingBuffer ring{SND_STREAM_RING_FRAMES};
  i16 scratch[SND_STREAM_CHUNK_FRAMES * 2];  // worker only
  std::mutex decoder_lock;
  bool loop = false;        // under decoder_lock
  double loop_start = 0.0;  // under decoder_lock
};

struct snd_stream_player {
  snd_stream_channel channels[SND_STREAM_CHANNELS];
  i16 read_buffer[SND_STREAM_CHUNK_FRAMES * 2];  // audio thread only
  std::atomic<bool> running{false};
  snd_event wake;
  std::thread worker;

  snd_stream_player();
  ~snd_stream_player();
  snd_stream_player(const snd_stream_player&) = delete;
  snd_stream_player& operator=(const snd_stream_player&) = delete;
};

// The one player, built on first use (by any caller, exactly once) and
// destroyed at program exit: the audio device must be closed before then.
snd_stream_player* snd_stream_player_get();
// Ends the worker thread and waits for it, so that it does not run on
// while the program's exit destroys what it uses: the shut-down's step once
// the audio device is closed. Nothing is refilled afterwards. Does nothing
// when the player was never built or its worker has ended already.
void snd_stream_player_stop();

// Starts a decoder on a channel, replacing what it played: state idle,
// loop off, old decoder destroyed, ring emptied, new decoder attached,
// state playing. A null decoder leaves the channel idle.
void snd_stream_channel_play(snd_stream_channel& channel, std::unique_ptr<snd_format> decoder);
// Sets the channel's loop flag and loop start.
void snd_stream_channel_set_loop(snd_stream_channel& channel, bool loop, double loop_start);
// The worker's refill of one channel (at most 8192 frames).
void snd_stream_channel_fill(snd_stream_channel& channel);

// The menu sounds: entry 0 is the menu music, 5 to 9 the five effects.
struct menu_sound_block {
  std::vector<u8> data;
};
struct menu_sound_entry {
  const char* path;  // relative to the assets folder; "" for none
  u8 loop;
  double loop_start;
  u8 preload;
  std::unique_ptr<menu_sound_block> block;
};
inline constexpr i32 MENU_SOUND_COUNT = 10;
extern menu_sound_entry menu_sound_table[MENU_SOUND_COUNT];

// Reads every preloaded effect into memory, once per run (the base folder
// of base_dir()). A file that cannot be read keeps no block.
void preload_menu_sounds();
// Starts the menu music on channel 0 unless it plays already.
void play_menu_music();
// Channel 0 idle; the next play_menu_music starts from the beginning.
void stop_menu_music();
// Effect 0-4 (start, confirm, cancel, text, save slot) on slot 0-3
// (channel slot + 2), replacing what the slot played. Other numbers do
// nothing.
void play_menu_sound(i32 effect, i32 slot);

// The full path of a menu sound: base + "assets/" + path.
std::string menu_sound_path(const menu_sound_entry& entry);
// For tests: forget the preloaded blocks so that preload runs again.
void menu_sounds_reset_preload();
