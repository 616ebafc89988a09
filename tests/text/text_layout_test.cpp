// Text layout on a font made in memory (every glyph 10 pixels wide, one
// kerning pair): font state, measuring with kerning, line breaking, and the
// quads of a glyph run in each unit mode, recorded by a fake glyph sink.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "text/fonts.h"
#include "text/text_codes.h"
#include "text/text_layout.h"
#include "ui/texture_bucket.h"
#include "ui/widget.h"

namespace {

// Glyphs for ' ', 'A'-'Z', 'a'-'z', U+2666 (the fallback) and a wide W:
// advance 10 (W 20), offset (1, 2), size 8 x 12 at x = 10 * index; page 0
// for the letters, page 1 for U+2666. Line height 16, base 12, kerning
// (A, V) = -4.
font test_font(const char* name, u8 px_per_unit) {
  font f;
  f.name = name;
  f.line_height = 16;
  f.base = 12;
  f.px_per_unit = px_per_unit;
  f.page_names = {"p0.png", "p1.png"};
  f.page_textures = {5, 6};
  std::vector<u32> codes = {' '};
  for (u32 c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
  for (u32 c = 'a'; c <= 'z'; ++c) codes.push_back(c);
  codes.push_back(0x2666);
  for (size_t i = 0; i < codes.size(); ++i) {
    glyph g{};
    g.code = codes[i];
    g.xadvance = codes[i] == 'W' ? 20 : 10;
    g.xoffset = 1;
    g.yoffset = 2;
    g.width = 8;
    g.height = 12;
    g.left = static_cast<u32>(10 * i);
    g.top = 0;
    g.right = g.left + 8;
    g.bottom = 12;
    g.page = codes[i] == 0x2666 ? 1 : 0;
    f.glyphs.push_back(g);
  }
  f.kerning = {{u64{'A'} << 32 | 'V', -4}};
  return f;
}

struct quad {
  u32 texture;
  f32 src[4], dst[4];
  nk_color colour;
  bool clipped;
};
std::vector<quad> g_quads;
std::vector<std::vector<f32>> g_clips;
ui_widget g_clip_marker;

void rec_image(ui_widget* parent, u32 texture, const f32 src[4], const f32 dst[4], nk_color colour) {
  g_quads.push_back({texture,
                     {src[0], src[1], src[2], src[3]},
                     {dst[0], dst[1], dst[2], dst[3]},
                     colour,
                     parent == &g_clip_marker});
}
void rec_quad(ui_widget* parent, u32 texture, const f32 src[4], const f32 corners[8], nk_color colour) {
  // Recorded as the box of corners 0 and 2.
  g_quads.push_back({texture,
                     {src[0], src[1], src[2], src[3]},
                     {corners[0], corners[1], corners[4], corners[5]},
                     colour,
                     parent == &g_clip_marker});
}
ui_widget* rec_clip(ui_widget*, const f32 rect[4]) {
  g_clips.push_back({rect[0], rect[1], rect[2], rect[3]});
  return &g_clip_marker;
}
const glyph_sink k_recorder = {rec_image, rec_quad, rec_clip};

i32 g_game_rect[4] = {100, 50, 612, 464};  // 512 x 414: two pixels per unit
f32 g_dpi = 254.0f;                        // ten pixels per millimetre
const text_metrics k_metrics = {[] { return static_cast<const i32*>(g_game_rect); }, [] { return g_dpi; }};

class text_layout : public ::testing::Test {
 protected:
  void SetUp() override {
    font_adopt(test_font("Test", 1));
    font_adopt(test_font("Test3", 3));
    for (const char* n : {"Test", "Test3", "Bare"}) bucket_create(n, {0, 0});
    text_set_glyph_sink(&k_recorder);
    text_set_metrics(&k_metrics);
    g_quads.clear();
    g_clips.clear();
    ASSERT_EQ(font_select("Test", text_units_pixels), 1);
  }
  void TearDown() override {
    free_fonts();
    bucket_reset();
    text_set_glyph_sink(nullptr);
    text_set_metrics(nullptr);
    text_unit_mode = 0;
  }
  ui_widget target;
};

TEST_F(text_layout, font_select_keeps_resets_and_forgets) {
  font_set_scale(2.0f);
  EXPECT_EQ(font_select("Test", 0), 1);          // the same font stays current...
  EXPECT_EQ(font_get_scale(), 1.0f);             // ...with its scale reset
  EXPECT_EQ(text_unit_mode, text_units_pixels);  // mode 0 keeps the mode
  EXPECT_EQ(font_select(nullptr, text_units_game), 0);
  EXPECT_NE(font_current(), nullptr);
  EXPECT_EQ(text_unit_mode, text_units_pixels);
  EXPECT_EQ(font_select("Tes", text_units_game), 0);
  EXPECT_EQ(font_current(), nullptr);
  EXPECT_EQ(font_get_scale(), 0.0f);
  text_draw_utf8(&target, "AV", {255, 255, 255, 255}, 0, nullptr, 0, 0);
  EXPECT_TRUE(g_quads.empty());
  EXPECT_EQ(bucket_stack_depth(), 0u);
}

TEST_F(text_layout, sizes_follow_the_scale_and_the_unit) {
  ASSERT_EQ(font_select("Test3", text_units_pixels), 1);
  EXPECT_FLOAT_EQ(font_ascent(), 12.0f / 3);
  EXPECT_FLOAT_EQ(font_line_height(), 16.0f / 3);
  font_set_size(32.0f);
  EXPECT_FLOAT_EQ(font_get_scale(), 3 * 32.0f / 16);
  EXPECT_FLOAT_EQ(font_line_height(), 32.0f);
  text_unit_mode = text_units_mm;
  font_set_size(4.0f);  // 4 mm = 40 pixels
  EXPECT_FLOAT_EQ(font_get_scale(), 3 * 4.0f / 16 * 10);
  EXPECT_FLOAT_EQ(font_line_height(), 4.0f);
  EXPECT_FLOAT_EQ(font_ascent(), font_get_scale() * 12 / 3);  // never in millimetres
}

TEST_F(text_layout, measuring_adds_the_scaled_kerning) {
  struct row {
    const char* text;
    f32 scale;
    f32 right;
  };
  const row rows[] = {
      {"", 1, 0},
      {"AB", 1, 20},
      {"AV", 1, 16},  // 10 + 10 - 4
      {"VA", 1, 20},  // the pair is ordered
      {"AV", 2.5f, 40},
      {"A\xC2\xA0V", 1, 30},      // no-break space measured as a space, breaking the pair
      {"A\xE2\x82\xACV", 1, 30},  // a missing character draws the fallback, no pair
  };
  for (const row& r : rows) {
    font_set_scale(r.scale);
    const text_rect m = text_measure_utf8(r.text);
    EXPECT_FLOAT_EQ(m.left, 0) << r.text;
    EXPECT_FLOAT_EQ(m.right, r.right) << r.text;
    EXPECT_FLOAT_EQ(m.top, -12 * r.scale) << r.text;
    EXPECT_FLOAT_EQ(m.bottom, 4 * r.scale) << r.text;
  }
  font_set_scale(1);
  text_unit_mode = text_units_mm;
  EXPECT_FLOAT_EQ(text_width_utf8("AV"), 1.6f);  // 16 pixels at 10 per mm
}

TEST_F(text_layout, characters_without_glyph_or_fallback_are_skipped) {
  font f = test_font("Bare", 1);
  f.glyphs.pop_back();  // no U+2666, and every letter is above '?': 'A' is the fallback
  f.glyphs.erase(f.glyphs.begin() + 1, f.glyphs.end());  // only the space remains: none
  font_adopt(f);
  ASSERT_EQ(font_select("Bare", text_units_pixels), 1);
  EXPECT_FLOAT_EQ(text_width_utf8("a b"), 10);
}

TEST_F(text_layout, wrapping) {
  struct row {
    const char* name;
    const char* text;
    f32 width;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {"both words fit", "ab cd", 50, {"ab cd"}},
      {"split at the space", "ab cd", 30, {"ab", "cd"}},
      {"three words", "ab cd ef", 50, {"ab cd", "ef"}},
      {"long word split inside", "abcdefgh", 35, {"abc", "def", "gh"}},
      {"narrower than a character", "abc", 5, {"a", "b", "c"}},
      {"U+2043 breaks invisibly",
       "ab\xE2\x81\x83"
       "cd",
       30,
       {"ab", "cd"}},
      {"U+2043 vanishes when both fit",
       "ab\xE2\x81\x83"
       "cd",
       50,
       {"abcd"}},
      {"a space inside a line stays", "a b c", 100, {"a b c"}},
      {"empty", "", 100, {}},
      {"kerning lets a word fit", "AV", 16, {"AV"}},
  };
  for (const row& r : rows) {
    std::vector<std::string> lines = {"old"};
    text_wrap(r.text, lines, false, r.width);
    EXPECT_EQ(lines, r.lines) << r.name;
  }
}

TEST_F(text_layout, wrapping_substitutes_when_asked) {
  text_code_tables t = text_codes_empty_tables();
  t.substitution = {{'x', 'W'}};  // x becomes the wide W
  text_codes_set_tables(t);
  std::vector<std::string> lines;
  text_wrap("axa", lines, false, 30);
  EXPECT_EQ(lines, (std::vector<std::string>{"axa"}));
  text_wrap("axa", lines, true, 30);
  EXPECT_EQ(lines, (std::vector<std::string>{"aW", "a"}));
  text_codes_set_tables(text_codes_empty_tables());
}

// Line breaking worked out the plain way: each line's words appended one
// at a time and the whole line measured after each, a first word that does
// not fit refilled character by character.
std::vector<std::string> wrap_reference(const char* text, bool substitute, f32 width) {
  std::vector<u32> cps;
  utf8_to_codepoints(text, cps);
  if (substitute)
    for (u32& cp : cps) cp = glyph_substitution(cp);
  auto right = [](const std::vector<u32>& line) { return text_measure(line).right; };
  std::vector<std::string> lines;
  const size_t n = cps.size();
  std::vector<u32> line;
  size_t start = 0;
  while (start < n) {
    line.clear();
    u32 prev_break = 0;
    size_t kept = 0, kept_next = start, pos = start;
    bool over = false;
    for (;;) {
      if (prev_break == 0x20) line.push_back(0x20);
      u32 brk = 0;
      while (pos < n) {
        const u32 c = cps[pos++];
        if (c == 0x20 || c == 0x2043) {
          brk = c;
          break;
        }
        line.push_back(c);
      }
      over = right(line) > width;
      if (pos >= n || over) break;
      kept = line.size();
      kept_next = pos;
      prev_break = brk;
    }
    size_t next = pos;
    if (over) {
      if (kept == 0) {
        line.clear();
        size_t p = start;
        while (p < n) {
          line.push_back(cps[p++]);
          if (right(line) > width) break;
        }
        if (line.size() >= 2 && right(line) > width) {
          line.pop_back();
          --p;
        }
        next = p;
      } else {
        line.resize(kept);
        next = kept_next;
      }
    }
    std::string s;
    codepoints_to_utf8(line, s, false);
    lines.push_back(std::move(s));
    start = next;
  }
  return lines;
}

TEST_F(text_layout, wrapping_gives_what_the_plain_way_gives) {
  // Kerning that pulls a line back under the width (AV), the wide W, runs
  // of spaces, spaces and marks at either end, a mark with no glyph of its
  // own (drawn as the fallback when a line is cut inside a word),
  // characters with no glyph, a no-break space and multi-byte text.
  const std::string mark = "\xE2\x81\x83", nbsp = "\xC2\xA0", heart = "\xE2\x99\xA6";
  const std::vector<std::string> texts = {
      "ab cd ef gh",
      "AVAVAVAV AV AVA VAVAV",
      "WWW WaW W W WWWWWWWWWW",
      "  leading and trailing  ",
      "a  b   c    d",
      "one" + mark + "two" + mark + mark + "three" + mark,
      mark + "starts" + mark + "with a mark",
      mark + mark + mark + "abcdefghijklmnop",
      "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ",
      "x1y2z3 !? digits and signs have no glyph",
      "no" + nbsp + "break" + nbsp + "space here",
      heart + " hearts " + heart + heart + heart,
      "A",
      " ",
      mark,
      "",
  };
  for (const char* font_name : {"Test", "Test3"}) {
    ASSERT_EQ(font_select(font_name, text_units_pixels), 1);
    for (const std::string& t : texts)
      for (f32 width : {0.0f, 5.0f, 9.0f, 10.0f, 16.0f, 19.5f, 30.0f, 35.0f, 55.0f, 100.0f, 1000.0f})
        for (bool substitute : {false, true}) {
          SCOPED_TRACE(font_name + std::string(" '") + t + "' at " + std::to_string(width));
          std::vector<std::string> got;
          text_wrap(t.c_str(), got, substitute, width);
          EXPECT_EQ(got, wrap_reference(t.c_str(), substitute, width));
        }
  }
}

// A word of 80,000 characters: the plain way measures the rest of the word
// again for every line (seconds); the budget is far from that.
TEST_F(text_layout, a_long_word_wraps_in_time_linear_in_its_length) {
  std::string word;
  for (int i = 0; i < 80000; ++i) word += static_cast<char>('a' + i % 26);
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> lines;
  text_wrap(word.c_str(), lines, false, 300);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(lines.size(), 80000u / 30u + 1u);
  EXPECT_EQ(lines[0], word.substr(0, 30));
  EXPECT_EQ(lines.back(), word.substr(80000 / 30 * 30));
  EXPECT_LT(ms, 500.0);
  // The same lines as the plain way, on a word short enough for it.
  const std::string shorter = word.substr(0, 3000);
  text_wrap(shorter.c_str(), lines, false, 300);
  EXPECT_EQ(lines, wrap_reference(shorter.c_str(), false, 300));
}

TEST_F(text_layout, quads_in_each_unit_mode_and_alignment) {
  struct row {
    const char* name;
    i32 mode;
    i32 align;
    f32 x, y;
    f32 first_x0, first_y0, first_x1, first_y1;  // the quad of 'A'
    f32 second_x0;                               // the quad of 'V' (kerned)
  };
  // "AV" is 16 font pixels wide; k = 1 (scale 1, one pixel per unit).
  const row rows[] = {
      {"pixels, left", 3, 0, 30, 40, 31, 42, 39, 54, 37},
      {"pixels, right", 3, 2, 30, 40, 15, 42, 23, 54, 21},
      {"pixels, centre", 3, 1, 30, 40, 23, 42, 31, 54, 29},
      {"game units, left", 1, 0, 10, 30, 100 + 20 + 2, 50 + 20 + 4, 122 + 16, 74 + 24, 122 + 12},
      {"game units, centre at 128", 1, 1, 128, 20, 356 - 16 + 2, 54, 342 + 16, 54 + 24, 342 + 12},
      {"millimetres, left", 2, 0, 3, 4, 31, 42, 39, 54, 37},
  };
  for (const row& r : rows) {
    g_quads.clear();
    ASSERT_EQ(font_select("Test", r.mode), 1);
    text_draw_utf8(&target, "AV", {1, 2, 3, 4}, r.align, nullptr, r.x, r.y);
    ASSERT_EQ(g_quads.size(), 2u) << r.name;
    const quad& a = g_quads[0];
    EXPECT_FLOAT_EQ(a.dst[0], r.first_x0) << r.name;
    EXPECT_FLOAT_EQ(a.dst[1], r.first_y0) << r.name;
    EXPECT_FLOAT_EQ(a.dst[2], r.first_x1) << r.name;
    EXPECT_FLOAT_EQ(a.dst[3], r.first_y1) << r.name;
    EXPECT_FLOAT_EQ(g_quads[1].dst[0], r.second_x0) << r.name;
    EXPECT_EQ(a.texture, 5u);
    EXPECT_EQ(a.src[0], 10.0f);  // 'A' is glyph 1
    EXPECT_EQ(a.src[2], 18.0f);
    EXPECT_EQ(a.src[3], 12.0f);
    EXPECT_EQ(a.colour.a, 4);
    EXPECT_FALSE(a.clipped);
  }
  EXPECT_EQ(bucket_stack_depth(), 0u);
}

TEST_F(text_layout, the_centre_of_the_game_picture_is_x_128) {
  ASSERT_EQ(font_select("Test3", text_units_game), 1);
  font_set_scale(3);  // k = 1 game unit per font pixel
  text_draw_utf8(&target, "ABCD", {255, 255, 255, 255}, text_align_centre, nullptr, 128, 100);
  ASSERT_EQ(g_quads.size(), 4u);
  // The pen runs 40 units (80 pixels) centred on pixel 356, the picture's middle.
  EXPECT_FLOAT_EQ(g_quads[0].dst[0] - 2, 356 - 40);
  EXPECT_FLOAT_EQ(g_quads[3].dst[0] - 2 + 20, 356 + 40);
}

TEST_F(text_layout, clips_and_callbacks_and_fallbacks) {
  ASSERT_EQ(font_select("Test", text_units_game), 1);
  const f32 clip[4] = {10.3f, 30.6f, 100.7f, 60.2f};
  text_draw_utf8(&target, "A\xE2\x82\xAC", {255, 255, 255, 255}, 0, clip, 10, 30);
  ASSERT_EQ(g_clips.size(), 1u);
  EXPECT_EQ(g_clips[0], (std::vector<f32>{100 + 20, 50 + 21, 100 + 201, 50 + 80}));
  ASSERT_EQ(g_quads.size(), 2u);
  EXPECT_TRUE(g_quads[0].clipped);
  EXPECT_EQ(g_quads[1].texture, 6u);  // the fallback U+2666 lives on page 1
  EXPECT_EQ(g_quads[1].src[0], 530.0f);

  g_quads.clear();
  ASSERT_EQ(font_select("Test", text_units_pixels), 1);
  int calls = 0;
  const auto shift = [](const f32 dst[4], f32 corners[8], void* user) {
    ++*static_cast<int*>(user);
    EXPECT_FLOAT_EQ(corners[0], dst[0]);  // pre-filled with the rectangle
    EXPECT_FLOAT_EQ(corners[5], dst[3]);
    for (int i = 0; i < 8; i += 2) corners[i] += 100;
  };
  text_draw_utf8_fx(&target, "AB", {255, 255, 255, 255}, nullptr, shift, &calls, 0, 0);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(g_quads.size(), 2u);
  EXPECT_FLOAT_EQ(g_quads[0].dst[0], 101);
  EXPECT_FLOAT_EQ(g_quads[1].dst[0], 111);

  g_quads.clear();
  text_unit_mode = 0;  // no unit: nothing is drawn
  text_draw_utf8(&target, "AB", {255, 255, 255, 255}, 0, nullptr, 0, 0);
  text_draw(&target, {}, {255, 255, 255, 255}, 0, nullptr, 0, 0);
  EXPECT_TRUE(g_quads.empty());
  EXPECT_EQ(bucket_stack_depth(), 0u);
}

}  // namespace
