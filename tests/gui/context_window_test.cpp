// Context set-up and frames: windows persisting by name and freed when a
// frame skips them, value tables, the page pool, the window list, and the
// frame's record chain.
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "gui_context.h"

namespace {

using gui_test::Gui;

const struct nk_rect kBox = {0, 0, 200, 100};

// Begins and ends a window but does not finish the frame: nk_clear is left to the caller, so
// several calls can put several windows into one frame. nk_end is called whatever nk_begin
// returns, as the library requires.
void one_window_frame(Gui& g, const char* name, nk_flags flags = 0) {
  nk_begin(g.ctx, name, kBox, flags);
  nk_end(g.ctx);
}

TEST(Context, SetUpVariants) {
  // Value-initialised, so the failing set-ups below start from a zeroed context.
  std::unique_ptr<nk_context> ctx(new nk_context());
  EXPECT_EQ(nk_init(ctx.get(), nullptr, nullptr), 0);
  EXPECT_EQ(nk_init_fixed(ctx.get(), nullptr, 100, nullptr), 0);

  gui_test::Counts counts;
  // Makes the allocator refuse from the first request on, so that set-up cannot get its command
  // memory.
  counts.fail_after = 0;
  nk_allocator failing = gui_test::counting_allocator(&counts);
  EXPECT_EQ(nk_init(ctx.get(), &failing, nullptr), 0) << "no command memory: reported";

  Gui g;
  ASSERT_TRUE(g.ok);
  // The frame counter starts at 1 and goes up with each nk_clear; the next test sees 2 after its
  // first one.
  EXPECT_EQ(g.ctx->seq, 1u);
  EXPECT_EQ(g.ctx->style.font, nullptr);
  EXPECT_EQ(g.ctx->memory.memory.size, 4096u);
  EXPECT_EQ(g.ctx->style.window.spacing.y, 4.0f) << "default style loaded";
  EXPECT_EQ(nk__begin(g.ctx), nullptr) << "no windows";
}

TEST(Context, WindowPersistsByNameAndIsFreedWhenSkipped) {
  Gui g;
  one_window_frame(g, "Menu", NK_WINDOW_NO_SCROLLBAR);
  nk_window* win = nk_window_find(g.ctx, "Menu");
  ASSERT_NE(win, nullptr);
  win->scrollbar.y = 7;
  // The window was begun in this frame, so the clear keeps it and empties the command memory
  // alone. The pointer in win stays good for the next frame.
  nk_clear(g.ctx);
  EXPECT_EQ(g.ctx->seq, 2u);
  EXPECT_EQ(g.ctx->memory.allocated, 0u);

  one_window_frame(g, "Menu", NK_WINDOW_NO_SCROLLBAR);
  EXPECT_EQ(nk_window_find(g.ctx, "Menu"), win);
  EXPECT_EQ(win->scrollbar.y, 7u) << "offsets live in the persisting record";
  nk_clear(g.ctx);

  // The clear before this one still found the window begun in its frame. No begin lies between the
  // two, so this one frees it, and the list and the active pointer must not go on naming the freed
  // window.
  nk_clear(g.ctx);  // a frame without the window
  EXPECT_EQ(nk_window_find(g.ctx, "Menu"), nullptr);
  EXPECT_EQ(g.ctx->count, 0u);
  EXPECT_EQ(g.ctx->begin, nullptr);
  EXPECT_EQ(g.ctx->active, nullptr);

  // A name longer than the stored 63 bytes is still found every frame.
  std::string long_name(100, 'n');
  // The lookup is given all 100 characters while 63 are stored, so it must not ask for equal
  // lengths. If it did, the second frame would create another window and the count would not stay
  // at 1.
  one_window_frame(g, long_name.c_str());
  nk_window* lw = nk_window_find(g.ctx, long_name.c_str());
  ASSERT_NE(lw, nullptr);
  EXPECT_EQ(strlen(lw->name_string), 63u);
  nk_clear(g.ctx);
  one_window_frame(g, long_name.c_str());
  EXPECT_EQ(nk_window_find(g.ctx, long_name.c_str()), lw);
  EXPECT_EQ(g.ctx->count, 1u);
}

TEST(Context, NamesDifferingInCaseAreDifferentWindows) {
  Gui g;
  one_window_frame(g, "Menu");
  EXPECT_EQ(nk_window_find(g.ctx, "menu"), nullptr);
  EXPECT_EQ(nk_window_find(g.ctx, "MENU"), nullptr);
  // A name without a window counts as closed, so this call alone does not tell a closed window
  // from one that was never begun.
  EXPECT_EQ(nk_window_is_closed(g.ctx, "menu"), 1);
  one_window_frame(g, "menu");
  EXPECT_EQ(g.ctx->count, 2u);
  EXPECT_NE(nk_window_find(g.ctx, "menu"), nk_window_find(g.ctx, "Menu"));
}

TEST(Context, NamesOfOneHashDifferingInCaseAreOneWindow) {
  // Two spellings whose hashes (seed 64) are equal: the stored name is
  // compared with the letters in either case, so both reach one window.
  const char* a = "ABCDEfGHIJkLMNOPQrsTu";
  const char* b = "aBcdeFgHijKLmNOPQRStU";
  // Checked first, because with different hashes the two spellings would simply be two windows, as
  // in the test before.
  ASSERT_EQ(nk_murmur_hash(a, (int)strlen(a), 64), nk_murmur_hash(b, (int)strlen(b), 64));
  Gui g;
  one_window_frame(g, a);
  nk_window* win = nk_window_find(g.ctx, a);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(nk_window_find(g.ctx, b), win);
  EXPECT_EQ(nk_window_is_closed(g.ctx, b), 0);
  nk_clear(g.ctx);
  // Beginning the window under the other spelling is what carries it into this frame; no second
  // one is created.
  one_window_frame(g, b);
  EXPECT_EQ(g.ctx->count, 1u);
  EXPECT_EQ(nk_window_find(g.ctx, a), win);
  EXPECT_STREQ(win->name_string, a) << "the name stays as first stored";
}

TEST(Context, ValueTablesLiveWhileTouched) {
  Gui g;
  nk_begin(g.ctx, "W", kBox, 0);
  // The pointer is used through all the frames below. That holds because the window is begun in
  // each of them, so no nk_clear frees it.
  nk_window* win = g.ctx->current;
  ASSERT_NE(nk_add_value(g.ctx, win, 7, 42), nullptr);
  nk_end(g.ctx);
  nk_clear(g.ctx);

  nk_begin(g.ctx, "W", kBox, 0);
  // Finding a value also counts as touching its table, which keeps the table through the next
  // nk_clear.
  nk_uint* v = nk_find_value(win, 7);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(*v, 42u);
  nk_end(g.ctx);
  nk_clear(g.ctx);

  nk_begin(g.ctx, "W", kBox, 0);  // not touched this frame
  nk_end(g.ctx);
  nk_clear(g.ctx);
  nk_begin(g.ctx, "W", kBox, 0);
  EXPECT_EQ(nk_find_value(win, 7), nullptr);
  // The table goes as a whole and is unlinked from the window, rather than staying behind empty.
  EXPECT_EQ(win->tables, nullptr);
  nk_end(g.ctx);
}

TEST(Context, SixtyValuesTakeASecondTableNewestFirst) {
  Gui g;
  nk_begin(g.ctx, "W", kBox, 0);
  nk_window* win = g.ctx->current;
  // Keys 100 to 159 hold the values 0 to 59. A table takes 59 of them, so key 159 opens a new one,
  // which is put at the head of the list.
  for (nk_uint i = 0; i < 60; ++i) ASSERT_NE(nk_add_value(g.ctx, win, 100 + i, i), nullptr);
  ASSERT_NE(win->tables, nullptr);
  ASSERT_NE(win->tables->next, nullptr);
  EXPECT_EQ(win->tables->next->next, nullptr);
  EXPECT_EQ(win->tables->size, 1u);
  EXPECT_EQ(win->tables->next->size, 59u);
  EXPECT_EQ(*nk_find_value(win, 100), 0u);
  EXPECT_EQ(*nk_find_value(win, 159), 59u);
  // Adding a key that exists makes a second entry instead of changing the first: 777 goes into the
  // newest table, while the older one still holds 0 for key 100.
  nk_add_value(g.ctx, win, 100, 777);
  EXPECT_EQ(*nk_find_value(win, 100), 777u) << "the newest table is searched first";
  nk_end(g.ctx);
}

TEST(Pool, SeventeenthElementAddsAPageAndFreedOnesAreReused) {
  Gui g;
  EXPECT_EQ(g.ctx->pool.page_count, 0u);
  std::vector<nk_page_element*> e;
  // The pool starts without a page, so the first of these requests allocates one and the other
  // fifteen are served from it.
  for (int i = 0; i < 16; ++i) e.push_back(nk_create_page_element(g.ctx));
  EXPECT_EQ(g.ctx->pool.page_count, 1u);
  long allocs = g.counts.allocs;
  e.push_back(nk_create_page_element(g.ctx));
  EXPECT_EQ(g.ctx->pool.page_count, 2u);
  EXPECT_EQ(g.counts.allocs, allocs + 1);
  for (nk_page_element* p : e) ASSERT_NE(p, nullptr);
  // Stops before e[16], which lies on the second page at no fixed distance from e[15].
  for (size_t i = 1; i < 16; ++i)
    EXPECT_EQ(reinterpret_cast<char*>(e[i]) - reinterpret_cast<char*>(e[i - 1]), 512)
        << "elements of one page lie 512 bytes apart";
  // Filled with a pattern before it is freed, so that bytes left over from its last use would show
  // when it is handed out again.
  memset(e[3], 0xAB, sizeof(nk_page_element));
  nk_free_page_element(g.ctx, e[3]);
  nk_page_element* again = nk_create_page_element(g.ctx);
  // The freed element comes back first, although the second page still has fifteen that were not
  // handed out.
  EXPECT_EQ(again, e[3]);
  EXPECT_EQ(again->data.bytes[10], 0) << "handed out zeroed";
  EXPECT_EQ(g.ctx->pool.page_count, 2u);
}

TEST(Pool, FixedPoolHandsOutOnlyWhatItsBlockHolds) {
  // The page starts at the block's first 8-byte boundary; what it holds is
  // counted from there.
  alignas(16) static unsigned char pool_block[528 + 2 * 512 + 16];
  // The capacity is (size - skip - 528) / 512, rounded down, where skip is the distance from the
  // offset to the next multiple of 8. At 1 off, 1552 bytes lose 7 and leave 1545 - 528 = 1017,
  // enough for one element; 7 bytes more give two. At 3 off, 530 - 5 = 525 is below 528, so the
  // subtraction must not be made at all: unsigned, it would wrap to a huge capacity.
  struct {
    const char* what;
    int off;
    nk_size size;
    unsigned want_capacity;
  } rows[] = {
      {"on a boundary", 0, 528 + 2 * 512, 2},
      {"1 off: the 7 bytes before the boundary go unused", 1, 528 + 2 * 512, 1},
      {"1 off with room for the 7 bytes", 1, 528 + 2 * 512 + 7, 2},
      {"4 off", 4, 528 + 2 * 512 + 4, 2},
      {"7 off", 7, 528 + 512 + 1, 1},
      {"3 off, a page head less than the skip: no pool", 3, 530, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    nk_buffer cmds, pool;
    nk_buffer_init_default(&cmds);
    nk_buffer_init_fixed(&pool, pool_block + r.off, r.size);
    std::unique_ptr<nk_context> ctx(new nk_context());
    ASSERT_EQ(nk_init_custom(ctx.get(), &cmds, &pool, nullptr), 1);
    EXPECT_EQ(ctx->pool.capacity, r.want_capacity);
    for (unsigned i = 0; i < r.want_capacity; ++i) {
      nk_page_element* e = nk_create_page_element(ctx.get());
      ASSERT_NE(e, nullptr) << i;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % 8, 0u) << i;
      EXPECT_GE(reinterpret_cast<unsigned char*>(e), pool_block + r.off);
      EXPECT_LE(reinterpret_cast<unsigned char*>(e + 1), pool_block + r.off + r.size) << "inside the block";
    }
    // A fixed pool cannot add a page, so the request after the last element gives null. In the row
    // with capacity 0 this is the very first request.
    EXPECT_EQ(nk_create_page_element(ctx.get()), nullptr);
    nk_free(ctx.get());
  }
}

TEST(Context, FixedBlockContextRunsFrames) {
  static unsigned char block[64 * 1024];
  std::unique_ptr<nk_context> owner(new nk_context());
  nk_context* ctx = owner.get();
  ASSERT_EQ(nk_init_fixed(ctx, block, sizeof block, nullptr), 1);
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_TRUE(nk_begin(ctx, "W", kBox, 0));
    nk_layout_row_dynamic(ctx, 20, 1);
    struct nk_rect r;
    // No font was given, so the frame reserves room for a widget and draws no text.
    EXPECT_NE(nk_widget(&r, ctx), NK_WIDGET_INVALID);
    nk_end(ctx);
    // The records have to be walked before nk_clear, which empties the command memory.
    EXPECT_NE(nk__begin(ctx), nullptr);
    nk_clear(ctx);
  }
  EXPECT_EQ(ctx->count, 1u) << "the window is kept while begun";
  nk_free(ctx);
}

TEST(Context, PanelOfAWindowHiddenDuringItsFrameGoesBack) {
  Gui g;
  // A few plain frames first, so that the window exists and its panel has been taken and given
  // back before the free elements are counted.
  for (int frame = 0; frame < 3; ++frame) {
    one_window_frame(g, "A");
    nk_clear(g.ctx);
  }
  int free_before = gui_test::free_elements(g.ctx);
  nk_begin(g.ctx, "A", kBox, 0);
  // Hidden between begin and end, while its panel is still out of the pool. nk_end has to give the
  // panel back all the same, or each such frame would lose one element.
  nk_window_show(g.ctx, "A", NK_HIDDEN);
  nk_end(g.ctx);
  EXPECT_EQ(g.ctx->current, nullptr);
  EXPECT_EQ(gui_test::free_elements(g.ctx), free_before);
}

// The window list: links both ways, begin and end at its ends, count its
// length, the active window in it.
void expect_list_sound(const nk_context* ctx) {
  unsigned n = 0;
  const nk_window* prev = nullptr;
  // No active window at all is a valid state, for instance after focusing a name nobody has.
  bool active_listed = ctx->active == nullptr;
  for (const nk_window* w = ctx->begin; w; w = w->next) {
    ASSERT_EQ(w->prev, prev);
    prev = w;
    if (w == ctx->active) active_listed = true;
    // Bounds the walk as well as counting it. A failed ASSERT leaves this helper but not the test
    // that called it.
    ASSERT_LE(++n, 64u);
  }
  // prev is now the last window visited, or null for an empty list, in which case end must be null
  // too.
  ASSERT_EQ(ctx->end, prev);
  ASSERT_EQ(n, ctx->count);
  ASSERT_TRUE(active_listed);
}

TEST(WindowList, InvariantsHoldThroughRandomBeginCloseHideFocus) {
  Gui g;
  // The loop begins the first five names only. The sixth can still be picked by the calls below,
  // which must cope with a name that has no window.
  const char* names[] = {"A", "B", "C", "D", "E", "nobody"};
  // A fixed seed, so that a failing sequence can be run again.
  std::mt19937 rng(1234);
  for (int frame = 0; frame < 400; ++frame) {
    int x = (int)(rng() % 300), y = (int)(rng() % 300);
    g.input(x, y, (int)(rng() % 2));
    for (int i = 0; i < 5; ++i) {
      // Leaves out about one window in four, so that nk_clear also has to free windows from the
      // middle of the list.
      if (rng() % 4 == 0) continue;
      nk_flags flags = (i == 0) ? NK_WINDOW_BACKGROUND : 0;
      // Neighbours are shifted by 40 and 30 but measure 120 by 90, so they overlap.
      struct nk_rect r = nk_rect((float)(i * 40), (float)(i * 30), 120, 90);
      nk_begin(g.ctx, names[i], r, flags);
      nk_end(g.ctx);
      expect_list_sound(g.ctx);
      // The name is drawn at random, so the call may hit the window just ended, one not yet begun
      // in this frame, or none. Cases 4 and 5 leave the list as it is.
      switch (rng() % 6) {
        case 0: nk_window_close(g.ctx, names[rng() % 6]); break;
        case 1: nk_window_show(g.ctx, names[rng() % 6], NK_HIDDEN); break;
        case 2: nk_window_show(g.ctx, names[rng() % 6], NK_SHOWN); break;
        case 3: nk_window_set_focus(g.ctx, names[rng() % 6]); break;
        default: break;
      }
      expect_list_sound(g.ctx);
    }
    nk_clear(g.ctx);
    expect_list_sound(g.ctx);
    for (const nk_window* w = g.ctx->begin; w; w = w->next)
      ASSERT_FALSE(w->flags & NK_WINDOW_CLOSED) << "closed windows are freed by nk_clear";
  }
}

TEST(WindowList, ClosingTheLastWindowKeepsEndOnTheList) {
  Gui g;
  one_window_frame(g, "A");
  one_window_frame(g, "B");
  nk_window* a = nk_window_find(g.ctx, "A");
  ASSERT_EQ(g.ctx->end, nk_window_find(g.ctx, "B"));
  // B was begun last, so it is both the end of the list and the active window. Freeing it has to
  // move both back to A.
  nk_window_close(g.ctx, "B");
  nk_clear(g.ctx);
  EXPECT_EQ(g.ctx->begin, a);
  EXPECT_EQ(g.ctx->end, a);
  EXPECT_EQ(g.ctx->active, a);
  // The read-only flag of a window without the focus must go when the focus comes back, or A would
  // take no input.
  EXPECT_FALSE(a->flags & NK_WINDOW_ROM);

  // Hiding the active window moves the focus back without touching the ends.
  one_window_frame(g, "A");
  one_window_frame(g, "C");
  nk_window* c = nk_window_find(g.ctx, "C");
  nk_window_show(g.ctx, "C", NK_HIDDEN);
  nk_clear(g.ctx);
  // A hidden window that was begun in this frame survives the clear and keeps its place, so C is
  // still the end while A has the focus.
  EXPECT_EQ(g.ctx->end, c);
  EXPECT_EQ(g.ctx->active, a);
  expect_list_sound(g.ctx);

  // Focusing a name nobody has leaves no active window; the next begin
  // takes the focus without moving the list's end.
  nk_window_set_focus(g.ctx, "nobody");
  EXPECT_EQ(g.ctx->active, nullptr);
  one_window_frame(g, "A");
  EXPECT_EQ(g.ctx->active, a);
  EXPECT_EQ(g.ctx->end, c);
  expect_list_sound(g.ctx);
}

TEST(WindowList, BackgroundWindowGoesInFrontAndIsDrawnFirst) {
  Gui g;
  one_window_frame(g, "A");
  one_window_frame(g, "Back", NK_WINDOW_BACKGROUND);
  // Begun second, yet first in the list. The walk follows the list from its beginning, so these
  // records are drawn beneath those of A.
  EXPECT_EQ(g.ctx->begin, nk_window_find(g.ctx, "Back"));
  std::vector<const nk_command*> cmds = gui_test::walk(g.ctx);
  ASSERT_FALSE(cmds.empty());
  // buffer.begin is an offset into the command memory, so the first record's address is turned
  // into an offset before the two are compared.
  const char* base = static_cast<const char*>(g.ctx->memory.memory.ptr);
  EXPECT_EQ(reinterpret_cast<const char*>(cmds[0]) - base,
            (ptrdiff_t)nk_window_find(g.ctx, "Back")->buffer.begin);
}

// A window whose frame holds a single record is linked like any other,
// whatever the memory order of the windows' records.
TEST(Chain, SingleRecordWindowIsLinkedInListOrder) {
  Gui g;
  one_window_frame(g, "A");
  one_window_frame(g, "B");
  one_window_frame(g, "C");
  nk_window* w[3] = {nk_window_find(g.ctx, "A"), nk_window_find(g.ctx, "B"), nk_window_find(g.ctx, "C")};
  ASSERT_EQ(g.ctx->begin, w[0]);
  ASSERT_EQ(g.ctx->end, w[2]);
  // Rewrite the frame: records in memory order A (one), C (two), B (two).
  nk_buffer_clear(&g.ctx->memory);
  // Points the window's buffer at the current end of the command memory, empty, and pushes n
  // records there. With one record, last equals begin just as it does in an empty buffer, so last
  // alone cannot show whether there is anything to link.
  auto fill = [&](nk_window* win, int n, int tag) {
    win->buffer.begin = win->buffer.end = win->buffer.last = g.ctx->memory.allocated;
    // The library's null rectangle is very large, so the small boxes pushed next are not culled.
    win->buffer.clip = nk_get_null_rect();
    // The red channel carries the tag, by which the walk below tells whose record it is reading.
    for (int i = 0; i < n; ++i) nk_fill_rect(&win->buffer, nk_rect(0, 0, 5, 5), 0, nk_rgb(tag, i, 0));
  };
  fill(w[0], 1, 1);
  fill(w[2], 2, 3);
  fill(w[1], 2, 2);
  std::vector<int> tags;
  for (const nk_command* c : gui_test::walk(g.ctx))
    tags.push_back(reinterpret_cast<const nk_command_rect_filled*>(c)->color.r);
  // List order A, B, C, although the records of C lie before those of B in memory.
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 2, 3, 3}));
}

// Records begin at multiples of 8 from the start of the command memory and
// each one's next is where the following one begins, whatever the address
// of a fixed block: the walk over a fixed block 0, 1, 4 or 7 bytes off an
// 8-byte boundary gives the records, offsets and types a context of its own
// allocator gives.
TEST(Chain, FixedBlockAtAnyAddressChainsEveryRecord) {
  using record = std::pair<nk_size, nk_uint>;  // offset, type

  auto frame = [](nk_context* ctx) {
    std::vector<record> out;
    for (int i = 0; i < 2; ++i) {  // the second frame reuses the windows
      // Clearing at the start rather than at the end leaves the second frame's records in place
      // for the walk below.
      nk_clear(ctx);
      nk_begin(ctx, "A", kBox, 0);
      nk_layout_row_dynamic(ctx, 20, 1);
      nk_label(ctx, "odd", NK_TEXT_LEFT);  // a record of 52 bytes
      nk_end(ctx);
      nk_begin(ctx, "B", nk_rect(10, 120, 200, 100), NK_WINDOW_TITLE);
      nk_layout_row_dynamic(ctx, 20, 1);
      nk_label(ctx, "hello", NK_TEXT_LEFT);
      nk_end(ctx);
    }
    const char* base = static_cast<const char*>(nk_buffer_memory_const(&ctx->memory));
    // The limit of 1000 ends the walk should the chain run in a circle.
    for (const nk_command* c = nk__begin(ctx); c && out.size() < 1000; c = nk__next(ctx, c)) {
      // Every record is an aligned address, so that it can be used as a
      // structure; the test itself reads it as bytes.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 8, 0u);
      nk_command head;
      memcpy(&head, c, sizeof head);
      out.push_back({(nk_size)(reinterpret_cast<const char*>(c) - base), head.type});
    }
    return out;
  };
  Gui own(gui_test::fake_font());
  ASSERT_TRUE(own.ok);
  const std::vector<record> want = frame(own.ctx);
  // Two empty walks would compare equal, so the reference has to hold a fair number of records
  // first.
  ASSERT_GT(want.size(), 4u);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(want[i].first % 8, 0u) << i;

  // Eight bytes more than the size handed over, so that a start up to 7 off still ends inside the
  // block.
  alignas(8) static unsigned char block[64 * 1024 + 8];
  struct {
    const char* what;
    int off;
    bool custom;  // a fixed command buffer handed to nk_init_custom
  } rows[] = {{"on a boundary", 0, false},
              {"1 off", 1, false},
              {"4 off", 4, false},
              {"7 off", 7, false},
              {"a command buffer 4 off", 4, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::unique_ptr<nk_context> ctx(new nk_context());
    nk_buffer cmds, pool;
    if (r.custom) {
      nk_buffer_init_fixed(&cmds, block + r.off, sizeof block - 8);
      nk_buffer_init_default(&pool);
      ASSERT_EQ(nk_init_custom(ctx.get(), &cmds, &pool, gui_test::fake_font()), 1);
    } else {
      ASSERT_EQ(nk_init_fixed(ctx.get(), block + r.off, sizeof block - 8, gui_test::fake_font()), 1);
    }
    // Offsets count from the start of the command memory, so the same frame has to give the same
    // list wherever the block begins.
    EXPECT_EQ(frame(ctx.get()), want);
    nk_free(ctx.get());
    if (r.custom) nk_buffer_free(&pool);
  }
}

TEST(Chain, WindowNotBegunIsSkipped) {
  Gui g;
  one_window_frame(g, "A");
  one_window_frame(g, "B");
  one_window_frame(g, "C");
  // All three windows were begun in the frame that ends here, so B stays in the list between A and
  // C, with buffer offsets from a frame whose records are gone.
  nk_clear(g.ctx);
  one_window_frame(g, "A");
  one_window_frame(g, "C");
  nk_window *a = nk_window_find(g.ctx, "A"), *c = nk_window_find(g.ctx, "C");
  // The scissors are counted from the buffers of A and C alone, and the walk must find exactly as
  // many; following the old offsets of B would change the number.
  size_t expected = gui_test::records<nk_command>(&a->buffer, NK_COMMAND_SCISSOR).size() +
                    gui_test::records<nk_command>(&c->buffer, NK_COMMAND_SCISSOR).size();
  size_t scissors = 0;
  for (const nk_command* cmd : gui_test::walk(g.ctx)) scissors += cmd->type == NK_COMMAND_SCISSOR;
  EXPECT_EQ(scissors, expected);
  // Set by the walk once the windows' records have been linked, so that this is done once a frame.
  EXPECT_EQ(g.ctx->build, 1);
  nk_clear(g.ctx);
  EXPECT_EQ(g.ctx->count, 2u) << "B was not begun and is gone";
}

}  // namespace
