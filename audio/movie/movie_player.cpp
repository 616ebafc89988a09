// The movie calls, the guest wait loop and the movie's part of the mix.
#include "audio/movie/movie_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/audio_sources.h"
#include "audio/movie/movie_private.h"
#include "audio/music/bgm_stream.h"
#include "emu/cpu/assembler.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/vram.h"
#include "emu/hle/files.h"
#include "emu/hle/library_calls.h"
#include "emu/services/audio_calls.h"
#include "klvr/game_file.h"
#include "klvr/le.h"
#include "klvr/log.h"

namespace {

// The movie files by index; only the logo differs between the editions.
constexpr edition_pair<const char*> k_names[4] = {{.jp = "logo_jp.ogv", .other = "logo_en.ogv"},
                                                  {.jp = "clip_2.ogv", .other = "clip_2.ogv"},
                                                  {.jp = "clip_3.ogv", .other = "clip_3.ogv"},
                                                  {.jp = "clip_4.ogv", .other = "clip_4.ogv"}};

// Set and cleared only by the main thread, under the movie mutex.
//
// However the process ends, the decoder is joined before the player goes:
// after an orderly shut-down movie_stop has released it, but an end of the
// guest (BREAK 0) leaves through std::exit with a movie still playing. The
// slot's destructor then releases it as movie_stop does, so the audio
// callback never finds a player that is being destroyed.
struct player_slot {
  std::unique_ptr<movie_player> p;
  movie_player* get() const { return p.get(); }
  movie_player* operator->() const { return p.get(); }
  explicit operator bool() const { return p != nullptr; }
  ~player_slot();
};
// The unit's state. movie_stop clears the player and the guest's wait
// loop (`boot`); the host and the first-frame wait are kept.
struct movie_state {
  player_slot player;
  struct {
    u32 skip_mask = 0;
    u32 saved_ra = 0;
    bool loop_planted = false;
  } boot;
  movie_host host = {nullptr};
  i32 first_frame_wait_ms = 100;
};
movie_state g_movie;

void touch_layout_3() {
  if (g_movie.host.set_touch_layout) g_movie.host.set_touch_layout(3);
}

// Stops the decoder, then frees the queues and the player.
void release_player() {
  if (!g_movie.player) return;
  g_movie.player->quit.store(1);
  if (g_movie.player->decoder.joinable()) g_movie.player->decoder.join();
  std::unique_ptr<movie_player> p;
  {
    std::lock_guard<std::mutex> guard(movie_mutex());
    p = std::move(g_movie.player.p);
  }
  // The queues go with it.
}

player_slot::~player_slot() { release_player(); }

// Puts the guest's stack and return address back: its PlayMovieFile call
// returns.
void remove_guest_loop() {
  if (!g_movie.boot.loop_planted) return;
  mips_stack_free(8);
  mips_set_reg(MIPS_RA, g_movie.boot.saved_ra);
  g_movie.boot.saved_ra = 0;
  g_movie.boot.loop_planted = false;
}

// Copies a picture into the current render target, cropped to its extent,
// and makes it the display size.
void show_picture(const movie_frame& f) {
  u16* target = current_render_target();
  const target_extent ext = current_target_extent();
  if (!target || f.pixels.empty()) return;
  const i32 w = std::min(f.w, ext.w), h = std::min(f.h, ext.h);
  if (w <= 0 || h <= 0) return;
  for (i32 y = 0; y < h; ++y)
    std::memcpy(target + static_cast<size_t>(y) * render_target_stride,
                f.pixels.data() + static_cast<size_t>(y) * f.w, static_cast<size_t>(w) * 2);
  klvr::store_le16(gpu_state.disp_env + disp_env_layout::disp + rect_layout::w, static_cast<u16>(w));
  klvr::store_le16(gpu_state.disp_env + disp_env_layout::disp + rect_layout::h, static_cast<u16>(h));
}

constexpr movie_service k_movies = {KLVR_MOVIE_CALLS(KLVR_CALL_ENTRY)};
static_assert(every_field_set(k_movies));
}  // namespace

void install_movie_service() { set_movie_service(&k_movies); }

std::mutex& movie_mutex() {
  // Never destroyed: the player's slot and the audio callback take it
  // while the process's static objects go at its end.
  static std::mutex& m = *new std::mutex;
  return m;
}

void movie_set_host(const movie_host* host) { g_movie.host = host ? *host : movie_host{nullptr}; }

const char* movie_file_name(i32 index) {
  if (index < 0 || index > 3) return nullptr;
  return by_edition(k_names[index]);
}

void PlayMovieFile(i32 index, u32 skip_mask) {
  StopAllAT3();
  // A movie still playing (a call from native code) is ended first: one
  // decoder at a time.
  if (g_movie.player) {
    release_player();
    remove_guest_loop();
  }
  const char* name = movie_file_name(index);
  if (!name) return;
  const std::string game_path = std::string("movie/") + name;
  const std::string path = map_asset_path(game_path);
  if (path.empty()) return;
  std::FILE* f = open_game_file(path);
  if (!f) return;

  auto owned = std::make_unique<movie_player>();
  movie_player* p = owned.get();
  p->file = f;
  {
    std::lock_guard<std::mutex> guard(movie_mutex());
    g_movie.player.p = std::move(owned);
  }
  p->decoder = std::thread(movie_decoder_thread, p);

  bool have_frame;
  {
    std::unique_lock<std::mutex> lk(p->lock);
    have_frame = p->frame_ready.wait_for(lk, std::chrono::milliseconds(g_movie.first_frame_wait_ms),
                                         [p] { return p->frame_count.load() > 0 || p->ended.load() != 0; });
    have_frame = p->frame_count.load() > 0;
  }
  if (!have_frame) {
    log_warning_once("PlayMovieFile(%s) error.", log_quoted(game_path).c_str());
    release_player();
    return;
  }

  g_movie.boot.skip_mask = skip_mask;
  const guest_addr sp = mips_stack_alloc(8);
  g_movie.boot.saved_ra = mips_get_reg(MIPS_RA);
  g_movie.boot.loop_planted = true;
  mips_set_reg(MIPS_RA, sp);
  char text[32];
  std::snprintf(text, sizeof text, "syscall %d", 14);
  mips_assemble_at(sp, text);
  mips_assemble_at(sp + 4, "noop");
  touch_layout_3();
}

void PlayingMovieFile() {
  movie_player* p = g_movie.player.get();
  bool end = !p || (read_pad_filtered() & g_movie.boot.skip_mask) != 0;
  if (!end && p->ended.load()) {
    // The decoder is done: what it queued is still shown and played out.
    std::lock_guard<std::mutex> guard(movie_mutex());
    end = !p->frame_head && !p->audio_head;
  }
  if (!end) {
    if (p->frame_count.load() == 0) {
      std::unique_lock<std::mutex> lk(p->lock);
      p->frame_ready.wait_for(lk, std::chrono::milliseconds(10),
                              [p] { return p->frame_count.load() > 0 || p->ended.load() != 0; });
    }
    std::unique_ptr<movie_frame> due;
    {
      std::lock_guard<std::mutex> guard(movie_mutex());
      if (p->frame_head) {
        const u64 now_ms = p->audio_clock * 1000 / static_cast<u64>(p->audio_rate);
        if (now_ms >= p->frame_head->time_ms) {
          due = std::move(p->frame_head);
          p->frame_head = std::move(due->next);
          if (!p->frame_head) p->frame_tail = nullptr;
          p->frame_count.fetch_sub(1);
        }
      }
    }
    if (due) show_picture(*due);
    touch_layout_3();
    return;
  }
  release_player();
  remove_guest_loop();
}

void movie_mix_audio(i32* accumulator, i32 frames) {
  if (!accumulator || frames <= 0) return;
  std::lock_guard<std::mutex> guard(movie_mutex());
  movie_player* p = g_movie.player.get();
  if (!p) return;
  p->audio_clock += static_cast<u64>(frames);
  i32 done = 0;
  while (done < frames && p->audio_head) {
    movie_audio_block& b = *p->audio_head;
    const i32 n = std::min(frames - done, b.frames - b.consumed);
    const i32 right = b.channels > 1 ? 1 : 0;
    for (i32 i = 0; i < n; ++i) {
      const f32* s = b.samples.data() + static_cast<size_t>(b.consumed + i) * b.channels;
      for (i32 c = 0; c < 2; ++c) {
        const f32 v = s[c == 0 ? 0 : right] * 4194304.0f;
        i32 q = v >= 4194304.0f ? 0x400000 : (v <= -4194304.0f ? -0x400000 : static_cast<i32>(v));
        accumulator[(done + i) * 2 + c] = q;
      }
    }
    b.consumed += n;
    done += n;
    p->audio_frames -= static_cast<u64>(n);
    if (b.consumed >= b.frames) {
      std::unique_ptr<movie_audio_block> used = std::move(p->audio_head);
      p->audio_head = std::move(used->next);
      if (!p->audio_head) p->audio_tail = nullptr;
    }
  }
}

void movie_stop() {
  release_player();
  // The guest that ran the wait loop is being torn down: its stack and
  // return address are not put back, and the next boot's are not touched.
  g_movie.boot = {};
}

void movie_set_first_frame_wait(i32 ms) { g_movie.first_frame_wait_ms = ms > 0 ? ms : 100; }

bool movie_playing() { return static_cast<bool>(g_movie.player); }
bool movie_decoder_ended() { return g_movie.player && g_movie.player->ended.load(); }

i32 movie_queued_frames() {
  std::lock_guard<std::mutex> guard(movie_mutex());
  return g_movie.player ? g_movie.player->frame_count.load() : 0;
}

u64 movie_audio_clock() {
  std::lock_guard<std::mutex> guard(movie_mutex());
  return g_movie.player ? g_movie.player->audio_clock : 0;
}

u64 movie_queued_sound_frames() {
  std::lock_guard<std::mutex> guard(movie_mutex());
  return g_movie.player ? g_movie.player->audio_frames : 0;
}
