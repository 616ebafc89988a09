// Buttons (taps, disabled, hit margin, pad focus), the nine-slice box's
// geometry, the scrolling group (scroll requests, the drag threshold,
// culling) and the label (shrink to fit, relayout only when dirty), on a
// GUI context of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ui_frame_fixture.h"
#include "ui/widgets/box.h"
#include "ui/widgets/button.h"
#include "ui/widgets/group_scroll.h"
#include "ui/widgets/label.h"

namespace {

// Drives widgets through simulated GUI frames: a test builds a small tree, feeds the pointer with
// gui.input, calls gui.frame and then reads button states, rectangles, queued draw commands or
// stored scroll offsets. keep() hangs a widget under a retained root, which the test draws and
// releases at its end, while draining the autorelease pool clears out widgets between tests. The
// label tests extend the same fixture with a fake text service whose metrics are plain products of
// character count and size, so the expected numbers can be worked out by hand.
class widgets : public ::testing::Test {
 protected:
  // Drains what an earlier test may have left in the pool before this one creates widgets. The
  // input context is set on the class, so it applies to the buttons as a group and not to one
  // instance.
  void SetUp() override {
    ui_drain_autorelease_pool();
    ui_btn_widget::set_input_context(&gui.ctx);
  }
  // The context pointer is class-wide while gui dies with the fixture, so it has to be cleared
  // here; left set, it would dangle once the test is over.
  void TearDown() override {
    ui_btn_widget::set_input_context(nullptr);
    ui_drain_autorelease_pool();
  }
  // The caller owes one ui_release on the returned root. The extra reference keeps the tree alive
  // across a pool drain, and the child is held through its parent.
  ui_widget* keep(ui_widget* child) {
    ui_widget* root = ui_widget::create();
    ui_retain(root);
    ui_widget::add_child(root, child, ui_child_retain);
    return root;
  }
  gui_frame gui;
};

// The background sits at the origin and gives the button its size; only the position is written
// afterwards. The callbacks capture the raw log pointer, so the log must outlive any frame that
// can fire them.
ui_btn_widget* button_at(struct nk_rect r, std::vector<std::string>* log) {
  ui_widget* bg = ui_rect_fill::create({0, 0, r.w, r.h});
  ui_btn_widget* b = ui_btn_widget::create(bg);
  b->rect.x = r.x;
  b->rect.y = r.y;
  b->on_press = [log] { log->push_back("press"); };
  b->on_click = [log] { log->push_back("click"); };
  return b;
}

// A tap takes two frames, pointer down and then up at the same point. The order of the log entries
// shows that press comes before click.
TEST_F(widgets, button_tap_fires_press_then_click) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({100, 100, 100, 40}, &log);
  ui_widget* root = keep(b);
  gui.input(150, 120, true);
  gui.frame(root);
  // Only these two bits are compared, so others set in the same frame do not matter.
  EXPECT_EQ(b->state & (btn_state_hover | btn_state_pressed), btn_state_hover | btn_state_pressed);
  gui.input(150, 120, false);
  gui.frame(root);
  EXPECT_TRUE(b->state & btn_state_clicked);
  EXPECT_EQ(log, (std::vector<std::string>{"press", "click"}));
  // Only a click callback: nothing in the press frame.
  log.clear();
  // Tapping again without on_press shows that the click callback does not stand in for it: the
  // down frame logs nothing and the click waits for the release.
  b->on_press = nullptr;
  gui.input(150, 120, true);
  gui.frame(root);
  EXPECT_TRUE(log.empty());
  gui.input(150, 120, false);
  gui.frame(root);
  EXPECT_EQ(log, std::vector<std::string>{"click"});
  ui_release(root);
}

// The state bits still follow the pointer on a disabled button, so the press is visible in state
// while neither callback runs.
TEST_F(widgets, disabled_button_reports_states_and_fires_nothing) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({0, 0, 100, 40}, &log);
  b->enabled = 0;
  ui_widget* root = keep(b);
  gui.input(10, 10, true);
  gui.frame(root);
  EXPECT_TRUE(b->state & btn_state_pressed);
  // The disabled look is written into the button's own colour: alpha is 128 of 255 after the
  // frame.
  EXPECT_EQ(b->color.a, 128);
  gui.input(10, 10, false);
  gui.frame(root);
  EXPECT_TRUE(log.empty());
  ui_release(root);
}

TEST_F(widgets, hit_margin_extends_the_hit_rectangle) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({100, 100, 100, 40}, &log);
  // The margin is added on both sides of each axis. The button spans x 100 to 200 and y 100 to
  // 140, so the hit area is x 90 to 210 and y 95 to 145. The low edge is inside and the high edge
  // outside, hence 90 hovers and 210 does not.
  b->hit_margin = {10, 5};
  ui_widget* root = keep(b);
  const struct {
    f32 x, y;
    bool hovered;
  } rows[] = {{90, 120, true}, {89, 120, false}, {209, 120, true}, {210, 120, false},
              {150, 95, true}, {150, 94, false}, {150, 144, true}, {150, 145, false}};
  for (const auto& r : rows) {
    gui.input(r.x, r.y, false);
    gui.frame(root);
    EXPECT_EQ((b->state & btn_state_hover) != 0, r.hovered) << r.x << "," << r.y;
  }
  ui_release(root);
}

TEST_F(widgets, pad_focus_hovers_without_the_pointer) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({100, 100, 100, 40}, &log);
  ui_widget* root = keep(b);
  // The pointer is parked well away from the button, so a hover in the later frames can only come
  // from the pad focus bit.
  gui.input(500, 500, false);
  gui.frame(root);
  EXPECT_EQ(b->state, btn_state_out);
  // Pad focus is requested by setting a bit in state before the frame. The frame uses it up: the
  // state expected afterwards has the hover but no longer the request.
  b->state |= btn_state_pad_focus;
  gui.frame(root);
  EXPECT_EQ(b->state, btn_state_kept | btn_state_hover | btn_state_entered);
  gui.frame(root);  // the screen did not set the bit again
  EXPECT_EQ(b->state, btn_state_kept | btn_state_out);
  // With hit testing off the request is discarded along with the other bits, so state ends at 0
  // and not even at btn_state_out.
  b->hit_test = 0;
  b->state |= btn_state_pad_focus;
  gui.frame(root);
  EXPECT_EQ(b->state, 0u);
  ui_release(root);
}

// A plain widget is added beside the button, so the switch also meets an item that is not a
// button. The argument is normalised: 3 is stored as 1.
TEST_F(widgets, layer_switches_its_buttons_hit_test) {
  std::vector<std::string> log;
  ui_layer_widget* layer = ui_layer_widget::create(0);
  ui_btn_widget* b = button_at({0, 0, 10, 10}, &log);
  layer->add_item(b);
  layer->add_item(ui_widget::create());
  layer->set_items_interactive(0);
  EXPECT_EQ(b->hit_test, 0);
  layer->set_items_interactive(3);
  EXPECT_EQ(b->hit_test, 1);
}

// Box geometry.

ui_texture region(f32 w, f32 h) {
  // The box tests read only geometry and queued commands, so the id need not name a real texture.
  // The region size is what the box takes as the part's extent.
  ui_texture t{};
  ui_texture_set_id(t, 5);
  t.tex_w = t.tex_h = 64;
  t.region = {0, 0, w, h};
  return t;
}

TEST_F(widgets, box_edges_span_the_corners_with_overlap) {
  ui_texture corner = region(10, 10), edge_h = region(16, 6), edge_v = region(6, 16), fill = region(32, 32);
  ui_widget* content = ui_widget::create();
  // The content starts at (7, 9) so that its move to the origin shows in the check below.
  content->rect = {7, 9, 200, 100};
  const box_part c = {&corner, 0, 0}, eh = {&edge_h, 0, 0}, ev = {&edge_v, 0, 0};
  ui_box_widget* box = ui_box_widget::create(content, &fill, c, c, c, c, eh, ev, eh, ev);
  EXPECT_EQ(box->rect.w, 200);
  EXPECT_EQ(box->rect.h, 100);
  EXPECT_EQ(content->rect.x, 0);  // the content sits at the content layer's origin
  ASSERT_EQ(box->edge_layer.children.size(), 4u);
  // The edges are stored in the order top, right, bottom, left. A horizontal one spans the content
  // width less both corners plus 4 of overlap: 200 - 10 - 10 + 4 = 184; a vertical one gives 100 -
  // 10 - 10 + 4 = 84. The 6 is the thickness of the edge's own region.
  const f32 lengths[4][2] = {{184, 6}, {6, 84}, {184, 6}, {6, 84}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box->edge_layer.children[i]->rect.w, lengths[i][0]) << i;
    EXPECT_EQ(box->edge_layer.children[i]->rect.h, lengths[i][1]) << i;
  }
  // Half of the 4 extra units lie at this end, so the edge starts 2 early.
  EXPECT_EQ(box->edge_layer.children[0]->rect.x, -2);
  // The centre covers the full content width, the part behind the corners included.
  EXPECT_EQ(box->center_layer.children[0]->rect.w, 200);
}

// Parts sticking out to the left or top grow the box and also shift its layers: a corner at (-30,
// -14) on a 200 x 100 content gives 230 x 114 with the layers at (30, 14), which brings the corner
// back to the box's origin. Parts sticking out to the right or bottom only grow it, as in 200 + 12
// = 212 with no shift.
TEST_F(widgets, box_margins) {
  ui_texture corner = region(10, 10);
  // In the third row the bottom corners stick out by 20 and 10, and the box grows by the smaller
  // amount: 100 + 10 = 110.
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
    // No root retains these boxes, so the drain drops this row's widgets before the next row
    // builds its own.
    ui_drain_autorelease_pool();
  }
}

TEST_F(widgets, box_part_without_texture_counts_nothing_and_draws_nothing) {
  ui_widget* content = ui_widget::create();
  content->rect = {0, 0, 50, 40};
  // The parts carry offsets but no texture. The edge children are created all the same, so
  // children[0] can be read, yet none of them queues an image, and neither does the null centre.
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
  box->rect.x = 20;
  ui_widget* root = keep(box);
  // Commands come back in draw order. The centre is queued first so that the corners paint over
  // it; the top-right and bottom-right corners are at 2 and 3, following the order of create()'s
  // arguments. The edges have no texture and add nothing.
  const auto imgs = gui_frame::of_type(gui.frame(root), NK_COMMAND_IMAGE);
  ASSERT_EQ(imgs.size(), 5u);  // the centre, then four corners
  EXPECT_EQ(imgs[0].as<nk_command_image>().x, 20);
  EXPECT_EQ(imgs[0].as<nk_command_image>().w, 100);
  EXPECT_EQ(imgs[2].as<nk_command_image>().x, 20 + 100 - 10);  // top-right corner
  EXPECT_EQ(imgs[3].as<nk_command_image>().y, 60 - 10);        // bottom-right corner
  ui_release(root);
}

}  // namespace

// Scrolling group.

namespace {

// A list of `n` rows of 40 x `row_h` in a group 300 high.
struct list_fixture {
  // Neither widget is retained here, so the group has to go through keep() before the pool is
  // drained.
  ui_group_scroll_widget* group;
  ui_layout_space_widget* content;
  // The scroll range is content_h less group_h: with the default 300, a content of 400 can scroll
  // by 100 and one of 200 not at all.
  list_fixture(f32 content_h, f32 group_h = 300) {
    content = ui_layout_space_widget::create();
    content->rect = {0, 0, 200, content_h};
    group = ui_group_scroll_widget::create("list", content, nullptr, nullptr);
    group->rect = {0, 0, 200, group_h};
  }
  // Rows stay where their own rect puts them; nothing stacks them.
  void add_row(ui_widget* w) { ui_widget::add_child(content, w, ui_child_retain); }
};

// Reads the vertical offset from the table Nuklear keeps in the window. 0xDEAD stands for a
// missing window or value, so that a lookup that finds nothing cannot pass for an offset of 0.
u32 stored_y(nk_context* ctx, const std::string& name) {
  nk_window* win = nk_window_find(ctx, "test");
  if (!win) return 0xDEADu;
  // Nuklear hashes a group's name with NK_PANEL_GROUP, which is 2, as the seed. It keeps the x
  // offset under that hash and the y offset under the hash plus one.
  const nk_hash key = nk_murmur_hash(name.data(), static_cast<int>(name.size()), 2);
  const nk_uint* v = nk_find_value(win, key + 1);
  return v ? *v : 0xDEADu;
}

}  // namespace

TEST_F(widgets, scroll_request_is_clamped_to_the_content) {
  // The limit is content less group height, 400 - 300 = 100, so a request of 250 lands at 100. The
  // request is multiplied by the scale first: 50 x 2 = 100. For a content of 200 the difference is
  // negative and the offset must be 0, not a wrapped unsigned number.
  const struct {
    const char* name;
    f32 content_h;
    u32 request;
    f32 scale;
    u32 want;
  } rows[] = {
      {"request past the end", 400, 250, 1, 100},
      {"scaled request", 400, 50, 2, 100},
      {"content smaller than the group", 200, 250, 1, 0},
      {"inside the range", 600, 120, 1, 120},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    list_fixture list(r.content_h);
    list.group->scroll_request[0] = 0;
    list.group->scroll_request[1] = r.request;
    // Inheritance is switched off so that the scale written by hand on the next line is the one
    // the group uses.
    list.group->inherit_scale = 0;
    list.group->inherited_scale = r.scale;
    ui_widget* root = keep(list.group);
    gui.frame(root);
    EXPECT_EQ(stored_y(&gui.ctx, "list"), r.want);
    // A request is used up by the frame that applies it. If it stayed, later frames would jump
    // back to it and undo any scrolling.
    EXPECT_EQ(list.group->scroll_request[1], ui_no_scroll_request);
    ui_release(root);
    ui_drain_autorelease_pool();
  }
}

// The offset is stored under the group's name in the window and not in the widget, so it outlives
// the first list. The second list, with the same name, would open at 200 if its initial request
// did not overwrite the stored value.
TEST_F(widgets, a_new_group_starts_at_the_top) {
  list_fixture first(600);
  first.group->scroll_request[1] = 200;
  ui_widget* root = keep(first.group);
  gui.frame(root);
  EXPECT_EQ(stored_y(&gui.ctx, "list"), 200u);
  ui_release(root);
  ui_drain_autorelease_pool();
  list_fixture second(600);  // same name, default request (0, 0)
  root = keep(second.group);
  gui.frame(root);
  EXPECT_EQ(stored_y(&gui.ctx, "list"), 0u);
  ui_release(root);
}

TEST_F(widgets, small_drags_press_the_button_larger_ones_scroll) {
  const struct {
    f32 move;
    bool dragging;
  } rows[] = {{15, false}, {20, false}, {21, true}};
  // The threshold is strict: a move of 20 is still a press and 21 is a drag. The button covers y
  // 40 to 100 and the pointer ends at 81 at most, so a lost press comes from the drag and not from
  // leaving the button.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.move);
    list_fixture list(600);
    std::vector<std::string> log;
    ui_btn_widget* b = button_at({0, 40, 200, 60}, &log);
    b->on_hold = [&log] { log.push_back("hold"); };
    list.add_row(b);
    ui_widget* root = keep(list.group);
    gui.input(100, 60, true);
    gui.frame(root);
    gui.input(100, 60 + r.move, true);
    gui.frame(root);
    EXPECT_EQ(gui.ctx.input.mouse.dragging != 0, r.dragging);
    // The drag is detected in the previous frame; one more frame with the pointer held still lets
    // the button react to it.
    gui.input(100, 60 + r.move, true);
    gui.frame(root);
    // Once dragging, the buttons of the list no longer take the press.
    EXPECT_EQ((b->state & btn_state_held) != 0, !r.dragging);
    gui.input(100, 60 + r.move, false);
    gui.frame(root);
    // The flag is read only after the release frame and one idle frame have both run.
    gui.input(100, 60 + r.move, false);
    gui.frame(root);
    EXPECT_EQ(gui.ctx.input.mouse.dragging, 0);
    ui_release(root);
    ui_drain_autorelease_pool();
  }
}

TEST_F(widgets, children_outside_the_visible_part_are_culled) {
  list_fixture list(1000);
  // With a group height of 300 the visible range is y 200 to 500, both ends included: a row ending
  // at 150 + 50 = 200 is drawn, and so is one starting at 500.
  list.group->scroll_request[1] = 200;
  struct row {
    f32 y, h;
    bool drawn;
  } rows[] = {{150, 50, true},    // bottom edge exactly at the offset
              {100, 40, false},   // wholly above
              {500, 10, true},    // top edge exactly at offset + group height
              {501, 10, false}};  // one pixel below
  std::vector<ui_rect_fill*> fills;
  for (const row& r : rows) {
    ui_rect_fill* f = ui_rect_fill::create({0, r.y, 100, r.h});
    list.add_row(f);
    fills.push_back(f);
  }
  ui_widget* root = keep(list.group);
  gui.frame(root);  // applies the request
  gui.frame(root);
  for (std::size_t i = 0; i < fills.size(); ++i) {
    // The group installs visible_if on the rows, since the test sets none. It is asserted first
    // because calling an empty function object would throw.
    ASSERT_TRUE(fills[i]->visible_if) << i;
    EXPECT_EQ(fills[i]->visible_if(), rows[i].drawn) << i;
  }
  ui_release(root);
}

// Labels, through a text service of the test's own: every glyph is `size`
// wide and one line is `size` high.

namespace {

struct fake_text {
  static inline f32 size = 0;
  // Records each size asked for, so that a test can see how many sizing passes a layout made.
  static inline std::vector<f32> sizes;
  static int select(const char* name, i32) { return std::string(name) == "none" ? 0 : 1; }
  static void set_size(f32 h) {
    size = h;
    sizes.push_back(h);
  }
  static f32 ascent() { return size; }
  // Ten characters at size 20 measure 200 x 20; an empty text measures 0 x 0.
  static void measure(const std::vector<u32>& cps, f32* w, f32* h) {
    *w = size * static_cast<f32>(cps.size());
    *h = cps.empty() ? 0 : size;
  }
  // Adds one blank child per character, so the number of children tells how many glyphs were
  // drawn.
  static void draw(ui_widget* target, const std::vector<u32>& cps, nk_color, f32, f32) {
    for (std::size_t i = 0; i < cps.size(); ++i)
      ui_widget::add_child(target, ui_widget::create(), ui_child_retain);
  }
  // Takes each byte as one code point, with no UTF-8 decoding, which suits the ASCII texts used
  // here. The cast keeps bytes above 127 from being sign-extended.
  static void decode(const char* text, std::vector<u32>& out) {
    out.clear();
    for (const char* p = text; *p; ++p) out.push_back(static_cast<u8>(*p));
  }
  static const char* font() { return "EnGothic"; }
  static ui_text_services table() { return {select, set_size, ascent, measure, draw, decode, nullptr, font}; }
};

// A label subclass with a per-update animation step.
struct ticking_label : ui_label_widget {
  int ticks = 0;
  void update() override {
    ++ticks;
    ui_label_widget::update();
  }
};

}  // namespace

class labels : public widgets {
 protected:
  // The size log is static and outlives a test, so it is emptied here; old entries would break the
  // exact comparison in shrinks_to_fit_its_box.
  void SetUp() override {
    widgets::SetUp();
    const ui_text_services t = fake_text::table();
    ui_set_text_services(&t);
    fake_text::sizes.clear();
  }
  // Undoes SetUp in reverse: the text services go first, then the base fixture's state.
  void TearDown() override {
    ui_set_text_services(nullptr);
    widgets::TearDown();
  }
};

TEST_F(labels, shrinks_to_fit_its_box) {
  ui_label_widget* l = ui_label_widget::create("abcdefghij");
  l->font_size = 20;
  // Ten characters at size 20 are 200 wide, twice the limit, so the size is halved to 10 and the
  // text becomes 100 x 10. The two recorded sizes show that a single correction is enough.
  l->max_size = {100, 20};
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_FLOAT_EQ(l->drawn_font_size, 10);
  EXPECT_FLOAT_EQ(l->rect.w, 100);
  EXPECT_FLOAT_EQ(l->rect.h, 10);
  EXPECT_EQ(fake_text::sizes, (std::vector<f32>{20, 10}));
  EXPECT_EQ(l->glyphs.children.size(), 10u);
  ui_release(root);
}

TEST_F(labels, relayout_only_when_something_changed) {
  ui_label_widget* l = ui_label_widget::create("abc");
  l->font_size = 10;
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_EQ(l->layouts, 1);
  EXPECT_EQ(l->rect.w, 30);
  gui.frame(root);
  // Setting the text it already has must not mark the label as changed.
  l->set_text("abc");
  gui.frame(root);
  EXPECT_EQ(l->layouts, 1);
  const struct {
    const char* name;
    std::function<void()> change;
  } rows[] = {
      {"text", [l] { l->set_text("abcd"); }},   {"font", [l] { l->set_font("HeiSei"); }},
      {"size", [l] { l->set_font_scale(12); }}, {"position", [l] { l->rect.x += 5; }},
      {"colour", [l] { l->color.g = 7; }},
  };
  int want = 1;
  // Each change is followed by two frames: the first lays out once and the second must not do so
  // again. The count therefore rises by exactly one per row, from 1 to 6.
  for (const auto& r : rows) {
    r.change();
    gui.frame(root);
    gui.frame(root);
    EXPECT_EQ(l->layouts, ++want) << r.name;
  }
  // Four glyphs for "abcd" after all those layouts show that a layout replaces the old glyphs and
  // does not add to them.
  EXPECT_EQ(l->glyphs.children.size(), 4u);
  ui_release(root);
}

TEST_F(labels, empty_text_keeps_its_size_and_has_no_glyphs) {
  ui_label_widget* l = ui_label_widget::create("ab");
  l->font_size = 10;
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_EQ(l->rect.w, 20);
  l->set_text("");
  gui.frame(root);
  EXPECT_TRUE(l->glyphs.children.empty());
  // The width of 20 is left over from "ab" at size 10: an empty text removes the glyphs but does
  // not write a zero size.
  EXPECT_EQ(l->rect.w, 20);
  ui_release(root);
}

TEST_F(labels, draw_lays_out_without_the_subclass_update) {
  auto* l = ui_new<ticking_label>();
  l->set_text("x");
  ui_widget* root = keep(l);
  // Drawing also brings the layout up to date. If it did so through the virtual update(), the
  // subclass would tick more often than once a frame.
  for (int i = 0; i < 3; ++i) gui.frame(root);
  EXPECT_EQ(l->ticks, 3);  // once per frame, by the tree walk only
  ui_release(root);
}

TEST_F(labels, without_text_services_a_label_is_empty) {
  // The table is removed before the label is created, so the font name checked below is the
  // label's own default and not the answer of fake_text::font().
  ui_set_text_services(nullptr);
  ui_label_widget* l = ui_label_widget::create("abc");
  ui_widget* root = keep(l);
  gui.frame(root);
  EXPECT_TRUE(l->glyphs.children.empty());
  EXPECT_EQ(l->font_name, "EnGothic");
  ui_release(root);
}
