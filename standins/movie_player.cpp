// Stand-in for the movie player until it lands: no movie plays, no movie
// sound.
#include "audio/audio_sources.h"
#include "emu/services/audio_calls.h"

void PlayMovieFile(i32, u32) {}
void PlayingMovieFile() {}

void movie_mix_audio(i32*, i32) {}
