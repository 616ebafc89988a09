// Scrollbars driven frame by frame (body drag, cursor drag, paging, wheel),
// groups with their offsets in the window's value tables, wheel ownership,
// the scrolling-group set-up the host uses, and list views.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "gui_context.h"

namespace {

using gui_test::Gui;

// A vertical bar (100, 0, 10, 100) over 300 units of content; the body is
// the 100 x 100 area left of it.
struct Bar {
  Gui g;
  nk_command_buffer out{};
  nk_style_scrollbar style;
  struct nk_rect scroll = nk_rect(100, 0, 10, 100);
  struct nk_rect body = nk_rect(0, 0, 100, 100);
  float target = 300, offset = 0;
  int has_scrolling = 0;
  nk_flags state = 0;

  Bar() {
    out.base = &g.ctx->memory;
    out.use_clipping = NK_CLIPPING_ON;
    out.clip = nk_get_null_rect();
    style = g.ctx->style.scrollv;
  }
  float v(int x, int y, int down) {
    g.input(x, y, down);
    offset = nk_do_scrollbarv(&state, &out, body, scroll, has_scrolling, offset, target, 10, 1, &style,
                              &g.ctx->style, &g.ctx->input, nullptr);
    return offset;
  }
  float h(int x, int y, int down) {
    g.input(x, y, down);
    offset = nk_do_scrollbarh(&state, &out, body, scroll, has_scrolling, offset, target, 10, 1, &style,
                              &g.ctx->input, nullptr);
    return offset;
  }
  float clicked_y() const { return g.ctx->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos.y; }
  // The vertical cursor's centre for an offset, as the drag moves the press.
  float cursor_centre(float off) const {
    float ch = scroll.h * scroll.h / target;
    return scroll.y + (scroll.h - ch) * off / (target - scroll.h) + ch / 2.0f;
  }
};

TEST(Scrollbar, BodyDragMovesContentWithTheFinger) {
  Bar b;
  b.v(50, 50, 0);  // the finger arrives, then presses
  EXPECT_EQ(b.v(50, 50, 1), 0.0f);
  float expected = 0;
  for (int y = 40; y >= 20; y -= 10) {
    expected = expected + (10.0f / 100.0f) * 300.0f;
    EXPECT_FLOAT_EQ(b.v(50, y, 1), expected) << "finger up by 10: offset + 10 / h * target";
    EXPECT_FLOAT_EQ(b.clicked_y(), b.cursor_centre(expected));
    EXPECT_EQ(b.state, (nk_flags)NK_WIDGET_STATE_ACTIVE);
  }
  EXPECT_FLOAT_EQ(expected, 90.0f);
  EXPECT_FLOAT_EQ(b.v(50, 0, 0), 90.0f) << "release ends the drag";
  for (int i = 0; i < 5; ++i) b.v(50, 0, 0);
  EXPECT_FLOAT_EQ(b.offset, 90.0f);
}

TEST(Scrollbar, BodyDragStopsAtTheEnd) {
  Bar b;
  b.v(50, 90, 1);
  EXPECT_FLOAT_EQ(b.v(50, 10, 1), 200.0f) << "clamped to target - h";
  EXPECT_FLOAT_EQ(b.v(50, 90, 1), 0.0f) << "and back to 0";
}

TEST(Scrollbar, CursorDragMovesAgainstTheFinger) {
  Bar b;
  b.body = nk_rect(0, 0, 0, 0);
  b.v(105, 10, 0);
  b.v(105, 10, 1);
  EXPECT_FLOAT_EQ(b.v(105, 20, 1), 30.0f);
  EXPECT_FLOAT_EQ(b.clicked_y(), b.cursor_centre(30.0f)) << "the press stays on the cursor";
  EXPECT_FLOAT_EQ(b.v(105, 30, 1), 60.0f);
}

TEST(Scrollbar, CursorHitAreaIsWidenedByAQuarterEachSide) {
  struct {
    int x;
    bool grabbed;
  } cases[] = {{98, true}, {97, false}, {112, true}, {113, false}};
  for (auto& c : cases) {
    Bar b;
    b.body = nk_rect(0, 0, 0, 0);
    b.v(c.x, 10, 1);
    EXPECT_EQ((b.state & NK_WIDGET_STATE_ACTIVED) != 0, c.grabbed) << c.x;
  }
}

TEST(Scrollbar, HoldingOnTheTrackPagesAQuarterPerFrameUntilTheCursorArrives) {
  Bar b;
  b.body = nk_rect(0, 0, 0, 0);
  std::vector<float> offsets;
  for (int frame = 0; frame < 9; ++frame) offsets.push_back(b.v(105, 90, 1));
  EXPECT_EQ(offsets, (std::vector<float>{25, 50, 75, 100, 125, 150, 175, 175, 175}));
  // The press now lies on the cursor: a plain cursor drag from here.
  EXPECT_FLOAT_EQ(b.v(105, 80, 1), 175.0f - 30.0f);
}

TEST(Scrollbar, HoldingAboveTheCursorPagesBack) {
  Bar b;
  b.body = nk_rect(0, 0, 0, 0);
  b.offset = 200;
  EXPECT_FLOAT_EQ(b.v(105, 5, 1), 175.0f);
  EXPECT_FLOAT_EQ(b.v(105, 5, 1), 150.0f);
}

TEST(Scrollbar, WheelOnlyWithScrolling) {
  Bar b;
  b.g.wheel(50, 50, -1);
  b.offset = nk_do_scrollbarv(&b.state, &b.out, b.body, b.scroll, 0, 0, 300, 10, 1, &b.style, &b.g.ctx->style,
                              &b.g.ctx->input, nullptr);
  EXPECT_EQ(b.offset, 0.0f);
  b.offset = nk_do_scrollbarv(&b.state, &b.out, b.body, b.scroll, 1, 0, 300, 10, 1, &b.style, &b.g.ctx->style,
                              &b.g.ctx->input, nullptr);
  EXPECT_EQ(b.offset, 10.0f);
}

TEST(Scrollbar, HorizontalBodyDragGoesWithTheContent) {
  Bar b;
  b.scroll = nk_rect(0, 100, 100, 10);
  b.h(50, 50, 0);
  b.h(50, 50, 1);
  EXPECT_FLOAT_EQ(b.h(60, 50, 1), (10.0f / 100.0f) * 300.0f);
}

TEST(Scrollbar, ContentNoLongerThanTheBarDrawsNothing) {
  Bar b;
  b.target = 100;
  nk_size before = b.g.ctx->memory.allocated;
  EXPECT_EQ(b.v(50, 50, 1), 0.0f);
  EXPECT_EQ(b.g.ctx->memory.allocated, before);
}

TEST(Scrollbar, ImageCursorTakesItsSizeFromTheImagesAndTheStyle) {
  Bar b;
  b.style.normal = nk_style_item_image(nk_subimage_id(1, 32, 64, nk_rect(0, 0, 32, 64)));
  b.style.cursor_normal = nk_style_item_image(nk_subimage_id(2, 24, 40, nk_rect(0, 0, 24, 40)));
  b.g.ctx->style.window.scrollbar_size.x = 16;
  b.out.begin = b.out.end = b.g.ctx->memory.allocated;
  b.v(0, 0, 0);
  auto images = gui_test::records<nk_command_image>(&b.out, NK_COMMAND_IMAGE);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_FLOAT_EQ(images[0]->w, 10.0f) << "track over the scroll rectangle";
  EXPECT_FLOAT_EQ(images[1]->w, 12.0f);
  EXPECT_FLOAT_EQ(images[1]->h, 40.0f);
}

/* Groups */

nk_hash group_key(const char* name) { return nk_murmur_hash(name, (int)strlen(name), 2); }

// A window 300 x 300 with a group in a 100-high row holding 400 units of
// content, then 500 more units of window content.
struct GroupFrame {
  Gui g;
  nk_window* win = nullptr;
  nk_uint group_y() { return *nk_find_value(win, group_key("G") + 1); }
  void frame(bool with_group = true) {
    nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 300), 0);
    win = g.ctx->current;
    nk_layout_row_dynamic(g.ctx, 100, 1);
    struct nk_rect r;
    if (with_group && nk_group_begin(g.ctx, "G", 0) == 1) {
      nk_layout_row_dynamic(g.ctx, 400, 1);
      nk_widget(&r, g.ctx);
      nk_group_end(g.ctx);
    }
    nk_layout_row_dynamic(g.ctx, 500, 1);
    nk_widget(&r, g.ctx);
    nk_end(g.ctx);
    nk_clear(g.ctx);
  }
};

TEST(Group, WheelOverTheGroupScrollsOnlyTheGroup) {
  GroupFrame f;
  f.frame();
  f.g.wheel(50, 50, -1);
  f.frame();
  EXPECT_EQ(f.group_y(), 9u) << "step: a tenth of the group body (90)";
  EXPECT_EQ(f.win->scrollbar.y, 0u);
  f.g.wheel(50, 200, -1);
  f.frame();
  EXPECT_EQ(f.group_y(), 9u);
  EXPECT_EQ(f.win->scrollbar.y, 29u) << "outside the group the window scrolls";
}

TEST(Group, OffsetsLiveUnderTheirKeysWhileBegun) {
  GroupFrame f;
  f.frame();
  ASSERT_NE(nk_find_value(f.win, group_key("G")), nullptr);
  *nk_find_value(f.win, group_key("G") + 1) = 33;
  f.frame();
  EXPECT_EQ(f.group_y(), 33u);
  f.frame(false);
  f.frame();
  EXPECT_EQ(f.group_y(), 0u) << "a frame without the group frees its offsets";
}

TEST(Group, EndRestoresTheEnclosingPanelAndClip) {
  Gui g;
  nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 300), 0);
  nk_panel* outer = g.panel();
  nk_layout_row_dynamic(g.ctx, 100, 1);
  ASSERT_EQ(nk_group_begin(g.ctx, "G", NK_WINDOW_BORDER), 1);
  EXPECT_NE(g.panel(), outer);
  EXPECT_EQ(g.panel()->parent, outer);
  nk_group_end(g.ctx);
  EXPECT_EQ(g.panel(), outer);
  EXPECT_EQ(memcmp(&g.ctx->current->buffer.clip, &outer->clip, sizeof outer->clip), 0);
  // A group below the clip does not begin and needs no end.
  nk_layout_row_dynamic(g.ctx, 1000, 1);
  struct nk_rect r;
  nk_widget(&r, g.ctx);
  nk_layout_row_dynamic(g.ctx, 50, 1);
  EXPECT_EQ(nk_group_begin(g.ctx, "Below", 0), 0);
  EXPECT_EQ(g.panel(), outer);
  nk_end(g.ctx);
}

TEST(Group, MissingSecondOffsetIsCreatedBeforeUse) {
  // As left by a frame whose second add failed: only the x slot exists.
  Gui g;
  nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 300), 0);
  nk_window* win = g.ctx->current;
  ASSERT_NE(nk_add_value(g.ctx, win, group_key("G"), 0), nullptr);
  nk_layout_row_dynamic(g.ctx, 100, 1);
  ASSERT_EQ(nk_group_begin(g.ctx, "G", 0), 1);
  nk_group_end(g.ctx);
  ASSERT_NE(nk_find_value(win, group_key("G") + 1), nullptr);
  EXPECT_EQ(*nk_find_value(win, group_key("G") + 1), 0u);
  nk_end(g.ctx);
}

TEST(Group, NoOffsetSlotsNoGroup) {
  Gui g;
  g.counts.fail_after = g.counts.allocs;  // the pool cannot grow
  nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 300), 0);
  EXPECT_EQ(g.ctx->current, nullptr) << "no element for the window";
  nk_end(g.ctx);
  g.counts.fail_after = -1;
  nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 300), 0);
  nk_window* win = g.ctx->current;
  // Use up the page so that the value table needs a new one.
  while (g.ctx->pool.pages->size < g.ctx->pool.capacity) nk_create_page_element(g.ctx);
  g.counts.fail_after = g.counts.allocs;
  nk_layout_row_dynamic(g.ctx, 100, 1);
  EXPECT_EQ(nk_group_begin(g.ctx, "G", 0), 0);
  EXPECT_EQ(g.panel(), win->layout);
  nk_end(g.ctx);
  g.counts.fail_after = -1;
}

// The scrolling group as the host builds it: a background screen window
// without scrollbars, the group placed as a layout-space item, style
// changes around it, themed scrollbar images, content reserved by a pushed
// row, and the vertical offset read and written under key + 1.
struct HostGroup {
  Gui g;
  nk_window* screen = nullptr;
  struct nk_rect child;  // the content child's rectangle this frame
  std::vector<nk_command_image> images;

  HostGroup() { g.ctx->style.window.padding = nk_vec2(0, 0); }
  void frame(int pending_y = -1) {
    nk_begin_titled(g.ctx, "screen", "screen", nk_rect(0, 0, 400, 300), 0x120);
    screen = g.ctx->current;
    nk_style* s = &g.ctx->style;
    nk_style saved = *s;
    s->window.fixed_background = nk_style_item_color(nk_rgba(0, 0, 0, 0));
    s->window.scrollbar_size.y = 0;
    s->window.group_padding = nk_vec2(0, 0);
    nk_style_item bar = nk_style_item_image(nk_subimage_id(11, 32, 64, nk_rect(0, 0, 32, 64)));
    nk_style_item knob = nk_style_item_image(nk_subimage_id(12, 8, 20, nk_rect(0, 0, 8, 20)));
    s->scrollv.normal = s->scrollv.hover = s->scrollv.active = bar;
    s->scrollv.cursor_normal = s->scrollv.cursor_hover = s->scrollv.cursor_active = knob;
    s->scrollv.padding.x = 4;
    s->window.scrollbar_size.x = 16;

    nk_layout_space_begin(g.ctx, NK_STATIC, 0, 1);
    nk_layout_set_min_row_height(g.ctx, 0);
    nk_layout_space_push(g.ctx, nk_rect(50, 20, 200, 100));
    if (pending_y >= 0) {
      nk_uint* y = nk_find_value(screen, group_key("list") + 1);
      if (!y) y = nk_add_value(g.ctx, screen, group_key("list") + 1, 0);
      *y = (nk_uint)pending_y;
    }
    nk_size images_from = screen->buffer.end;
    if (nk_group_begin_titled(g.ctx, "list", "list", NK_WINDOW_BACKGROUND) == 1) {
      nk_layout_space_begin(g.ctx, NK_STATIC, 0, 1);
      nk_layout_set_min_row_height(g.ctx, 0);
      nk_layout_space_push(g.ctx, nk_rect(0, 60, 100, 20));
      nk_widget(&child, g.ctx);
      nk_layout_space_end(g.ctx);
      nk_layout_row_begin(g.ctx, NK_STATIC, 400, 1);
      nk_layout_row_push(g.ctx, 184);
      nk_group_scrolled_end(g.ctx);
    }
    nk_command_buffer part = screen->buffer;
    part.begin = images_from;
    images.clear();
    for (auto* im : gui_test::records<nk_command_image>(&part, NK_COMMAND_IMAGE)) images.push_back(*im);
    *s = saved;
    nk_layout_space_end(g.ctx);
    nk_end(g.ctx);
    nk_clear(g.ctx);
  }
  nk_uint* y() { return nk_find_value(screen, group_key("list") + 1); }
};

TEST(HostGroup, OffsetsUnderTheTwoKeysAndAPendingWriteMovesTheGroup) {
  HostGroup h;
  h.frame();
  ASSERT_NE(nk_find_value(h.screen, group_key("list")), nullptr);
  ASSERT_NE(h.y(), nullptr);
  EXPECT_EQ(*h.y(), 0u);
  float child_y = h.child.y;
  // Group top: screen at_y (0) + item y 20; child at content y 60.
  EXPECT_FLOAT_EQ(child_y, 20 + 60);

  h.frame(100);
  EXPECT_FLOAT_EQ(h.child.y, child_y - 100) << "the write before begin moves the group";
  EXPECT_EQ(*h.y(), 100u);

  // Content extent: the children's space row (min height 16 + spacing 4)
  // and the reserved row (400 + 4): 424 over a 100-high body.
  const float target = 424, body_h = 100;
  ASSERT_EQ(h.images.size(), 2u) << "track and cursor images";
  const nk_command_image &track = h.images[0], &knob = h.images[1];
  EXPECT_FLOAT_EQ(track.x, 50 + 184 + 0 + 4) << "bounds right + group padding + bar padding";
  EXPECT_FLOAT_EQ(knob.w, 8 * (16.0f / 32.0f));
  EXPECT_FLOAT_EQ(knob.h, 20);
  EXPECT_FLOAT_EQ(knob.x, track.x + 4);
  EXPECT_FLOAT_EQ(knob.y, 20 + (body_h - 20) * 100 / (target - body_h));

  // A finger pressed in the list and moved up by 10 scrolls by 10 / h of
  // the content, frame by frame.
  h.g.input(100, 80, 0);
  h.frame();
  h.g.input(100, 80, 1);
  h.frame();
  EXPECT_EQ(*h.y(), 100u);
  h.g.input(100, 70, 1);
  h.frame();
  EXPECT_EQ(*h.y(), nk_uint(100.0f + (10.0f / body_h) * target));
  h.g.input(100, 70, 0);
  h.frame();
  EXPECT_EQ(*h.y(), nk_uint(100.0f + (10.0f / body_h) * target));
}

TEST(ListView, VisibleRowsFromTheOffset) {
  Gui g;
  nk_list_view view;
  auto frame = [&](int row_height, nk_uint y_before) {
    nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 400), 0);
    nk_layout_row_dynamic(g.ctx, 110, 1);  // group body 100 (footer 10)
    nk_window* win = g.ctx->current;
    if (nk_uint* y = nk_find_value(win, group_key("L") + 1)) *y = y_before;
    int open = nk_list_view_begin(g.ctx, &view, "L", 0, row_height, 10);
    if (open == 1) nk_list_view_end(&view);
    nk_uint after = *nk_find_value(win, group_key("L") + 1);
    nk_end(g.ctx);
    nk_clear(g.ctx);
    return after;
  };
  frame(20, 0);
  EXPECT_EQ(frame(20, 50), 50u);
  EXPECT_EQ(view.begin, 2);
  EXPECT_EQ(view.count, 5);
  EXPECT_EQ(view.end, 7);
  EXPECT_EQ(view.total_height, 240);

  g.ctx->style.window.spacing.y = 0;
  frame(0, 0);
  EXPECT_EQ(view.count, 0) << "rows of no height: nothing to draw";
  EXPECT_EQ(view.begin, view.end);
}

TEST(ListView, OffsetKeptWhenTheViewIsOutsideTheClip) {
  Gui g;
  nk_list_view view;
  nk_uint kept = 0;
  for (int frame = 0; frame < 3; ++frame) {
    nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 200), 0);
    nk_window* win = g.ctx->current;
    nk_layout_row_dynamic(g.ctx, 110, 1);
    if (frame == 2) {
      struct nk_rect r;
      nk_widget(&r, g.ctx);
      nk_layout_row_dynamic(g.ctx, 500, 1);
      nk_widget(&r, g.ctx);  // push the list below the window
      nk_layout_row_dynamic(g.ctx, 110, 1);
    }
    int open = nk_list_view_begin(g.ctx, &view, "L", 0, 20, 10);
    if (open == 1) nk_list_view_end(&view);
    nk_uint* y = nk_find_value(win, group_key("L") + 1);
    if (frame == 0) *y = 60;
    if (frame == 2) {
      EXPECT_EQ(open, 0);
      kept = *y;
    }
    nk_end(g.ctx);
    nk_clear(g.ctx);
  }
  EXPECT_EQ(kept, 60u);
}

// Row heights and counts at the ends of the int range, at a scroll of 50
// and at the largest int: the spacing, the product and the last visible
// row saturate instead of wrapping, and the visible rows stay in order.
// The scroll is set once the group's value exists (after a first frame)
// and is seen by the view.
TEST(ListView, HeightsAndCountsSaturate) {
  const int values[] = {INT_MIN, -3, -1, 0, 1, 20, INT_MAX};
  for (nk_uint scroll : {50u, (nk_uint)INT_MAX})
    for (int row_height : values)
      for (int row_count : values) {
        SCOPED_TRACE(testing::Message() << row_height << " x " << row_count << " at " << scroll);
        Gui g;  // spacing.y 4
        nk_list_view view;
        for (int frame = 0; frame < 2; ++frame) {
          nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 400), 0);
          nk_layout_row_dynamic(g.ctx, 110, 1);
          if (frame == 1) {
            nk_uint* y = nk_find_value(g.ctx->current, group_key("L") + 1);
            ASSERT_NE(y, nullptr) << "the group's scroll exists after a frame";
            *y = scroll;
          }
          int open = nk_list_view_begin(g.ctx, &view, "L", 0, row_height, row_count);
          if (open == 1) nk_list_view_end(&view);
          nk_end(g.ctx);
          nk_clear(g.ctx);
        }
        EXPECT_EQ(view.scroll_value, scroll) << "the scroll was applied";
        const long long h = std::min<long long>((long long)row_height + 4, INT_MAX);
        const long long total = h * std::max(row_count, 1);
        EXPECT_EQ(view.total_height, (int)std::clamp<long long>(total, INT_MIN, INT_MAX));
        EXPECT_LE(view.begin, view.end);
        EXPECT_GE(view.count, 0);
        if (h > 0) {
          const long long begin = (long long)((float)scroll / (float)h);
          EXPECT_EQ(view.begin, (int)std::min<long long>(begin, INT_MAX));
          EXPECT_EQ(view.end, (int)std::min<long long>((long long)view.begin + view.count, INT_MAX));
        }
      }
}

}  // namespace
