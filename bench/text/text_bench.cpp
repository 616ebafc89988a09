// Glyphs per millisecond in draw_glyph_run (into a counting sink, and into
// the default glyph widgets), and text_wrap of a 1000-character paragraph
// and of a word without a space, with the fixture data's "EnGothic".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "text/fonts.h"
#include "text/text_codes.h"
#include "text/text_layout.h"
#include "ui/texture_bucket.h"
#include "ui/widget.h"

namespace {

// The static initializer reads and parses the font once per process and remembers the outcome, so
// after a failure later calls return false without trying again. The font_select in the return
// statement runs on every call, so each benchmark sets the font and units it needs, whatever ran
// before it.
bool load_font() {
  static const bool ok = [] {
    FILE* f = std::fopen(KLVR_BINARY_DIR "/fixture-data/assets/ui/game/fonts/EnGothic.fnt", "rb");
    if (!f) return false;
    std::vector<u8> bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<u8>(c));
    std::fclose(f);
    font fnt;
    if (!font_parse(bytes.data(), bytes.size(), fnt, "EnGothic")) return false;
    fnt.name = "EnGothic";
    fnt.px_per_unit = 3;
    // One texture entry of 0 per page name keeps the two lists the same length without loading a
    // page picture.
    fnt.page_textures.assign(fnt.page_names.size(), 0);
    font_adopt(std::move(fnt));
    bucket_create("EnGothic", {0, 0});
    return true;
  }();
  return ok && font_select("EnGothic", text_units_pixels) == 1;
}

// Text of exactly n characters, the same on every run. Since 7 and 10 share no factor, the index
// visits all ten words before it repeats: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3. The loop stops at or past
// n, and the resize may cut the last word short.
std::string paragraph(size_t n) {
  static const char* words[] = {"Wavy",   "tokens", "AVAST", "of",     "the",
                                "castle", "To",     "vary",  "kerned", "text"};
  std::string s;
  for (size_t i = 0; s.size() < n; ++i) {
    if (!s.empty()) s += ' ';
    s += words[(i * 7) % 10];
  }
  s.resize(n);
  return s;
}

size_t g_count = 0;
void count_image(ui_widget*, u32, const f32*, const f32*, nk_color) { ++g_count; }
void count_quad(ui_widget*, u32, const f32*, const f32*, nk_color) { ++g_count; }
// Hands back the parent itself, so clipping adds no widget to the counted run.
ui_widget* count_clip(ui_widget* parent, const f32*) { return parent; }
const glyph_sink k_counting = {count_image, count_quad, count_clip};

void BM_draw_glyph_run(benchmark::State& state) {
  if (!load_font()) return state.SkipWithError("no fixture font");
  // The sink is global state: it has to be set before the loop and reset to null after it, or the
  // widget benchmark would count glyphs instead of creating them.
  text_set_glyph_sink(&k_counting);
  text_draw_args args;
  utf8_to_codepoints(paragraph(200).c_str(), args.text);
  ui_widget target;
  args.target = &target;
  for (auto _ : state) {
    draw_glyph_run(args);
    benchmark::DoNotOptimize(g_count);
  }
  text_set_glyph_sink(nullptr);
  // Glyphs per second; a thousandth of it is glyphs per millisecond.
  state.counters["glyphs"] = benchmark::Counter(static_cast<double>(state.iterations() * args.text.size()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_draw_glyph_run);

void BM_draw_glyph_run_widgets(benchmark::State& state) {
  if (!load_font()) return state.SkipWithError("no fixture font");
  text_draw_args args;
  utf8_to_codepoints(paragraph(200).c_str(), args.text);
  ui_widget* target = ui_widget::create();
  // This reference keeps the target alive through the pool drains inside the loop; ui_release
  // gives it back at the end.
  ui_retain(target);
  args.target = target;
  for (auto _ : state) {
    draw_glyph_run(args);
    // Without this the target would gain another 200 characters' worth of glyphs per iteration.
    // Clearing and draining are inside the loop, so the measured time covers freeing the glyph
    // widgets as well as making them.
    ui_widget::clear_children(target);
    ui_drain_autorelease_pool();
  }
  ui_release(target);
  ui_drain_autorelease_pool();
  // Glyphs per second; a thousandth of it is glyphs per millisecond.
  state.counters["glyphs"] = benchmark::Counter(static_cast<double>(state.iterations() * args.text.size()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_draw_glyph_run_widgets);

void BM_text_wrap_1000(benchmark::State& state) {
  if (!load_font()) return state.SkipWithError("no fixture font");
  const std::string text = paragraph(1000);
  std::vector<std::string> lines;
  for (auto _ : state) {
    text_wrap(text.c_str(), lines, false, 400.0f);
    benchmark::DoNotOptimize(lines.data());
  }
  // Taken from the last iteration; the text and width stay the same throughout.
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_text_wrap_1000);

// A word without a space of 10,000 to 80,000 characters: the time grows
// as the length does.
void BM_text_wrap_long_word(benchmark::State& state) {
  if (!load_font()) return state.SkipWithError("no fixture font");
  std::string word;
  for (int64_t i = 0; i < state.range(0); ++i) word += static_cast<char>('a' + i % 26);
  std::vector<std::string> lines;
  for (auto _ : state) {
    text_wrap(word.c_str(), lines, false, 400.0f);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  // The length is the N against which Complexity() fits the measured times. Range adds the powers
  // of two between its ends: 10000, 16384, 32768, 65536, 80000.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_text_wrap_long_word)->RangeMultiplier(2)->Range(10000, 80000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
