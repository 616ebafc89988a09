// The shop and library windows on a bare guest: the touch rectangles per
// edition, the list scrolling flags, a touch on the main menu delivered
// at the next menu hook as the game's pad words, the pulse colour, which
// post call shows which window and hides the game's, the number formats,
// the page-turn and morph geometry, the purchase comparison (guest memory
// and the CPU context left as they were), and the enemy page's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "emu/gpu/vram.h"
#include "emu/hle/hooks.h"
#include "overlays/shop/shop_fixture.h"
#include "shell/controls/input.h"
#include "shell/controls/touch_controls.h"
#include "support/stdout_capture.h"
#include "ui/ui_frame_fixture.h"
#include "ui/widget.h"

namespace {

using namespace shop_fixture;

// Record fields.
constexpr u32 f_state = 44, f_mode = 48, f_number = 100, f_cursor = 128, f_scroll = 130, f_column = 132;

// Address of the game's window record n. The table starts at a different address in each edition
// (by_edition takes the Japanese one first) and its records are 56 bytes apart, so window 35
// starts 1960 bytes into the table. The edition must have been set by start() before this is
// called.
guest_addr game_window(i32 n) { return by_edition(0x091617E8u, 0x091CFAF8u) + 56u * static_cast<u32>(n); }
// The signed halfword at offset 54 of a window record. The tests read 8 here once a post call has
// hidden the game's window, and 0 in a fresh guest.
i16 mark(i32 n) { return static_cast<i16>(guest_read16(game_window(n) + 54)); }

// The fixture adds nothing and does no set-up of its own: each test calls start() itself, often
// once per table row, because the edition and language belong to the case under test.
class shop : public bare_guest {};

// ---- Touch rectangles ----

struct rect_case {
  const char* what;
  bool jp;
  // The element is the number the touch controls use, here 23 to 33. The list kind decides which
  // window's layout answers for it: the same element 33 has one place for list b and another for
  // the item list.
  i32 element, list_kind;
  f32 u[4];  // game units
};
// Main-menu rows are 16 units high, starting at 48 in the other edition and at 40 in the Japanese
// one. Entry 28 is thus row 4 at 48 + 64 = 112 in the first and row 5 at 40 + 80 = 120 in the
// second, since entry 27 takes row 4 there. A case of four -1 means no rectangle.
const rect_case k_rects[] = {
    {"entry 23, other edition", false, 23, 0, {152, 48, 232, 64}},
    {"entry 27 has no row in the other edition", false, 27, 0, {-1, -1, -1, -1}},
    {"entry 28 is row 4 in the other edition", false, 28, 0, {152, 112, 232, 128}},
    {"entry 29 is row 5 in the other edition", false, 29, 0, {152, 128, 232, 144}},
    {"entry 23, Japanese edition", true, 23, 0, {164, 40, 220, 56}},
    {"entry 27 is row 4 in the Japanese edition", true, 27, 0, {164, 104, 220, 120}},
    {"entry 28 is row 5 in the Japanese edition", true, 28, 0, {164, 120, 220, 136}},
    {"list area", false, 32, 1, {16, 30, 240, 110}},
    {"list area, Japanese edition", true, 32, 4, {16, 30, 240, 110}},
    {"confirm of list b", false, 33, 3, {152, 164, 232, 179}},
    {"confirm of list g, Japanese edition", true, 33, 7, {164, 164, 220, 179}},
    {"confirm of the item list", false, 33, 1, {16, 124, 96, 139}},
    {"confirm of the gem list, Japanese edition", true, 33, 2, {12, 124, 68, 139}},
    {"no confirm on the main menu", false, 33, 0, {-1, -1, -1, -1}},
    {"no confirm on the enemy page", true, 33, 5, {-1, -1, -1, -1}},
};

TEST_F(shop, TouchRectanglesPerEdition) {
  for (const rect_case& c : k_rects) {
    start(c.jp, c.jp ? 0 : 1);
    oyaji().list_kind = c.list_kind;
    i32 r[4];
    oyaji_touch_rect(c.element, r);
    const i32* g = get_game_rect();
    // Each pass checks one corner, left and top first, then right and bottom. The -1 of a missing
    // rectangle goes through the same conversion as real units, so such a case ends up as two
    // equal corners just outside the game rectangle, not as four plain -1 values.
    for (int i = 0; i < 4; i += 2) {
      EXPECT_EQ(r[i], g[0] + static_cast<i32>(std::trunc(sx * c.u[i]))) << c.what;
      EXPECT_EQ(r[i + 1], g[1] + static_cast<i32>(std::trunc(sy * (c.u[i + 1] - 20)))) << c.what;
    }
  }
}

// ---- Main-menu touch delivered at the next hook ----

struct press_case {
  const char* what;
  bool jp;
  i32 element;
  i32 cursor;  // the record's cursor row afterwards (it starts at 2)
  bool press;
};
// Between them the rows cover an entry that moves the cursor and confirms, one without a row in
// this edition, the confirm button, which presses but keeps the cursor, and an element that the
// menu does not handle.
const press_case k_presses[] = {
    {"entry 28 in the Japanese edition moves to row 5 and confirms", true, 28, 5, true},
    {"entry 28 in the other edition is row 4", false, 28, 4, true},
    {"entry 27 in the other edition has no row: nothing", false, 27, 2, false},
    {"entry 27 in the Japanese edition is row 4", true, 27, 4, true},
    {"the confirm button presses without moving", false, 33, 2, true},
    {"a quantity arrow is not a menu action", false, 30, 2, false},
};

// A touch is not sent to the game when it happens. oyaji_touch_press stores it, and the next menu
// hook writes it into the game's memory: the row into the record's cursor, the confirm mask into
// the pad words. The hook runs before the game's own menu code, which then sees an ordinary button
// press.
TEST_F(shop, PendingTouchReachesTheGameAsPadWords) {
  for (const press_case& c : k_presses) {
    start(c.jp, c.jp ? 0 : 1);
    const guest_addr r = record_of(oyaji_menu);
    const guest_addr pad = by_edition(0x0918E198u, 0x091FC4A8u);
    const guest_addr confirm = by_edition(0x08B3DC90u, 0x08B42050u);
    const guest_addr menu_word = by_edition(0x0918E108u, 0x091FC418u);
    guest_write16(r + f_cursor, 2);
    // The two pad words start with recognisable values, so a case that should press nothing can
    // show that the hook left both alone, not just that it wrote no confirm.
    guest_write16(pad + 4, 0x1111);
    guest_write16(pad + 6, 0x2222);
    // The mask for confirm is read from the game's own memory, not fixed in the overlay. The test
    // puts 0x0040 there and expects that same value in the first pad word, with the second one
    // cleared.
    guest_write16(confirm, 0x0040);
    guest_write32(menu_word, 77);
    oyaji_touch_press(c.element);
    EXPECT_EQ(call_hook(oyaji_on_menu, r), 0);
    EXPECT_EQ(guest_read16(r + f_cursor), c.cursor) << c.what;
    EXPECT_EQ(guest_read16(pad + 4), c.press ? 0x0040 : 0x1111) << c.what;
    EXPECT_EQ(guest_read16(pad + 6), c.press ? 0 : 0x2222) << c.what;
    // The hook and the post call are a pair: the hook saves the menu word (77 here) and puts 1 in
    // its place, the post call puts the saved value back. A hook without its post call would leave
    // the game with the 1.
    EXPECT_EQ(guest_read32(menu_word), 1u) << "the hook sets the menu word";
    post_oyaji_menu();
    EXPECT_EQ(guest_read32(menu_word), 77u) << "the post call restores it";
    // The action is used up: the next hook presses nothing.
    guest_write16(pad + 4, 0x1111);
    // The first pad word was set back to 0x1111, so a second confirm would show. A touch that
    // stayed pending would press again on each later frame.
    call_hook(oyaji_on_menu, r);
    EXPECT_EQ(guest_read16(pad + 4), 0x1111) << c.what;
    EXPECT_EQ(oyaji().pending_touch, -1);
  }
}

// ---- List scrolling ----

struct scroll_case {
  const char* what;
  i32 list_kind;
  // These three go straight into the record's halfwords at 128, 130 and 132. The last has two
  // meanings: the enemy list reads it as the active column, 0 left and 1 right, while list b uses
  // it as a number of rows.
  i32 cursor, scroll, column;  // column: for list b the rows its maximum scroll leaves out
  f32 u, v;                    // the finger in game units
  // The flags are pad directions, as the cases show: 0x10 up, 0x20 right, 0x40 down, 0x80 left. 0
  // means that no step is asked for.
  u32 flags;
  i32 cursor_after;
};
// The touch leaves the cursor one row short of its target and returns the direction for the last
// step. In list 1 a finger at 46 units is on row 1: from row 4 the cursor goes to 2 with up. At 82
// it is on row 4: from row 1 the cursor goes to 3 with down. On the cursor's own row, 3 at 70
// units, nothing happens.
const scroll_case k_scrolls[] = {
    {"above the list: cursor to the top, can scroll back", 1, 3, 5, 0, 100, 20, 0x10, 0},
    {"above the list at the top: nothing to scroll", 1, 3, 0, 0, 100, 20, 0, 0},
    {"below the list: one before row 6, step down", 1, 2, 0, 0, 100, 115, 0x40, 6},
    {"below the gem list: one before its last row", 2, 2, 0, 0, 100, 115, 0x40, 5},
    {"below the list at its end: nothing", 1, 6, 37, 0, 100, 115, 0, 6},
    {"a row above the cursor: one after it, step up", 1, 4, 0, 0, 100, 46, 0x10, 2},
    {"a row below the cursor: one before it, step down", 1, 1, 0, 0, 100, 82, 0x40, 3},
    {"the cursor's own row: nothing", 1, 3, 0, 0, 100, 70, 0, 3},
    {"the last gem: one before it, step down", 2, 1, 0, 0, 100, 106, 0x40, 5},
    {"the item list's last row at its end: one before it", 1, 2, 37, 0, 100, 106, 0x40, 5},
    {"list g's last row at its end: one before it", 7, 2, 22, 0, 50, 106, 0x40, 5},
    {"list b, a row past its end (two rows): nothing", 3, 1, 0, 2, 100, 94, 0, 1},
    {"list b, its last row: one before it", 3, 0, 0, 2, 100, 58, 0x40, 1},
    {"enemy list, right column while the left is active", 4, 2, 0, 0, 200, 58, 0x20, 2},
    {"enemy list, left column while the right is active", 4, 2, 0, 1, 50, 58, 0x80, 2},
    {"voice list: its top is lower", 6, 2, 0, 0, 50, 60, 0, 0},
    {"list g, below: one before row 6", 7, 0, 3, 0, 50, 120, 0x40, 6},
};

TEST_F(shop, ListScrollFlags) {
  for (const scroll_case& c : k_scrolls) {
    start(false, 1);
    // Kinds 1 and 2, items and gems, share the item list's window, so the kind and the window
    // number are not interchangeable.
    const i32 window = c.list_kind <= 2   ? oyaji_item_list
                       : c.list_kind == 3 ? oyaji_list_b
                       : c.list_kind == 4 ? oyaji_list_m
                       : c.list_kind == 6 ? oyaji_voice_list
                                          : oyaji_list_g;
    const guest_addr r = record_of(window);
    guest_write16(r + f_cursor, static_cast<u16>(c.cursor));
    guest_write16(r + f_scroll, static_cast<u16>(c.scroll));
    guest_write16(r + f_column, static_cast<u16>(c.column));
    // The item list's hook is used for each kind just to capture the record address. The copy
    // below then gives that captured state to the window under test, and the kind is set by hand,
    // so no post call is needed.
    call_hook([] { return oyaji_on_window_hook(oyaji_item_list); }, r);
    oyaji().windows[window] = oyaji().windows[oyaji_item_list];
    oyaji().list_kind = c.list_kind;
    const i32 x = px_x(c.u), y = px_y(c.v);
    EXPECT_EQ(oyaji_list_touch(0, x, y), c.flags) << c.what << " at " << x << "," << y;
    // Read back as signed, since a cursor that had gone below 0 would otherwise show up as a value
    // near 65535.
    EXPECT_EQ(static_cast<i16>(guest_read16(r + f_cursor)), c.cursor_after) << c.what;
  }
}

// The first argument of oyaji_list_touch is the phase of the touch: 0 starts it, 1 is a finger
// still held, 2 is the release. List g ends at scroll 22, so from scroll 20 each call asks for a
// step down until the game itself has moved the scroll to 22.
TEST_F(shop, HeldBelowTheListKeepsSteppingUntilTheEnd) {
  start(false, 1);
  const guest_addr r = record_of(oyaji_list_g);
  call_hook([] { return oyaji_on_window_hook(oyaji_list_g); }, r);
  oyaji().list_kind = oyaji_list_g_kind;
  guest_write16(r + f_scroll, 20);
  EXPECT_EQ(oyaji_list_touch(0, px_x(50), px_y(118)), 0x40u);
  EXPECT_EQ(oyaji_list_touch(1, px_x(50), px_y(119)), 0x40u) << "still rows below";
  guest_write16(r + f_scroll, 22);  // the game stepped: 22 + 6 is the row count
  EXPECT_EQ(oyaji_list_touch(1, px_x(50), px_y(119)), 0u);
  EXPECT_EQ(oyaji_list_touch(2, 0, 0), 0u);
  // At 20 units the finger is above the list and scroll 22 leaves rows to go back to, so a live
  // touch would return the up flag. The 0 shows that the release ended the tracking.
  EXPECT_EQ(oyaji_list_touch(1, px_x(50), px_y(20)), 0u) << "no tracking after the release";
  oyaji().list_kind = oyaji_list_enemy;
  EXPECT_EQ(oyaji_list_touch(0, px_x(50), px_y(20)), 0u) << "the enemy page has no list";
}

// ---- Quantity arrows ----

TEST_F(shop, QuantityArrowsFollowTheQuantityAndLimit) {
  // The down arrow (element 30) needs a quantity above 1, the up arrow (element 31) a quantity
  // below the limit, and both need one of the two buying lists. With a limit of 5, quantity 1 has
  // just up, 2 has both, 5 has just down, and list kind 3 has neither.
  start(false, 1);
  const guest_addr r = record_of(oyaji_item_list);
  call_hook([] { return oyaji_on_window_hook(oyaji_item_list); }, r);
  guest_write16(r + f_cursor, 2);
  guest_write16(r + f_scroll, 3);
  // Quantity and limit are tables of words indexed by the absolute row, which is cursor plus
  // scroll: 2 + 3 = 5 here.
  const guest_addr q = 0x092A60D0u + 4 * 5, l = 0x092A5FD0u + 4 * 5;
  struct row {
    i32 list_kind, quantity, limit;
    bool down, up;
  } rows[] = {{1, 1, 5, false, true}, {1, 2, 5, true, true}, {2, 5, 5, true, false}, {3, 2, 5, false, false}};
  for (const row& c : rows) {
    oyaji().list_kind = c.list_kind;
    guest_write32(q, static_cast<u32>(c.quantity));
    guest_write32(l, static_cast<u32>(c.limit));
    // The two position pointers may be null when the caller just wants to know whether the arrow
    // is there.
    EXPECT_EQ(oyaji_quantity_arrow(30, nullptr, nullptr), c.down) << c.quantity;
    EXPECT_EQ(oyaji_quantity_arrow(31, nullptr, nullptr), c.up) << c.quantity;
  }
  oyaji().list_kind = 1;
  guest_write32(q, 2);
  i32 x = 0, y = 0;
  ASSERT_TRUE(oyaji_quantity_arrow(31, &x, &y));
  const i32* g = get_game_rect();
  const i32* w = get_window_rect();
  const i32* s = get_screen_rect();
  // The answer is in screen coordinates: the game rectangle's offset and the window's are added
  // and the screen's is taken off. The height follows the visible row, not the absolute one:
  // cursor 2 gives 12 * 2 + 14 = 38 units below the top of the game rectangle.
  EXPECT_EQ(x, static_cast<i32>(sx * 246 + g[0] + w[0] - s[0]));
  EXPECT_EQ(y, static_cast<i32>(sy * (12 * 2 + 14) + g[1] + w[1] - s[1]));
}

// ---- Pulse ----

TEST_F(shop, PulseColourIsATriangleWave) {
  // Each main-menu hook moves the phase by 16 and the direction turns at 0 and 256. The table's
  // rows follow on from each other without a reset: 16 hooks climb to 256, the next goes down to
  // 240, 15 more reach 0, and then it climbs again.
  start(false, 1);
  struct step {
    i32 hooks;  // main-menu hooks before the reading
    i32 phase;
  } steps[] = {{0, 0}, {8, 128}, {8, 256}, {1, 240}, {15, 0}, {1, 16}};
  for (const step& c : steps) {
    for (i32 i = 0; i < c.hooks; ++i) call_hook(oyaji_on_menu, record_of(oyaji_menu));
    EXPECT_EQ(oyaji().highlight.phase, c.phase);
    // Red sits in the lowest byte and falls as the phase rises: 255 at phase 0, 32640 >> 8 = 127
    // at 128, 15 at 240 and 0 at 256. The other three bytes stay fixed.
    const u32 red = static_cast<u32>((65280 - 255 * c.phase) >> 8);
    EXPECT_EQ(oyaji_pulse_color(), red | 0xFFFF0000u) << c.phase;
  }
  // State 1 restarts it.
  guest_write16(record_of(oyaji_menu) + f_state, 1);
  // The sequence above ended at phase 16, so a phase of 0 can only come from this post call. It
  // also sets the step to 16, which makes the pulse climb from the start whatever direction it
  // had.
  post_oyaji_menu();
  EXPECT_EQ(oyaji().highlight.phase, 0);
  EXPECT_EQ(oyaji().highlight.step, 16);
}

// ---- Window mapping ----

struct window_case {
  i32 window;
  std::vector<i32> shown;  // states
};
// Indexed by the window constants, so the order of this table must match their values. The main
// menu has a hook of its own; the others share oyaji_on_window_hook, wrapped in lambdas without
// captures so that they fit a plain function pointer.
int (*const k_hooks[])() = {
    oyaji_on_menu,
    [] { return oyaji_on_window_hook(oyaji_item_list); },
    [] { return oyaji_on_window_hook(oyaji_purchase); },
    [] { return oyaji_on_window_hook(oyaji_card); },
    [] { return oyaji_on_window_hook(oyaji_list_b); },
    [] { return oyaji_on_window_hook(oyaji_list_m); },
    [] { return oyaji_on_window_hook(oyaji_enemy_page); },
    [] { return oyaji_on_window_hook(oyaji_voice_list); },
    [] { return oyaji_on_window_hook(oyaji_list_g); },
};

// Runs the hook and post call of each window in states 0 to 13, in both editions, with a new guest
// each time so that no mark or visible flag carries over. States 0 and 13 are in none of the
// lists, which checks both ends of the ranges. The game's windows are hidden in just those states
// where the overlay's window is shown.
TEST_F(shop, PostCallsShowTheirWindowsInTheirStatesAndHideTheGames) {
  const window_case cases[] = {
      {oyaji_menu, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {oyaji_item_list, {1, 2, 3, 4, 5, 6, 7, 8}},
      {oyaji_purchase, {2, 3, 4, 8}},
      {oyaji_card, {3, 4, 7}},
      {oyaji_list_b, {2, 3, 4, 7, 8}},
      {oyaji_list_m, {2, 3, 4, 5, 7, 8}},
      {oyaji_enemy_page, {1, 2, 3, 4, 5, 7, 8}},
      {oyaji_voice_list, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {oyaji_list_g, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (bool jp : {false, true}) {
    for (const window_case& c : cases) {
      for (i32 state = 0; state <= 13; ++state) {
        start(jp, jp ? 0 : 1);
        const guest_addr r = record_of(c.window);
        guest_write32(r + f_number, 10);
        // Game window 10 chains to 11; 12 is not in the chain.
        guest_write32(game_window(10), game_window(11));
        // The first word of a window record is the address of the next record in its chain, and 0
        // ends it. Hiding starts at the number held in the menu record and follows these links.
        guest_write32(game_window(11), 0);
        guest_write16(r + f_state, static_cast<u16>(state));
        call_hook(k_hooks[c.window], r);
        if (c.window == oyaji_menu) {
          post_oyaji_menu();
        } else {
          post_oyaji_window(c.window);
          // The hook set this kind for calls made while the game draws the window. The post call
          // must clear it, or a later book_window_sub would be applied to the wrong window.
          EXPECT_EQ(oyaji().window_kind, 0);
        }
        const bool shown = std::find(c.shown.begin(), c.shown.end(), state) != c.shown.end();
        const std::string what = "window " + std::to_string(c.window) + " state " + std::to_string(state);
        EXPECT_EQ(oyaji().windows[c.window].visible, shown ? 1 : 0) << what;
        EXPECT_EQ(mark(10), shown ? 8 : 0) << what;
        EXPECT_EQ(mark(11), shown ? 8 : 0) << what;
        EXPECT_EQ(mark(12), 0) << what;
      }
    }
  }
}

// book_window_sub is not told which overlay window it belongs to. It finds out from the kind that
// the window's hook left behind, so it works only between that hook and its post call.
TEST_F(shop, WindowHooksSetTheKindThatBookWindowSubUses) {
  struct kind_case {
    i32 hook_window;
    i32 kind;
  } kinds[] = {{oyaji_item_list, 1}, {oyaji_purchase, 2}, {oyaji_card, 3},       {oyaji_voice_list, 4},
               {oyaji_list_b, 5},    {oyaji_list_m, 6},   {oyaji_enemy_page, 7}, {oyaji_list_g, 8}};
  for (const kind_case& c : kinds) {
    start(false, 1);
    call_hook(k_hooks[c.hook_window], record_of(c.hook_window));
    EXPECT_EQ(oyaji().window_kind, c.kind);
    const guest_addr page = k_free;
    guest_write16(page + 360, 100);
    guest_write16(page + 362, 40);
    guest_write16(page + 386, 100);
    // The last argument of call_hook goes to register a3, not a2. Here a1 = 512 gives an opening
    // of 0.5 and a3 = 50 gives the width in game units, while the page centre comes from the
    // halfwords in the page record.
    call_hook(book_window_sub, page, 512, 50);
    const oyaji_window& w = oyaji().windows[c.hook_window];
    // Kind 3 is the description card. Its opening and shape are worked out in its post call from
    // the game's own quad, so this hook must leave them alone.
    if (c.kind == 3) {
      EXPECT_EQ(w.turning, 0) << "kind 3 changes nothing";
      EXPECT_EQ(w.opening, 0.0f);
      continue;
    }
    EXPECT_EQ(w.visible, 1);
    EXPECT_EQ(w.turning, 1);
    EXPECT_FLOAT_EQ(w.opening, 0.5f);
    EXPECT_FLOAT_EQ(w.width, sx * 50);
    EXPECT_FLOAT_EQ(w.centre_x, get_game_rect()[0] + sx * 100);
    EXPECT_FLOAT_EQ(w.centre_y, get_game_rect()[1] + sy * (70 - 20));
  }
  start(false, 1);
  // 9 is one past the last kind. The capture has to start before the call to catch the warning,
  // and the call must return normally.
  oyaji().window_kind = 9;
  test_output::stdout_capture printed;
  call_hook(book_window_sub, k_free, 512, 50);
  EXPECT_EQ(printed.take(), "WARNING: book_window_sub(): unhandled menu (9)\n");
}

TEST_F(shop, DescriptionCardHidesAtMostSixWindowsAndTakesItsPageFromTheGame) {
  start(false, 1);
  const guest_addr r = record_of(oyaji_card);
  guest_write32(r + f_number, 20);
  // Eight windows are chained, 20 to 27, which is two more than the post call may hide. Windows 26
  // and 27 must keep a mark of 0 though the chain leads to them.
  for (i32 n = 20; n < 28; ++n) guest_write32(game_window(n), n < 27 ? game_window(n + 1) : 0);
  // Window 24 holds the card's quad.
  guest_write16(game_window(24) + 12, 40);
  // The quad belongs to the fifth window from the record's number, 20 + 4. Its corners are 12
  // bytes apart from offset 12: top left (40, 60), top right with x 140, bottom left (50, 100).
  // From these come the width 140 - 40 = 100, the spine 50 - 40 = 10, half the height (100 - 60) /
  // 2 = 20 and the centre 40 + 100 / 2 = 90.
  guest_write16(game_window(24) + 14, 60);
  guest_write16(game_window(24) + 24, 140);
  guest_write16(game_window(24) + 36, 50);
  guest_write16(game_window(24) + 38, 100);
  guest_write16(r + f_state, 3);
  guest_write16(r + 126, 1536);  // opening 0.5
  call_hook(k_hooks[oyaji_card], r);
  post_oyaji_window(oyaji_card);
  for (i32 n = 20; n < 28; ++n) EXPECT_EQ(mark(n), n < 26 ? 8 : 0) << n;
  // A reference, not a copy, so the checks after the second post call see the new values.
  const oyaji_window& w = oyaji().windows[oyaji_card];
  EXPECT_EQ(w.turning, 1);
  EXPECT_FLOAT_EQ(w.opening, 0.5f);
  EXPECT_FLOAT_EQ(w.width, sx * 100);
  EXPECT_FLOAT_EQ(w.spine, sx * 10);
  EXPECT_FLOAT_EQ(w.half_height, sy * 20);
  EXPECT_FLOAT_EQ(w.centre_x, get_game_rect()[0] + sx * 90);
  // State 4: fully open and still.
  guest_write16(r + f_state, 4);
  // The halfword at 126 still holds the half-open value. In state 4 the card must ignore it and
  // report an opening of 1 with no turning.
  call_hook(k_hooks[oyaji_card], r);
  post_oyaji_window(oyaji_card);
  EXPECT_EQ(w.turning, 0);
  EXPECT_FLOAT_EQ(w.opening, 1.0f);
}

// Addresses and numbers read from guest memory may be anything, so each case feeds in one that
// must not be followed. Much of the check is simply that the calls return: a link followed blindly
// would read outside guest memory or go round for good.
TEST_F(shop, BadRecordsAndChainsAreNotFollowed) {
  start(false, 1);
  // A record outside memory: captured as none, the post call shows nothing.
  call_hook(k_hooks[oyaji_list_b], 0x0BAD0000u);
  post_oyaji_window(oyaji_list_b);
  EXPECT_EQ(oyaji().windows[oyaji_list_b].record, 0u);
  EXPECT_EQ(oyaji().windows[oyaji_list_b].visible, 0);
  // A window number past the table and a chain that loops on itself.
  const guest_addr r = record_of(oyaji_list_g);
  guest_write16(r + f_state, 3);
  guest_write32(r + f_number, 0x7FFFFFFF);
  call_hook(k_hooks[oyaji_list_g], r);
  post_oyaji_window(oyaji_list_g);
  // A window number past the table stops the hiding of the game's windows, but not the showing of
  // the overlay's own window.
  EXPECT_EQ(oyaji().windows[oyaji_list_g].visible, 1);
  guest_write32(r + f_number, 5);
  // Window 5 links to itself. It still has to be marked once, and the walk must then come to an
  // end.
  guest_write32(game_window(5), game_window(5));
  post_oyaji_window(oyaji_list_g);
  EXPECT_EQ(mark(5), 8);
  guest_write32(game_window(5), 0x0BAD0000u);
  post_oyaji_window(oyaji_list_g);
  // The list kinds keep tracking and scroll marks away from a bad record.
  oyaji().list_kind = oyaji_list_b_kind;
  // List b's record was captured as 0 at the start of the test, so the touch has no cursor or
  // scroll to work on and must answer 0.
  EXPECT_EQ(oyaji_list_touch(0, 100, 100), 0u);
}

// State 4 selects list kind 0, the main menu itself. States 5 and 6 clear the kind to -1, and
// state 7 keeps what was there, so the kind set by a list window survives while the menu is in
// that state.
TEST_F(shop, MainMenuListKindFromTheHookState) {
  struct row {
    i16 hook_state;
    i32 before, after;
  } rows[] = {{4, -1, 0}, {5, 3, -1}, {6, 3, -1}, {7, 3, 3}};
  for (const row& c : rows) {
    start(false, 1);
    oyaji().list_kind = c.before;
    guest_write16(record_of(oyaji_menu) + f_state, static_cast<u16>(c.hook_state));
    call_hook(oyaji_on_menu, record_of(oyaji_menu));
    post_oyaji_menu();
    EXPECT_EQ(oyaji().list_kind, c.after) << c.hook_state;
  }
}

// Switching off works at once. Switching on also needs the game's own word to be 0, so the first
// on call changes nothing and prints nothing; the captured text holds one line for each real
// change, not one for each call.
TEST_F(shop, AchievementsSuspendedBetweenTheTwoHooks) {
  start(false, 1);
  const guest_addr word = 0x091FC420u;
  test_output::stdout_capture printed;
  achievements_off_hook();
  EXPECT_EQ(achievements_suspended(), 1);
  guest_write32(word, 1);
  achievements_on_hook();
  EXPECT_EQ(achievements_suspended(), 1) << "the game word still says no";
  guest_write32(word, 0);
  achievements_on_hook();
  EXPECT_EQ(achievements_suspended(), 0);
  EXPECT_EQ(printed.take(), "INFO: achievements disabled.\nINFO: achievements enabled.\n");
}

// ---- Number formats ----

TEST_F(shop, NumberFormats) {
  // Prices get a single space before the last three digits, gold gets one at each group of three,
  // and the two differ from a million up: "1234 567" against "1 234 567". The group after a space
  // keeps its zeros, as in "1000 005". The Japanese edition has no spaces.
  struct row {
    bool jp;
    i32 value;
    const char* price;
    const char* gold;
  } rows[] = {
      {false, 999, "999", "999"},
      {true, 999, "999", "999"},
      {false, 12345, "12 345", "12 345"},
      {true, 12345, "12345", "12345"},
      {false, 1000, "1 000", "1 000"},
      {false, 1234567, "1234 567", "1 234 567"},
      {true, 1234567, "1234567", "1234567"},
      {false, 1000005, "1000 005", "1 000 005"},
      {false, 0, "0", "0"},
  };
  for (const row& c : rows) {
    start(c.jp, c.jp ? 0 : 1);
    EXPECT_EQ(oyaji_price_text(c.value), c.price) << c.value;
    EXPECT_EQ(oyaji_gold_text(c.value), c.gold) << c.value;
  }
}

// ---- Page geometry ----

struct corner {
  f32 x, y;
};
struct fx_case {
  const char* what;
  i32 effect, page;
  f32 opening;
  corner in, out;  // one corner of the glyph (its top right)
};
// With the centre at x 100, a book corner 20 to its right moves to 100 + 20 * 0.7071 = 114.142 at
// half opening. The card goes the other way, with 0 as flat: its height of 10 above the centre
// shrinks to 7.071 at half and to 0 edge on, while x shifts by 2.5 and then 5.
const fx_case k_fx[] = {
    {"book closed: at the page centre", 1, 0, 0.0f, {120, 40}, {100, 50}},
    {"book half open, left page", 1, 0, 0.5f, {120, 40}, {114.1421f, 41.4645f}},
    {"book half open, right page", 1, 1, 0.5f, {120, 40}, {114.1421f, 38.5355f}},
    {"book open: unchanged", 1, 0, 1.0f, {120, 40}, {120, 40}},
    {"card closed: flat", 2, 0, 0.0f, {120, 40}, {120, 40}},
    {"card half turned", 2, 0, 0.5f, {120, 40}, {122.5f, 42.9289f}},
    {"card edge on", 2, 0, 1.0f, {120, 40}, {125, 50}},
};

TEST_F(shop, GlyphEffectsAtOpeningsZeroHalfAndOne) {
  for (const fx_case& c : k_fx) {
    oyaji_window w;
    w.effect = c.effect;
    w.centre_x = 100, w.centre_y = 50, w.width = 40, w.spine = 10, w.opening = c.opening;
    oyaji_fx fx{&w, c.page};
    // The glyph box is given as left, top, right, bottom. The result is four x, y pairs going
    // clockwise from the top left, so the top right corner under test is at indices 2 and 3.
    const f32 dst[4] = {80, c.in.y, c.in.x, 60};
    f32 out[8];
    book_page_glyph_fx(dst, out, &fx);
    EXPECT_NEAR(out[2], c.out.x, 1e-3) << c.what;
    EXPECT_NEAR(out[3], c.out.y, 1e-3) << c.what;
  }
}

// The morph takes a point's place within the box and finds the same place within the quad, whose
// corners go clockwise from the top left. The left edge's middle is the mean of (10, 10) and (0,
// 110), that is (5, 60), and the centre is the mean of the four corners, (60, 65).
TEST_F(shop, MorphMapsTheBoxOntoTheGameQuad) {
  oyaji_window w;
  w.effect = oyaji_effect_morph;
  const f32 box[4] = {0, 0, 100, 100};
  std::memcpy(w.morph_box, box, sizeof box);
  w.morph_quad[0] = {10, 10}, w.morph_quad[1] = {110, 20}, w.morph_quad[2] = {120, 120},
  w.morph_quad[3] = {0, 110};
  oyaji_fx fx{&w, 0};
  const f32 dst[4] = {0, 50, 50, 100};
  f32 out[8];
  book_page_glyph_fx(dst, out, &fx);
  EXPECT_NEAR(out[0], 5, 1e-4);  // (0, 50): halfway down the left edge
  EXPECT_NEAR(out[1], 60, 1e-4);
  EXPECT_NEAR(out[2], 60, 1e-4);  // (50, 50): the quad's centre
  EXPECT_NEAR(out[3], 65, 1e-4);
  EXPECT_NEAR(out[4], 60, 1e-4);  // (50, 100): halfway along the bottom
  EXPECT_NEAR(out[5], 115, 1e-4);
  // A box without width leaves the corners where they are.
  w.morph_box[2] = 0;
  // The place within the box comes from dividing by its size, so an empty box needs its own case:
  // the corner keeps its x of 50.
  book_page_glyph_fx(dst, out, &fx);
  EXPECT_EQ(out[2], 50);
}

// The six points go clockwise from the top left, with the spine at points 1 and 4, which do not
// move. The outer edges swing around it: at half opening the left edge is at 128 - 116 * 0.7071 =
// 45.9756 and its top at 26 - 32 * (1 - 0.7071) = 16.6274. At 0 both edges lie on the spine's x,
// reaching 32 units past its ends.
TEST_F(shop, BookMarkerAtOpeningsZeroHalfAndOne) {
  start(false, 1);
  oyaji_window w;
  call_hook(k_hooks[oyaji_item_list], record_of(oyaji_item_list));
  w = oyaji().windows[oyaji_item_list];
  struct row {
    f32 opening;
    corner units[6];
  } rows[] = {
      {0.0f, {{128, -6}, {128, 26}, {128, -6}, {128, 146}, {128, 114}, {128, 146}}},
      {0.5f,
       {{45.9756f, 16.6274f},
        {128, 26},
        {210.0244f, 16.6274f},
        {210.0244f, 123.3726f},
        {128, 114},
        {45.9756f, 123.3726f}}},
      {1.0f, {{12, 26}, {128, 26}, {244, 26}, {244, 114}, {128, 114}, {12, 114}}},
  };
  for (const row& c : rows) {
    struct nk_vec2 p[6];
    flip_marker_points(oyaji_book_lists, c.opening, w, p);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(p[i].x, get_game_rect()[0] + sx * c.units[i].x, 1e-2) << c.opening << " point " << i;
      EXPECT_NEAR(p[i].y, get_game_rect()[1] + sy * (c.units[i].y - 20), 1e-2) << c.opening << " point " << i;
    }
  }
}

// The marker is drawn by two calls that differ in one flag, and together they must give three
// commands in this order: two filled quads, then the outline, so that the line lies on top of the
// colour.
TEST_F(shop, BookMarkerDrawsTwoColourQuadsAndOneClosedOutline) {
  start(false, 1);
  call_hook(k_hooks[oyaji_item_list], record_of(oyaji_item_list));
  const oyaji_window w = oyaji().windows[oyaji_item_list];
  struct nk_vec2 p[6];
  flip_marker_points(oyaji_book_lists, 1.0f, w, p);
  gui_frame gui;
  ui_widget* root = ui_widget::create();
  // The test keeps its own reference to the root while the frame and its commands are in use, and
  // gives it up with ui_release at the end.
  ui_retain(root);
  draw_flip_marker(root, oyaji_book_lists, false, 1.0f, w);
  draw_flip_marker(root, oyaji_book_lists, true, 1.0f, w);
  const auto cmds = gui.frame(root);
  ASSERT_EQ(cmds.size(), 3u);
  const u32 fill = oyaji_book_lists.fill, line = oyaji_book_lists.outline;
  // Both pages use the spine points 1 and 4, so no gap can open between the two quads.
  const struct nk_vec2 pages[2][4] = {{p[0], p[1], p[4], p[5]}, {p[1], p[2], p[3], p[4]}};
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(cmds[page].type, static_cast<u32>(NK_COMMAND_QUAD)) << page;
    const auto& q = cmds[page].as<nk_command_quad>();
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(q.points[i].x, pages[page][i].x) << page << " corner " << i;
      EXPECT_FLOAT_EQ(q.points[i].y, pages[page][i].y) << page << " corner " << i;
      EXPECT_FLOAT_EQ(q.colors[i].a, static_cast<f32>(fill >> 24) / 255.0f);
      EXPECT_FLOAT_EQ(q.colors[i].b, static_cast<f32>((fill >> 16) & 0xFF) / 255.0f);
    }
  }
  ASSERT_EQ(cmds[2].type, static_cast<u32>(NK_COMMAND_POLYGON)) << "one closed line";
  const auto& o = cmds[2].as<nk_command_polygon>();
  ASSERT_EQ(o.point_count, 6);
  // Nuklear stores polygon points as whole numbers, so the outline may be up to a pixel away from
  // the computed points.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(o.points[i].x, p[i].x, 1.0f) << i;
  EXPECT_EQ(o.color.r, line & 0xFF);
  EXPECT_EQ(o.color.a, line >> 24);
  ui_release(root);
}

// ---- Main-menu highlights ----

struct highlight_case {
  const char* what;
  bool jp;
  i32 state, list_kind;
  i32 finger;   // the element under a held finger, -1 none
  u8 pressed;   // that finger's touch state
  i32 pending;  // a released touch not yet handed to the game, -1 none
  // At most one rectangle is lit per case. The number is also used to ask oyaji_touch_rect where
  // that highlight has to be, so the light and the touch area are held to the same corners.
  i32 lit;      // the element whose rectangle is highlighted, -1 none
};
// What can be lit depends on the menu's state: entries in state 4, the confirm button in state 11,
// no entry in state 5. The finger must also be pressed. The state 11 rows use list kind 3 because
// kind 0 has no confirm rectangle.
const highlight_case k_highlights[] = {
    {"state 4: the entry under a pressed finger", false, 4, 0, 24, 1, -1, 24},
    {"state 4, Japanese edition: entry 27 has a row", true, 4, 0, 27, 1, -1, 27},
    {"state 4: a finger resting unpressed lights nothing", false, 4, 0, 24, 0, -1, -1},
    {"state 4: entry 27 has no row in the other edition", false, 4, 0, 27, 1, -1, -1},
    {"state 4: a released touch waiting for the game lights nothing", false, 4, 0, -1, 0, 25, -1},
    {"state 5 lights no entry", false, 5, 0, 24, 1, -1, -1},
    {"state 11: the confirm button under a pressed finger", false, 11, 3, 33, 1, -1, 33},
    {"state 11: an entry is not lit", false, 11, 3, 24, 1, -1, -1},
};

TEST_F(shop, MainMenuHighlightsWhatAFingerHolds) {
  for (const highlight_case& c : k_highlights) {
    start(c.jp, c.jp ? 0 : 1);
    set_joystick_mode(false);
    font_adopt(ascii_font(c.jp ? "HeiSei" : "EnGothic"));
    const guest_addr r = record_of(oyaji_menu);
    guest_write32(r + f_number, 30);
    const i16 corners[4][2] = {{148, 44}, {236, 44}, {148, 150}, {236, 150}};
    for (u32 k = 0; k < 4; ++k) {
      // The box is taken from the fifth window after the record's number, 30 + 5 = 35. The game
      // stores its corners as top left, top right, bottom left, bottom right, not clockwise.
      guest_write16(game_window(35) + 12 + 12 * k, static_cast<u16>(corners[k][0]));
      guest_write16(game_window(35) + 14 + 12 * k, static_cast<u16>(corners[k][1]));
    }
    guest_write16(r + f_state, static_cast<u16>(c.state));
    call_hook(oyaji_on_menu, r);
    post_oyaji_menu();
    // Set after the post call because that call may change the kind itself; in state 5 it would
    // leave -1. The pending touch is also set this late, as the hook would already have used it
    // up.
    oyaji().list_kind = c.list_kind;
    oyaji().pending_touch = c.pending;
    // The touch points are shared by the whole program. They are cleared before and after each
    // case so that a finger of one case or test cannot light something in the next.
    touch_points().clear();
    if (c.finger >= 0) touch_points().push_back({1, 0, 0, c.finger, 0, 0, 0, c.pressed});
    gui_frame gui;
    ui_widget* root = ui_widget::create();
    ui_retain(root);
    draw_oyaji_menus(root);
    std::vector<gui_frame::record> lit;
    for (const auto& f : gui_frame::of_type(gui.frame(root), NK_COMMAND_POLYGON_FILLED)) {
      const nk_color k = f.as<nk_command_polygon_filled>().color;
      // The highlight has no type of its own among the drawing commands, so it is picked out by
      // its colour, an opaque dark red, from the other filled polygons of the menu.
      if (k.r == 0x40 && k.g == 0 && k.b == 0 && k.a == 0xFF) lit.push_back(f);
    }
    EXPECT_EQ(lit.size(), c.lit < 0 ? 0u : 1u) << c.what;
    if (c.lit >= 0 && lit.size() == 1) {
      i32 e[4];
      oyaji_touch_rect(c.lit, e);
      const auto& q = lit[0].as<nk_command_polygon_filled>();
      const i32 corner[4][2] = {{e[0], e[1]}, {e[2], e[1]}, {e[2], e[3]}, {e[0], e[3]}};
      EXPECT_EQ(q.point_count, 4) << c.what;
      for (int i = 0; i < 4 && i < q.point_count; ++i) {
        EXPECT_EQ(q.points[i].x, corner[i][0]) << c.what << " corner " << i;
        EXPECT_EQ(q.points[i].y, corner[i][1]) << c.what << " corner " << i;
      }
    }
    touch_points().clear();
    ui_release(root);
    free_fonts();
  }
}

// ---- Scroll marks ----

struct marks_case {
  const char* what;
  i32 language, window, list_kind, scroll;
  // The counts are 0 or 2: with scroll 5 there are rows both above and below, so both triangles
  // are due.
  size_t still, turning;  // scroll triangles drawn at rest and while the page turns
  bool tracked;           // the list is the touch list while its page turns
};
// Lists g and m draw their marks and stay the touch list during a turn, list b and the item list
// do neither. The voice list shows that the two are separate: it has no marks at all and is still
// registered for touch.
const marks_case k_marks[] = {
    {"list g keeps its marks while turning", 1, oyaji_list_g, oyaji_list_g_kind, 5, 2, 2, true},
    {"list m keeps its marks while turning", 1, oyaji_list_m, oyaji_list_m_kind, 5, 2, 2, true},
    {"the voice list has nothing to scroll but is the touch list", 0, oyaji_voice_list, oyaji_list_voice, 0,
     0, 0, true},
    {"list b hides its marks while turning", 1, oyaji_list_b, oyaji_list_b_kind, 5, 2, 0, false},
    {"the item list hides its marks while turning", 1, oyaji_item_list, oyaji_list_items, 5, 2, 0, false},
};

TEST_F(shop, ScrollMarksAndTheirTouchListWhileAPageTurns) {
  for (const marks_case& c : k_marks) {
    for (const bool turning : {false, true}) {
      const std::string what = std::string(c.what) + (turning ? ", turning" : ", at rest");
      start(c.language == 0, c.language);
      font_adopt(ascii_font(c.language == 0 ? "HeiSei" : "EnGothic"));
      const guest_addr r = record_of(c.window);
      guest_write16(r + f_scroll, static_cast<u16>(c.scroll));
      guest_write16(r + 134, 10);  // list b: maximum scroll 10, 6 rows more
      guest_write16(r + f_column, 6);
      // State 3 is one in which the post calls of these windows show them, so the same value
      // serves each row.
      guest_write16(r + f_state, 3);
      call_hook(k_hooks[c.window], r);
      post_oyaji_window(c.window);
      oyaji_window& w = oyaji().windows[c.window];
      ASSERT_EQ(w.visible, 1) << what;
      // Opening and turning are set by hand after the post call to hold the page halfway. The
      // centre of 128, 70 and the width of 116 are those of the open book, which reaches from 12
      // to 244 units.
      w.opening = turning ? 0.5f : 1.0f;
      w.turning = turning ? 1 : 0;
      w.centre_x = static_cast<f32>(px_x(128)), w.centre_y = static_cast<f32>(px_y(70));
      w.width = sx * 116;
      oyaji().tracking = {};
      // The drawing registers the touch list as it goes. Starting from -1, no window, makes it
      // visible whether this very draw did so.
      oyaji().tracking.window = -1;
      gui_frame gui;
      ui_widget* root = ui_widget::create();
      ui_retain(root);
      draw_oyaji_menus(root);
      // The scroll triangles are the only polylines a list draws (its
      // book outline is a polygon).
      const size_t marks = gui_frame::of_type(gui.frame(root), NK_COMMAND_POLYLINE).size();
      EXPECT_EQ(marks, turning ? c.turning : c.still) << what;
      const bool tracked = !turning || c.tracked;
      EXPECT_EQ(oyaji().tracking.window, tracked ? c.window : -1) << what;
      if (tracked) {
        EXPECT_EQ(oyaji().tracking.list_kind, c.list_kind) << what;
      }
      ui_release(root);
      free_fonts();
    }
  }
}

// ---- Purchase comparison ----

constexpr i32 k_base[4] = {10, 20, 30, 40};

// A status function like the game's: right attack = right hand + 10, left
// attack = left hand, defence = head, strength bonus = the two accessories.
void install_status_routine() {
  // The routine is real guest code that reads the worn items from offset 668 on and writes the
  // derived values. After the run below, the right attack is 1 + 10 = 11, the left attack 2, the
  // defence 3 and the strength bonus 6 + 8 = 14.
  const guest_addr p = game_addr(game::player_record);
  assemble(game_addr(game::status_routine),
           {"lui r8, " + hex16(p >> 16), "ori r8, r8, " + hex16(p), "lw r9, 668(r8)", "addiu r9, r9, 10",
            "sw r9, 696(r8)", "lw r9, 672(r8)", "sw r9, 700(r8)", "lw r9, 676(r8)", "sw r9, 704(r8)",
            "lw r9, 688(r8)", "lw r10, 692(r8)", "addu r9, r9, r10", "sw r9, 612(r8)", "jr r31", "noop"});
  const u32 worn[7] = {1, 2, 3, 4, 5, 6, 8};  // hands, head, body, cloak, accessories
  for (u32 i = 0; i < 7; ++i) guest_write32(p + 668 + 4 * i, worn[i]);
  for (u32 i = 0; i < 4; ++i) guest_write32(p + 596 + 4 * i, static_cast<u32>(k_base[i]));
  mips_set_reg(MIPS_SP, k_stack);
  // Run once so that the derived fields agree with the worn items before a test compares anything.
  // The call needs the stack pointer set just above.
  ASSERT_TRUE(mips_call(game_addr(game::status_routine)));
}

struct try_case {
  const char* what;
  u16 kind, id;
  bool ok;
  // In order: left attack, right attack, defence, then four attributes, of which the first
  // includes the bonus. What is worn at the start gives 2, 11, 3, 10 + 14 = 24, 20, 30, 40.
  i32 values[7];
};
// The accessory row proves the choice of slot: 20 in place of the 6 gives 10 + 20 + 8 = 38, in
// place of the 8 it would give 36. The body armour changes no value because the test's routine
// does not read that slot. Kind 5 fails, but the array is still filled with the present values.
const try_case k_tries[] = {
    {"a weapon goes into both hands", 0, 7, true, {7, 17, 3, 24, 20, 30, 40}},
    {"a helmet into the head slot", 1, 9, true, {2, 11, 9, 24, 20, 30, 40}},
    {"body armour into its slot", 2, 9, true, {2, 11, 3, 24, 20, 30, 40}},
    {"an accessory where it gives more", 4, 20, true, {2, 11, 3, 38, 20, 30, 40}},
    {"kind 5 has no slot", 5, 3, false, {2, 11, 3, 24, 20, 30, 40}},
};

// The parameter is true for the Japanese edition, so each test of this fixture runs once per
// edition.
class shop_purchase : public bare_guest, public testing::WithParamInterface<bool> {};

// The comparison works by putting the item on in guest memory, running the game's status routine
// and undoing it all. It runs while the game is stopped in the middle of its own code, so any
// leftover in a register or in memory would change how the game goes on.
TEST_P(shop_purchase, ComparisonLeavesGuestMemoryAndRegistersAsTheyWere) {
  for (const try_case& c : k_tries) {
    start(GetParam(), GetParam() ? 0 : 1);
    install_status_routine();
    // Each register gets its own value, so a lost or swapped one shows. Register 0 is fixed at
    // zero on MIPS, and SP has to stay a real stack address for the guest call.
    for (u32 r = 1; r < 32; ++r)
      if (r != MIPS_SP) mips_set_reg(r, 0x5EED0000u + r);
    mips_set_reg(MIPS_PC, 0x08A00100u);
    cpu_context before, after;
    mips_save_context(before);
    const std::vector<u8> ram(guest_ptr(guest_ram_start), guest_ptr(guest_ram_start) + guest_ram_size);
    i32 v[7];
    EXPECT_EQ(oyaji_try_on(c.kind, c.id, v), c.ok) << c.what;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i], c.values[i]) << c.what << " value " << i;
    mips_save_context(after);
    EXPECT_EQ(0, std::memcmp(before.gpr, after.gpr, sizeof before.gpr)) << c.what;
    EXPECT_EQ(before.pc, after.pc) << c.what;
    // Only the guest stack below SP may differ.
    const u8* now = guest_ptr(guest_ram_start);
    size_t differ = 0;
    for (size_t i = 0; i < ram.size(); ++i) {
      const guest_addr a = guest_ram_start + static_cast<u32>(i);
      // The 0x1000 bytes under SP are free for a called function by the usual stack rules, so what
      // the routine may leave there does no harm.
      if (a >= k_stack - 0x1000 && a < k_stack) continue;
      if (ram[i] != now[i]) ++differ;
    }
    EXPECT_EQ(differ, 0u) << c.what;
  }
}

TEST_P(shop_purchase, DrawPassRestoresTheCpuContext) {
  start(GetParam(), GetParam() ? 0 : 1);
  install_status_routine();
  font_adopt(ascii_font(GetParam() ? "HeiSei" : "EnGothic"));
  // A buying row of kind 0 under the cursor, shown in the purchase window.
  const guest_addr stock = by_edition(0x0921B7E8u, 0x092A5D40u);
  guest_write16(stock + 8 * 2, 0);
  guest_write16(stock + 8 * 2 + 2, 7);
  guest_write32(stock + 8 * 2 + 4, 1500);
  // The purchase window finds its item through this absolute row of the stock table. Rows are 8
  // bytes: kind, id, then the price as a word, so row 2 starts at offset 16.
  oyaji().absolute_row = 2;
  call_hook(k_hooks[oyaji_purchase], record_of(oyaji_purchase));
  oyaji().windows[oyaji_purchase].visible = 1;
  oyaji().windows[oyaji_purchase].opening = 1.0f;
  mips_set_reg(MIPS_PC, 0x08A00100u);
  // Registers 8 to 10 are the ones the test's status routine overwrites, which makes a missing
  // restore certain to show.
  for (u32 r = 8; r < 11; ++r) mips_set_reg(r, 0xABCD0000u + r);
  cpu_context before, after;
  mips_save_context(before);
  const guest_addr p = game_addr(game::player_record);
  // 712 bytes reach past the last derived field at 704, so both the worn items and the values
  // computed from them are compared.
  const std::vector<u8> rec(guest_ptr(p), guest_ptr(p) + 712);
  ui_widget* target = ui_widget::create();
  draw_oyaji_menus(target);
  mips_save_context(after);
  EXPECT_EQ(0, std::memcmp(before.gpr, after.gpr, sizeof before.gpr));
  EXPECT_EQ(before.pc, after.pc);
  EXPECT_EQ(0, std::memcmp(rec.data(), guest_ptr(p), rec.size()));
  EXPECT_GT(target->children.size(), 10u) << "the window and its texts were drawn";
  // Visible lasts for one draw. The hook and post call have to show the window again for the next
  // frame, so a window the game no longer runs goes away by itself.
  EXPECT_EQ(oyaji().windows[oyaji_purchase].visible, 0) << "cleared after the draw";
  ui_widget::clear_children(target);
  ui_drain_autorelease_pool();
  free_fonts();
}

INSTANTIATE_TEST_SUITE_P(editions, shop_purchase, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "jp" : "other"; });

// ---- Enemy page ----

constexpr guest_addr k_enemies = k_free + 0x1000;
constexpr guest_addr k_names = k_free + 0x2000;
constexpr guest_addr k_items = k_free + 0x3000;

// Enemy list entry 2 is enemy 5, a bat.
void write_enemy(i16 hp, u16 second_drop) {
  guest_write32(by_edition(0x091614BCu, 0x091CF7CCu), k_enemies);
  // Two steps lead to the record: the enemy list turns index 2 into enemy 5, and the records are
  // 40 bytes each, so it starts at 200. The two numbers differ so that using the index directly
  // would read the wrong record.
  guest_write16(by_edition(0x09217330u, 0x09298988u) + 2 * 2, 5);
  const guest_addr r = k_enemies + 40 * 5;
  put_bytes(k_names, uv("Bat"));
  guest_write32(r, k_names);
  guest_write16(r + 4, static_cast<u16>(hp));
  guest_write16(r + 14, 1u << 12 | 1u << 15);  // weak: holy, fire
  guest_write16(r + 16, 0);                    // strong: none
  guest_write16(r + 18, 1u << 5);              // immune: hit
  guest_write16(r + 20, 1u << 7);              // absorb: poison
  guest_write16(r + 22, 7);
  guest_write16(r + 24, 250);
  guest_write16(r + 26, second_drop);
  // The halfword at 28 is the first drop's id and the one at 26 the second's, where 0 means that
  // there is none.
  guest_write16(r + 28, 3);
  // The item-name function: v0 = names + 16 * a0 (it uses t0 as the game's does).
  assemble(by_edition(0x091EAEA0u, 0x092696F8u),
           {"lui r2, " + hex16(k_items >> 16), "ori r2, r2, " + hex16(k_items), "sll r8, r4, 4",
            "addu r2, r2, r8", "jr r31", "noop"});
  // Item names are 16 bytes apart, matching the shift by 4 in the routine above: item 3 is at 48
  // and item 9 at 144.
  put_bytes(k_items + 16 * 3, uv("Potion"));
  put_bytes(k_items + 16 * 9, uv("Wing"));
}

struct page_case {
  i32 language;
  const char *number, *level, *hp, *strong, *immune, *weak, *absorb, *exp;
};
// The same enemy in each language. Labels, spacing and element names change; Japanese also joins
// the element names without a separator. Language 0 runs in the Japanese edition, the rest in the
// other one.
const page_case k_pages[] = {
    {0, "No. 3", "LV7", "HP120", "無し", "物", "聖炎", "毒", "Exp 250"},
    {1, "No. 3", "LV: 7", "HP: 120", "None", "HIT", "HOL, FIR", "PSN", "Exp 250"},
    {2, "N° 3", "NV : 7", "PV : 120", "Aucun", "DEG", "FOI, FEU", "POI", "Exp 250"},
    {3, "N° 3", "NV: 7", "PS: 120", "Ninguno", "GOL", "SAG, FUE", "VEN", "Exp 250"},
    {4, "Anz 3", "LV: 7", "HP: 120", "Nichts", "TRF", "HLG, FEU", "GIF", "Erf 250"},
    {5, "N° 3", "LV: 7", "PS: 120", "Nessuno", "COL", "SAC, FUO", "VEL", "Esp 250"},
};

TEST_F(shop, EnemyPageTextsPerLanguage) {
  for (const page_case& c : k_pages) {
    start(c.language == 0, c.language);
    write_enemy(120, 0);
    guest_write16(record_of(oyaji_enemy_page) + f_mode, 1);  // the level is known
    call_hook(k_hooks[oyaji_enemy_page], record_of(oyaji_enemy_page));
    for (u32 r = 8; r < 12; ++r) mips_set_reg(r, 0x77770000u + r);
    cpu_context before, after;
    mips_save_context(before);
    call_hook(oyaji_on_read_monster, 2);
    // Taken after the hook call, since call_hook itself sets registers, and right before the post
    // call, which runs the guest's item-name function for the drops. That function changes v0 and
    // t0, so both must be put back.
    mips_save_context(before);
    post_read_monster();
    mips_save_context(after);
    EXPECT_EQ(0, std::memcmp(before.gpr, after.gpr, sizeof before.gpr)) << "item names restore the registers";
    const oyaji_enemy_page_state& p = oyaji().page;
    EXPECT_EQ(p.name, "Bat");
    EXPECT_EQ(p.number, c.number);
    EXPECT_EQ(p.level, c.level);
    EXPECT_EQ(p.hit_points, c.hp);
    EXPECT_EQ(p.resist[0], c.strong);
    EXPECT_EQ(p.resist[1], c.immune);
    EXPECT_EQ(p.resist[2], c.weak);
    EXPECT_EQ(p.resist[3], c.absorb);
    // The flag tells a real list of elements from the word for none, which is text as well and
    // could not be told apart by being empty.
    EXPECT_EQ(p.resist_flag[0], 0);
    EXPECT_EQ(p.resist_flag[2], 1);
    EXPECT_EQ(p.drops[0], "Potion");
    EXPECT_EQ(p.drops[1], "") << "second drop id 0: one drop";
    EXPECT_EQ(p.experience, c.exp);
  }
}

// The record's mode is left at 0 and the hit points are 10000, and both lines then show a question
// mark in place of a number. The second drop has id 9 and so gets a name.
TEST_F(shop, EnemyPageUnknownLevelHitPointsAndSecondDrop) {
  start(false, 1);
  write_enemy(10000, 9);
  call_hook(k_hooks[oyaji_enemy_page], record_of(oyaji_enemy_page));
  call_hook(oyaji_on_read_monster, 2);
  post_read_monster();
  EXPECT_EQ(oyaji().page.level, "LV: ?");
  EXPECT_EQ(oyaji().page.hit_points, "HP: ?");
  EXPECT_EQ(oyaji().page.drops[1], "Wing");
  // The list kind makes the index visible to the touch controls.
  EXPECT_EQ(oyaji_monster_index(), -1);
  // The index was stored by the read hook, but it is reported as -1 until the enemy page is the
  // current list.
  oyaji().list_kind = oyaji_list_enemy;
  EXPECT_EQ(oyaji_monster_index(), 2);
}

TEST_F(shop, EnemyRecordOutsideMemoryLeavesThePageEmpty) {
  start(false, 1);
  write_enemy(120, 0);
  // The base of the enemy records is replaced after write_enemy, so the list entry is still good
  // and the failure comes at the record itself. The page must be left empty, with a warning, and
  // not hold half of its texts.
  guest_write32(0x091CF7CCu, 0x0BAD0000u);
  call_hook(oyaji_on_read_monster, 2);
  test_output::stdout_capture printed;
  post_read_monster();
  EXPECT_NE(printed.take().find("WARNING: "), std::string::npos);
  EXPECT_EQ(oyaji().page.name, "");
  EXPECT_EQ(oyaji().page.number, "");
}

TEST_F(shop, EnemyNamesCombineMarksAndStopAtTheEnd) {
  start(false, 1);
  text_code_tables t = ascii_tables();
  t.uv_code[1][0x10] = 0x304B;  // ka
  t.uv_code[1][0x11] = 0x309B;  // voiced mark
  text_codes_set_tables(t);
  // In a name, 0xFF followed by a mark's code adds that mark to the character before it; otherwise
  // it ends the name. The literals are split before each A because C++ would read it as one more
  // digit of the hex escape.
  struct row {
    const char* bytes;
    const char* text;
  } rows[] = {
      {"Bat\xFF", "Bat"},
      {"\x10\xFF\x11"
       "A\xFF",
       "\xE3\x81\x8C"
       "A"},  // ka + mark = ga
      {"\xFF\x11"
       "A\xFF",
       ""},  // a mark with nothing before it ends the name
  };
  for (const row& c : rows) {
    put_bytes(k_names, c.bytes);
    std::string s;
    EXPECT_TRUE(uv_name_to_utf8(k_names, s));
    EXPECT_EQ(s, c.text);
  }
  // A name without its end marker stops after 256 bytes.
  std::string endless(300, 'A');
  // 300 letters without 0xFF: the reader has to stop by its own limit, well before the zero that
  // put_bytes adds at the end.
  put_bytes(k_names, endless);
  // The old content shows that the function replaces the string and does not append to it. With a
  // bad address it returns false and still empties it.
  std::string s = "x";
  EXPECT_TRUE(uv_name_to_utf8(k_names, s));
  EXPECT_EQ(s, std::string(256, 'A'));
  EXPECT_FALSE(uv_name_to_utf8(0x0BAD0000u, s));
  EXPECT_EQ(s, "");
}

TEST_F(shop, DescriptionLines) {
  start(true, 0);
  std::vector<u32> cps;
  for (u32 i = 0; i < 20; ++i) cps.push_back(0x3042 + i);
  std::string lines[2];
  // The Japanese split is by count: 16 characters on the first line and the rest on the second, so
  // 20 become 16 and 4.
  split_jp_description(cps, lines);
  std::vector<u32> first, second;
  utf8_to_codepoints(lines[0].c_str(), first);
  utf8_to_codepoints(lines[1].c_str(), second);
  EXPECT_EQ(first.size(), 16u);
  EXPECT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0], 0x3042u + 16);
  std::vector<u32> spaced(cps.begin(), cps.begin() + 14);
  spaced.push_back(' ');
  spaced.push_back(' ');
  spaced.push_back(0x3100);
  // 14 characters and two spaces fill the first line's 16 places, and the last character goes to
  // the second line. The spaces count for the split and are dropped after it.
  split_jp_description(spaced, lines);
  utf8_to_codepoints(lines[0].c_str(), first);
  EXPECT_EQ(first.size(), 14u) << "trailing spaces of the first line go";

  // The other edition: whole words move while the line is wider than 224
  // units (10 font pixels at 3 per unit: 3.33 units a character, 67 fit).
  start(false, 1);
  font_adopt(ascii_font("EnGothic"));
  // The split measures text in the selected font, so a font must be chosen before
  // split_description is called.
  ASSERT_TRUE(oyaji_select_font());
  struct wrap_case {
    std::string text, line1, line2;
  } wraps[] = {
      {"A short one.", "A short one.", ""},
      {std::string(60, 'a') + " bbbb cccc dddd", std::string(60, 'a') + " bbbb", "cccc dddd"},
      {std::string(80, 'x'), std::string(80, 'x'), ""},  // one word: cannot break
  };
  for (const wrap_case& c : wraps) {
    std::vector<u32> v;
    utf8_to_codepoints(c.text.c_str(), v);
    // In the second case 60 letters and " bbbb" are 65 characters, 216.7 units, and fit; with "
    // cccc" they would be 70 and 233.3 units. A single word of 80 letters is too wide but has no
    // place to break, so it stays whole.
    split_description(v, lines, 224.0f);
    EXPECT_EQ(lines[0], c.line1);
    EXPECT_EQ(lines[1], c.line2);
  }
  free_fonts();
}

TEST_F(shop, EnemyDescriptionsFromTheGameTexts) {
  // Japanese edition: one Shift-JIS text of 20 characters.
  start(true, 0);
  write_enemy(120, 0);
  std::string sjis;
  for (int i = 0; i < 20; ++i) sjis += "\x82\x60";  // fullwidth A
  put_bytes(k_free + 0x4000, sjis);
  // The text table is indexed by the place in the enemy list, 2, and not by the enemy number 5.
  guest_write32(0x09218D90u + 4 * 2, k_free + 0x4000);
  call_hook(oyaji_on_read_monster, 2);
  post_read_monster();
  std::vector<u32> l1, l2;
  utf8_to_codepoints(oyaji().page.lines[0].c_str(), l1);
  utf8_to_codepoints(oyaji().page.lines[1].c_str(), l2);
  EXPECT_EQ(l1.size(), 16u);
  EXPECT_EQ(l2.size(), 4u);
  EXPECT_EQ(l1[0], 0xFF21u);

  // The other edition: two texts joined by one space.
  start(false, 1);
  write_enemy(120, 0);
  // This edition wraps by measured width, so the page needs a font even though nothing is drawn
  // here.
  font_adopt(ascii_font("EnGothic"));
  put_bytes(k_free + 0x4000, "Flies at");
  put_bytes(k_free + 0x4100, "night.");
  // Two fixed words each point to a table of text addresses, one for the first half of the
  // description and one for the second. Both tables are indexed by the same list place.
  guest_write32(0x092A5F48u, k_free + 0x4200);
  guest_write32(0x092A5F40u, k_free + 0x4300);
  guest_write32(k_free + 0x4200 + 4 * 2, k_free + 0x4000);
  guest_write32(k_free + 0x4300 + 4 * 2, k_free + 0x4100);
  call_hook(oyaji_on_read_monster, 2);
  post_read_monster();
  EXPECT_EQ(oyaji().page.lines[0], "Flies at night.");
  EXPECT_EQ(oyaji().page.lines[1], "");
  free_fonts();
}

// The picture is a block of 96 x 112 pixels at (32, 256) in video memory, 15 bits each with red
// lowest. Five bits become eight by repeating the top ones: 16 gives 128 + 4 = 132, 1 gives 8 and
// 31 gives 255. The pixels tested include the first and the last of the block.
TEST_F(shop, EnemyPictureFromVideoMemory) {
  start(false, 1);
  struct px {
    i32 x, y;
    u16 value;
    u8 r, g, b;
  } pixels[] = {
      {32, 256, 0x7FFF, 255, 255, 255}, {33, 256, 0x001F, 255, 0, 0},  {34, 256, 0x03E0, 0, 255, 0},
      {35, 256, 0x7C00, 0, 0, 255},     {127, 367, 0x0010, 132, 0, 0}, {60, 300, 0x0421, 8, 8, 8},
  };
  for (const px& p : pixels) *vram_pixel_ptr(p.x, p.y) = p.value;
  *vram_pixel_ptr(31, 256) = 0x7FFF;  // left of the block
  *vram_pixel_ptr(32, 368) = 0x7FFF;  // below it
  std::vector<u8> rgba;
  oyaji_enemy_picture(rgba);
  ASSERT_EQ(rgba.size(), 96u * 112u * 4u);
  for (const px& p : pixels) {
    // The place in the result counts from the block's own corner: (127, 367) is column 95 of row
    // 111, the last pixel.
    const u8* o = &rgba[(static_cast<size_t>(p.y - 256) * 96 + (p.x - 32)) * 4];
    EXPECT_EQ(o[0], p.r) << p.x << "," << p.y;
    EXPECT_EQ(o[1], p.g) << p.x << "," << p.y;
    EXPECT_EQ(o[2], p.b) << p.x << "," << p.y;
    EXPECT_EQ(o[3], 255);
  }
  EXPECT_EQ(rgba[(111 * 96 + 0) * 4], 0) << "the row below the block is not in it";
}

// The names come in a fixed display order, not in bit order. Bits 0 to 4 have no name, so a mask
// of 0x1F counts as none, and the full mask gives 11 names for bits 5 to 15. The return value is 1
// when at least one was found.
TEST_F(shop, ElementListText) {
  struct row {
    i32 language;
    u32 mask;
    const char* text;
    i32 any;
  } rows[] = {
      {1, 1u << 12 | 1u << 15, "HOL, FIR", 1},
      {0, 1u << 12 | 1u << 15, "聖炎", 1},
      {1, 0, "None", 0},
      {1, 0xFFFF, "HOL, DRK, FIR, THU, ICE, H2O, STN, PSN, CUR, CUT, HIT", 1},
      {1, 0x1F, "None", 0},
      {4, 1u << 6, "MES", 1},
  };
  for (const row& c : rows) {
    start(c.language == 0, c.language);
    std::string s;
    EXPECT_EQ(element_list_text(s, c.mask), c.any);
    EXPECT_EQ(s, c.text);
  }
}

}  // namespace

namespace {

using namespace shop_fixture;

// Looks through the CPU's list of installed hooks, so the test sees what was really registered.
bool hooked(guest_addr a) {
  for (const mips_hook& h : mips_cpu.hooks)
    if (h.address == a) return true;
  return false;
}

class shop_hooks : public bare_guest {};

// The voice list needs both the Japanese edition and the Japanese language; the other hooks
// checked here are installed in each case, at the edition's own address.
TEST_F(shop_hooks, VoiceListHookOnlyWithTheJapaneseLanguage) {
  struct row {
    bool jp;
    i32 language;
    bool voice;
  } rows[] = {{true, 0, true}, {true, 1, false}, {false, 1, false}, {false, 2, false}};
  for (const row& c : rows) {
    start(c.jp, c.language);
    oyaji_install_hooks();
    EXPECT_EQ(hooked(0x091EBF20u), c.voice) << c.jp << " " << c.language;
    EXPECT_TRUE(hooked(by_edition(0x091E50C0u, 0x09260748u))) << "book_window_sub";
    EXPECT_TRUE(hooked(by_edition(0x0911C878u, 0x0913F780u))) << "the enemy read";
    EXPECT_TRUE(hooked(by_edition(0x091EA1D0u, 0x09268528u))) << "list m";
    // Each case shuts down what it installed, so the next one starts from its own hooks alone.
    oyaji_shutdown();
  }
}

}  // namespace
