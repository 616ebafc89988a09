// Toggles and selectables, popups, contextual menus, tooltips, menus, combo
// boxes and tree nodes, built in real frames with the fake font.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <climits>
#include <string>

#include "gui_context.h"

namespace {

using gui_test::Gui;

struct Frames {
  Gui g{gui_test::fake_font()};
  nk_context* ctx = g.ctx;
  struct nk_rect bounds = nk_rect(0, 0, 400, 300);
  // One frame: the pointer at (x, y) with the left button state, then the
  // window with the widgets of build; the frame ends with nk_clear.
  void frame(int x, int y, int down, const std::function<void()>& build, int right = -1) {
    nk_input_begin(ctx);
    nk_input_motion(ctx, x, y);
    if (down >= 0) nk_input_button(ctx, NK_BUTTON_LEFT, x, y, down);
    if (right >= 0) nk_input_button(ctx, NK_BUTTON_RIGHT, x, y, right);
    nk_input_end(ctx);
    if (nk_begin(ctx, "w", bounds, NK_WINDOW_NO_SCROLLBAR)) build();
    nk_end(ctx);
    nk_clear(ctx);
  }
  void click(int x, int y, const std::function<void()>& build) {
    frame(x, y, 1, build);
    frame(x, y, 0, build);
  }
  std::vector<std::string> texts(const nk_command_buffer* b) {
    std::vector<std::string> out;
    for (const nk_command_text* t : gui_test::records<nk_command_text>(b, NK_COMMAND_TEXT))
      out.push_back(gui_test::text_of(t));
    return out;
  }
};

TEST(Toggles, ClicksAndFlags) {
  struct {
    const char* what;
    bool option;
    int start;
    int after_click;
  } cases[] = {
      {"checkbox on becomes off", false, 1, 0},
      {"checkbox off becomes on", false, 0, 1},
      {"radio on becomes off (options toggle too)", true, 1, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    int value = c.start;
    int changed = 0;
    nk_flags state = 0;
    f.click(20, 15, [&] {
      nk_layout_row_dynamic(f.ctx, 30, 1);
      changed = c.option ? nk_radio_label(f.ctx, "opt", &value) : nk_checkbox_label(f.ctx, "box", &value);
      state = f.ctx->last_widget_state;
    });
    EXPECT_EQ(value, c.after_click);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(state & NK_WIDGET_STATE_ACTIVED);
  }

  Frames f;
  unsigned flags = 0x4;
  f.frame(300, 290, 0, [&] {
    nk_layout_row_dynamic(f.ctx, 30, 1);
    EXPECT_EQ(nk_checkbox_flags_label(f.ctx, "f", &flags, 0x4), 0);  // no click
    nk_layout_row_dynamic(f.ctx, 1000, 1);
    nk_layout_row_dynamic(f.ctx, 30, 1);  // lies below the window: not drawn
    EXPECT_EQ(nk_check_flags_label(f.ctx, "f", 0x5, 0x3), 0x7u);
    EXPECT_EQ(nk_check_flags_label(f.ctx, "f", 0x4, 0x3), 0x4u);
  });
  EXPECT_EQ(flags, 0x4u);
  EXPECT_EQ(nk_check_flags_label(nullptr, "f", 0x1, 0x3), 0x3u);
  EXPECT_EQ(nk_check_label(nullptr, "x", 5), 5);
}

TEST(Toggles, LabelPlacedAfterTheSelector) {
  Frames f;
  nk_command_buffer* out = nullptr;
  f.frame(300, 290, 0, [&] {
    nk_layout_row_dynamic(f.ctx, 30, 1);
    struct nk_rect b = nk_widget_bounds(f.ctx);
    nk_check_label(f.ctx, "box", 1);
    out = &f.ctx->current->buffer;
    auto texts = gui_test::records<nk_command_text>(out, NK_COMMAND_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->x, (nk_short)(b.x + 10 + f.ctx->style.checkbox.spacing));
    // Selector, its inner square and the cursor: three filled rectangles.
    EXPECT_EQ(gui_test::records<nk_command_rect_filled>(out, NK_COMMAND_RECT_FILLED).size(), 3u);
  });
}

TEST(Selectables, EmptyTextAndPressedActive) {
  Frames f;
  int value = 0, changed = 1;
  f.click(20, 15, [&] {
    nk_layout_row_dynamic(f.ctx, 30, 1);
    changed = nk_selectable_text(f.ctx, "", 0, NK_TEXT_LEFT, &value);
  });
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(value, 0);
  f.click(20, 15, [&] {
    nk_layout_row_dynamic(f.ctx, 30, 1);
    changed = nk_selectable_label(f.ctx, "item", NK_TEXT_LEFT, &value);
  });
  EXPECT_EQ(value, 1);

  // Pressed and hovered with the value set: the pressed-active item wins.
  nk_command_buffer out{};
  out.base = &f.ctx->memory;
  out.clip = nk_get_null_rect();
  nk_style_selectable style = f.ctx->style.selectable;
  style.pressed_active = nk_style_item_color(nk_rgb(1, 2, 3));
  style.hover_active = nk_style_item_color(nk_rgb(4, 5, 6));
  struct nk_rect r = nk_rect(0, 0, 50, 20);
  out.begin = out.end = out.last = f.ctx->memory.allocated;
  nk_draw_selectable(&out, NK_WIDGET_STATE_ACTIVE | NK_WIDGET_STATE_HOVER, &style, 1, &r, nullptr, nullptr,
                     "a", 1, NK_TEXT_LEFT, gui_test::fake_font());
  auto fills = gui_test::records<nk_command_rect_filled>(&out, NK_COMMAND_RECT_FILLED);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->color.r, 1);
}

TEST(Popups, SecondTitleRefusedWhileOneIsOpen) {
  Frames f;
  int first = 0, second = -1, again = 0;
  f.frame(300, 290, 0, [&] {
    first = nk_popup_begin(f.ctx, NK_POPUP_STATIC, "one", 0, nk_rect(10, 10, 100, 100));
    if (first) nk_popup_end(f.ctx);
  });
  f.frame(300, 290, 0, [&] {
    second = nk_popup_begin(f.ctx, NK_POPUP_STATIC, "two", 0, nk_rect(10, 10, 100, 100));
    if (second) nk_popup_end(f.ctx);
    again = nk_popup_begin(f.ctx, NK_POPUP_STATIC, "one", 0, nk_rect(10, 10, 100, 100));
    if (again) {
      EXPECT_TRUE(f.ctx->current->parent->layout->flags & NK_WINDOW_ROM);  // the parent is read-only
      nk_popup_close(f.ctx);
      nk_popup_end(f.ctx);
    }
  });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(again, 1);
  f.frame(300, 290, 0, [&] {
    second = nk_popup_begin(f.ctx, NK_POPUP_STATIC, "two", 0, nk_rect(10, 10, 100, 100));
    if (second) nk_popup_end(f.ctx);
  });
  EXPECT_EQ(second, 1);  // "one" was closed
}

TEST(Popups, ContextualMenuOpensAtThePointerAndStays) {
  Frames f;
  const struct nk_rect trigger = nk_rect(0, 0, 400, 300);
  int open = 0;
  struct nk_rect where = {0, 0, 0, 0};
  auto build = [&] {
    open = nk_contextual_begin(f.ctx, 0, nk_vec2(100, 80), trigger);
    if (open) {
      where = f.ctx->current->bounds;
      nk_layout_row_dynamic(f.ctx, 20, 1);
      nk_contextual_item_label(f.ctx, "item", NK_TEXT_LEFT);
      nk_contextual_end(f.ctx);
    }
  };
  f.frame(50, 60, -1, build, 1);  // right press
  EXPECT_EQ(open, 0);
  f.frame(50, 60, -1, build, 0);  // right release over the trigger
  EXPECT_EQ(open, 1);
  EXPECT_EQ(where.x, 50);
  EXPECT_EQ(where.y, 60);
  f.frame(200, 200, -1, build);  // the pointer moved: the menu stays
  EXPECT_EQ(open, 1);
  EXPECT_EQ(where.x, 50);
  f.frame(200, 200, -1, build, 1);
  f.frame(200, 200, -1, build, 0);  // released over the trigger again
  EXPECT_EQ(open, 0);
}

TEST(Popups, ContextualItemClickHidesTheMenu) {
  Frames f;
  int open = 0, clicked = 0;
  const struct nk_rect trigger = nk_rect(0, 0, 400, 300);
  auto build = [&] {
    open = nk_contextual_begin(f.ctx, 0, nk_vec2(100, 80), trigger);
    if (open) {
      nk_layout_row_dynamic(f.ctx, 20, 1);
      clicked |= nk_contextual_item_label(f.ctx, "item", NK_TEXT_LEFT);
      nk_contextual_end(f.ctx);
    }
  };
  f.frame(50, 60, -1, build, 1);
  f.frame(50, 60, -1, build, 0);
  ASSERT_EQ(open, 1);
  // The item row starts below the popup's padding; click inside it.
  f.click(70, 72, build);
  EXPECT_EQ(clicked, 1);
  f.frame(70, 72, 0, build);
  EXPECT_EQ(open, 0);
}

TEST(Popups, AnotherContextualMenuOpensOnceOneIsClosed) {
  // Two menus in one window, the first over the left half and the second
  // over the right; the first is opened at (50, 60) and closed, then the
  // second must open, and the first again after it.
  struct {
    const char* what;
    int x, y;  // the left click that closes the first menu
  } cases[] = {
      {"closed by an item", 70, 72},
      {"closed by a press in its empty area", 70, 130},
      {"closed by a press outside", 170, 250},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    const struct nk_rect triggers[2] = {nk_rect(0, 0, 200, 300), nk_rect(200, 0, 200, 300)};
    int open[2] = {0, 0}, clicked[2] = {0, 0};
    struct nk_rect where[2] = {};
    auto build = [&] {
      for (int m = 0; m < 2; ++m) {
        open[m] = nk_contextual_begin(f.ctx, 0, nk_vec2(100, 80), triggers[m]);
        if (!open[m]) continue;
        where[m] = f.ctx->current->bounds;
        nk_layout_row_dynamic(f.ctx, 20, 1);
        clicked[m] |= nk_contextual_item_label(f.ctx, "item", NK_TEXT_LEFT);
        nk_contextual_end(f.ctx);
      }
    };
    auto right_click = [&](int x, int y) {
      f.frame(x, y, -1, build, 1);
      f.frame(x, y, -1, build, 0);
    };
    right_click(50, 60);
    ASSERT_EQ(open[0], 1);
    ASSERT_EQ(open[1], 0);
    f.click(c.x, c.y, build);
    f.frame(c.x, c.y, -1, build);
    ASSERT_EQ(open[0], 0);
    EXPECT_EQ(clicked[0], c.x == 70 && c.y == 72 ? 1 : 0);

    right_click(250, 60);
    EXPECT_EQ(open[0], 0);
    EXPECT_EQ(open[1], 1);
    EXPECT_EQ(where[1].x, 250);
    f.click(370, 250, build);  // outside the second menu's body
    f.frame(370, 250, -1, build);
    EXPECT_EQ(open[1], 0);

    right_click(40, 30);
    EXPECT_EQ(open[0], 1);
    EXPECT_EQ(where[0].x, 40);
    EXPECT_EQ(open[1], 0);
  }
}

TEST(Popups, TooltipRefusedWhileAComboIsOpen) {
  Frames f;
  int tip = -1;
  const char* items[] = {"a", "b"};
  auto build = [&] {
    nk_layout_row_dynamic(f.ctx, 20, 1);
    nk_combo(f.ctx, items, 2, 0, 20, nk_vec2(100, 100));
    tip = nk_tooltip_begin(f.ctx, 50);
    if (tip) nk_tooltip_end(f.ctx);
  };
  f.frame(300, 290, 0, build);
  EXPECT_EQ(tip, 1);
  f.click(20, 10, build);  // opens the combo
  f.frame(300, 290, 0, build);
  EXPECT_EQ(tip, 0);
}

// The tooltip sits one pixel right of and below the pointer, in the
// window's panel; a pointer at either end of the int range puts it at
// that end (the sums saturate rather than overflow).
TEST(Popups, TooltipAtThePointerSaturatesAtTheIntRange) {
  const struct {
    int x, y;
    float min_x, max_x, min_y, max_y;
  } rows[] = {
      {INT_MIN, INT_MIN, -3e9f, -2e9f, -3e9f, -2e9f},
      {INT_MAX, INT_MAX, 2e9f, 3e9f, 2e9f, 3e9f},
      {INT_MIN, INT_MAX, -3e9f, -2e9f, 2e9f, 3e9f},
      {100, 50, 101, 101, 51, 51},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y));
    Frames f;
    int tip = -1;
    struct nk_rect at = {0, 0, 0, 0};
    f.frame(r.x, r.y, -1, [&] {
      tip = nk_tooltip_begin(f.ctx, 50);
      if (!tip) return;
      at = f.ctx->current->bounds;
      nk_tooltip_end(f.ctx);
    });
    ASSERT_EQ(tip, 1);
    EXPECT_GE(at.x, r.min_x);
    EXPECT_LE(at.x, r.max_x);
    EXPECT_GE(at.y, r.min_y);
    EXPECT_LE(at.y, r.max_y);
  }
}

TEST(Menus, BarMovesTheBodyAndHeadersOpenBelow) {
  Frames f;
  float body_before = 0, body_after = 0, menu_h = -1;
  // Spacing and padding differ, so that the shift shows which one it uses.
  f.ctx->style.window.spacing.y = 6;
  f.ctx->style.window.padding.y = 2;
  f.frame(300, 290, 0, [&] {
    body_before = f.ctx->current->layout->bounds.y;
    nk_menubar_begin(f.ctx);
    nk_layout_row_begin(f.ctx, NK_STATIC, 30, 1);
    nk_layout_row_end(f.ctx);
    nk_menubar_end(f.ctx);
    menu_h = f.ctx->current->layout->menu.h;
    body_after = f.ctx->current->layout->bounds.y;
  });
  EXPECT_EQ(menu_h, 0.0f);
  // The bar's height 0, the spacing, and the row's height with its spacing.
  EXPECT_EQ(body_after - body_before, 0 + 6 + (30 + 6));
  f.ctx->style.window.spacing.y = 4;
  f.ctx->style.window.padding.y = 4;

  int first = 0, second = 0, item = 0;
  struct nk_rect header = {0, 0, 0, 0}, body = {0, 0, 0, 0}, open_item = {0, 0, 0, 0};
  auto build = [&] {
    nk_layout_row_static(f.ctx, 20, 60, 2);
    header = nk_widget_bounds(f.ctx);
    first = nk_menu_begin_label(f.ctx, "File", NK_TEXT_LEFT, nk_vec2(120, 100));
    if (first) {
      body = f.ctx->current->bounds;
      nk_layout_row_dynamic(f.ctx, 20, 1);
      open_item = nk_widget_bounds(f.ctx);
      item |= nk_menu_item_label(f.ctx, "Open", NK_TEXT_LEFT);
      nk_menu_end(f.ctx);
    }
    second = nk_menu_begin_label(f.ctx, "Edit", NK_TEXT_LEFT, nk_vec2(120, 100));
    if (second) nk_menu_end(f.ctx);
  };
  f.frame(300, 290, 0, build);
  f.click((int)header.x + 5, (int)header.y + 5, build);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(body.x, header.x);
  EXPECT_EQ(body.y, header.y + header.h);
  // A click on the second header while the first menu is open: the first
  // closes on the press, the second does not open in that frame.
  f.frame((int)header.x + 75, (int)header.y + 5, 1, build);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  f.frame((int)header.x + 75, (int)header.y + 5, 0, build);

  // Opened again, the menu's item fires on a click and closes the menu.
  f.frame(300, 290, 0, build);
  f.click((int)header.x + 5, (int)header.y + 5, build);
  ASSERT_EQ(first, 1);
  EXPECT_EQ(item, 0);
  f.click((int)(open_item.x + open_item.w / 2), (int)(open_item.y + open_item.h / 2), build);
  EXPECT_EQ(item, 1);
  f.frame(300, 290, 0, build);
  EXPECT_EQ(first, 0);
}

// A title of `len` bytes that ends where readable memory ends: the next
// page is inaccessible, so reading one byte past the title faults.
struct TitleAtPageEnd {
  size_t page = (size_t)sysconf(_SC_PAGESIZE);
  char* base = nullptr;
  const char* title = nullptr;
  TitleAtPageEnd(const char* text, size_t len) {
    void* m = mmap(nullptr, page * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return;
    base = static_cast<char*>(m);
    mprotect(base + page, page, PROT_NONE);
    memcpy(base + page - len, text, len);
    title = base + page - len;
  }
  ~TitleAtPageEnd() {
    if (base) munmap(base, page * 2);
  }
  TitleAtPageEnd(const TitleAtPageEnd&) = delete;
  TitleAtPageEnd& operator=(const TitleAtPageEnd&) = delete;
};

TEST(Menus, TitlesGivenWithTheirLength) {
  // The menu is named by the given bytes of its title alone: nothing past
  // them is read, and titles that differ only past the length name the
  // same menu.
  struct nk_image img = nk_image_id(3);
  struct {
    const char* what;
    std::function<int(nk_context*, const char*, int)> begin;
  } forms[] = {
      {"text", [](nk_context* c, const char* t, int n) {
         return nk_menu_begin_text(c, t, n, NK_TEXT_LEFT, nk_vec2(120, 100));
       }},
      {"image and text", [&](nk_context* c, const char* t, int n) {
         return nk_menu_begin_image_text(c, t, n, NK_TEXT_LEFT, img, nk_vec2(120, 100));
       }},
      {"symbol and text", [](nk_context* c, const char* t, int n) {
         return nk_menu_begin_symbol_text(c, t, n, NK_TEXT_LEFT, NK_SYMBOL_PLUS, nk_vec2(120, 100));
       }},
  };
  for (auto& form : forms) {
    SCOPED_TRACE(form.what);
    TitleAtPageEnd edge("File", 4);
    ASSERT_NE(edge.title, nullptr);
    Frames f;
    const char* title = edge.title;
    int open = 0;
    struct nk_rect header = {0, 0, 0, 0};
    auto build = [&] {
      nk_layout_row_static(f.ctx, 20, 60, 1);
      header = nk_widget_bounds(f.ctx);
      open = form.begin(f.ctx, title, 4);
      if (open) nk_menu_end(f.ctx);
    };
    f.frame(300, 290, 0, build);
    f.click((int)header.x + 5, (int)header.y + 5, build);
    EXPECT_EQ(open, 1);
    title = "FileMenu";  // the same four bytes, then more
    f.frame(300, 290, 0, build);
    EXPECT_EQ(open, 1);
  }
}

TEST(Combos, PopupHeightsAndItems) {
  struct {
    const char* what;
    float size_y;
    float want_h;
    std::vector<std::string> want_items;
  } cases[] = {{"limited by the items", 500, 3 * 20 + 3 * 4 + 8 + 8, {"a", "b", "c"}},
               {"limited by the size: the third row lies below", 50, 50, {"a", "b"}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    f.ctx->style.window.spacing.y = 4;
    f.ctx->style.window.padding.y = 4;
    const char* items[] = {"a", "b", "c"};
    float h = -1;
    std::vector<std::string> offered;
    auto build = [&] {
      nk_layout_row_dynamic(f.ctx, 20, 1);
      nk_combo(f.ctx, items, 3, 1, 20, nk_vec2(100, c.size_y));
      if (f.ctx->current->popup.win && f.ctx->current->popup.active) {
        h = f.ctx->current->popup.win->bounds.h;
        offered = f.texts(&f.ctx->current->popup.win->buffer);
      }
    };
    f.click(20, 10, build);
    EXPECT_EQ(h, c.want_h);
    // The popup's buffer runs on from its window's: the header's text comes
    // first, then the items that fit the popup.
    std::vector<std::string> want = {"b"};
    want.insert(want.end(), c.want_items.begin(), c.want_items.end());
    EXPECT_EQ(offered, want);
  }

  struct {
    const char* what;
    int selected;
    std::string header;
  } headers[] = {{"in range", 2, "c"}, {"past the items", 3, ""}, {"negative", -1, ""}};
  for (auto& c : headers) {
    SCOPED_TRACE(c.what);
    Frames f;
    const char* items[] = {"a", "b", "c"};
    std::vector<std::string> seen;
    f.frame(300, 290, 0, [&] {
      nk_layout_row_dynamic(f.ctx, 20, 1);
      nk_combo(f.ctx, items, 3, c.selected, 20, nk_vec2(100, 100));
      seen = f.texts(&f.ctx->current->buffer);
    });
    if (c.header.empty())
      EXPECT_TRUE(seen.empty() || seen[0].empty());
    else
      EXPECT_EQ(seen, std::vector<std::string>{c.header});
  }
}

TEST(Combos, SeparatedStringsOfferTheirPieces) {
  struct {
    const char* what;
    const char* items;
    int separator, count;
    std::vector<std::string> offered;
  } cases[] = {
      {"zero-separated", "a\0b\0c\0", 0, 3, {"a", "b", "c"}},
      {"bar-separated", "one|two|three", '|', 3, {"one", "two", "three"}},
      {"count past the pieces stops at the terminator", "x|y", '|', 6, {"x", "y"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Frames f;
    std::vector<std::string> seen;
    int selected = 0;
    auto build = [&] {
      nk_layout_row_dynamic(f.ctx, 20, 1);
      selected = nk_combo_separator(f.ctx, c.items, c.separator, selected, c.count, 20, nk_vec2(100, 200));
      // The pieces offered are the popup's labels, after the header's.
      auto all = f.texts(&f.ctx->current->buffer);
      if (all.size() > 1) seen.assign(all.begin() + 1, all.end());
    };
    f.click(20, 10, build);
    EXPECT_EQ(seen, c.offered);
  }
}

TEST(Combos, SecondComboRefusedWhileTheFirstIsOpen) {
  Frames f;
  int first = 0, second = 0;
  auto build = [&] {
    nk_layout_row_dynamic(f.ctx, 20, 2);
    first = nk_combo_begin_label(f.ctx, "one", nk_vec2(100, 100));
    if (first) nk_combo_end(f.ctx);
    second = nk_combo_begin_label(f.ctx, "two", nk_vec2(100, 100));
    if (second) nk_combo_end(f.ctx);
  };
  f.click(20, 10, build);
  EXPECT_EQ(first, 1);
  // The press on the second header closes the first; the second stays
  // shut in that frame and opens with the release, once nothing is open.
  f.frame(300, 10, 1, build);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  f.frame(300, 10, 0, build);
  EXPECT_EQ(second, 1);
  f.frame(20, 10, 1, build);  // and now the first is refused the same way
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST(Trees, StatesAndSeeds) {
  Frames f;
  enum nk_collapse_states odd;
  const int seven = 7;  // the state is a 32-bit value of the caller's
  memcpy(&odd, &seven, sizeof odd);
  int open = -1;
  auto build = [&] {
    open = nk_tree_state_push(f.ctx, NK_TREE_TAB, "node", &odd);
    if (open) nk_tree_state_pop(f.ctx);
  };
  f.frame(300, 290, 0, build);
  EXPECT_EQ(open, 0);      // 7 reads as closed
  f.click(15, 10, build);  // the symbol square, which the header covers
  int now;
  memcpy(&now, &odd, sizeof now);
  EXPECT_EQ(now, (int)NK_MAXIMIZED);

  int a = -1, b = -1;
  float indent_x = 0;
  auto hashed = [&] {
    a = nk_tree_push_hashed(f.ctx, NK_TREE_NODE, "same", NK_MINIMIZED, nullptr, 0, 10);
    if (a) nk_tree_pop(f.ctx);
    b = nk_tree_push_hashed(f.ctx, NK_TREE_NODE, "same", NK_MINIMIZED, nullptr, 0, 20);
    if (b) {
      indent_x = f.ctx->current->layout->at_x;
      nk_tree_pop(f.ctx);
    }
  };
  f.frame(300, 290, 0, hashed);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  float row = 10 + 2 * f.ctx->style.tab.padding.y + f.ctx->style.window.spacing.y;
  f.click(100, (int)(row + row / 2), hashed);  // the second header
  f.frame(300, 290, 0, hashed);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_GT(indent_x, 0.0f);
}

}  // namespace
