// Every public function of the GUI library that takes a number, at the ends
// of its types (the harness: edge_harness.h), checked against the table of
// what each call does (edge_labels.txt); the texts, bytes and patterns of the
// string, buffer, editor and UTF-8 calls; and checks that no such function
// of the header is missing from the tables.
//
// KLVR_EDGE_TABLE=FILE writes the table of what each call did (refused,
// clamped, or the value used as given) to FILE; KLVR_EDGE_LABELS=FILE writes
// it in the form of edge_labels.txt, to review against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "edge_harness.h"
#include "support/files.h"
#include "tools/fontpack/pack.h"

namespace edge_harness {
namespace {

// Calls the contract forbids stay out of the table, for these reasons.
const char* const kPastText = "a length past the text: more bytes than the pointer holds";
// The reason texts are matched by content: cell() looks each one up in a list of reasons met so
// far and prints its number, so rows that pass the same constant share one "outN" mark and one
// footnote in the written table. A reason reworded in a single row gets a footnote of its own.
const char* const kPastArray = "a count past the array: more elements than the pointer holds";
// Used where the bytes behind a pointer are a buffer, not a text. The largest class is left out
// for them with this reason; several rows also cut the size to what their local block holds before
// the call, so that the other classes stay inside it.
const char* const kPastBlock = "a size past the block: more bytes than the pointer holds";
// Given for -1, the largest and the smallest value of a selected index in nk_combo,
// nk_combo_callback and nk_combobox. The rows for the string and separator forms carry no such
// exclusion, so there the same indexes are passed to the call and get a label.
const char* const kOutsideItems = "an index outside the items, which the contract requires it to lie within";
const char* const kZeroSeparator =
    "a zero separator ends a piece at every terminator: the text holds one piece, fewer than the count";
// For calls that fetch their items through a callback, such as nk_plot_function and
// nk_combo_callback. No array bounds the count there, so the largest int would overrun no memory;
// it would mean 2147483647 fetches, far past the time budget of a call.
const char* const kAsMuchWork = "two billion items asked for: as much work as asked, not a fault of the call";
const char* const kNoHostGives =
    "a request no host can give: under the address sanitizer malloc stops the program instead of returning "
    "null";
#if defined(__SANITIZE_ADDRESS__)
// Read by the nk_malloc row, which leaves out the largest size when this is true. The label of
// that cell is then "out", and check_labels() skips a cell that is out on either side, so one
// label file can serve builds with and without the sanitizer. GCC defines the macro under
// -fsanitize=address.
const bool kMallocStops = true;
#else
const bool kMallocStops = false;
#endif

// Opaque colours with differing channels: red has 255, 0, 0, while grey has 100 three times. Rows
// with several colour parameters alternate the two, as nk_fill_rect_multi_color does for left,
// top, right and bottom, so that swapped arguments would show in the drawing.
const nk_color kRed = {255, 0, 0, 255};
// Three equal channels of 100 and full alpha. The rows made by the EDGE_COLOR_OUT macros use it as
// their ordinary colour, while most single colour parameters use kRed.
const nk_color kGrey = {100, 100, 100, 255};
// Three points stored as x, y pairs: (0, 0), (50, 10) and (20, 40). The ordinary point_count of 3
// therefore reads all six floats, and a larger count would read past the array, which is why the
// polygon and polyline rows leave out the largest class.
const float kPoints[6] = {0, 0, 50, 10, 20, 40};
// One rune for each of the shorter UTF-8 lengths: 'x' takes one byte, 0xE9 two and 0x20AC three,
// so the whole array encodes to six bytes. There is no zero at the end, so it fits the calls that
// take a count; nk_str_insert_str_runes needs a terminated array and declares its own.
const nk_rune kRunes[3] = {'x', 0xE9, 0x20AC};
// Three entries, matching the ordinary count of 3 in the combo rows. item_getter() goes round the
// same array for larger counts, so the callback rows need no bigger table.
const char* const kItems[3] = {"one", "two", "three"};

// Texture id 3, 64 by 64, with the 16 by 16 region at (8, 8). It is returned by value: calls that
// take an image get it directly, and calls that take a pointer, such as nk_draw_image, first need
// a local variable to hold it.
nk_image image() { return nk_subimage_id(3, 64, 64, nk_rect(8, 8, 16, 16)); }

// A user font handle of the baked font (null handle in the probe).
nk_handle baked_handle(Harness& h) {
  // The width and glyph queries take the userdata handle kept in the font's user font record, not
  // the nk_font itself, so it is unwrapped here. The null test comes first because reading through
  // a missing font would end the child before the call under test was reached.
  nk_font* f = h.baked();
  return f ? f->handle.userdata : nk_handle_ptr(nullptr);
}

// The pointer on the next widget with the left button pressed this frame
// (a press, held), so that sliders, properties and pickers act on it.
void press_next_widget(Harness& h) {
  // nk_widget_bounds tells where the next widget of the current row will go without taking that
  // place. So the row must be laid out before this helper runs and the widget must follow at once;
  // another widget in between would move the target away from the pointer.
  struct nk_rect r = nk_widget_bounds(h.live);
  // The centre of the widget: bounds at (20, 40) of size 100 by 20 put the pointer at (70, 50).
  // Any offset from the edge would hit the widget, but the centre also keeps clear of borders and
  // padding.
  struct nk_vec2 c = nk_vec2(r.x + r.w / 2, r.y + r.h / 2);
  nk_mouse& m = h.live->input.mouse;
  // Current and previous position are the same, so the frame shows a press without pointer
  // movement. A leftover previous position could be taken for the start of a drag by widgets that
  // follow the mouse.
  m.pos = m.prev = c;
  // Down together with clicked means the button changed state this frame and is still held.
  // click_next_widget() relies on this pair being set here and then clears the first of the two.
  m.buttons[NK_BUTTON_LEFT].down = 1;
  m.buttons[NK_BUTTON_LEFT].clicked = 1;
  // Widgets compare the place where the click began with their own bounds. If it kept the value of
  // an earlier frame, a press at the right position could still be taken for one that started
  // elsewhere, and the widget would not react.
  m.buttons[NK_BUTTON_LEFT].clicked_pos = m.buttons[NK_BUTTON_LEFT].press_pos = c;
}
// A click (pressed and released this frame) on the next widget: it opens
// combo boxes and menus.
void click_next_widget(Harness& h) {
  // Builds on the press so that position, previous position and click position agree; only the
  // held state differs between the two helpers.
  press_next_widget(h);
  // Clicked stays set while down is cleared, which the library reads as a button released within
  // this frame. Clearing clicked as well would leave nothing for the combo or menu header to react
  // to.
  h.live->input.mouse.buttons[NK_BUTTON_LEFT].down = 0;
}

// Popups to put items into.
bool open_contextual(Harness& h) {
  // Opens the popup on h.live and not on h.ctx(). The item rows depend on that: when h.ctx() is
  // null for the comparison call, the popup is still open and the item call alone goes without its
  // context. The caller ends the popup only after a true result.
  nk_mouse& m = h.live->input.mouse;
  // A right click at wherever the pointer stands; the position itself is left alone. The trigger
  // rectangle passed below covers (0, 0) to (400, 400), so the click counts as long as the pointer
  // lies in that area.
  m.buttons[NK_BUTTON_RIGHT].clicked = 1;
  m.buttons[NK_BUTTON_RIGHT].clicked_pos = m.buttons[NK_BUTTON_RIGHT].press_pos = m.pos;
  return nk_contextual_begin(h.live, 0, nk_vec2(120, 200), nk_rect(0, 0, 400, 400)) == 1;
}
// The click aims at the menu button, which is the next widget, so a free place must be left in the
// current row. As in open_contextual(), the menu is opened on the live context and must be closed
// with nk_menu_end only when this returned true.
bool open_menu(Harness& h) {
  click_next_widget(h);
  return nk_menu_begin_label(h.live, "menu", NK_TEXT_LEFT, nk_vec2(120, 200)) == 1;
}
// The counterpart of open_menu() for combo boxes: click the header where it will be drawn, then
// begin. The popup size of 120 by 200 leaves room for the single row of height 20 that the item
// rows put into it.
bool open_combo(Harness& h) {
  click_next_widget(h);
  return nk_combo_begin_label(h.live, "combo", nk_vec2(120, 200)) == 1;
}

// The font file is read at the first call and kept for the life of the process. Rows without a
// font never touch the file, and pointers taken from data() stay valid after the row's call has
// returned, whatever the atlas does with them later.
const std::vector<unsigned char>& ttf() {
  static std::vector<unsigned char> data =
      test_files::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return data;
}
// Compressed once from the file bytes and then kept. compressed() needs ttf() and base85() needs
// compressed(), so the three are computed in that order on demand, whichever of them a row asks
// for first.
const std::vector<unsigned char>& compressed() {
  static std::vector<unsigned char> data = fontpack::compress(ttf());
  return data;
}
// Kept as a std::string because the base85 calls are given c_str(), without a length: the
// terminator is what ends the text for them.
const std::string& base85() {
  static std::string text = fontpack::encode85(compressed());
  return text;
}

// After an add: the font (or none) and what a bake of the atlas makes.
void bake_after_add(Harness& h, nk_font* font) {
  // The font pointer goes into the record before the atlas is looked at, so a refused add leaves a
  // trace even when there is no atlas to bake. Each of the add rows hands its result straight to
  // this helper.
  h.put_ptr(font);
  // Zero to start with, so a bake that fails without writing the sizes leaves a defined 0 by 0 in
  // the record, which can be compared from one call to the next.
  int w = 0, ht = 0;
  nk_font_atlas* at = h.atlas();
  if (!at) return;
  // Recorded in a statement of its own ahead of the sizes: the bake fills w and ht, so they may be
  // read only after it has returned.
  h.put_ptr(nk_font_atlas_bake(at, &w, &ht, NK_FONT_ATLAS_ALPHA8));
  h.put((long long)w);
  h.put((long long)ht);
}

// A repeating ramp from 0 to 3: index 9 gives 9 % 7 = 2 and so 1.0. The remainder of a negative
// index is negative in C++, so index -1 gives -0.5; every int is a valid index and the function
// reads no memory, which lets the offset take its extreme values.
float plot_value(void*, int index) { return (float)(index % 7) * 0.5f; }

// Combo items by index; the getter takes only the indexes of its items.
struct ItemSource {
  // Set by the callback rows to the very count they pass to the library, so the limit that
  // item_getter() checks moves with the value under test.
  int count;
};
// The library calls this for the text of an item. An index inside the count is mapped onto the
// three texts, so index 7 of 10 gives kItems[1], "two". An index outside it breaks the promise
// made to a callback, and the row's process is stopped on the spot.
void item_getter(void* user, int index, const char** out) {
  ItemSource* s = (ItemSource*)user;
  // Checked against the count of this call and not against the size of kItems. The remainder taken
  // below would hide an index past the count, and a negative one would read in front of the array.
  if (index < 0 || index >= s->count) {
    fprintf(stderr, "item %d of %d asked for\n", index, s->count);
    // _exit ends the child at once, without exit handlers or destructors, so the row cannot go on
    // and report success. The message above names the index and the count, which the exit status
    // alone could not tell.
    _exit(4);
  }
  *out = kItems[index % 3];
}

// nk_push_custom needs a function to put into its command along with the rectangle. The row is
// about the rectangle, so the function draws nothing.
void custom_draw(void*, nk_short, nk_short, nk_ushort, nk_ushort, nk_handle) {}

// One row per function: its name and signature, the state it runs in, its number parameters with
// an ordinary value each, and a lambda that makes the call and records what came out. The lambda
// reads a parameter by its position in that list, so a.f(2) is the third entry. h.ctx(), h.list(),
// h.buf() and h.edit() go to the call under test and can be null; h.live and the _live forms serve
// the setup around it.
const std::vector<Row>& rows() {
  // Static, because the tests keep pointers and indexes into it. Parameters that the function
  // itself declares must stand in its order; values reached through a pointer are marked
  // behind_pointer(), are skipped in the signature check and are copied into a local by the
  // lambda. Inserting a parameter shifts the positions that the lambda uses.
  static const std::vector<Row> table = {
      /* Basic types, colours, images */
      {EDGE_FN(nk_rect), kPure, {F("x", 1), F("y", 2), F("w", 3), F("h", 4)},
       [](Harness& h, const Args& a) { h.put_rect(nk_rect(a.f(0), a.f(1), a.f(2), a.f(3))); }},
      {EDGE_FN(nk_recti), kPure, {I("x", 1), I("y", 2), I("w", 3), I("h", 4)},
       [](Harness& h, const Args& a) { h.put_rect(nk_recti(a.i(0), a.i(1), a.i(2), a.i(3))); }},
      {EDGE_FN(nk_recta), kPure, {V("pos", 1, 2), V("size", 3, 4)},
       [](Harness& h, const Args& a) { h.put_rect(nk_recta(a.vec(0), a.vec(1))); }},
      {EDGE_FN(nk_rect_pos), kPure, {R("r", 1, 2, 3, 4)}, [](Harness& h, const Args& a) { h.put_vec(nk_rect_pos(a.rect(0))); }},
      {EDGE_FN(nk_rect_size), kPure, {R("r", 1, 2, 3, 4)}, [](Harness& h, const Args& a) { h.put_vec(nk_rect_size(a.rect(0))); }},
      {EDGE_FN(nk_vec2), kPure, {F("x", 1), F("y", 2)}, [](Harness& h, const Args& a) { h.put_vec(nk_vec2(a.f(0), a.f(1))); }},
      {EDGE_FN(nk_vec2_from_ints), kPure, {I("x", 1), I("y", 2)},
       [](Harness& h, const Args& a) { h.put_vec(nk_vec2_from_ints(a.i(0), a.i(1))); }},
      {EDGE_FN(nk_triangle_from_direction), kPure, {R("r", 0, 0, 20, 10), F("pad_x", 1), F("pad_y", 2), E("direction", NK_UP, NK_LEFT)},
       [](Harness& h, const Args& a) {
         // Four headings of three corners each put twelve vectors into the record, so a size or
         // padding that matters for one direction alone is still seen.
         for (int dir = NK_UP; dir <= NK_LEFT; ++dir) {
           struct nk_vec2 t[3];
           nk_triangle_from_direction(t, a.rect(0), a.f(1), a.f(2), a.pick<nk_heading>(3, dir));
           for (const auto& v : t) h.put_vec(v);
         }
       }},
      {EDGE_FN(nk_sin), kPure, {F("x", 0.5)}, [](Harness& h, const Args& a) { h.put((double)nk_sin(a.f(0))); }},
      {EDGE_FN(nk_cos), kPure, {F("x", 0.5)}, [](Harness& h, const Args& a) { h.put((double)nk_cos(a.f(0))); }},
      {EDGE_FN(nk_inv_sqrt), kPure, {F("n", 4)}, [](Harness& h, const Args& a) { h.put((double)nk_inv_sqrt(a.f(0))); }},
      {EDGE_FN(nk_rgb), kPure, {I("r", 10).bound(255), I("g", 20).bound(255), I("b", 30).bound(255)},
       [](Harness& h, const Args& a) { h.put_color(nk_rgb(a.i(0), a.i(1), a.i(2))); }},
      {EDGE_FN(nk_rgb_f), kPure, {F("r", 0.1), F("g", 0.2), F("b", 0.3)},
       [](Harness& h, const Args& a) { h.put_color(nk_rgb_f(a.f(0), a.f(1), a.f(2))); }},
      {EDGE_FN(nk_rgb_cf), kPure, {CF("c", 0.1f, 0.2f, 0.3f, 0.4f)}, [](Harness& h, const Args& a) { h.put_color(nk_rgb_cf(a.colf(0))); }},
      {EDGE_FN(nk_rgba), kPure,
       {I("r", 10).bound(255), I("g", 20).bound(255), I("b", 30).bound(255), I("a", 40).bound(255)},
       [](Harness& h, const Args& a) { h.put_color(nk_rgba(a.i(0), a.i(1), a.i(2), a.i(3))); }},
      {EDGE_FN(nk_rgba_u32), kPure, {U("in", 0x11223344)}, [](Harness& h, const Args& a) { h.put_color(nk_rgba_u32(a.u(0))); }},
      {EDGE_FN(nk_rgba_f), kPure, {F("r", 0.1), F("g", 0.2), F("b", 0.3), F("a", 0.4)},
       [](Harness& h, const Args& a) { h.put_color(nk_rgba_f(a.f(0), a.f(1), a.f(2), a.f(3))); }},
      {EDGE_FN(nk_rgba_cf), kPure, {CF("c", 0.1f, 0.2f, 0.3f, 0.4f)},
       [](Harness& h, const Args& a) { h.put_color(nk_rgba_cf(a.colf(0))); }},
      {EDGE_FN(nk_hsva_colorf), kPure, {F("h", 0.1), F("s", 0.2), F("v", 0.3), F("a", 0.4)},
       [](Harness& h, const Args& a) {
         // The struct goes into the record as raw bytes. A NaN result can then match the same NaN,
         // and 0.0 differs from -0.0, neither of which holds when floats are compared as numbers.
         struct nk_colorf c = nk_hsva_colorf(a.f(0), a.f(1), a.f(2), a.f(3));
         h.put_bytes(&c, sizeof c);
       }},
      {EDGE_FN(nk_colorf_hsva_f), kPure, {CF("in", 0.1f, 0.2f, 0.3f, 0.4f)},
       [](Harness& h, const Args& a) {
         float v[4];
         nk_colorf_hsva_f(&v[0], &v[1], &v[2], &v[3], a.colf(0));
         h.put_bytes(v, sizeof v);
       }},
      {EDGE_FN(nk_colorf_hsva_fv), kPure, {CF("in", 0.1f, 0.2f, 0.3f, 0.4f)},
       [](Harness& h, const Args& a) {
         float v[4];
         nk_colorf_hsva_fv(v, a.colf(0));
         h.put_bytes(v, sizeof v);
       }},
      {EDGE_FN(nk_hsv), kPure, {I("h", 10).bound(255), I("s", 20).bound(255), I("v", 30).bound(255)},
       [](Harness& h, const Args& a) { h.put_color(nk_hsv(a.i(0), a.i(1), a.i(2))); }},
      {EDGE_FN(nk_hsv_f), kPure, {F("h", 0.1), F("s", 0.2), F("v", 0.3)},
       [](Harness& h, const Args& a) { h.put_color(nk_hsv_f(a.f(0), a.f(1), a.f(2))); }},
      {EDGE_FN(nk_hsva), kPure,
       {I("h", 10).bound(255), I("s", 20).bound(255), I("v", 30).bound(255), I("a", 40).bound(255)},
       [](Harness& h, const Args& a) { h.put_color(nk_hsva(a.i(0), a.i(1), a.i(2), a.i(3))); }},
      {EDGE_FN(nk_hsva_f), kPure, {F("h", 0.1), F("s", 0.2), F("v", 0.3), F("a", 0.4)},
       [](Harness& h, const Args& a) { h.put_color(nk_hsva_f(a.f(0), a.f(1), a.f(2), a.f(3))); }},
      {EDGE_FN(nk_handle_id), kPure, {I("id", 3)}, [](Harness& h, const Args& a) { h.put((long long)nk_handle_id(a.i(0)).bits); }},
      {EDGE_FN(nk_image_id), kPure, {I("id", 3)},
       [](Harness& h, const Args& a) {
         // The whole image is recorded, not just its handle, so the size and region that the call
         // fills in beside the id are part of the outcome too.
         nk_image img = nk_image_id(a.i(0));
         h.put_bytes(&img, sizeof img);
       }},
      {EDGE_FN(nk_subimage_handle), kPure, {F("w", 64), F("h", 32), R("sub_region", 1, 2, 3, 4)},
       [](Harness& h, const Args& a) {
         // The handle is fixed at 3 and only the size and the region vary. nk_subimage_id takes
         // the id as a number as well and has it as a parameter in its own row.
         nk_image img = nk_subimage_handle(nk_handle_id(3), a.f(0), a.f(1), a.rect(2));
         h.put_bytes(&img, sizeof img);
       }},
      {EDGE_FN(nk_subimage_ptr), kPure, {F("w", 64), F("h", 32), R("sub_region", 1, 2, 3, 4)},
       [](Harness& h, const Args& a) {
         // A null pointer serves as the texture: the call is judged by the size and region it
         // stores, and nothing here draws the image.
         nk_image img = nk_subimage_ptr(nullptr, a.f(0), a.f(1), a.rect(2));
         h.put_bytes(&img, sizeof img);
       }},
      {EDGE_FN(nk_subimage_id), kPure, {I("id", 3), F("w", 64), F("h", 32), R("sub_region", 1, 2, 3, 4)},
       [](Harness& h, const Args& a) {
         nk_image img = nk_subimage_id(a.i(0), a.f(1), a.f(2), a.rect(3));
         h.put_bytes(&img, sizeof img);
       }},

      /* UTF-8 and hashing */
      {EDGE_FN(nk_utf_decode), kPure, {I("len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) {
         // Starts at 7 so that a call which leaves the rune alone can be told from one that stores
         // 0. The text is 'h' followed by a two byte letter, three bytes in all; with the length 3
         // the first glyph is one byte long and the rune becomes 'h', which is 104.
         nk_rune r = 7;
         h.put((long long)nk_utf_decode("h\xC3\xA9", &r, a.i(0)));
         h.put((long long)r);
       }},
      {EDGE_FN(nk_utf_encode), kPure, {U("u", 0xE9), I("capacity", 4).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // Zeroed, so bytes the call does not write have a known value. The rune 0xE9 encodes as
         // C3 A9: the call returns 2 and the record holds C3 A9 00 00. The ordinary capacity of 4
         // is the true size of the array.
         char out[4] = {0, 0, 0, 0};
         h.put((long long)nk_utf_encode(a.u(0), out, a.i(1)));
         h.put_bytes(out, 4);
       }},
      {EDGE_FN(nk_utf_len), kPure, {I("len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_utf_len("h\xC3\xA9", a.i(0))); }},
      {EDGE_FN(nk_utf_at), kPure, {I("len", 6).no(kMax, kPastText), I("index", 1)},
       [](Harness& h, const Args& a) {
         // Both outputs start at 7, so "not written" can be seen. With six bytes and index 1 the
         // call lands on the second glyph: offset 1, rune 0xE9 and a glyph length of 2.
         nk_rune r = 7;
         int glyph_len = 7;
         const char* text = "h\xC3\xA9llo";
         const char* at = nk_utf_at(text, a.i(0), a.i(1), &r, &glyph_len);
         // Recorded as an offset into the text, since an address could differ from one run to the
         // next; -1 stands for null, which no offset inside the text can equal.
         h.put(at ? (long long)(at - text) : -1LL);
         h.put((long long)r);
         h.put((long long)glyph_len);
       }},
      {EDGE_FN(nk_murmur_hash), kPure, {I("len", 5).no(kMax, kPastText), U("seed", 2)},
       [](Harness& h, const Args& a) { h.put((long long)nk_murmur_hash("hello", a.i(0), a.u(1))); }},

      /* Memory and buffers */
      {EDGE_FN(nk_malloc), kPure, {kMallocStops ? Z("size", 16).no(kMax, kNoHostGives) : Z("size", 16)},
       [](Harness& h, const Args& a) {
         void* p = nk_malloc(nk_handle_ptr(nullptr), nullptr, a.z(0));
         h.put_ptr(p);
         // free accepts null, so a request that was turned down needs no case of its own.
         free(p);
       }},
      {EDGE_FN(nk_memcopy), kPure, {Z("n", 8).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // Sixteen bytes with the terminator. The same block is the source of both copies below,
         // and the first of them changes it before the second one reads it.
         char block[16] = "0123456789abcde";
         // An overlapping copy, four bytes up within the same block. The size is cut to 12 because
         // the destination starts at offset 4 of 16. With 8 bytes, a copy that respects the
         // overlap gives "012301234567cde"; one that walked forward byte by byte would repeat
         // "0123" instead.
         nk_memcopy(block + 4, block, a.z(0) <= 12 ? a.z(0) : 12);
         char dst[16] = {0};
         // A copy into a separate block, cut to its 16 bytes. Together with the overlapping one it
         // covers both relations of source and destination under the same size.
         nk_memcopy(dst, block, a.z(0) <= 16 ? a.z(0) : 16);
         h.put_bytes(block, 16);
         h.put_bytes(dst, 16);
       }},
      {EDGE_FN(nk_buffer_init), kPure, {Z("initial_size", 64)},
       [](Harness& h, const Args& a) {
         nk_buffer b;
         // Cleared first because the init may turn the size down and leave the buffer as it found
         // it. The alloc, the two reads and the free below would otherwise work on indeterminate
         // fields.
         memset(&b, 0, sizeof b);
         nk_allocator al = host_allocator();
         nk_buffer_init(&b, &al, a.z(0));
         // The init alone shows little of what a size means. Asking for 16 bytes afterwards puts
         // the capacity to use, and the size and fill recorded next show whether the buffer had to
         // grow.
         h.put_ptr(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 16, 8));
         h.put((long long)b.memory.size);
         h.put((long long)b.allocated);
         nk_buffer_free(&b);
       }},
      {EDGE_FN(nk_buffer_init_fixed), kPure, {Z("size", 64).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // The alignment is fixed because the buffer pads its allocations to aligned addresses:
         // with a block at an arbitrary address the padding, and with it the recorded fill, could
         // change between processes.
         alignas(8) char block[64];
         nk_buffer b;
         memset(&b, 0, sizeof b);
         nk_buffer_init_fixed(&b, block, a.z(0));
         // One allocation from each end, 16 bytes apiece. Both fit the ordinary 64 bytes with room
         // to spare; in a smaller block the two ends meet, and the recorded counts tell which of
         // the requests was still served.
         h.put_ptr(nk_buffer_alloc(&b, NK_BUFFER_FRONT, 16, 8));
         h.put_ptr(nk_buffer_alloc(&b, NK_BUFFER_BACK, 16, 8));
         h.put((long long)b.memory.size);
         h.put((long long)b.allocated);
         h.put((long long)b.size);
       }},
      {EDGE_FN(nk_buffer_alloc), kObject, {E("type", NK_BUFFER_FRONT, NK_BUFFER_MAX), Z("size", 16), Z("align", 8)},
       [](Harness& h, const Args& a) {
         // Made once for the front and once for the back of the buffer, since padding for an
         // alignment is worked out in opposite directions at the two ends. The second call starts
         // from the state that the first one left.
         h.put_ptr(nk_buffer_alloc(h.buf(), a.pick<nk_buffer_allocation_type>(0, NK_BUFFER_FRONT), a.z(1), a.z(2)));
         h.put_ptr(nk_buffer_alloc(h.buf(), a.pick<nk_buffer_allocation_type>(0, NK_BUFFER_BACK), a.z(1), a.z(2)));
       }},
      {EDGE_FN(nk_buffer_push), kObject, {E("type", NK_BUFFER_FRONT, NK_BUFFER_MAX), Z("size", 8).no(kMax, kPastBlock), Z("align", 8)},
       [](Harness& h, const Args& a) {
         const char bytes[16] = "abcdefghijklmno";
         // The source holds 16 bytes with its terminator, so larger sizes are cut to that. The
         // alignment is passed on uncut: it moves the destination and does not make the call read
         // more of the source.
         const nk_size n = a.z(1) <= 16 ? a.z(1) : 16;
         nk_buffer_push(h.buf(), a.pick<nk_buffer_allocation_type>(0, NK_BUFFER_FRONT), bytes, n, a.z(2));
         nk_buffer_push(h.buf(), a.pick<nk_buffer_allocation_type>(0, NK_BUFFER_BACK), bytes, n, a.z(2));
       }},
      {EDGE_FN(nk_stricmpn), kPure, {I("n", 5)}, [](Harness& h, const Args& a) { h.put((long long)nk_stricmpn("Hello", "hellO w", a.i(0))); }},
      {EDGE_FN(nk_strmatch_fuzzy_text), kPure, {I("txt_len", 11).no(kMax, kPastText)},
       [](Harness& h, const Args& a) {
         // A score of 77 that survives the call means that it was not written. The return value
         // and the score are recorded separately, as a failed match may still touch the score.
         int score = 77;
         h.put((long long)nk_strmatch_fuzzy_text("hello world", a.i(0), "hw", &score));
         h.put((long long)score);
       }},

      /* Strings */
      {EDGE_FN(nk_str_init), kPure, {Z("size", 32)},
       [](Harness& h, const Args& a) {
         nk_str s;
         // Cleared for the same reason as in the buffer rows: after a size that the init refuses,
         // the append, the read of the length and the free still run on this struct.
         memset(&s, 0, sizeof s);
         nk_allocator al = host_allocator();
         nk_str_init(&s, &al, a.z(0));
         // Appending three characters shows whether the string is usable after the init, which the
         // init itself does not return.
         h.put((long long)nk_str_append_str_char(&s, "abc"));
         h.put((long long)s.len);
         nk_str_free(&s);
       }},
      {EDGE_FN(nk_str_init_fixed), kPure, {Z("size", 32).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // The ordinary size of 32 is the whole block. No free follows, as the memory belongs to
         // this stack frame and not to the string.
         char block[32];
         nk_str s;
         memset(&s, 0, sizeof s);
         nk_str_init_fixed(&s, block, a.z(0));
         h.put((long long)nk_str_append_str_char(&s, "abc"));
         h.put((long long)s.len);
       }},
      {EDGE_FN(nk_str_append_text_char), kObject, {I("len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_append_text_char(h.str(), "a\xC3\xA9", a.i(0))); }},
      {EDGE_FN(nk_str_append_text_utf8), kObject,
       {I("runes", 2).no(kMax, "a rune count past the text: more runes than the pointer holds")},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_append_text_utf8(h.str(), "a\xC3\xA9", a.i(0))); }},
      {EDGE_FN(nk_str_append_text_runes), kObject, {I("len", 3).no(kMax, kPastArray)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_append_text_runes(h.str(), kRunes, a.i(0))); }},
      {EDGE_FN(nk_str_insert_at_char), kObject, {I("pos", 1), I("len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_insert_at_char(h.str(), a.i(0), "XYZ", a.i(1))); }},
      {EDGE_FN(nk_str_insert_at_rune), kObject, {I("pos", 1), I("len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_insert_at_rune(h.str(), a.i(0), "XYZ", a.i(1))); }},
      {EDGE_FN(nk_str_insert_text_char), kObject, {I("pos", 1), I("len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_insert_text_char(h.str(), a.i(0), "XYZ", a.i(1))); }},
      {EDGE_FN(nk_str_insert_str_char), kObject, {I("pos", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_insert_str_char(h.str(), a.i(0), "XYZ")); }},
      {EDGE_FN(nk_str_insert_text_utf8), kObject,
       {I("pos", 1), I("runes", 2).no(kMax, "a rune count past the text: more runes than the pointer holds")},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_insert_text_utf8(h.str(), a.i(0), "a\xC3\xA9", a.i(1))); }},
      {EDGE_FN(nk_str_insert_str_utf8), kObject, {I("pos", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_insert_str_utf8(h.str(), a.i(0), "a\xC3\xA9")); }},
      {EDGE_FN(nk_str_insert_text_runes), kObject, {I("pos", 1), I("len", 3).no(kMax, kPastArray)},
       [](Harness& h, const Args& a) { h.put((long long)nk_str_insert_text_runes(h.str(), a.i(0), kRunes, a.i(1))); }},
      {EDGE_FN(nk_str_insert_str_runes), kObject, {I("pos", 1)},
       [](Harness& h, const Args& a) {
         // Ends with a zero rune, because this call gets no length and looks for the end itself:
         // two runes are inserted, 'x' and 0xE9. kRunes has no such end and would be read past its
         // last element.
         const nk_rune runes[3] = {'x', 0xE9, 0};
         h.put((long long)nk_str_insert_str_runes(h.str(), a.i(0), runes));
       }},
      {EDGE_FN(nk_str_remove_chars), kObject, {I("len", 2)}, [](Harness& h, const Args& a) { nk_str_remove_chars(h.str(), a.i(0)); }},
      {EDGE_FN(nk_str_remove_runes), kObject, {I("len", 2)}, [](Harness& h, const Args& a) { nk_str_remove_runes(h.str(), a.i(0)); }},
      {EDGE_FN(nk_str_delete_chars), kObject, {I("pos", 1), I("len", 2)},
       [](Harness& h, const Args& a) { nk_str_delete_chars(h.str(), a.i(0), a.i(1)); }},
      {EDGE_FN(nk_str_delete_runes), kObject, {I("pos", 1), I("len", 2)},
       [](Harness& h, const Args& a) { nk_str_delete_runes(h.str(), a.i(0), a.i(1)); }},
      {EDGE_FN(nk_str_at_char), kObject, {I("pos", 2)},
       [](Harness& h, const Args& a) {
         nk_str* s = h.str();
         char* at = nk_str_at_char(s, a.i(0));
         // The position is measured from the start of the string's own memory, which may lie
         // somewhere else in the next run; -1 marks a position for which the call gave null.
         h.put(at ? (long long)(at - (char*)s->buffer.memory.ptr) : -1LL);
       }},
      {EDGE_FN(nk_str_at_rune), kObject, {I("pos", 2)},
       [](Harness& h, const Args& a) {
         nk_str* s = h.str();
         // Rune and length both start at 7. A position past the end can then be told apart from
         // one where the call stored zeros.
         nk_rune r = 7;
         int len = 7;
         char* at = nk_str_at_rune(s, a.i(0), &r, &len);
         h.put(at ? (long long)(at - (char*)s->buffer.memory.ptr) : -1LL);
         h.put((long long)r);
         h.put((long long)len);
       }},
      {EDGE_FN(nk_str_rune_at), kObject, {I("pos", 2)}, [](Harness& h, const Args& a) { h.put((long long)nk_str_rune_at(h.str(), a.i(0))); }},
      {EDGE_FN(nk_str_at_char_const), kObject, {I("pos", 2)},
       [](Harness& h, const Args& a) {
         nk_str* s = h.str();
         const char* at = nk_str_at_char_const(s, a.i(0));
         h.put(at ? (long long)(at - (const char*)s->buffer.memory.ptr) : -1LL);
       }},
      {EDGE_FN(nk_str_at_const), kObject, {I("pos", 2)},
       [](Harness& h, const Args& a) {
         nk_str* s = h.str();
         nk_rune r = 7;
         int len = 7;
         const char* at = nk_str_at_const(s, a.i(0), &r, &len);
         h.put(at ? (long long)(at - (const char*)s->buffer.memory.ptr) : -1LL);
         h.put((long long)r);
         h.put((long long)len);
       }},

      /* Drawing commands */
      {EDGE_FN(nk_push_scissor), kFrame, {R("r", 20, 20, 100, 50)},
       [](Harness& h, const Args& a) {
         // A scissor draws nothing by itself, so a rectangle follows to show it at work. With the
         // ordinary clip, which spans x 20 to 120 and y 20 to 70, the square from (30, 30) to (40,
         // 40) lies wholly inside.
         nk_push_scissor(h.canvas(), a.rect(0));
         nk_fill_rect(h.canvas(), nk_rect(30, 30, 10, 10), 0, kRed);
       }},
      {EDGE_FN(nk_stroke_line), kFrame,
       {F("x0", 20), F("y0", 30), F("x1", 100), F("y1", 80), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_stroke_line(h.canvas(), a.f(0), a.f(1), a.f(2), a.f(3), a.f(4), a.col(5)); }},
      {EDGE_FN(nk_stroke_curve), kFrame,
       {F("ax", 20), F("ay", 30), F("ctrl0x", 40), F("ctrl0y", 90), F("ctrl1x", 80), F("ctrl1y", 10), F("bx", 120), F("by", 60), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) {
         nk_stroke_curve(h.canvas(), a.f(0), a.f(1), a.f(2), a.f(3), a.f(4), a.f(5), a.f(6), a.f(7), a.f(8), a.col(9));
       }},
      {EDGE_FN(nk_stroke_rect), kFrame, {R("r", 20, 30, 100, 50), F("rounding", 4), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_stroke_rect(h.canvas(), a.rect(0), a.f(1), a.f(2), a.col(3)); }},
      {EDGE_FN(nk_stroke_circle), kFrame, {R("r", 20, 30, 50, 50), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_stroke_circle(h.canvas(), a.rect(0), a.f(1), a.col(2)); }},
      {EDGE_FN(nk_stroke_arc), kFrame,
       {F("cx", 60), F("cy", 60), F("radius", 30), F("a_min", 0), F("a_max", 2), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_stroke_arc(h.canvas(), a.f(0), a.f(1), a.f(2), a.f(3), a.f(4), a.f(5), a.col(6)); }},
      {EDGE_FN(nk_stroke_triangle), kFrame,
       {F("x0", 40), F("y0", 120), F("x1", 120), F("y1", 120), F("x2", 80), F("y2", 200), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_stroke_triangle(h.canvas(), a.f(0), a.f(1), a.f(2), a.f(3), a.f(4), a.f(5), a.f(6), a.col(7)); }},
      {EDGE_FN(nk_stroke_polyline), kFrame, {I("point_count", 3).no(kMax, kPastArray), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_stroke_polyline(h.canvas(), kPoints, a.i(0), a.f(1), a.col(2)); }},
      {EDGE_FN(nk_stroke_polygon), kFrame, {I("point_count", 3).no(kMax, kPastArray), F("line_thickness", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_stroke_polygon(h.canvas(), kPoints, a.i(0), a.f(1), a.col(2)); }},
      {EDGE_FN(nk_fill_rect), kFrame, {R("r", 20, 30, 100, 50), F("rounding", 4), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_fill_rect(h.canvas(), a.rect(0), a.f(1), a.col(2)); }},
      {EDGE_FN(nk_fill_rect_multi_color), kFrame, {R("r", 20, 30, 100, 50), COL("left", kRed), COL("top", kGrey), COL("right", kRed), COL("bottom", kGrey)},
       [](Harness& h, const Args& a) { nk_fill_rect_multi_color(h.canvas(), a.rect(0), a.col(1), a.col(2), a.col(3), a.col(4)); }},
      {EDGE_FN(nk_fill_circle), kFrame, {R("r", 20, 30, 50, 50), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_fill_circle(h.canvas(), a.rect(0), a.col(1)); }},
      {EDGE_FN(nk_fill_arc), kFrame, {F("cx", 60), F("cy", 60), F("radius", 30), F("a_min", 0), F("a_max", 2), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_fill_arc(h.canvas(), a.f(0), a.f(1), a.f(2), a.f(3), a.f(4), a.col(5)); }},
      {EDGE_FN(nk_fill_triangle), kFrame,
       {F("x0", 40), F("y0", 120), F("x1", 120), F("y1", 120), F("x2", 80), F("y2", 200), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_fill_triangle(h.canvas(), a.f(0), a.f(1), a.f(2), a.f(3), a.f(4), a.f(5), a.col(6)); }},
      {EDGE_FN(nk_fill_polygon), kFrame, {I("point_count", 3).no(kMax, kPastArray), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_fill_polygon(h.canvas(), kPoints, a.i(0), a.col(1)); }},
      {EDGE_FN(nk_draw_image), kFrame, {R("r", 20, 30, 64, 32), COL("color", kRed)},
       [](Harness& h, const Args& a) {
         // The call takes the image by address, and the value returned by image() has none to
         // take, so it is held in a local for the length of the call.
         nk_image img = image();
         nk_draw_image(h.canvas(), a.rect(0), &img, a.col(1));
       }},
      {EDGE_FN(nk_draw_text), kFrame, {R("r", 20, 30, 100, 20), I("length", 5).no(kMax, kPastText), COL("bg", kGrey), COL("fg", kRed)},
       [](Harness& h, const Args& a) { nk_draw_text(h.canvas(), a.rect(0), "hello", a.i(1), Harness::font(), a.col(2), a.col(3)); }},
      {EDGE_FN(nk_push_custom), kFrame, {R("r", 20, 30, 100, 20)},
       [](Harness& h, const Args& a) { nk_push_custom(h.canvas(), a.rect(0), custom_draw, nk_handle_id(1)); }},
      {EDGE_FN(nk_text_clamp), kPure,
       {I("text_len", 11).no(kMax, kPastText), F("space", 40), I("sep_count", 1).no(kMax, kPastArray)},
       [](Harness& h, const Args& a) {
         // Both outputs start at 77, so a call that returns early without writing them is visible.
         // The result also depends on the single separator, a space: the array has one entry,
         // hence the exclusion of the largest sep_count.
         int glyphs = 77;
         float width = 77;
         const nk_rune seps[1] = {' '};
         h.put((long long)nk_text_clamp(Harness::font(), "hello world", a.i(0), a.f(1), &glyphs, &width, seps,
                                        a.i(2)));
         h.put((long long)glyphs);
         h.put((double)width);
       }},
      /* Draw list: commands, vertices, textured primitives */
      {EDGE_FN(nk_draw_list_push_command), kObject, {R("clip", 0, 0, 100, 50)},
       [](Harness& h, const Args& a) { nk_draw_list_push_command(h.list(), a.rect(0), nk_handle_id(2)); }},
      {EDGE_FN(nk_draw_list_add_clip), kObject, {R("rect", 0, 0, 100, 50)},
       [](Harness& h, const Args& a) {
         // The clip is set on the list under test, and the rectangle is drawn on the live one. A
         // clip by itself adds no geometry; the fill gives the command opened for it some vertices
         // to hold.
         nk_draw_list_add_clip(h.list(), a.rect(0));
         nk_draw_list_fill_rect(h.list_live(), nk_rect(10, 10, 20, 20), kRed, 0);
       }},
      {EDGE_FN(nk_draw_list_alloc_vertices), kObject, {Z("count", 4)},
       [](Harness& h, const Args& a) { h.put_ptr(nk_draw_list_alloc_vertices(h.list(), a.z(0))); }},
      {EDGE_FN(nk_draw_list_alloc_elements), kObject, {Z("count", 6)},
       [](Harness& h, const Args& a) {
         // Elements are counted on the last draw command, so one has to exist before they are
         // reserved. Adding a clip opens it, and the null rectangle is the library's clip that
         // covers everything. It goes to the live list, so the setup holds even when the call
         // under test gets null.
         nk_draw_list_add_clip(h.list_live(), nk_get_null_rect());
         h.put_ptr(nk_draw_list_alloc_elements(h.list(), a.z(0)));
       }},
      {EDGE_FN(nk_draw_vertex), kPure, {V("pos", 1, 2), V("uv", 0.5f, 0.5f), CF("color", 0.1f, 0.2f, 0.3f, 0.4f)},
       [](Harness& h, const Args& a) {
         // The renderer's layout, and one with every format of each attribute.
         static const nk_draw_vertex_layout_element every[] = {
             {NK_VERTEX_POSITION, NK_FORMAT_SCHAR, 0},     {NK_VERTEX_POSITION, NK_FORMAT_SSHORT, 2},
             {NK_VERTEX_POSITION, NK_FORMAT_SINT, 8},      {NK_VERTEX_POSITION, NK_FORMAT_UCHAR, 16},
             {NK_VERTEX_POSITION, NK_FORMAT_USHORT, 18},   {NK_VERTEX_POSITION, NK_FORMAT_UINT, 24},
             {NK_VERTEX_TEXCOORD, NK_FORMAT_DOUBLE, 32},   {NK_VERTEX_COLOR, NK_FORMAT_R8G8B8, 48},
             {NK_VERTEX_COLOR, NK_FORMAT_R16G15B16, 52},   {NK_VERTEX_COLOR, NK_FORMAT_R32G32B32A32, 60},
             {NK_VERTEX_COLOR, NK_FORMAT_R32G32B32A32_DOUBLE, 80},
             NK_VERTEX_LAYOUT_END};
         // A copy of the configuration, so that swapping in the second layout below affects this
         // call alone.
         nk_convert_config cfg = gui_test::sdl_config();
         alignas(8) unsigned char v[128];
         // Zeroed, because layouts leave gaps between attributes: the bytes there would otherwise
         // hold whatever was on the stack and make two equal calls look different.
         memset(v, 0, sizeof v);
         nk_draw_vertex(v, &cfg, a.vec(0), a.vec(1), a.colf(2));
         cfg.vertex_layout = every;
         // The size follows from the last attribute of the table above: four doubles at offset 80
         // take 32 bytes and end at 112. That is also a multiple of 8, as the doubles need, and it
         // fits the 128 bytes of v. Adding an attribute means raising both numbers.
         cfg.vertex_size = 112;
         nk_draw_vertex(v, &cfg, a.vec(0), a.vec(1), a.colf(2));
         h.put_bytes(v, sizeof v);
       }},
      {EDGE_FN(nk_draw_vertex_element), kPure,
       {I("value_count", 2).no(kMax, kPastArray), E("format", NK_FORMAT_SCHAR, NK_FORMAT_COUNT), F("values[0]", 0.5).behind_pointer(), F("values[1]", 0.25).behind_pointer()},
       [](Harness& h, const Args& a) {
         // Two parameters behind one pointer are put together into the array that the call reads.
         // With the ordinary value_count of 2 both are used; a larger count would read past them.
         const float values[2] = {a.f(2), a.f(3)};
         // Goes through the formats from the first up to NK_FORMAT_COUNT, because each converts a
         // float into its own type and range, and a value can fit one and not another.
         for (int fmt = NK_FORMAT_SCHAR; fmt < NK_FORMAT_COUNT; ++fmt) {
           alignas(8) unsigned char v[40];
           // Cleared for each format anew: a narrow format writes fewer bytes than the one before
           // it, and the rest would otherwise still show the earlier result.
           memset(v, 0, sizeof v);
           nk_draw_vertex_element(v, values, a.i(0), a.pick<nk_draw_vertex_layout_format>(1, fmt));
           h.put_bytes(v, sizeof v);
         }
       }},
      {EDGE_FN(nk_draw_list_push_rect_uv), kObject,
       {V("a", 10, 10), V("c", 50, 30), V("uva", 0, 0), V("uvc", 1, 1), COL("color", kRed)},
       [](Harness& h, const Args& a) {
         // Opened on the live list so that there is a command to draw into. The primitive after it
         // is the only call that goes to h.list(), so a difference in the outcome comes from it
         // and not from the setup.
         nk_draw_list_add_clip(h.list_live(), nk_get_null_rect());
         nk_draw_list_push_rect_uv(h.list(), a.vec(0), a.vec(1), a.vec(2), a.vec(3), a.col(4));
       }},
      {EDGE_FN(nk_draw_list_push_quad_uv), kObject, {F("u_min", 0), F("v_min", 0), F("u_max", 1), F("v_max", 1)},
       [](Harness& h, const Args& a) {
         // Corners in order around a 20 by 20 square, each with a colour of its own below, so a
         // corner that was given the wrong texture coordinate could be recognised by its colour.
         const struct nk_vec2 pts[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
         const struct nk_colorf cols[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
         nk_draw_list_add_clip(h.list_live(), nk_get_null_rect());
         nk_draw_list_push_quad_uv(h.list(), pts, cols, a.f(0), a.f(1), a.f(2), a.f(3));
       }},
      {EDGE_FN(nk_draw_list_add_image), kObject, {R("rect", 10, 10, 64, 32), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_draw_list_add_image(h.list(), image(), a.rect(0), a.col(1)); }},
      {EDGE_FN(nk_draw_list_add_text), kObject,
       {R("rect", 10, 10, 100, 20), I("len", 5).no(kMax, kPastText), F("font_height", 14), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_draw_list_add_text(h.list(), Harness::font(), a.rect(0), "h\xC3\xA9llo", a.i(1), a.f(2), a.col(3)); }},

      /* Paths, strokes and fills */
      {EDGE_FN(nk_draw_list_path_line_to), kObject, {V("pos", 10, 20)},
       [](Harness& h, const Args& a) {
         // A point on a path produces no vertices until the path is filled or stroked. The tested
         // point comes first, and two fixed ones complete the triangle (10, 20), (50, 20), (30,
         // 60). If the first call is refused, the live path has just two points, which leaves a
         // different result.
         nk_draw_list_path_line_to(h.list(), a.vec(0));
         nk_draw_list_path_line_to(h.list_live(), nk_vec2(50, 20));
         nk_draw_list_path_line_to(h.list_live(), nk_vec2(30, 60));
         nk_draw_list_path_fill(h.list_live(), kRed);
       }},
      {EDGE_FN(nk_draw_list_path_arc_to_fast), kObject,
       {V("center", 50, 50), F("radius", 20), I("a_min", 0), I("a_max", 6)},
       [](Harness& h, const Args& a) {
         // The arc only adds points to the path, so it is stroked on the live list to become
         // geometry. Closing the stroke joins the last point to the first, which brings both end
         // angles into the drawing.
         nk_draw_list_path_arc_to_fast(h.list(), a.vec(0), a.f(1), a.i(2), a.i(3));
         nk_draw_list_path_stroke(h.list_live(), kRed, NK_STROKE_CLOSED, 2);
       }},
      {EDGE_FN(nk_draw_list_path_arc_to), kObject,
       {V("center", 50, 50), F("radius", 20), F("a_min", 0), F("a_max", 2), U("segments", 12)},
       [](Harness& h, const Args& a) {
         // The radius, the two angles and the number of segments decide the points; the fill
         // afterwards turns them into triangles, so that the number of points shows in the
         // recorded geometry.
         nk_draw_list_path_arc_to(h.list(), a.vec(0), a.f(1), a.f(2), a.f(3), a.u(4));
         nk_draw_list_path_fill(h.list_live(), kRed);
       }},
      {EDGE_FN(nk_draw_list_path_rect_to), kObject, {V("a", 10, 10), V("b", 60, 40), F("rounding", 5)},
       [](Harness& h, const Args& a) {
         nk_draw_list_path_rect_to(h.list(), a.vec(0), a.vec(1), a.f(2));
         nk_draw_list_path_fill(h.list_live(), kRed);
       }},
      {EDGE_FN(nk_draw_list_path_curve_to), kObject,
       {V("p2", 20, 60), V("p3", 60, 0), V("p4", 80, 40), U("num_segments", 10)},
       [](Harness& h, const Args& a) {
         // A curve starts from the last point already on the path, so (0, 0) has to be added
         // first. It goes to the live list, which leaves the curve itself as the one call that a
         // null list would drop.
         nk_draw_list_path_line_to(h.list_live(), nk_vec2(0, 0));
         nk_draw_list_path_curve_to(h.list(), a.vec(0), a.vec(1), a.vec(2), a.u(3));
         nk_draw_list_path_stroke(h.list_live(), kRed, NK_STROKE_OPEN, 1);
       }},
      {EDGE_FN(nk_draw_list_path_stroke), kObject, {COL("color", kRed), E("closed", NK_STROKE_OPEN, NK_STROKE_CLOSED), F("thickness", 2)},
       [](Harness& h, const Args& a) {
         // The values 0 and 1 are the open and the closed stroke. The path is built again for
         // each, since a stroke uses it up.
         for (int closed = 0; closed < 2; ++closed) {
           nk_draw_list_path_line_to(h.list_live(), nk_vec2(10, 10));
           nk_draw_list_path_line_to(h.list_live(), nk_vec2(50, 10));
           nk_draw_list_path_line_to(h.list_live(), nk_vec2(30, 40));
           nk_draw_list_path_stroke(h.list(), a.col(0), a.pick<nk_draw_list_stroke>(1, closed), a.f(2));
           // A stroke that was refused leaves its three points on the live path. Without this
           // clear, the second round would start with them and stroke six points instead of three.
           nk_draw_list_path_clear(h.list_live());
         }
       }},
      {EDGE_FN(nk_draw_list_stroke_poly_line), kObject,
       {U("count", 3).no(kMax, kPastArray), COL("color", kRed), E("closed", NK_STROKE_OPEN, NK_STROKE_CLOSED), F("thickness", 2), E("aa", NK_ANTI_ALIASING_OFF, NK_ANTI_ALIASING_ON)},
       [](Harness& h, const Args& a) {
         // Three points for the ordinary count of 3. The function takes the array directly, so no
         // path is involved and a clip is all that the list needs beforehand.
         const struct nk_vec2 pts[3] = {{10, 10}, {50, 10}, {30, 40}};
         nk_draw_list_add_clip(h.list_live(), nk_get_null_rect());
         // Two settings of anti-aliasing times two kinds of stroke make four lines per call,
         // because thickness and colour are handled in different branches for smoothed and for
         // plain lines.
         for (int aa = 0; aa < 2; ++aa)
           for (int closed = 0; closed < 2; ++closed)
             nk_draw_list_stroke_poly_line(h.list(), pts, a.u(0), a.col(1), a.pick<nk_draw_list_stroke>(2, closed), a.f(3),
                                           a.pick<nk_anti_aliasing>(4, aa));
       }},
      {EDGE_FN(nk_draw_list_fill_poly_convex), kObject, {U("count", 3).no(kMax, kPastArray), COL("color", kRed), E("aa", NK_ANTI_ALIASING_OFF, NK_ANTI_ALIASING_ON)},
       [](Harness& h, const Args& a) {
         const struct nk_vec2 pts[3] = {{10, 10}, {50, 10}, {30, 40}};
         nk_draw_list_add_clip(h.list_live(), nk_get_null_rect());
         // Filled once without and once with anti-aliasing; the smoothed form adds a fringe of
         // vertices around the shape, so its counts differ from those of the plain one.
         for (int aa = 0; aa < 2; ++aa) nk_draw_list_fill_poly_convex(h.list(), pts, a.u(0), a.col(1), a.pick<nk_anti_aliasing>(2, aa));
       }},
      {EDGE_FN(nk_draw_list_stroke_line), kObject, {V("a", 10, 10), V("b", 60, 40), COL("color", kRed), F("thickness", 2)},
       [](Harness& h, const Args& a) { nk_draw_list_stroke_line(h.list(), a.vec(0), a.vec(1), a.col(2), a.f(3)); }},
      {EDGE_FN(nk_draw_list_stroke_rect), kObject, {R("rect", 10, 10, 60, 40), COL("color", kRed), F("rounding", 5), F("thickness", 2)},
       [](Harness& h, const Args& a) { nk_draw_list_stroke_rect(h.list(), a.rect(0), a.col(1), a.f(2), a.f(3)); }},
      {EDGE_FN(nk_draw_list_stroke_triangle), kObject,
       {V("a", 10, 10), V("b", 60, 10), V("c", 30, 40), COL("color", kRed), F("thickness", 2)},
       [](Harness& h, const Args& a) { nk_draw_list_stroke_triangle(h.list(), a.vec(0), a.vec(1), a.vec(2), a.col(3), a.f(4)); }},
      {EDGE_FN(nk_draw_list_stroke_circle), kObject,
       {V("center", 50, 50), F("radius", 20), COL("color", kRed), U("segs", 12), F("thickness", 2)},
       [](Harness& h, const Args& a) { nk_draw_list_stroke_circle(h.list(), a.vec(0), a.f(1), a.col(2), a.u(3), a.f(4)); }},
      {EDGE_FN(nk_draw_list_stroke_curve), kObject,
       {V("p0", 0, 0), V("cp0", 20, 60), V("cp1", 60, 0), V("p1", 80, 40), COL("color", kRed), U("segments", 10), F("thickness", 2)},
       [](Harness& h, const Args& a) { nk_draw_list_stroke_curve(h.list(), a.vec(0), a.vec(1), a.vec(2), a.vec(3), a.col(4), a.u(5), a.f(6)); }},
      {EDGE_FN(nk_draw_list_fill_rect), kObject, {R("rect", 10, 10, 60, 40), COL("color", kRed), F("rounding", 5)},
       [](Harness& h, const Args& a) { nk_draw_list_fill_rect(h.list(), a.rect(0), a.col(1), a.f(2)); }},
      {EDGE_FN(nk_draw_list_fill_rect_multi_color), kObject, {R("rect", 10, 10, 60, 40), COL("left", kRed), COL("top", kGrey), COL("right", kRed), COL("bottom", kGrey)},
       [](Harness& h, const Args& a) { nk_draw_list_fill_rect_multi_color(h.list(), a.rect(0), a.col(1), a.col(2), a.col(3), a.col(4)); }},
      {EDGE_FN(nk_draw_list_fill_triangle), kObject, {V("a", 10, 10), V("b", 60, 10), V("c", 30, 40), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_draw_list_fill_triangle(h.list(), a.vec(0), a.vec(1), a.vec(2), a.col(3)); }},
      {EDGE_FN(nk_draw_list_fill_circle), kObject, {V("center", 50, 50), F("radius", 20), COL("color", kRed), U("segs", 12)},
       [](Harness& h, const Args& a) { nk_draw_list_fill_circle(h.list(), a.vec(0), a.f(1), a.col(2), a.u(3)); }},

      /* Input: events in the input phase, then queries */
      {EDGE_FN(nk_input_motion), kInput, {I("x", 60), I("y", 60)}, [](Harness& h, const Args& a) { nk_input_motion(h.ctx(), a.i(0), a.i(1)); }},
      {EDGE_FN(nk_input_key), kInput, {E("key", NK_KEY_BACKSPACE, NK_KEY_MAX), I("down", 1)},
       [](Harness& h, const Args& a) {
         // Two events, for the backspace key and for the scroll-down key, so that a value for down
         // is tried at two distant places of the key array.
         nk_input_key(h.ctx(), a.pick<nk_keys>(0, NK_KEY_BACKSPACE), a.i(1));
         nk_input_key(h.ctx(), a.pick<nk_keys>(0, NK_KEY_SCROLL_DOWN), a.i(1));
       }},
      {EDGE_FN(nk_input_button), kInput, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX), I("x", 60), I("y", 60), I("down", 1)},
       [](Harness& h, const Args& a) {
         // The left button and the double click entry get the same position and state. As in the
         // key row, the number parameters are then seen at more than one slot of the array.
         nk_input_button(h.ctx(), a.pick<nk_buttons>(0, NK_BUTTON_LEFT), a.i(1), a.i(2), a.i(3));
         nk_input_button(h.ctx(), a.pick<nk_buttons>(0, NK_BUTTON_DOUBLE), a.i(1), a.i(2), a.i(3));
       }},
      {EDGE_FN(nk_input_scroll), kInput, {V("val", 0, -2)}, [](Harness& h, const Args& a) { nk_input_scroll(h.ctx(), a.vec(0)); }},
      {EDGE_FN(nk_input_char), kInput, {C("c", 'x')}, [](Harness& h, const Args& a) { nk_input_char(h.ctx(), a.c(0)); }},
      {EDGE_FN(nk_input_unicode), kInput, {U("rune", 0xE9)}, [](Harness& h, const Args& a) { nk_input_unicode(h.ctx(), a.u(0)); }},
      {EDGE_FN(nk_input_has_mouse_click_in_rect), kContext, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX), R("rect", 50, 50, 20, 20)},
       [](Harness& h, const Args& a) {
         // Without a click in the state the answer would be 0 for whatever rectangle is passed,
         // and no edge value could be told from another. The click at (60, 60) lies in the middle
         // of the ordinary rectangle, which spans 50 to 70 both ways.
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked = 1;
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(60, 60);
         h.put((long long)nk_input_has_mouse_click_in_rect(h.in(), a.e<nk_buttons>(0), a.rect(1)));
       }},
      {EDGE_FN(nk_input_has_mouse_click_down_in_rect), kContext, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX), R("rect", 50, 50, 20, 20), I("down", 1)},
       [](Harness& h, const Args& a) {
         // Held, to agree with the ordinary down of 1: the query compares the two, so the extreme
         // values of down are judged against a button that really is pressed.
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].down = 1;
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(60, 60);
         h.put((long long)nk_input_has_mouse_click_down_in_rect(h.in(), a.e<nk_buttons>(0), a.rect(1), a.i(2)));
       }},
      {EDGE_FN(nk_input_is_mouse_click_in_rect), kContext, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX), R("rect", 50, 50, 20, 20)},
       [](Harness& h, const Args& a) {
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked = 1;
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(60, 60);
         h.put((long long)nk_input_is_mouse_click_in_rect(h.in(), a.e<nk_buttons>(0), a.rect(1)));
       }},
      {EDGE_FN(nk_input_is_mouse_click_down_in_rect), kContext, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX), R("b", 50, 50, 20, 20), I("down", 1)},
       [](Harness& h, const Args& a) {
         // This query asks for more than the one above: the pointer over the rectangle, the button
         // in the wanted state and a change in this frame. So down and clicked are both set,
         // beside the position of the click.
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].down = 1;
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked = 1;
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(60, 60);
         h.put((long long)nk_input_is_mouse_click_down_in_rect(h.in(), a.e<nk_buttons>(0), a.rect(1), a.i(2)));
       }},
      {EDGE_FN(nk_input_any_mouse_click_in_rect), kContext, {R("rect", 50, 50, 20, 20)},
       [](Harness& h, const Args& a) {
         // The right button, since this query goes through the buttons itself: the answer can only
         // be 1 if it looks further than the first one.
         h.live->input.mouse.buttons[NK_BUTTON_RIGHT].clicked = 1;
         h.live->input.mouse.buttons[NK_BUTTON_RIGHT].clicked_pos = nk_vec2(60, 60);
         h.put((long long)nk_input_any_mouse_click_in_rect(h.in(), a.rect(0)));
       }},
      {EDGE_FN(nk_input_is_mouse_prev_hovering_rect), kContext, {R("rect", 50, 50, 20, 20)},
       [](Harness& h, const Args& a) { h.put((long long)nk_input_is_mouse_prev_hovering_rect(h.in(), a.rect(0))); }},
      {EDGE_FN(nk_input_is_mouse_hovering_rect), kContext, {R("rect", 50, 50, 20, 20)},
       [](Harness& h, const Args& a) { h.put((long long)nk_input_is_mouse_hovering_rect(h.in(), a.rect(0))); }},
      {EDGE_FN(nk_input_mouse_clicked), kContext, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX), R("rect", 50, 50, 20, 20)},
       [](Harness& h, const Args& a) {
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked = 1;
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(60, 60);
         h.put((long long)nk_input_mouse_clicked(h.in(), a.e<nk_buttons>(0), a.rect(1)));
       }},

      /* Style stacks */
      {EDGE_FN(nk_style_push_float), kFrame, {F("value", 6)},
       [](Harness& h, const Args& a) {
         // The address of the live style's field is passed together with the new value: the
         // library writes the value there and keeps the old one on its stack. The button drawn
         // next puts the rounding to use.
         h.put((long long)nk_style_push_float(h.ctx(), &h.live->style.button.rounding, a.f(0)));
         nk_button_label(h.live, "b");
         // Popped on the live context right after the button, so what the frame draws later has
         // the old rounding again. The rows for vectors, flags and colours follow the same order
         // of push, draw and pop.
         nk_style_pop_float(h.live);
       }},
      {EDGE_FN(nk_style_push_vec2), kFrame, {V("value", 6, 3)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_style_push_vec2(h.ctx(), &h.live->style.button.padding, a.vec(0)));
         nk_button_label(h.live, "b");
         nk_style_pop_vec2(h.live);
       }},
      {EDGE_FN(nk_style_push_flags), kFrame, {U("value", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_style_push_flags(h.ctx(), &h.live->style.button.text_alignment, a.u(0)));
         nk_button_label(h.live, "b");
         nk_style_pop_flags(h.live);
       }},

      /* Context, value tables, windows */
      {EDGE_FN(nk_init_fixed), kPure, {Z("size", 1 << 16).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // 65536 bytes, static so that this block does not sit on the stack. The context under
         // test has no other memory: everything the window below needs must fit into it.
         static unsigned char block[1 << 16];
         // The parentheses zero the whole context. If the init refuses the size, the window calls
         // that follow still see a defined, empty context.
         nk_context* c = new nk_context();
         h.put((long long)nk_init_fixed(c, block, a.z(0), Harness::font()));
         if (nk_begin(c, "W", nk_rect(0, 0, 200, 200), NK_WINDOW_TITLE)) {
           nk_layout_row_dynamic(c, 30, 1);
           nk_button_label(c, "b");
         }
         // Called whatever nk_begin returned, which is the library's rule for windows. Groups,
         // popups, menus and combos follow the opposite rule: their end call belongs inside the
         // if.
         nk_end(c);
         // How much of the fixed block the window took. It is read before nk_clear and nk_free,
         // which give the memory back.
         h.put((long long)c->memory.allocated);
         nk_clear(c);
         nk_free(c);
         delete c;
       }},
      {EDGE_FN(nk_add_value), kFrame, {U("key", 77), U("value", 5)},
       [](Harness& h, const Args& a) {
         // The call returns the place of the value in the window's table, so it is read through
         // the pointer at once; -1 stands for null.
         nk_uint* v = nk_add_value(h.ctx(), h.win(), a.u(0), a.u(1));
         h.put(v ? (long long)*v : -1LL);
         // Looked up again in the live window to show whether the pair was really stored under
         // that key. With the ordinary key 77 and value 5 both lines of the record are 5.
         nk_uint* found = nk_find_value(h.live->current, a.u(0));
         h.put(found ? (long long)*found : -1LL);
       }},
      {EDGE_FN(nk_find_value), kFrame, {U("key", 77)},
       [](Harness& h, const Args& a) {
         // Puts a known pair into the live window first. The ordinary key 77 then finds 5, and
         // other keys show -1 for "not found"; with an empty table every key would give the same
         // answer.
         nk_add_value(h.live, h.live->current, 77, 5);
         nk_uint* v = nk_find_value(h.win(), a.u(0));
         h.put(v ? (long long)*v : -1LL);
       }},
      {EDGE_FN(nk_find_window), kFrame, {U("hash", 0)},
       [](Harness& h, const Args& a) {
         // The ordinary hash of 0 is not the one that the window was stored under, although the
         // name is right, so this shows that name and hash are both needed.
         nk_window* w = nk_find_window(h.ctx(), a.u(0), "W");
         h.put(w ? 1LL : 0LL);
         // Computes the hash as the library does for window names: the text, its length and
         // NK_WINDOW_TITLE as seed. The window "W" must still be found after the lookup above,
         // whatever hash that was given.
         h.put(nk_find_window(h.ctx(), nk_murmur_hash("W", 1, NK_WINDOW_TITLE), "W") ? 1LL : 0LL);
       }},
      {EDGE_FN(nk_begin_titled), kContext, {R("bounds", 20, 20, 200, 150), U("flags", NK_WINDOW_TITLE | NK_WINDOW_BORDER)},
       [](Harness& h, const Args& a) {
         if (nk_begin_titled(h.ctx(), "E", "edge", a.rect(0), a.u(1))) {
           nk_layout_row_dynamic(h.live, 30, 1);
           nk_button_label(h.live, "b");
           nk_label(h.live, "label", NK_TEXT_LEFT);
         }
         nk_end(h.live);
       }},
      {EDGE_FN(nk_begin), kContext, {R("bounds", 20, 20, 200, 150), U("flags", NK_WINDOW_TITLE | NK_WINDOW_BORDER)},
       [](Harness& h, const Args& a) {
         if (nk_begin(h.ctx(), "E", a.rect(0), a.u(1))) {
           nk_layout_row_dynamic(h.live, 30, 1);
           nk_button_label(h.live, "b");
           nk_label(h.live, "label", NK_TEXT_LEFT);
         }
         nk_end(h.live);
       }},
      {EDGE_FN(nk_panel_get_border), kContext, {U("flags", NK_WINDOW_BORDER), E("type", NK_PANEL_WINDOW, NK_PANEL_TOOLTIP)},
       [](Harness& h, const Args& a) {
         // This function takes a style and no context, so "without its object" has to be carried
         // over by hand: a null h.ctx() becomes a null style, and otherwise the live style is
         // used.
         const nk_style* style = h.ctx() ? &h.live->style : nullptr;
         // The panel types are separate bits, so counting from the first to the last would pass
         // through values that name no type. Hence the list; a panel type added to the library has
         // to be added here too.
         const nk_panel_type types[] = {NK_PANEL_WINDOW, NK_PANEL_GROUP, NK_PANEL_POPUP, NK_PANEL_CONTEXTUAL,
                                        NK_PANEL_COMBO, NK_PANEL_MENU, NK_PANEL_TOOLTIP};
         for (nk_panel_type t : types) h.put((double)nk_panel_get_border(style, a.u(0), a.pick<nk_panel_type>(1, t)));
       }},
      {EDGE_FN(nk_window_set_bounds), kFrame, {R("bounds", 20, 20, 200, 150)},
       [](Harness& h, const Args& a) { nk_window_set_bounds(h.ctx(), "W", a.rect(0)); }},
      {EDGE_FN(nk_window_set_position), kFrame, {V("pos", 20, 20)},
       [](Harness& h, const Args& a) { nk_window_set_position(h.ctx(), "W", a.vec(0)); }},
      {EDGE_FN(nk_window_set_size), kFrame, {V("size", 200, 150)},
       [](Harness& h, const Args& a) { nk_window_set_size(h.ctx(), "W", a.vec(0)); }},
      // The panel's flags go back to the window at its end: the state is read
      // before that.
      {EDGE_FN(nk_window_collapse_if), kFrame, {E("state", NK_MINIMIZED, NK_MAXIMIZED), I("cond", 1)},
       [](Harness& h, const Args& a) {
         nk_window_collapse_if(h.ctx(), "W", a.e<nk_collapse_states>(0), a.i(1));
         h.put((long long)nk_window_is_collapsed(h.live, "W"));
       }},
      {EDGE_FN(nk_window_show_if), kFrame, {E("state", NK_HIDDEN, NK_SHOWN), I("cond", 1)},
       [](Harness& h, const Args& a) {
         nk_window_show_if(h.ctx(), "W", a.e<nk_show_states>(0), a.i(1));
         h.put((long long)nk_window_is_hidden(h.live, "W"));
       }},

      /* Layout */
      {EDGE_FN(nk_layout_set_min_row_height), kFrame, {F("height", 20)},
       [](Harness& h, const Args& a) {
         nk_layout_set_min_row_height(h.ctx(), a.f(0));
         // A height of 0 asks for the automatic row height, which is where the minimum set above
         // takes part. With a height given here, the value under test would leave no trace.
         nk_layout_row_dynamic(h.live, 0, 1);
         nk_button_label(h.live, "b");
       }},
      {EDGE_FN(nk_layout_ratio_from_pixel), kFrame, {F("pixel_width", 50)},
       [](Harness& h, const Args& a) { h.put((double)nk_layout_ratio_from_pixel(h.ctx(), a.f(0))); }},
      {EDGE_FN(nk_layout_row_dynamic), kFrame, {F("height", 30), I("cols", 2)},
       [](Harness& h, const Args& a) {
         nk_layout_row_dynamic(h.ctx(), a.f(0), a.i(1));
         // Three buttons for two columns: the third wraps into a second row, and its position
         // shows the row height as well as the column width.
         for (int i = 0; i < 3; ++i) nk_button_label(h.live, "b");
       }},
      {EDGE_FN(nk_layout_row_static), kFrame, {F("height", 30), I("item_width", 40), I("cols", 2)},
       [](Harness& h, const Args& a) {
         nk_layout_row_static(h.ctx(), a.f(0), a.i(1), a.i(2));
         for (int i = 0; i < 3; ++i) nk_button_label(h.live, "b");
       }},
      {EDGE_FN(nk_layout_row_begin), kFrame, {E("format", NK_DYNAMIC, NK_STATIC), F("row_height", 30), I("cols", 2)},
       [](Harness& h, const Args& a) {
         for (int fmt = NK_DYNAMIC; fmt <= NK_STATIC; ++fmt) {
           nk_layout_row_begin(h.ctx(), a.pick<nk_layout_format>(0, fmt), a.f(1), a.i(2));
           // What is pushed means different things in the two formats: a share of the row's width
           // in the dynamic one, and pixels in the static one. So 0.4 and 40 give a column of
           // sensible width each time.
           nk_layout_row_push(h.live, fmt == NK_DYNAMIC ? 0.4f : 40.0f);
           nk_button_label(h.live, "b");
           nk_layout_row_push(h.live, fmt == NK_DYNAMIC ? 0.4f : 40.0f);
           nk_button_label(h.live, "b");
           nk_layout_row_end(h.live);
         }
       }},
      {EDGE_FN(nk_layout_row_push), kFrame, {F("value", 0.4)},
       [](Harness& h, const Args& a) {
         for (int fmt = NK_DYNAMIC; fmt <= NK_STATIC; ++fmt) {
           nk_layout_row_begin(h.live, (nk_layout_format)fmt, 30, 2);
           // The same value is used in both formats, once as a share and once as pixels. It is
           // pushed twice, so the start of the second column depends on the width given to the
           // first.
           nk_layout_row_push(h.ctx(), a.f(0));
           nk_button_label(h.live, "b");
           nk_layout_row_push(h.ctx(), a.f(0));
           nk_button_label(h.live, "b");
           nk_layout_row_end(h.live);
         }
       }},
      {EDGE_FN(nk_layout_row), kFrame,
       {E("format", NK_DYNAMIC, NK_STATIC), F("height", 30), I("cols", 3).no(kMax, "a column count past the ratio array: more ratios than it holds")},
       [](Harness& h, const Args& a) {
         // In the dynamic format a negative entry means "take what is left": the outer two use 0.2
         // and 0.3, so the middle column gets 1 - 0.2 - 0.3 = 0.5. The array has three entries,
         // and the call reads as many as cols says.
         const float ratio[3] = {0.2f, -1.0f, 0.3f};
         for (int fmt = NK_DYNAMIC; fmt <= NK_STATIC; ++fmt) {
           nk_layout_row(h.ctx(), a.pick<nk_layout_format>(0, fmt), a.f(1), a.i(2), ratio);
           for (int i = 0; i < 3; ++i) nk_button_label(h.live, "b");
         }
       }},
      {EDGE_FN(nk_layout_row_template_begin), kFrame, {F("row_height", 30)},
       [](Harness& h, const Args& a) {
         // A template is opened, given its columns, and closed; the widths are worked out at the
         // end from the kinds of column. One of each kind is pushed, and three buttons then fill
         // them in that order.
         nk_layout_row_template_begin(h.ctx(), a.f(0));
         nk_layout_row_template_push_dynamic(h.live);
         nk_layout_row_template_push_variable(h.live, 30);
         nk_layout_row_template_push_static(h.live, 40);
         nk_layout_row_template_end(h.live);
         for (int i = 0; i < 3; ++i) nk_button_label(h.live, "b");
       }},
      {EDGE_FN(nk_layout_row_template_push_variable), kFrame, {F("min_width", 30)},
       [](Harness& h, const Args& a) {
         // Opened and closed on the live context, with just the one push on h.ctx(). If that push
         // is dropped, the template holds the dynamic column alone and the second button wraps,
         // which makes a refusal easy to see.
         nk_layout_row_template_begin(h.live, 30);
         nk_layout_row_template_push_variable(h.ctx(), a.f(0));
         nk_layout_row_template_push_dynamic(h.live);
         nk_layout_row_template_end(h.live);
         for (int i = 0; i < 2; ++i) nk_button_label(h.live, "b");
       }},
      {EDGE_FN(nk_layout_row_template_push_static), kFrame, {F("width", 40)},
       [](Harness& h, const Args& a) {
         nk_layout_row_template_begin(h.live, 30);
         nk_layout_row_template_push_static(h.ctx(), a.f(0));
         nk_layout_row_template_push_dynamic(h.live);
         nk_layout_row_template_end(h.live);
         for (int i = 0; i < 2; ++i) nk_button_label(h.live, "b");
       }},
      {EDGE_FN(nk_layout_space_begin), kFrame, {E("format", NK_DYNAMIC, NK_STATIC), F("height", 100), I("widget_count", 2)},
       [](Harness& h, const Args& a) {
         for (int fmt = NK_DYNAMIC; fmt <= NK_STATIC; ++fmt) {
           nk_layout_space_begin(h.ctx(), a.pick<nk_layout_format>(0, fmt), a.f(1), a.i(2));
           // Placed as shares of the space in the dynamic format and as pixels from its corner in
           // the static one, so both rounds put a visible button into the area.
           nk_layout_space_push(h.live, fmt == NK_DYNAMIC ? nk_rect(0.1f, 0.1f, 0.5f, 0.5f) : nk_rect(10, 10, 50, 20));
           nk_button_label(h.live, "b");
           // A second button without a push of its own. The widget_count of 2 allows for it, and
           // its place shows what the layout does when no new bounds have been given.
           nk_button_label(h.live, "b");
           nk_layout_space_end(h.live);
         }
       }},
      {EDGE_FN(nk_layout_space_push), kFrame, {R("bounds", 10, 10, 50, 20)},
       [](Harness& h, const Args& a) {
         for (int fmt = NK_DYNAMIC; fmt <= NK_STATIC; ++fmt) {
           nk_layout_space_begin(h.live, (nk_layout_format)fmt, 100, 2);
           // One rectangle under both readings. With the ordinary (10, 10, 50, 20) the static
           // round gives a small button in the space, while the dynamic round takes 10 and 50 as
           // multiples of its size and puts the button far outside.
           nk_layout_space_push(h.ctx(), a.rect(0));
           nk_button_label(h.live, "b");
           nk_layout_space_end(h.live);
         }
       }},
      {EDGE_FN(nk_layout_space_to_screen), kFrame, {V("v", 10, 20)},
       [](Harness& h, const Args& a) {
         // The conversion needs an open layout space, as it works from the offsets of the current
         // panel and its scrolling. The space is opened and closed on the live context around the
         // single call.
         nk_layout_space_begin(h.live, NK_STATIC, 100, 2);
         h.put_vec(nk_layout_space_to_screen(h.ctx(), a.vec(0)));
         nk_layout_space_end(h.live);
       }},
      {EDGE_FN(nk_layout_space_to_local), kFrame, {V("v", 10, 20)},
       [](Harness& h, const Args& a) {
         nk_layout_space_begin(h.live, NK_STATIC, 100, 2);
         h.put_vec(nk_layout_space_to_local(h.ctx(), a.vec(0)));
         nk_layout_space_end(h.live);
       }},
      {EDGE_FN(nk_layout_space_rect_to_screen), kFrame, {R("r", 10, 20, 30, 40)},
       [](Harness& h, const Args& a) {
         nk_layout_space_begin(h.live, NK_STATIC, 100, 2);
         h.put_rect(nk_layout_space_rect_to_screen(h.ctx(), a.rect(0)));
         nk_layout_space_end(h.live);
       }},
      {EDGE_FN(nk_layout_space_rect_to_local), kFrame, {R("r", 10, 20, 30, 40)},
       [](Harness& h, const Args& a) {
         nk_layout_space_begin(h.live, NK_STATIC, 100, 2);
         h.put_rect(nk_layout_space_rect_to_local(h.ctx(), a.rect(0)));
         nk_layout_space_end(h.live);
       }},
      {EDGE_FN(nk_spacing), kFrame, {I("cols", 3)},
       [](Harness& h, const Args& a) {
         // On the fixture's row of two columns, on a row of kind 1, and on
         // rows of 0 and -1 columns.
         nk_spacing(h.ctx(), a.i(0));
         // The button after the spacing is what makes it visible: its position tells how many
         // columns and rows were skipped.
         nk_button_label(h.live, "b");
         nk_layout_row_begin(h.live, NK_STATIC, 20, 2);
         nk_layout_row_push(h.live, 30);
         nk_spacing(h.ctx(), a.i(0));
         nk_button_label(h.live, "b");
         nk_layout_row_end(h.live);
         // Rows with 0 and with -1 columns. The spacing divides by the column count to learn how
         // many rows to pass over, so these two counts take paths that a normal row does not
         // reach.
         for (int cols = 0; cols >= -1; --cols) {
           nk_layout_row_dynamic(h.live, 20, cols);
           nk_spacing(h.ctx(), a.i(0));
           nk_button_label(h.live, "b");
         }
       }},
      {EDGE_FN(nk_panel_layout), kFrame, {F("height", 30), I("cols", 2)},
       [](Harness& h, const Args& a) {
         // h.win() is the window argument that goes with h.ctx(). The three buttons on two columns
         // show the row height and the column count, as they do for nk_layout_row_dynamic.
         nk_panel_layout(h.ctx(), h.win(), a.f(0), a.i(1));
         for (int i = 0; i < 3; ++i) nk_button_label(h.live, "b");
       }},
      {EDGE_FN(nk_layout_widget_space), kFrame, {I("modify", 1)},
       [](Harness& h, const Args& a) {
         // The result is returned through the pointer, so it starts as an empty rectangle: a call
         // that does nothing records four zeros and not stray stack contents.
         struct nk_rect r = nk_rect(0, 0, 0, 0);
         nk_layout_widget_space(&r, h.ctx(), h.win(), a.i(0));
         h.put_rect(r);
       }},
      {EDGE_FN(nk_widget_fitting), kFrame, {V("item_padding", 4, 4)},
       [](Harness& h, const Args& a) {
         struct nk_rect r = nk_rect(0, 0, 0, 0);
         h.put((long long)nk_widget_fitting(&r, h.ctx(), a.vec(0)));
         h.put_rect(r);
       }},
      {EDGE_FN(nk_widget_has_mouse_click_down), kFrame, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX), I("down", 1)},
       [](Harness& h, const Args& a) {
         // The press puts the pointer on the widget that is asked about and holds the button, so
         // the ordinary down of 1 meets a state in which the answer can be yes.
         press_next_widget(h);
         h.put((long long)nk_widget_has_mouse_click_down(h.ctx(), a.e<nk_buttons>(0), a.i(1)));
       }},
      /* Groups and list views */
      {EDGE_FN(nk_group_scrolled_offset_begin), kFrame,
       {U("flags", NK_WINDOW_BORDER | NK_WINDOW_TITLE), U("*x_offset", 5).behind_pointer(),
        U("*y_offset", 10).behind_pointer()},
       [](Harness& h, const Args& a) {
         // The offsets are copied into locals because the group keeps pointers to them until it
         // ends and writes the scrolled position back.
         nk_uint x = a.u(1), y = a.u(2);
         // A row of height 150 for the group itself, which takes the place of one widget. It must
         // be laid out before the group begins, as a group gets its size from the row that it
         // stands in.
         nk_layout_row_dynamic(h.live, 150, 1);
         if (nk_group_scrolled_offset_begin(h.ctx(), &x, &y, "group", a.u(0)) == 1) {
           // Twelve rows of 20 need 240 pixels before spacing, more than the 150 of the group, and
           // each is 300 wide. So there is something to scroll, and offsets past the end have a
           // limit to be held to.
           nk_layout_row_static(h.live, 20, 300, 1);
           for (int i = 0; i < 12; ++i) nk_label(h.live, "row", NK_TEXT_LEFT);
           nk_group_scrolled_end(h.live);
         }
         // Read after the group has ended, since that is when the final offsets are known. They
         // are recorded even if the group did not open, to show whether the call changed them by
         // itself.
         h.put((long long)x);
         h.put((long long)y);
       }},
      {EDGE_FN(nk_group_scrolled_begin), kFrame,
       {U("flags", NK_WINDOW_BORDER), U("offset.x", 5).behind_pointer(), U("offset.y", 10).behind_pointer()},
       [](Harness& h, const Args& a) {
         // The same test as for the pair of separate offsets, with both held in one nk_scroll. The
         // offsets are the pointee parameters, so they sit behind the flags in the list although
         // the struct comes before the flags in the call.
         nk_scroll s = {a.u(1), a.u(2)};
         nk_layout_row_dynamic(h.live, 150, 1);
         if (nk_group_scrolled_begin(h.ctx(), &s, "group", a.u(0)) == 1) {
           nk_layout_row_static(h.live, 20, 300, 1);
           for (int i = 0; i < 12; ++i) nk_label(h.live, "row", NK_TEXT_LEFT);
           nk_group_scrolled_end(h.live);
         }
         h.put((long long)s.x);
         h.put((long long)s.y);
       }},
      {EDGE_FN(nk_group_begin_titled), kFrame, {U("flags", NK_WINDOW_BORDER | NK_WINDOW_TITLE)},
       [](Harness& h, const Args& a) {
         nk_layout_row_dynamic(h.live, 150, 1);
         // Here the scroll position is kept by the window under the name "g", so the flags are the
         // only number involved. The end call differs from that of the scrolled groups above and
         // goes with this kind of begin.
         if (nk_group_begin_titled(h.ctx(), "g", "group", a.u(0)) == 1) {
           nk_layout_row_dynamic(h.live, 20, 1);
           for (int i = 0; i < 12; ++i) nk_label(h.live, "row", NK_TEXT_LEFT);
           nk_group_end(h.live);
         }
       }},
      {EDGE_FN(nk_group_begin), kFrame, {U("flags", NK_WINDOW_BORDER)},
       [](Harness& h, const Args& a) {
         nk_layout_row_dynamic(h.live, 150, 1);
         if (nk_group_begin(h.ctx(), "group", a.u(0)) == 1) {
           nk_layout_row_dynamic(h.live, 20, 1);
           for (int i = 0; i < 12; ++i) nk_label(h.live, "row", NK_TEXT_LEFT);
           nk_group_end(h.live);
         }
       }},
      {EDGE_FN(nk_list_view_begin), kFrame,
       {U("flags", NK_WINDOW_BORDER), I("row_height", 20), I("row_count", 30), U("scrolled", 50).behind_pointer()},
       [](Harness& h, const Args& a) {
         nk_layout_row_dynamic(h.live, 150, 1);
         // A list view keeps its vertical offset in the window's value table, under the hash of
         // its name with one added. Writing there is how the scrolled parameter reaches the call.
         // Until the list has been shown once there is no such entry, the lookup gives null and
         // the offset is left out.
         if (nk_uint* y = nk_find_value(h.live->current, nk_murmur_hash("list", 4, 2) + 1)) *y = a.u(3);
         nk_list_view view;
         // Cleared, because all four numbers are recorded below even when the list does not open
         // and the view is not filled in.
         memset(&view, 0, sizeof view);
         if (nk_list_view_begin(h.ctx(), &view, "list", a.u(0), a.i(1), a.i(2)) == 1) {
           nk_layout_row_dynamic(h.live, 20, 1);
           // At most 50 labels are drawn whatever the view says. With extreme row heights or
           // counts the range from begin to end can be huge, and drawing it would measure this
           // loop instead of the call under test.
           for (int i = view.begin; i < view.end && i < view.begin + 50; ++i) nk_label(h.live, "row", NK_TEXT_LEFT);
           nk_list_view_end(&view);
         }
         // Begin, end and count tell which rows would be shown, and the total height shows how the
         // product of row height and row count came out for extreme values.
         h.put((long long)view.begin);
         h.put((long long)view.end);
         h.put((long long)view.count);
         h.put((long long)view.total_height);
       }},

      /* Scrollbars */
      {EDGE_FN(nk_do_scrollbarv), kFrame,
       {R("body", 20, 40, 100, 100), R("scroll", 120, 40, 10, 100), I("has_scrolling", 1), F("offset", 20),
        F("target", 300), F("step", 10), F("button_pixel_inc", 5)},
       [](Harness& h, const Args& a) {
         nk_flags state = 0;
         press_next_widget(h);
         // The helper aims at the next widget, but this scrollbar is drawn at fixed coordinates.
         // So its button state is kept and the pointer is moved to (125, 60), inside the scroll
         // area of x 120 to 130 and y 40 to 140.
         h.live->input.mouse.pos = h.live->input.mouse.prev = nk_vec2(125, 60);
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(125, 60);
         h.put((double)nk_do_scrollbarv(&state, h.canvas(), a.rect(0), a.rect(1), a.i(2), a.f(3), a.f(4), a.f(5),
                                        a.f(6), &h.live->style.scrollv, &h.live->style, h.in(), Harness::font()));
         h.put((long long)state);
       }},
      {EDGE_FN(nk_do_scrollbarh), kFrame,
       {R("body", 20, 40, 100, 100), R("scroll", 20, 140, 100, 10), I("has_scrolling", 1), F("offset", 20),
        F("target", 300), F("step", 10), F("button_pixel_inc", 5)},
       [](Harness& h, const Args& a) {
         nk_flags state = 0;
         press_next_widget(h);
         // The same for the horizontal bar, which lies at x 20 to 120 and y 140 to 150: (40, 145)
         // is inside it. Changing the ordinary scroll rectangle of the row means moving this point
         // too.
         h.live->input.mouse.pos = h.live->input.mouse.prev = nk_vec2(40, 145);
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(40, 145);
         h.put((double)nk_do_scrollbarh(&state, h.canvas(), a.rect(0), a.rect(1), a.i(2), a.f(3), a.f(4), a.f(5),
                                        a.f(6), &h.live->style.scrollh, h.in(), Harness::font()));
         h.put((long long)state);
       }},
      {EDGE_FN(nk_scrollbar_behavior), kFrame,
       {I("has_scrolling", 1), F("scroll_offset", 20), F("target", 300), F("scroll_step", 10), E("o", NK_VERTICAL, NK_HORIZONTAL)},
       [](Harness& h, const Args& a) {
         // The rectangles that nk_do_scrollbarv would work out are written by hand here. Above the
         // cursor there are 10 pixels, the cursor has 30 and 60 follow below it, which adds up to
         // the 100 of the scroll area; a gap between them would be a spot where no part reacts.
         const struct nk_rect body = nk_rect(20, 40, 100, 100), scroll = nk_rect(120, 40, 10, 100);
         const struct nk_rect cursor = nk_rect(120, 50, 10, 30), empty0 = nk_rect(120, 40, 10, 10),
                              empty1 = nk_rect(120, 80, 10, 60);
         for (int o = NK_VERTICAL; o <= NK_HORIZONTAL; ++o) {
           nk_flags state = 0;
           h.live->input.mouse.buttons[NK_BUTTON_LEFT].down = 1;
           h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked = 1;
           h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(125, 60);
           // Held at (125, 70) after a click at (125, 60): both lie on the cursor, which spans y
           // 50 to 80, so the state is that of a cursor being dragged 10 pixels.
           h.live->input.mouse.pos = nk_vec2(125, 70);
           h.put((double)nk_scrollbar_behavior(&state, h.in(), a.i(0), &body, &scroll, &cursor, &empty0, &empty1,
                                               a.f(1), a.f(2), a.f(3), a.pick<nk_orientation>(4, o)));
           h.put((long long)state);
         }
       }},
      {EDGE_FN(nk_draw_scrollbar), kFrame, {U("state", NK_WIDGET_STATE_HOVER)},
       [](Harness& h, const Args& a) {
         const struct nk_rect bounds = nk_rect(120, 40, 10, 100), scroll = nk_rect(120, 50, 10, 30);
         nk_draw_scrollbar(h.canvas(), a.u(0), &h.live->style.scrollv, &bounds, &scroll);
       }},

      /* Buttons, symbols and text */
      {EDGE_FN(nk_button_behavior), kContext, {R("r", 50, 50, 20, 20), E("behavior", NK_BUTTON_DEFAULT, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         // A click without the held state, at the centre of the ordinary rectangle: a plain button
         // reports on release, so this is the moment at which it answers yes.
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked = 1;
         h.live->input.mouse.buttons[NK_BUTTON_LEFT].clicked_pos = nk_vec2(60, 60);
         for (int b = NK_BUTTON_DEFAULT; b <= NK_BUTTON_REPEATER; ++b) {
           // Starts from 0 for each behaviour, so the flags of the first round do not carry over
           // into the second.
           nk_flags state = 0;
           h.put((long long)nk_button_behavior(&state, a.rect(0), h.in(), a.pick<nk_button_behavior_kind>(1, b)));
           h.put((long long)state);
         }
       }},
      {EDGE_FN(nk_draw_symbol), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), R("content", 20, 40, 20, 20), COL("background", kGrey), COL("foreground", kRed), F("border_width", 1)},
       [](Harness& h, const Args& a) {
         // Begins at NK_SYMBOL_NONE, one before the ordinary symbol of the parameter, so the case
         // that draws nothing is part of the record too. The other symbols use lines, circles,
         // triangles or text and treat size and border width differently.
         for (int s = NK_SYMBOL_NONE; s < NK_SYMBOL_MAX; ++s)
           nk_draw_symbol(h.canvas(), a.pick<nk_symbol_type>(0, s), a.rect(1), a.col(2), a.col(3), a.f(4), Harness::font());
       }},
      {EDGE_FN(nk_widget_text), kFrame,
       {R("b", 20, 40, 100, 20), I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_CENTERED)},
       [](Harness& h, const Args& a) {
         nk_text_style t = {nk_vec2(2, 2), kGrey, kRed};
         nk_widget_text(h.canvas(), a.rect(0), "hello", a.i(1), &t, a.u(2), Harness::font());
       }},
      {EDGE_FN(nk_draw_button), kFrame, {U("state", NK_WIDGET_STATE_HOVER)},
       [](Harness& h, const Args& a) {
         const struct nk_rect bounds = nk_rect(20, 40, 60, 20);
         // The return value is the background that the button chose for its state, and the drawing
         // shows what it made of it. The ordinary state is the hover flag, so it differs from the
         // style for a button at rest.
         h.put_ptr(nk_draw_button(h.canvas(), &bounds, a.u(0), &h.live->style.button));
       }},
      {EDGE_FN(nk_do_button_text), kFrame,
       {R("bounds", 20, 40, 60, 20), I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_CENTERED), E("behavior", NK_BUTTON_DEFAULT, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         // Cleared, and recorded after the call: the widget sets its hover and active flags here,
         // so an effect on the state is seen even if the button reports no click.
         nk_flags state = 0;
         h.put((long long)nk_do_button_text(&state, h.canvas(), a.rect(0), "hello", a.i(1), a.u(2),
                                             a.e<nk_button_behavior_kind>(3), &h.live->style.button, h.in(), Harness::font()));
         h.put((long long)state);
       }},
      {EDGE_FN(nk_do_button_symbol), kFrame, {R("bounds", 20, 40, 20, 20), E("symbol", NK_SYMBOL_TRIANGLE_RIGHT, NK_SYMBOL_MAX), E("behavior", NK_BUTTON_DEFAULT, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         nk_flags state = 0;
         h.put((long long)nk_do_button_symbol(&state, h.canvas(), a.rect(0), a.e<nk_symbol_type>(1),
                                               a.e<nk_button_behavior_kind>(2), &h.live->style.button, h.in(), Harness::font()));
       }},
      {EDGE_FN(nk_do_button_image), kFrame, {R("bounds", 20, 40, 20, 20), E("behavior", NK_BUTTON_DEFAULT, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         nk_flags state = 0;
         h.put((long long)nk_do_button_image(&state, h.canvas(), a.rect(0), image(), a.e<nk_button_behavior_kind>(1),
                                              &h.live->style.button, h.in()));
       }},
      {EDGE_FN(nk_do_button_text_symbol), kFrame,
       {R("bounds", 20, 40, 80, 20), E("symbol", NK_SYMBOL_PLUS, NK_SYMBOL_MAX), I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_RIGHT), E("behavior", NK_BUTTON_DEFAULT, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         nk_flags state = 0;
         h.put((long long)nk_do_button_text_symbol(&state, h.canvas(), a.rect(0), a.e<nk_symbol_type>(1), "hello", a.i(2),
                                                    a.u(3), a.e<nk_button_behavior_kind>(4), &h.live->style.button,
                                                    Harness::font(), h.in()));
       }},
      {EDGE_FN(nk_do_button_text_image), kFrame,
       {R("bounds", 20, 40, 80, 20), I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT), E("behavior", NK_BUTTON_DEFAULT, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         nk_flags state = 0;
         h.put((long long)nk_do_button_text_image(&state, h.canvas(), a.rect(0), image(), "hello", a.i(1), a.u(2),
                                                   a.e<nk_button_behavior_kind>(3), &h.live->style.button, Harness::font(),
                                                   h.in()));
       }},
      {EDGE_FN(nk_button_text), kFrame, {I("len", 5).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_text(h.ctx(), "hello", a.i(0))); }},
      {EDGE_FN(nk_button_text_styled), kFrame, {I("len", 5).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_text_styled(h.ctx(), &h.live->style.button, "hello", a.i(0))); }},
      {EDGE_FN(nk_button_symbol_text), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_symbol_text(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.i(1), a.u(2))); }},
      {EDGE_FN(nk_button_symbol_label), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_symbol_label(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.u(1))); }},
      {EDGE_FN(nk_button_symbol_text_styled), kFrame,
       {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_button_symbol_text_styled(h.ctx(), &h.live->style.button, a.e<nk_symbol_type>(0), "hello", a.i(1),
                                                        a.u(2)));
       }},
      {EDGE_FN(nk_button_symbol_label_styled), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_button_symbol_label_styled(h.ctx(), &h.live->style.button, a.e<nk_symbol_type>(0), "hello",
                                                         a.u(1)));
       }},
      {EDGE_FN(nk_button_image_text), kFrame, {I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_image_text(h.ctx(), image(), "hello", a.i(0), a.u(1))); }},
      {EDGE_FN(nk_button_image_label), kFrame, {U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_image_label(h.ctx(), image(), "hello", a.u(0))); }},
      {EDGE_FN(nk_button_image_text_styled), kFrame,
       {I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_button_image_text_styled(h.ctx(), &h.live->style.button, image(), "hello", a.i(0),
                                                       a.u(1)));
       }},
      {EDGE_FN(nk_button_image_label_styled), kFrame, {U("alignment", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_button_image_label_styled(h.ctx(), &h.live->style.button, image(), "hello", a.u(0)));
       }},
      {EDGE_FN(nk_text_colored), kFrame, {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_RIGHT), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_text_colored(h.ctx(), "hello", a.i(0), a.u(1), a.col(2)); }},
      {EDGE_FN(nk_text), kFrame, {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_RIGHT)},
       [](Harness& h, const Args& a) { nk_text(h.ctx(), "hello", a.i(0), a.u(1)); }},
      {EDGE_FN(nk_label_colored), kFrame, {U("align", NK_TEXT_RIGHT), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_label_colored(h.ctx(), "hello", a.u(0), a.col(1)); }},
      {EDGE_FN(nk_label), kFrame, {U("align", NK_TEXT_RIGHT)}, [](Harness& h, const Args& a) { nk_label(h.ctx(), "hello", a.u(0)); }},
      {EDGE_FN(nk_labelf_colored), kFrame, {U("align", NK_TEXT_RIGHT), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_labelf_colored(h.ctx(), a.u(0), a.col(1), "%d %s", 42, "hello"); }},
      {EDGE_FN(nk_labelf), kFrame, {U("align", NK_TEXT_RIGHT)}, [](Harness& h, const Args& a) { nk_labelf(h.ctx(), a.u(0), "%d", 42); }},
      {EDGE_FN(nk_text_wrap_colored), kFrame, {I("len", 41).no(kMax, kPastText), COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_text_wrap_colored(h.ctx(), "a text long enough to wrap over its rows", a.i(0), a.col(1)); }},
      {EDGE_FN(nk_text_wrap), kFrame, {I("len", 41).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { nk_text_wrap(h.ctx(), "a text long enough to wrap over its rows", a.i(0)); }},
      {EDGE_FN(nk_value_bool), kFrame, {I("value", 1)}, [](Harness& h, const Args& a) { nk_value_bool(h.ctx(), "flag", a.i(0)); }},
      {EDGE_FN(nk_value_int), kFrame, {I("value", 42)}, [](Harness& h, const Args& a) { nk_value_int(h.ctx(), "int", a.i(0)); }},
      {EDGE_FN(nk_value_uint), kFrame, {U("value", 42)}, [](Harness& h, const Args& a) { nk_value_uint(h.ctx(), "uint", a.u(0)); }},
      {EDGE_FN(nk_value_float), kFrame, {F("value", 4.25)}, [](Harness& h, const Args& a) { nk_value_float(h.ctx(), "float", a.f(0)); }},

      /* Sliders and progress, each pressed where it is drawn */
      {EDGE_FN(nk_slider_float), kFrame,
       {F("min", 0), F("max", 10), F("step", 0.5), F("*val", 4).behind_pointer()},
       [](Harness& h, const Args& a) {
         // A local copy, since the slider writes through the pointer. The return value tells
         // whether something changed, and v tells what to; a start value outside min and max can
         // be changed without a touch on the slider, so both are needed.
         float v = a.f(3);
         press_next_widget(h);
         h.put((long long)nk_slider_float(h.ctx(), a.f(0), &v, a.f(1), a.f(2)));
         h.put((double)v);
       }},
      {EDGE_FN(nk_slide_float), kFrame, {F("min", 0), F("val", 4), F("max", 10), F("step", 0.5)},
       [](Harness& h, const Args& a) {
         press_next_widget(h);
         // The variant by value: the new number comes back as the result, so a single entry in the
         // record replaces the two of nk_slider_float.
         h.put((double)nk_slide_float(h.ctx(), a.f(0), a.f(1), a.f(2), a.f(3)));
       }},
      {EDGE_FN(nk_slider_int), kFrame, {I("min", 0), I("max", 10), I("step", 1), I("*val", 4).behind_pointer()},
       [](Harness& h, const Args& a) {
         int v = a.i(3);
         press_next_widget(h);
         h.put((long long)nk_slider_int(h.ctx(), a.i(0), &v, a.i(1), a.i(2)));
         h.put((long long)v);
       }},
      {EDGE_FN(nk_slide_int), kFrame, {I("min", 0), I("val", 4), I("max", 10), I("step", 1)},
       [](Harness& h, const Args& a) {
         press_next_widget(h);
         h.put((long long)nk_slide_int(h.ctx(), a.i(0), a.i(1), a.i(2), a.i(3)));
       }},
      {EDGE_FN(nk_progress), kFrame, {Z("max", 10), I("modifyable", 1), Z("*cur", 4).behind_pointer()},
       [](Harness& h, const Args& a) {
         // nk_size has no negative values, so a current value past the maximum is the case to look
         // for here. The pointee comes last in the parameter list although it is the second
         // argument of the call.
         nk_size cur = a.z(2);
         press_next_widget(h);
         h.put((long long)nk_progress(h.ctx(), &cur, a.z(0), a.i(1)));
         h.put((long long)cur);
       }},
      {EDGE_FN(nk_prog), kFrame, {Z("cur", 4), Z("max", 10), I("modifyable", 1)},
       [](Harness& h, const Args& a) {
         press_next_widget(h);
         h.put((long long)nk_prog(h.ctx(), a.z(0), a.z(1), a.i(2)));
       }},

      /* Toggles and selectables */
      {EDGE_FN(nk_do_toggle), kFrame, {R("r", 20, 40, 100, 20), I("len", 5).no(kMax, kPastText), E("type", NK_TOGGLE_CHECK, NK_TOGGLE_OPTION), I("*active", 0).behind_pointer()},
       [](Harness& h, const Args& a) {
         for (int t = NK_TOGGLE_CHECK; t <= NK_TOGGLE_OPTION; ++t) {
           nk_flags state = 0;
           // Set again in each round, because the toggle can flip it: the option round would
           // otherwise start from what the checkbox round left behind.
           int active = a.i(3);
           nk_do_toggle(&state, h.canvas(), a.rect(0), &active, "hello", a.i(1), a.pick<nk_toggle_type>(2, t),
                        &h.live->style.checkbox, h.in(), Harness::font());
           h.put((long long)active);
         }
       }},
      {EDGE_FN(nk_check_text), kFrame, {I("len", 5).no(kMax, kPastText), I("active", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_check_text(h.ctx(), "hello", a.i(0), a.i(1))); }},
      {EDGE_FN(nk_check_label), kFrame, {I("active", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_check_label(h.ctx(), "hello", a.i(0))); }},
      {EDGE_FN(nk_checkbox_text), kFrame, {I("len", 5).no(kMax, kPastText), I("*active", 1).behind_pointer()},
       [](Harness& h, const Args& a) {
         int active = a.i(1);
         h.put((long long)nk_checkbox_text(h.ctx(), "hello", a.i(0), &active));
         h.put((long long)active);
       }},
      {EDGE_FN(nk_check_flags_text), kFrame, {I("len", 5).no(kMax, kPastText), U("flags", 3), U("value", 2)},
       [](Harness& h, const Args& a) { h.put((long long)nk_check_flags_text(h.ctx(), "hello", a.i(0), a.u(1), a.u(2))); }},
      {EDGE_FN(nk_check_flags_label), kFrame, {U("flags", 3), U("value", 2)},
       [](Harness& h, const Args& a) { h.put((long long)nk_check_flags_label(h.ctx(), "hello", a.u(0), a.u(1))); }},
      {EDGE_FN(nk_checkbox_flags_text), kFrame,
       {I("len", 5).no(kMax, kPastText), U("value", 2), U("*flags", 3).behind_pointer()},
       [](Harness& h, const Args& a) {
         // The ordinary flags 3 contain the bit 2 of the ordinary value, so the box starts out
         // checked. The flags are recorded afterwards as well, since a toggle would clear or set
         // just the bits of value in them.
         unsigned flags = a.u(2);
         h.put((long long)nk_checkbox_flags_text(h.ctx(), "hello", a.i(0), &flags, a.u(1)));
         h.put((long long)flags);
       }},
      {EDGE_FN(nk_checkbox_flags_label), kFrame, {U("value", 2), U("*flags", 3).behind_pointer()},
       [](Harness& h, const Args& a) {
         unsigned flags = a.u(1);
         h.put((long long)nk_checkbox_flags_label(h.ctx(), "hello", &flags, a.u(0)));
         h.put((long long)flags);
       }},
      {EDGE_FN(nk_option_text), kFrame, {I("len", 5).no(kMax, kPastText), I("active", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_option_text(h.ctx(), "hello", a.i(0), a.i(1))); }},
      {EDGE_FN(nk_option_label), kFrame, {I("active", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_option_label(h.ctx(), "hello", a.i(0))); }},
      {EDGE_FN(nk_radio_text), kFrame, {I("len", 5).no(kMax, kPastText), I("*active", 1).behind_pointer()},
       [](Harness& h, const Args& a) {
         int active = a.i(1);
         h.put((long long)nk_radio_text(h.ctx(), "hello", a.i(0), &active));
         h.put((long long)active);
       }},
      {EDGE_FN(nk_draw_selectable), kFrame,
       {U("state", NK_WIDGET_STATE_HOVER), I("active", 1), I("len", 5).no(kMax, kPastText),
        U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         // The icon is a 16 by 16 square set in by 2 pixels from the bounds at (20, 40). This
         // drawing function gets its rectangles ready made, so the row has to keep the icon inside
         // the bounds itself.
         const struct nk_rect bounds = nk_rect(20, 40, 100, 20), icon = nk_rect(22, 42, 16, 16);
         nk_image img = image();
         nk_draw_selectable(h.canvas(), a.u(0), &h.live->style.selectable, a.i(1), &bounds, &icon, &img, "hello",
                            a.i(2), a.u(3), Harness::font());
       }},
      {EDGE_FN(nk_selectable_text), kFrame,
       {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT), I("*value", 1).behind_pointer()},
       [](Harness& h, const Args& a) {
         // Starts from the pointee parameter, so values other than 0 and 1 are tried as "selected"
         // too. The later rows that are about length or alignment simply use a fixed 0 or 1.
         int v = a.i(2);
         h.put((long long)nk_selectable_text(h.ctx(), "hello", a.i(0), a.u(1), &v));
         h.put((long long)v);
       }},
      {EDGE_FN(nk_selectable_label), kFrame, {U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         int v = 0;
         h.put((long long)nk_selectable_label(h.ctx(), "hello", a.u(0), &v));
       }},
      {EDGE_FN(nk_selectable_image_text), kFrame, {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         int v = 1;
         h.put((long long)nk_selectable_image_text(h.ctx(), image(), "hello", a.i(0), a.u(1), &v));
       }},
      {EDGE_FN(nk_selectable_image_label), kFrame, {U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         int v = 1;
         h.put((long long)nk_selectable_image_label(h.ctx(), image(), "hello", a.u(0), &v));
       }},
      {EDGE_FN(nk_select_text), kFrame, {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT), I("value", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_select_text(h.ctx(), "hello", a.i(0), a.u(1), a.i(2))); }},
      {EDGE_FN(nk_select_label), kFrame, {U("align", NK_TEXT_LEFT), I("value", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_select_label(h.ctx(), "hello", a.u(0), a.i(1))); }},
      {EDGE_FN(nk_select_image_text), kFrame,
       {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT), I("value", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_select_image_text(h.ctx(), image(), "hello", a.i(0), a.u(1), a.i(2))); }},
      {EDGE_FN(nk_select_image_label), kFrame, {U("align", NK_TEXT_LEFT), I("value", 1)},
       [](Harness& h, const Args& a) { h.put((long long)nk_select_image_label(h.ctx(), image(), "hello", a.u(0), a.i(1))); }},
      /* Popups, contextual menus, tooltips, menus */
      {EDGE_FN(nk_popup_begin), kFrame, {E("type", NK_POPUP_STATIC, NK_POPUP_DYNAMIC), U("flags", NK_WINDOW_BORDER | NK_WINDOW_TITLE), R("bounds", 10, 10, 150, 100)},
       [](Harness& h, const Args& a) {
         // The static popup is ended before the dynamic one begins, since a window can have one
         // popup open at a time. Each has its own title, so the second does not pick up the state
         // that was stored for the first.
         for (int t = NK_POPUP_STATIC; t <= NK_POPUP_DYNAMIC; ++t)
           if (nk_popup_begin(h.ctx(), a.pick<nk_popup_type>(0, t), t ? "dynamic" : "static", a.u(1), a.rect(2))) {
             nk_layout_row_dynamic(h.live, 20, 1);
             nk_label(h.live, "popup", NK_TEXT_LEFT);
             nk_popup_end(h.live);
           }
       }},
      {EDGE_FN(nk_nonblock_begin), kFrame,
       {U("flags", NK_WINDOW_BORDER), R("body", 20, 60, 150, 100), R("header", 20, 40, 60, 20), E("panel_type", NK_PANEL_CONTEXTUAL, NK_PANEL_TOOLTIP)},
       [](Harness& h, const Args& a) {
         // This is the common beginning of contextual menus, combos and menus, called here
         // directly; it is closed with nk_popup_end. The header rectangle is the area in which a
         // click does not close the popup, so it is varied alongside the body.
         if (nk_nonblock_begin(h.ctx(), a.u(0), a.rect(1), a.rect(2), a.e<nk_panel_type>(3))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_label(h.live, "popup", NK_TEXT_LEFT);
           nk_popup_end(h.live);
         }
       }},
      {EDGE_FN(nk_contextual_begin), kFrame,
       {U("flags", NK_WINDOW_BORDER), V("size", 120, 200), R("trigger_bounds", 0, 0, 400, 400)},
       [](Harness& h, const Args& a) {
         nk_mouse& m = h.live->input.mouse;
         // The same right click as in open_contextual(), written out because here the begin call
         // is the one under test: it has to go to h.ctx() with the varied flags, size and trigger
         // rectangle.
         m.buttons[NK_BUTTON_RIGHT].clicked = 1;
         m.buttons[NK_BUTTON_RIGHT].clicked_pos = m.buttons[NK_BUTTON_RIGHT].press_pos = m.pos;
         if (nk_contextual_begin(h.ctx(), a.u(0), a.vec(1), a.rect(2))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_contextual_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_contextual_end(h.live);
         }
       }},
      {EDGE_FN(nk_contextual_item_text), kFrame, {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         // The popup belongs to the setup and the item to the test. If the popup does not open,
         // the row records nothing, so the helper must work in each of the calls for the item's
         // edge values to mean anything.
         if (open_contextual(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_contextual_item_text(h.ctx(), "hello", a.i(0), a.u(1)));
           nk_contextual_end(h.live);
         }
       }},
      {EDGE_FN(nk_contextual_item_label), kFrame, {U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_contextual(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_contextual_item_label(h.ctx(), "hello", a.u(0)));
           nk_contextual_end(h.live);
         }
       }},
      {EDGE_FN(nk_contextual_item_image_text), kFrame, {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_contextual(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_contextual_item_image_text(h.ctx(), image(), "hello", a.i(0), a.u(1)));
           nk_contextual_end(h.live);
         }
       }},
      {EDGE_FN(nk_contextual_item_image_label), kFrame, {U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_contextual(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_contextual_item_image_label(h.ctx(), image(), "hello", a.u(0)));
           nk_contextual_end(h.live);
         }
       }},
      {EDGE_FN(nk_contextual_item_symbol_text), kFrame, {E("symbol", NK_SYMBOL_PLUS, NK_SYMBOL_MAX), I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_contextual(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_contextual_item_symbol_text(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.i(1), a.u(2)));
           nk_contextual_end(h.live);
         }
       }},
      {EDGE_FN(nk_contextual_item_symbol_label), kFrame, {E("symbol", NK_SYMBOL_PLUS, NK_SYMBOL_MAX), U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_contextual(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_contextual_item_symbol_label(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.u(1)));
           nk_contextual_end(h.live);
         }
       }},
      {EDGE_FN(nk_tooltip_begin), kFrame, {F("width", 120)},
       [](Harness& h, const Args& a) {
         // A tooltip follows the pointer and needs no click. Its width is the only number, and the
         // row of height 20 inside shows how wide the content area became.
         if (nk_tooltip_begin(h.ctx(), a.f(0))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_label(h.live, "tip", NK_TEXT_LEFT);
           nk_tooltip_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_text), kFrame,
       {I("title_len", 4).no(kMax, kPastText), U("align", NK_TEXT_LEFT), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         // A menu opens only when its button is clicked, so the click has to be in place before
         // the begin call. The item inside is drawn on the live context and shows the size that
         // the menu was given.
         click_next_widget(h);
         if (nk_menu_begin_text(h.ctx(), "menu", a.i(0), a.u(1), a.vec(2))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_label), kFrame, {U("align", NK_TEXT_LEFT), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_menu_begin_label(h.ctx(), "menu", a.u(0), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_image), kFrame, {V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_menu_begin_image(h.ctx(), "menu", image(), a.vec(0))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_image_text), kFrame,
       {I("len", 4).no(kMax, kPastText), U("align", NK_TEXT_LEFT), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         // The label and the image take part in the width of the button only; the popup gets its
         // own size. The four characters of "menu" match the ordinary length of 4, so larger
         // lengths would read past the text.
         if (nk_menu_begin_image_text(h.ctx(), "menu", a.i(0), a.u(1), image(), a.vec(2))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_image_label), kFrame, {U("align", NK_TEXT_LEFT), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_menu_begin_image_label(h.ctx(), "menu", a.u(0), image(), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_symbol), kFrame, {E("symbol", NK_SYMBOL_PLUS, NK_SYMBOL_MAX), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_menu_begin_symbol(h.ctx(), "menu", a.e<nk_symbol_type>(0), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_symbol_text), kFrame,
       {I("len", 4).no(kMax, kPastText), U("align", NK_TEXT_LEFT), E("symbol", NK_SYMBOL_PLUS, NK_SYMBOL_MAX), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_menu_begin_symbol_text(h.ctx(), "menu", a.i(0), a.u(1), a.e<nk_symbol_type>(2), a.vec(3))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_begin_symbol_label), kFrame, {U("align", NK_TEXT_LEFT), E("symbol", NK_SYMBOL_PLUS, NK_SYMBOL_MAX), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_menu_begin_symbol_label(h.ctx(), "menu", a.u(0), a.e<nk_symbol_type>(1), a.vec(2))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_menu_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_item_text), kFrame, {I("len", 5).no(kMax, kPastText), U("align", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         // As with the contextual items, the menu is opened and closed on the live context and the
         // item alone is called on h.ctx(). The row layout between the two gives the item its
         // place.
         if (open_menu(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_menu_item_text(h.ctx(), "hello", a.i(0), a.u(1)));
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_item_label), kFrame, {U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_menu(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_menu_item_label(h.ctx(), "hello", a.u(0)));
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_item_image_label), kFrame, {U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_menu(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_menu_item_image_label(h.ctx(), image(), "hello", a.u(0)));
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_item_image_text), kFrame, {I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_menu(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_menu_item_image_text(h.ctx(), image(), "hello", a.i(0), a.u(1)));
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_item_symbol_text), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_menu(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_menu_item_symbol_text(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.i(1), a.u(2)));
           nk_menu_end(h.live);
         }
       }},
      {EDGE_FN(nk_menu_item_symbol_label), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_menu(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_menu_item_symbol_label(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.u(1)));
           nk_menu_end(h.live);
         }
       }},

      /* Tree nodes */
      {EDGE_FN(nk_tree_push_hashed), kFrame, {E("type", NK_TREE_NODE, NK_TREE_TAB), E("initial_state", NK_MAXIMIZED, NK_MAXIMIZED), I("len", 2).no(kMax, kPastText), I("seed", 7)},
       [](Harness& h, const Args& a) {
         // Both types use the same hash text, length and seed, so they share one stored open or
         // closed state in the window. The initial state is maximized, which makes the push return
         // true and the child label visible.
         for (int t = NK_TREE_NODE; t <= NK_TREE_TAB; ++t)
           if (nk_tree_push_hashed(h.ctx(), a.pick<nk_tree_type>(0, t), "node", a.e<nk_collapse_states>(1), "h1", a.i(2), a.i(3))) {
             nk_label(h.live, "child", NK_TEXT_LEFT);
             // Only after a push that returned true: a closed node leaves nothing to pop, and an
             // extra pop would take the indentation of an outer level away.
             nk_tree_pop(h.live);
           }
       }},
      {EDGE_FN(nk_tree_image_push_hashed), kFrame, {E("type", NK_TREE_NODE, NK_TREE_TAB), E("initial_state", NK_MAXIMIZED, NK_MAXIMIZED), I("len", 2).no(kMax, kPastText), I("seed", 7)},
       [](Harness& h, const Args& a) {
         for (int t = NK_TREE_NODE; t <= NK_TREE_TAB; ++t)
           if (nk_tree_image_push_hashed(h.ctx(), a.pick<nk_tree_type>(0, t), image(), "node", a.e<nk_collapse_states>(1), "h1", a.i(2),
                                         a.i(3))) {
             nk_label(h.live, "child", NK_TEXT_LEFT);
             nk_tree_pop(h.live);
           }
       }},

      /* Colour picker and charts */
      {EDGE_FN(nk_color_picker), kFrame, {CF("color", 0.2f, 0.4f, 0.6f, 0.8f), E("fmt", NK_RGB, NK_RGBA)},
       [](Harness& h, const Args& a) {
         for (int fmt = NK_RGB; fmt <= NK_RGBA; ++fmt) {
           // A new row of height 120 for each format, so that the picker has room for its colour
           // field and bars. The layout has to come before the press, which asks where the next
           // widget will be.
           nk_layout_row_dynamic(h.live, 120, 1);
           press_next_widget(h);
           // The returned colour is recorded as bytes. With the pointer at the centre the picker
           // can change the colour, so both the conversion of the given value and its handling
           // under a press take part.
           struct nk_colorf c = nk_color_picker(h.ctx(), a.colf(0), a.pick<nk_color_format>(1, fmt));
           h.put_bytes(&c, sizeof c);
         }
       }},
      {EDGE_FN(nk_chart_begin), kFrame, {E("type", NK_CHART_LINES, NK_CHART_MAX), I("num", 3), F("min", 0), F("max", 10)},
       [](Harness& h, const Args& a) {
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           if (nk_chart_begin(h.ctx(), a.pick<nk_chart_type>(0, t), a.i(1), a.f(2), a.f(3))) {
             // The values 2, 8 and 5 lie inside the ordinary range of 0 to 10 and fill the
             // ordinary count of 3. What each push returns is recorded, as hover and click flags
             // depend on where the range puts the point.
             for (float v : {2.0f, 8.0f, 5.0f}) h.put((long long)nk_chart_push(h.live, v));
             nk_chart_end(h.live);
           }
       }},
      {EDGE_FN(nk_chart_begin_colored), kFrame, {E("type", NK_CHART_LINES, NK_CHART_MAX), COL("color", kRed), COL("active", kGrey), I("num", 3), F("min", 0), F("max", 10)},
       [](Harness& h, const Args& a) {
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           if (nk_chart_begin_colored(h.ctx(), a.pick<nk_chart_type>(0, t), a.col(1), a.col(2), a.i(3), a.f(4), a.f(5))) {
             for (float v : {2.0f, 8.0f, 5.0f}) h.put((long long)nk_chart_push(h.live, v));
             nk_chart_end(h.live);
           }
       }},
      {EDGE_FN(nk_chart_add_slot), kFrame, {E("type", NK_CHART_LINES, NK_CHART_MAX), I("count", 3), F("min_value", 0), F("max_value", 10)},
       [](Harness& h, const Args& a) {
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           if (nk_chart_begin(h.live, NK_CHART_LINES, 3, 0, 10)) {
             // The chart is begun on the live context with good numbers, and only its second slot
             // comes from the call under test. The pushes below go to slot 1, so a refused slot
             // shows in what they return and in the missing drawing.
             nk_chart_add_slot(h.ctx(), a.pick<nk_chart_type>(0, t), a.i(1), a.f(2), a.f(3));
             for (float v : {2.0f, 8.0f, 5.0f}) h.put((long long)nk_chart_push_slot(h.live, v, 1));
             nk_chart_end(h.live);
           }
       }},
      {EDGE_FN(nk_chart_add_slot_colored), kFrame, {E("type", NK_CHART_LINES, NK_CHART_MAX), COL("color", kRed), COL("active", kGrey), I("count", 3), F("min_value", 0), F("max_value", 10)},
       [](Harness& h, const Args& a) {
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           if (nk_chart_begin(h.live, NK_CHART_LINES, 3, 0, 10)) {
             nk_chart_add_slot_colored(h.ctx(), a.pick<nk_chart_type>(0, t), a.col(1), a.col(2), a.i(3), a.f(4), a.f(5));
             for (float v : {2.0f, 8.0f, 5.0f}) h.put((long long)nk_chart_push_slot(h.live, v, 1));
             nk_chart_end(h.live);
           }
       }},
      {EDGE_FN(nk_chart_push), kFrame, {F("value", 5)},
       [](Harness& h, const Args& a) {
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           if (nk_chart_begin(h.live, (nk_chart_type)t, 3, 0, 10)) {
             // Fixed neighbours before and after the tested value: in a line chart the value is
             // then the end of one segment and the start of the next. Together with them it makes
             // up the count of 3.
             h.put((long long)nk_chart_push(h.live, 2));
             h.put((long long)nk_chart_push(h.ctx(), a.f(0)));
             h.put((long long)nk_chart_push(h.live, 7));
             nk_chart_end(h.live);
           }
       }},
      {EDGE_FN(nk_chart_push_slot), kFrame, {F("value", 5), I("slot", 1)},
       [](Harness& h, const Args& a) {
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           if (nk_chart_begin(h.live, (nk_chart_type)t, 3, 0, 10)) {
             // Adds slot 1, so that the ordinary slot number exists; slot 0 comes from the begin
             // call. The numbers pushed below go to both slots, which shows whether an extreme
             // slot number disturbed either of them.
             nk_chart_add_slot(h.live, NK_CHART_COLUMN, 3, 0, 10);
             h.put((long long)nk_chart_push_slot(h.live, 2, 1));
             h.put((long long)nk_chart_push_slot(h.ctx(), a.f(0), a.i(1)));
             h.put((long long)nk_chart_push_slot(h.live, 7, 0));
             nk_chart_end(h.live);
           }
       }},
      {EDGE_FN(nk_plot), kFrame,
       {E("type", NK_CHART_LINES, NK_CHART_MAX), I("count", 2).no(kMax, kPastArray), I("offset", 1).no(kMax, "an offset past the array")},
       [](Harness& h, const Args& a) {
         // Four values, so the ordinary count of 2 with offset 1 reads the second and third, 5 and
         // 3, and leaves one unread on either side. The largest count or offset would reach past
         // the array and is left out.
         const float values[4] = {1, 5, 3, 8};
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           nk_plot(h.ctx(), a.pick<nk_chart_type>(0, t), values, a.i(1), a.i(2));
       }},
      {EDGE_FN(nk_plot_function), kFrame, {E("type", NK_CHART_LINES, NK_CHART_MAX), I("count", 3).no(kMax, kAsMuchWork), I("offset", 1)},
       [](Harness& h, const Args& a) {
         // No user data is passed, as plot_value() takes everything from the index. The offset is
         // added to the index by the library, so its extreme values reach the callback and not a
         // memory access.
         for (int t = NK_CHART_LINES; t <= NK_CHART_COLUMN; ++t)
           nk_plot_function(h.ctx(), a.pick<nk_chart_type>(0, t), nullptr, plot_value, a.i(1), a.i(2));
       }},
      /* Combo boxes, each clicked open where it is drawn */
      {EDGE_FN(nk_combo_begin_text), kFrame, {I("len", 5).no(kMax, kPastText), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         // Sets the click on the combo's header. Without it the begin call returns false in its
         // closed state, and the size of the popup would not take part in the result.
         click_next_widget(h);
         if (nk_combo_begin_text(h.ctx(), "hello", a.i(0), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_label), kFrame, {V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_label(h.ctx(), "hello", a.vec(0))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_color), kFrame, {COL("color", kRed), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_color(h.ctx(), a.col(0), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_symbol), kFrame, {E("symbol", NK_SYMBOL_CIRCLE_SOLID, NK_SYMBOL_MAX), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_symbol(h.ctx(), a.e<nk_symbol_type>(0), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_symbol_label), kFrame, {E("symbol", NK_SYMBOL_CIRCLE_SOLID, NK_SYMBOL_MAX), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_symbol_label(h.ctx(), "hello", a.e<nk_symbol_type>(0), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_symbol_text), kFrame, {I("len", 5).no(kMax, kPastText), E("symbol", NK_SYMBOL_CIRCLE_SOLID, NK_SYMBOL_MAX), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_symbol_text(h.ctx(), "hello", a.i(0), a.e<nk_symbol_type>(1), a.vec(2))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_image), kFrame, {V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_image(h.ctx(), image(), a.vec(0))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_image_label), kFrame, {V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_image_label(h.ctx(), "hello", image(), a.vec(0))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_begin_image_text), kFrame, {I("len", 5).no(kMax, kPastText), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         if (nk_combo_begin_image_text(h.ctx(), "hello", a.i(0), image(), a.vec(1))) {
           nk_layout_row_dynamic(h.live, 20, 1);
           nk_combo_item_label(h.live, "item", NK_TEXT_LEFT);
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_item_label), kFrame, {U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         // The counterpart of the menu and contextual item rows: open_combo() and the end call use
         // the live context, so that a null h.ctx() reaches the item call alone.
         if (open_combo(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_combo_item_label(h.ctx(), "hello", a.u(0)));
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_item_text), kFrame, {I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_combo(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_combo_item_text(h.ctx(), "hello", a.i(0), a.u(1)));
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_item_image_label), kFrame, {U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_combo(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_combo_item_image_label(h.ctx(), image(), "hello", a.u(0)));
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_item_image_text), kFrame, {I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_combo(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_combo_item_image_text(h.ctx(), image(), "hello", a.i(0), a.u(1)));
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_item_symbol_label), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_combo(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_combo_item_symbol_label(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.u(1)));
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo_item_symbol_text), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX), I("len", 5).no(kMax, kPastText), U("alignment", NK_TEXT_LEFT)},
       [](Harness& h, const Args& a) {
         if (open_combo(h)) {
           nk_layout_row_dynamic(h.live, 20, 1);
           h.put((long long)nk_combo_item_symbol_text(h.ctx(), a.e<nk_symbol_type>(0), "hello", a.i(1), a.u(2)));
           nk_combo_end(h.live);
         }
       }},
      {EDGE_FN(nk_combo), kFrame,
       {I("count", 3).no(kMax, kPastArray), I("selected", 1).no(kMinusOne, kOutsideItems).no(kMax, kOutsideItems).no(kMin, kOutsideItems),
        I("item_height", 20), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         // Returns the index that is selected afterwards. The click opens the list, so the item
         // height and popup size are used, and the selected index is used to show the text in the
         // header, which is why it must lie within the items.
         h.put((long long)nk_combo(h.ctx(), (const char**)kItems, a.i(0), a.i(1), a.i(2), a.vec(3)));
       }},
      {EDGE_FN(nk_combo_separator), kFrame,
       {I("separator", '|').no(kZero, kZeroSeparator), I("selected", 1),
        I("count", 3).no(kMax, "a count past the items the text holds"), I("item_height", 20), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         // The separator is declared as an int, so it has the same edge values as the other
         // integers. Three pieces match the ordinary count of 3; zero is left out because it would
         // end each piece at the terminator.
         h.put((long long)nk_combo_separator(h.ctx(), "one|two|three", a.i(0), a.i(1), a.i(2), a.i(3), a.vec(4)));
       }},
      {EDGE_FN(nk_combo_string), kFrame,
       {I("selected", 1),
        I("count", 3).no(kMax, "a count past the items the text holds"), I("item_height", 20), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         // The items are separated by zero bytes, so the three of them follow one another in a
         // single literal. The literal's own terminator adds another zero after the last one.
         h.put((long long)nk_combo_string(h.ctx(), "one\0two\0three\0", a.i(0), a.i(1), a.i(2), a.vec(3)));
       }},
      {EDGE_FN(nk_combo_callback), kFrame,
       {I("selected", 1).no(kMinusOne, kOutsideItems).no(kMax, kOutsideItems).no(kMin, kOutsideItems),
        I("count", 3).no(kMax, kAsMuchWork), I("item_height", 20), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         // The getter's limit is the very count that the call gets, so any index the library asks
         // for outside that count ends the child, for small and for negative counts alike.
         ItemSource src = {a.i(1)};
         click_next_widget(h);
         h.put((long long)nk_combo_callback(h.ctx(), item_getter, &src, a.i(0), a.i(1), a.i(2), a.vec(3)));
       }},
      {EDGE_FN(nk_combobox), kFrame,
       {I("count", 3).no(kMax, kPastArray), I("item_height", 20), V("size", 120, 200),
        I("*selected", 1).behind_pointer().no(kMinusOne, kOutsideItems).no(kMax, kOutsideItems).no(kMin, kOutsideItems)},
       [](Harness& h, const Args& a) {
         // The selected index is reached through a pointer here, so it is a pointee parameter and
         // comes last in the list, with the same three exclusions as the direct index of nk_combo.
         int selected = a.i(3);
         click_next_widget(h);
         nk_combobox(h.ctx(), (const char**)kItems, a.i(0), &selected, a.i(1), a.vec(2));
         h.put((long long)selected);
       }},
      {EDGE_FN(nk_combobox_string), kFrame,
       {I("count", 3).no(kMax, "a count past the items the text holds"), I("item_height", 20), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         int selected = 1;
         click_next_widget(h);
         nk_combobox_string(h.ctx(), "one\0two\0three\0", &selected, a.i(0), a.i(1), a.vec(2));
         h.put((long long)selected);
       }},
      {EDGE_FN(nk_combobox_separator), kFrame,
       {I("separator", '|').no(kZero, kZeroSeparator), I("count", 3).no(kMax, "a count past the items the text holds"), I("item_height", 20),
        V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         int selected = 1;
         click_next_widget(h);
         nk_combobox_separator(h.ctx(), "one|two|three", a.i(0), &selected, a.i(1), a.i(2), a.vec(3));
         h.put((long long)selected);
       }},
      {EDGE_FN(nk_combobox_callback), kFrame,
       {I("count", 3).no(kMax, kAsMuchWork), I("item_height", 20), V("size", 120, 200)},
       [](Harness& h, const Args& a) {
         ItemSource src = {a.i(0)};
         int selected = 1;
         click_next_widget(h);
         nk_combobox_callback(h.ctx(), item_getter, &src, &selected, a.i(0), a.i(1), a.vec(2));
         h.put((long long)selected);
       }},

      /* Text editor */
      {EDGE_FN(nk_textedit_init), kPure, {Z("size", 64)},
       [](Harness& h, const Args& a) {
         nk_text_edit e;
         // An init that refuses its size leaves the struct as it was. The typing, the two reads
         // and the free that follow need it cleared for that case.
         memset(&e, 0, sizeof e);
         nk_allocator al = host_allocator();
         nk_textedit_init(&e, &al, a.z(0));
         // Typing after the init uses the string buffer that was just set up with the tested size.
         // Length and cursor are both recorded, as they could get out of step if part of the text
         // did not fit.
         nk_textedit_text(&e, "abc", 3);
         h.put((long long)e.string.len);
         h.put((long long)e.cursor);
         nk_textedit_free(&e);
       }},
      {EDGE_FN(nk_textedit_init_fixed), kPure, {Z("size", 64).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // The ordinary size of 64 is the real size of this block. The row has no free, as the
         // memory is not the editor's to return.
         char block[64];
         nk_text_edit e;
         memset(&e, 0, sizeof e);
         nk_textedit_init_fixed(&e, block, a.z(0));
         nk_textedit_text(&e, "abc", 3);
         h.put((long long)e.string.len);
         h.put((long long)e.cursor);
       }},
      {EDGE_FN(nk_textedit_text), kObject, {I("total_len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { nk_textedit_text(h.edit(), "x\xC3\xA9", a.i(0)); }},
      {EDGE_FN(nk_textedit_delete), kObject, {I("where", 2), I("len", 3)},
       [](Harness& h, const Args& a) { nk_textedit_delete(h.edit(), a.i(0), a.i(1)); }},
      {EDGE_FN(nk_textedit_paste), kObject, {I("len", 3).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((long long)nk_textedit_paste(h.edit(), "x\xC3\xA9", a.i(0))); }},
      {EDGE_FN(nk_textedit_createundo), kObject, {I("where", 2), I("insert_len", 3), I("delete_len", 1)},
       [](Harness& h, const Args& a) {
         // The call takes the undo state inside the editor, so a null editor must become a null
         // undo pointer by hand; taking the member's address from a null pointer would not give a
         // null one in any dependable way.
         nk_text_edit* e = h.edit();
         h.put_ptr(nk_textedit_createundo(e ? &e->undo : nullptr, a.i(0), a.i(1), a.i(2)));
       }},
      {EDGE_FN(nk_textedit_key), kObject, {E("key", NK_KEY_NONE + 1, NK_KEY_MAX), I("shift_mod", 0), F("row_height", 14)},
       [](Harness& h, const Args& a) {
         // One editor goes through the keys in the order of their enum, so each key acts on the
         // cursor and text that the keys before it left. Reordering the enum would therefore
         // change the result of this row.
         for (int k = NK_KEY_NONE + 1; k < NK_KEY_MAX; ++k) {
           // The three clipboard keys are passed over. Pasting is tested with a text and a length
           // of its own in the nk_textedit_paste row.
           if (k == NK_KEY_COPY || k == NK_KEY_CUT || k == NK_KEY_PASTE) continue;
           nk_textedit_key(h.edit(), a.pick<nk_keys>(0, k), a.i(1), Harness::font(), a.f(2));
         }
       }},
      {EDGE_FN(nk_textedit_click), kObject, {F("x", 20), F("y", 20), F("row_height", 14)},
       [](Harness& h, const Args& a) { nk_textedit_click(h.edit(), a.f(0), a.f(1), Harness::font(), a.f(2)); }},
      {EDGE_FN(nk_textedit_drag), kObject, {F("x", 20), F("y", 20), F("row_height", 14)},
       [](Harness& h, const Args& a) {
         // A drag extends the selection from where the click put it. The click at (0, 0) on the
         // live editor gives it a known start, so the outcome depends on the dragged position and
         // not on an older cursor.
         nk_textedit_click(h.edit_live(), 0, 0, Harness::font(), 14);
         nk_textedit_drag(h.edit(), a.f(0), a.f(1), Harness::font(), a.f(2));
       }},
      {EDGE_FN(nk_textedit_locate_coord), kObject, {F("x", 20), F("y", 20), F("row_height", 14)},
       [](Harness& h, const Args& a) { h.put((long long)nk_textedit_locate_coord(h.edit(), a.f(0), a.f(1), Harness::font(), a.f(2))); }},
      {EDGE_FN(nk_textedit_find_charpos), kObject, {I("n", 8), I("single_line", 0), F("row_height", 14)},
       [](Harness& h, const Args& a) {
         nk_text_find find;
         // All six fields are recorded, so they are cleared for the case that the call returns
         // before it fills them in.
         memset(&find, 0, sizeof find);
         nk_textedit_find_charpos(&find, h.edit(), a.i(0), a.i(1), Harness::font(), a.f(2));
         h.put((double)find.x);
         h.put((double)find.y);
         h.put((double)find.height);
         h.put((long long)find.first_char);
         h.put((long long)find.length);
         h.put((long long)find.prev_first);
       }},
      {EDGE_FN(nk_text_calculate_text_bounds), kPure, {I("byte_len", 7).no(kMax, kPastText), F("row_height", 14)},
       [](Harness& h, const Args& a) {
         // Seven bytes and six glyphs over two lines: a, b, a two byte letter, the line break,
         // then c and d. So the text has a width, a second row for the row height to count in, and
         // a glyph that a short length can cut in two.
         const char* text = "ab\xC3\xA9\ncd";
         // The outputs start with values that the call would not be expected to give, null, (7, 7)
         // and 77, so each one shows separately whether it was written.
         const char* rest = nullptr;
         struct nk_vec2 offset = nk_vec2(7, 7);
         int glyphs = 77;
         h.put_vec(nk_text_calculate_text_bounds(Harness::font(), text, a.i(0), a.f(1), &rest, &offset, &glyphs));
         h.put(rest ? (long long)(rest - text) : -1LL);
         h.put_vec(offset);
         h.put((long long)glyphs);
       }},
      {EDGE_FN(nk_filter_default), kPure, {U("unicode", 'a')},
       [](Harness& h, const Args& a) { h.put((long long)nk_filter_default(nullptr, a.u(0))); }},
      {EDGE_FN(nk_filter_ascii), kPure, {U("unicode", 'a')},
       [](Harness& h, const Args& a) { h.put((long long)nk_filter_ascii(nullptr, a.u(0))); }},
      {EDGE_FN(nk_filter_float), kPure, {U("unicode", '5')},
       [](Harness& h, const Args& a) { h.put((long long)nk_filter_float(nullptr, a.u(0))); }},
      {EDGE_FN(nk_filter_decimal), kPure, {U("unicode", '5')},
       [](Harness& h, const Args& a) { h.put((long long)nk_filter_decimal(nullptr, a.u(0))); }},
      {EDGE_FN(nk_filter_hex), kPure, {U("unicode", 'f')},
       [](Harness& h, const Args& a) { h.put((long long)nk_filter_hex(nullptr, a.u(0))); }},
      {EDGE_FN(nk_filter_oct), kPure, {U("unicode", '7')},
       [](Harness& h, const Args& a) { h.put((long long)nk_filter_oct(nullptr, a.u(0))); }},
      {EDGE_FN(nk_filter_binary), kPure, {U("unicode", '1')},
       [](Harness& h, const Args& a) { h.put((long long)nk_filter_binary(nullptr, a.u(0))); }},

      /* Edit widget */
      {EDGE_FN(nk_do_edit), kFrame, {R("bounds", 20, 40, 150, 60), U("flags", NK_EDIT_BOX)},
       [](Harness& h, const Args& a) {
         nk_flags state = 0;
         // The live editor and h.edit() are the same object when the latter is not null, so it is
         // made active here for the call below. An inactive editor would only be drawn and would
         // not take the typed character.
         nk_text_edit* e = h.edit_live();
         e->active = 1;
         // One typed character waiting in the keyboard input, so the call goes through text entry
         // and not just drawing. Setting the array and the length directly skips the input phase,
         // which is already over in this state.
         h.live->input.keyboard.text[0] = 'z';
         h.live->input.keyboard.text_len = 1;
         h.put((long long)nk_do_edit(&state, h.canvas(), a.rect(0), a.u(1), nk_filter_default, h.edit(),
                                      &h.live->style.edit, h.in(), Harness::font()));
       }},
      {EDGE_FN(nk_edit_draw_text), kFrame,
       {F("pos_x", 20), F("pos_y", 40), F("x_offset", 2), I("byte_len", 7).no(kMax, kPastText), F("row_height", 14), COL("background", kGrey), COL("foreground", kRed), I("is_selected", 1)},
       [](Harness& h, const Args& a) {
         nk_edit_draw_text(h.canvas(), &h.live->style.edit, a.f(0), a.f(1), a.f(2), "ab\xC3\xA9\ncd", a.i(3), a.f(4),
                           Harness::font(), a.col(5), a.col(6), a.i(7));
       }},
      {EDGE_FN(nk_edit_string), kFrame,
       {U("flags", NK_EDIT_FIELD), I("max", 32).no(kMax, kPastBlock),
        I("*len", 3).behind_pointer().no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // The text has three characters in a block of 32, which agree with the ordinary len of 3
         // and max of 32. The largest class is left out for both, as it would promise the call
         // more memory than this array has.
         char buffer[32] = "abc";
         int len = a.i(2);
         h.live->input.keyboard.text[0] = 'z';
         h.live->input.keyboard.text_len = 1;
         // The click makes the field active, so that the 'z' above is meant for it. It comes last
         // before the call because it asks for the place of the next widget.
         click_next_widget(h);
         h.put((long long)nk_edit_string(h.ctx(), a.u(0), buffer, &len, a.i(1), nk_filter_default));
         h.put((long long)len);
       }},
      {EDGE_FN(nk_edit_string_zero_terminated), kFrame,
       {U("flags", NK_EDIT_FIELD), I("max", 32).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         char buffer[32] = "abc";
         h.live->input.keyboard.text[0] = 'z';
         h.live->input.keyboard.text_len = 1;
         click_next_widget(h);
         h.put((long long)nk_edit_string_zero_terminated(h.ctx(), a.u(0), buffer, a.i(1), nk_filter_default));
         // Recorded up to the terminator. strnlen stops at the size of the array, so the read
         // stays inside it even if no terminator was left.
         h.put_bytes(buffer, strnlen(buffer, sizeof buffer));
       }},
      {EDGE_FN(nk_edit_buffer), kFrame, {U("flags", NK_EDIT_BOX)},
       [](Harness& h, const Args& a) {
         h.live->input.keyboard.text[0] = 'z';
         h.live->input.keyboard.text_len = 1;
         click_next_widget(h);
         h.put((long long)nk_edit_buffer(h.ctx(), a.u(0), h.edit_live(), nk_filter_default));
       }},
      {EDGE_FN(nk_edit_focus), kFrame, {U("flags", NK_EDIT_FIELD)},
       [](Harness& h, const Args& a) {
         // This call only notes that the next edit field is to have the focus; nothing is drawn.
         // The field below, on the live context, picks the request up and shows its effect.
         nk_edit_focus(h.ctx(), a.u(0));
         char buffer[32] = "abc";
         int len = 3;
         nk_edit_string(h.live, NK_EDIT_FIELD, buffer, &len, 32, nk_filter_default);
       }},

      /* Property widget, each pressed where it is drawn */
      {EDGE_FN(nk_property), kFrame,
       {F("inc_per_pixel", 1), E("filter", NK_FILTER_INT, NK_FILTER_FLOAT), I("value", 5).behind_pointer(), I("min_value", 0).behind_pointer(), I("max_value", 10).behind_pointer(), I("step", 1).behind_pointer()},
       [](Harness& h, const Args& a) {
         nk_property_variant v;
         // The variant holds unions of int, float and double. Clearing it gives the bytes that the
         // int members do not cover a fixed value.
         memset(&v, 0, sizeof v);
         // Tells the library which members of the unions to read. All four numbers below must be
         // set through the int members to match it.
         v.kind = NK_PROPERTY_INT;
         v.value.i = a.i(2);
         v.min_value.i = a.i(3);
         v.max_value.i = a.i(4);
         v.step.i = a.i(5);
         press_next_widget(h);
         // The leading # in the name asks the library to add a running number to the property's
         // hash and to leave the sign out of the label. The same name can then serve in several
         // rows without sharing state.
         nk_property(h.ctx(), "#p", &v, a.f(0), a.e<nk_property_filter>(1));
         h.put((long long)v.value.i);
       }},
      {EDGE_FN(nk_property_int), kFrame,
       {I("min", 0), I("max", 10), I("step", 1), F("inc_per_pixel", 1), I("*val", 5).behind_pointer()},
       [](Harness& h, const Args& a) {
         // The typed forms pass min, max and step by value and the number itself by pointer, so
         // only the latter is a pointee parameter. A start outside the limits shows in the
         // recorded v, as nothing is returned.
         int v = a.i(4);
         press_next_widget(h);
         nk_property_int(h.ctx(), "#p", a.i(0), &v, a.i(1), a.i(2), a.f(3));
         h.put((long long)v);
       }},
      {EDGE_FN(nk_property_float), kFrame,
       {F("min", 0), F("max", 10), F("step", 1), F("inc_per_pixel", 1), F("*val", 5).behind_pointer()},
       [](Harness& h, const Args& a) {
         float v = a.f(4);
         press_next_widget(h);
         nk_property_float(h.ctx(), "#p", a.f(0), &v, a.f(1), a.f(2), a.f(3));
         h.put((double)v);
       }},
      {EDGE_FN(nk_property_double), kFrame,
       {D("min", 0), D("max", 10), D("step", 1), F("inc_per_pixel", 1), D("*val", 5).behind_pointer()},
       [](Harness& h, const Args& a) {
         double v = a.d(4);
         press_next_widget(h);
         nk_property_double(h.ctx(), "#p", a.d(0), &v, a.d(1), a.d(2), a.f(3));
         h.put(v);
       }},
      {EDGE_FN(nk_propertyi), kFrame, {I("min", 0), I("val", 5), I("max", 10), I("step", 1), F("inc_per_pixel", 1)},
       [](Harness& h, const Args& a) {
         press_next_widget(h);
         h.put((long long)nk_propertyi(h.ctx(), "#p", a.i(0), a.i(1), a.i(2), a.i(3), a.f(4)));
       }},
      {EDGE_FN(nk_propertyf), kFrame, {F("min", 0), F("val", 5), F("max", 10), F("step", 1), F("inc_per_pixel", 1)},
       [](Harness& h, const Args& a) {
         press_next_widget(h);
         h.put((double)nk_propertyf(h.ctx(), "#p", a.f(0), a.f(1), a.f(2), a.f(3), a.f(4)));
       }},
      {EDGE_FN(nk_propertyd), kFrame, {D("min", 0), D("val", 5), D("max", 10), D("step", 1), F("inc_per_pixel", 1)},
       [](Harness& h, const Args& a) {
         press_next_widget(h);
         h.put(nk_propertyd(h.ctx(), "#p", a.d(0), a.d(1), a.d(2), a.d(3), a.f(4)));
       }},
      {EDGE_FN(nk_dtoa), kPure, {D("n", 12.375)},
       [](Harness& h, const Args& a) {
         char out[NK_MAX_NUMBER_BUFFER];
         // Cleared, so that the search for the end below has zeros to find if the call writes
         // nothing. Just the text is recorded, not the rest of the array, and its length is held
         // to the size of the array.
         memset(out, 0, sizeof out);
         nk_dtoa(out, a.d(0));
         h.put_bytes(out, strnlen(out, sizeof out));
       }},

      /* Colours to their channels, and functions with only an enum or a colour */
      {EDGE_FN(nk_color_u32), kPure, {COL("c", kRed)}, [](Harness& h, const Args& a) { h.put((long long)nk_color_u32(a.col(0))); }},
      {EDGE_FN(nk_color_cf), kPure, {COL("c", kRed)},
       [](Harness& h, const Args& a) {
         struct nk_colorf c = nk_color_cf(a.col(0));
         h.put_bytes(&c, sizeof c);
       }},
#define EDGE_COLOR_OUT4(fn, T)                                    \
  {EDGE_FN(fn), kPure, {COL("c", kGrey)}, [](Harness& h, const Args& a) { \
     T v[4] = {7, 7, 7, 7};                                         \
     fn(&v[0], &v[1], &v[2], &v[3], a.col(0));                      \
     h.put_bytes(v, sizeof v);                                      \
   }}
#define EDGE_COLOR_OUT3(fn, T)                                    \
  {EDGE_FN(fn), kPure, {COL("c", kGrey)}, [](Harness& h, const Args& a) { \
     T v[3] = {7, 7, 7};                                            \
     fn(&v[0], &v[1], &v[2], a.col(0));                             \
     h.put_bytes(v, sizeof v);                                      \
   }}
#define EDGE_COLOR_OUTV(fn, T)                                    \
  {EDGE_FN(fn), kPure, {COL("c", kGrey)}, [](Harness& h, const Args& a) { \
     T v[4] = {7, 7, 7, 7};                                         \
     fn(v, a.col(0));                                               \
     h.put_bytes(v, sizeof v);                                      \
   }}
      EDGE_COLOR_OUT4(nk_color_f, float),
      EDGE_COLOR_OUTV(nk_color_fv, float),
      EDGE_COLOR_OUT4(nk_color_d, double),
      EDGE_COLOR_OUTV(nk_color_dv, double),
      EDGE_COLOR_OUT3(nk_color_hsv_f, float),
      EDGE_COLOR_OUTV(nk_color_hsv_fv, float),
      EDGE_COLOR_OUT4(nk_color_hsva_f, float),
      EDGE_COLOR_OUTV(nk_color_hsva_fv, float),
      EDGE_COLOR_OUT3(nk_color_hsv_i, int),
      EDGE_COLOR_OUTV(nk_color_hsv_iv, int),
      EDGE_COLOR_OUT4(nk_color_hsva_i, int),
      EDGE_COLOR_OUTV(nk_color_hsva_iv, int),
      EDGE_COLOR_OUT3(nk_color_hsv_b, nk_byte),
      EDGE_COLOR_OUTV(nk_color_hsv_bv, nk_byte),
      EDGE_COLOR_OUT4(nk_color_hsva_b, nk_byte),
      EDGE_COLOR_OUTV(nk_color_hsva_bv, nk_byte),
#undef EDGE_COLOR_OUT4
#undef EDGE_COLOR_OUT3
#undef EDGE_COLOR_OUTV
      {EDGE_FN(nk_color_hex_rgb), kPure, {COL("c", kRed)},
       [](Harness& h, const Args& a) {
         char out[16];
         // Filled with 7, so the record shows how far the call wrote. For red it gives "FF0000"
         // with its terminator, seven bytes, and the other nine still hold 7.
         memset(out, 7, sizeof out);
         nk_color_hex_rgb(out, a.col(0));
         h.put_bytes(out, sizeof out);
       }},
      {EDGE_FN(nk_color_hex_rgba), kPure, {COL("c", kRed)},
       [](Harness& h, const Args& a) {
         char out[16];
         // The form with alpha writes two digits more: "FF0000FF" and its terminator take nine
         // bytes and leave seven of the filler.
         memset(out, 7, sizeof out);
         nk_color_hex_rgba(out, a.col(0));
         h.put_bytes(out, sizeof out);
       }},
      {EDGE_FN(nk_style_item_color), kPure, {COL("c", kRed)},
       [](Harness& h, const Args& a) {
         nk_style_item it = nk_style_item_color(a.col(0));
         // The type is recorded next to the colour because the item holds a union: a colour is
         // only meaningful when the type says so.
         h.put((long long)it.type);
         h.put_color(it.data.color);
       }},
      {EDGE_FN(nk_style_get_color_by_name), kPure, {E("c", NK_COLOR_TEXT, NK_COLOR_COUNT)},
       [](Harness& h, const Args& a) {
         const char* n = nk_style_get_color_by_name(a.e<nk_style_colors>(0));
         // A value without a name gives null, which strlen must not get. It is recorded as an
         // empty text, so the outcome is still defined.
         h.put_bytes(n ? n : "", n ? strlen(n) : 0);
       }},
      {EDGE_FN(nk_panel_is_sub), kPure, {E("type", NK_PANEL_GROUP, NK_PANEL_TOOLTIP)},
       [](Harness& h, const Args& a) { h.put((long long)nk_panel_is_sub(a.e<nk_panel_type>(0))); }},
      {EDGE_FN(nk_panel_is_nonblock), kPure, {E("type", NK_PANEL_COMBO, NK_PANEL_TOOLTIP)},
       [](Harness& h, const Args& a) { h.put((long long)nk_panel_is_nonblock(a.e<nk_panel_type>(0))); }},
      {EDGE_FN(nk_panel_get_padding), kContext, {E("type", NK_PANEL_WINDOW, NK_PANEL_TOOLTIP)},
       [](Harness& h, const Args& a) {
         const nk_style* style = h.ctx() ? &h.live->style : nullptr;
         h.put_vec(nk_panel_get_padding(style, a.e<nk_panel_type>(0)));
       }},
      {EDGE_FN(nk_panel_get_border_color), kContext, {E("type", NK_PANEL_WINDOW, NK_PANEL_TOOLTIP)},
       [](Harness& h, const Args& a) {
         const nk_style* style = h.ctx() ? &h.live->style : nullptr;
         h.put_color(nk_panel_get_border_color(style, a.e<nk_panel_type>(0)));
       }},
      {EDGE_FN(nk_buffer_mark), kObject, {E("type", NK_BUFFER_FRONT, NK_BUFFER_MAX)},
       [](Harness& h, const Args& a) {
         // A mark only remembers the current fill of one side. The allocations at both ends
         // afterwards move on from it, so that the mark and the fill differ in the buffer's final
         // state.
         nk_buffer_mark(h.buf(), a.e<nk_buffer_allocation_type>(0));
         nk_buffer* b = h.buf();
         if (b) {
           nk_buffer_alloc(b, NK_BUFFER_FRONT, 12, 4);
           nk_buffer_alloc(b, NK_BUFFER_BACK, 12, 4);
         }
       }},
      {EDGE_FN(nk_buffer_reset), kObject, {E("type", NK_BUFFER_FRONT, NK_BUFFER_MAX)},
       [](Harness& h, const Args& a) {
         nk_buffer* b = h.buf();
         if (b) {
           // Both sides are marked and then each gets 12 bytes more. The reset at the end names
           // one side, so the final state tells which of the two went back to its mark and which
           // kept its allocation.
           nk_buffer_mark(b, NK_BUFFER_FRONT);
           nk_buffer_mark(b, NK_BUFFER_BACK);
           nk_buffer_alloc(b, NK_BUFFER_FRONT, 12, 4);
           nk_buffer_alloc(b, NK_BUFFER_BACK, 12, 4);
         }
         // Given h.buf() and not b, so that the call is also made with null; the setup above is
         // skipped in that case, since there is no buffer to mark.
         nk_buffer_reset(h.buf(), a.e<nk_buffer_allocation_type>(0));
       }},
      {EDGE_FN(nk_draw_list_path_fill), kObject, {COL("color", kRed)},
       [](Harness& h, const Args& a) {
         nk_draw_list_path_line_to(h.list_live(), nk_vec2(10, 10));
         nk_draw_list_path_line_to(h.list_live(), nk_vec2(50, 10));
         nk_draw_list_path_line_to(h.list_live(), nk_vec2(30, 40));
         nk_draw_list_path_fill(h.list(), a.col(0));
         nk_draw_list_path_clear(h.list_live());
       }},
      {EDGE_FN(nk_draw_list_setup), kObject,
       {E("line_aa", NK_ANTI_ALIASING_ON, NK_ANTI_ALIASING_ON), E("shape_aa", NK_ANTI_ALIASING_ON, NK_ANTI_ALIASING_ON)},
       [](Harness& h, const Args& a) {
         nk_draw_list* l = h.list_live();
         // The live list is set up again with its own configuration and buffers, so that only the
         // two anti-aliasing settings can change. They are taken from the list again below, which
         // makes the stored values, and not the arguments, decide the drawing.
         nk_draw_list_setup(h.list(), &l->config, l->buffer, l->vertices, l->elements, a.e<nk_anti_aliasing>(0),
                            a.e<nk_anti_aliasing>(1));
         const struct nk_vec2 pts[3] = {{10, 10}, {50, 10}, {30, 40}};
         nk_draw_list_add_clip(l, nk_get_null_rect());
         nk_draw_list_stroke_poly_line(l, pts, 3, kRed, NK_STROKE_CLOSED, 2, l->line_AA);
         nk_draw_list_fill_poly_convex(l, pts, 3, kRed, l->shape_AA);
       }},
      {EDGE_FN(nk_font_atlas_bake), kObject, {E("fmt", NK_FONT_ATLAS_ALPHA8, NK_FONT_ATLAS_RGBA32)},
       [](Harness& h, const Args& a) {
         nk_font_atlas* at = h.atlas();
         // A bake needs at least one font, so the default one is added at the size 13. The atlas
         // is null for the comparison call, and then there is nothing to add to.
         if (at) nk_font_atlas_add_default(at, 13.0f, nullptr);
         int w = 0, ht = 0;
         const void* img = nk_font_atlas_bake(at, &w, &ht, a.e<nk_font_atlas_format>(0));
         h.put_ptr(img);
         h.put((long long)w);
         h.put((long long)ht);
         // The pixels are hashed only for an image with plausible sizes. The limit keeps the byte
         // count inside an int: 4096 * 4096 * 4 is 67108864. The alpha format has one byte per
         // pixel and the RGBA format has four, so the factor must follow the format that was asked
         // for.
         if (img && w > 0 && ht > 0 && w <= 4096 && ht <= 4096)
           h.put((long long)nk_murmur_hash(img, w * ht * (a.e<nk_font_atlas_format>(0) == NK_FONT_ATLAS_RGBA32 ? 4 : 1), 1));
       }},
      {EDGE_FN(nk_textedit_clear_state), kObject, {E("type", NK_TEXT_EDIT_MULTI_LINE, NK_TEXT_EDIT_MULTI_LINE)},
       [](Harness& h, const Args& a) {
         nk_textedit_clear_state(h.edit(), a.e<nk_text_edit_type>(0), nk_filter_default);
         // Whether the editor takes one line or many is seen in how it treats line breaks, so one
         // comes from the enter key and one as typed text. Both go to the live editor, after the
         // state was cleared.
         nk_textedit_key(h.edit_live(), NK_KEY_ENTER, 0, Harness::font(), 14);
         nk_textedit_text(h.edit_live(), "\n", 1);
       }},

      /* Input queries by button and key */
#define EDGE_INPUT_QUERY(fn, E_, T, v)                                            \
  {EDGE_FN(fn), kContext, {E_},                                                  \
   [](Harness& h, const Args& a) {                                               \
     nk_mouse& m = h.live->input.mouse;                                          \
     m.buttons[NK_BUTTON_LEFT].down = 1;                                         \
     m.buttons[NK_BUTTON_LEFT].clicked = 1;                                      \
     h.live->input.keyboard.keys[NK_KEY_ENTER].down = 1;                         \
     h.live->input.keyboard.keys[NK_KEY_ENTER].clicked = 1;                      \
     h.put((long long)fn(h.in(), a.e<T>(0)));                                    \
   }}
      EDGE_INPUT_QUERY(nk_input_has_mouse_click, (E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX)), nk_buttons, 0),
      EDGE_INPUT_QUERY(nk_input_is_mouse_down, (E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX)), nk_buttons, 0),
      EDGE_INPUT_QUERY(nk_input_is_mouse_pressed, (E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX)), nk_buttons, 0),
      EDGE_INPUT_QUERY(nk_input_is_mouse_released, (E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX)), nk_buttons, 0),
      EDGE_INPUT_QUERY(nk_input_is_key_pressed, (E("key", NK_KEY_ENTER, NK_KEY_MAX)), nk_keys, 0),
      EDGE_INPUT_QUERY(nk_input_is_key_released, (E("key", NK_KEY_ENTER, NK_KEY_MAX)), nk_keys, 0),
      EDGE_INPUT_QUERY(nk_input_is_key_down, (E("key", NK_KEY_ENTER, NK_KEY_MAX)), nk_keys, 0),
#undef EDGE_INPUT_QUERY

      /* Widgets and windows with an enum or a colour */
      {EDGE_FN(nk_button_color), kFrame, {COL("color", kRed)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_color(h.ctx(), a.col(0))); }},
      {EDGE_FN(nk_button_symbol), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX)},
       [](Harness& h, const Args& a) { h.put((long long)nk_button_symbol(h.ctx(), a.e<nk_symbol_type>(0))); }},
      {EDGE_FN(nk_button_symbol_styled), kFrame, {E("symbol", NK_SYMBOL_X, NK_SYMBOL_MAX)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_button_symbol_styled(h.ctx(), &h.live->style.button, a.e<nk_symbol_type>(0)));
       }},
      {EDGE_FN(nk_button_set_behavior), kFrame, {E("behavior", NK_BUTTON_REPEATER, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         // The behaviour applies to the buttons that follow. A repeating button reports a click
         // for as long as it is held, which is the state that press_next_widget() sets up, so it
         // gives a different answer from a default one.
         nk_button_set_behavior(h.ctx(), a.e<nk_button_behavior_kind>(0));
         press_next_widget(h);
         h.put((long long)nk_button_label(h.live, "b"));
         // Set back on the live context, because the setting stays until it is changed and would
         // reach buttons drawn later in the frame. The row below uses the stack instead and undoes
         // its push with a pop.
         nk_button_set_behavior(h.live, NK_BUTTON_DEFAULT);
       }},
      {EDGE_FN(nk_button_push_behavior), kFrame, {E("behavior", NK_BUTTON_REPEATER, NK_BUTTON_REPEATER)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_button_push_behavior(h.ctx(), a.e<nk_button_behavior_kind>(0)));
         press_next_widget(h);
         h.put((long long)nk_button_label(h.live, "b"));
         nk_button_pop_behavior(h.live);
       }},
      {EDGE_FN(nk_widget_is_mouse_clicked), kFrame, {E("id", NK_BUTTON_LEFT, NK_BUTTON_MAX)},
       [](Harness& h, const Args& a) {
         click_next_widget(h);
         h.put((long long)nk_widget_is_mouse_clicked(h.ctx(), a.e<nk_buttons>(0)));
       }},
      {EDGE_FN(nk_label_colored_wrap), kFrame, {COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_label_colored_wrap(h.ctx(), "a text long enough to wrap over its rows", a.col(0)); }},
      {EDGE_FN(nk_labelf_colored_wrap), kFrame, {COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_labelf_colored_wrap(h.ctx(), a.col(0), "%s %d", "a text long enough to wrap", 42); }},
      {EDGE_FN(nk_value_color_byte), kFrame, {COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_value_color_byte(h.ctx(), "c", a.col(0)); }},
      {EDGE_FN(nk_value_color_float), kFrame, {COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_value_color_float(h.ctx(), "c", a.col(0)); }},
      {EDGE_FN(nk_value_color_hex), kFrame, {COL("color", kRed)},
       [](Harness& h, const Args& a) { nk_value_color_hex(h.ctx(), "c", a.col(0)); }},
      {EDGE_FN(nk_style_push_color), kFrame, {COL("value", kRed)},
       [](Harness& h, const Args& a) {
         // The text colour of the live style is replaced for a single label, which shows it in the
         // drawing, and is then restored by the pop.
         h.put((long long)nk_style_push_color(h.ctx(), &h.live->style.text.color, a.col(0)));
         nk_label(h.live, "text", NK_TEXT_LEFT);
         nk_style_pop_color(h.live);
       }},
      {EDGE_FN(nk_style_set_cursor), kContext, {E("cursor", NK_CURSOR_TEXT, NK_CURSOR_COUNT)},
       [](Harness& h, const Args& a) {
         h.put((long long)nk_style_set_cursor(h.ctx(), a.e<nk_style_cursor>(0)));
         // Says whether there is an active cursor after the call. The return value alone does not
         // tell whether an earlier one was kept.
         h.put(h.live->style.cursor_active ? 1LL : 0LL);
       }},
      {EDGE_FN(nk_style_load_cursor), kContext, {E("cursor", NK_CURSOR_TEXT, NK_CURSOR_COUNT)},
       [](Harness& h, const Args& a) {
         // Static, since the style stores the address of the cursor and not a copy, as the
         // comparison two lines further down relies on; a local variable would leave a dangling
         // pointer in the style.
         static const nk_cursor cursor = {nk_image_id(9), {1, 2}, {0, 0}};
         nk_style_load_cursor(h.ctx(), a.e<nk_style_cursor>(0), &cursor);
         // Goes through all the slots and compares addresses. One slot should hold this cursor for
         // a valid value, and the record shows which, or that none was touched.
         for (int c = 0; c < NK_CURSOR_COUNT; ++c) h.put(h.live->style.cursors[c] == &cursor ? 1LL : 0LL);
       }},
      {EDGE_FN(nk_color_pick), kFrame, {E("fmt", NK_RGBA, NK_RGBA)},
       [](Harness& h, const Args& a) {
         struct nk_colorf c = {0.2f, 0.4f, 0.6f, 0.8f};
         nk_layout_row_dynamic(h.live, 120, 1);
         press_next_widget(h);
         h.put((long long)nk_color_pick(h.ctx(), &c, a.e<nk_color_format>(0)));
         h.put_bytes(&c, sizeof c);
       }},
      {EDGE_FN(nk_window_collapse), kFrame, {E("state", NK_MINIMIZED, NK_MAXIMIZED)},
       [](Harness& h, const Args& a) {
         nk_window_collapse(h.ctx(), "W", a.e<nk_collapse_states>(0));
         h.put((long long)nk_window_is_collapsed(h.live, "W"));
       }},
      {EDGE_FN(nk_window_show), kFrame, {E("state", NK_HIDDEN, NK_SHOWN)},
       [](Harness& h, const Args& a) {
         nk_window_show(h.ctx(), "W", a.e<nk_show_states>(0));
         h.put((long long)nk_window_is_hidden(h.live, "W"));
       }},
      {EDGE_FN(nk_insert_window), kContext, {E("loc", NK_INSERT_FRONT, NK_INSERT_FRONT)},
       [](Harness& h, const Args& a) {
         nk_context* c = h.live;
         for (const char* n : {"A", "B"}) {
           // The body is empty because the windows need no content: they just have to exist in the
           // context's list. The end call follows regardless of the result, as the library
           // requires for windows.
           if (nk_begin(c, n, nk_rect(0, 0, 50, 50), 0)) {}
           nk_end(c);
         }
         // Found by the hash of its one character name, made as in the nk_find_window row. The
         // pointer is needed to take the window out and put it back.
         nk_window* w = nk_find_window(c, nk_murmur_hash("A", 1, NK_WINDOW_TITLE), "A");
         if (w) {
           // A window must be out of the list before it is inserted, or it would be linked twice.
           // From here until the insert no list refers to it.
           nk_remove_window(c, w);
           nk_insert_window(h.ctx(), w, a.e<nk_window_insert_location>(0));
           // Inserted windows stand at one of the two ends of the list. If w is at neither, the
           // call under test did nothing, and it is put back here; otherwise the context would
           // lose track of a window that it still owns.
           if (!h.ctx() || (c->begin != w && c->end != w)) nk_insert_window(c, w, NK_INSERT_BACK);
         }
         // The names in list order are the outcome: they show at which end the window was placed.
         for (const nk_window* x = c->begin; x; x = x->next) h.put_bytes(x->name_string, strlen(x->name_string));
       }},
      {EDGE_FN(nk_panel_begin), kFrame, {E("type", NK_PANEL_GROUP, NK_PANEL_TOOLTIP)},
       [](Harness& h, const Args& a) {
         // A window record stands for the panel while it begins, as a group's does.
         nk_window* win = h.live->current;
         nk_window panel;
         memset(&panel, 0, sizeof panel);
         nk_panel layout;
         memset(&layout, 0, sizeof layout);
         panel.bounds = nk_rect(20, 60, 150, 80);
         panel.flags = NK_WINDOW_BORDER | NK_WINDOW_TITLE;
         // The command buffer is copied by value, so what the panel draws moves on the copy's
         // positions. It is copied back into the window after the call; without that the window
         // would not know of the commands drawn in between.
         panel.buffer = win->buffer;
         panel.layout = &layout;
         // The library begins a panel for the current window, so the local record takes that place
         // for the duration of one call.
         h.live->current = &panel;
         h.put((long long)nk_panel_begin(h.ctx(), "t", a.e<nk_panel_type>(0)));
         win->buffer = panel.buffer;
         // Has to happen before the lambda returns: panel and layout are locals, and the rest of
         // the frame works on the current window.
         h.live->current = win;
         h.put((long long)layout.type);
         h.put_rect(layout.bounds);
         h.put_rect(layout.clip);
       }},
      {EDGE_FN(nk_tree_state_push), kFrame, {E("type", NK_TREE_TAB, NK_TREE_TAB)},
       [](Harness& h, const Args& a) {
         // The open or closed state belongs to the caller here and is not kept in the window as it
         // is for the hashed nodes. It starts maximized, so the child is shown, and is recorded
         // afterwards because the call can change it.
         nk_collapse_states st = NK_MAXIMIZED;
         if (nk_tree_state_push(h.ctx(), a.e<nk_tree_type>(0), "node", &st)) {
           nk_label(h.live, "child", NK_TEXT_LEFT);
           nk_tree_pop(h.live);
         }
         h.put((long long)st);
       }},
      {EDGE_FN(nk_tree_state_image_push), kFrame, {E("type", NK_TREE_TAB, NK_TREE_TAB)},
       [](Harness& h, const Args& a) {
         nk_collapse_states st = NK_MAXIMIZED;
         if (nk_tree_state_image_push(h.ctx(), a.e<nk_tree_type>(0), image(), "node", &st)) {
           nk_label(h.live, "child", NK_TEXT_LEFT);
           nk_tree_pop(h.live);
         }
         h.put((long long)st);
       }},

      /* Font atlas */
      {EDGE_FN(nk_font_config), kPure, {F("pixel_height", 13)},
       [](Harness& h, const Args& a) {
         // The word struct is needed because the function has the same name as the type and hides
         // it. The size is the given height; the oversampling values are recorded to show that the
         // height does not reach into them.
         struct nk_font_config c = nk_font_config(a.f(0));
         h.put((double)c.size);
         h.put((long long)c.oversample_h);
         h.put((long long)c.oversample_v);
       }},
      {EDGE_FN(nk_font_atlas_add_default), kObject, {F("height", 13)},
       [](Harness& h, const Args& a) { bake_after_add(h, nk_font_atlas_add_default(h.atlas(), a.f(0), nullptr)); }},
      {EDGE_FN(nk_font_atlas_add_from_memory), kObject, {Z("size", 1).no(kMax, kPastBlock), F("height", 13)},
       [](Harness& h, const Args& a) {
         // The ordinary size 1 in the table stands for the real size of the font file, which is
         // not known when the row is written; here it is replaced. Other sizes are passed as they
         // are. The rows for compressed fonts do the same.
         const nk_size size = a.z(0) == 1 ? (nk_size)ttf().size() : a.z(0);
         bake_after_add(h, nk_font_atlas_add_from_memory(h.atlas(), (void*)ttf().data(), size, a.f(1), nullptr));
       }},
      {EDGE_FN(nk_font_atlas_add_from_file), kObject, {F("height", 13)},
       [](Harness& h, const Args& a) {
         bake_after_add(h, nk_font_atlas_add_from_file(h.atlas(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                       a.f(0), nullptr));
       }},
      {EDGE_FN(nk_font_atlas_add_compressed), kObject, {Z("size", 1).no(kMax, kPastBlock), F("height", 13)},
       [](Harness& h, const Args& a) {
         const nk_size size = a.z(0) == 1 ? (nk_size)compressed().size() : a.z(0);
         bake_after_add(h, nk_font_atlas_add_compressed(h.atlas(), (void*)compressed().data(), size, a.f(1), nullptr));
       }},
      {EDGE_FN(nk_font_atlas_add_compressed_base85), kObject, {F("height", 13)},
       [](Harness& h, const Args& a) { bake_after_add(h, nk_font_atlas_add_compressed_base85(h.atlas(), base85().c_str(), a.f(0), nullptr)); }},
      {EDGE_FN(nk_font_find_glyph), kObject, {U("unicode", 'a')},
       [](Harness& h, const Args& a) {
         const nk_font_glyph* g = nk_font_find_glyph(h.baked(), a.u(0));
         // The code point of the glyph tells a character of its own from the fallback glyph that
         // the font gives for one it does not have; -1 means there was no glyph at all.
         h.put(g ? (long long)g->codepoint : -1LL);
       }},
      {EDGE_FN(nk_font_text_width), kObject, {F("height", 13), I("len", 5).no(kMax, kPastText)},
       [](Harness& h, const Args& a) { h.put((double)nk_font_text_width(baked_handle(h), a.f(0), "h\xC3\xA9llo", a.i(1))); }},
      {EDGE_FN(nk_font_query_font_glyph), kObject, {F("height", 13), U("codepoint", 'a'), U("next_codepoint", 'b')},
       [](Harness& h, const Args& a) {
         struct nk_user_font_glyph g;
         // Cleared so that the fields, and any padding between them, are the same in each run when
         // the call writes nothing; the struct is recorded whole.
         memset(&g, 0, sizeof g);
         nk_font_query_font_glyph(baked_handle(h), a.f(0), &g, a.u(1), a.u(2));
         h.put_bytes(&g, sizeof g);
       }},
      {EDGE_FN(nk_decompress_length), kPure, {Z("input_size", 16).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // The ordinary size 16 stands for the full length of the compressed data, and any other
         // value is used as given. The largest is left out, so the call is not told of more bytes
         // than the vector holds.
         const nk_size n = a.z(0) == 16 ? (nk_size)compressed().size() : a.z(0);
         h.put((long long)nk_decompress_length(compressed().data(), n));
       }},
      {EDGE_FN(nk_decompress), kPure,
       {Z("output_size", 16).no(kMax, kPastBlock), Z("input_size", 16).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         // As large as the font once unpacked, which is what the ordinary output size of 16 is
         // replaced by below.
         static std::vector<unsigned char> out(ttf().size());
         // Two cases: 16 means the whole block, and everything else is cut to the block's real
         // size, so the call is never promised more room than there is. The input size gets the
         // replacement too, but is not cut.
         const nk_size out_size = a.z(0) == 16 ? (nk_size)out.size() : std::min(a.z(0), (nk_size)out.size());
         const nk_size in_size = a.z(1) == 16 ? (nk_size)compressed().size() : a.z(1);
         h.put((long long)nk_decompress(out.data(), out_size, compressed().data(), in_size));
       }},
      {EDGE_FN(nk_decode_85), kPure, {Z("dst_size", 64).no(kMax, kPastBlock)},
       [](Harness& h, const Args& a) {
         unsigned char dst[64];
         memset(dst, 0, sizeof dst);
         // The text is far longer than 64 bytes of output, so the size given here is what ends the
         // decoding. It is cut to the array, and since the array was cleared, the zeros at its end
         // show where the writing stopped.
         h.put((long long)nk_decode_85(dst, a.z(0) <= 64 ? a.z(0) : 64, base85().c_str()));
         h.put_bytes(dst, sizeof dst);
       }},
  };
  return table;
}

}  // namespace
}  // namespace edge_harness

namespace edge_harness {
namespace {

// Written as a parameter list, "(int, int)", and "()" for none. The tests compare these texts and
// not the vectors, so a mismatch prints both lists in words.
std::string kinds_text(const std::vector<Kind>& kinds) {
  std::string s;
  for (Kind k : kinds) s += std::string(s.empty() ? "" : ", ") + kind_name(k);
  return "(" + s + ")";
}

// The reader of the header sees every way a number is declared, and calls a
// type it does not know unsupported rather than passing over it.
TEST(EdgeValues, TheHeaderReaderKnowsEveryNumberType) {
  // Each case is a small header of its own with the function nk_a in it, and with typedefs in
  // front where the case is about them. The expected text lists the kinds of its number parameters
  // in order.
  struct Case {
    const char* decl;
    const char* kinds;  // "" when the function has no number parameter
  } cases[] = {
      {"void nk_a(int32_t n);", "(int)"},
      {"void nk_a(signed int n, signed v);", "(int, int)"},
      {"void nk_a(uint32_t count, enum nk_heading dir, struct nk_color color);", "(unsigned, enum, color)"},
      {"void nk_a(const int& v, const float &f);", "(int, float)"},
      {"void nk_a(int64_t a, long b, long long c, uint64_t d, unsigned long e);",
       "(int64, int64, int64, size, size)"},
      {"void nk_a(uint8_t a, unsigned char b, int8_t c, signed char d, char e);",
       "(uint8, uint8, int8, int8, char)"},
      {"void nk_a(int16_t a, unsigned short b);", "(int16, uint16)"},
      {"void nk_a(struct nk_vec2i p, struct nk_recti r, struct nk_vec2 v, struct nk_rect q, struct nk_colorf c);",
       "(vec2i, recti, vec2, rect, colorf)"},
      {"typedef uint16_t nk_q; typedef nk_q nk_qq; void nk_a(nk_qq q, const nk_q r);", "(uint16, uint16)"},
      {"typedef int (*nk_cb)(int); void nk_a(nk_cb f, const char* s, int* p, struct nk_image i, union nk_handle h);",
       ""},
      {"void nk_a(struct nk_unknown t);", "(unsupported)"},
      {"void nk_a(some_type t);", "(unsupported)"},
      {"void nk_a(bool b);", "(unsupported)"},
  };
  for (const Case& c : cases) {
    const std::map<std::string, std::vector<Kind>> fns = numeric_functions_of_header(c.decl);
    auto it = fns.find("nk_a");
    // Stays empty when the reader does not list the function, which is the expected result for one
    // without number parameters. A listed function gets its parentheses below, so the two can be
    // told apart.
    std::string got;
    if (it != fns.end()) {
      got = "(";
      // The same form as kinds_text(), with a comma before each kind but the first.
      for (size_t k = 0; k < it->second.size(); ++k) got += std::string(k ? ", " : "") + kind_name(it->second[k]);
      got += ")";
    }
    EXPECT_EQ(got, c.kinds) << c.decl;
  }
}

// A function of the header with such a parameter cannot come without its
// row; a row's parameters are the function's, in order.
TEST(EdgeValues, EveryFunctionWithANumericParameterHasARow) {
  std::ifstream f(KLVR_SOURCE_DIR "/gui/nk.h");
  ASSERT_TRUE(f) << "the header";
  std::stringstream text;
  text << f.rdbuf();
  const std::map<std::string, std::vector<Kind>> header = numeric_functions_of_header(text.str());
  // Stops the test when nothing was read from the header. With an empty list the loop over its
  // functions would have nothing to check.
  ASSERT_GT(header.size(), 0u);
  // Points into the static table of rows(), so the pointers stay valid for the whole test.
  std::map<std::string, const Row*> by_name;
  for (const Row& r : rows()) {
    // emplace does not replace an entry that is already there and says so by returning false, so a
    // function listed twice is reported and its first row is kept.
    EXPECT_TRUE(by_name.emplace(r.name, &r).second) << r.name << ": two rows";
    // What the row lists, without the values behind pointers: these are tried at their edges too,
    // but the declaration shows only a pointer there. The comparison covers count, kinds and
    // order, so two swapped parameters of different kinds are caught.
    std::vector<Kind> declared;
    for (const Param& p : r.params)
      if (!p.deref) declared.push_back(p.kind);
    EXPECT_EQ(kinds_text(declared), kinds_text(r.signature)) << r.name << ": the row's parameters, and the declaration's";
  }
  for (const auto& [name, kinds] : header) {
    // A kind that the reader could not place is an error in itself, even if the row has the same
    // one: there are no edge values to try for it.
    for (Kind k : kinds) EXPECT_NE(k, kUnsupported) << name << ": a number type without value classes";
    auto it = by_name.find(name);
    if (it == by_name.end()) {
      ADD_FAILURE() << name << " " << kinds_text(kinds) << " has no row";
      // Without a row there is no signature to compare, and it->second must not be read at the end
      // of the map. The loop goes on, so that one run lists all the functions that have no row.
      continue;
    }
    EXPECT_EQ(kinds_text(it->second->signature), kinds_text(kinds)) << name << ": the header's parameters";
  }
  // The other direction: a row whose function has gone from the header, or is no longer listed as
  // taking a number, is reported as well.
  for (const Row& r : rows())
    EXPECT_TRUE(header.count(r.name)) << r.name << ": no such function in the header";
}

struct Outcome {
  // The label is a letter, with a value behind it in one case: R for refused, P for used as given,
  // X for left out, and anything else is a clamp whose value starts at the second character. A key
  // that is absent means that the child reported nothing for it.
  std::map<std::tuple<int, int, int>, std::string> labels;  // (param, field, class) -> label
};

// The text of one cell in the written table. An excluded value adds its reason to the shared list
// and shows that reason's number; a value that the type does not have is either shown as the one
// it turns into or left empty.
std::string cell(const Row& row, const Outcome& o, int k, int f, int c, std::vector<std::string>& reasons) {
  const Param& p = row.params[(size_t)k];
  const Kind leaf = leaf_kind(p.kind);
  int shown = c;
  if (!has_class(leaf, c)) {
    // In an unsigned type -1 has the same bits as the largest value, and the smallest value is
    // zero. So these two columns repeat the results of the other two, and the table has no holes
    // in the unsigned rows.
    if ((leaf == kUint || leaf == kSize) && c == kMinusOne)
      shown = kMax;
    else if ((leaf == kUint || leaf == kSize) && c == kMin)
      shown = kZero;
    else
      return "";
  }
  auto it = o.labels.find({k, f, shown});
  // The value belongs to the type, but the child sent no label for it, for instance because the
  // row was not run or ended early.
  if (it == o.labels.end()) return "?";
  const std::string& l = it->second;
  if (l == "X") {
    const std::string& why = p.excluded.at(shown);
    // The position in the list becomes the number: the first reason met is out1, and a reason that
    // is already there keeps its number. The list runs on across all rows, which is why the caller
    // owns it.
    size_t n = std::find(reasons.begin(), reasons.end(), why) - reasons.begin();
    if (n == reasons.size()) reasons.push_back(why);
    return "out" + std::to_string(n + 1);
  }
  if (l == "R") return "refused";
  if (l == "P") return "used";
  // The first character is the code and the rest is the value, so a label of one letter followed
  // by 255 is shown as "clamped 255".
  return "clamped " + l.substr(1);
}

// Writes a table in Markdown form, one line per parameter, or per group of fields for vectors,
// rectangles and colours. The legend and the reasons come after the table because the list of
// reasons is only complete once the last cell has been built.
void write_table(const std::vector<Row>& table, const std::vector<Outcome>& outcomes, const char* path) {
  std::ofstream out(path);
  std::vector<std::string> reasons;
  out << "| function | parameter |";
  for (int c = 0; c < kClsCount; ++c) out << " " << cls_name(c) << " |";
  out << "\n|---|---|";
  for (int c = 0; c < kClsCount; ++c) out << "---|";
  out << "\n";
  for (size_t r = 0; r < table.size(); ++r) {
    const Row& row = table[r];
    for (size_t k = 0; k < row.params.size(); ++k) {
      const Param& p = row.params[k];
      // Fields with the same outcome share a line.
      std::vector<std::pair<std::string, std::string>> lines;
      // Fields are compared with the line written just before, so only neighbours are joined. If x
      // and y behave alike, they become one line named {x,y}; a field that matches an earlier one
      // with a different field in between gets its own line.
      for (int f = 0; f < field_count(p.kind); ++f) {
        std::string cells;
        for (int c = 0; c < kClsCount; ++c)
          cells += " " + cell(row, outcomes[r], (int)k, f, c, reasons) + " |";
        // Plain numbers have one unnamed field, which leaves the parameter's name without a suffix
        // below.
        std::string field = field_count(p.kind) > 1 ? field_name(p.kind, f) : "";
        if (!lines.empty() && lines.back().second == cells)
          lines.back().first += "," + field;
        else
          lines.push_back({field, cells});
      }
      for (const auto& [fields, cells] : lines) {
        // The mark tells a value that the row passes through a pointer from a parameter of the
        // function itself.
        std::string name = p.name + (p.deref ? " (pointee)" : "");
        if (!fields.empty())
          name += "." + (fields.find(',') != std::string::npos ? "{" + fields + "}" : fields);
        out << "| " << row.name << " | " << name << " |" << cells << "\n";
      }
    }
  }
  out << "\nused: the value taken as given (or of no effect in that state); refused: the call did what it "
         "does without its context, buffer or object (nothing); clamped v: the call did what the value v "
         "does.\n";
  for (size_t i = 0; i < reasons.size(); ++i) out << "out" << i + 1 << ": left out, " << reasons[i] << "\n";
}

// What each call did, in words, one line per parameter field: the table
// the calls are checked against.
std::string label_word(const std::string& l) {
  if (l == "R") return "refused";
  if (l == "P") return "as given";
  if (l == "X") return "out";
  return "clamped " + l.substr(1);
}
// Turns the outcomes into the shape of the label file: a key such as "nk_rect x" mapped to the
// label of each value class. check_labels() compares it with the file, and the same map can be
// written out as a new file.
std::map<std::string, std::map<std::string, std::string>> labels_of(const std::vector<Row>& table,
                                                                     const std::vector<Outcome>& outcomes,
                                                                     const std::vector<bool>& ran) {
  std::map<std::string, std::map<std::string, std::string>> out;
  for (size_t r = 0; r < table.size(); ++r) {
    // Rows that were not chosen, or whose child did not finish, are left out as a whole. A half
    // reported row would otherwise add mismatches to a failure that has already been reported.
    if (!ran[r]) continue;
    const Row& row = table[r];
    for (size_t k = 0; k < row.params.size(); ++k) {
      const Param& p = row.params[k];
      for (int f = 0; f < field_count(p.kind); ++f) {
        std::string key = std::string(row.name) + " " + p.name;
        // Two parameters of a function can share a name in its row. The later one gets its
        // position added, so that a second "len" at position 3 has "#3" behind its name and does
        // not overwrite the first.
        for (size_t j = 0; j < k; ++j)
          if (row.params[j].name == p.name) key += "#" + std::to_string(k);
        if (field_count(p.kind) > 1) key += std::string(".") + field_name(p.kind, f);
        // Only the classes that were reported are entered. Unlike cell(), nothing is filled in for
        // unsigned types here, so their lines simply have no entry for -1 or the smallest value.
        for (int c = 0; c < kClsCount; ++c) {
          auto it = outcomes[r].labels.find({(int)k, f, c});
          if (it != outcomes[r].labels.end()) out[key][cls_name(c)] = label_word(it->second);
        }
      }
    }
  }
  return out;
}
// Writes the classes in the order of their enum and not in the alphabetical order of the map,
// joined by "; ". read_labels() takes this form apart again, so the two must be changed together.
std::string label_line(const std::map<std::string, std::string>& cells) {
  std::string s;
  for (int c = 0; c < kClsCount; ++c) {
    auto it = cells.find(cls_name(c));
    if (it != cells.end()) s += std::string(s.empty() ? "" : "; ") + it->first + " " + it->second;
  }
  return s;
}
// Reads lines of the form "function parameter: class label; class label". Empty lines, lines that
// start with # and lines without a colon and a space are passed over. A file that cannot be opened
// gives an empty map, and check_labels() then reports each key as missing.
std::map<std::string, std::map<std::string, std::string>> read_labels(const std::string& path) {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    size_t colon = line.find(": ");
    if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
    // Everything before the first ": " is the key. If a key occurs twice, the second line adds to
    // the first and replaces the classes that both of them name.
    std::map<std::string, std::string>& cells = out[line.substr(0, colon)];
    std::stringstream rest(line.substr(colon + 2));
    std::string cell;
    while (std::getline(rest, cell, ';')) {
      while (!cell.empty() && cell[0] == ' ') cell.erase(0, 1);
      // The first space ends the class name and the rest is the label, which may contain spaces
      // itself: "clamped 255" after a class name stays in one piece. So a class name must not
      // contain a space, nor a label a semicolon.
      size_t sp = cell.find(' ');
      if (sp != std::string::npos) cells[cell.substr(0, sp)] = cell.substr(sp + 1);
    }
  }
  return out;
}

// The table says what each call does at each edge value: refused (it does
// what a call without its context or object does: nothing), clamped v (it
// does what the call at v, the end of the range, does), as given (neither:
// the value is kept). Each call is checked against it. A cell left out of
// the contract in this build (an "out") is not compared.
const char* const kLabelTable = KLVR_SOURCE_DIR "/tests/gui/edge_labels.txt";
// Goes through what the calls did and looks each result up in the file. A run limited to one row
// is therefore not disturbed by the other lines of the file.
void check_labels(const std::map<std::string, std::map<std::string, std::string>>& got) {
  const std::map<std::string, std::map<std::string, std::string>> want = read_labels(kLabelTable);
  for (const auto& [key, cells] : got) {
    auto w = want.find(key);
    // The message carries the complete line that the calls gave, in the file's own form, so a new
    // parameter can be reviewed from the failure and then added.
    if (w == want.end()) {
      ADD_FAILURE() << key << ": not in the table " << kLabelTable << " (the calls gave: " << label_line(cells)
                    << ")";
      continue;
    }
    for (const auto& [cls, label] : cells) {
      auto wc = w->second.find(cls);
      // A class that the line does not mention counts as "nothing", which equals no label, so it
      // is reported as a mismatch and not passed over.
      const std::string said = wc == w->second.end() ? "nothing" : wc->second;
      // Either side may say "out". The nk_malloc row shows why: its largest size is left out under
      // the address sanitizer and is tried in other builds, while the file holds one label for
      // both.
      if (label == "out" || said == "out") continue;
      EXPECT_EQ(said, label) << key << " = " << cls << ": the table says " << said << ", the call was " << label;
    }
  }
}

// Each row's calls run in a child of their own, each call under the time
// limit and the budget: a call that hangs, dies, trips a sanitizer, breaks a
// callback's contract or takes too long fails the run with its function,
// parameter and value.
TEST(EdgeValues, EveryNumericParameterAtTheEdgesOfItsType) {
  const std::vector<Row>& table = rows();
  // Has one entry per row of the table, at the row's own index, also for rows that are not run;
  // write_table() and labels_of() rely on the equal length. The jobs have an index of their own,
  // which is mapped back further down.
  std::vector<Outcome> outcomes(table.size());
  std::vector<bool> ran(table.size(), false);
  // KLVR_EDGE_ROW=name runs that row alone (under a debugger or valgrind).
  std::vector<size_t> jobs;
  // Without the variable the test inside the if is true for each row and all of them run. With a
  // name that matches no row the list stays empty, and no call is made.
  for (size_t r = 0; r < table.size(); ++r)
    if (const char* only = getenv("KLVR_EDGE_ROW"); !only || strcmp(only, table[r].name) == 0) jobs.push_back(r);
  // The children send lines of text back, and the first letter says what they are: B before a
  // call, L for a label, S for a call that was too slow and F for a broken rule. The results come
  // in the order of the jobs, whichever child finished first.
  const std::vector<gui_test::ChildResult> results = gui_test::run_in_children(
      jobs.size(), gui_test::kParallelChildren,
      [&](size_t j, gui_test::ChildOut& out) { run_row(table[jobs[j]], out); });
  for (size_t j = 0; j < jobs.size(); ++j) {
    const size_t r = jobs[j];
    const Row& row = table[r];
    const gui_test::ChildResult& res = results[j];
    // The last B line names the call that was running when a child ended early, which is how a
    // crash can be put down to one parameter and value.
    std::string last_call, broken;
    for (const std::string& l : res.lines) {
      if (l.compare(0, 2, "B ") == 0) last_call = l.substr(2);
      if (l.compare(0, 2, "F ") == 0) broken = l.substr(2);
      if (l.compare(0, 2, "S ") == 0) {
        // The time is the last word and the call may contain spaces itself, so the split is at the
        // last space. In "S w = max 250" that is position 9: the seven characters from position 2
        // are "w = max", and 250 is the time.
        size_t sp = l.rfind(' ');
        ADD_FAILURE() << row.name << ", " << l.substr(2, sp - 2) << ": took " << l.substr(sp + 1)
                      << " ms of processor time (the fastest of three), over the budget of " << kCallBudgetMs
                      << " ms";
      }
      int k, f, c;
      // The width of 31 in the format leaves one byte for the terminator.
      char label[32];
      // Four values read means that the line is a complete label line; the lines of other kinds do
      // not match the L and give fewer. A label is read as one word, so it cannot contain a space.
      if (sscanf(l.c_str(), "L %d %d %d %31s", &k, &f, &c, label) == 4) outcomes[r].labels[{k, f, c}] = label;
    }
    // A message of the child about a broken rule says more than the way it ended, so that one is
    // preferred when there is one.
    if (!res.finished)
      ADD_FAILURE() << row.name << ", " << last_call << ": " << (broken.empty() ? res.fault : broken);
    ran[r] = res.finished;
  }
  // Written before the labels are checked, and also when rows have failed, since ADD_FAILURE does
  // not end the test. So the table can be used to look into a failure.
  if (const char* path = getenv("KLVR_EDGE_TABLE")) write_table(table, outcomes, path);
  const auto labels = labels_of(table, outcomes, ran);
  // KLVR_EDGE_LABELS=FILE writes what the calls did in the table's form, to
  // review against the table when the library changes on purpose.
  if (const char* path = getenv("KLVR_EDGE_LABELS")) {
    // Takes the same map that is checked below, so a file written here and put in place of the
    // label file agrees with the calls of that run. It replaces what was in the named file.
    std::ofstream out(path);
    out << "# What each public GUI function does with each parameter at the edges of its type:\n"
           "# refused, clamped v (to the range's end v) or as given; out: left out of the contract.\n";
    for (const auto& [key, cells] : labels) out << key << ": " << label_line(cells) << "\n";
  }
  check_labels(labels);
}

}  // namespace
}  // namespace edge_harness

namespace edge_harness {
namespace {

// The runes of a text, for the calls that count runes.
int runes_of(const Text& t) { return nk_utf_len(t.p, t.len); }

// A block to copy texts into, larger than the largest class.
unsigned char* scratch() {
  // One mebibyte and 64 bytes more. The nk_memcopy row writes from offset 1 and reads one byte
  // past its copy, so some room beyond the longest text is needed. The vector starts out as zeros
  // and is allocated once per process.
  static std::vector<unsigned char> block(((size_t)1 << 20) + 64);
  return block.data();
}

// The text counterpart of rows(): function and parameter, then whether the text may come from the
// object's own bytes, whether it is a pattern, the call, and a reason if the large text is to be
// left out. One entry stands for several jobs, one per class of text that suits it.
const std::vector<TextRow>& text_rows() {
  // A function can have more than one row here, as nk_strfilter does for its text and for its
  // pattern. So the rows are told apart by name and parameter together.
  static const std::vector<TextRow> table = {
      /* Strings: the text may be the string's own bytes */
      {"nk_str_append_text_char", "str", true, false,
       [](TextHarness& h, const Text& t) {
         // Gives the text to pass: for the classes about the object's own bytes it comes from the
         // string named here. It is asked for right before the call, since a change to the string
         // can move its memory and leave an older pointer behind.
         const Text x = h.own(t, h.s());
         h.put((long long)nk_str_append_text_char(h.s(), x.p, x.len));
       }},
      {"nk_str_append_text_utf8", "text", true, false,
       [](TextHarness& h, const Text& t) {
         const Text x = h.own(t, h.s());
         // This call counts runes and not bytes, so the length is converted. A byte count would
         // ask for more runes than the text holds as soon as one glyph takes two bytes.
         h.put((long long)nk_str_append_text_utf8(h.s(), x.p, runes_of(x)));
       }},
      {"nk_str_append_str_char", "text", false, false,
       [](TextHarness& h, const Text& t) { h.put((long long)nk_str_append_str_char(h.s(), t.p)); }},
      {"nk_str_append_str_utf8", "text", false, false,
       [](TextHarness& h, const Text& t) { h.put((long long)nk_str_append_str_utf8(h.s(), t.p)); }},
      {"nk_str_insert_at_char", "str", true, false,
       [](TextHarness& h, const Text& t) {
         const Text x = h.own(t, h.s());
         h.put((long long)nk_str_insert_at_char(h.s(), 1, x.p, x.len));
       }},
      {"nk_str_insert_at_rune", "str", true, false,
       [](TextHarness& h, const Text& t) {
         const Text x = h.own(t, h.s());
         h.put((long long)nk_str_insert_at_rune(h.s(), 2, x.p, x.len));
       }},
      {"nk_str_insert_text_char", "text", true, false,
       [](TextHarness& h, const Text& t) {
         const Text x = h.own(t, h.s());
         // The length is given in runes here, as for the utf8 form below, while the two insert_at
         // rows above pass bytes.
         h.put((long long)nk_str_insert_text_char(h.s(), 2, x.p, runes_of(x)));
       }},
      {"nk_str_insert_text_utf8", "text", true, false,
       [](TextHarness& h, const Text& t) {
         const Text x = h.own(t, h.s());
         h.put((long long)nk_str_insert_text_utf8(h.s(), 2, x.p, runes_of(x)));
       }},
      {"nk_str_insert_str_char", "text", false, false,
       [](TextHarness& h, const Text& t) { h.put((long long)nk_str_insert_str_char(h.s(), 2, t.p)); }},
      {"nk_str_insert_str_utf8", "text", false, false,
       [](TextHarness& h, const Text& t) { h.put((long long)nk_str_insert_str_utf8(h.s(), 2, t.p)); }},

      /* Buffers and memory: the bytes may be the buffer's own */
      {"nk_buffer_push", "memory", true, false,
       [](TextHarness& h, const Text& t) {
         // The source can be memory of the very buffer that is pushed to. If the push has to grow
         // the buffer, the bytes move while they are being copied, and that is the case this row
         // is after.
         const Text x = h.own(t, h.b());
         nk_buffer_push(h.b(), NK_BUFFER_FRONT, x.p, (nk_size)x.len, 1);
         // Asked for again, because the first push may have moved the buffer's memory and x could
         // point to where it used to be. The second push goes to the back, with an alignment of 4
         // in place of 1.
         const Text y = h.own(t, h.b());
         nk_buffer_push(h.b(), NK_BUFFER_BACK, y.p, (nk_size)y.len, 4);
       }},
      {"nk_memcopy", "src", true, false,
       [](TextHarness& h, const Text& t) {
         nk_buffer* b = h.b();
         // The two classes about own bytes are handled apart, since a plain copy into another
         // block would not overlap. Both take the same path, so their results can be compared.
         if (t.cls == kTxtSelf || t.cls == kTxtCopyOfSelf) {
           // Onto the same bytes a few places on, and back.
           const Text x = h.own(t, b);
           // Three bytes up, with three bytes fewer: the copy ends where the text ended and stays
           // in the buffer. The regions overlap with the destination behind the source, which
           // needs a copy that starts from the end.
           nk_memcopy((char*)b->memory.ptr + 3, x.p, (nk_size)x.len - 3);
           const Text y = h.own(t, b);
           // The other direction: from five bytes on, back to the start, with the destination in
           // front of the source. The text has to be longer than five bytes for the size not to
           // wrap around.
           nk_memcopy(b->memory.ptr, y.p + 5, (nk_size)y.len - 5);
           return;
         }
         // The destination starts at an odd offset, so source and destination can differ in
         // alignment, which matters to copies that work in whole words.
         nk_memcopy(scratch() + 1, t.p, (nk_size)t.len);
         // Two bytes more than were copied: the one before and the one after the copy belong to
         // the hash as well, so a write outside the range would change it.
         h.put((long long)nk_murmur_hash(scratch(), t.len + 2, 3));
       }},
      {"nk_murmur_hash", "key", false, false,
       [](TextHarness& h, const Text& t) { h.put((long long)nk_murmur_hash(t.p, t.len, 7)); }},

      /* Editor: the text may be the editor's own */
      {"nk_textedit_text", "text", true, false,
       [](TextHarness& h, const Text& t) {
         // The string inside the editor is the owner of the bytes here. Typing into it changes
         // that same string while the text is being read.
         const Text x = h.own(t, &h.e()->string);
         nk_textedit_text(h.e(), x.p, x.len);
       },
       "typing is glyph by glyph, and each glyph's place is found from the start of the text: typing n glyphs "
       "walks n * n / 2 of them, as much work as asked"},
      {"nk_textedit_paste", "ctext", true, false,
       [](TextHarness& h, const Text& t) {
         const Text x = h.own(t, &h.e()->string);
         // After the paste an undo and a redo follow: the undo has to keep the pasted text and the
         // redo to bring it back, so the text goes through the editor's undo store as well.
         h.put((long long)nk_textedit_paste(h.e(), x.p, x.len));
         nk_textedit_undo(h.e());
         nk_textedit_redo(h.e());
       }},

      /* String helpers and UTF-8 */
      {"nk_strlen", "str", false, false, [](TextHarness& h, const Text& t) { h.put((long long)nk_strlen(t.p)); }},
      {"nk_stricmp", "s1", false, false,
       [](TextHarness& h, const Text& t) {
         // Both orders of the arguments, because the text under test can end before or after the
         // fixed one, and the comparison has to stop at the end of either side.
         h.put((long long)nk_stricmp(t.p, "Hello"));
         h.put((long long)nk_stricmp("Hello", t.p));
       }},
      {"nk_stricmpn", "s1", false, false,
       [](TextHarness& h, const Text& t) {
         // Limited once by the length of the tested text and once by the 5 characters of "Hello",
         // so in either call one of the texts may end before the limit is reached.
         h.put((long long)nk_stricmpn(t.p, "Hello", t.len));
         h.put((long long)nk_stricmpn("Hello", t.p, 5));
       }},
      {"nk_strtoi", "str", false, false,
       [](TextHarness& h, const Text& t) {
         // The place where the parsing stopped is an output of its own: it is recorded as an
         // offset from the text, or as -1 if it was not set. It tells "no number here" apart from
         // a number that is 0.
         const char* end = nullptr;
         h.put((long long)nk_strtoi(t.p, &end));
         h.put(end ? (long long)(end - t.p) : -1LL);
       }},
      {"nk_strtod", "str", false, false,
       [](TextHarness& h, const Text& t) {
         const char* end = nullptr;
         h.put(nk_strtod(t.p, &end));
         h.put(end ? (long long)(end - t.p) : -1LL);
       }},
      {"nk_strtof", "str", false, false,
       [](TextHarness& h, const Text& t) {
         const char* end = nullptr;
         h.put((double)nk_strtof(t.p, &end));
         h.put(end ? (long long)(end - t.p) : -1LL);
       }},
      {"nk_strfilter", "text", false, false,
       [](TextHarness& h, const Text& t) {
         // Four forms of pattern against the tested text: anchored at both ends with a wildcard, a
         // single letter to be searched for, repeated letters up to the end, and one that matches
         // everything.
         for (const char* pat : {"^h.*o$", "b", "c*d*$", ".*"}) h.put((long long)nk_strfilter(t.p, pat));
       }},
      {"nk_strfilter", "regexp", false, true,
       [](TextHarness& h, const Text& t) {
         // Forty times the same letter: a pattern with many repeats can share them out in very
         // many ways before it fails, so this text makes the backtracking class cost what it can.
         static const std::string forty(40, 'a');
         // The pattern is under test and the text is chosen to go with it: the long run for
         // backtracking, an empty text for the deep pattern, which leaves the pattern's own length
         // to decide the work, and "hello" for the rest.
         const char* text = t.cls == kPatBacktrack ? forty.c_str() : t.cls == kPatDeep ? "" : "hello";
         h.put((long long)nk_strfilter(text, t.p));
       }},
      {"nk_strmatch_fuzzy_text", "str", false, false,
       [](TextHarness& h, const Text& t) {
         int score = 77;
         h.put((long long)nk_strmatch_fuzzy_text(t.p, t.len, "ab", &score));
         h.put((long long)score);
       }},
      {"nk_strmatch_fuzzy_string", "pattern", false, false,
       [](TextHarness& h, const Text& t) {
         int score = 77;
         h.put((long long)nk_strmatch_fuzzy_string("hello world", t.p, &score));
         h.put((long long)score);
       }},
      {"nk_utf_decode", "text", false, false,
       [](TextHarness& h, const Text& t) {
         nk_rune r = 7;
         h.put((long long)nk_utf_decode(t.p, &r, t.len));
         h.put((long long)r);
       }},
      {"nk_utf_len", "text", false, false, [](TextHarness& h, const Text& t) { h.put((long long)nk_utf_len(t.p, t.len)); }},
      {"nk_utf_at", "text", false, false,
       [](TextHarness& h, const Text& t) {
         // The first glyph, one a little further on, and an index far past the end of a short
         // text. The outputs start at 7 each time, so that an index that is not found shows
         // whether they were left alone.
         for (int index : {0, 2, 100000}) {
           nk_rune r = 7;
           int glyph_len = 7;
           const char* at = nk_utf_at(t.p, t.len, index, &r, &glyph_len);
           h.put(at ? (long long)(at - t.p) : -1LL);
           h.put((long long)r);
           h.put((long long)glyph_len);
         }
       }},
  };
  return table;
}

// The families whose texts and bytes the table covers: strings, buffers,
// memory, the editor, the string helpers and UTF-8.
bool text_family(const std::string& name) {
  // Compared as prefixes, so "nk_str" covers the string object as well as helpers like nk_strlen
  // and nk_strtod. The test below asks for a row only for names that match; other functions with a
  // text are left to the table of numbers.
  for (const char* f : {"nk_str", "nk_buffer_", "nk_memcopy", "nk_murmur_hash", "nk_textedit_", "nk_utf_"})
    if (name.compare(0, strlen(f), f) == 0) return true;
  return false;
}

TEST(EdgeValues, EveryStringBufferAndEditorTextHasARow) {
  std::ifstream f(KLVR_SOURCE_DIR "/gui/nk.h");
  ASSERT_TRUE(f) << "the header";
  std::stringstream text;
  text << f.rdbuf();
  const std::vector<std::string> header = text_functions_of_header(text.str());
  // A set, as a function with two rows should count once. The names are compared without the
  // parameter, so a row for one of several texts is enough to satisfy this check.
  std::set<std::string> rowed;
  for (const TextRow& r : text_rows()) rowed.insert(r.name);
  // Counts the functions that the family test let through. If it stayed 0, the loop would have
  // checked nothing, which the expectation after it reports.
  int family = 0;
  for (const std::string& name : header) {
    if (!text_family(name)) continue;
    ++family;
    EXPECT_TRUE(rowed.count(name)) << name << " takes a text or bytes and has no text row";
  }
  EXPECT_GT(family, 0);
  // The reverse check: each row's name must still be among the header's functions that take a
  // text, so a renamed or removed function does not leave its row behind.
  for (const std::string& name : rowed)
    EXPECT_TRUE(std::find(header.begin(), header.end(), name) != header.end())
        << name << ": no such function with a text in the header";
}

// Each text row with each class in a child of its own: a call that dies,
// hangs, trips a sanitizer or takes longer than the budget fails, and so does
// one whose text from the object's own bytes leaves something else than a
// copy of those bytes does.
TEST(EdgeValues, EveryTextAndPatternClass) {
  // A job is a row with one class of text, so a crash in one class does not keep the others of the
  // same row from running. The pointers refer to the static table and stay valid in the loops
  // below.
  std::vector<std::pair<const TextRow*, int>> jobs;
  for (const TextRow& row : text_rows()) {
    if (const char* only = getenv("KLVR_EDGE_ROW"); only && strcmp(only, row.name) != 0) continue;
    for (int cls = 0; cls < kTxtCount; ++cls) {
      // The copy of the object's own bytes gets no job of its own: it is the reference that the
      // own bytes are compared with. Own bytes are tried only for rows that declare them possible.
      if (cls == kTxtCopyOfSelf || (cls == kTxtSelf && !row.has_self)) continue;
      // The two pattern classes make sense only for a parameter that is read as a pattern; as
      // plain text they would be one more ordinary string.
      if ((cls == kPatBacktrack || cls == kPatDeep) && !row.pattern) continue;
      // A row gives a reason in no_large when the work grows faster than the length, as typing
      // does glyph by glyph; such a row skips the large text and keeps the other classes.
      if (cls == kTxtLarge && row.no_large) continue;
      jobs.push_back({&row, cls});
    }
  }
  const std::vector<gui_test::ChildResult> results = gui_test::run_in_children(
      jobs.size(), gui_test::kParallelChildren,
      [&](size_t j, gui_test::ChildOut& out) { run_text_row(*jobs[j].first, out, jobs[j].second); });
  for (size_t j = 0; j < jobs.size(); ++j) {
    {
      const TextRow& row = *jobs[j].first;
      const int cls = jobs[j].second;
      const gui_test::ChildResult& res = results[j];
      const std::string what = std::string(row.name) + " " + row.param + " = " + text_cls_name(cls);
      std::string last;
      for (const std::string& l : res.lines) {
        if (l.compare(0, 2, "B ") == 0) last = l.substr(2);
        // A D line says that the object ended up different after its own bytes were passed than
        // after a copy of them. The text alone should decide the outcome, not where it is stored.
        if (l.compare(0, 2, "D ") == 0)
          ADD_FAILURE() << what << ": left something else than a copy of the same bytes does";
        if (l.compare(0, 2, "S ") == 0)
          ADD_FAILURE() << what << ": took " << l.substr(l.rfind(' ') + 1)
                        << " ms of processor time (the fastest of three), over the budget of " << kCallBudgetMs
                        << " ms";
      }
      // The last call that was announced is named in brackets, followed by the way the child
      // ended.
      if (!res.finished) ADD_FAILURE() << what << " (" << last << "): " << res.fault;
    }
  }
}

}  // namespace
}  // namespace edge_harness
