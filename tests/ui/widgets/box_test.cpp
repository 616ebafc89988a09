// The nine-slice box's geometry: edges between the corners, the margins
// of corners that stick out, parts without a picture, the frame images.
#include <gtest/gtest.h>

#include "ui/widgets/box.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// Checks a box built around a content widget with ui_box_widget::create. Most cases read the
// rectangles of the box and its layers straight after create, and the drawing cases run a frame
// and look at the image commands. The parts go in as four corners, then four edges, both clockwise
// from the top left and the top edge. Parts point at textures made by this helper, whose region
// gives the size that the expected geometry uses.
ui_texture region(f32 w, f32 h) {
  ui_texture t{};
  ui_texture_set_id(t, 5);
  t.tex_w = t.tex_h = 64;
  t.region = {0, 0, w, h};
  return t;
}

TEST_F(widgets, box_edges_span_the_corners_with_overlap) {
  ui_texture corner = region(10, 10), edge_h = region(16, 6), edge_v = region(6, 16), fill = region(32, 32);
  ui_widget* content = ui_widget::create();
  // The position is deliberately not zero, so that the check for 0 below proves create moved the
  // content.
  content->rect = {7, 9, 200, 100};
  const box_part c = {&corner, 0, 0}, eh = {&edge_h, 0, 0}, ev = {&edge_v, 0, 0};
  ui_box_widget* box = ui_box_widget::create(content, &fill, c, c, c, c, eh, ev, eh, ev);
  EXPECT_EQ(box->rect.w, 200);
  EXPECT_EQ(box->rect.h, 100);
  EXPECT_EQ(content->rect.x, 0);  // the content sits at the content layer's origin
  ASSERT_EQ(box->edge_layer.children.size(), 4u);
  // Top, right, bottom, left: each length is the content's side less two corners plus 2 units of
  // overlap at both ends, so 200 - 10 - 10 + 4 = 184 and 100 - 10 - 10 + 4 = 84.
  const f32 lengths[4][2] = {{184, 6}, {6, 84}, {184, 6}, {6, 84}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box->edge_layer.children[i]->rect.w, lengths[i][0]) << i;
    EXPECT_EQ(box->edge_layer.children[i]->rect.h, lengths[i][1]) << i;
  }
  // The edge's own offset of 0 less the overlap of 2.
  EXPECT_EQ(box->edge_layer.children[0]->rect.x, -2);
  EXPECT_EQ(box->center_layer.children[0]->rect.w, 200);
}

// A corner offset that points outwards enlarges the box. On the left and top it also moves the
// containers, since the box's origin stays at its outer corner: -30 and -14 give 230 x 114 and a
// shift of 30, 14. On the right, 12 only widens the box.
TEST_F(widgets, box_margins) {
  ui_texture corner = region(10, 10);
  const struct {
    const char* name;
    box_part tl, tr, br, bl, be;
    struct nk_rect want_box;    // size only
    struct nk_vec2 want_shift;  // the containers' position
  } rows[] = {
      {"nothing sticks out",
       {&corner, 0, 0},
       {&corner, 0, 0},
       {&corner, 0, 0},
       {&corner, 0, 0},
       {nullptr, 0, 0},
       {0, 0, 200, 100},
       {0, 0}},
      {"top-left corner out",
       {&corner, -30, -14},
       {&corner, 0, 0},
       {&corner, 0, 0},
       {&corner, 0, 0},
       {nullptr, 0, 0},
       {0, 0, 230, 114},
       {30, 14}},
      {"bottom-right caps bottom-left",
       {&corner, 0, 0},
       {&corner, 0, 0},
       {&corner, 0, 20},
       {&corner, 0, 10},
       {nullptr, 0, 0},
       {0, 0, 200, 110},
       {0, 0}},
      {"right corner out",
       {&corner, 0, 0},
       {&corner, 12, 0},
       {&corner, 0, 0},
       {&corner, 0, 0},
       {nullptr, 0, 0},
       {0, 0, 212, 100},
       {0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_widget* content = ui_widget::create();
    content->rect = {0, 0, 200, 100};
    const box_part none = {nullptr, 0, 0};
    ui_box_widget* box =
        ui_box_widget::create(content, nullptr, r.tl, r.tr, r.br, r.bl, none, none, r.be, none);
    EXPECT_EQ(box->rect.w, r.want_box.w);
    EXPECT_EQ(box->rect.h, r.want_box.h);
    EXPECT_EQ(box->content_layer.rect.x, r.want_shift.x);
    EXPECT_EQ(box->content_layer.rect.y, r.want_shift.y);
    EXPECT_EQ(box->corner_layer.rect.x, r.want_shift.x);
    // These boxes are never kept, so draining here frees one row's widgets before the next row
    // builds its own.
    ui_drain_autorelease_pool();
  }
}

TEST_F(widgets, box_part_without_texture_counts_nothing_and_draws_nothing) {
  ui_widget* content = ui_widget::create();
  content->rect = {0, 0, 50, 40};
  // Offsets that would count as a margin of 30 if there were a picture.
  const box_part none = {nullptr, -30, -30};
  ui_box_widget* box =
      ui_box_widget::create(content, nullptr, none, none, none, none, none, none, none, none);
  EXPECT_EQ(box->edge_layer.children[0]->rect.w, 54);  // 50 + 4: no corner extents
  ui_widget* root = keep(box);
  EXPECT_TRUE(gui_frame::of_type(gui.frame(root), NK_COMMAND_IMAGE).empty());
  ui_release(root);
}

TEST_F(widgets, box_draws_its_frame_images) {
  ui_texture corner = region(10, 10), fill = region(32, 32);
  ui_widget* content = ui_widget::create();
  content->rect = {0, 0, 100, 60};
  const box_part c = {&corner, 0, 0}, none = {nullptr, 0, 0};
  ui_box_widget* box = ui_box_widget::create(content, &fill, c, c, c, c, none, none, none, none);
  // Moving the box after create must carry all its layers along, which is why 20 appears in the x
  // positions below.
  box->rect.x = 20;
  ui_widget* root = keep(box);
  const auto imgs = gui_frame::of_type(gui.frame(root), NK_COMMAND_IMAGE);
  ASSERT_EQ(imgs.size(), 5u);  // the centre, then four corners
  EXPECT_EQ(imgs[0].as<nk_command_image>().x, 20);
  EXPECT_EQ(imgs[0].as<nk_command_image>().w, 100);
  EXPECT_EQ(imgs[2].as<nk_command_image>().x, 20 + 100 - 10);  // top-right corner
  EXPECT_EQ(imgs[3].as<nk_command_image>().y, 60 - 10);        // bottom-right corner
  ui_release(root);
}

}  // namespace
