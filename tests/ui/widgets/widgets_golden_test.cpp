// A test screen of the core widget classes drawn by the real UI frame and
// renderer on Mesa's OpenGL ES (SDL's offscreen driver), with the generated
// fixture sprites: rectangles, polygons, a quad, a clip, a slider, images
// (one tiled), a nine-slice box, a button and a scrolled group. Read back
// and compared with tests/golden/ui_widgets_screen.png (a small tolerance
// per channel); KLVR_REGEN_GOLDEN=1 rewrites the golden file instead.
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
#include "ui/gl.h"
#include "ui/image.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/widgets/box.h"
#include "ui/widgets/button.h"
#include "ui/widgets/group_scroll.h"

namespace {

constexpr int screen_w = 320, screen_h = 240;
f32 slider_value = 0.25f;

template <typename T>
T* put(ui_widget* parent, T* w, struct nk_rect r, struct nk_color c = {255, 255, 255, 255}) {
  w->rect = r;
  w->color = c;
  ui_widget::add_child(parent, w, ui_child_retain);
  return w;
}

void test_screen(screen_event* ev) {
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("widgets_screen");
  win->screen_id = 0;
  win->color = {0, 0, 0, 255};
  win->rect = {0, 0, screen_w, screen_h};
  ui_layout_space_widget* space = ui_layout_space_widget::create();
  space->color_flags = 0;
  put(win, space, {0, 0, screen_w, screen_h});

  put(space, ui_rect_fill::create({}), {8, 8, 40, 24}, {220, 40, 40, 255});
  ui_rect_stroke* stroke = put(space, ui_rect_stroke::create({}), {56, 8, 40, 24}, {40, 220, 40, 255});
  stroke->thickness = 2;
  ui_rect* both = put(space, ui_rect::create({}), {104, 8, 40, 24});
  both->fill.color = {40, 40, 220, 255};
  both->stroke.color = {250, 250, 250, 255};
  both->stroke.thickness = 3;
  // Shapes are placed by their points.
  const struct nk_vec2 tri[] = {{152, 32}, {164, 8}, {176, 32}};
  ui_poly_fill_widget* poly = ui_poly_fill_widget::create(tri, 3);
  poly->color = {230, 200, 30, 255};
  ui_widget::add_child(space, poly, ui_child_retain);
  const struct nk_vec2 tri2[] = {{184, 32}, {196, 8}, {208, 32}};
  ui_poly_stroke_widget* outline = ui_poly_stroke_widget::create(tri2, 3);
  outline->color = {30, 200, 230, 255};
  outline->thickness = 2;
  ui_widget::add_child(space, outline, ui_child_retain);
  const struct nk_vec2 corners[4] = {{216, 8}, {256, 8}, {256, 32}, {216, 32}};
  const nk_color quad_colours[4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  ui_widget::add_child(space, ui_quad_fill_widget::create(corners, quad_colours, nullptr), ui_child_retain);

  // A large rectangle cut by a clip.
  ui_clip_widget* clip = put(space, ui_clip_widget::create({}), {264, 8, 48, 24});
  put(clip, ui_rect_fill::create({}), {-30, -30, 200, 200}, {200, 120, 30, 255});

  // Sprites: a whole image, an atlas sprite, a fill tiled along x.
  put(space, ui_image_widget::create(ui_get_sprite(13)), {8, 40, 32, 32});
  ui_image_widget* tiled = put(space, ui_image_widget::create(ui_get_sprite(35)), {48, 40, 96, 32});
  tiled->tiling = 2;
  put(space, ui_image_widget::create(ui_get_sprite(175)), {152, 40, 32, 32});

  // A slider with the sprite bar and cursor.
  ui_slider_widget* slider =
      ui_slider_widget::create({0, 1, 0.05f, &slider_value}, ui_get_sprite(63), ui_get_sprite(66));
  put(space, slider, {192, 40, slider->rect.w, slider->rect.h});

  // A nine-slice box around an empty content of 128 x 80; the corners stick
  // out by 8.
  ui_widget* content = ui_widget::create();
  content->rect = {0, 0, 128, 80};
  const box_part tl = {ui_get_sprite(27), -8, -8}, tr = {ui_get_sprite(28), 8, -8},
                 br = {ui_get_sprite(29), 8, 8}, bl = {ui_get_sprite(30), -8, 8};
  const box_part te = {ui_get_sprite(40), 0, -8}, re = {ui_get_sprite(41), 8, 0},
                 be = {ui_get_sprite(42), 0, 8}, le = {ui_get_sprite(43), -8, 0};
  ui_box_widget* box = ui_box_widget::create(content, ui_get_sprite(44), tl, tr, br, bl, te, re, be, le);
  put(space, box, {16, 88, box->rect.w, box->rect.h});

  // A button with a filled background.
  ui_btn_widget* btn = ui_btn_widget::create(ui_rect_fill::create({0, 0, 64, 32}));
  btn->background->color = {120, 60, 160, 255};
  put(space, btn, {176, 96, btn->rect.w, btn->rect.h});

  // A scrolled list of stripes.
  ui_layout_space_widget* list = ui_layout_space_widget::create();
  list->rect = {0, 0, 64, 200};
  for (int i = 0; i < 12; ++i)
    put(list, ui_rect_fill::create({}), {4, static_cast<f32>(4 + 16 * i), 56, 12},
        {static_cast<nk_byte>(20 * i), 160, static_cast<nk_byte>(240 - 20 * i), 255});
  ui_group_scroll_widget* group = ui_group_scroll_widget::create("list", list, nullptr, nullptr);
  group->scroll_request[1] = 24;
  put(space, group, {248, 88, 64, 96});

  win->on_frame = [] {};
  ev->window = win;
}

class widgets_golden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl.open("widgets_golden", screen_w, screen_h); }
  void SetUp() override {
    NEED_OR_SKIP(gl.use(), "no OpenGL ES context: " << SDL_GetError());
  }
  static inline gl_test_window gl;
};

TEST_F(widgets_golden, core_widgets_screen_matches_the_golden_image) {
  ui_sprites_reset();
  set_base_dir(FIXTURE_DATA "/");
  ui_init(gl.window);
  ui_set_screen_handler(0, test_screen);
  ui_start(gl.window);
  const std::vector<u8> top =
      draw_ui_frames(3, screen_w, screen_h);  // the scroll request lands, then the steady state
  ui_shutdown();
  ui_set_screen_handler(0, nullptr);
  ui_sprites_reset();
  texture_cache_clear();
  set_base_dir("");

  const screen_pixels shot{top, screen_w};
  EXPECT_TRUE(shot.near(12, 12, 220, 40, 40)) << "filled rectangle";
  EXPECT_TRUE(shot.near(95, 20, 40, 220, 40)) << "outline edge";
  EXPECT_TRUE(shot.near(124, 20, 40, 40, 220)) << "composite fill";
  EXPECT_TRUE(shot.near(164, 28, 230, 200, 30)) << "polygon";
  EXPECT_TRUE(shot.near(280, 20, 200, 120, 30)) << "inside the clip";
  EXPECT_TRUE(shot.near(200, 110, 120, 60, 160)) << "button background";
  EXPECT_TRUE(shot.near(2, 236, 0, 0, 0)) << "window background";

  expect_golden_screen("ui_widgets_screen.png", top, screen_w, screen_h);
}

}  // namespace
