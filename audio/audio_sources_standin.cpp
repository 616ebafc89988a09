// Stand-ins of the sources that are not built yet: they give silence. Each
// function goes away when its unit lands.
#include <cstring>

#include "audio/audio_sources.h"
#include "audio/sas.h"

void movie_mix_audio(i32*, i32) {}

void bgm_channel_mix(i32, i32, i32) {}
i32 bgm_game_music_volume() { return 32768; }
void bgm_signal_block_done() {}
void bgm_stream_start() {}
void bgm_stream_stop() {}

struct snd_stream_player {};
snd_stream_player* snd_stream_player_get() {
  static snd_stream_player player;
  return &player;
}
i32 mix_stream_channels(snd_stream_player*, i16* out, i32, i32, i32 frames) {
  std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(i16));
  return 0;
}
void snd_stream_player_wake(snd_stream_player*) {}

void se_init() { sas_init(); }
void se_shutdown() { sas_shutdown(); }
