// Conversion throughput: commands converted per second, vertices per
// millisecond for images and anti-aliased rectangles, anti-aliased polylines
// and circles per millisecond; a clipboard paste into the text editor by the
// glyphs pasted.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "tests/gui/gui_frame.h"
#include "tests/gui/menu_frame.h"

namespace {

using gui_test::Frame;

const nk_color kTint = {200, 180, 160, 255};

struct Target {
  std::vector<unsigned char> vblock = std::vector<unsigned char>(0x80000 * 8);
  std::vector<unsigned char> eblock = std::vector<unsigned char>(0x20000 * 8);
  nk_buffer cmds;
  Target() { nk_buffer_init_default(&cmds); }
  ~Target() { nk_buffer_free(&cmds); }
  // One conversion as the renderer runs it; returns the vertex count.
  size_t run(Frame& f, const nk_convert_config& cfg) {
    nk_buffer v, e;
    nk_buffer_init_fixed(&v, vblock.data(), vblock.size());
    nk_buffer_init_fixed(&e, eblock.data(), eblock.size());
    nk_convert(f.ctx.get(), &cmds, &v, &e, &cfg);
    size_t n = f.ctx->draw_list.vertex_count;
    // Keep the records, reset the output for the next round.
    nk_draw_list_clear(&f.ctx->draw_list);
    f.ctx->build = 0;
    return n;
  }
};

template <typename Push>
void convert_bench(benchmark::State& state, int records, Push push, const char* per_ms_label) {
  Frame f;
  std::mt19937 rng(5);
  for (int i = 0; i < records; ++i) push(f.out(), rng, i);
  Target t;
  nk_convert_config cfg = gui_test::sdl_config();
  size_t vertices = 0;
  for (auto _ : state) vertices += t.run(f, cfg);
  state.counters["commands/s"] =
      benchmark::Counter((double)records * (double)state.iterations(), benchmark::Counter::kIsRate);
  state.counters["vertices/ms"] = benchmark::Counter((double)vertices / 1000.0, benchmark::Counter::kIsRate);
  state.counters[per_ms_label] =
      benchmark::Counter((double)records * (double)state.iterations() / 1000.0, benchmark::Counter::kIsRate);
}

void BM_Images10k(benchmark::State& state) {
  nk_image img = nk_subimage_id(3, 1024, 1024, nk_rect(16, 16, 64, 64));
  convert_bench(
      state, 10000,
      [&](nk_command_buffer* b, std::mt19937&, int i) {
        nk_draw_image(b, nk_rect((float)(i % 100) * 10.25f, (float)(i / 100) * 5.5f, 32, 32), &img, kTint);
      },
      "images/ms");
}
BENCHMARK(BM_Images10k)->Unit(benchmark::kMillisecond);

void BM_AARects10k(benchmark::State& state) {
  convert_bench(
      state, 10000,
      [&](nk_command_buffer* b, std::mt19937&, int i) {
        nk_fill_rect(b, nk_rect((float)(i % 100) * 10, (float)(i / 100) * 5, 30, 12), 0, kTint);
      },
      "rects/ms");
}
BENCHMARK(BM_AARects10k)->Unit(benchmark::kMillisecond);

void BM_AAPolylines(benchmark::State& state) {
  convert_bench(
      state, 2000,
      [&](nk_command_buffer* b, std::mt19937& rng, int) {
        std::uniform_real_distribution<float> p(0, 1000);
        float pts[16];
        for (float& v : pts) v = p(rng);
        nk_stroke_polyline(b, pts, 8, 2, kTint);
      },
      "polylines/ms");
}
BENCHMARK(BM_AAPolylines)->Unit(benchmark::kMillisecond);

void BM_AACircles(benchmark::State& state) {
  convert_bench(
      state, 2000,
      [&](nk_command_buffer* b, std::mt19937&, int i) {
        nk_fill_circle(b, nk_rect((float)(i % 50) * 20, (float)(i / 50) * 20, 18, 18), kTint);
      },
      "circles/ms");
}
BENCHMARK(BM_AACircles)->Unit(benchmark::kMillisecond);

void BM_MixedFrame(benchmark::State& state) {
  nk_image img = nk_image_id(4);
  convert_bench(
      state, 3000,
      [&](nk_command_buffer* b, std::mt19937&, int i) {
        struct nk_rect r = nk_rect((float)(i % 60) * 16, (float)(i / 60) * 10, 14, 8);
        switch (i % 4) {
          case 0: nk_push_scissor(b, nk_rect(0, 0, 1024, 512)); break;
          case 1: nk_fill_rect(b, r, 2, kTint); break;
          case 2: nk_stroke_rect(b, r, 0, 1, kTint); break;
          default: nk_draw_image(b, r, &img, kTint); break;
        }
      },
      "records/ms");
}
BENCHMARK(BM_MixedFrame)->Unit(benchmark::kMillisecond);

// CPU time of one menu-sized frame from the window's begin through the
// conversion to nk_clear: one window, two scrolling groups, 150 layout-space
// items, 1500 glyph-sized images and 100 rectangles.
void BM_MenuFrame(benchmark::State& state) {
  std::unique_ptr<nk_context> ctx(new nk_context());
  nk_init_default(ctx.get(), nullptr);
  nk_allocator a = {{nullptr}, nk_malloc, nk_mfree};
  gui_test::MenuFrame menu(&a);
  for (int i = 0; i < 3; ++i) menu.run(ctx.get());
  for (auto _ : state) menu.run(ctx.get());
  state.counters["images"] = menu.images;
  nk_free(ctx.get());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// A paste of n glyphs (of 1, 2 and 3 bytes) into the middle of a short
// text, as the renderer's clipboard callback makes it: the time grows with
// the glyphs, so glyphs/ms stays the same from 10k to 100k.
void BM_Paste(benchmark::State& state) {
  const int glyphs = (int)state.range(0);
  std::string text;
  for (int i = 0; i < glyphs; ++i) text += i % 3 == 0 ? "x" : i % 3 == 1 ? "\xC3\xA4" : "\xE3\x81\x82";
  for (auto _ : state) {
    nk_text_edit e;
    nk_textedit_init_default(&e);
    e.mode = NK_TEXT_EDIT_MODE_INSERT;
    nk_str_append_str_char(&e.string, "hello world");
    e.cursor = 5;
    benchmark::DoNotOptimize(nk_textedit_paste(&e, text.data(), (int)text.size()));
    benchmark::DoNotOptimize(e.string.len);
    nk_textedit_free(&e);
  }
  state.counters["glyphs/ms"] =
      benchmark::Counter((double)glyphs * (double)state.iterations() / 1000.0, benchmark::Counter::kIsRate);
  state.SetComplexityN(glyphs);
}
BENCHMARK(BM_Paste)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
