// The sprite drawing helpers: the widget each makes from the active
// texture set, its colour and retain rules, and the calls that do nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "support/scratch_dir.h"
#include "support/test_images.h"
#include "ui/fake_gl.h"
#include "ui/hud_sprites.h"
#include "ui/texture_bucket.h"
#include "ui/ui_frame_fixture.h"
#include "ui/widgets/core.h"

using namespace test_images;
using rec = gui_frame::record;

namespace {

// Widgets are added to a parent through the drawing helpers, then either the child is inspected or
// the commands that one GUI frame draws from the tree are. SetUp loads an 8 x 4 picture into a
// texture set and pushes that set as the active one, which the textured helpers look entries up
// in. The active set, the retain flag, the widget pool and the texture cache are all global, so
// TearDown resets them for the next test.
class hud_sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    bucket_create_default("game_bucket");
    // The set has to exist before a picture is loaded into it; the value returned is the entry
    // number that the helpers take.
    sheet = static_cast<u32>(bucket_load("game_bucket", dir.file("s.png", make_png(8, 4, pattern))));
    bucket_push("game_bucket");
    parent = ui_widget::create();
  }
  void TearDown() override {
    // RetainFlag leaves this at 0, so it goes back to 1 for the tests that count on retained
    // children.
    hud_retain_children = 1;
    // The tests never release a widget by hand; this drain does it. It comes before the textures
    // those widgets show are dropped.
    ui_drain_autorelease_pool();
    bucket_reset();
    texture_cache_clear();
  }
  // Declared first, so the recording GL is in place before the other members are made and outlasts
  // them, as well as the texture clean-up in TearDown.
  fake_gl::scope gl;
  test_files::scratch_dir dir{"ui"};
  u32 sheet = 0;
  ui_widget* parent = nullptr;
  // Both rectangles are left, top, right, bottom, not position and size: src covers 4 x 2 pixels
  // of the sheet and dst 40 x 40 on the screen.
  const i32 src[4] = {2, 1, 6, 3};
  const f32 dst[4] = {10, 20, 50, 60};
  gui_frame gui;
};

bool same_colour(const nk_colorf& got, nk_color want) {
  // Colours are compared as rounded bytes, so the small error of keeping 128 as the float 128 /
  // 255 does not matter.
  const auto byte = [](f32 v) { return std::lround(v * 255.0f); };
  return byte(got.r) == want.r && byte(got.g) == want.g && byte(got.b) == want.b && byte(got.a) == want.a;
}

TEST_F(hud_sprites, ImageFromTheActiveSet) {
  // The first picture gets entry 1, since entry 0 stands for no texture.
  ASSERT_EQ(sheet, 1u);
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);
  ASSERT_EQ(parent->children.size(), 1u);
  auto* w = static_cast<hud_image_widget*>(parent->children[0]);
  EXPECT_EQ(w->kind, ui_kind_image);
  EXPECT_EQ(w->img.handle.id, bucket_texture(1)->handle.id);
  EXPECT_NE(w->img.handle.id, 0);
  // w and h are the size of the whole sheet, while region is the part shown, as x, y, width,
  // height: corners 2, 1, 6, 3 become 2, 1, 6 - 2 = 4, 3 - 1 = 2.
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
  // The packed colour has red in its lowest byte and alpha in its highest: 0x80402010 is red 0x10,
  // green 0x20, blue 0x40, alpha 0x80.
  hud_add_poly_stroke(parent, pts, 3, 0x80402010u, 2.0f);
  ASSERT_EQ(parent->children.back()->kind, ui_kind_poly_stroke);
  auto* p = static_cast<ui_poly_stroke_widget*>(parent->children.back());
  EXPECT_EQ(p->color_flags, u32{ui_color_inherit_rgb | ui_color_inherit_alpha}) << "tinted by the parent";
  EXPECT_EQ(p->color.r, 0x10);
  EXPECT_EQ(p->color.a, 0x80);
  EXPECT_EQ(p->points.size(), 3u);
  EXPECT_FLOAT_EQ(p->thickness, 2.0f);
  const struct nk_vec2 quad[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  // The clip is given by its corners too, so 1 to 3 makes a clip widget 2 wide.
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
  // With the flag at 0 the parent takes no count, so the child lives only until the pool is
  // drained.
  EXPECT_EQ(parent->children.back()->refcount, 1) << "throwaway: the pool's count only";
}

TEST_F(hud_sprites, CallsThatDoNothing) {
  const struct nk_vec2 quad[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  hud_add_image_alpha(nullptr, sheet, src, dst, 1.0f);
  hud_add_image_alpha(parent, 0, src, dst, 1.0f);  // entry 0: no texture
  hud_add_image_alpha(parent, 2, src, dst, 1.0f);  // past the entries
  hud_add_bucket_quad(parent, 7, src, quad, 0xFFFFFFFFu);
  hud_add_color_quad(nullptr, quad, 0xFFFFFFFFu, nullptr);
  // With the only pushed set popped, a valid entry number has nothing to refer to. Pushing an
  // unknown name must come to the same.
  bucket_pop();
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);  // no active set
  bucket_push("no_such_set");
  hud_add_image_alpha(parent, sheet, src, dst, 1.0f);
  bucket_pop();
  bucket_push("game_bucket");
  EXPECT_TRUE(parent->children.empty());
  // The helper now gets valid arguments and adds a child, so the empty list above came from the
  // refused calls and not from a parent that takes none.
  hud_add_bucket_quad(parent, sheet, src, quad, 0xFFFFFFFFu);
  ASSERT_EQ(parent->children.size(), 1u);
  ASSERT_EQ(parent->children[0]->kind, ui_kind_quad_fill);
  const ui_texture* made = static_cast<ui_quad_fill_widget*>(parent->children[0])->image;
  EXPECT_EQ(ui_texture_id(*made), ui_texture_id(*bucket_texture(static_cast<int>(sheet))));
}

// Read back from the commands a frame draws.

TEST_F(hud_sprites, ColourQuadDrawsOneQuadInItsColour) {
  const struct nk_vec2 quad[4] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}};
  hud_add_color_quad(parent, quad, 0xC0804020u, nullptr);
  const auto cmds = gui.frame(parent);
  ASSERT_EQ(cmds.size(), 1u);
  // Without a clip the quad is the only command of the frame, so no scissor is set for it.
  ASSERT_EQ(cmds[0].type, static_cast<u32>(NK_COMMAND_QUAD));
  const auto& q = cmds[0].as<nk_command_quad>();
  EXPECT_EQ(q.img.handle.id, 0) << "untextured: the GUI's plain white texture";
  for (int i = 0; i < 4; ++i) {
    // 0xC0804020 unpacks from the low byte up to red 0x20, green 0x40, blue 0x80, alpha 0xC0.
    EXPECT_TRUE(same_colour(q.colors[i], {0x20, 0x40, 0x80, 0xC0})) << i;
    EXPECT_EQ(q.points[i].x, quad[i].x) << i;
    EXPECT_EQ(q.points[i].y, quad[i].y) << i;
  }
}

TEST_F(hud_sprites, OutlinesAreOneClosedPolygon) {
  const struct nk_vec2 pts[5] = {{10, 10}, {60, 10}, {70, 40}, {35, 60}, {0, 40}};
  using add_fn = void (*)(ui_widget*, const struct nk_vec2*, int, u32, f32);
  const struct {
    const char* name;
    add_fn add;
  } rows[] = {{"poly stroke", hud_add_poly_stroke}, {"polyline", hud_add_polyline}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A new root for each helper keeps the frame down to one command.
    ui_widget* root = ui_widget::create();
    r.add(root, pts, 5, 0xFF00FF00u, 3.0f);
    const auto cmds = gui.frame(root);
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0].type, static_cast<u32>(NK_COMMAND_POLYGON));
    const auto& p = cmds[0].as<nk_command_polygon>();
    // The count stays at 5: the edge back to the first point comes from the polygon command, not
    // from a repeated sixth point.
    ASSERT_EQ(p.point_count, 5);
    EXPECT_EQ(p.line_thickness, 3);
    EXPECT_EQ(p.color.g, 255);
    EXPECT_EQ(p.color.r, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.points[i].x, pts[i].x) << i;
  }
}

TEST_F(hud_sprites, ClipIsCutToTheEnclosingClip) {
  const struct nk_vec2 quad[4] = {{60, 60}, {90, 60}, {90, 90}, {60, 90}};
  // clip holds corners and want holds position and size. Corners 50, 50, 300, 300 cut to the outer
  // 100 x 100 leave 50 x 50 at 50, 50; corners 20, 30, 40, 60 lie inside and keep their 20 x 30.
  const struct {
    const char* name;
    f32 clip[4];
    struct nk_rect want;
  } rows[] = {
      {"reaching past it", {50, 50, 300, 300}, {50, 50, 50, 50}},
      {"inside it", {20, 30, 40, 60}, {20, 30, 20, 30}},
      {"outside it", {200, 200, 300, 300}, {0, 0, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_clip_widget* outer = ui_clip_widget::create({0, 0, 100, 100});
    hud_add_color_quad(outer, quad, 0xFFFFFFFFu, r.clip);
    const auto scissors = gui_frame::of_type(gui.frame(outer), NK_COMMAND_SCISSOR);
    ASSERT_GE(scissors.size(), 2u);
    // The second scissor of the frame is the inner clip's; later ones are not checked.
    const auto& s = scissors[1].as<nk_command_scissor>();
    // A wanted width of 0 marks the row with no overlap. One zero side is enough to draw nothing,
    // so the position does not matter.
    if (r.want.w == 0) {
      EXPECT_TRUE(s.w == 0 || s.h == 0);
      continue;
    }
    EXPECT_EQ(s.x, r.want.x);
    EXPECT_EQ(s.y, r.want.y);
    EXPECT_EQ(s.w, r.want.w);
    EXPECT_EQ(s.h, r.want.h);
  }
}

TEST_F(hud_sprites, QuadsFollowTheParentsTintAndScale) {
  const struct nk_vec2 quad[4] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}};
  const struct {
    const char* name;
    bool textured;
  } rows[] = {{"bucket quad", true}, {"colour quad", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_widget* root = ui_widget::create();
    // White leaves the quad's red, green and blue alone, and alpha 128 turns its 255 into 255 *
    // 128 / 255 = 128.
    root->color = {255, 255, 255, 128};
    root->scale = 2;
    if (r.textured)
      hud_add_bucket_quad(root, sheet, src, quad, 0xFF4080FFu);
    else
      hud_add_color_quad(root, quad, 0xFF4080FFu, nullptr);
    const auto quads = gui_frame::of_type(gui.frame(root), NK_COMMAND_QUAD);
    ASSERT_EQ(quads.size(), 1u);
    const auto& q = quads[0].as<nk_command_quad>();
    EXPECT_EQ(q.img.handle.id, r.textured ? bucket_texture(static_cast<int>(sheet))->handle.id : 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(same_colour(q.colors[i], {0xFF, 0x80, 0x40, 128})) << i;
      // The scale works from the root's origin at 0, 0, so the corner 40, 30 lands on 80, 60.
      EXPECT_EQ(q.points[i].x, 2 * quad[i].x) << i;
      EXPECT_EQ(q.points[i].y, 2 * quad[i].y) << i;
    }
  }
}

}  // namespace
