#pragma once
// The player record shared by the calls, the mixer and the decoder thread.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "klvr/types.h"

// Decoded sound not yet mixed: interleaved floats, channels per frame.
struct movie_audio_block {
  i32 channels = 2;
  i32 frames = 0;
  i32 consumed = 0;
  std::vector<f32> samples;
  std::unique_ptr<movie_audio_block> next;
};

// A decoded picture and its time. A repeated frame has no pixels: what is
// shown stays.
struct movie_frame {
  u32 time_ms = 0;
  i32 w = 0, h = 0;
  std::vector<u16> pixels;  // w x h, empty for a repeated frame
  std::unique_ptr<movie_frame> next;
};

struct movie_player {
  // Frame-ready signal from the decoder.
  std::mutex lock;
  std::condition_variable frame_ready;

  std::atomic<u8> quit{0};
  std::atomic<u8> ended{0};
  std::thread decoder;
  std::FILE* file = nullptr;  // the decoder's; closed by it

  // Guarded by the movie mutex (frame_count also read alone as a hint).
  i32 audio_rate = 48000;
  u64 audio_clock = 0;
  std::unique_ptr<movie_audio_block> audio_head;
  movie_audio_block* audio_tail = nullptr;
  u64 audio_frames = 0;  // frames queued and not consumed
  std::atomic<i32> frame_count{0};
  std::unique_ptr<movie_frame> frame_head;
  movie_frame* frame_tail = nullptr;

  movie_player() = default;
  movie_player(const movie_player&) = delete;
  movie_player& operator=(const movie_player&) = delete;
  // Whoever lets the player go, its decoder is stopped and joined first.
  ~movie_player() {
    quit.store(1);
    if (decoder.joinable()) decoder.join();
  }
};

// Guards the queues, the frame count, the audio clock and the global
// player pointer.
std::mutex& movie_mutex();

// The decoder thread's body: reads and decodes player->file until its end,
// an error or quit, then sets ended.
void movie_decoder_thread(movie_player* player);
