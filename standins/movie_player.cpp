// Stand-in for the movie player until it lands: no movie plays, no movie
// sound.
#include "audio/audio_sources.h"
#include "emu/services/audio_calls.h"

namespace {

void play_movie(i32, u32) {}
void playing_movie() {}

const movie_service k_movies = {.PlayMovieFile = play_movie, .PlayingMovieFile = playing_movie};
[[maybe_unused]] const bool k_installed = (set_movie_service(&k_movies), true);

}  // namespace

void movie_mix_audio(i32*, i32) {}
