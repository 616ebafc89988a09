// Cost of the voice synthesizer and of the whole audio callback, as a share
// of real time: one grain is 1024 frames at 48000 Hz (21.33 ms). The goal is
// under 2 % of one core with 32 voices sounding.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/audio_output.h"
#include "audio/sas.h"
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

}  // namespace

BENCHMARK_MAIN();
