// Decode time of a 1024 x 1024 picture as PNG and as BMP (24 and 32 bits),
// each written once at start-up into a scratch folder.
#include <benchmark/benchmark.h>

#include "support/scratch_dir.h"
#include "support/test_images.h"
#include "ui/image.h"

namespace {

// A picture with smooth areas and noise, so the PNG compresses as a UI
// picture would rather than to nothing.
u32 picture(i32 x, i32 y) {
  u32 h = static_cast<u32>(x) * 73856093u ^ static_cast<u32>(y) * 19349663u;
  h ^= h >> 13;
  const u8 noise = static_cast<u8>((h & 0x0F) * ((x / 64 + y / 64) & 1));
  return test_images::rgba(static_cast<u8>(x / 4 + noise), static_cast<u8>(y / 4),
                           static_cast<u8>((x + y) / 8), static_cast<u8>(255 - noise));
}

struct files {
  test_files::scratch_dir dir{"ui-bench"};
  std::string png, bmp24, bmp32;
  files() {
    png = dir.file("pic.png", test_images::make_png(1024, 1024, picture));
    bmp24 = dir.file("pic24.bmp", test_images::make_bmp(1024, 1024, 24, false, picture));
    bmp32 = dir.file("pic32.bmp", test_images::make_bmp(1024, 1024, 32, false, picture));
  }
};

files& inputs() {
  static files f;
  return f;
}

void decode(benchmark::State& state, const std::string& path) {
  const i32 mode = static_cast<i32>(state.range(0));
  for (auto _ : state) {
    image_data* img = load_image(path.c_str(), mode);
    if (!img) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(img->pixels);
    free_image(img);
  }
  state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}

void BM_decode_png_1024(benchmark::State& s) { decode(s, inputs().png); }
void BM_decode_bmp24_1024(benchmark::State& s) { decode(s, inputs().bmp24); }
void BM_decode_bmp32_1024(benchmark::State& s) { decode(s, inputs().bmp32); }

BENCHMARK(BM_decode_png_1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_decode_bmp24_1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_decode_bmp32_1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
