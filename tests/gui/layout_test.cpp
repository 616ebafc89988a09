// Panel bounds and the layout: row starts, every row kind's rectangle,
// layout spaces and their conversions, nk_widget's visibility test.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "bounded_call.h"
#include "gui_context.h"

namespace {

using gui_test::Gui;

// Drives the immediate-mode layout through real begin/end pairs and compares panel fields, widget
// rectangles and recorded draw commands with hand-computed numbers. The Panel tests check what
// padding, border, scrollbar and header leave of a window. The Rows fixture keeps one window open
// for a test body, which begins a row or space, allocates widgets and reads the cursor fields
// at_x, at_y and row back from the current panel. Those fields carry over from one call to the
// next, so the order of calls within a test is part of what it checks. Spacing counts that could
// run for very long go through a bounded child call.
void expect_rect(const struct nk_rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

struct PanelCase {
  const char* what;
  struct nk_rect window;
  nk_flags flags;
  bool font;
  struct nk_rect bounds;
};

// Worked case for the title header: x = 10 + 4, y = 20 + 26, width = 200 - 2 * 4 - 10 = 182,
// height = 100 - 26 - 10 = 64. In the last case 6 - 2 * 2 - 2 * 4 and 3 - 2 * 2 are both negative,
// and the size stops at 0.
TEST(Panel, BoundsAfterPaddingBorderScrollbarFooterAndHeader) {
  // Default style: padding 4, window border 2, scrollbar size 10; the fake
  // font makes the header 10 + 2 * 4 + 2 * 4 = 26 high.
  const PanelCase cases[] = {
      {"plain: scrollbar width and footer", {0, 0, 200, 100}, 0, false, {4, 0, 182, 90}},
      {"border shrinks each side", {0, 0, 200, 100}, NK_WINDOW_BORDER, false, {6, 2, 178, 86}},
      {"no scrollbar: no room, no footer", {0, 0, 200, 100}, NK_WINDOW_NO_SCROLLBAR, false, {4, 0, 192, 100}},
      {"scalable keeps the footer",
       {0, 0, 200, 100},
       NK_WINDOW_NO_SCROLLBAR | NK_WINDOW_SCALABLE,
       false,
       {4, 0, 192, 90}},
      {"title header", {10, 20, 200, 100}, NK_WINDOW_TITLE, true, {14, 46, 182, 64}},
      {"border never makes a negative size",
       {0, 0, 6, 3},
       NK_WINDOW_BORDER | NK_WINDOW_NO_SCROLLBAR,
       false,
       {6, 2, 0, 0}},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new context per case keeps the stored state of window "W" from reaching the next one. Only
    // the header case needs a font, for its height.
    Gui g(c.font ? gui_test::fake_font() : nullptr);
    nk_begin(g.ctx, "W", c.window, c.flags);
    ASSERT_NE(g.panel(), nullptr);
    expect_rect(g.panel()->bounds, c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);
    expect_rect(g.panel()->clip, c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);
    // Rows are laid out from the top of the bounds, below any header.
    EXPECT_FLOAT_EQ(g.panel()->at_y, c.bounds.y);
    nk_end(g.ctx);
  }
}

TEST(Panel, FixedBackgroundFillsTheBodyAndScissorIsTheClip) {
  Gui g;
  g.ctx->style.window.fixed_background = nk_style_item_color(nk_rgba(1, 2, 3, 255));
  nk_begin(g.ctx, "W", nk_rect(10, 20, 200, 100), 0);
  nk_window* win = g.ctx->current;
  auto fills = gui_test::records<nk_command_rect_filled>(&win->buffer, NK_COMMAND_RECT_FILLED);
  // The one fill covers the whole window rectangle, padding and scrollbar strip included, while
  // the scissor is narrower: x = 10 + 4 and w = 200 - 8 - 10.
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->x, 10);
  EXPECT_EQ(fills[0]->y, 20);
  EXPECT_EQ(fills[0]->w, 200);
  EXPECT_EQ(fills[0]->h, 100);
  EXPECT_EQ(fills[0]->color.b, 3);
  auto scissors = gui_test::records<nk_command_scissor>(&win->buffer, NK_COMMAND_SCISSOR);
  ASSERT_EQ(scissors.size(), 1u);
  EXPECT_EQ(scissors[0]->x, 14);
  EXPECT_EQ(scissors[0]->w, 182);
  nk_end(g.ctx);
}

TEST(Panel, MinimizedWindowDrawsHeaderAndBorderOnly) {
  Gui g(gui_test::fake_font());
  nk_begin(g.ctx, "W", nk_rect(0, 0, 200, 100), NK_WINDOW_TITLE | NK_WINDOW_BORDER);
  nk_end(g.ctx);
  // Collapsing goes by name, so a first full frame has to create the window.
  nk_window_collapse(g.ctx, "W", NK_MINIMIZED);
  // A begin that returns 0 is still paired with nk_end below.
  EXPECT_EQ(nk_begin(g.ctx, "W", nk_rect(0, 0, 200, 100), NK_WINDOW_TITLE | NK_WINDOW_BORDER), 0);
  // Taken while the window is current, so that its commands can be read after nk_end.
  nk_window* win = g.ctx->current;
  nk_end(g.ctx);
  auto strokes = gui_test::records<nk_command_rect>(&win->buffer, NK_COMMAND_RECT);
  ASSERT_EQ(strokes.size(), 1u);
  // The stroke is 28 high instead of the window's 100.
  EXPECT_EQ(strokes[0]->h, 2 + 26) << "border + header height";
}

// A window body at x 4 (padding 4), no scrollbar, for the row tests.
struct Rows : ::testing::Test {
  Gui g;
  void SetUp() override {
    ASSERT_TRUE(nk_begin(g.ctx, "W", nk_rect(0, 0, 400, 1000), NK_WINDOW_NO_SCROLLBAR));
  }
  void TearDown() override { nk_end(g.ctx); }
  // Looks the panel up at each use instead of keeping a pointer across layout calls.
  nk_panel* p() { return g.panel(); }
};

// The row height is the requested height, or the minimum when that is exactly 0, plus the vertical
// spacing of 4. So -3 gives 1, not 12 + 4.
TEST_F(Rows, RowHeightFromMinimumAndSpacing) {
  struct {
    const char* what;
    float min_height, height, row_height;
  } cases[] = {
      {"height 0 takes the minimum", 12, 0, 16},
      {"height 0 with minimum 0", 0, 0, 4},
      {"negative height is kept", 12, -3, 1},
      {"positive height", 12, 20, 24},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    nk_layout_set_min_row_height(g.ctx, c.min_height);
    // Computed before the call, because beginning a row replaces row.height with the new row's.
    float at_y = p()->at_y + p()->row.height;
    nk_layout_row_dynamic(g.ctx, c.height, 1);
    EXPECT_FLOAT_EQ(p()->row.height, c.row_height);
    EXPECT_FLOAT_EQ(p()->at_y, at_y) << "the previous row's height moves at_y";
  }
}

TEST_F(Rows, RectanglesOfEachRowKind) {
  // Usable width: 392 - 2 * 4 - 4 * (columns - 1); r.x adds at_x 4 and
  // padding 4 again.
  struct nk_rect r;
  // Two columns: (392 - 8 - 4) / 2 = 190, so the second starts at 8 + 190 + 4 = 202.
  nk_layout_row_dynamic(g.ctx, 20, 2);
  nk_widget(&r, g.ctx);
  expect_rect(r, 8, p()->at_y, 190, 20);
  nk_widget(&r, g.ctx);
  expect_rect(r, 8 + 190 + 4, p()->at_y, 190, 20);

  nk_layout_row_static(g.ctx, 10, 50, 3);
  nk_widget(&r, g.ctx);
  nk_widget(&r, g.ctx);
  expect_rect(r, 8 + 50 + 4, p()->at_y, 50, 10);

  nk_layout_row_begin(g.ctx, NK_STATIC, 10, 2);
  nk_layout_row_push(g.ctx, 30);
  nk_widget(&r, g.ctx);
  // A push sets the width of the next widget only; the first one's 30 still counts in the second
  // one's x.
  nk_layout_row_push(g.ctx, 70);
  nk_widget(&r, g.ctx);
  expect_rect(r, 8 + 30 + 4, p()->at_y, 70, 10);
  nk_layout_row_end(g.ctx);

  // Static storage keeps the widths alive for the widget calls that follow nk_layout_row.
  static const float pixels[] = {25, 35};
  nk_layout_row(g.ctx, NK_STATIC, 10, 2, pixels);
  nk_widget(&r, g.ctx);
  nk_widget(&r, g.ctx);
  expect_rect(r, 8 + 25 + 4, p()->at_y, 35, 10);
  // The first row reaches 392 and the later ones at most 112, so max_x must not shrink when a
  // narrower row follows.
  EXPECT_FLOAT_EQ(p()->max_x, 8 + 190 + 4 + 190) << "the rightmost edge of all rows";
}

TEST_F(Rows, DynamicRowOfOneColumnRenewsEveryWidget) {
  struct nk_rect r;
  nk_layout_row_begin(g.ctx, NK_DYNAMIC, 20, 1);
  nk_layout_row_push(g.ctx, 0.5f);
  nk_widget(&r, g.ctx);
  EXPECT_EQ(p()->row.index, 1);
  float y = p()->at_y;
  // The index is already 1, equal to the column count, so this widget first begins a new row of 20
  // + 4.
  nk_widget(&r, g.ctx);
  EXPECT_FLOAT_EQ(p()->at_y, y + 24) << "one column: a new row";

  nk_layout_row_begin(g.ctx, NK_DYNAMIC, 20, 2);
  nk_layout_row_push(g.ctx, 0.25f);
  y = p()->at_y;
  for (int i = 0; i < 4; ++i) nk_widget(&r, g.ctx);
  EXPECT_FLOAT_EQ(p()->at_y, y) << "two columns: every widget stays in the row";
  // The index is still 1 after four widgets, so it never reaches the column count of 2; filled is
  // what grows, 4 * 0.25 = 1.
  EXPECT_EQ(p()->row.index, 1);
  EXPECT_FLOAT_EQ(p()->row.filled, 1.0f);
  nk_layout_row_push(g.ctx, 0.5f);
  EXPECT_FLOAT_EQ(p()->row.item_width, 0.25f) << "a push past 1 is ignored";
}

TEST_F(Rows, RatioArraysShareWhatIsLeft) {
  static const float a[] = {0.2f, -1, -1};
  nk_layout_row(g.ctx, NK_DYNAMIC, 10, 3, a);
  EXPECT_FLOAT_EQ(p()->row.item_width, 0.4f);
  static const float b[] = {0.7f, 0.5f, -1};
  nk_layout_row(g.ctx, NK_DYNAMIC, 10, 3, b);
  EXPECT_FLOAT_EQ(p()->row.item_width, 0.0f);
}

// Of 300 the static column takes 100 and the other two share 200 evenly. Of 200 an even share
// would be 50, below the variable column's minimum of 60, so it keeps 60 and the dynamic one gets
// the remaining 40.
TEST_F(Rows, TemplatesResolveVariableAndDynamicColumns) {
  struct {
    float usable;
    float dynamic_w, variable_w;
  } cases[] = {{300, 100, 100}, {200, 40, 60}};
  for (auto& c : cases) {
    nk_layout_row_template_begin(g.ctx, 10);
    nk_layout_row_template_push_static(g.ctx, 100);
    nk_layout_row_template_push_dynamic(g.ctx);
    nk_layout_row_template_push_variable(g.ctx, 60);
    // usable = bounds.w - 2 * padding.x - 2 * spacing.x
    float saved = p()->bounds.w;
    // The widths are resolved in template_end, so the panel is given the wanted width just for
    // that call.
    p()->bounds.w = c.usable + 8 + 8;
    nk_layout_row_template_end(g.ctx);
    p()->bounds.w = saved;
    EXPECT_FLOAT_EQ(p()->row.templates[0], 100);
    EXPECT_FLOAT_EQ(p()->row.templates[1], c.dynamic_w) << c.usable;
    EXPECT_FLOAT_EQ(p()->row.templates[2], c.variable_w) << c.usable;
  }
  nk_layout_row_template_begin(g.ctx, 10);
  for (int i = 0; i < 20; ++i) nk_layout_row_template_push_static(g.ctx, 1);
  // Pushes after the sixteenth add no column.
  EXPECT_EQ(p()->row.columns, 16);
}

TEST_F(Rows, SpacingBeginsRowsAndKeepsTheRemainder) {
  nk_layout_row_dynamic(g.ctx, 20, 3);
  struct nk_rect r;
  nk_widget(&r, g.ctx);
  float y = p()->at_y;
  nk_spacing(g.ctx, 5);
  // Index 1 plus 5 is 6: with 3 columns that is 2 rows and a remainder of 0.
  EXPECT_FLOAT_EQ(p()->at_y, y + 2 * 24);
  EXPECT_EQ(p()->row.index, 0);
}

// 1 + INT_MAX is held at INT_MAX, which divides by the column count into one row and index 0; the
// unbounded sum would leave index 1. INT_MIN gives a negative row count, and no row is begun.
TEST_F(Rows, SpacingAtTheIntLimits) {
  // After one widget of a row of INT_MAX columns the row index is 1; the
  // spacing is added to it without leaving the int range.
  struct {
    const char* what;
    int cols;
    int want_index;
    int want_rows;  // rows begun by the spacing
  } rows[] = {
      {"0", 0, 1, 0},
      {"-1", -1, 0, 0},
      {"INT_MAX: one row ends", INT_MAX, 0, 1},
      {"INT_MIN", INT_MIN, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    nk_layout_row_dynamic(g.ctx, 20, INT_MAX);
    struct nk_rect box;
    nk_widget(&box, g.ctx);
    ASSERT_EQ(p()->row.index, 1);
    const float y = p()->at_y;
    nk_spacing(g.ctx, r.cols);
    EXPECT_EQ(p()->row.index, r.want_index);
    EXPECT_FLOAT_EQ(p()->at_y, y + (float)r.want_rows * 24) << "a row of 20 and the spacing of 4";
  }
}

// Counts whose rows could not all be begun in any time, on rows of 1, 0 and
// -1 columns (INT_MIN by -1 columns used to be a division that traps): each
// call ends (in a child under a time limit) with the index and the row
// position the whole count gives.
TEST(Spacing, CountsOfBillionsOfRowsEnd) {
  struct Case {
    const char* what;
    int columns;
    bool row_begin;  // a row of kind 1, whose skipped rectangles are placed
    int cols;
    int want_index;
    // A double, since 2147483648 does not fit an int.
    double want_rows;
  } cases[] = {
      {"INT_MIN on -1 columns", -1, false, INT_MIN, 0, 2147483648.0},
      {"INT_MAX on 1 column", 1, false, INT_MAX, 0, 2147483647.0},
      {"INT_MAX on 0 columns, placed", 0, true, INT_MAX, INT_MAX, 2147483647.0},
      {"INT_MAX on -1 columns", -1, false, INT_MAX, 0, 0},
      {"7 on 0 columns, placed", 0, true, 7, 7, 7},
  };
  for (const Case& c : cases) {
    // The outcome comes back from the child as text, so the index and the row count are folded
    // into one string.
    std::string got = gui_test::bounded([&] {
      Gui g;
      nk_begin(g.ctx, "W", nk_rect(0, 0, 400, 1000), NK_WINDOW_NO_SCROLLBAR);
      if (c.row_begin)
        nk_layout_row_begin(g.ctx, NK_STATIC, 20, c.columns);
      else
        nk_layout_row_dynamic(g.ctx, 20, c.columns);
      // Read after the row is begun, so that only the rows begun by the spacing are counted.
      const float y = g.panel()->at_y;
      nk_spacing(g.ctx, c.cols);
      const double rows = (g.panel()->at_y - y) / 24.0;  // a row of 20 and the spacing of 4
      // at_y is a float: near 24 * 2^31 its steps are 4096 wide, so the count is compared within
      // 0.1 %. For an expected 0 the tolerance is 0 too. On a mismatch the string holds the
      // measured count.
      std::string r = std::to_string(g.panel()->row.index) + " " +
                      (std::fabs(rows - c.want_rows) <= c.want_rows * 1e-3 ? "rows as counted"
                                                                           : std::to_string(rows) + " rows");
      nk_end(g.ctx);
      return r;
    });
    EXPECT_EQ(got, std::to_string(c.want_index) + " rows as counted") << c.what;
  }
}

TEST_F(Rows, StaticSpaceItemAtAnOffset) {
  nk_layout_space_begin(g.ctx, NK_STATIC, 50, 4);
  p()->at_x = 100;
  p()->at_y = 200;
  g.ctx->current->scrollbar.x = 5;
  g.ctx->current->scrollbar.y = 7;
  // Cleared so that the item alone decides the maximum.
  p()->max_x = 0;
  nk_layout_space_push(g.ctx, nk_rect(10, 20, 30, 40));
  struct nk_rect r;
  nk_widget(&r, g.ctx);
  // Screen position = cursor + item - scroll: 100 + 10 - 5 and 200 + 20 - 7.
  expect_rect(r, 105, 213, 30, 40);
  // The right edge is taken without the scroll offset: 100 + 10 + 30.
  EXPECT_FLOAT_EQ(p()->max_x, 140);
  // The conversions use the same rule.
  expect_rect(nk_layout_space_rect_to_screen(g.ctx, nk_rect(10, 20, 30, 40)), 105, 213, 30, 40);
  // The inverse adds the scroll back and subtracts the cursor: 105 - 100 + 5 = 10.
  expect_rect(nk_layout_space_rect_to_local(g.ctx, nk_rect(105, 213, 30, 40)), 10, 20, 30, 40);
  struct nk_vec2 s = nk_layout_space_to_screen(g.ctx, nk_vec2(1, 2));
  EXPECT_FLOAT_EQ(s.x, 96);
  EXPECT_FLOAT_EQ(s.y, 195);
  nk_layout_space_end(g.ctx);
  expect_rect(p()->row.item, 0, 0, 0, 0);
  g.ctx->current->scrollbar.x = g.ctx->current->scrollbar.y = 0;
}

// Ratios scale by the panel width and by the row height including its spacing, 46 + 4 = 50. So x
// is 0.5 * 300 = 150, y is 0.5 * 50 = 25 and the size is 75 by 50, with the scroll of 3 and 2
// subtracted from the position.
TEST_F(Rows, DynamicSpaceItemInRatios) {
  nk_layout_space_begin(g.ctx, NK_DYNAMIC, 46, 1);
  p()->bounds.w = 300;
  g.ctx->current->scrollbar.x = 3;
  g.ctx->current->scrollbar.y = 2;
  nk_layout_space_push(g.ctx, nk_rect(0.5f, 0.5f, 0.25f, 1));
  struct nk_rect r;
  nk_widget(&r, g.ctx);
  expect_rect(r, p()->at_x + 150 - 3, p()->at_y + 25 - 2, 75, 50);
  g.ctx->current->scrollbar.x = g.ctx->current->scrollbar.y = 0;
}

TEST_F(Rows, SpaceOfOneWidgetBeginsARowBeforeEachLaterOne) {
  nk_layout_space_begin(g.ctx, NK_STATIC, 0, 1);
  nk_layout_set_min_row_height(g.ctx, 0);
  float y = p()->at_y;
  // The first row's height, which is how far the second widget's new row moves at_y.
  float h = p()->row.height;
  struct nk_rect r;
  nk_layout_space_push(g.ctx, nk_rect(0, 0, 10, 10));
  nk_widget(&r, g.ctx);
  EXPECT_FLOAT_EQ(p()->at_y, y);
  nk_layout_space_push(g.ctx, nk_rect(0, 0, 10, 10));
  nk_widget(&r, g.ctx);
  EXPECT_FLOAT_EQ(p()->at_y, y + h);
  EXPECT_FLOAT_EQ(r.y, y + h);
}

TEST_F(Rows, WidgetKeepsFractionsAndTestsTruncatedCopies) {
  // Room for 8 widgets keeps the four pushes below in one row, so ax and ay stay valid.
  nk_layout_space_begin(g.ctx, NK_STATIC, 50, 8);
  float ax = p()->at_x, ay = p()->at_y;
  struct {
    const char* what;
    float clip_x;
    int pointer_x;
    nk_widget_layout_states state;
  } cases[] = {
      {"right edge trunc(10.7) + trunc(5.6) = 15 touches clip 15.9", 15.9f, 12, NK_WIDGET_ROM},
      {"clip 16.2 truncates to 16, past the right edge 15", 16.2f, 12, NK_WIDGET_INVALID},
      {"pointer inside the visible part", 0, 12, NK_WIDGET_VALID},
      {"pointer on the visible part's right edge", 0, 15, NK_WIDGET_ROM},
  };
  struct nk_rect saved = p()->clip;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    p()->clip = nk_rect(c.clip_x, 0, 300, 1000);
    // ay + 5 lies within the item's height, from 2.5 to 12.75 below ay, so the x position alone
    // decides the state.
    g.ctx->input.mouse.pos = nk_vec2((float)c.pointer_x, ay + 5);
    nk_layout_space_push(g.ctx, nk_rect(10.7f - ax, 2.5f, 5.6f, 10.25f));
    struct nk_rect r;
    EXPECT_EQ(nk_widget(&r, g.ctx), c.state);
    // The full fractional rectangle is returned in every case, even for NK_WIDGET_INVALID. The
    // expected x repeats the float arithmetic of the push instead of assuming that it gives back
    // 10.7 exactly.
    expect_rect(r, ax + (10.7f - ax), ay + 2.5f, 5.6f, 10.25f);
  }
  p()->clip = saved;
}

TEST_F(Rows, NextWidgetQueriesPeekWithoutAllocating) {
  nk_layout_row_dynamic(g.ctx, 20, 2);
  struct nk_rect peek = nk_widget_bounds(g.ctx);
  // Read between the peek and the allocation: still 0, so the peek used up no column.
  int index = p()->row.index;
  struct nk_rect r;
  nk_widget(&r, g.ctx);
  expect_rect(peek, r.x, r.y, r.w, r.h);
  EXPECT_EQ(index, 0);
  // The gap between columns is 4, so 10 past the first widget is 6 into the second, the one the
  // hover query asks about.
  g.ctx->input.mouse.pos = nk_vec2(r.x + r.w + 10, r.y + 1);
  EXPECT_EQ(nk_widget_is_hovered(g.ctx), 1);
  g.ctx->active = nullptr;
  EXPECT_EQ(nk_widget_is_hovered(g.ctx), 0) << "only in the active window";
  g.ctx->active = g.ctx->current;
}

TEST(Layout, NothingWithoutAWindow) {
  Gui g;
  struct nk_rect r = nk_rect(1, 2, 3, 4);
  EXPECT_EQ(nk_widget(&r, g.ctx), NK_WIDGET_INVALID);
  // The caller's rectangle is left untouched when there is no window.
  expect_rect(r, 1, 2, 3, 4);
  nk_layout_row_dynamic(g.ctx, 10, 1);
  expect_rect(nk_layout_space_bounds(g.ctx), 0, 0, 0, 0);
  EXPECT_EQ(nk_layout_ratio_from_pixel(g.ctx, 10), 0.0f);
}

// The wheel scrolls down to the end of the content, 4 + 92.9 + 4 - 100 = 0.9, which truncates to
// 0; with 93.9 it is 1.9 and gives 1. Rounding would give 1 and 2.
TEST(Panel, WheelScrollTargetIsTruncated) {
  struct {
    float content;
    nk_uint offset;
  } cases[] = {{92.9f, 0}, {93.9f, 1}};
  for (auto& c : cases) {
    Gui g;
    // Body 100 high: 110 less the 10-unit footer.
    g.wheel(50, 50, -1);
    nk_begin(g.ctx, "W", nk_rect(0, 0, 200, 110), 0);
    nk_layout_row_dynamic(g.ctx, c.content, 1);  // at_y ends 4 + content + 4 below the top
    struct nk_rect r;
    nk_widget(&r, g.ctx);
    // The offset is read after nk_end, when the content height is known, so the window is
    // remembered here.
    nk_window* win = g.ctx->current;
    nk_end(g.ctx);
    EXPECT_EQ(win->scrollbar.y, c.offset) << c.content;
  }
}

}  // namespace
