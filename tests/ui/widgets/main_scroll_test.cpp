// The main scroll group: overflow and end, an offset past a shrunk
// content, steps stopping at both ends, the offset kept while its window
// is gone.
#include <gtest/gtest.h>

#include "ui/widgets/main_scroll.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

struct scroll_case {
  ui_widget* root;
  ui_main_scroll_group_widget* group;
};

scroll_case scroll_list(f32 content_h, f32 group_h, f32 scale) {
  ui_layout_space_widget* list = ui_layout_space_widget::create();
  list->rect = {0, 0, 100, content_h};
  ui_rect_fill* stripe = ui_rect_fill::create({0, 0, 100, content_h});
  ui_widget::add_child(list, stripe, ui_child_retain);
  ui_main_scroll_group_widget* g = ui_main_scroll_group_widget::create("list", list);
  g->rect = {10, 10, 100, group_h};
  g->scale = scale;
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  ui_widget::add_child(root, g, ui_child_retain);
  return {root, g};
}

TEST_F(game_widgets, main_scroll_overflow_and_end) {
  const struct {
    f32 content_h, group_h, scale;
    u32 request;  // unscaled
    u32 overflow, offset;
    bool at_end;
  } rows[] = {
      {100, 200, 1, 0, 0, 0, true},     // content shorter: nothing to scroll
      {200, 200, 1, 0, 0, 0, true},     // exactly as tall
      {300, 100, 1, 0, 200, 0, false},  // at the top
      {300, 100, 1, 195, 200, 195, true},  {300, 100, 1, 194, 200, 194, false},
      {300, 100, 2, 195, 400, 390, true},  // 10 pixels left at scale 2
      {300, 100, 2, 194, 400, 388, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.content_h << " " << r.group_h << " x" << r.scale << " @"
                                    << r.request);
    scroll_case c = scroll_list(r.content_h, r.group_h, r.scale);
    EXPECT_EQ(c.group->scroll_pos(), 0u);
    c.group->scroll_by(false, 0.5f);  // before the first draw: nothing
    c.group->scroll_request[0] = 0;
    c.group->scroll_request[1] = r.request;
    gui.frame(c.root);
    EXPECT_EQ(c.group->overflow(), r.overflow);
    EXPECT_EQ(c.group->scroll_pos(), r.offset);
    EXPECT_EQ(c.group->at_end(), r.at_end);
    ui_release(c.root);
    ui_drain_autorelease_pool();
  }
}

TEST_F(game_widgets, main_scroll_offset_past_a_shrunk_content_is_the_end) {
  scroll_case c = scroll_list(300, 100, 1);
  c.group->scroll_request[0] = 0;
  c.group->scroll_request[1] = 150;
  gui.frame(c.root);
  ASSERT_EQ(c.group->scroll_pos(), 150u);
  // The list loses entries before the library has clamped the offset.
  c.group->content->rect.h = 150;
  EXPECT_EQ(c.group->overflow(), 50u);
  EXPECT_TRUE(c.group->at_end());
  c.group->scroll_by(false, 0.05f);
  EXPECT_EQ(c.group->scroll_pos(), 50u);
  ui_release(c.root);
}

TEST_F(game_widgets, main_scroll_steps_stop_at_both_ends) {
  scroll_case c = scroll_list(1000, 100, 1);  // overflow 900, step 45
  gui.frame(c.root);
  u32 last = 0;
  for (int i = 0; i < 25; ++i) {
    c.group->scroll_by(false, 0.05f);
    EXPECT_GE(c.group->scroll_pos(), last);
    EXPECT_LE(c.group->scroll_pos(), 900u);
    last = c.group->scroll_pos();
    gui.frame(c.root);
    EXPECT_EQ(c.group->scroll_pos(), last) << "the library keeps the offset";
  }
  EXPECT_EQ(last, 900u);
  EXPECT_TRUE(c.group->at_end());
  for (int i = 0; i < 25; ++i) {
    c.group->scroll_by(true, 0.05f);
    EXPECT_LE(c.group->scroll_pos(), last);
    last = c.group->scroll_pos();
    gui.frame(c.root);
  }
  EXPECT_EQ(last, 0u);
  ui_release(c.root);
}

TEST_F(game_widgets, main_scroll_offset_survives_its_window_being_freed) {
  const struct {
    f32 scale;
    u32 request, offset;
  } rows[] = {{1, 250, 250}, {0.75f, 100, 75}, {0.75f, 49, 36}, {2, 77, 154}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "x" << r.scale << " @" << r.request);
    scroll_case c = scroll_list(1000, 100, r.scale);
    c.group->scroll_request[0] = 0;
    c.group->scroll_request[1] = r.request;
    gui.frame(c.root);
    ASSERT_EQ(c.group->scroll_pos(), r.offset);
    // Frames in which the window is not drawn (its screen is suspended):
    // the library frees the window and its value table.
    nk_clear(&gui.ctx);
    nk_clear(&gui.ctx);
    ASSERT_EQ(nk_window_find(&gui.ctx, "test"), nullptr);
    EXPECT_EQ(c.group->scroll_pos(), r.offset);
    EXPECT_FALSE(c.group->at_end());
    // Back on screen: the offset is put back.
    gui.frame(c.root);
    EXPECT_EQ(c.group->scroll_pos(), r.offset);
    ui_release(c.root);
    ui_drain_autorelease_pool();
  }
}

}  // namespace
