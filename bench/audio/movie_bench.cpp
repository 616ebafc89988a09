// Cost of the movie decoder against the movie's own rate, and of the colour
// conversion per pixel. A movie of 480 x 272 at 30 fps (the console's
// display size) with its tone is made once and played through the movie
// calls with the audio clock driven ahead, so the decoder never waits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "audio/audio_sources.h"
#include "audio/movie/movie_player.h"
#include "emu/cpu/mips_cpu.h"
#include "klvr/base_dir.h"
#include "tools/theora-make/theora_make.h"

namespace {

constexpr i32 k_frames = 60;

// The movie under a temporary data folder as "movie/logo_en.ogv".
bool make_movie() {
  static const bool ok = [] {
    movie_spec desc;
    desc.width = 480;
    desc.height = 272;
    for (i32 i = 0; i < k_frames / 4; ++i)
      desc.runs.push_back(
          {static_cast<u8>(16 + i * 13), static_cast<u8>(100 + i), static_cast<u8>(150 - i), 4});
    desc.tone = {{k_frames / 30.0, 440.0}};
    std::vector<u8> bytes;
    if (!theora_make(desc, bytes)) return false;
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "klvr_movie_bench";
    std::filesystem::create_directories(base / "assets/movie");
    std::FILE* f = std::fopen((base / "assets/movie/logo_en.ogv").c_str(), "wb");
    if (!f) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    set_base_dir(base.string() + "/");
    is_jp_edition = 0;
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    mips_set_reg(MIPS_SP, 0x09000000u);
    return true;
  }();
  return ok;
}

// Decoded frames per second; "movie_fps" is the rate the movie plays at.
void BM_movie_decode(benchmark::State& state) {
  if (!make_movie()) {
    state.SkipWithError("movie encoding failed");
    return;
  }
  std::vector<i32> acc(48000 * 2);
  for (auto _ : state) {
    PlayMovieFile(0, 0);
    while (movie_playing()) {
      movie_mix_audio(acc.data(), 48000);  // a second of clock at a time
      PlayingMovieFile();
    }
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * k_frames, benchmark::Counter::kIsRate);
  state.counters["movie_fps"] = 30.0;
}
BENCHMARK(BM_movie_decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 480 x 272 picture through the conversion; "ns_per_pixel".
void BM_movie_convert(benchmark::State& state) {
  constexpr i32 w = 480, h = 272;
  std::vector<u8> y(w * h), cb(w * h / 4), cr(w * h / 4);
  for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<u8>(i * 7);
  for (size_t i = 0; i < cb.size(); ++i) {
    cb[i] = static_cast<u8>(i * 3);
    cr[i] = static_cast<u8>(i * 5);
  }
  th_ycbcr_buffer buf;
  buf[0] = {w, h, w, y.data()};
  buf[1] = {w / 2, h / 2, w / 2, cb.data()};
  buf[2] = {w / 2, h / 2, w / 2, cr.data()};
  std::vector<u16> out(1024 * h);
  for (auto _ : state) {
    movie_convert_picture(buf, 0, 0, w, h, out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * w * h * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_movie_convert);

}  // namespace
