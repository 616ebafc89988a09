// The edit widget (focus, typing, copy, enter, stored positions), the
// property widget, charts and the colour picker, in real frames.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "gui_context.h"

namespace {

using gui_test::Gui;

struct Frames {
  Gui g{gui_test::fake_font()};
  nk_context* ctx = g.ctx;
  // One frame; input() adds events between the pointer and the frame end.
  void frame(int x, int y, int down, const std::function<void()>& build,
             const std::function<void()>& input = nullptr) {
    nk_input_begin(ctx);
    nk_input_motion(ctx, x, y);
    if (down >= 0) nk_input_button(ctx, NK_BUTTON_LEFT, x, y, down);
    if (input) input();
    nk_input_end(ctx);
    if (nk_begin(ctx, "w", nk_rect(0, 0, 400, 300), NK_WINDOW_NO_SCROLLBAR)) build();
    nk_end(ctx);
    nk_clear(ctx);
  }
  void key(nk_keys k) {
    nk_input_key(ctx, k, 1);
    nk_input_key(ctx, k, 0);
  }
};

std::string copied;
void copy_cb(nk_handle, const char* text, int len) { copied.assign(text ? text : "", (size_t)len); }

TEST(EditWidget, FocusTypingCopyAndEnter) {
  Frames f;
  f.ctx->clip.copy = copy_cb;
  char buf[64] = "ab";
  nk_flags events = 0;
  nk_flags flags = (nk_flags)NK_EDIT_FIELD | (nk_flags)NK_EDIT_SIG_ENTER;
  auto build = [&] {
    nk_layout_row_dynamic(f.ctx, 30, 1);
    events = nk_edit_string_zero_terminated(f.ctx, flags, buf, sizeof buf, nullptr);
  };
  f.frame(300, 290, 0, build);
  EXPECT_TRUE(events & NK_EDIT_INACTIVE);

  // A click at the text start activates the field and places the cursor in
  // the same frame (the text area starts after padding and border).
  const float x0 = 8 + f.ctx->style.edit.padding.x + f.ctx->style.edit.border;
  f.frame((int)x0 + 1, 15, 1, build);
  EXPECT_TRUE(events & NK_EDIT_ACTIVATED);
  EXPECT_EQ(f.ctx->current, nullptr);
  nk_window* win = nk_window_find(f.ctx, "w");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->edit.cursor, 0);
  f.frame((int)x0 + 1, 15, 0, build, [&] { nk_input_char(f.ctx, 'X'); });
  EXPECT_STREQ(buf, "Xab");

  // Two 3-byte glyphs selected: six bytes to the copy callback.
  strcpy(buf, "\xE3\x81\x82\xE3\x81\x84z");
  f.frame(300, 290, -1, build, [&] { f.key(NK_KEY_TEXT_START); });
  for (int i = 0; i < 2; ++i)  // one press of a key counts per frame
    f.frame(300, 290, -1, build, [&] {
      nk_input_key(f.ctx, NK_KEY_SHIFT, 1);
      f.key(NK_KEY_RIGHT);
    });
  f.frame(300, 290, -1, build, [&] {
    nk_input_key(f.ctx, NK_KEY_SHIFT, 0);
    f.key(NK_KEY_COPY);
  });
  EXPECT_EQ(copied, "\xE3\x81\x82\xE3\x81\x84");

  // Enter with the signal flag commits and leaves the text.
  f.frame(300, 290, -1, build, [&] { f.key(NK_KEY_ENTER); });
  EXPECT_TRUE(events & NK_EDIT_COMMITED);
  EXPECT_STREQ(buf, "\xE3\x81\x82\xE3\x81\x84z");
  // A press outside takes the focus.
  f.frame(300, 290, 1, build);
  EXPECT_TRUE(events & NK_EDIT_DEACTIVATED);
}

TEST(EditWidget, StoredPositionsClampedWhenTheTextShrank) {
  Frames f;
  char buf[64] = "hello";
  auto build = [&] {
    nk_layout_row_dynamic(f.ctx, 30, 1);
    nk_edit_string_zero_terminated(f.ctx, NK_EDIT_FIELD, buf, sizeof buf, nullptr);
  };
  f.frame(300, 290, 0, build);
  f.frame(200, 15, 1, build);  // focus; the click lands right of the text: cursor at 5
  f.frame(200, 15, 0, build, [&] { f.key(NK_KEY_TEXT_SELECT_ALL); });
  nk_window* win = nk_window_find(f.ctx, "w");
  ASSERT_EQ(win->edit.sel_end, 5);
  strcpy(buf, "hi");  // the caller's text shrank
  f.frame(300, 290, -1, build, [&] { nk_input_char(f.ctx, '!'); });
  EXPECT_STREQ(buf, "!");  // the whole (clamped) selection was replaced
  EXPECT_LE(win->edit.cursor, 1);
  EXPECT_LE(win->edit.sel_start, 1);
  EXPECT_LE(win->edit.sel_end, 1);
}

TEST(EditWidget, CursorAndSelectionDrawnWhereTheRowMeasurementPutsThem) {
  // "a\rbc" with ten units a byte: a row is measured without the carriage
  // return's width, so glyph 2 (b) lies 10 units into the row and glyph 3
  // (c) 20.
  struct {
    const char* what;
    int cursor, sel_start, sel_end;
    const char* drawn;  // the text drawn from the marked glyph
    float want_x;       // its offset from the text area
  } cases[] = {
      {"the cursor on b", 2, 2, 2, "b", 10},
      {"a selection from b to the end", 4, 2, 4, "bc", 10},
      {"the text after a selection that ends before c", 3, 0, 3, "c", 20},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    char buf[64] = "a\rbc";
    std::vector<std::pair<std::string, int>> texts;
    auto build = [&] {
      nk_layout_row_dynamic(f.ctx, 30, 1);
      nk_edit_string_zero_terminated(f.ctx, NK_EDIT_FIELD, buf, sizeof buf, nullptr);
      texts.clear();
      for (auto* t : gui_test::records<nk_command_text>(&f.ctx->current->buffer, NK_COMMAND_TEXT))
        texts.emplace_back(std::string(t->string, (size_t)t->length), t->x);
    };
    const float x0 = 8 + f.ctx->style.edit.padding.x + f.ctx->style.edit.border;
    f.frame(300, 290, 0, build);
    f.frame((int)x0 + 1, 15, 1, build);  // focus
    nk_window* win = nk_window_find(f.ctx, "w");
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->edit.active);
    win->edit.cursor = c.cursor;
    win->edit.sel_start = c.sel_start;
    win->edit.sel_end = c.sel_end;
    f.frame(300, 290, -1, build);
    bool seen = false;
    for (auto& [str, x] : texts)
      if (str == c.drawn) {
        seen = true;
        EXPECT_EQ(x, (int)(x0 + c.want_x));
      }
    EXPECT_TRUE(seen);
  }
}

TEST(EditWidget, CursorAtTheEndIsMeasuredLikeTheRest) {
  // Ten units a byte; a carriage return adds no width to a row, so the
  // cursor after the last glyph sits where the row's text ends, and a
  // field whose text area is 25 units wide does not scroll for it.
  struct {
    const char* what;
    const char* text;
    int cursor;
    float want_x;  // the bar's offset from the text area
  } cases[] = {
      {"a carriage return inside", "a\rb", 3, 20},
      {"a carriage return last", "ab\r", 3, 20},
      {"only carriage returns", "\r\r", 2, 0},
      {"no carriage return", "ab", 2, 20},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    char buf[64];
    strcpy(buf, c.text);
    const nk_style_edit& st = f.ctx->style.edit;
    const int field_w = (int)(25 + 2 * st.padding.x + 2 * st.border + st.cursor_size);
    std::vector<nk_command_rect_filled> bars;
    auto build = [&] {
      nk_layout_row_static(f.ctx, 30, field_w, 1);
      nk_edit_string_zero_terminated(f.ctx, NK_EDIT_FIELD, buf, sizeof buf, nullptr);
      bars.clear();
      for (auto* r :
           gui_test::records<nk_command_rect_filled>(&f.ctx->current->buffer, NK_COMMAND_RECT_FILLED))
        if (r->w == (unsigned short)st.cursor_size && r->h == 10) bars.push_back(*r);
    };
    const float x0 = 8 + st.padding.x + st.border;
    f.frame(300, 290, 0, build);
    f.frame((int)x0 + 1, 15, 1, build);  // focus
    nk_window* win = nk_window_find(f.ctx, "w");
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->edit.active);
    win->edit.cursor = win->edit.sel_start = win->edit.sel_end = c.cursor;
    f.frame(300, 290, -1, build, [&] { f.key(NK_KEY_TEXT_END); });  // the cursor moved: it is followed
    ASSERT_EQ(win->edit.cursor, (int)strlen(c.text));
    EXPECT_EQ(win->edit.scrollbar.x, 0u) << "the text fits: no scroll";
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].x, (short)(x0 + c.want_x));
  }
}

TEST(Filters, Table) {
  struct {
    nk_plugin_filter filter;
    nk_rune yes, no;
  } cases[] = {
      {nk_filter_ascii, 128, 129},     {nk_filter_float, '.', 'e'}, {nk_filter_decimal, '-', '.'},
      {nk_filter_hex, 'F', 'g'},       {nk_filter_oct, '7', '8'},   {nk_filter_binary, '1', '2'},
      {nk_filter_default, 0x1F600, 0},
  };
  for (auto& c : cases) {
    EXPECT_TRUE(c.filter(nullptr, c.yes)) << c.yes;
    if (c.no) {
      EXPECT_FALSE(c.filter(nullptr, c.no)) << c.no;
    }
  }
}

TEST(Property, ShownValuesDragsAndNames) {
  struct {
    float value;
    const char* shown;
  } shown[] = {{0.125f, "0.12"}, {3.0f, "3"}, {-2.5f, "-2.5"}};
  for (auto& c : shown) {
    Frames f;
    std::vector<std::string> texts;
    f.frame(300, 290, 0, [&] {
      nk_layout_row_dynamic(f.ctx, 30, 1);
      nk_propertyf(f.ctx, "#v", -10, c.value, 10, 1, 1);
      for (auto* t : gui_test::records<nk_command_text>(&f.ctx->current->buffer, NK_COMMAND_TEXT))
        texts.push_back(gui_test::text_of(t));
    });
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(c.shown)), texts.end()) << c.shown;
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string("v")), texts.end());  // "#" not shown
  }

  // Dragging 10 pixels right on the name with 0.5 per pixel.
  Frames f;
  int iv = 0;
  float fv = 0;
  auto build = [&] {
    nk_layout_row_dynamic(f.ctx, 30, 2);
    nk_property_int(f.ctx, "#i", -100, &iv, 100, 1, 0.5f);
    nk_property_float(f.ctx, "#f", -100, &fv, 100, 1, 0.5f);
  };
  f.frame(300, 290, 0, build);
  // The name label starts after the left button; press on it, move 10.
  const float name_x = 8 + f.ctx->style.property.border + f.ctx->style.property.padding.x + 5 +
                       f.ctx->style.property.padding.x + 3;
  f.frame((int)name_x, 15, -1, build);  // the pointer arrives, then presses
  f.frame((int)name_x, 15, 1, build);
  // The drag makes the property the window's active one, with the value's
  // text as its own.
  const nk_window* win = nk_window_find(f.ctx, "w");
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(win->property.state, NK_PROPERTY_DRAG);
  EXPECT_EQ(std::string(win->property.buffer, (size_t)win->property.length), "0");
  f.frame((int)name_x + 10, 15, -1, build);
  EXPECT_EQ(iv, 5);
  EXPECT_TRUE(f.ctx->input.mouse.grabbed);
  f.frame((int)name_x + 10, 15, 0, build);  // release ends the drag and the grab
  EXPECT_TRUE(f.ctx->input.mouse.ungrab);
  // One pixel per frame: the int never moves (each frame adds 0), a float does.
  const float fname_x = name_x + 196;
  f.frame((int)fname_x, 15, -1, build);
  f.frame((int)fname_x, 15, 1, build);
  for (int i = 1; i <= 4; ++i) f.frame((int)fname_x + i, 15, -1, build);
  EXPECT_FLOAT_EQ(fv, 2.0f);
  f.frame((int)fname_x + 4, 15, 0, build);
  iv = 0;
  f.frame((int)name_x, 15, -1, build);
  f.frame((int)name_x, 15, 1, build);
  for (int i = 1; i <= 4; ++i) f.frame((int)name_x + i, 15, -1, build);
  EXPECT_EQ(iv, 0);
}

// A click just left of the increment button of the property whose bounds
// build puts in p: inside its value field, which opens. The click's place
// in x, y; the window that holds the property.
template <class Build>
nk_window* click_into_value(Frames& f, const struct nk_rect& p, Build& build, int& x, int& y) {
  const float px = f.ctx->style.property.padding.x;
  x = (int)(p.x + p.w - (5 + px) - px - 3);
  y = (int)(p.y + p.h / 2);
  f.frame(x, y, -1, build);
  f.frame(x, y, 1, build);
  f.frame(x, y, 0, build);
  return nk_window_find(f.ctx, "w");
}

TEST(Property, ClickedAndLeftWithEnterKeepsTheValue) {
  // A click on the value opens its text field with the shown text; Enter
  // without typing commits that text, which must give the value back
  // (an exponent is never cut off).
  struct {
    const char* what;
    bool is_double;
    double value;
    const char* shown;
  } cases[] = {
      {"float 0.3", false, 0.3, "0.30"},          {"float 1e10", false, 1e10, "10000000000"},
      {"float 1.5e15", false, 1.5e15, "1.50e+15"}, {"float -2.5e9", false, -2.5e9, "-2.5e+9"},
      {"double 1e10", true, 1e10, "10000000000"},  {"double 1.5e15", true, 1.5e15, "1.5e+15"},
      {"double -2.5e9", true, -2.5e9, "-2.5e+9"},  {"double 0.25", true, 0.25, "0.25"},
      {"double 0.3", true, 0.3, "0.3"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    float fv = (float)c.value;
    double dv = c.value;
    struct nk_rect p = {0, 0, 0, 0};
    std::vector<std::string> texts;
    auto build = [&] {
      nk_layout_row_dynamic(f.ctx, 30, 1);
      p = nk_widget_bounds(f.ctx);
      if (c.is_double)
        nk_property_double(f.ctx, "#v", -1e20, &dv, 1e20, 1, 1);
      else
        nk_property_float(f.ctx, "#v", -1e20f, &fv, 1e20f, 1, 1);
      texts.clear();
      for (auto* t : gui_test::records<nk_command_text>(&f.ctx->current->buffer, NK_COMMAND_TEXT))
        texts.push_back(gui_test::text_of(t));
    };
    f.frame(390, 290, 0, build);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(c.shown)), texts.end()) << c.shown;
    int x = 0, y = 0;
    nk_window* win = click_into_value(f, p, build, x, y);
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->property.state, NK_PROPERTY_EDIT);
    EXPECT_EQ(std::string(win->property.buffer, (size_t)win->property.length), c.shown);
    f.frame(x, y, -1, build, [&] { f.key(NK_KEY_ENTER); });
    EXPECT_EQ(win->property.active, 0);
    if (c.is_double)
      EXPECT_EQ(dv, c.value);
    else
      EXPECT_EQ(fv, (float)c.value);
  }
}

// A number typed into an int property past the int range is held at the
// range's end it lies beyond, then clamped: never wrapped round to the
// other end.
TEST(Property, ATypedIntPastTheIntRangeGivesTheNearEnd) {
  const struct {
    const char* typed;
    int want;
  } rows[] = {
      {"3000000000", 50}, {"-3000000000", -50}, {"99999999999999999999", 50},
      {"4294967296", 50}, {"2147483648", 50},   {"-2147483649", -50},
      {"-7", -7},         {"49", 49},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.typed);
    Frames f;
    int value = 0;
    struct nk_rect p = {0, 0, 0, 0};
    auto build = [&] {
      nk_layout_row_dynamic(f.ctx, 30, 1);
      p = nk_widget_bounds(f.ctx);
      nk_property_int(f.ctx, "#v", -50, &value, 50, 1, 1);
    };
    f.frame(390, 290, 0, build);
    int x = 0, y = 0;
    nk_window* win = click_into_value(f, p, build, x, y);
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->property.state, NK_PROPERTY_EDIT);
    // The shown "0" goes, then the text is typed a few glyphs a frame.
    f.frame(x, y, -1, build, [&] { f.key(NK_KEY_BACKSPACE); });
    for (const char* c = r.typed; *c;)
      f.frame(x, y, -1, build, [&] {
        for (int i = 0; i < 8 && *c; ++i) nk_input_char(f.ctx, *c++);
      });
    EXPECT_EQ(std::string(win->property.buffer, (size_t)win->property.length), r.typed);
    f.frame(x, y, -1, build, [&] { f.key(NK_KEY_ENTER); });
    EXPECT_EQ(win->property.active, 0);
    EXPECT_EQ(value, r.want);
  }
}

TEST(Charts, LinePointsAndColumns) {
  Frames f;
  f.ctx->style.chart.padding = nk_vec2(0, 0);
  struct nk_rect b = {0, 0, 0, 0};
  std::vector<const nk_command_rect_filled*> fills;
  std::vector<nk_flags> results;
  f.frame(300, 290, 0, [&] {
    nk_layout_row_dynamic(f.ctx, 100, 1);
    b = nk_widget_bounds(f.ctx);
    ASSERT_EQ(nk_chart_begin(f.ctx, NK_CHART_LINES, 10, 0, 10), 1);
    size_t before =
        gui_test::records<nk_command_rect_filled>(&f.ctx->current->buffer, NK_COMMAND_RECT_FILLED).size();
    for (int i = 0; i < 10; ++i) nk_chart_push(f.ctx, (float)i);
    auto all = gui_test::records<nk_command_rect_filled>(&f.ctx->current->buffer, NK_COMMAND_RECT_FILLED);
    fills.assign(all.begin() + (long)before, all.end());
    // A fifth series is ignored; a negative or unused slot gives nothing.
    for (int i = 0; i < 4; ++i) nk_chart_add_slot(f.ctx, NK_CHART_LINES, 3, 0, 1);
    EXPECT_EQ(f.ctx->current->layout->chart.slot, 4);
    EXPECT_EQ(nk_chart_push_slot(f.ctx, 1, -1), 0u);
    EXPECT_EQ(nk_chart_push_slot(f.ctx, 1, 4), 0u);
    nk_chart_end(f.ctx);
    EXPECT_EQ(f.ctx->current->layout->chart.slot, 0);
  });
  ASSERT_EQ(fills.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fills[(size_t)i]->x, (nk_short)(int)(b.x + b.w / 10 * (float)i - 2));
    EXPECT_EQ(fills[(size_t)i]->y, (nk_short)(int)(b.y + b.h - (float)i / 10 * b.h - 2));
  }

  struct {
    const char* what;
    bool plot;  // through nk_plot, which takes the range from the values
    float min, max;
    int count;
    std::vector<float> values;
    int columns;
    float top0, height0;  // of the first column drawn, relative to the area (h = 100)
  } cols[] = {
      {"half up from the zero line", false, -1, 1, 2, {0.5f, 0.5f}, 2, 25, 25},
      {"half down from the zero line", false, -1, 1, 1, {-0.5f}, 1, 50, 25},
      {"values past the count are ignored", false, 0, 4, 2, {1, 2, 3, 4}, 2, 75, 25},
      {"a zero range draws no column", false, 3, 3, 2, {3, 3}, 0, 0, 0},
      // The minimum itself has no height, so its column is not drawn.
      {"a range above zero rises from its minimum", false, 10, 20, 3, {10, 15, 20}, 2, 50, 50},
      {"a range below zero hangs from its maximum", false, -20, -10, 3, {-10, -15, -20}, 2, 0, 50},
      {"a value past the range ends at the edge", false, -1, 1, 2, {3, -3}, 2, 0, 50},
      {"plotted positive values", true, 0, 0, 3, {10, 15, 20}, 2, 50, 50},
      {"plotted negative values", true, 0, 0, 2, {-4, -2}, 1, 0, 100},
  };
  for (auto& c : cols) {
    SCOPED_TRACE(c.what);
    Frames g;
    g.ctx->style.chart.padding = nk_vec2(0, 0);
    std::vector<const nk_command_rect_filled*> got;
    struct nk_rect area = {0, 0, 0, 0};
    g.frame(300, 290, 0, [&] {
      nk_layout_row_dynamic(g.ctx, 100, 1);
      area = nk_widget_bounds(g.ctx);
      auto fills = [&] {
        return gui_test::records<nk_command_rect_filled>(&g.ctx->current->buffer, NK_COMMAND_RECT_FILLED)
            .size();
      };
      size_t before = fills();
      if (c.plot) {
        nk_plot(g.ctx, NK_CHART_COLUMN, c.values.data(), c.count, 0);
        // The chart's background: its border colour, then its fill.
        before += 2;
      } else {
        ASSERT_EQ(nk_chart_begin(g.ctx, NK_CHART_COLUMN, c.count, c.min, c.max), 1);
        before = fills();
        for (float v : c.values) nk_chart_push(g.ctx, v);
        nk_chart_end(g.ctx);
      }
      auto all = gui_test::records<nk_command_rect_filled>(&g.ctx->current->buffer, NK_COMMAND_RECT_FILLED);
      ASSERT_GE(all.size(), before);
      got.assign(all.begin() + (long)before, all.end());
    });
    ASSERT_EQ((int)got.size(), c.columns);
    if (c.columns) {
      EXPECT_EQ(got[0]->y, (nk_short)(int)(area.y + c.top0));
      EXPECT_EQ(got[0]->h, (nk_ushort)c.height0);
    }
    for (const nk_command_rect_filled* col : got) {
      EXPECT_GE(col->y, (nk_short)(int)area.y);
      EXPECT_LE(col->y + col->h, (int)(area.y + area.h));
    }
  }
}

// nk_plot and nk_plot_function take a count and an offset; an offset whose
// last index, offset + count - 1, is past the largest int plots nothing.
float index_value(void*, int index) { return (float)(index % 7); }

// An array of floats whose index INT_MAX is real: 8 GiB of address space
// reserved, its last page alone readable and holding the value 3.
struct FarArray {
  static constexpr size_t bytes = ((size_t)INT_MAX + 1) * sizeof(float);
  void* block = MAP_FAILED;
  float* values = nullptr;
  FarArray() {
    block = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) return;
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    char* last_page = (char*)block + bytes - page;
    if (mprotect(last_page, page, PROT_READ | PROT_WRITE) != 0) return;
    values = (float*)block;
    values[INT_MAX] = 3;
  }
  ~FarArray() {
    if (block != MAP_FAILED) munmap(block, bytes);
  }
  FarArray(const FarArray&) = delete;
  FarArray& operator=(const FarArray&) = delete;
};

TEST(Charts, PlotCountsAndOffsetsAtTheIntLimits) {
  static const float values[4] = {1, 2, 3, 4};
  struct {
    const char* what;
    int count, offset;
    bool array_plotted, function_plotted;
  } rows[] = {
      {"count 0", 0, 0, false, false},
      {"count -1", -1, 0, false, false},
      {"count INT_MIN", INT_MIN, 0, false, false},
      {"offset -1", 2, -1, false, true},
      {"offset INT_MIN", 2, INT_MIN, false, true},
      {"offset INT_MAX", 2, INT_MAX, false, false},
      {"offset INT_MAX, one value", 1, INT_MAX, true, true},
      {"count and offset inside the array", 2, 2, true, true},
  };
  FarArray far;
  ASSERT_NE(far.values, nullptr) << "the address space for index INT_MAX";
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Frames f;
    size_t with_array = 0, with_function = 0;
    // One value at INT_MAX is a real index: it is read from the far array.
    const float* array = r.offset == INT_MAX ? far.values : values;
    f.frame(300, 290, 0, [&] {
      nk_layout_row_dynamic(f.ctx, 100, 1);
      auto lines = [&] {
        return gui_test::records<nk_command_line>(&f.ctx->current->buffer, NK_COMMAND_LINE).size() +
               gui_test::records<nk_command_rect_filled>(&f.ctx->current->buffer, NK_COMMAND_RECT_FILLED)
                   .size();
      };
      const size_t before = lines();
      nk_plot(f.ctx, NK_CHART_LINES, array, r.count, r.offset);
      with_array = lines() - before;
      nk_layout_row_dynamic(f.ctx, 100, 1);
      const size_t mid = lines();
      nk_plot_function(f.ctx, NK_CHART_LINES, nullptr, index_value, r.count, r.offset);
      with_function = lines() - mid;
    });
    EXPECT_EQ(with_array > 0, r.array_plotted);
    EXPECT_EQ(with_function > 0, r.function_plotted);
  }
}

TEST(ColorPicker, SquareBarsAndAlpha) {
  struct {
    const char* what;
    enum nk_color_format fmt;
    float px, py;  // press relative to the widget
    float want_s, want_v, want_a;
  } cases[] = {
      {"top-right of the square: full saturation and value", NK_RGB, 179, 0, 1, 1, 0.25f},
      {"middle left: no saturation, half value", NK_RGB, 0, 99.5f, 0, 0.5f, 0.25f},
      {"alpha bar at the top: opaque", NK_RGBA, 195, 0, -1, -1, 1.0f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    struct nk_colorf col = {1, 0, 0, 0.25f};
    int changed = 0;
    struct nk_rect b = {0, 0, 0, 0};
    auto build = [&] {
      nk_layout_row_static(f.ctx, 200, 200, 1);
      b = nk_widget_bounds(f.ctx);
      changed = nk_color_pick(f.ctx, &col, c.fmt);
    };
    f.frame(300, 290, 0, build);
    // Square: width 200 - 2 * 10 (two bars of the font height).
    f.frame((int)(b.x + c.px), (int)(b.y + c.py), 1, build);
    EXPECT_EQ(changed, 1);
    float h, s, v, a;
    nk_colorf_hsva_f(&h, &s, &v, &a, col);
    if (c.want_s >= 0) {
      EXPECT_NEAR(s, c.want_s, 0.01f);
    }
    if (c.want_v >= 0) {
      EXPECT_NEAR(v, c.want_v, 0.01f);
    }
    EXPECT_NEAR(col.a, c.want_a, 0.001f);
  }
}

TEST(ColorPicker, DraggingOutOfTheSquareKeepsSteeringIt) {
  // The square is 180 x 200 at the widget's corner; the colour starts as
  // red (hue 0). Each row presses at one point, then moves with the button
  // held to another, where the colour is read.
  struct {
    const char* what;
    float px, py, dx, dy;  // press and drag points, relative to the widget
    int want_changed;
    float want_h, want_s, want_v;
  } cases[] = {
      {"out past the top right: full saturation and value", 50, 50, 250, -30, 1, 0, 1, 1},
      {"out past the bottom left: no saturation, no value", 50, 50, -40, 260, 1, 0, 0, 0},
      {"over the hue bar: the square still, the hue kept", 50, 50, 185, 99.5f, 1, 0, 1, 0.5f},
      {"a press outside the widget does not steer it", 210, 50, 50, 50, 0, 0, 1, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    struct nk_colorf col = {1, 0, 0, 1};
    int changed = 0;
    struct nk_rect b = {0, 0, 0, 0};
    auto build = [&] {
      nk_layout_row_static(f.ctx, 200, 200, 1);
      b = nk_widget_bounds(f.ctx);
      changed = nk_color_pick(f.ctx, &col, NK_RGBA);
    };
    f.frame(300, 290, 0, build);
    f.frame((int)(b.x + c.px), (int)(b.y + c.py), 1, build);
    f.frame((int)(b.x + c.dx), (int)(b.y + c.dy), -1, build);
    EXPECT_EQ(changed, c.want_changed);
    float h, s, v, a;
    nk_colorf_hsva_f(&h, &s, &v, &a, col);
    EXPECT_NEAR(h, c.want_h, 0.01f);
    EXPECT_NEAR(s, c.want_s, 0.01f);
    EXPECT_NEAR(v, c.want_v, 0.01f);
    EXPECT_EQ(col.a, 1.0f);
    f.frame((int)(b.x + c.dx), (int)(b.y + c.dy), 0, build);  // released: the drag ends
    EXPECT_EQ(changed, 0);
  }
}

TEST(ColorPicker, OnlyThePartOfTheSquareInViewTakesAPress) {
  // A label row, then a group scrolled down by 100 whose first row is the
  // picker: the square's top 100 units lie above the group, over the label.
  struct {
    const char* what;
    int on_label;  // press on the label row; else on the square in view
    int want_changed;
  } cases[] = {
      {"a press on the label over the square's hidden top", 1, 0},
      {"a press on the square in view", 0, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    struct nk_colorf col = {1, 0, 0, 1};
    int changed = 0;
    struct nk_rect label = {0, 0, 0, 0}, square = {0, 0, 0, 0}, shown = {0, 0, 0, 0};
    auto build = [&] {
      nk_layout_row_dynamic(f.ctx, 30, 1);
      label = nk_widget_bounds(f.ctx);
      nk_label(f.ctx, "above", NK_TEXT_LEFT);
      nk_layout_row_dynamic(f.ctx, 150, 1);
      nk_uint sx = 0, sy = 100;
      if (nk_group_scrolled_offset_begin(f.ctx, &sx, &sy, "g", NK_WINDOW_NO_SCROLLBAR)) {
        nk_layout_row_static(f.ctx, 200, 200, 1);
        square = nk_widget_bounds(f.ctx);
        shown = f.ctx->current->layout->clip;
        changed = nk_color_pick(f.ctx, &col, NK_RGBA);
        nk_group_scrolled_end(f.ctx);
      }
    };
    f.frame(390, 290, 0, build);
    // The label row lies inside the square's whole rectangle, above its part
    // in view.
    const int x = (int)square.x + 50;
    const int y = c.on_label ? (int)(label.y + label.h / 2) : (int)shown.y + 20;
    ASSERT_GT(y, (int)square.y);
    ASSERT_EQ(c.on_label, y < (int)shown.y);
    f.frame(x, y, 1, build);
    EXPECT_EQ(changed, c.want_changed);
    f.frame(x, y, -1, build);  // held
    EXPECT_EQ(changed, c.want_changed);
    float h, sat, v, a;
    nk_colorf_hsva_f(&h, &sat, &v, &a, col);
    EXPECT_EQ(sat < 0.99f, c.want_changed == 1);
  }
}

}  // namespace
