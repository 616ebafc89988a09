#pragma once
// The sources that the audio callback mixes besides the synthesizer, and the
// game-sound start and stop steps, as the callback and audio_start /
// audio_stop call them. Each belongs to its own unit, which defines it:
// the movie player (movie/), the music streams (music/), the stream player
// (stream/) and the sound-effect layer (sfx/).
#include "klvr/types.h"

// Movie sound: stores the movie's queued sound into the first frames of the
// accumulator and advances the movie's audio clock; nothing without a movie.
void movie_mix_audio(i32* accumulator, i32 frames);

// Music streams of the game: adds up to frames frames of the channel's ring
// into mix_accumulator as sample x gain.
void bgm_channel_mix(i32 channel, i32 gain, i32 frames);
// The game's music volume (atrac3_set_volume; 32768 = full), channel 0 only.
i32 bgm_game_music_volume();
// Wakes the music streaming thread once per output block.
void bgm_signal_block_done();
void bgm_stream_start();
void bgm_stream_stop();

// Menu stream player (six channels), built on first use.
struct snd_stream_player;
snd_stream_player* snd_stream_player_get();
// Mixes channels first .. last - 1 into out (cleared first); returns the
// largest frame count read from any of them.
i32 mix_stream_channels(snd_stream_player* player, i16* out, i32 first, i32 last, i32 frames);
// Signals the player's wake event.
void snd_stream_player_wake(snd_stream_player* player);

// Sound-effect layer: voices, synthesizer and bank container.
void se_init();
void se_shutdown();
