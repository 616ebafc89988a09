// Menu music and menu sounds on the six-channel stream player.
#include "audio/stream/stream_player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/log.h"

// Entry 0's loop start is the double 0x3FC49E8BC6C825F4.
menu_sound_entry menu_sound_table[MENU_SOUND_COUNT] = {
    {"sound/ps_bgm/ps_name.ogg", 1, 0.16108844, 0, nullptr},
    {"", 0, 0.0, 0, nullptr},
    {"", 0, 0.0, 0, nullptr},
    {"", 0, 0.0, 0, nullptr},
    {"", 0, 0.0, 0, nullptr},
    {"sound/se/sfx_start.ogg", 0, 0.0, 1, nullptr},
    {"sound/se/sfx_valid.ogg", 0, 0.0, 1, nullptr},
    {"sound/se/sfx_cancel.ogg", 0, 0.0, 1, nullptr},
    {"sound/se/sfx_text.ogg", 0, 0.0, 1, nullptr},
    {"sound/se/sfx_slot.ogg", 0, 0.0, 1, nullptr},
};

namespace {

// The unit's state. menu_sounds_reset_preload clears `preload`; the
// player and its lock are kept.
struct stream_state {
  // Main thread only.
  struct {
    bool done = false;
    // The entries already reported as not Ogg Vorbis: one line per sound
    // and run, not one per button press.
    bool reported_damaged[MENU_SOUND_COUNT] = {};
  } preload;
  // The player once it is built.
  std::atomic<snd_stream_player*> player{nullptr};
  std::mutex stop_lock;  // one join at a time
};
stream_state g_stream;

// A menu sound is a short effect or a few minutes of music.
constexpr long k_max_sound_file = 64L << 20;

void player_thread(snd_stream_player* player) {
  while (player->running.load()) {
    for (snd_stream_channel& c : player->channels) snd_stream_channel_fill(c);
    snd_event_wait(player->wake, 10);
  }
}

std::unique_ptr<menu_sound_block> load_menu_sound_file(const std::string& path) {
  FILE* f = open_game_file(path);
  if (!f) return nullptr;
  std::unique_ptr<menu_sound_block> block;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0 && size <= k_max_sound_file && std::fseek(f, 0, SEEK_SET) == 0) {
      auto b = std::make_unique<menu_sound_block>();
      b->data.resize(static_cast<size_t>(size));
      if (std::fread(b->data.data(), 1, b->data.size(), f) == b->data.size()) block = std::move(b);
    }
  }
  std::fclose(f);
  if (!block) log_warning("menu sound \"%s\" could not be read", path.c_str());
  return block;
}

// A decoder for a menu sound: from its block when it has one, else from
// its file. Null when neither opens as Ogg Vorbis.
std::unique_ptr<snd_format> make_decoder(const menu_sound_entry& e) {
  i32 error = 0;
  ogg_reader* r = nullptr;
  if (e.block)
    r = ogg_reader_open_memory(e.block->data.data(), static_cast<i64>(e.block->data.size()), &error);
  else
    r = ogg_reader_open_file(menu_sound_path(e).c_str(), &error);
  if (!r) {
    // A sound that is there but does not open is said once; a missing one
    // is silent.
    const std::string path = menu_sound_path(e);
    const size_t n = static_cast<size_t>(&e - menu_sound_table);
    if (n < MENU_SOUND_COUNT && !g_stream.preload.reported_damaged[n] &&
        (e.block || game_file_exists(path))) {
      g_stream.preload.reported_damaged[n] = true;
      log_warning("menu sound \"%s\" is not an Ogg Vorbis stream; it is not played", path.c_str());
    }
    return nullptr;
  }
  return std::make_unique<snd_ogg_s16_format>(r);
}

void start_entry(snd_stream_channel& c, const menu_sound_entry& e) {
  std::unique_ptr<snd_format> d = make_decoder(e);
  if (!d) return;  // not playable: the channel is left as it is
  snd_stream_channel_play(c, std::move(d));
  snd_stream_channel_set_loop(c, e.loop != 0, e.loop_start);
}

}  // namespace

snd_stream_player::snd_stream_player() {
  g_stream.player.store(this);
  running.store(true);
  try {
    worker = std::thread(player_thread, this);
  } catch (const std::system_error&) {
    running.store(false);
    log_error("the stream player's thread cannot be started; menu sounds are silent");
  }
}

snd_stream_player::~snd_stream_player() {
  snd_stream_player_stop();
  g_stream.player.store(nullptr);
  for (snd_stream_channel& c : channels) {
    std::lock_guard<std::mutex> lock(c.decoder_lock);
    c.decoder.reset();
  }
}

snd_stream_player* snd_stream_player_get() {
  static snd_stream_player player;
  return &player;
}

void snd_stream_player_stop() {
  std::lock_guard<std::mutex> guard(g_stream.stop_lock);
  snd_stream_player* p = g_stream.player.load();
  if (!p) return;
  p->running.store(false);
  snd_event_signal(p->wake);
  if (p->worker.joinable()) p->worker.join();
}

void snd_stream_player_wake(snd_stream_player* player) {
  if (player) snd_event_signal(player->wake);
}

void snd_stream_channel_play(snd_stream_channel& c, std::unique_ptr<snd_format> decoder) {
  c.state.store(SND_STATE_IDLE);
  std::unique_ptr<snd_format> old;
  {
    std::lock_guard<std::mutex> lock(c.decoder_lock);
    c.loop = false;
    c.loop_start = 0.0;
    old = std::move(c.decoder);
  }
  old.reset();
  c.ring.reset();
  if (!decoder) return;
  {
    std::lock_guard<std::mutex> lock(c.decoder_lock);
    c.decoder = std::move(decoder);
  }
  c.state.store(SND_STATE_PLAYING);
}

void snd_stream_channel_set_loop(snd_stream_channel& c, bool loop, double loop_start) {
  std::lock_guard<std::mutex> lock(c.decoder_lock);
  c.loop = loop;
  c.loop_start = loop_start;
}

void snd_stream_channel_fill(snd_stream_channel& c) {
  const i32 s = c.state.load();
  if (!(s & SND_STATE_PLAYING) || (s & SND_STATE_ENDED)) return;
  std::lock_guard<std::mutex> lock(c.decoder_lock);
  if (!c.decoder) return;
  const i32 free = c.ring.available_for_write();
  if (free <= 0) return;
  const i32 want = std::min(free, SND_STREAM_CHUNK_FRAMES);
  i32 n = c.decoder->read_frames(c.scratch, want);
  if (n > 0) {
    c.ring.write(c.scratch, n);
    return;
  }
  if (c.loop) {
    c.decoder->seek_time(c.loop_start);
    n = c.decoder->read_frames(c.scratch, want);
    if (n > 0) c.ring.write(c.scratch, n);
    return;
  }
  c.state.fetch_or(SND_STATE_ENDED);
}

i32 mix_stream_channels(snd_stream_player* player, i16* out, i32 first, i32 last, i32 frames) {
  frames = std::clamp(frames, 0, SND_STREAM_CHUNK_FRAMES);
  std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(i16));
  if (!player) return 0;
  first = std::max(first, 0);
  last = std::min(last, SND_STREAM_CHANNELS);
  i32 most = 0;
  for (i32 k = first; k < last; ++k) {
    snd_stream_channel& c = player->channels[k];
    i32 s = c.state.load();
    if (!(s & SND_STATE_PLAYING)) continue;
    const i32 n = c.ring.read(player->read_buffer, frames);
    if (n > 0) {
      for (i32 i = 0; i < n * 2; ++i)
        out[i] = static_cast<i16>(static_cast<u16>(out[i]) + static_cast<u16>(player->read_buffer[i]));
      most = std::max(most, n);
    } else if (s & SND_STATE_ENDED) {
      // Only the sound that ended goes idle: a play that came in since
      // stored a new state, which this leaves alone.
      c.state.compare_exchange_strong(s, SND_STATE_IDLE);
    }
  }
  return most;
}

std::string menu_sound_path(const menu_sound_entry& e) { return asset_path(e.path); }

void preload_menu_sounds() {
  if (g_stream.preload.done) return;
  g_stream.preload.done = true;
  for (menu_sound_entry& e : menu_sound_table)
    if (e.preload && e.path[0]) e.block = load_menu_sound_file(menu_sound_path(e));
}

void play_menu_music() {
  snd_stream_channel& c = snd_stream_player_get()->channels[0];
  const menu_sound_entry& e = menu_sound_table[0];
  if (c.state.load() & SND_STATE_PLAYING) {
    snd_stream_channel_set_loop(c, e.loop != 0, e.loop_start);
    return;
  }
  start_entry(c, e);
}

void stop_menu_music() { snd_stream_player_get()->channels[0].state.store(SND_STATE_IDLE); }

void play_menu_sound(i32 effect, i32 slot) {
  if (effect < 0 || effect > 4 || slot < 0 || slot > 3) return;
  start_entry(snd_stream_player_get()->channels[slot + 2], menu_sound_table[effect + 5]);
}

void menu_sounds_reset_preload() {
  snd_stream_player* p = snd_stream_player_get();
  for (snd_stream_channel& c : p->channels) snd_stream_channel_play(c, nullptr);
  for (menu_sound_entry& e : menu_sound_table) e.block.reset();
  g_stream.preload = {};
}
