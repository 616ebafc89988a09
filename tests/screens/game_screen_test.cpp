// The game screen: its frames with a recording GL table (the picture
// uploaded and cropped into the game rectangle, the buffer, skipped frames,
// the placeholder) and its window tree. The picture's conversion and the
// touch mask are in game_picture_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "emu/gpu/gpu_prim.h"
#include "emu/gpu/vram.h"
#include "emu/services/play_hooks.h"
#include "klvr/base_dir.h"
#include "screens/game_picture.h"
#include "screens/game_screen.h"
#include "shell/hud/hud.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "shell/viewport.h"
#include "support/test_images.h"
#include "ui/fake_gl.h"
#include "ui/image.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/widgets/core.h"

namespace {

// Drives the game screen frame by frame against a recording GL table. A test sets the console's
// display size and the window with display(), may write texels into render target 0, calls
// game_screen_frame(), then reads the image list, the converted pixels and the GL calls. The
// display size, render targets and pending skip requests are globals that outlive a test, so SetUp
// resets or drains them before the load event and TearDown zeroes the size after the unload event.
// A display of 0 x 0 yields the placeholder instead of a picture.
class game_screen_frames : public testing::Test {
 protected:
  void SetUp() override {
    reset_render_targets();
    install_play_hooks();
    // Each call takes one pending request and returns false once none is left; a leftover one
    // would turn the next test's picture black.
    while (consume_skip_frame(true)) {
    }
    game_screen_handler(screen_event_load);
  }
  void TearDown() override {
    game_screen_handler(screen_event_unload);
    klvr::store_le16(gpu_state.disp_env + 4, 0);
    klvr::store_le16(gpu_state.disp_env + 6, 0);
  }
  static void display(i32 w, i32 h, const std::array<i32, 4>& window) {
    klvr::store_le16(gpu_state.disp_env + 4, static_cast<u16>(w));
    klvr::store_le16(gpu_state.disp_env + 6, static_cast<u16>(h));
    fit_game_viewport(window.data(), window.data(), 160, w, h);
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the GL calls of the load
  // and unload events are recorded too.
  fake_gl::scope gl;
};

TEST_F(game_screen_frames, PictureIsUploadedAndCroppedIntoTheGameRectangle) {
  display(256, 240, {0, 0, 1024, 512});
  u16* target = render_target(0);
  target[0] = 0x001F;
  target[1] = 0x7C00;
  // The last texel of the picture, row 239 and column 255. Rows lie render_target_stride apart
  // here but 256 apart in the converted buffer, so the check at 239 * 256 + 255 also proves the
  // repacking.
  target[239 * render_target_stride + 255] = 0x03E0;
  set_touch_layout(1);
  game_screen_frame();
  ASSERT_EQ(game_screen_images().size(), 1u);
  const game_screen_image& im = game_screen_images()[0];
  EXPECT_EQ(ui_texture_id(im.tex), ui_texture_id(game_frame_texture()));
  EXPECT_NE(ui_texture_id(im.tex), 0u);
  EXPECT_EQ(im.tex.tex_w, 256.0f);
  EXPECT_EQ(im.tex.tex_h, 240.0f);
  // Layout 1 shows rows 20 up to 227, which is 207 rows. The crop is only in the texture region:
  // all 240 rows are still uploaded.
  EXPECT_EQ(im.tex.region.y, 20.0f);
  EXPECT_EQ(im.tex.region.h, 207.0f);
  // At 4:3 a height of 512 gives a width of 682.67, centred from 170.67 to 853.33; with both edges
  // cut to whole pixels, 853 - 170 = 683.
  EXPECT_EQ(im.x, 170.0f);
  EXPECT_EQ(im.w, 683.0f);
  EXPECT_EQ(im.h, 512.0f);
  const auto uploads = fake_gl::calls("glTexImage2D");
  ASSERT_EQ(uploads.size(), 1u);
  // Arguments 3 and 4 of glTexImage2D are the width and height, 6 and 7 the pixel format and type.
  EXPECT_EQ(uploads[0].args[3], 256);
  EXPECT_EQ(uploads[0].args[4], 240);
  EXPECT_EQ(uploads[0].args[6], GL_RGB);
  EXPECT_EQ(uploads[0].args[7], GL_UNSIGNED_SHORT_5_6_5);
  const u16* px = reinterpret_cast<const u16*>(game_frame_pixels().pixels);
  EXPECT_EQ(px[0], 0xF820);
  EXPECT_EQ(px[1], 0x001F);
  EXPECT_EQ(px[239 * 256 + 255], 0x07C0);

  set_touch_layout(0);  // layout 0 shows every row
  game_screen_frame();
  EXPECT_EQ(game_screen_images()[0].tex.region.h, 240.0f);
}

TEST_F(game_screen_frames, BufferGrowsOnlyWhenItMust) {
  display(320, 240, {0, 0, 1024, 512});
  game_screen_frame();
  const u64 cap = game_frame_pixels().capacity;
  // Two bytes per texel: 153600 bytes. The 256 x 240 picture that follows needs only 122880, so
  // the buffer must be kept as it is.
  EXPECT_EQ(cap, 320u * 240 * 2);
  display(256, 240, {0, 0, 1024, 512});
  set_touch_layout(4);
  game_screen_frame();
  EXPECT_EQ(game_frame_pixels().capacity, cap);
  EXPECT_EQ(game_screen_images()[0].tex.region.h, 207.0f);
}

TEST_F(game_screen_frames, OddWidthUploadsWithTwoByteRows) {
  // A row of 255 texels is 510 bytes. Under GL's default unpack alignment of 4 each row would be
  // read as 512 bytes, and the picture would slant.
  display(255, 240, {0, 0, 1024, 512});
  game_screen_frame();
  const auto& log = fake_gl::log();
  // Ends as the index of the last upload. 0 also stands for none found, which is why the assertion
  // wants more than 0.
  size_t upload = 0;
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].name == "glTexImage2D") upload = i;
  ASSERT_GT(upload, 0u);
  bool two_byte = false;
  // Pixel store state applies to uploads made after it is set, so only calls before the upload
  // count.
  for (size_t i = 0; i < upload; ++i)
    if (log[i].name == "glPixelStorei" && log[i].args == std::vector<std::int64_t>{GL_UNPACK_ALIGNMENT, 2})
      two_byte = true;
  EXPECT_TRUE(two_byte);
}

TEST_F(game_screen_frames, SkippedFramesShowBlack) {
  display(256, 240, {0, 0, 1024, 512});
  // White converts to 0xFFFF, so this texel tells a black frame from a converted one.
  render_target(0)[5] = 0x7FFF;
  request_skip_frames(2);
  game_screen_frame();
  EXPECT_EQ(reinterpret_cast<const u16*>(game_frame_pixels().pixels)[5], 0);
  EXPECT_TRUE(consume_skip_frame(false));  // not taken by the screen
  while (consume_skip_frame(true)) {
  }
  game_screen_frame();
  EXPECT_EQ(reinterpret_cast<const u16*>(game_frame_pixels().pixels)[5], 0xFFFF);
}

TEST_F(game_screen_frames, EmptyGameRectangleShowsThePlaceholder) {
  ui_sprites_reset();
  set_base_dir(FIXTURE_DATA "/");
  // Fetched before uploads_before is counted, so that loading the sprite is not mistaken for a
  // picture upload in the loop.
  const ui_texture sprite8 = *ui_get_sprite(8);
  ASSERT_NE(ui_texture_id(sprite8), 0u);
  ASSERT_NE(ui_texture_id(sprite8), 0xFFFFFFFFu);
  const size_t uploads_before = fake_gl::calls("glTexImage2D").size();
  // Boxes are x, y, width, height. In the tall window the width limits: 600 * 3 / 4 = 450 high,
  // and (1000 - 450) / 2 = 275 from the top.
  for (auto [window, box] :
       {std::pair<std::array<i32, 4>, std::array<f32, 4>>{{0, 0, 1024, 512}, {171, 0, 682, 512}},
        {{0, 0, 600, 1000}, {0, 275, 600, 450}}}) {
    display(0, 0, window);
    game_screen_frame();
    ASSERT_EQ(game_screen_images().size(), 1u);
    const game_screen_image& im = game_screen_images()[0];
    // The top-left 4 x 4 texels of sprite 8, stretched over the box.
    EXPECT_EQ(ui_texture_id(im.tex), ui_texture_id(sprite8));
    EXPECT_EQ(im.tex.tex_w, sprite8.tex_w);
    EXPECT_EQ((std::array<f32, 4>{im.tex.region.x, im.tex.region.y, im.tex.region.w, im.tex.region.h}),
              (std::array<f32, 4>{0, 0, 4, 4}));
    EXPECT_EQ((std::array<f32, 4>{im.x, im.y, im.w, im.h}), box);
  }
  // No picture is uploaded.
  EXPECT_EQ(fake_gl::calls("glTexImage2D").size(), uploads_before);
  ui_sprites_reset();
  texture_cache_clear();
  set_base_dir("");
}

TEST_F(game_screen_frames, WindowTreeAndThisFramesWidgets) {
  ui_drain_autorelease_pool();
  ui_window_widget* w = game_screen_enter();
  // The test's own reference keeps the window alive through the pool drain below; it is given back
  // at the end, after on_close.
  ui_retain(w);
  EXPECT_EQ(w->name, "Game Screen");
  EXPECT_EQ(w->screen_id, 10);
  ASSERT_EQ(w->children.size(), 1u);
  ui_widget* space = w->children[0];
  EXPECT_EQ(space->kind, ui_kind_layout_space);
  EXPECT_EQ(space->color_flags, 0u);
  ASSERT_EQ(space->children.size(), 2u);
  auto* background_layer = static_cast<ui_layer_widget*>(space->children[0]);
  auto* overlay_layer = static_cast<ui_layer_widget*>(space->children[1]);
  EXPECT_EQ(background_layer->layer_tag, 0);
  EXPECT_EQ(overlay_layer->layer_tag, 1);
  EXPECT_EQ(game_screen_overlay_layer(), overlay_layer);
  ASSERT_EQ(background_layer->children.size(), 1u);
  EXPECT_EQ(background_layer->children[0], game_screen_background());
  EXPECT_EQ(game_screen_background()->anchor.x, 0.5f);
  // One frame: the picture is a throwaway image widget in the overlay layer.
  display(256, 240, {0, 0, 1024, 512});
  w->on_frame();
  ASSERT_EQ(overlay_layer->children.size(), 1u);
  auto* pic = static_cast<ui_image_widget*>(overlay_layer->children[0]);
  EXPECT_EQ(pic->kind, ui_kind_image);
  EXPECT_EQ(ui_texture_id(*pic->image), ui_texture_id(game_frame_texture()));
  EXPECT_EQ(pic->rect.w, 683.0f);
  EXPECT_EQ(pic->inherit_scale, 0);
  ui_drain_autorelease_pool();  // the throwaway goes with the pool
  EXPECT_TRUE(overlay_layer->children.empty());
  w->on_close();
  EXPECT_EQ(game_screen_overlay_layer(), nullptr);
  ui_release(w);
  ui_drain_autorelease_pool();
}

}  // namespace
