// Cost of the voice synthesizer and of the whole audio callback, as a share
// of real time: one grain is 1024 frames at 48000 Hz (21.33 ms). The goal is
// under 2 % of one core with 32 voices sounding.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/audio_output.h"
#include "audio/audio_sources.h"
#include "audio/music/bgm_stream.h"
#include "audio/ogg/ogg_reader.h"
#include "audio/sas.h"
#include "emu/cpu/mips_cpu.h"
#include "tools/ogg-tone/ogg_tone.h"
#include "tools/vag-encode/vag_encode.h"

namespace {

constexpr double kGrainSeconds = 1024.0 / 48000.0;

// A looping one-second tone with some noise, so every predictor and shift
// gets used.
const std::vector<u8>& looping_tone() {
  static const std::vector<u8> vag = [] {
    std::vector<i16> pcm(48000);
    u32 noise = 1;
    for (size_t i = 0; i < pcm.size(); ++i) {
      noise = noise * 1103515245u + 12345u;
      const double t = static_cast<double>(i) / 48000.0;
      pcm[i] = static_cast<i16>(12000.0 * std::sin(2.0 * M_PI * 330.0 * t) +
                                static_cast<double>(static_cast<i32>(noise >> 20) - 2048));
    }
    vag_encode_options options;
    options.loop_start = 0;
    std::vector<u8> out;
    vag_encode(pcm.data(), pcm.size(), options, out);
    return out;
  }();
  return vag;
}

void start_voices(u32 pitch) {
  sas_init();
  const std::vector<u8>& vag = looping_tone();
  for (i32 v = 0; v < SCE_SAS_VOICES_MAX; ++v) {
    sas_set_adsr(v, 0, 0);
    sas_set_volume(v, 1024, 1024, 0, 0);
    sas_set_voice(v, vag.data(), static_cast<i32>(vag.size()), 1);
    sas_set_pitch(v, pitch);
    sas_key_on(v);
  }
}

void report_share(benchmark::State& state) {
  // Seconds per iteration over the grain's duration, in percent.
  state.counters["rt_share_pct"] = benchmark::Counter(
      kGrainSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_sas_mix_32_voices(benchmark::State& state) {
  start_voices(static_cast<u32>(state.range(0)));
  std::vector<i16> out(2048);
  for (auto _ : state) {
    sas_mix(out.data());
    benchmark::DoNotOptimize(out.data());
  }
  const bool all_on = (sas_get_end_flags() == 0);
  sas_shutdown();
  if (!all_on) state.SkipWithError("voices ended");
  report_share(state);
}
BENCHMARK(BM_sas_mix_32_voices)->Arg(4096)->Arg(0x4000);

void BM_audio_callback_32_voices(benchmark::State& state) {
  start_voices(static_cast<u32>(state.range(0)));
  std::vector<u8> block(4096);
  for (auto _ : state) {
    audio_callback(nullptr, block.data(), 4096);
    benchmark::DoNotOptimize(block.data());
  }
  sas_shutdown();
  report_share(state);
}
BENCHMARK(BM_audio_callback_32_voices)->Arg(4096)->Arg(0x4000);

// Four seconds of music in tone segments with a little noise, as Ogg
// Vorbis (48000 Hz stereo).
const std::vector<u8>& music_stream() {
  static const std::vector<u8> ogg = [] {
    std::vector<i16> pcm = tone_pcm({{1.0, 220.0}, {1.0, 440.0}, {1.0, 880.0}, {1.0, 330.0}});
    u32 noise = 7;
    for (i16& s : pcm) {
      noise = noise * 1103515245u + 12345u;
      s = static_cast<i16>(s + static_cast<i32>(noise >> 22) - 512);
    }
    std::vector<u8> out;
    ogg_encode_stereo(pcm, out);
    return out;
  }();
  return ogg;
}

// Decoding speed of the Ogg reader in 1024-frame reads, as a multiple of
// real time (x_realtime: seconds of music decoded per second).
void BM_ogg_decode(benchmark::State& state) {
  const std::vector<u8>& ogg = music_stream();
  ogg_reader* r = ogg_reader_open_memory(ogg.data(), static_cast<i64>(ogg.size()), nullptr);
  if (!r) {
    state.SkipWithError("cannot open the stream");
    return;
  }
  std::vector<i16> buf(2048);
  i64 frames = 0;
  for (auto _ : state) {
    i32 n = ogg_reader_read(r, buf.data(), 1024);
    if (n == 0) {
      ogg_reader_seek_time(r, 0.0);
      n = ogg_reader_read(r, buf.data(), 1024);
    }
    frames += n;
    benchmark::DoNotOptimize(buf.data());
  }
  ogg_reader_close(r);
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(frames) / 48000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ogg_decode);

// The music streaming thread's work for one output block (a looping track
// decoded into its ring) with the callback's mix that makes room for it,
// as a share of the block's 21.33 ms.
void BM_music_thread_block(benchmark::State& state) {
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  const std::vector<u8>& ogg = music_stream();
  const guest_addr at = 0x08A00000u;
  std::memcpy(guest_ptr(at), ogg.data(), ogg.size());
  if (PlayAT3(0, "bench.at3", 1, 0, at, static_cast<u32>(ogg.size())) != 0) {
    state.SkipWithError("cannot play the stream");
    return;
  }
  bgm_stream_fill();
  for (auto _ : state) {
    bgm_channel_mix(0, 128, 1024);
    bgm_stream_fill();
  }
  StopAT3(0, 0);
  report_share(state);
}
BENCHMARK(BM_music_thread_block);

}  // namespace

BENCHMARK_MAIN();
