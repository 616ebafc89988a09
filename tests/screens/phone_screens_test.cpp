// The menus on phone-shaped windows, geometry read from the widget tree
// and input through the real pump (the menu runner): the backgrounds at
// 2400 x 1080 and 2560 x 1080 (20:9 and 21:9 phones) and the top-right
// buttons, a restart at another size, and the start screen, the main menu
// and the settings on 16:9 and phone-shaped windows against their golden
// pictures. The single screens' phone-window cases
// are with those screens' tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/main_menu.h"
#include "screens/save_slots/save_slots_fixture.h"
#include "screens/screen_fixture.h"
#include "support/gl_screen.h"

namespace {

// The window's first layer's first child: the screen's background picture.
const ui_widget* background_of(const ui_window_widget* window) {
  const ui_widget* w = window;
  for (i32 depth = 0; depth < 3 && w && !w->children.empty(); ++depth) w = w->children.front();
  return w && w->kind == ui_kind_image ? w : nullptr;
}

// The pixels of the window's left and right columns that are black (no
// picture drawn there).
i32 black_side_pixels(const std::vector<u8>& px, i32 w, i32 h) {
  i32 black = 0;
  for (i32 y = 0; y < h; ++y)
    for (i32 x : {0, w - 1}) {
      const u8* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      black += p[0] + p[1] + p[2] == 0;
    }
  return black;
}

// On the 20:9 and 21:9 windows of phones every screen's background covers
// the whole window: those with a cover scale by that rule; those scaled to
// the window's height (start, main menu, save slots and the name entry)
// because their pictures are wide enough, the start screen's from the left
// edge. Terms and Licences sit at the window's top-right corner.
TEST_F(phone_screens, BackgroundsCoverPhoneShapedWindowsAndTopRightButtons) {
  struct row {
    i32 screen;
    bool full_height;  // scaled to the window's height
    bool from_left;    // anchored at the window's left edge
  } rows[] = {{ui_screen_settings, false, false},
              {ui_screen_time_attack, false, false},
              {ui_screen_main_menu, true, false},
              {ui_screen_start, true, true},
              {ui_screen_save_slots, true, false}};  // an empty card: the name entry
  const i32 sizes[][2] = {{2400, 1080}, {2560, 1080}};
  for (const auto& size : sizes)
    for (const row& r : rows) {
      const i32 w = size[0], h = size[1];
      SCOPED_TRACE(std::to_string(w) + " screen " + std::to_string(r.screen));
      START_OR_SKIP(KLVR_FIXTURE_DATA, w, h,
                    r.screen == ui_screen_save_slots ? ui_screen_main_menu : r.screen);
      menu_runner_frames(2);
      if (r.screen == ui_screen_save_slots) {
        mips_reset(guest_static_scratchpad(), guest_static_ram());
        put_saves(0);
        ui_push_screen(ui_screen_save_slots);
        menu_runner_frames(3);
      } else {
        menu_runner_frames(1);
      }
      ASSERT_EQ(ui_current_screen()->screen_id, r.screen);
      const ui_widget* bg = background_of(ui_current_screen());
      ASSERT_NE(bg, nullptr);
      const struct nk_rect window = {0, 0, static_cast<f32>(w), static_cast<f32>(h)};
      EXPECT_TRUE(inside(window, bg->bounds)) << bg->bounds.x << " " << bg->bounds.w;
      if (r.full_height) {
        EXPECT_NEAR(bg->bounds.y, 0, 0.5);
        EXPECT_NEAR(bg->bounds.h, h, 0.5);
      }
      if (r.from_left) {
        EXPECT_NEAR(bg->bounds.x, 0, 0.5);
      }
      EXPECT_EQ(black_side_pixels(menu_runner_pixels(), w, h), 0);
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

// The start screen, the main menu and the settings on a 16:9 window and on
// the 20:9 and 21:9 windows of phones.
TEST_F(phone_screens, GoldenStartMainMenuAndSettingsOnWideWindows) {
  struct row {
    const char* base;
    i32 screen;
    i32 w, h;
  } rows[] = {
      {"menu_start_en", ui_screen_start, 2400, 1080},
      {"menu_start_en", ui_screen_start, 2560, 1080},
      {"menu_main_menu_en", ui_screen_main_menu, 1280, 720},
      {"menu_main_menu_en", ui_screen_main_menu, 2400, 1080},
      {"menu_main_menu_en", ui_screen_main_menu, 2560, 1080},
      {"settings_page_en", ui_screen_settings, 1280, 720},
      {"settings_page_en", ui_screen_settings, 2400, 1080},
  };
  for (const row& r : rows) {
    const std::string name =
        std::string(r.base) + "_" + std::to_string(r.w) + "x" + std::to_string(r.h) + ".png";
    SCOPED_TRACE(name);
    START_OR_SKIP(KLVR_FIXTURE_DATA, r.w, r.h, r.screen);
    menu_runner_frames(3);
    expect_golden_screen(name, menu_runner_pixels(), r.w, r.h);
  }
}

}  // namespace
