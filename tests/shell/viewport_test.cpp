// The fit of the game picture into the window and the controls scale.
#include <gtest/gtest.h>

#include <array>

#include "shell/viewport.h"

namespace {

using rect = std::array<i32, 4>;
// Copies the four values out, so that EXPECT_EQ compares contents and not pointers.
rect as_rect(const i32* r) { return {r[0], r[1], r[2], r[3]}; }

struct fit_case {
  const char* name;
  // Left, top, right, bottom: {10, 20, 650, 500} is 640 x 480 pixels.
  rect window;
  i32 dpi, display_w, display_h;
  rect game;
  f32 dpi_out, scale;
};

// The reset leaves nothing of an earlier fit: the state before the first fit.
TEST(Viewport, TheResetForgetsTheLastFit) {
  const i32 window[4] = {0, 0, 1024, 512};
  fit_game_viewport(window, window, 160, 256, 240);
  // Proves that the fit left something for the reset to clear.
  ASSERT_NE(get_game_rect()[2], 0);
  reset_viewport();
  for (const i32* r : {get_game_rect(), get_screen_rect(), get_window_rect()})
    EXPECT_EQ(as_rect(r), (rect{0, 0, 0, 0}));
  // 115 is the reset state's own value; a fit given a dpi of 0 yields 72 instead.
  EXPECT_EQ(get_dpi(), 115.0f);
  EXPECT_EQ(get_controls_scale(), 1.0f);
}

// Edges are cut to whole pixels one by one: 170.67 and 853.33 give 170 and 853, so a 682.67-pixel
// picture spans 683. The scale takes the smaller of half the height and 1.8 inches, over 116: at
// 1080 high, 540 against 756 for 420 dpi, but 288 for 160 dpi.
TEST(Viewport, FitTable) {
  const fit_case cases[] = {
      {"2:1 window: 682.67-pixel picture centred across",
       {0, 0, 1024, 512},
       160,
       256,
       240,
       {170, 0, 853, 512},
       160.0f,
       512 * 0.5f / 116},
      {"3:4 portrait: 576-pixel picture, a fifth of the spare height above",
       {0, 0, 768, 1024},
       160,
       256,
       240,
       {0, 89, 768, 665},
       160.0f,
       1.8f * 160 / 116},
      {"exactly 4:3 fills the window",
       {0, 0, 640, 480},
       0,
       320,
       240,
       {0, 0, 640, 480},
       72.0f,
       1.8f * 72 / 116},
      {"zero display size: empty game rectangle, the rest still set",
       {0, 0, 1024, 512},
       160,
       0,
       0,
       {0, 0, 0, 0},
       160.0f,
       512 * 0.5f / 116},
      {"window corner added",
       {10, 20, 650, 500},
       200,
       256,
       240,
       {10, 20, 650, 500},
       200.0f,
       480 * 0.5f / 116},
      {"1920 x 1080 at 420 dpi: half the height",
       {0, 0, 1920, 1080},
       420,
       256,
       240,
       {240, 0, 1680, 1080},
       420.0f,
       1080 * 0.5f / 116},
      {"1920 x 1080 at 160 dpi: capped at 1.8 inches",
       {0, 0, 1920, 1080},
       160,
       256,
       240,
       {240, 0, 1680, 1080},
       160.0f,
       1.8f * 160 / 116},
      {"zero window: scale 0", {0, 0, 0, 0}, 160, 256, 240, {0, 0, 0, 0}, 160.0f, 0.0f},
  };
  // No reset between rows: the zero display size row follows a filled game rectangle, so its zeros
  // must be written by the fit itself.
  for (const fit_case& c : cases) {
    SCOPED_TRACE(c.name);
    fit_game_viewport(c.window.data(), c.window.data(), c.dpi, c.display_w, c.display_h);
    EXPECT_EQ(as_rect(get_game_rect()), c.game);
    EXPECT_EQ(as_rect(get_window_rect()), c.window);
    EXPECT_EQ(as_rect(get_screen_rect()), c.window);
    EXPECT_FLOAT_EQ(get_dpi(), c.dpi_out);
    EXPECT_NEAR(get_controls_scale(), c.scale, 1e-4f);
  }
}

TEST(Viewport, MillimetresToPixels) {
  const rect w = {0, 0, 1024, 512};
  // 254 dpi makes exactly 10 pixels a millimetre.
  fit_game_viewport(w.data(), w.data(), 254, 256, 240);
  EXPECT_EQ(mm_to_px(10.0f), 100);
  // Half a pixel gives 0 and is not rounded up.
  EXPECT_EQ(mm_to_px(0.05f), 0);
  EXPECT_FLOAT_EQ(px_to_mm(100.0f), 10.0f);
}

}  // namespace
