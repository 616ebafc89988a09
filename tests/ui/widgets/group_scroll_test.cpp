// The scrolling group: scroll requests clamped to the content, a new
// group at the top, the drag threshold and culling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/group_scroll.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// A list of `n` rows of 40 x `row_h` in a group 300 high.
struct list_fixture {
  ui_group_scroll_widget* group;
  ui_layout_space_widget* content;
  // Nothing here frees the widgets: the tests pass the group to keep() and end with ui_release().
  // The scroll range is content_h - group_h, so a content of 400 in a group of 300 can scroll by
  // 100.
  list_fixture(f32 content_h, f32 group_h = 300) {
    content = ui_layout_space_widget::create();
    content->rect = {0, 0, 200, content_h};
    group = ui_group_scroll_widget::create("list", content, nullptr, nullptr);
    group->rect = {0, 0, 200, group_h};
  }
  void add_row(ui_widget* w) { ui_widget::add_child(content, w, ui_child_retain); }
};

// Reads the vertical offset that nuklear keeps for a group in the window "test". The name hash,
// seed 2 included, must be the one nuklear makes for groups; x is stored under the hash and y
// under hash + 1. A missing window or value gives 0xDEAD, so that it can't pass for an offset of
// 0.
u32 stored_y(nk_context* ctx, const std::string& name) {
  nk_window* win = nk_window_find(ctx, "test");
  if (!win) return 0xDEADu;
  const nk_hash key = nk_murmur_hash(name.data(), static_cast<int>(name.size()), 2);
  const nk_uint* v = nk_find_value(win, key + 1);
  return v ? *v : 0xDEADu;
}

TEST_F(widgets, scroll_request_is_clamped_to_the_content) {
  // A request of 250 is cut to 400 - 300 = 100, and 50 at scale 2 becomes 100. With a content of
  // 200 the range would be negative, so the offset is 0.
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
    // Inheriting is switched off so that the scale of the row counts.
    list.group->inherit_scale = 0;
    list.group->inherited_scale = r.scale;
    ui_widget* root = keep(list.group);
    gui.frame(root);
    EXPECT_EQ(stored_y(&gui.ctx, "list"), r.want);
    // A request is used up by the frame that applies it; otherwise it would hold the list in place
    // against later scrolling.
    EXPECT_EQ(list.group->scroll_request[1], ui_no_scroll_request);
    ui_release(root);
    ui_drain_autorelease_pool();
  }
}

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
  // Nuklear keeps offsets by name, so the 200 of the first list would show up here if the default
  // request did not write 0 over it.
  EXPECT_EQ(stored_y(&gui.ctx, "list"), 0u);
  ui_release(root);
}

TEST_F(widgets, small_drags_press_the_button_larger_ones_scroll) {
  // The pointer has to move more than 20 before a press turns into a drag, so 20 itself still
  // belongs to the button.
  const struct {
    f32 move;
    bool dragging;
  } rows[] = {{15, false}, {20, false}, {21, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.move);
    list_fixture list(600);
    std::vector<std::string> log;
    // The button covers y 40 to 100 and the press starts at 60. Even after 21 the pointer is at
    // 81, still inside, so a lost press comes from the drag and not from leaving the button.
    ui_btn_widget* b = button_at({0, 40, 200, 60}, &log);
    b->on_hold = [&log] { log.push_back("hold"); };
    list.add_row(b);
    ui_widget* root = keep(list.group);
    gui.input(100, 60, true);
    gui.frame(root);
    gui.input(100, 60 + r.move, true);
    gui.frame(root);
    EXPECT_EQ(gui.ctx.input.mouse.dragging != 0, r.dragging);
    // One more frame with the pointer at rest lets the button react to a drag that began in the
    // frame before.
    gui.input(100, 60 + r.move, true);
    gui.frame(root);
    // Once dragging, the buttons of the list no longer take the press.
    EXPECT_EQ((b->state & btn_state_held) != 0, !r.dragging);
    gui.input(100, 60 + r.move, false);
    gui.frame(root);
    // A second frame without the press comes before the drag flag is expected to be 0.
    gui.input(100, 60 + r.move, false);
    gui.frame(root);
    EXPECT_EQ(gui.ctx.input.mouse.dragging, 0);
    ui_release(root);
    ui_drain_autorelease_pool();
  }
}

TEST_F(widgets, children_outside_the_visible_part_are_culled) {
  list_fixture list(1000);
  list.group->scroll_request[1] = 200;
  // The visible part runs from 200 to 200 + 300 = 500, and touching either end counts as visible:
  // 150 + 50 = 200 is drawn, 100 + 40 = 140 is not.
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
  // Culling is checked after a frame that began with the offset already in place.
  gui.frame(root);
  for (std::size_t i = 0; i < fills.size(); ++i) {
    ASSERT_TRUE(fills[i]->visible_if) << i;
    EXPECT_EQ(fills[i]->visible_if(), rows[i].drawn) << i;
  }
  ui_release(root);
}

}  // namespace
