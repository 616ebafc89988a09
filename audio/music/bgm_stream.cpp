// The game's two music channels: the system calls, the streaming thread
// and the callback's mix.
#include "audio/music/bgm_stream.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "audio/audio_sources.h"
#include "audio/ogg/ogg_reader.h"
#include "audio/stream/snd_event.h"
#include "emu/hle/files.h"
#include "emu/game/game_rules.h"
#include "emu/services/audio_calls.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/log.h"
#include "klvr/saturate.h"

namespace {

using namespace bgm_flag;

constexpr u64 k_no_drop = ~u64{0};
// The output counts as running while a block was mixed this recently.
constexpr u64 k_output_alive_ms = 50;
// StopAT3 never waits longer than this for the callback.
constexpr u64 k_stop_wait_limit_ms = 500;

// An open track: the reader, the music copied out of guest memory when it
// plays from there, and its loop.
struct bgm_track {
  ogg_reader* reader = nullptr;
  std::vector<u8> bytes;
  bool loop = false;
  double loop_start = 0.0;
  bgm_track() = default;
  bgm_track(const bgm_track&) = delete;
  bgm_track& operator=(const bgm_track&) = delete;
  ~bgm_track() { ogg_reader_close(reader); }
};

struct bgm_channel {
  std::mutex lock;         // the system calls that change the channel
  std::mutex reader_lock;  // the track, and the thread's decoding of it
  std::atomic<i32> flags{0};
  i16 ring[BGM_RING_FRAMES * 2] = {};
  std::atomic<u64> written{0};  // the thread alone advances it
  std::atomic<u64> read{0};     // the callback alone advances it
  // A drop of the buffered music for the callback to carry out: the read
  // count moves up to this written count.
  std::atomic<u64> drop_to{k_no_drop};
  std::unique_ptr<bgm_track> track;  // under reader_lock
  std::atomic<bool> has_reader{false};
  std::atomic<bool> clear_level{false};  // for the callback: level = 0
  // The callback's own.
  i16 last_left = 0, last_right = 0;
  i32 level = 0;
};

struct bgm_block {
  bgm_channel channels[2];
  std::thread thread;
  snd_event block_done;
  snd_event stop_event;
  std::atomic<bool> quit{false};
  std::atomic<u64> last_block_ms{0};
  ~bgm_block() {
    quit.store(true);
    snd_event_signal(block_done);
    if (thread.joinable()) thread.join();
  }
};

bgm_block g_music;
std::atomic<i32> g_game_volume{32768};
bgm_host g_host{nullptr, nullptr};

bool valid(i32 channel) { return channel == 0 || channel == 1; }

// Sets bits on the flag word only while cond holds for its current value.
template <typename Cond>
bool flags_update(std::atomic<i32>& flags, Cond cond, i32 set, i32 clear) {
  i32 cur = flags.load();
  while (cond(cur))
    if (flags.compare_exchange_weak(cur, (cur | set) & ~clear)) return true;
  return false;
}

// Under reader_lock: the track is closed and its end reported.
void end_track(bgm_channel& c) {
  c.track.reset();
  c.has_reader.store(false);
  c.flags.fetch_or(decoder_ended);
}

// One request of up to 1024 frames, in pieces that end at the ring's end.
// False when the channel has nothing more to decode now.
bool fill_piece(bgm_channel& c, i32 index) {
  std::lock_guard<std::mutex> lock(c.reader_lock);
  if (!c.track || g_music.quit.load()) return false;
  u64 wr = c.written.load(std::memory_order_relaxed);
  if (wr - c.read.load(std::memory_order_acquire) > static_cast<u64>(BGM_FILL_LIMIT)) return false;
  i32 want = BGM_PIECE_FRAMES;
  bool seeked = false;  // a seek to the loop start with no frame since
  while (want > 0) {
    if (c.flags.load() & stopping) {
      end_track(c);
      return false;
    }
    const u32 pos = static_cast<u32>(wr % BGM_RING_FRAMES);
    const i32 piece = std::min(static_cast<i32>(BGM_RING_FRAMES - pos), want);
    const i32 n = ogg_reader_read(c.track->reader, &c.ring[pos * 2], piece);
    if (n > 0) {
      wr += static_cast<u64>(n);
      c.written.store(wr, std::memory_order_release);
      want -= n;
      seeked = false;
      continue;
    }
    if (c.track->loop && !seeked) {
      if (ogg_reader_seek_time(c.track->reader, c.track->loop_start)) {
        seeked = true;
        continue;
      }
      log_warning_once("music channel %d: cannot seek to the loop start %.8f; the track stops", index,
                  c.track->loop_start);
    } else if (c.track->loop) {
      log_warning_once("music channel %d: nothing to play from the loop start %.8f; the track stops", index,
                  c.track->loop_start);
    }
    end_track(c);
    return false;
  }
  return true;
}

void stream_thread() {
  for (;;) {
    snd_event_wait(g_music.block_done, 10);
    if (g_music.quit.load()) return;
    bgm_stream_fill();
  }
}

// Waits until the callback has acknowledged the stop (or the track has
// played out). Without a running output nobody would: the step is then
// done here.
void wait_for_stop(bgm_channel& c) {
  const u64 start = snd_clock_ms();
  for (;;) {
    if (c.flags.load() & (stop_acknowledged | played_out)) return;
    const u64 now = snd_clock_ms();
    if (now - g_music.last_block_ms.load() > k_output_alive_ms || now - start > k_stop_wait_limit_ms) {
      flags_update(
          c.flags, [](i32 f) { return (f & 0x488) == stopping; }, stop_acknowledged, 0);
      return;
    }
    snd_event_wait(g_music.stop_event, 10);
  }
}

std::string lower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

// The reader shows vorbisfile only the Ogg stream of the file, so data
// after its last page never stalls the open on the guest's thread. A file
// that is there but does not open is reported; a missing one is not (the
// caller tries the language folder next).
std::unique_ptr<bgm_track> open_file(const std::string& game_path) {
  const std::string path = map_asset_path(game_path);
  if (path.empty()) return nullptr;
  i32 error = 0;
  ogg_reader* r = ogg_reader_open_file(path.c_str(), &error);
  if (!r) {
    if (game_file_exists(path))
      log_warning_once("PlayAT3(): music %s is not an Ogg Vorbis stream; nothing plays",
                       log_quoted(game_path).c_str());
    return nullptr;
  }
  auto t = std::make_unique<bgm_track>();
  t->reader = r;
  return t;
}

// The guest's music block, copied: the game may reuse its memory while the
// track plays on the streaming thread.
std::unique_ptr<bgm_track> open_guest_block(guest_addr address, u32 size) {
  const u8* p = guest_span(address, size);
  if (!p) {
    log_warning_once("PlayAT3(): music data %08X + %u outside guest memory", address, size);
    return nullptr;
  }
  auto t = std::make_unique<bgm_track>();
  t->bytes.assign(p, p + size);
  i32 error = 0;
  t->reader = ogg_reader_open_memory(t->bytes.data(), static_cast<i64>(t->bytes.size()), &error);
  if (!t->reader) {
    log_warning_once("PlayAT3(): music data %08X + %u is not an Ogg Vorbis stream; nothing plays", address,
                     size);
    return nullptr;
  }
  return t;
}

constexpr music_service k_music = {KLVR_MUSIC_CALLS(KLVR_CALL_ENTRY)};
static_assert(every_field_set(k_music));
}  // namespace

void install_music_service() { set_music_service(&k_music); }

void bgm_set_host(const bgm_host* host) { g_host = host ? *host : bgm_host{nullptr, nullptr}; }

i32 PlayAT3(i32 channel, const char* name, i32 loop, u32 ignored, guest_addr address, u32 size) {
  (void)ignored;
  if (!valid(channel) || !name) return 1;
  if (stage_ignores_music(name)) return 1;
  StopAT3(channel, 0);

  std::unique_ptr<bgm_track> t;
  std::string suffix;
  bool track_loop = loop != 0;
  double loop_start = 0.0;
  if (address != 0 && size != 0) {
    t = open_guest_block(address, size);
  } else {
    std::string n = lower(name);
    if (const size_t semi = n.find(';'); semi != std::string::npos) n.resize(semi);
    if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".at3") == 0) n.replace(n.size() - 4, 4, ".ogg");
    const size_t slash = n.rfind('/');
    suffix = slash == std::string::npos ? n : n.substr(slash);
    t = open_file(n);
    if (!t && slash != std::string::npos) {
      const std::string alt = n.substr(0, slash) + language_folder(is_jp_edition) + n.substr(slash);
      t = open_file(alt);
      if (t) suffix = alt.substr(slash);
    }
    double table = 0.0;
    if (t && bgm_loop_lookup(suffix, &table)) {
      if (table >= 0.0)
        loop_start = table;
      else
        track_loop = false;
    }
  }
  if (!t) return 1;
  t->loop = track_loop;
  t->loop_start = loop_start;

  bgm_channel& c = g_music.channels[channel];
  std::unique_ptr<bgm_track> old;
  {
    std::lock_guard<std::mutex> lock(c.lock);
    std::lock_guard<std::mutex> rlock(c.reader_lock);
    old = std::move(c.track);  // a reader the thread has not closed yet
    c.track = std::move(t);
    c.has_reader.store(true);
    c.flags.store(started | playing);
  }
  old.reset();
  if (track_loop && g_host.is_regular_bgm && g_host.snapshot_set_bgm &&
      g_host.is_regular_bgm(suffix.c_str())) {
    g_host.snapshot_set_bgm(channel ^ 1, nullptr, 0, 0, 0);
    g_host.snapshot_set_bgm(channel, name, 1, address, size);
  }
  return 0;
}

i32 StopAT3(i32 channel, i32 at_once) {
  if (!valid(channel)) return -1;
  bgm_channel& c = g_music.channels[channel];
  std::lock_guard<std::mutex> lock(c.lock);
  if (!(c.flags.load() & playing)) return 0;
  {
    // Between two pieces of the thread: what it has written is all there
    // is of this track. The drop is asked for before the stop bits are set,
    // so the block that sees them also drops.
    std::lock_guard<std::mutex> rlock(c.reader_lock);
    c.drop_to.store(c.written.load());
    c.flags.fetch_or(stopping | stop_requested | (at_once ? stop_at_once : 0));
  }
  wait_for_stop(c);
  return 0;
}

i32 PauseAT3(i32 channel) {
  if (!valid(channel)) return -1;
  bgm_channel& c = g_music.channels[channel];
  std::lock_guard<std::mutex> lock(c.lock);
  c.flags.fetch_or(paused);
  return -1;
}

i32 ResumeAT3(i32 channel) {
  if (!valid(channel)) return -1;
  bgm_channel& c = g_music.channels[channel];
  std::lock_guard<std::mutex> lock(c.lock);
  c.flags.fetch_and(~paused);
  return -1;
}

i32 GetStatusAT3(i32 channel) { return valid(channel) ? g_music.channels[channel].flags.load() & 0xBB : 0; }

void StopAllAT3() {
  StopAT3(0, 0);
  StopAT3(1, 0);
}

void CallbackPlayerAT3() {
  for (bgm_channel& c : g_music.channels)
    if (c.has_reader.load() && (c.flags.load() & started)) c.flags.fetch_or(polled);
}

void AT3_SetFinish(i32 channel) {
  if (!valid(channel)) return;
  bgm_channel& c = g_music.channels[channel];
  std::lock_guard<std::mutex> lock(c.lock);
  c.flags.fetch_or(stop_acknowledged);
}

void AT3_SetClearAll() {
  for (bgm_channel& c : g_music.channels) {
    std::lock_guard<std::mutex> lock(c.lock);
    c.flags.store(-1);
  }
}

void atrac3_set_volume(i32 volume) { g_game_volume.store(volume); }
i32 bgm_game_music_volume() { return g_game_volume.load(); }

void bgm_stream_fill() {
  for (i32 k = 0; k < 2; ++k)
    while (fill_piece(g_music.channels[k], k)) {
    }
}

void bgm_stream_start() {
  if (g_music.thread.joinable()) bgm_stream_stop();
  bgm_loop_table_build();
  for (bgm_channel& c : g_music.channels) {
    std::lock_guard<std::mutex> lock(c.lock);
    std::lock_guard<std::mutex> rlock(c.reader_lock);
    c.track.reset();
    c.has_reader.store(false);
    c.flags.store(0);
    c.drop_to.store(c.written.load());
    c.clear_level.store(true);
  }
  g_music.quit.store(false);
  try {
    g_music.thread = std::thread(stream_thread);
  } catch (const std::system_error&) {
    log_error("the music thread cannot be started; the game's music is silent");
  }
}

void bgm_stream_stop() {
  StopAT3(0, 0);
  StopAT3(1, 0);
  g_music.quit.store(true);
  snd_event_signal(g_music.block_done);
  if (g_music.thread.joinable()) g_music.thread.join();
  g_music.quit.store(false);
  for (bgm_channel& c : g_music.channels) {
    std::lock_guard<std::mutex> lock(c.lock);
    std::lock_guard<std::mutex> rlock(c.reader_lock);
    c.track.reset();
    c.has_reader.store(false);
  }
}

void bgm_signal_block_done() {
  g_music.last_block_ms.store(snd_clock_ms());
  snd_event_signal(g_music.block_done);
}

void bgm_channel_mix(i32 channel, i32 gain, i32 frames) {
  if (!valid(channel)) return;
  frames = std::clamp(frames, 0, AUDIO_BLOCK_FRAMES);
  bgm_channel& c = g_music.channels[channel];
  g_music.last_block_ms.store(snd_clock_ms());
  const i32 f = c.flags.load();

  if (c.clear_level.exchange(false)) c.level = 0;
  u64 rd = c.read.load(std::memory_order_relaxed);
  if (const u64 to = c.drop_to.exchange(k_no_drop); to != k_no_drop && to > rd) rd = to;

  // 1. Reading.
  i32 n = 0;
  if (!((f & 0x60) == paused || (f & stop_at_once))) {
    const u64 buffered = c.written.load(std::memory_order_acquire) - rd;
    n = static_cast<i32>(std::min<u64>(buffered, static_cast<u64>(frames)));
    const u32 pos = static_cast<u32>(rd % BGM_RING_FRAMES);
    for (i32 i = 0; i < n; ++i) {
      const u32 k = (pos + static_cast<u32>(i)) % BGM_RING_FRAMES;
      const i16 l = c.ring[k * 2], r = c.ring[k * 2 + 1];
      // Plain 32-bit additions that wrap, as the accumulator's are.
      mix_accumulator[i * 2] = static_cast<i32>(static_cast<u32>(mix_accumulator[i * 2]) +
                                                static_cast<u32>(static_cast<i64>(l) * gain));
      mix_accumulator[i * 2 + 1] = static_cast<i32>(static_cast<u32>(mix_accumulator[i * 2 + 1]) +
                                                    static_cast<u32>(static_cast<i64>(r) * gain));
      if (i == n - 1) {
        c.last_left = l;
        c.last_right = r;
      }
    }
    rd += static_cast<u64>(n);
  }
  c.read.store(rd, std::memory_order_release);

  // 2. Frames the ring could not serve: fade or hold the last sample.
  const i32 u = frames - n;
  bool faded = false;
  if (u > 0) {
    const bool fade = !(f & 0x7E8) || (f & (stopping | stop_acknowledged));
    if (!(f & paused) && c.last_left != 0 && c.last_right != 0) {
      f32 level = static_cast<f32>(c.level);
      const f32 step = static_cast<f32>(c.level) / static_cast<f32>(u);
      const f32 left = static_cast<f32>(c.last_left), right = static_cast<f32>(c.last_right);
      for (i32 i = n; i < frames; ++i) {
        i32& al = mix_accumulator[i * 2];
        i32& ar = mix_accumulator[i * 2 + 1];
        al = klvr::saturate_cast<i32>(static_cast<f32>(al) + left * level);
        ar = klvr::saturate_cast<i32>(static_cast<f32>(ar) + right * level);
        if (fade) level = std::max(level - step, 0.0f);
      }
    }
    if (fade) {
      c.last_left = c.last_right = 0;
      c.level = 0;
      faded = true;
      // Whatever arrived in the ring meanwhile is dropped.
      const u64 wr = c.written.load(std::memory_order_acquire);
      if (wr != rd) c.read.store(wr, std::memory_order_release);
    }
  }
  // 3.
  if (!faded) c.level = gain;

  // 4. The stop is acknowledged (unless a new track came in meanwhile).
  if ((f & 0x488) == stopping &&
      flags_update(
          c.flags, [](i32 v) { return (v & 0x488) == stopping; }, stop_acknowledged, 0))
    snd_event_signal(g_music.stop_event);
  // 5. The decoder's end becomes the track's once the ring is played out.
  if ((f & decoder_ended) && (n == 0 || u > 0))
    flags_update(
        c.flags, [](i32 v) { return (v & decoder_ended) != 0; }, stopping | played_out, decoder_ended);
}

i32 bgm_channel_flags(i32 channel) { return valid(channel) ? g_music.channels[channel].flags.load() : 0; }

u64 bgm_buffered_frames(i32 channel) {
  if (!valid(channel)) return 0;
  const bgm_channel& c = g_music.channels[channel];
  // A stop acknowledged here because the output stalled leaves its drop to
  // the output's next block.
  const u64 wr = c.written.load();
  u64 rd = c.read.load();
  if (const u64 to = c.drop_to.load(); to != k_no_drop && to > rd) rd = std::min(to, wr);
  return wr - rd;
}

bool bgm_channel_has_reader(i32 channel) {
  return valid(channel) && g_music.channels[channel].has_reader.load();
}
bool bgm_stream_running() { return g_music.thread.joinable(); }

u64 bgm_channel_bytes_read(i32 channel) {
  if (!valid(channel)) return 0;
  bgm_channel& c = g_music.channels[channel];
  std::lock_guard<std::mutex> rlock(c.reader_lock);
  return c.track ? ogg_reader_bytes_read(c.track->reader) : 0;
}
