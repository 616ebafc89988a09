// Stand-in for the menu stream player until it lands: six silent channels.
#include <cstring>

#include "audio/audio_sources.h"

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
