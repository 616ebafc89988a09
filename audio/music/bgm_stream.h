#pragma once
// The game's music: two channels that play the game's ".at3" tracks from
// Ogg Vorbis files of the same name (or from a music block in guest memory),
// each decoded by the streaming thread into a ring of its own and drained
// by the audio callback, which applies the gains and fades and drives the
// channel's flag word that the game polls.
//
// Threads and locks: the system calls run on the main thread and take the
// channel's lock; the streaming thread decodes under the channel's reader
// lock, which the calls take (inside the channel lock) to change the track;
// StopAT3 waits on the stop event while it holds the channel lock. The
// callback takes no channel lock: the flag word and the ring counters are
// atomic words. The ring's counters only grow: the thread alone advances
// the written count, the callback alone the read count; a drop of the
// buffered music is a request the callback carries out, so no side ever
// rewrites the other's counter.
#include <string>

#include "emu/cpu/guest_memory.h"
#include "klvr/types.h"

inline constexpr i32 BGM_RING_FRAMES = 16384;
inline constexpr i32 BGM_FILL_LIMIT = 15360;  // the thread tops a ring up to this
inline constexpr i32 BGM_PIECE_FRAMES = 1024;

// Flag word bits.
namespace bgm_flag {
inline constexpr i32 started = 1;
inline constexpr i32 polled = 2;
inline constexpr i32 stopping = 8;
inline constexpr i32 playing = 16;
inline constexpr i32 paused = 32;
inline constexpr i32 stop_requested = 64;
inline constexpr i32 stop_acknowledged = 128;
inline constexpr i32 stop_at_once = 256;
inline constexpr i32 decoder_ended = 512;
inline constexpr i32 played_out = 1024;
}  // namespace bgm_flag

// Installs calls 172 to 181 below as the music_service table
// (emu/services/audio_calls.h).
void install_music_service();

// System calls 172 to 181.
i32 PlayAT3(i32 channel, const char* name, i32 loop, u32 ignored, guest_addr address, u32 size);
i32 StopAT3(i32 channel, i32 at_once);
i32 PauseAT3(i32 channel);
i32 ResumeAT3(i32 channel);
i32 GetStatusAT3(i32 channel);
void StopAllAT3();
void CallbackPlayerAT3();
void AT3_SetFinish(i32 channel);
void AT3_SetClearAll();
void atrac3_set_volume(i32 volume);

// What the music needs of the Game shell above it: the suspend snapshot's
// record of the looping track (installed at start-up; without it nothing
// is recorded).
struct bgm_host {
  bool (*is_regular_bgm)(const char* suffix);
  void (*snapshot_set_bgm)(i32 channel, const char* name, i32 loop, guest_addr address, u32 size);
};
void bgm_set_host(const bgm_host* host);

// The loop table: loop start in seconds of a file-name suffix ("/name.ogg",
// or "/en/name.ogg" and "/jp/name.ogg" for the language-specific files);
// -1.0 = the file does not loop. Built by bgm_stream_start from the
// program's own rows and the game tables' "bgm_loop" rows. False when the
// suffix has no row.
bool bgm_loop_lookup(const std::string& suffix, double* loop_start);
void bgm_loop_table_build();
size_t bgm_loop_table_size();

// The two calls that bracket one run of the game (see audio_sources.h) and
// the callback's part, there too.

// The streaming thread's work of one wake-up: tops up every playing
// channel's ring. For tests and benchmarks that run without the thread
// (never call it while the thread runs).
void bgm_stream_fill();

// For tests: the flag word, the frames buffered (what is still to play: a
// drop the output has not carried out yet counts as done), whether a track
// is open and whether the streaming thread runs.
i32 bgm_channel_flags(i32 channel);
u64 bgm_buffered_frames(i32 channel);
bool bgm_channel_has_reader(i32 channel);
bool bgm_stream_running();
// For tests: the bytes the channel's open track has read of its file or
// block so far (0 without one).
u64 bgm_channel_bytes_read(i32 channel);
