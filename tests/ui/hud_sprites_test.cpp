// The sprite drawing helpers: the widget each makes from the active
// texture set, its colour and retain rules, and the calls that do nothing.
#include <gtest/gtest.h>

#include "ui/fake_gl.h"
#include "ui/hud_sprites.h"
#include "ui/test_images.h"
#include "ui/texture_bucket.h"

using namespace test_images;

namespace {

class hud_sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    bucket_create_default("game_bucket");
    sheet = static_cast<u32>(bucket_load("game_bucket", dir.file("s.png", make_png(8, 4, pattern))));
    bucket_push("game_bucket");
    parent = ui_widget::create();
  }
  void TearDown() override {
    hud_retain_children = 1;
    ui_drain_autorelease_pool();
    bucket_reset();
    texture_cache_clear();
  }
  fake_gl::scope gl;
  scratch_dir dir;
  u32 sheet = 0;
  ui_widget* parent = nullptr;
  const i32 src[4] = {2, 1, 6, 3};
  const f32 dst[4] = {10, 20, 50, 60};
};

TEST_F(hud_sprites, ImageFromTheActiveSet) {
  ASSERT_EQ(sheet, 1u);
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);
  ASSERT_EQ(parent->children.size(), 1u);
  auto* w = static_cast<hud_image_widget*>(parent->children[0]);
  EXPECT_EQ(w->kind, ui_kind_image);
  EXPECT_EQ(w->img.handle.id, bucket_texture(1)->handle.id);
  EXPECT_NE(w->img.handle.id, 0);
  EXPECT_FLOAT_EQ(w->img.w, 8);
  EXPECT_FLOAT_EQ(w->img.h, 4);
  EXPECT_FLOAT_EQ(w->img.region[0], 2);
  EXPECT_FLOAT_EQ(w->img.region[1], 1);
  EXPECT_FLOAT_EQ(w->img.region[2], 4);
  EXPECT_FLOAT_EQ(w->img.region[3], 2);
  EXPECT_FLOAT_EQ(w->rect.x, 10);
  EXPECT_FLOAT_EQ(w->rect.w, 40);
  EXPECT_FLOAT_EQ(w->rect.h, 40);
  EXPECT_EQ(w->position_flags, 0u);
  EXPECT_EQ(w->color_flags, 0u) << "the parent's colour does not reach it";
}

TEST_F(hud_sprites, AlphaByte) {
  const struct {
    f32 alpha;
    u8 byte;
  } rows[] = {{0.5f, 128}, {1.2f, 255}, {-0.3f, 0}, {0.0f, 0}, {1.0f, 255}, {0.1f, 26}};
  for (const auto& r : rows) {
    hud_add_image_alpha(parent, sheet, src, dst, r.alpha);
    auto* w = static_cast<hud_image_widget*>(parent->children.back());
    EXPECT_EQ(w->tint.a, r.byte) << r.alpha;
    EXPECT_EQ(w->tint.r, 255);
  }
}

TEST_F(hud_sprites, ColourRulesAndClip) {
  const struct nk_vec2 pts[3] = {{0, 0}, {5, 5}, {9, 0}};
  hud_add_poly_stroke(parent, pts, 3, 0x80402010u, 2.0f);
  auto* p = static_cast<hud_poly_stroke_widget*>(parent->children.back());
  EXPECT_EQ(p->color_flags, u32{ui_color_inherit_rgb | ui_color_inherit_alpha}) << "tinted by the parent";
  EXPECT_EQ(p->color.r, 0x10);
  EXPECT_EQ(p->color.a, 0x80);
  EXPECT_EQ(p->points.size(), 6u);
  const struct nk_vec2 quad[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const f32 clip[4] = {1, 1, 3, 3};
  const size_t before = parent->children.size();
  hud_add_color_quad(parent, quad, 0xFF0000FFu, nullptr);
  EXPECT_EQ(parent->children.size(), before + 1);
  hud_add_color_quad(parent, quad, 0xFF0000FFu, clip);
  ASSERT_EQ(parent->children.size(), before + 2) << "the clip goes in the parent";
  ui_widget* c = parent->children.back();
  EXPECT_EQ(c->kind, ui_kind_clip);
  EXPECT_FLOAT_EQ(c->rect.w, 2);
  ASSERT_EQ(c->children.size(), 1u) << "the quad inside the clip";
  EXPECT_EQ(c->children[0]->kind, ui_kind_quad_fill);
}

TEST_F(hud_sprites, RetainFlag) {
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);
  EXPECT_EQ(parent->children.back()->refcount, 2) << "retained: the parent's count and the pool's";
  hud_retain_children = 0;
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);
  EXPECT_EQ(parent->children.back()->refcount, 1) << "throwaway: the pool's count only";
}

TEST_F(hud_sprites, CallsThatDoNothing) {
  const struct nk_vec2 quad[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  hud_add_image_alpha(nullptr, sheet, src, dst, 1.0f);
  hud_add_image_alpha(parent, 0, src, dst, 1.0f);  // entry 0: no texture
  hud_add_image_alpha(parent, 2, src, dst, 1.0f);  // past the entries
  hud_add_bucket_quad(parent, 7, src, quad, 0xFFFFFFFFu);
  hud_add_color_quad(nullptr, quad, 0xFFFFFFFFu, nullptr);
  bucket_pop();
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);  // no active set
  bucket_push("no_such_set");
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);
  bucket_pop();
  bucket_push("game_bucket");
  EXPECT_TRUE(parent->children.empty());
  hud_add_bucket_quad(parent, sheet, src, quad, 0xFFFFFFFFu);
  ASSERT_EQ(parent->children.size(), 1u);
  EXPECT_EQ(static_cast<hud_quad_widget*>(parent->children[0])->entry, sheet);
}

}  // namespace
