// A test screen drawn by the real UI frame and renderer on Mesa's OpenGL ES
// (SDL's offscreen driver): filled and stroked rectangles, an image, a
// clipped region and a scrolled group, read back with glReadPixels and
// compared with tests/golden/ui_test_screen.png (a small tolerance per
// channel). KLVR_REGEN_GOLDEN=1 rewrites the golden file instead.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/gl_screen.h"
#include "support/test_images.h"
#include "ui/gl.h"
#include "ui/image.h"
#include "ui/screen_manager.h"
#include "ui/texture.h"

namespace {

constexpr int screen_w = 160, screen_h = 120;

// Where widgets drawing straight into the window's command buffer go: their
// bounds moved by the panel's layout cursor and scroll.
struct nk_rect panel_rect(nk_context* ctx, const struct nk_rect& b) {
  const nk_panel* p = ctx->current->layout;
  const f32 sx = p->offset_x ? static_cast<f32>(*p->offset_x) : 0.0f;
  const f32 sy = p->offset_y ? static_cast<f32>(*p->offset_y) : 0.0f;
  return nk_rect(b.x + p->at_x - sx, b.y + p->at_y - sy, b.w, b.h);
}

struct fill_widget : ui_widget {
  void draw(nk_context* ctx) override {
    nk_fill_rect(&ctx->current->buffer, panel_rect(ctx, bounds), 0, effective_color);
    ui_widget::draw(ctx);
  }
};

struct stroke_widget : ui_widget {
  void draw(nk_context* ctx) override {
    nk_stroke_rect(&ctx->current->buffer, panel_rect(ctx, bounds), 0, 2, effective_color);
    ui_widget::draw(ctx);
  }
};

struct image_widget : ui_widget {
  ui_texture* image = nullptr;
  void draw(nk_context* ctx) override {
    nk_image img;
    static_assert(sizeof img == sizeof *image);
    std::memcpy(&img, image, sizeof img);
    nk_draw_image(&ctx->current->buffer, panel_rect(ctx, bounds), &img, effective_color);
    ui_widget::draw(ctx);
  }
};

struct clip_widget : ui_widget {
  void draw(nk_context* ctx) override {
    nk_command_buffer* out = &ctx->current->buffer;
    const struct nk_rect saved = out->clip;
    nk_push_scissor(out, panel_rect(ctx, bounds));
    ui_widget::draw(ctx);
    nk_push_scissor(out, saved);
  }
};

// A free-placement row around the children, as the layout widgets do.
struct space_widget : ui_widget {
  void draw(nk_context* ctx) override {
    nk_layout_space_begin(ctx, NK_STATIC, 0, INT_MAX);
    ui_widget::draw(ctx);
    nk_layout_space_end(ctx);
  }
};

// A group scrolled down by `scroll_y`; its children are placed in the
// group's own coordinates (position flags 0).
struct group_widget : ui_widget {
  nk_uint scroll_x = 0, scroll_y = 0;
  void draw(nk_context* ctx) override {
    nk_uint x = scroll_x, y = scroll_y;
    if (nk_group_scrolled_offset_begin(ctx, &x, &y, "group", NK_WINDOW_NO_SCROLLBAR)) {
      nk_layout_space_begin(ctx, NK_STATIC, 0, INT_MAX);
      ui_widget::draw(ctx);
      nk_layout_space_end(ctx);
      nk_group_scrolled_end(ctx);
    }
  }
};

template <typename T>
T* add(ui_widget* parent, struct nk_rect r, struct nk_color c) {
  T* w = ui_new<T>();
  w->rect = r;
  w->color = c;
  ui_widget::add_child(parent, w, ui_child_retain);
  return w;
}

ui_texture checker{};

void test_screen(screen_event* ev) {
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("test_screen");
  win->screen_id = 0;
  win->color = {0, 0, 0, 255};
  win->rect = {0, 0, screen_w, screen_h};
  // The content layer starts the colours afresh (the window itself is
  // black, which would multiply every colour to black).
  ui_widget* space = add<space_widget>(win, {0, 0, screen_w, screen_h}, {255, 255, 255, 255});
  space->color_flags = 0;

  add<fill_widget>(space, {8, 8, 40, 24}, {220, 40, 40, 255});
  add<stroke_widget>(space, {56, 8, 40, 24}, {40, 220, 40, 255});
  // Half-transparent fill over the filled rectangle: blending.
  add<fill_widget>(space, {28, 20, 40, 20}, {40, 40, 220, 128});
  image_widget* img = add<image_widget>(space, {104, 8, 48, 48}, {255, 255, 255, 255});
  img->image = &checker;
  // A large rectangle cut by a clip region.
  clip_widget* clip = add<clip_widget>(space, {8, 44, 40, 30}, {255, 255, 255, 255});
  fill_widget* big = add<fill_widget>(clip, {-20, -20, 200, 200}, {230, 200, 30, 255});
  big->position_flags = 0;
  big->rect = {0, 30, 200, 200};
  // A group of stripes scrolled by 10 pixels.
  group_widget* group = add<group_widget>(space, {56, 44, 96, 68}, {255, 255, 255, 255});
  group->scroll_y = 10;
  for (int i = 0; i < 6; ++i) {
    fill_widget* stripe = add<fill_widget>(
        group, {0, 0, 0, 0}, {static_cast<nk_byte>(40 * i), 120, static_cast<nk_byte>(255 - 40 * i), 255});
    stripe->position_flags = 0;
    stripe->rect = {4, static_cast<f32>(4 + 16 * i), 80, 12};
  }
  win->on_frame = [] {};
  ev->window = win;
}

class ui_golden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl.open("ui_golden", screen_w, screen_h); }
  void SetUp() override {
    NEED_OR_SKIP(gl.use(), "no OpenGL ES context: " << SDL_GetError());
  }
  static inline gl_test_window gl;
};

// A 4 x 4 checker of two colours, magnified with nearest filtering.
std::vector<u8> checker_pixels() {
  std::vector<u8> px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      if ((x + y) & 1)
        px.insert(px.end(), {250, 250, 250, 255});
      else
        px.insert(px.end(), {200, 30, 200, 255});
    }
  return px;
}

TEST_F(ui_golden, test_screen_matches_the_golden_image) {
  ui_init(gl.window);
  const std::vector<u8> px = checker_pixels();
  ui_upload_texture(checker, px.data(),
                    {4, 4, texture_rgba, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
  checker.tex_w = checker.tex_h = 4;
  checker.region = {0, 0, 4, 4};
  ui_set_screen_handler(0, test_screen);
  ui_start(gl.window);

  const std::vector<u8> top =
      draw_ui_frames(2, screen_w, screen_h);  // the second frame shows the steady state
  ui_shutdown();
  ui_set_screen_handler(0, nullptr);
  ui_delete_texture(checker);
  const screen_pixels shot{top, screen_w};

  // Spot checks that hold whatever the golden file says.
  EXPECT_TRUE(shot.near(12, 12, 220, 40, 40)) << "filled rectangle";
  EXPECT_TRUE(shot.near(32, 24, 130, 40, 130)) << "half-transparent fill blended over it";
  EXPECT_TRUE(shot.near(95, 20, 40, 220, 40)) << "outline edge";
  EXPECT_TRUE(shot.near(76, 20, 0, 0, 0)) << "inside the outline";
  EXPECT_TRUE(shot.near(20, 60, 230, 200, 30)) << "inside the clip region";
  EXPECT_TRUE(shot.near(52, 60, 0, 0, 0)) << "right of the clip region";
  EXPECT_TRUE(shot.near(106, 10, 200, 30, 200)) << "image texel (0, 0)";
  EXPECT_TRUE(shot.near(118, 10, 250, 250, 250)) << "image texel (1, 0)";
  EXPECT_TRUE(shot.near(2, 2, 0, 0, 0)) << "window background";

  expect_golden_screen("ui_test_screen.png", top, screen_w, screen_h);
}

}  // namespace
