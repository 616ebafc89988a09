// Widgets: button behaviour, button cores and front ends, symbols, text
// and labels with and without a font, images, sliders, progress; and the
// steady frame that allocates nothing.
#include <gtest/gtest.h>

#include "gui_context.h"
#include "menu_frame.h"

namespace {

using gui_test::Gui;

// Builds the input of one frame by hand. The memset leaves the other buttons and the keys up, so a
// case depends on nothing but these arguments. clicked counts the button's transitions in the
// frame: down 0 with clicked 1 is a release in this frame, down 0 with clicked 0 a button that was
// already up.
nk_input pointer_input(struct nk_vec2 press, struct nk_vec2 pos, struct nk_vec2 prev, int down,
                       nk_uint clicked) {
  nk_input in;
  memset(&in, 0, sizeof in);
  in.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = press;
  in.mouse.buttons[NK_BUTTON_LEFT].down = down;
  in.mouse.buttons[NK_BUTTON_LEFT].clicked = clicked;
  in.mouse.pos = pos;
  in.mouse.prev = prev;
  return in;
}

// A default button fires on the release, if the press and the pointer are both inside; a repeater
// fires while held, under the same two conditions. LEFT is expected wherever prev lies inside,
// even if the pointer is still there, and ENTERED only when the pointer is inside and prev was
// not.
TEST(ButtonBehavior, PressAndReleaseInsideOrOutside) {
  // The rect covers x 10 up to but not including 30, so the last case's pointer at x 30 is already
  // outside.
  const struct nk_rect r = nk_rect(10, 10, 20, 20);
  const struct nk_vec2 in = nk_vec2(15, 15), out = nk_vec2(40, 15);
  struct {
    const char* what;
    struct nk_vec2 press, pos, prev;
    int down;
    nk_uint clicked;
    nk_button_behavior_kind kind;
    int fires;
    nk_flags state;
  } cases[] = {
      {"press and release inside", in, in, in, 0, 1, NK_BUTTON_DEFAULT, 1,
       NK_WIDGET_STATE_HOVERED | NK_WIDGET_STATE_LEFT},
      {"release outside after a press inside", in, out, in, 0, 1, NK_BUTTON_DEFAULT, 0,
       NK_WIDGET_STATE_INACTIVE | NK_WIDGET_STATE_LEFT},
      {"release inside after a press outside", out, in, in, 0, 1, NK_BUTTON_DEFAULT, 0,
       NK_WIDGET_STATE_HOVERED | NK_WIDGET_STATE_LEFT},
      {"held inside, default", in, in, in, 1, 1, NK_BUTTON_DEFAULT, 0,
       NK_WIDGET_STATE_ACTIVE | NK_WIDGET_STATE_LEFT},
      {"held inside, repeater", in, in, in, 1, 0, NK_BUTTON_REPEATER, 1,
       NK_WIDGET_STATE_ACTIVE | NK_WIDGET_STATE_LEFT},
      {"repeater with the pointer outside", in, out, out, 1, 0, NK_BUTTON_REPEATER, 0,
       NK_WIDGET_STATE_INACTIVE},
      {"repeater pressed outside", out, in, in, 1, 0, NK_BUTTON_REPEATER, 0,
       NK_WIDGET_STATE_ACTIVE | NK_WIDGET_STATE_LEFT},
      {"pointer arrives: entered", out, in, out, 0, 0, NK_BUTTON_DEFAULT, 0,
       NK_WIDGET_STATE_HOVERED | NK_WIDGET_STATE_ENTERED},
      {"right edge is outside", in, nk_vec2(30, 15), nk_vec2(30, 15), 0, 1, NK_BUTTON_DEFAULT, 0,
       NK_WIDGET_STATE_INACTIVE},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    nk_input input = pointer_input(c.press, c.pos, c.prev, c.down, c.clicked);
    // Starting from 0, the expected flags can come from this call alone.
    nk_flags state = 0;
    EXPECT_EQ(nk_button_behavior(&state, r, &input, c.kind), c.fires);
    EXPECT_EQ(state, c.state);
  }
  // Without input the state is still reset: INACTIVE is set, while the MODIFIED bit that was there
  // before the call survives.
  nk_flags state = NK_WIDGET_STATE_MODIFIED;
  EXPECT_EQ(nk_button_behavior(&state, r, nullptr, NK_BUTTON_DEFAULT), 0);
  EXPECT_EQ(state, (nk_flags)(NK_WIDGET_STATE_INACTIVE | NK_WIDGET_STATE_MODIFIED));
}

// A command buffer that writes straight into the context's memory, with no window around it, so it
// holds only what the test draws. The null rect is Nuklear's huge default clip area: clipping is
// on but removes nothing at these coordinates.
struct Canvas {
  Gui g{gui_test::fake_font()};
  nk_command_buffer out{};
  Canvas() {
    out.base = &g.ctx->memory;
    out.use_clipping = NK_CLIPPING_ON;
    out.clip = nk_get_null_rect();
  }
  template <typename T>
  std::vector<const T*> get(nk_command_type t) {
    return gui_test::records<T>(&out, t);
  }
};

// The pointer at x 7 is left of the button's edge at 10, but inside the area widened by 4, which
// begins at 6. The click therefore fires, while the background is still drawn at x 10 and 20 wide.
TEST(Button, TouchPaddingWidensOnlyTheHitArea) {
  Canvas c;
  nk_style_button style = c.g.ctx->style.button;
  style.touch_padding = nk_vec2(4, 4);
  const struct nk_rect r = nk_rect(10, 10, 20, 20);
  nk_input input = pointer_input(nk_vec2(7, 15), nk_vec2(7, 15), nk_vec2(7, 15), 0, 1);
  nk_flags state = 0;
  EXPECT_EQ(nk_do_button_image(&state, &c.out, r, nk_image_id(3), NK_BUTTON_DEFAULT, &style, &input), 1);
  auto fills = c.get<nk_command_rect_filled>(NK_COMMAND_RECT_FILLED);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->x, 10);
  EXPECT_EQ(fills[0]->w, 20);
}

TEST(Button, FrontEndTakesInputOnlyOverTheWidget) {
  Gui g;
  nk_flags state = 0;
  // Runs one whole frame. The context lives on between calls, so a press in one frame and the
  // release in the next form a click. The widget state is copied before the frame is closed and
  // cleared.
  auto frame = [&](int x, int y, int down) {
    g.input(x, y, down);
    nk_begin(g.ctx, "W", nk_rect(0, 0, 200, 200), NK_WINDOW_NO_SCROLLBAR);
    nk_layout_space_begin(g.ctx, NK_STATIC, 0, 1);
    nk_layout_space_push(g.ctx, nk_rect(10, 10, 50, 20));
    int fired = nk_button_image(g.ctx, nk_image_id(1));
    state = g.ctx->last_widget_state;
    nk_end(g.ctx);
    nk_clear(g.ctx);
    return fired;
  };
  frame(30, 20, 0);
  frame(30, 20, 1);
  EXPECT_EQ(frame(30, 20, 0), 1) << "press and release over it";
  frame(30, 20, 1);
  EXPECT_EQ(frame(150, 20, 0), 0) << "released elsewhere";
  // The pointer was over the button in the previous frame, so the button core, given the input,
  // would add LEFT as in the "release outside" case of ButtonBehavior. Plain INACTIVE shows that
  // the front end passed no input on.
  EXPECT_EQ(state, (nk_flags)NK_WIDGET_STATE_INACTIVE) << "read-only widget: the state without input";
  // The last press was inside the button and the pointer is back over it, but the button went up a
  // frame ago; a position alone must not fire.
  EXPECT_EQ(frame(30, 20, 0), 0) << "no transition this frame";
}

TEST(Button, TextAndSymbolCoresNeedAFont) {
  Gui g;
  nk_command_buffer out{};
  out.base = &g.ctx->memory;
  out.clip = nk_get_null_rect();
  nk_flags state = 0;
  // A draw command takes space in this memory, so an unchanged amount at the end proves that
  // neither core drew anything before it gave up for lack of a font.
  nk_size before = g.ctx->memory.allocated;
  EXPECT_EQ(nk_do_button_text(&state, &out, nk_rect(0, 0, 10, 10), "a", 1, NK_TEXT_CENTERED,
                              NK_BUTTON_DEFAULT, &g.ctx->style.button, &g.ctx->input, nullptr),
            0);
  EXPECT_EQ(nk_do_button_symbol(&state, &out, nk_rect(0, 0, 10, 10), NK_SYMBOL_X, NK_BUTTON_DEFAULT,
                                &g.ctx->style.button, &g.ctx->input, nullptr),
            0);
  EXPECT_EQ(g.ctx->memory.allocated, before);
}

// Pushing saves the behaviour in force and sets the new one. The ninth push fails and must leave
// the current behaviour alone, or the pops would no longer match it.
TEST(Button, BehaviourStackHoldsEight) {
  Gui g;
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ(nk_button_push_behavior(g.ctx, i % 2 ? NK_BUTTON_DEFAULT : NK_BUTTON_REPEATER), 1);
  EXPECT_EQ(g.ctx->button_behavior, NK_BUTTON_DEFAULT);
  EXPECT_EQ(nk_button_push_behavior(g.ctx, NK_BUTTON_REPEATER), 0);
  EXPECT_EQ(g.ctx->button_behavior, NK_BUTTON_DEFAULT);
  std::vector<int> restored;
  while (nk_button_pop_behavior(g.ctx)) restored.push_back(g.ctx->button_behavior);
  // Each pop brings back what was in force before the matching push: the eighth push replaced a
  // repeater (1), the first the initial default (0). The loop ends because popping an empty stack
  // returns 0.
  EXPECT_EQ(restored, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST(Symbol, RingAndUnknownKinds) {
  Canvas c;
  // A ring is a disc with a smaller one in the background colour on top. In a rect 1 wide a border
  // of 1 leaves nothing for the inner disc, so just one is recorded.
  nk_draw_symbol(&c.out, NK_SYMBOL_CIRCLE_OUTLINE, nk_rect(0, 0, 1, 1), nk_rgb(0, 0, 0), nk_rgb(9, 9, 9), 1,
                 nullptr);
  EXPECT_EQ(c.get<nk_command_circle_filled>(NK_COMMAND_CIRCLE_FILLED).size(), 1u);
  nk_size before = c.g.ctx->memory.allocated;
  nk_draw_symbol(&c.out, (nk_symbol_type)13, nk_rect(0, 0, 10, 10), nk_rgb(0, 0, 0), nk_rgb(9, 9, 9), 1,
                 nullptr);
  nk_draw_symbol(&c.out, NK_SYMBOL_X, nk_rect(0, 0, 10, 10), nk_rgb(0, 0, 0), nk_rgb(9, 9, 9), 1, nullptr);
  EXPECT_EQ(c.g.ctx->memory.allocated, before) << "unknown kind; a letter without a font";
  nk_draw_symbol(&c.out, NK_SYMBOL_TRIANGLE_DOWN, nk_rect(0, 0, 10, 8), nk_rgb(0, 0, 0), nk_rgb(9, 9, 9), 1,
                 nullptr);
  auto tri = c.get<nk_command_triangle_filled>(NK_COMMAND_TRIANGLE_FILLED);
  ASSERT_EQ(tri.size(), 1u);
  // The third corner is the tip: the middle of the width, 10 / 2, at the bottom edge, 8.
  EXPECT_EQ(tri[0]->c.x, 5);
  EXPECT_EQ(tri[0]->c.y, 8);
}

// The padding counts twice in a centred or right-aligned label: 10 + 4 is 14, and 14 + 4 is 18.
// Centred, it starts at 2 + (96 - 18) / 2 = 41; on the right at 100 - 18 = 82. A left label takes
// the whole width less its padding, 96. Without a horizontal bit nothing is drawn.
TEST(Text, AlignmentPlacesTheLabel) {
  struct {
    const char* what;
    nk_flags align;
    int records, x, w;
  } cases[] = {
      {"centred: width 10 + 2 x 2 padding, label 18 at 41", NK_TEXT_CENTERED, 1, 41, 18},
      {"right: x 82, w 18", NK_TEXT_RIGHT, 1, 82, 18},
      {"left", NK_TEXT_LEFT, 1, 2, 96},
      {"no horizontal bit", NK_TEXT_ALIGN_MIDDLE | NK_TEXT_ALIGN_BOTTOM, 0, 0, 0},
      {"no bits", 0, 0, 0, 0},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A fresh canvas for each case, so that the record count starts at zero.
    Canvas c;
    nk_text_style t = {nk_vec2(2, 0), nk_rgb(1, 1, 1), nk_rgb(200, 200, 200)};
    nk_widget_text(&c.out, nk_rect(0, 0, 100, 20), "a", 1, &t, k.align, gui_test::fake_font());
    auto texts = c.get<nk_command_text>(NK_COMMAND_TEXT);
    ASSERT_EQ((int)texts.size(), k.records);
    if (!k.records) continue;
    EXPECT_EQ(texts[0]->x, k.x);
    EXPECT_EQ(texts[0]->w, k.w);
    EXPECT_EQ(texts[0]->y, 5) << "middle: 20 / 2 - 10 / 2";
  }
}

TEST(Text, LabelsDoNothingWithoutAFont) {
  Gui g;
  nk_begin(g.ctx, "W", nk_rect(0, 0, 200, 200), NK_WINDOW_NO_SCROLLBAR);
  nk_layout_row_dynamic(g.ctx, 20, 4);
  nk_size before = g.ctx->memory.allocated;
  nk_label(g.ctx, "hello", NK_TEXT_LEFT);
  nk_label_wrap(g.ctx, "hello there");
  nk_value_int(g.ctx, "n", 3);
  EXPECT_EQ(g.ctx->memory.allocated, before);
  // The labels must not use up a layout slot either, or the widgets after them would shift. The
  // index is read before the button below, whose use of a slot is not tested.
  EXPECT_EQ(g.panel()->row.index, 0);
  EXPECT_EQ(nk_button_label(g.ctx, "ok"), 0);
  nk_end(g.ctx);
}

TEST(Text, ValuesAndWrappedLines) {
  Gui g(gui_test::fake_font());
  nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 300), NK_WINDOW_NO_SCROLLBAR);
  nk_window* win = g.ctx->current;
  nk_layout_row_dynamic(g.ctx, 20, 1);
  nk_value_color_hex(g.ctx, "c", nk_rgba(0x12, 0xAB, 0, 0xFF));
  nk_value_bool(g.ctx, "b", 2);
  nk_value_float(g.ctx, "f", 0.5f);
  // One and a half line boxes (10 each with padding 0): one line.
  nk_layout_row_dynamic(g.ctx, 15, 1);
  // The 50 characters at 10 units each need 500, more than the window's 300, so the text has a
  // second line; only the row's height keeps it from being drawn.
  nk_label_wrap(g.ctx, "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq");
  std::vector<std::string> texts;
  for (auto* t : gui_test::records<nk_command_text>(&win->buffer, NK_COMMAND_TEXT))
    texts.push_back(gui_test::text_of(t));
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "c: 12AB00FF");
  EXPECT_EQ(texts[1], "b: true");
  EXPECT_EQ(texts[2], "f: 0.500");
  EXPECT_EQ(texts[3].substr(0, 3), "aa ");
  nk_end(g.ctx);
}

TEST(Image, WidgetDrawsWhiteByDefaultAlsoWhenReadOnly) {
  Gui g;
  nk_begin(g.ctx, "W", nk_rect(0, 0, 300, 300), NK_WINDOW_NO_SCROLLBAR);
  nk_window* win = g.ctx->current;
  nk_layout_space_begin(g.ctx, NK_STATIC, 0, 2);
  nk_layout_space_push(g.ctx, nk_rect(10.25f, 20.5f, 30, 40));
  nk_image_widget(g.ctx, nk_image_id(5), nullptr);
  nk_color tint = nk_rgba(1, 2, 3, 4);
  nk_layout_space_push(g.ctx, nk_rect(0, 0, 30, 40));
  nk_image_widget(g.ctx, nk_image_id(6), &tint);
  auto images = gui_test::records<nk_command_image>(&win->buffer, NK_COMMAND_IMAGE);
  ASSERT_EQ(images.size(), 2u);
  // A null colour pointer stands for opaque white; the second image, given a pointer, takes the
  // tint. The 4 in the positions is the window's padding.
  EXPECT_EQ(images[0]->col.r, 255);
  EXPECT_EQ(images[0]->col.a, 255);
  EXPECT_FLOAT_EQ(images[0]->x, 4 + 10.25f) << "fractions kept";
  EXPECT_FLOAT_EQ(images[0]->y, 4 + 20.5f);
  EXPECT_EQ(images[1]->col.b, 3);
  nk_end(g.ctx);
}

// A slider 220 x 40 at the window's origin: padding 0, cursor 20 x 20, so
// the track runs from x 10, 200 wide.
struct Slider {
  Gui g;
  float value = 0, min = 0, max = 10, step = 1;
  int changed = 0;
  nk_flags state = 0;
  Slider() {
    g.ctx->style.window.padding = nk_vec2(0, 0);
    g.ctx->style.slider.padding = nk_vec2(0, 0);
    g.ctx->style.slider.cursor_size = nk_vec2(20, 20);
  }
  // One frame with the pointer at x, y. The value and the context carry over, so a series of calls
  // with down set is one continuous drag.
  float frame(int x, int y, int down) {
    g.input(x, y, down);
    nk_begin(g.ctx, "S", nk_rect(0, 0, 400, 300), NK_WINDOW_NO_SCROLLBAR);
    nk_layout_space_begin(g.ctx, NK_STATIC, 0, 1);
    nk_layout_space_push(g.ctx, nk_rect(0, 0, 220, 40));
    changed = nk_slider_float(g.ctx, min, &value, max, step);
    state = g.ctx->last_widget_state;
    nk_end(g.ctx);
    nk_clear(g.ctx);
    return value;
  }
  // The slider moves the stored press position along with its cursor, which is how a drag keeps
  // its hold; the tests read it back here.
  float clicked_x() const { return g.ctx->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos.x; }
  // Tests the single ACTIVED bit. The combined ACTIVE also contains MODIFIED, which HOVERED
  // shares, so a test against it would be true for a slider that is merely hovered.
  bool active() const { return (state & NK_WIDGET_STATE_ACTIVED) != 0; }
};

// Ten steps on 200 units make 20 units a step, measured from the cursor's centre, at x 10 for
// value 0, and cut to whole steps. A press at 95 is 85 away: 4.25 steps, so the value is 4 and the
// press position moves to 10 + 20 * 4 = 90.
TEST(SliderTest, PressOnTheTrackJumpsInWholeSteps) {
  struct {
    const char* what;
    int press_x;
    float value;
  } cases[] = {
      {"85 units: four steps", 95, 4},
      {"less than a step", 29, 0},
      {"2.9 steps", 68, 2},
      {"on the cursor", 12, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Slider s;
    EXPECT_FLOAT_EQ(s.frame(c.press_x, 20, 1), c.value);
    EXPECT_EQ(s.changed, c.value != 0);
    if (c.value != 0) {
      EXPECT_FLOAT_EQ(s.clicked_x(), 10 + 20 * c.value);
    }
  }
}

TEST(SliderTest, ReversedBoundsClamp) {
  Slider s;
  s.min = 10;
  s.max = 0;
  s.value = 15;
  // The pointer is off the slider, so only the clamp can change the value: the bounds are put in
  // order first, and 15 becomes 10.
  EXPECT_FLOAT_EQ(s.frame(300, 200, 0), 10);
  EXPECT_EQ(s.changed, 1);
}

TEST(SliderTest, CursorFollowsTheFingerAndStateReadsHoveredOnTheTrack) {
  Slider s;
  s.frame(95, 20, 1);
  // The first press left the cursor at 90; 135 is 45 further, two whole steps, so 4 becomes 6.
  EXPECT_FLOAT_EQ(s.frame(135, 20, 1), 6);
  EXPECT_FALSE(s.active()) << "on the track the hovered state replaces the active one";
  EXPECT_FLOAT_EQ(s.frame(5, 20, 1), 0);
  EXPECT_TRUE(s.active()) << "beside the track, inside the widget";
  EXPECT_FLOAT_EQ(s.frame(300, 20, 1), 0) << "outside the widget the drag pauses";
  EXPECT_FLOAT_EQ(s.frame(175, 20, 1), 8) << "and resumes when the finger comes back";
}

// From value 9, with the cursor at 190, the move to 215 gives one step and puts the press position
// at 210, just past the track. From then on only the cursor can hold the drag, and it covers y 10
// to 30. A press at y 20 still holds it: 150 is 60 back, three steps, so 7. A press at y 5 does
// not, and the value stays 10.
TEST(SliderTest, AtTheMaximumOnlyAPressWithinTheCursorHeightDrags) {
  struct {
    int press_y;
    float after_return;
  } cases[] = {{20, 7}, {5, 10}};
  for (auto& c : cases) {
    Slider s;
    s.value = 9;
    s.frame(205, c.press_y, 1);
    EXPECT_FLOAT_EQ(s.frame(215, c.press_y, 1), 10);
    EXPECT_FLOAT_EQ(s.clicked_x(), 210) << "the track's right edge, outside the track";
    EXPECT_FLOAT_EQ(s.frame(150, c.press_y, 1), c.after_return) << "press y " << c.press_y;
  }
}

TEST(SliderTest, ImageItemsDrawTwoImagesAndNoBar) {
  Slider s;
  s.g.ctx->style.slider.normal = nk_style_item_image(nk_image_id(1));
  s.g.ctx->style.slider.cursor_normal = nk_style_item_image(nk_image_id(2));
  s.g.input(300, 200, 0);
  nk_begin(s.g.ctx, "S", nk_rect(0, 0, 400, 300), NK_WINDOW_NO_SCROLLBAR);
  nk_window* win = s.g.ctx->current;
  // Marks where the slider's commands will begin. The copy of the buffer below starts here, so the
  // window's own background is not counted as a filled rect.
  nk_size from = win->buffer.end;
  nk_layout_space_begin(s.g.ctx, NK_STATIC, 0, 1);
  nk_layout_space_push(s.g.ctx, nk_rect(0, 0, 220, 40));
  nk_slider_float(s.g.ctx, 0, &s.value, 10, 1);
  nk_command_buffer part = win->buffer;
  part.begin = from;
  EXPECT_EQ(gui_test::records<nk_command_image>(&part, NK_COMMAND_IMAGE).size(), 2u);
  EXPECT_EQ(gui_test::records<nk_command>(&part, NK_COMMAND_RECT_FILLED).size(), 0u);
  nk_end(s.g.ctx);
}

// The progress bar is not modifiable here, yet the clamped value is written back through the
// pointer, and the return value reports that change.
TEST(Progress, ValueAboveTheMaximumIsStored) {
  Gui g;
  nk_begin(g.ctx, "P", nk_rect(0, 0, 300, 300), NK_WINDOW_NO_SCROLLBAR);
  nk_layout_row_dynamic(g.ctx, 20, 1);
  nk_size cur = 150;
  EXPECT_EQ(nk_progress(g.ctx, &cur, 100, 0), 1);
  EXPECT_EQ(cur, 100u);
  nk_end(g.ctx);
}

TEST(SteadyFrame, MenuFrameAllocatesNothing) {
  Gui g;
  // The menu's allocator counts into g.counts, the counter compared below, so an allocation made
  // through it would show up there.
  nk_allocator a = gui_test::counting_allocator(&g.counts);
  gui_test::MenuFrame menu(&a);
  // The first frames may allocate while buffers and pools grow to their working size; the counts
  // to hold are taken only after them.
  for (int i = 0; i < 3; ++i) menu.run(g.ctx);
  EXPECT_EQ(menu.images, 1500);
  EXPECT_EQ(menu.rects, 100);
  EXPECT_EQ(menu.last_convert, (nk_flags)NK_CONVERT_SUCCESS);
  long allocs = g.counts.allocs;
  unsigned pages = g.ctx->pool.page_count;
  for (int i = 0; i < 20; ++i) menu.run(g.ctx);
  EXPECT_EQ(g.counts.allocs, allocs);
  EXPECT_EQ(g.ctx->pool.page_count, pages);
  EXPECT_EQ(g.ctx->count, 1u);
}

}  // namespace
