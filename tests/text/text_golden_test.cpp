// A wrapped, kerned paragraph in English and in Japanese drawn with the
// fixture fonts by the real UI frame and renderer on Mesa's OpenGL ES
// (SDL's offscreen driver), read back and compared with
// tests/golden/text_paragraph_{en,jp}.png (a small tolerance per channel).
// KLVR_REGEN_GOLDEN=1 rewrites the golden files instead.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "klvr/base_dir.h"
#include "support/gl_screen.h"
#include "support/test_images.h"
#include "text/fonts.h"
#include "text/text_layout.h"
#include "ui/gl.h"
#include "ui/image.h"
#include "ui/screen_manager.h"
#include "ui/texture.h"
#include "ui/texture_bucket.h"

namespace {

constexpr int screen_w = 320, screen_h = 150;
// Lines start at x = 10, so a full line ends by x = 250, well inside the 320-pixel screen.
constexpr f32 wrap_width = 240;

struct paragraph {
  const char* font;
  const char* text;
  const char* golden;
};
// Carries the paragraph into the screen handler, which receives only the event. It points at a
// constant below and owns nothing.
const paragraph* g_paragraph = nullptr;

void paragraph_screen(screen_event* ev) {
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("text_screen");
  win->screen_id = 0;
  win->color = {0, 0, 0, 255};
  win->rect = {0, 0, screen_w, screen_h};
  ASSERT_EQ(font_select(g_paragraph->font, text_units_pixels), 1);
  // Has to follow font_select, which resets the scale. In pixel units this makes the line height
  // 18, so line i starts at y = 8 + 18 * i: a sixth line would span 98 to 116, still above the
  // clipped line.
  font_set_size(18);
  std::vector<std::string> lines;
  text_wrap(g_paragraph->text, lines, false, wrap_width);
  // With fewer lines the picture would hardly exercise wrapping.
  EXPECT_GE(lines.size(), 3u);
  const f32 lh = font_line_height();
  for (size_t i = 0; i < lines.size(); ++i)
    text_draw_utf8(win, lines[i].c_str(), {250, 240, 200, 255}, text_align_left, nullptr, 10,
                   8 + lh * static_cast<f32>(i));
  // A centred, clipped line at the bottom: only its middle shows.
  const f32 clip[4] = {100, 120, 220, 150};
  // The centre, x = 160, is also the middle of the clip (100 to 220), so both ends are cut alike.
  text_draw_utf8(win, "AVAVAVAVAVAVAVAVAV", {120, 200, 255, 255}, text_align_centre, clip, 160, 122);
  win->on_frame = [] {};
  ev->window = win;
}

class text_golden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl.open("text_golden", screen_w, screen_h); }
  void SetUp() override {
    NEED_OR_SKIP(gl.use(), "no OpenGL ES context: " << SDL_GetError());
  }
  void check(const paragraph& p);
  static inline gl_test_window gl;
};

// Runs one whole UI session for the paragraph. The pixels are copied into a vector before the UI,
// fonts and textures are torn down, so the checks that follow need no live UI state.
void text_golden::check(const paragraph& p) {
  ui_init(gl.window);
  set_base_dir(KLVR_BINARY_DIR "/fixture-data/");
  load_fonts();
  ASSERT_EQ(loaded_fonts().size(), 6u);
  // Set before the UI starts, because paragraph_screen dereferences it on the enter event.
  g_paragraph = &p;
  ui_set_screen_handler(0, paragraph_screen);
  ui_start(gl.window);
  const std::vector<u8> top = draw_ui_frames(2, screen_w, screen_h);
  ui_shutdown();
  ui_set_screen_handler(0, nullptr);
  free_fonts();
  texture_cache_clear();
  set_base_dir("");

  const screen_pixels shot{top, screen_w};

  // Text lies inside the wrap width; the clipped line only inside its clip.
  int lit_inside = 0, lit_right = 0, lit_clip_out = 0;
  for (int y = 0; y < screen_h; ++y)
    for (int x = 0; x < screen_w; ++x) {
      // The background is black and both text colours are strong in red or blue, so 60 passes over
      // the faintest edge pixels.
      const bool lit = shot.at(x, y)[0] > 60 || shot.at(x, y)[2] > 60;
      if (!lit) continue;
      // Row 118 separates the paragraph from the clipped line, whose clip starts at row 120. Above
      // it, x may reach 10 + 240 + 4 = 254, four pixels of slack.
      if (y < 118)
        (x < 10 + wrap_width + 4 ? lit_inside : lit_right)++;
      else if (x < 100 || x >= 220)
        ++lit_clip_out;
    }
  // A blank picture would pass the two zero counts below, so this one demands real text.
  EXPECT_GT(lit_inside, 500);
  EXPECT_EQ(lit_right, 0);
  EXPECT_EQ(lit_clip_out, 0);

  expect_golden_screen(p.golden, top, screen_w, screen_h);
}

const paragraph k_english = {"EnGothic",
                             "AVAST! Wavy Tokens: a wrapped, kerned paragraph of text. Yet To Vary, "
                             "WAVE and AVOW keep their pairs tight.",
                             "text_paragraph_en.png"};
// There is no space to break at, so lines are cut between characters. Some characters straddle two
// literals (\xE3 ends one, \x82 opens the next), so the pieces must stay adjacent and in order.
const paragraph k_japanese = {"HeiSei",
                              "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3"
                              "\x82\x92\xE7\x94\xBB\xE9\x9D\xA2"
                              "\xE5\xB9\x85\xE3\x81\xA7\xE6\x8A\x98\xE3\x82\x8A\xE8\xBF\x94\xE3\x81\x97\xE3"
                              "\x81\xA6\xE8\xA1\xA8\xE7\xA4\xBA"
                              "\xE3\x81\x99\xE3\x82\x8B\xE3\x80\x82\xE3\x80\x8C\xE5\x9F\x8E\xE4\xB8\xBB\xE3"
                              "\x80\x8D\xE3\x81\xAF\xE5\xA4\x9C"
                              "\xE6\x98\x8E\xE3\x81\x91\xE5\x89\x8D\xE3\x81\xAB\xE5\x89\xA3\xE3\x81\xA8\xE9"
                              "\xAD\x94\xE6\xB3\x95\xE3\x82\x92"
                              "\xE3\x81\xA8\xE3\x82\x8A\xE3\x80\x81\xE5\x9C\xB0\xE5\x9B\xB3\xE3\x82\x92\xE8"
                              "\xA6\x8B\xE3\x81\x9F\xE3\x80\x82",
                              "text_paragraph_jp.png"};

TEST_F(text_golden, english_paragraph_matches_the_golden_image) { check(k_english); }
TEST_F(text_golden, japanese_paragraph_matches_the_golden_image) { check(k_japanese); }

}  // namespace
