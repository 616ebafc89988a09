// The core widget classes, read back from the command stream they append:
// rectangles at the panel position, polygon and quad transforms, image
// tiling, clip intersections, slider sizes, the image records' owners and
// the layer's items (listed apart, their buttons' hit test switched).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/stdout_capture.h"
#include "ui/sprite.h"
#include "ui/ui_frame_fixture.h"
#include "ui/widgets/core.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

using rec = gui_frame::record;

// Gives each test a GUI context of its own. Tests build a widget, keep it, run a frame, and read
// the recorded commands back by type. Each kept widget needs its own ui_release.
class core_widgets : public ::testing::Test {
 protected:
  // Widgets left in the pool by an earlier test would otherwise be freed in the middle of this
  // one.
  void SetUp() override { ui_drain_autorelease_pool(); }
  // Runs while gui still exists, since members are destroyed only after TearDown.
  void TearDown() override { ui_drain_autorelease_pool(); }
  gui_frame gui;
};

TEST_F(core_widgets, rectangles_at_the_panel_position) {
  // An origin away from zero, so that a missing panel offset would show in the results.
  gui.window = {100, 50, 600, 400};
  ui_rect_fill* fill = ui_rect_fill::create({10, 20, 30, 40});
  ui_rect_stroke* stroke = ui_rect_stroke::create({5, 6, 7, 8});
  stroke->thickness = 2;
  ui_widget* root = keep(fill);
  ui_widget::add_child(root, stroke, ui_child_retain);
  const auto cmds = gui.frame(root);
  const auto fills = gui_frame::of_type(cmds, NK_COMMAND_RECT_FILLED);
  const auto strokes = gui_frame::of_type(cmds, NK_COMMAND_RECT);
  ASSERT_EQ(fills.size(), 1u);
  ASSERT_EQ(strokes.size(), 1u);
  const auto& f = fills[0].as<nk_command_rect_filled>();
  EXPECT_EQ(f.x, 100 + 10);  // the panel's layout cursor + bounds
  EXPECT_EQ(f.y, 50 + 20);
  EXPECT_EQ(f.w, 30);
  EXPECT_EQ(f.h, 40);
  EXPECT_EQ(f.color.a, 255);
  EXPECT_EQ(f.color.r, 0);  // opaque black by default
  const auto& s = strokes[0].as<nk_command_rect>();
  // 100 + 5: the fill's own x of 10 is not added.
  EXPECT_EQ(s.x, 105);
  EXPECT_EQ(s.line_thickness, 2);
  ui_release(root);
}

// The outline keeps the full rectangle and the fill shrinks by the thickness on every side: x is
// 10 + 3, the width 100 - 2 * 3 = 94 and the height 50 - 2 * 3 = 44. The second frame finds 13
// again, so the inset does not add up from frame to frame.
TEST_F(core_widgets, composite_rect_fill_is_inset_by_the_outline) {
  ui_rect* r = ui_rect::create({10, 10, 100, 50});
  r->stroke.thickness = 3;
  r->fill.color = {255, 0, 0, 255};
  ui_widget* root = keep(r);
  gui.window = {0, 0, 1024, 512};
  const auto cmds = gui.frame(root);
  ASSERT_EQ(cmds.size(), 2u);  // fill, then outline
  EXPECT_EQ(cmds[0].type, static_cast<u32>(NK_COMMAND_RECT_FILLED));
  EXPECT_EQ(cmds[1].type, static_cast<u32>(NK_COMMAND_RECT));
  const auto& f = cmds[0].as<nk_command_rect_filled>();
  EXPECT_EQ(f.x, 13);
  EXPECT_EQ(f.y, 13);
  EXPECT_EQ(f.w, 94);
  EXPECT_EQ(f.h, 44);
  const auto& s = cmds[1].as<nk_command_rect>();
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.w, 100);
  // Placed at rect as it stands when the children are skipped.
  r->skip_children = 1;
  const auto again = gui.frame(root);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].as<nk_command_rect_filled>().x, 13);
  EXPECT_EQ(again[1].as<nk_command_rect>().x, 10);
  ui_release(root);
}

// The box always includes 0, 0. The first points begin at 10, 10, yet the box runs from 0 to 30
// and 0 to 40. In the second set x spans -5 to 5, giving 10, and y spans 0 to 8, although the
// lowest y is 2.
TEST_F(core_widgets, polygon_bounding_box_with_the_origin) {
  const struct nk_vec2 pts[] = {{10, 10}, {30, 10}, {20, 40}};
  ui_poly_fill_widget* p = ui_poly_fill_widget::create(pts, 3);
  EXPECT_EQ(p->rect.x, 0);
  EXPECT_EQ(p->rect.y, 0);
  EXPECT_EQ(p->rect.w, 30);
  EXPECT_EQ(p->rect.h, 40);
  const struct nk_vec2 neg[] = {{-5, 2}, {5, 8}};
  p->set_points(neg, 2);
  EXPECT_EQ(p->rect.x, -5);
  EXPECT_EQ(p->rect.w, 10);
  EXPECT_EQ(p->rect.h, 8);
}

TEST_F(core_widgets, polygon_points_at_scale_two_every_frame) {
  const struct nk_vec2 pts[] = {{10, 10}, {30, 10}, {20, 40}};
  ui_poly_fill_widget* p = ui_poly_fill_widget::create(pts, 3);
  p->color = {0, 255, 0, 255};
  ui_widget* root = keep(p);
  root->scale = 2;
  // The second frame catches a scale written back into the stored points: 10 would then come out
  // as 40 instead of 20.
  for (int frame = 0; frame < 2; ++frame) {
    const auto polys = gui_frame::of_type(gui.frame(root), NK_COMMAND_POLYGON_FILLED);
    ASSERT_EQ(polys.size(), 1u) << frame;
    const auto& c = polys[0].as<nk_command_polygon_filled>();
    ASSERT_EQ(c.point_count, 3);
    const nk_vec2i* got = c.points;
    EXPECT_EQ(got[0].x, 20) << frame;
    EXPECT_EQ(got[0].y, 20) << frame;
    EXPECT_EQ(got[1].x, 60) << frame;
    EXPECT_EQ(got[2].y, 80) << frame;
  }
  ui_release(root);
}

// Each channel is corner * widget colour / 255, cut to a whole byte before it becomes a float. For
// the third corner's green, 200 * 128 / 255 is 100.39, so 100 / 255 is expected.
TEST_F(core_widgets, quad_colours_are_corner_times_effective) {
  const struct nk_vec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const nk_color colours[4] = {{255, 255, 255, 255}, {128, 0, 0, 255}, {0, 200, 0, 100}, {10, 20, 30, 40}};
  ui_quad_fill_widget* q = ui_quad_fill_widget::create(corners, colours, nullptr);
  q->color = {255, 128, 0, 255};
  q->rect.x = 5;
  ui_widget* root = keep(q);
  const auto quads = gui_frame::of_type(gui.frame(root), NK_COMMAND_QUAD);
  ASSERT_EQ(quads.size(), 1u);
  const auto& c = quads[0].as<nk_command_quad>();
  const struct {
    u8 r, g, b, a;
  } want[4] = {{255, 128, 0, 255}, {128, 0, 0, 255}, {0, 100, 0, 100}, {10, 10, 0, 40}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(c.colors[i].r, want[i].r / 255.0f) << i;
    EXPECT_FLOAT_EQ(c.colors[i].g, want[i].g / 255.0f) << i;
    EXPECT_FLOAT_EQ(c.colors[i].b, want[i].b / 255.0f) << i;
    EXPECT_FLOAT_EQ(c.colors[i].a, want[i].a / 255.0f) << i;
  }
  EXPECT_EQ(c.points[1].x, 10);  // the quad's corners do not move with rect.x
  // No image was passed, so the quad made an empty record and has to free it.
  EXPECT_EQ(q->owns_image, 1);
  EXPECT_EQ(ui_texture_id(*q->image), 0u);
  ui_release(root);
}

// Bit 2 tiles along x and bit 1 along y. Drawing a 32 wide picture 128 wide means 4 repeats, so
// the command carries a texture width of 32 / 4 = 8: the region of 32 then spans four texture
// widths, and the sampler repeats the picture. Axes without their bit keep the true size and
// stretch.
TEST_F(core_widgets, image_tiling_rescales_the_texture_size) {
  ui_texture tex{};
  ui_texture_set_id(tex, 7);
  tex.tex_w = 32;
  tex.tex_h = 16;
  tex.region = {0, 0, 32, 16};
  const struct {
    const char* name;
    i32 tiling;
    f32 w, h;
    f32 want_tex_w, want_tex_h;
  } rows[] = {
      {"no tiling", 0, 128, 64, 32, 16},
      {"along x", 2, 128, 64, 8, 16},
      {"along y", 1, 128, 64, 32, 4},
      {"both", 3, 64, 32, 16, 8},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_image_widget* img = ui_image_widget::create(&tex);
    img->tiling = r.tiling;
    img->rect.w = r.w;
    img->rect.h = r.h;
    ui_widget* root = keep(img);
    const auto imgs = gui_frame::of_type(gui.frame(root), NK_COMMAND_IMAGE);
    ASSERT_EQ(imgs.size(), 1u);
    const auto& c = imgs[0].as<nk_command_image>();
    EXPECT_EQ(c.w, r.w);
    EXPECT_EQ(c.h, r.h);
    EXPECT_FLOAT_EQ(c.img.w, r.want_tex_w);
    EXPECT_FLOAT_EQ(c.img.h, r.want_tex_h);
    EXPECT_EQ(tex.tex_w, 32);  // restored after the draw
    EXPECT_EQ(tex.tex_h, 16);
    // Both steps are needed to free the widget before the next row: the release drops the test's
    // reference, and the drain drops the pool's.
    ui_release(root);
    ui_drain_autorelease_pool();
  }
}

// A widget given no picture owns a zero-filled record of its own (texture
// 0, no size, no region), shows nothing and says nothing.
bool owns_a_zero_record(const ui_image_widget* img) {
  static const ui_texture zero{};
  // The record must not be the shared empty sprite, because an owned record gets freed. The
  // pointer is tested before memcmp reads through it.
  return img->owns_image == 1 && img->image && img->image != ui_empty_sprite() &&
         std::memcmp(img->image, &zero, sizeof zero) == 0 && img->rect.w == 0 && img->rect.h == 0;
}

// Takes one widget from no picture to a borrowed one and back. Ownership has to switch each time:
// the widget frees the record it made, never the caller's texture. The rectangle follows the
// picture, 8 wide with it and 0 without.
TEST_F(core_widgets, image_without_a_picture_is_empty_and_draws_nothing) {
  test_output::stdout_capture printed;
  ui_image_widget* img = ui_image_widget::create(nullptr);
  EXPECT_EQ(printed.take(), "");
  EXPECT_TRUE(owns_a_zero_record(img));
  ui_widget* root = keep(img);
  EXPECT_TRUE(gui_frame::of_type(gui.frame(root), NK_COMMAND_IMAGE).empty());
  // A picture replaces (and frees) the owned record; the widget no longer
  // owns what it shows (the sanitizer build catches a second free).
  ui_texture tex{};
  ui_texture_set_id(tex, 3);
  tex.tex_w = tex.tex_h = 8;
  tex.region = {0, 0, 8, 8};
  img->set_image(&tex);
  EXPECT_EQ(img->owns_image, 0);
  EXPECT_EQ(img->image, &tex);
  EXPECT_EQ(img->rect.w, 8);
  EXPECT_EQ(gui_frame::of_type(gui.frame(root), NK_COMMAND_IMAGE).size(), 1u);
  test_output::stdout_capture again;
  img->set_image(nullptr);
  EXPECT_EQ(again.take(), "");
  EXPECT_TRUE(owns_a_zero_record(img));
  EXPECT_TRUE(gui_frame::of_type(gui.frame(root), NK_COMMAND_IMAGE).empty());
  ui_release(root);
}

// The clip is cut to the enclosing one, which is 1024 wide. From x 1000 only 24 of the 200 remain,
// and from -50 the first 50 are lost. When nothing is left on one axis, both sizes become 0 and
// never negative, while the position is still clamped to the low edge. With intersect off, the
// rectangle passes through unchanged.
TEST_F(core_widgets, clip_intersections) {
  const struct {
    const char* name;
    struct nk_rect clip;
    u8 intersect;
    struct nk_rect want;
  } rows[] = {
      {"inside", {100, 100, 200, 50}, 1, {100, 100, 200, 50}},
      {"past the right edge", {1000, 100, 200, 50}, 1, {1000, 100, 24, 50}},
      {"past the top-left corner", {-50, -20, 100, 50}, 1, {0, 0, 50, 30}},
      {"wholly outside", {2000, 100, 200, 50}, 1, {2000, 100, 0, 0}},
      {"wholly above", {10, -100, 20, 50}, 1, {10, 0, 0, 0}},
      {"no intersection asked", {1000, 100, 200, 50}, 0, {1000, 100, 200, 50}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_clip_widget* clip = ui_clip_widget::create(r.clip);
    clip->intersect = r.intersect;
    ui_widget::add_child(clip, ui_rect_fill::create({0, 0, 5, 5}), 0);
    ui_widget* root = keep(clip);
    const auto cmds = gui_frame::of_type(gui.frame(root), NK_COMMAND_SCISSOR);
    // The second scissor matters as much as the first: without it, whatever is drawn after the
    // clip widget would still be cut.
    ASSERT_EQ(cmds.size(), 2u);  // the clip's, the enclosing one again
    const auto& got = cmds[0].as<nk_command_scissor>();
    EXPECT_EQ(got.x, static_cast<i32>(r.want.x));
    EXPECT_EQ(got.y, static_cast<i32>(r.want.y));
    EXPECT_EQ(got.w, static_cast<i32>(r.want.w));
    EXPECT_EQ(got.h, static_cast<i32>(r.want.h));
    const auto& back = cmds.back().as<nk_command_scissor>();
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.w, 1024);
    ui_release(root);
    ui_drain_autorelease_pool();
  }
}

// The default size is 200 x 20. The bar's region replaces it only when bar and cursor are both
// given, so the bar alone changes nothing.
TEST_F(core_widgets, slider_sizes) {
  f32 v = 0.5f;
  ui_slider_widget* plain = ui_slider_widget::create({0, 1, 0.1f, &v}, nullptr, nullptr);
  EXPECT_EQ(plain->rect.w, 200);
  EXPECT_EQ(plain->rect.h, 20);
  ui_texture bar{}, cursor{};
  bar.region = {0, 0, 150, 12};
  cursor.region = {0, 0, 10, 20};
  ui_slider_widget* themed = ui_slider_widget::create({0, 1, 0.1f, &v}, &bar, nullptr);
  EXPECT_EQ(themed->rect.w, 200);  // both images or none
  themed = ui_slider_widget::create({0, 10, 1, &v}, &bar, &cursor);
  EXPECT_EQ(themed->rect.w, 150);
  EXPECT_EQ(themed->rect.h, 12);
  EXPECT_EQ(themed->min, 0);
  EXPECT_EQ(themed->max, 10);
  // The slider keeps the caller's pointer and no copy, so the variable has to outlive any frame
  // that draws the slider.
  EXPECT_EQ(themed->value, &v);
  // The style is the library's again after the draw.
  const nk_style_slider before = gui.ctx.style.slider;
  ui_widget* root = keep(themed);
  gui.frame(root);
  // The style belongs to the whole context, so a field left changed would reach the sliders drawn
  // afterwards.
  EXPECT_EQ(std::memcmp(&before, &gui.ctx.style.slider, sizeof before), 0);
  ui_release(root);
}

TEST_F(core_widgets, layer_items_are_listed_apart_from_children) {
  ui_layer_widget* layer = ui_layer_widget::create(4);
  EXPECT_EQ(layer->layer_tag, 4);
  ui_widget* a = ui_widget::create();
  ui_widget* b = ui_widget::create();
  layer->add_item(a);
  layer->push_item(b);
  // Two items but one child: add_item and push_item do not both put the widget among the children.
  EXPECT_EQ(layer->items.size(), 2u);
  EXPECT_EQ(layer->children.size(), 1u);
  layer->remove_item(a);
  EXPECT_EQ(layer->items.size(), 1u);
  // Taking an item off the list leaves the number of children as it was.
  EXPECT_EQ(layer->children.size(), 1u);
  layer->clear_items();
  EXPECT_TRUE(layer->items.empty());
}

TEST_F(widgets, layer_switches_its_buttons_hit_test) {
  std::vector<std::string> log;
  ui_layer_widget* layer = ui_layer_widget::create(0);
  ui_btn_widget* b = button_at({0, 0, 10, 10}, &log);
  layer->add_item(b);
  // An item that is not a button, to show that the switch below copes with a mixed list.
  layer->add_item(ui_widget::create());
  layer->set_items_interactive(0);
  EXPECT_EQ(b->hit_test, 0);
  // Any non-zero argument is stored as 1, not as the number given.
  layer->set_items_interactive(3);
  EXPECT_EQ(b->hit_test, 1);
}

}  // namespace
