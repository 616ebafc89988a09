// The layout containers: column stacking with margins, spacing, offsets
// and the alignment codes; rows of columns; vertical stacks; two columns;
// a caption above a widget.
#include <gtest/gtest.h>

#include "ui/ui_frame_fixture.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/core.h"
#include "ui/widgets/label.h"

namespace {

// Fills containers with plain widgets of known size and checks the numbers they keep: the
// children's rectangles, the cursor where the next item goes, and the container's own size. Layout
// happens inside the add calls, so most tests need no frame, and one draws to see the result on
// screen. Widgets come from the autorelease pool, which the fixture drains after each test.
ui_widget* box(f32 w, f32 h) {
  ui_widget* b = ui_widget::create();
  b->rect = {0, 0, w, h};
  return b;
}

class containers : public ::testing::Test {
 protected:
  // Frees the widgets a test did not retain. A test that retains one has to release it itself.
  void TearDown() override { ui_drain_autorelease_pool(); }
};

// The five numbers are left, top, right and bottom margin, then spacing. An empty column is just
// its margins, 40 x 60. The first item starts at y 20 and moves the cursor to 20 + 100 + 5 = 125,
// the second moves it to 125 + 50 + 5 = 180. The cursor includes spacing after the last item, but
// the height counts it only between items.
TEST_F(containers, column_stacks_with_margins_and_spacing) {
  ui_col_container_widget* c = ui_col_container_widget::create({10, 20, 30, 40, 5}, 0);
  EXPECT_FLOAT_EQ(c->rect.w, 40);
  EXPECT_FLOAT_EQ(c->rect.h, 60);
  ui_widget* a = box(70, 100);
  ui_widget* b = box(20, 50);
  c->add(a, {}, 0);
  c->add(b, {}, 0);
  EXPECT_FLOAT_EQ(a->rect.x, 10);
  EXPECT_FLOAT_EQ(a->rect.y, 20);
  EXPECT_FLOAT_EQ(b->rect.y, 125);
  EXPECT_FLOAT_EQ(c->cursor.y, 180);
  EXPECT_FLOAT_EQ(c->rect.h, 60 + 100 + 5 + 50);
  EXPECT_FLOAT_EQ(c->rect.w, 10 + 30 + 70);
  ASSERT_EQ(c->children.size(), 2u);
  EXPECT_EQ(a->refcount, 2);  // the pool's and the column's
  EXPECT_EQ(a->parent, c);
}

// The code modulo 3 picks the side: 0 starts at the left and top margins, 1 is centred and starts
// at 0, 0, and 2 starts at minus the right margin, because its items hang from the right edge.
TEST_F(containers, column_cursor_starts_by_default_alignment) {
  const struct {
    i32 alignment;
    f32 x, y;
  } rows[] = {{0, 10, 20}, {3, 10, 20},  {6, 10, 20},  {1, 0, 0},   {4, 0, 0},
              {7, 0, 0},   {2, -30, 20}, {5, -30, 20}, {8, -30, 20}};
  for (const auto& r : rows) {
    ui_col_container_widget* c = ui_col_container_widget::create({10, 20, 30, 40, 5}, r.alignment);
    EXPECT_FLOAT_EQ(c->cursor.x, r.x) << r.alignment;
    EXPECT_FLOAT_EQ(c->cursor.y, r.y) << r.alignment;
  }
}

// Codes 0 to 8 split in two: modulo 3 gives the horizontal anchor and pivot (0, 0.5, 1), and
// division by 3 gives the vertical pivot (0, 1, 0.5). Code 5 is 2 and 1, hence anchor 1, 0 and
// pivot 1, 1. The vertical anchor stays 0 because items are placed from the top. Code 9 takes the
// column's default.
TEST_F(containers, column_alignment_codes) {
  const struct {
    i32 column_default, code;
    struct nk_vec2 anchor, pivot;
  } rows[] = {
      {0, 0, {0, 0}, {0, 0}},
      {0, 1, {0.5f, 0}, {0.5f, 0}},
      {0, 2, {1, 0}, {1, 0}},
      {0, 3, {0, 0}, {0, 1}},
      {0, 4, {0.5f, 0}, {0.5f, 1}},
      {0, 5, {1, 0}, {1, 1}},
      {0, 6, {0, 0}, {0, 0.5f}},
      {0, 7, {0.5f, 0}, {0.5f, 0.5f}},
      {0, 8, {1, 0}, {1, 0.5f}},
      {2, 9, {1, 0}, {1, 0}},
      {7, 9, {0.5f, 0}, {0.5f, 0.5f}},
      // Other codes leave what the item had.
      {0, 10, {0.25f, 0.75f}, {0.125f, 0.375f}},
      {0, -1, {0.25f, 0.75f}, {0.125f, 0.375f}},
  };
  for (const auto& r : rows) {
    ui_col_container_widget* c = ui_col_container_widget::create({}, r.column_default);
    ui_widget* item = box(10, 10);
    // Values that no code produces, so an untouched item can be told from an overwritten one.
    item->anchor = {0.25f, 0.75f};
    item->pivot = {0.125f, 0.375f};
    c->add(item, {}, r.code);
    EXPECT_FLOAT_EQ(item->anchor.x, r.anchor.x) << r.code;
    EXPECT_FLOAT_EQ(item->anchor.y, r.anchor.y) << r.code;
    EXPECT_FLOAT_EQ(item->pivot.x, r.pivot.x) << r.code;
    EXPECT_FLOAT_EQ(item->pivot.y, r.pivot.y) << r.code;
  }
}

// The second item is pushed down by 30, from 20 to 50, in both rows. With advance the cursor
// follows, 20 + 30 + 20 + 10 = 80, and the height includes the 30. Without it the cursor goes on
// as if there were no offset, 20 + 20 + 10 = 50, so the third item starts level with the second.
TEST_F(containers, column_offsets_with_and_without_advance) {
  const struct {
    const char* name;
    u8 advance;
    f32 third_y, height;
  } rows[] = {
      {"advance", 1, 80, 10 + (10 + 30 + 20) + (10 + 10)},
      {"this item only", 0, 50, 10 + (10 + 20) + (10 + 10)},
  };
  for (const auto& r : rows) {
    ui_col_container_widget* c = ui_col_container_widget::create({0, 0, 0, 0, 10}, 0);
    ui_widget* items[3] = {box(5, 10), box(5, 20), box(5, 10)};
    c->add(items[0], {}, 0);
    c->add(items[1], {0, 30, r.advance}, 0);
    c->add(items[2], {}, 0);
    EXPECT_FLOAT_EQ(items[1]->rect.y, 20 + 30) << r.name;
    EXPECT_FLOAT_EQ(items[2]->rect.y, r.third_y) << r.name;
    EXPECT_FLOAT_EQ(c->rect.h, r.height) << r.name;
  }
}

// The column must count what is seen, 50 x 20, and not the item's own 100 x 40.
TEST_F(containers, column_uses_scaled_sizes) {
  ui_col_container_widget* c = ui_col_container_widget::create({1, 2, 3, 4, 5}, 0);
  ui_widget* item = box(100, 40);
  item->scale = 0.5f;
  c->add(item, {}, 0);
  EXPECT_FLOAT_EQ(c->rect.w, 1 + 3 + 50);
  EXPECT_FLOAT_EQ(c->rect.h, 6 + 20);
  EXPECT_FLOAT_EQ(c->cursor.y, 2 + 20 + 5);
}

TEST_F(containers, multi_column_places_columns_left_to_right) {
  ui_multi_col_container_widget* m = ui_multi_col_container_widget::create(3);
  ASSERT_EQ(m->columns.size(), 3u);
  EXPECT_EQ(m->children.size(), 3u);
  EXPECT_FLOAT_EQ(m->rect.w, 0);
  // Each add returns the container's new total width, here 100, then 150, then 170. A column's x
  // is the sum of the widths before it, and the height is that of the tallest column.
  EXPECT_FLOAT_EQ(m->add(0, box(100, 30), {}, 0), 100);
  EXPECT_FLOAT_EQ(m->add(1, box(50, 80), {}, 0), 150);
  EXPECT_FLOAT_EQ(m->add(2, box(20, 10), {}, 0), 170);
  EXPECT_FLOAT_EQ(m->columns[0]->rect.x, 0);
  EXPECT_FLOAT_EQ(m->columns[1]->rect.x, 100);
  EXPECT_FLOAT_EQ(m->columns[2]->rect.x, 150);
  EXPECT_FLOAT_EQ(m->rect.h, 80);
  // Out of range: nothing.
  EXPECT_FLOAT_EQ(m->add(3, box(20, 10), {}, 0), 170);
  // A bad index is refused on both sides of the range, and the current width comes back unchanged.
  EXPECT_FLOAT_EQ(m->add(-1, box(20, 10), {}, 0), 170);
}

TEST_F(containers, multi_column_equal_widths) {
  ui_multi_col_container_widget* m = ui_multi_col_container_widget::create(2);
  m->equal_widths = 1;
  m->add(0, box(100, 30), {}, 0);
  // Both columns take the widest one's 100, although this item is only 40 wide, so the total is
  // 200.
  EXPECT_FLOAT_EQ(m->add(1, box(40, 30), {}, 0), 200);
  EXPECT_FLOAT_EQ(m->columns[1]->rect.w, 100);
  EXPECT_FLOAT_EQ(m->columns[1]->rect.x, 100);
}

// The last argument says whether the column's spacing is added too: 12 + 4 = 16, then 6 alone, 22
// together. The height stays 30, so a gap at the end does not enlarge the container.
TEST_F(containers, multi_column_space_moves_cursor_not_height) {
  ui_multi_col_container_widget* m = ui_multi_col_container_widget::create(2);
  m->columns[0]->spacing = 4;
  m->add(0, box(10, 30), {}, 0);
  const f32 cursor = m->columns[0]->cursor.y;
  m->add_space(0, {0, 12, 0}, true);
  EXPECT_FLOAT_EQ(m->columns[0]->cursor.y, cursor + 12 + 4);
  m->add_space(0, {0, 6, 0}, false);
  EXPECT_FLOAT_EQ(m->columns[0]->cursor.y, cursor + 22);
  EXPECT_FLOAT_EQ(m->columns[0]->rect.h, 30);
  EXPECT_FLOAT_EQ(m->rect.h, 30);
}

// Spacing surrounds the children: n of them have n + 1 gaps, so an empty stack is one gap high and
// two children make three. The alignment given to create is the default for anchor and pivot, and
// the longer add overrides it for one child.
TEST_F(containers, vertical_stack_spacing_around_children) {
  ui_widget_vertical_container* v = ui_widget_vertical_container::create(13.333f, 0.5f, 0);
  EXPECT_FLOAT_EQ(v->rect.h, 13.333f);
  ui_widget* a = box(60, 40);
  ui_widget* b = box(90, 40);
  v->add(a);
  v->add(b, 1, 0);
  EXPECT_FLOAT_EQ(v->rect.h, 13.333f * 3 + 80);
  EXPECT_FLOAT_EQ(v->rect.w, 90);
  EXPECT_FLOAT_EQ(a->rect.y, 13.333f);
  EXPECT_FLOAT_EQ(b->rect.y, 13.333f * 2 + 40);
  EXPECT_FLOAT_EQ(a->anchor.x, 0.5f);
  EXPECT_FLOAT_EQ(a->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(b->anchor.x, 1);
  EXPECT_FLOAT_EQ(b->pivot.x, 1);
}

TEST_F(containers, two_columns_with_equal_widths) {
  ui_widget_two_columns_container* t = ui_widget_two_columns_container::create(24, 0);
  EXPECT_FLOAT_EQ(t->rect.w, 24);
  // The columns know their parent but are not in its children list, so code that walks the
  // children does not find them.
  EXPECT_TRUE(t->children.empty());
  EXPECT_EQ(t->left_column->parent, t);
  t->equal_widths = 1;
  t->set_column(true, box(200, 30));
  const f32 w = t->set_column(false, box(300, 50));
  EXPECT_FLOAT_EQ(t->left_column->rect.w, 300);
  EXPECT_FLOAT_EQ(t->right_column->rect.w, 300);
  // Both columns grow to the wider 300, plus the gap of 24 given to create.
  EXPECT_FLOAT_EQ(w, 24 + 600);
  EXPECT_FLOAT_EQ(t->rect.h, 50);
  EXPECT_FLOAT_EQ(t->right_column->anchor.x, 1);
  EXPECT_FLOAT_EQ(t->right_column->pivot.x, 1);
  EXPECT_TRUE(t->children.empty());
}

// Since the children list stays empty, the container has to draw the columns itself, and this
// frame shows that it does.
TEST_F(containers, two_columns_draw_their_columns) {
  gui_frame gui;
  ui_widget_two_columns_container* t = ui_widget_two_columns_container::create(10, 0);
  ui_rect_fill* left = ui_rect_fill::create({0, 0, 30, 20});
  ui_rect_fill* right = ui_rect_fill::create({0, 0, 40, 20});
  t->set_column(true, left);
  t->set_column(false, right);
  ui_retain(t);
  const auto fills = gui_frame::of_type(gui.frame(t), NK_COMMAND_RECT_FILLED);
  ASSERT_EQ(fills.size(), 2u);
  // The right column hangs from the container's right edge (10 + 30 + 40
  // wide).
  EXPECT_EQ(fills[0].as<nk_command_rect_filled>().x, 0);
  EXPECT_EQ(fills[1].as<nk_command_rect_filled>().x, 40);
  ui_release(t);
}

TEST_F(containers, labelled_widget_caption_above_widget) {
  ui_widget* w = box(200, 60);
  w->rect.x = 3;
  ui_labelled_widget* l = ui_labelled_widget::create("Volume", w, 40, 0.5f, 12);
  EXPECT_FLOAT_EQ(l->rect.w, 200);
  EXPECT_FLOAT_EQ(l->rect.h, 100);
  EXPECT_FLOAT_EQ(w->rect.y, 40);
  // The indent is added to the x the widget already had, 3 + 12.
  EXPECT_FLOAT_EQ(w->rect.x, 15);
  EXPECT_FLOAT_EQ(l->caption->max_size.x, 200);
  EXPECT_FLOAT_EQ(l->caption->max_size.y, 40);
  EXPECT_FLOAT_EQ(l->caption->scale, 0.5f);
  ASSERT_EQ(l->children.size(), 2u);
  EXPECT_EQ(l->children[0], w);
  EXPECT_EQ(l->children[1], l->caption);

  ui_labelled_widget* alone = ui_labelled_widget::create("Alone", nullptr, 40, 1, 0);
  // With no widget to take a width from, the caption falls back to 394, while the container itself
  // stays 0 x 0.
  EXPECT_FLOAT_EQ(alone->caption->max_size.x, 394);
  EXPECT_FLOAT_EQ(alone->caption->rect.w, 394);
  EXPECT_FLOAT_EQ(alone->rect.w, 0);
  EXPECT_FLOAT_EQ(alone->rect.h, 0);
  EXPECT_EQ(alone->children.size(), 1u);
}

}  // namespace
