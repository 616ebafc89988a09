// The fixture pictures against the geometry the widgets give them: the
// frame pieces of every frame style and of the two framed buttons meet
// edge to edge at their offsets, the slot glow holds the pictures the slot
// buttons scale into it, and the slider knob stands out of its track.
#include <gtest/gtest.h>

#include <string>

#include "klvr/base_dir.h"
#include "ui/fake_gl.h"
#include "ui/sprite.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/menu_button.h"

namespace {

class frame_pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_sprites_reset();
    set_base_dir(FIXTURE_DATA "/");
  }
  void TearDown() override {
    ui_sprites_reset();
    texture_cache_clear();
    set_base_dir("");
  }
  fake_gl::scope gl;
};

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
  const char* names[frame_style_count] = {"window", "open bottom", "header", "middle",
                                          "footer", "separator", "selector"};
  for (i32 s = 0; s < frame_style_count; ++s) expect_frame_joins(frame_style_table(static_cast<frame_style>(s)), names[s]);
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

TEST_F(frame_pictures, slot_glow_holds_the_slot_pictures) {
  // The slot buttons scale the glow to the slot's content height and
  // their pictures to 150 (items, relics) and 80 (areas) glow units, or
  // to the glow's height (familiars); every picture must fit the glow.
  const ui_texture* glow = ui_get_sprite(26);
  ASSERT_NE(glow, nullptr);
  EXPECT_GE(glow->region.h, 150.0f);
  for (sprite_id id : {90, 138, 168, 175, 349}) {
    const ui_texture* p = ui_get_sprite(id);
    ASSERT_NE(p, nullptr);
    const f32 shown_h = id == 168 ? glow->region.h : id == 90 ? 80.0f : 150.0f;
    EXPECT_LE(p->region.w * shown_h / p->region.h, glow->region.w) << id << " is wider than the glow";
  }
}

TEST_F(frame_pictures, slider_tracks_and_knob_in_proportion) {
  const ui_texture* knob = ui_get_sprite(66);
  ASSERT_NE(knob, nullptr);
  for (sprite_id id : {62, 63, 64, 65}) {
    const ui_texture* t = ui_get_sprite(id);
    ASSERT_NE(t, nullptr);
    EXPECT_GE(t->region.w, 8 * knob->region.w) << id << ": room for the knob to travel";
    EXPECT_GT(knob->region.h, t->region.h) << id;
  }
}

}  // namespace
