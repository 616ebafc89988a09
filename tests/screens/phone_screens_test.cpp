// The menus on phone-shaped windows, geometry read from the widget tree
// and input through the real pump (the menu runner): the backgrounds and
// the top-right buttons at 2400 x 1080 (most phones), a restart at another
// size, and the main menu and the settings at 1280 x 720 and 2400 x 1080
// against their golden pictures. The single screens' phone-window cases
// are with those screens' tests.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screens/main_menu.h"
#include "screens/screen_fixture.h"
#include "support/gl_screen.h"

namespace {

// The window's first layer's first child: the screen's background picture.
const ui_widget* background_of(const ui_window_widget* window) {
  const ui_widget* w = window;
  for (i32 depth = 0; depth < 3 && w && !w->children.empty(); ++depth) w = w->children.front();
  return w && w->kind == ui_kind_image ? w : nullptr;
}

// At 2400 x 1080 the screens whose background covers the viewport cover
// the whole window; the main menu's is scaled to the window's height (its
// own rule, whatever the picture's width); Terms and Licences sit at the
// window's top-right corner.
TEST_F(phone_screens, BackgroundsAndTopRightButtonsOnA2400By1080Window) {
  struct row {
    i32 screen;
    bool covers;  // else: the window's full height
  } rows[] = {{ui_screen_settings, true}, {ui_screen_time_attack, true}, {ui_screen_main_menu, false}};
  const struct nk_rect window = {0, 0, 2400, 1080};
  for (const row& r : rows) {
    SCOPED_TRACE(r.screen);
    START_OR_SKIP(KLVR_FIXTURE_DATA, 2400, 1080, r.screen);
    menu_runner_frames(3);
    const ui_widget* bg = background_of(ui_current_screen());
    ASSERT_NE(bg, nullptr);
    if (r.covers) {
      EXPECT_TRUE(inside(window, bg->bounds)) << bg->bounds.x << " " << bg->bounds.w;
    } else {
      EXPECT_NEAR(bg->bounds.y, 0, 0.5);
      EXPECT_NEAR(bg->bounds.h, 1080, 0.5);
    }
  }
  START_OR_SKIP(KLVR_FIXTURE_DATA, 2400, 1080, ui_screen_main_menu);
  menu_runner_frames(3);
  const main_menu_widgets m = main_menu_parts();
  EXPECT_NEAR(m.terms->bounds.x + m.terms->bounds.w, 2400 - 5, 0.5);
  EXPECT_NEAR(m.terms->bounds.y, 5, 0.5);
  EXPECT_NEAR(m.licences->bounds.x + m.licences->bounds.w, 2400 - 5, 0.5);
  EXPECT_GT(m.licences->bounds.y, m.terms->bounds.y + m.terms->bounds.h);
}

// A start at another size draws and reads back the whole new window.
TEST_F(phone_screens, ARestartAtAnotherSizeDrawsTheWholeWindow) {
  const i32 sizes[][2] = {{640, 360}, {2400, 1080}, {800, 600}};
  for (const auto& size : sizes) {
    const i32 w = size[0], h = size[1];
    SCOPED_TRACE(w);
    START_OR_SKIP(KLVR_FIXTURE_DATA, w, h, ui_screen_settings);
    menu_runner_frames(2);
    const std::vector<u8> px = menu_runner_pixels();
    ASSERT_EQ(px.size(), static_cast<size_t>(w) * h * 4);
    // The background covers the window: its bottom row and right column
    // are drawn, not left black.
    i32 black = 0;
    for (i32 x = 0; x < w; ++x) {
      const u8* p = &px[(static_cast<size_t>(h - 1) * w + x) * 4];
      black += p[0] + p[1] + p[2] == 0;
    }
    for (i32 y = 0; y < h; ++y) {
      const u8* p = &px[(static_cast<size_t>(y) * w + w - 1) * 4];
      black += p[0] + p[1] + p[2] == 0;
    }
    EXPECT_EQ(black, 0);
  }
}

// The main menu and the settings on a 16:9 window and on the 2400 x 1080
// of most phones.
TEST_F(phone_screens, GoldenMainMenuAndSettingsOnWideWindows) {
  const i32 sizes[][2] = {{1280, 720}, {2400, 1080}};
  const std::pair<const char*, i32> screens[] = {{"menu_main_menu_en", ui_screen_main_menu},
                                                 {"settings_page_en", ui_screen_settings}};
  for (const auto& size : sizes)
    for (const auto& [base, screen] : screens) {
      const std::string name =
          std::string(base) + "_" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png";
      SCOPED_TRACE(name);
      START_OR_SKIP(KLVR_FIXTURE_DATA, size[0], size[1], screen);
      menu_runner_frames(3);
      expect_golden_screen(name, menu_runner_pixels(), size[0], size[1]);
    }
}

}  // namespace
