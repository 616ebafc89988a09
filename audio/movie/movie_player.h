#pragma once
// Movies: Ogg files with a Theora picture stream and a Vorbis sound stream,
// played into the emulated display behind the game's two movie calls.
//
// PlayMovieFile starts a decoder thread and plants a two-word loop on the
// guest stack ("syscall 14", "noop") that the game's return runs once per
// frame; PlayingMovieFile then shows each picture when the audio clock (the
// output frames the audio callback has mixed since the movie started) has
// reached its time, and ends the movie on a skip button or once the decoder
// has ended and everything it queued has been shown and played.
//
// Threads and locks: the main thread makes and frees the player and copies
// pictures into the render target; the decoder thread converts each
// picture into a buffer of its own and queues it with its time; the audio
// thread (movie_mix_audio) consumes the queued sound and advances the
// clock. The movie mutex guards both queues and the clock; the player's
// own lock carries the frame-ready signal. Each lock is taken alone.
#include <theora/codec.h>

#include "klvr/types.h"

// The decoder stays this many frames ahead of the audio clock at most.
inline constexpr i32 MOVIE_MAX_QUEUED_FRAMES = 15;
// Pictures larger than this are cropped by the decoder (and again to the
// render target's extent when they are shown).
inline constexpr i32 MOVIE_MAX_PICTURE_W = 1024;
inline constexpr i32 MOVIE_MAX_PICTURE_H = 512;

// System calls 13 and 14, and their installation as the movie_service
// table (emu/services/audio_calls.h).
void PlayMovieFile(i32 index, u32 skip_mask);
void PlayingMovieFile();
void install_movie_service();

// Ends a playing movie at once, whatever its state: the decoder is stopped
// and joined and everything it queued is freed. The guest's wait loop is
// forgotten, not removed: the guest it was planted in is about to go (a
// leave of the game, the end of the run). Nothing without a movie. Called
// by audio_stop and at shut-down, before the audio device closes.
void movie_stop();

// What the player needs of the Game shell above it: the touch layout shown
// while a movie plays (installed at start-up; without it nothing is set).
struct movie_host {
  void (*set_touch_layout)(i32 n);
};
void movie_set_host(const movie_host* host);

// The file name of movie index 0-3 for the current edition; null above 3.
const char* movie_file_name(i32 index);

// Converts the w x h picture whose top-left corner is at (x, y) of a 4:2:0
// frame (both made even) into 16-bit pixels of the display format, rows of
// stride pixels from out. The caller keeps the picture inside the frame's
// planes and the output.
void movie_convert_picture(const th_ycbcr_buffer frame, i32 x, i32 y, i32 w, i32 h, u16* out, i32 stride);

// For tests: whether a player exists and its decoder has ended, the frames
// it has queued, its audio clock in output frames and the frames of sound
// it has queued.
bool movie_playing();
bool movie_decoder_ended();
// For tests on slow (sanitizer) builds: how long PlayMovieFile waits for
// the first picture (100 ms; 0 restores it).
void movie_set_first_frame_wait(i32 ms);
i32 movie_queued_frames();
u64 movie_audio_clock();
u64 movie_queued_sound_frames();
