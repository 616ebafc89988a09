// Frame boxes with the generated fixture sprites: the frame styles' sizes
// and parts, the window box's backdrop, the selection box, the composite
// window boxes; and the fixture pictures against the frames' geometry (the
// pieces of every style and of the two framed buttons meet edge to edge,
// repeated pictures tile at a power of two).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/frame_box.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

ui_widget* content_of(f32 w, f32 h) {
  ui_widget* c = ui_widget::create();
  c->rect = {0, 0, w, h};
  return c;
}

TEST_F(game_widgets, frame_styles_grow_by_their_overhangs_and_draw_their_parts) {
  const struct {
    frame_style style;
    f32 w, h;       // box size around a 400 x 200 content
    size_t images;  // parts with a picture
  } rows[] = {
      {frame_window, 460, 228, 8},   {frame_window_open_bottom, 444, 214, 5},
      {frame_header, 444, 237, 9},   {frame_middle, 428, 200, 2},
      {frame_footer, 444, 237, 9},   {frame_separator, 428, 223, 3},
      {frame_selector, 416, 216, 4},
  };
  for (const auto& r : rows) {
    auto* box = ui_new<ui_box_widget>();
    build_frame(box, content_of(400, 200), r.style);
    EXPECT_EQ(box->rect.w, r.w) << r.style;
    EXPECT_EQ(box->rect.h, r.h) << r.style;
    box->rect.x = box->rect.y = 100;
    ui_widget* root = keep(box);
    EXPECT_EQ(count(gui.frame(root), NK_COMMAND_IMAGE), r.images) << r.style;
    ui_release(root);
  }
}

TEST_F(game_widgets, window_box_backdrop_follows_a_refit) {
  ui_window_box_widget* box = ui_window_box_widget::create({0, 0, 300, 150});
  ASSERT_EQ(box->center_layer.children.size(), 2u);
  ui_widget* backdrop = box->center_layer.children[1];
  EXPECT_EQ(backdrop->kind, ui_kind_rect_fill);
  EXPECT_EQ(backdrop->rect.w, 304);
  EXPECT_EQ(backdrop->rect.h, 154);
  EXPECT_EQ(backdrop->color.a, 150);
  box->content_layer.rect.w = 500;
  box->content_layer.rect.h = 80;
  box->refit();
  EXPECT_EQ(backdrop->rect.w, 504);
  EXPECT_EQ(backdrop->rect.h, 84);
  EXPECT_EQ(box->rect.w, 560);
  EXPECT_EQ(box->rect.h, 108);
  ui_widget* root = keep(box);
  EXPECT_TRUE(has_fill(gui.frame(root), {0, 0, 0, 150}));
  ui_release(root);
}

TEST_F(game_widgets, selection_box_fill_only_with_a_colour) {
  auto* plain = ui_new<ui_select_box_widget>();
  plain->init({0, 0, 100, 40}, {0, 0, 0, 0});
  EXPECT_EQ(plain->fill_rect->kind, ui_kind_widget);
  auto* white = ui_new<ui_select_box_white_widget>();
  white->init({0, 0, 100, 40}, {255, 255, 255, 20});
  EXPECT_EQ(white->fill_rect->kind, ui_kind_rect_fill);
  for (ui_select_box_widget* box :
       {static_cast<ui_select_box_widget*>(plain), static_cast<ui_select_box_widget*>(white)}) {
    EXPECT_EQ(box->rect.w, 116);
    EXPECT_EQ(box->rect.h, 56);
  }
  ui_widget* a = keep(plain);
  const auto frame_only = gui.frame(a);
  EXPECT_EQ(count(frame_only, NK_COMMAND_IMAGE), 4u);
  EXPECT_EQ(count(frame_only, NK_COMMAND_RECT_FILLED), 0u);
  ui_widget* b = keep(white);
  EXPECT_TRUE(has_fill(gui.frame(b), {255, 255, 255, 20}));
  ui_release(a);
  ui_release(b);
}

TEST_F(game_widgets, composite_window_boxes_place_their_boxes) {
  ui_footer_window_box_widget* fw = ui_footer_window_box_widget::create({0, 0, 400, 200}, {0, 0, 200, 40});
  // Open-bottom top box 444 x 214; footer 244 x 77, 16 right of centre and
  // 10 above the top box's lower edge.
  EXPECT_EQ(fw->footer_box->rect.x, 16);
  EXPECT_EQ(fw->footer_box->rect.y, -10);
  EXPECT_EQ(fw->rect.w, 444);
  EXPECT_EQ(fw->rect.h, -10 + 77 + 214);
  fw->rect.x = 50;
  fw->rect.y = 20;
  ui_widget* root = keep(fw);
  const auto drawn = gui.frame(root);
  EXPECT_EQ(count(drawn, NK_COMMAND_IMAGE), 5u + 9u);
  const struct nk_rect top = fw->top_box->bounds, foot = fw->footer_box->bounds;
  EXPECT_EQ(foot.y, top.y + top.h - 10);
  EXPECT_EQ(foot.x + foot.w / 2, top.x + top.w / 2 + 16);

  ui_full_window_box_widget* full =
      ui_full_window_box_widget::create({0, 0, 400, 200}, {0, 0, 400, 60}, {0, 0, 200, 40});
  // Header 444 x 97, middle 428 x 200, footer 244 x 77.
  EXPECT_EQ(full->rect.w, std::max(444.0f, 16 + 428 + 2 * 8.0f));
  EXPECT_EQ(full->rect.h, 97 + (-10 + 200) + (-10 + 77));
  ui_widget* root2 = keep(full);
  EXPECT_EQ(count(gui.frame(root2), NK_COMMAND_IMAGE), 9u + 2u + 9u);
  EXPECT_EQ(full->middle_box->bounds.y, full->header_box->bounds.y + full->header_box->bounds.h - 10);
  EXPECT_EQ(full->middle_box->bounds.x, full->header_box->bounds.x + 16);

  ui_top_separator_window_box_widget* sep = ui_top_separator_window_box_widget::create({0, 0, 400, 10});
  EXPECT_EQ(sep->rect.w, 428);
  EXPECT_EQ(sep->rect.h, 33);
  sep->visible = 0;
  ui_widget* root3 = keep(sep);
  EXPECT_EQ(count(gui.frame(root3), NK_COMMAND_IMAGE), 0u);
  ui_release(root);
  ui_release(root2);
  ui_release(root3);
}

struct piece {
  bool on = false;
  f32 dx = 0, dy = 0, w = 0, h = 0;
};

piece resolve(const frame_sprite& s) {
  piece p;
  if (s.id < 0) return p;
  const ui_texture* t = ui_get_sprite(s.id);
  if (!t) return p;
  p.on = true;
  p.dx = s.dx, p.dy = s.dy, p.w = t->region.w, p.h = t->region.h;
  return p;
}

// Each edge starts where the corner before it ends (the box adds its 2
// units of overlap on both sides itself), reaches from its offset outside
// the content to the content (no gap to the fill) and stays within the
// corners at both of its ends; so no gap and no overlap at any join.
void expect_frame_joins(const frame_style_sprites& s, const std::string& name) {
  SCOPED_TRACE(name);
  const piece tl = resolve(s.tl), tr = resolve(s.tr), br = resolve(s.br), bl = resolve(s.bl);
  const piece te = resolve(s.te), re = resolve(s.re), be = resolve(s.be), le = resolve(s.le);
  const f32 tl_r = tl.on ? tl.w + tl.dx : 0, tl_b = tl.on ? tl.h + tl.dy : 0;
  const f32 tr_b = tr.on ? tr.h + tr.dy : 0, bl_r = bl.on ? bl.w + bl.dx : 0;
  // Vertical extent of a corner, measured from the content's top (top
  // corners) or bottom (bottom corners, positive downwards).
  auto spans_rows = [](const piece& c, f32 from, f32 to, bool bottom) {
    const f32 a = bottom ? c.dy - c.h : c.dy, b = bottom ? c.dy : c.dy + c.h;
    return !c.on || (a <= from && to <= b);
  };
  auto spans_cols = [](const piece& c, f32 from, f32 to, bool right) {
    const f32 a = right ? c.dx - c.w : c.dx, b = right ? c.dx : c.dx + c.w;
    return !c.on || (a <= from && to <= b);
  };
  if (te.on) {
    EXPECT_EQ(te.dx, tl_r) << "top edge against the top-left corner";
    EXPECT_LT(te.dy, 0);
    EXPECT_GE(te.dy + te.h, 0) << "top edge reaches the content";
    EXPECT_TRUE(spans_rows(tl, te.dy, te.dy + te.h, false)) << "top-left corner covers the top line";
    EXPECT_TRUE(spans_rows(tr, te.dy, te.dy + te.h, false)) << "top-right corner covers the top line";
  }
  if (be.on) {
    EXPECT_EQ(be.dx, bl_r) << "bottom edge against the bottom-left corner";
    EXPECT_GT(be.dy, 0);
    EXPECT_LE(be.dy - be.h, 0) << "bottom edge reaches the content";
    EXPECT_TRUE(spans_rows(bl, be.dy - be.h, be.dy, true)) << "bottom-left corner covers the bottom line";
    EXPECT_TRUE(spans_rows(br, be.dy - be.h, be.dy, true)) << "bottom-right corner covers the bottom line";
  }
  if (le.on) {
    EXPECT_EQ(le.dy, tl_b) << "left edge against the top-left corner";
    EXPECT_LT(le.dx, 0);
    EXPECT_GE(le.dx + le.w, 0) << "left edge reaches the content";
    EXPECT_TRUE(spans_cols(tl, le.dx, le.dx + le.w, false)) << "top-left corner covers the left line";
    EXPECT_TRUE(spans_cols(bl, le.dx, le.dx + le.w, false)) << "bottom-left corner covers the left line";
  }
  if (re.on) {
    EXPECT_EQ(re.dy, tr_b) << "right edge against the top-right corner";
    EXPECT_GT(re.dx, 0);
    EXPECT_LE(re.dx - re.w, 0) << "right edge reaches the content";
    EXPECT_TRUE(spans_cols(tr, re.dx - re.w, re.dx, true)) << "top-right corner covers the right line";
    EXPECT_TRUE(spans_cols(br, re.dx - re.w, re.dx, true)) << "bottom-right corner covers the right line";
  }
}

TEST_F(frame_pictures, pieces_meet_edge_to_edge_in_every_style) {
  const char* names[frame_style_count] = {"window", "open bottom", "header",  "middle",
                                          "footer", "separator",   "selector"};
  for (i32 s = 0; s < frame_style_count; ++s)
    expect_frame_joins(frame_style_table(static_cast<frame_style>(s)), names[s]);
  expect_frame_joins(main_btn_frame(), "menu button");
  expect_frame_joins(valid_btn_frame(), "confirm button");
}

TEST_F(frame_pictures, repeated_pictures_tile_at_a_power_of_two) {
  // Fills and edges repeat along x (0, 35, 40, 42, 44, 49, 51, 53) or y
  // (11, 41, 43, 50, 52).
  for (sprite_id id : {0, 35, 40, 42, 44, 49, 51, 53, 11, 41, 43, 50, 52}) {
    const ui_texture* t = ui_get_sprite(id);
    ASSERT_NE(t, nullptr) << id;
    const bool along_y = id == 11 || id == 41 || id == 43 || id == 50 || id == 52;
    const i32 n = static_cast<i32>(along_y ? t->region.h : t->region.w);
    EXPECT_GT(n, 0) << id;
    EXPECT_EQ(n & (n - 1), 0) << id << ": " << n;
  }
}

}  // namespace
