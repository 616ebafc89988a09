// The edge-value harness's runner: the fixtures, what a call left behind,
// the classes of each row's calls, and the reading of the header.
#include "edge_harness.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "gui_frame.h"

namespace edge_harness {

namespace {

// The output of the row now running. run_row sets it on entry and clears it at the end, because
// the library's callbacks have no parameter through which callback_fault could be given it. While
// it is null, a fault still ends the process but writes no F line.
gui_test::ChildOut* g_out = nullptr;

// A broken contract of the library towards its caller's callbacks: the run
// of the row ends here, named.
[[noreturn]] void callback_fault(const char* what) {
  if (g_out) g_out->line(std::string("F ") + what);
  // _exit leaves at once, without destructors, exit handlers or a return into the library, whose
  // call is still half done at this point.
  _exit(3);
}

// The font a host supplies: 7 units a byte, 14 high. It reads every byte it
// is asked to measure, so a length past the text shows under the address
// sanitizer, and it takes no negative length.
float font_width(nk_handle, float, const char* text, int len) {
  if (len < 0) callback_fault("the font was asked for the width of a negative length");
  if (len > 0 && !text) callback_fault("the font was asked for the width of no text");
  // The sum exists to make the loop read each byte. It is unsigned, so it may wrap on a long text
  // without undefined behaviour.
  unsigned sum = 0;
  for (int i = 0; i < len; ++i) sum += (unsigned char)text[i];
  (void)sum;
  // The width counts bytes, not runes: "abc" is 21 wide, and a single rune of two bytes is 14
  // wide.
  return 7.0f * (float)len;
}
// Each rune gets the same glyph, covering the whole texture. Its advance of 7 agrees with what
// font_width gives for one byte.
void font_glyph(nk_handle, float height, struct nk_user_font_glyph* g, nk_rune, nk_rune) {
  if (!g) callback_fault("the font was asked for a glyph without a place to put it");
  g->uv[0] = nk_vec2(0, 0);
  g->uv[1] = nk_vec2(1, 1);
  g->offset = nk_vec2(0, 0);
  g->width = 7;
  g->height = height;
  g->xadvance = 7;
}

// A host's allocator: it refuses what no host could give (and what the
// address sanitizer would stop the program for asking). A new block holds
// one byte throughout, so what nobody wrote compares equal from call to call.
void* alloc_limited(nk_handle, void* old, nk_size size) {
  (void)old;
  // The limit is 2^28 bytes: a request of exactly 268435456 still goes to malloc, one byte more
  // returns null. The old block is neither copied nor freed here.
  void* p = size > ((nk_size)1 << 28) ? nullptr : malloc((size_t)size);
  if (p) memset(p, 0xA5, (size_t)size);
  return p;
}
void free_limited(nk_handle, void* p) { free(p); }
}  // namespace

// The allocator carries no state, so each object can be given its own copy. It stands outside the
// unnamed namespace and serves both harness classes of this file.
nk_allocator host_allocator() {
  nk_allocator a;
  a.userdata = nk_handle_ptr(nullptr);
  a.alloc = alloc_limited;
  a.free = free_limited;
  return a;
}

namespace {
nk_allocator allocator() { return host_allocator(); }

// Appending what was left behind.
void put_f(std::string& o, float v) {
  // The bits are written instead of a decimal number, so 0 and -0, or two different NaNs, do not
  // read alike. 1.0f becomes "3f800000 ".
  uint32_t b;
  memcpy(&b, &v, 4);
  char t[16];
  snprintf(t, sizeof t, "%08x ", (unsigned)b);
  o += t;
}
void put_i(std::string& o, long long v) {
  // The space after each number keeps neighbours apart: 1 then 23 must not give the same text as
  // 12 then 3.
  o += std::to_string(v);
  o += ' ';
}
void put_r(std::string& o, struct nk_rect r) {
  put_f(o, r.x);
  put_f(o, r.y);
  put_f(o, r.w);
  put_f(o, r.h);
}
void put_v(std::string& o, struct nk_vec2 v) {
  put_f(o, v.x);
  put_f(o, v.y);
}
void put_b(std::string& o, const void* p, size_t n) {
  static const char* hex = "0123456789abcdef";
  const unsigned char* c = (const unsigned char*)p;
  // The high half of a byte comes first, so 0xA5 gives "a5". With n at zero the loop reads nothing
  // and just the separating space is added.
  for (size_t i = 0; i < n; ++i) {
    o += hex[c[i] >> 4];
    o += hex[c[i] & 15];
  }
  o += ' ';
}

// The block's address is left out on purpose: it may differ between two calls that did the same,
// and run_row compares these texts for equality.
void put_buffer(std::string& o, const nk_buffer* b) {
  put_i(o, b->type);
  put_i(o, (long long)b->memory.size);
  put_i(o, (long long)b->allocated);
  put_i(o, (long long)b->needed);
  put_i(o, (long long)b->calls);
  put_i(o, (long long)b->size);
  put_i(o, b->marker[0].active);
  put_i(o, (long long)b->marker[0].offset);
  put_i(o, b->marker[1].active);
  put_i(o, (long long)b->marker[1].offset);
  // The front part ends at allocated and the back part starts at size; the gap between them is not
  // printed. With a block of 64, allocated 10 and size 56, bytes 0 to 9 and 56 to 63 come out. The
  // comparisons keep counters that contradict each other from leading to a read outside the block.
  if (b->memory.ptr && b->allocated <= b->size && b->size <= b->memory.size) {
    put_b(o, b->memory.ptr, (size_t)b->allocated);
    put_b(o, (const char*)b->memory.ptr + b->size, (size_t)(b->memory.size - b->size));
  }
}

void put_panel(std::string& o, const nk_panel* p) {
  put_i(o, p->type);
  put_i(o, p->flags);
  put_r(o, p->bounds);
  put_f(o, p->at_x);
  put_f(o, p->at_y);
  put_f(o, p->max_x);
  put_f(o, p->footer_height);
  put_f(o, p->header_height);
  put_f(o, p->border);
  put_i(o, p->has_scrolling);
  put_r(o, p->clip);
  const nk_row_layout& r = p->row;
  put_i(o, r.type);
  put_i(o, r.index);
  put_f(o, r.height);
  put_f(o, r.min_height);
  put_i(o, r.columns);
  put_f(o, r.item_width);
  put_f(o, r.item_height);
  put_f(o, r.item_offset);
  put_f(o, r.filled);
  put_r(o, r.item);
  put_i(o, r.tree_depth);
  // The offsets are pointers to the scroll values, so the value behind them is printed, and a
  // panel without one prints nothing in its place.
  if (p->offset_x) put_i(o, *p->offset_x);
  if (p->offset_y) put_i(o, *p->offset_y);
  put_i(o, p->chart.slot);
  // The index stays below both the slot number the panel holds and the size of the array, so a
  // slot number that is too large shows in the line above without being followed.
  for (int i = 0; i < NK_CHART_MAX_SLOT && i < p->chart.slot; ++i) {
    const nk_chart_slot& s = p->chart.slots[i];
    put_f(o, s.min);
    put_f(o, s.max);
    put_f(o, s.range);
    put_i(o, s.count);
    put_i(o, s.index);
    put_v(o, s.last);
  }
}

void put_window(std::string& o, const nk_window* w) {
  o += w->name_string;
  o += ' ';
  put_i(o, w->flags);
  put_r(o, w->bounds);
  put_i(o, w->scrollbar.x);
  put_i(o, w->scrollbar.y);
  const nk_property_state& p = w->property;
  put_i(o, p.active);
  put_i(o, p.state);
  put_i(o, p.length);
  // The text is the property's only while it is edited (a drag starts with
  // bytes that were never set).
  if (p.state == NK_PROPERTY_EDIT && p.length > 0 && p.length <= NK_MAX_NUMBER_BUFFER)
    put_b(o, p.buffer, (size_t)p.length);
  put_i(o, p.cursor);
  put_i(o, p.select_start);
  put_i(o, p.select_end);
  const nk_edit_state& e = w->edit;
  put_i(o, e.active);
  put_i(o, e.cursor);
  put_i(o, e.sel_start);
  put_i(o, e.sel_end);
  put_i(o, e.scrollbar.x);
  put_i(o, e.scrollbar.y);
  put_i(o, e.mode);
  put_i(o, w->popup.active);
  // A popup adds two more entries when its window exists, so its mere presence also changes the
  // text.
  if (w->popup.win) {
    put_i(o, w->popup.win->flags);
    put_r(o, w->popup.win->bounds);
  }
}

void put_input(std::string& o, const nk_input* in) {
  const nk_mouse& m = in->mouse;
  put_v(o, m.pos);
  put_v(o, m.prev);
  put_v(o, m.delta);
  put_v(o, m.scroll_delta);
  put_i(o, m.grab);
  put_i(o, m.grabbed);
  put_i(o, m.ungrab);
  for (const nk_mouse_button& b : m.buttons) {
    put_i(o, b.down);
    put_i(o, b.clicked);
    put_v(o, b.clicked_pos);
    put_v(o, b.press_pos);
  }
  for (const nk_key& k : in->keyboard.keys) {
    put_i(o, k.down);
    put_i(o, k.clicked);
  }
  // The raw length goes out first, whatever it is. The bytes follow just when it lies within 1 and
  // NK_INPUT_MAX, so a wrong length is visible without being used to read.
  put_i(o, in->keyboard.text_len);
  if (in->keyboard.text_len > 0 && in->keyboard.text_len <= NK_INPUT_MAX)
    put_b(o, in->keyboard.text, (size_t)in->keyboard.text_len);
}

void put_edit(std::string& o, const nk_text_edit* e) {
  // The length in runes comes first and the byte counts follow from the buffer, so the two can be
  // seen to drift apart.
  put_i(o, e->string.len);
  put_buffer(o, &e->string.buffer);
  put_i(o, e->cursor);
  put_i(o, e->select_start);
  put_i(o, e->select_end);
  put_i(o, e->mode);
  put_i(o, e->single_line);
  put_i(o, e->has_preferred_x);
  put_f(o, e->preferred_x);
  put_i(o, e->undo.undo_point);
  put_i(o, e->undo.redo_point);
  put_i(o, e->undo.undo_char_point);
  put_i(o, e->undo.redo_char_point);
}

// What reaches the renderer: every index names a vertex that was written.
void check_indices(const unsigned char* elements, size_t element_bytes, size_t vertex_bytes, size_t vertex_size) {
  // 80 bytes of vertices at 20 bytes each make 4 vertices: indices 0 to 3 pass and 4 is a fault. A
  // vertex size of zero counts as no vertices, so any index then is a fault.
  const size_t vertices = vertex_size ? vertex_bytes / vertex_size : 0;
  for (size_t at = 0; at + 2 <= element_bytes; at += 2) {
    nk_draw_index i;
    // The copy takes 2 bytes, which relies on nk_draw_index being a 16-bit type, as does the
    // loop's step. A build with wider indices would have to change both.
    memcpy(&i, elements + at, 2);
    if ((size_t)i >= vertices) callback_fault("an index past the vertices written reached the renderer");
  }
}

// These are 524288 bytes for vertices and 131072 for elements, the latter room for 65536 indices.
// They are reused by each conversion and not cleared; put_converted prints just the allocated
// part, so older bytes do not show.
alignas(8) unsigned char g_vertices[0x80000];
alignas(8) unsigned char g_elements[0x20000];

// The frame's records and their conversion into the renderer's blocks.
void put_converted(std::string& o, nk_context* ctx, nk_buffer* cmds) {
  int n = 0;
  // The count n bounds the walk at 100000 records, so a chain that runs in a circle still ends.
  for (const nk_command* c = nk__begin(ctx); c && n < 100000; c = nk__next(ctx, c), ++n) {
    put_i(o, c->type);
    if (c->type == NK_COMMAND_TEXT) {
      const nk_command_text* t = (const nk_command_text*)c;
      put_i(o, t->length);
      if (t->length > 0 && t->length < (1 << 16)) put_b(o, t->string, (size_t)t->length);
    }
  }
  nk_buffer vbuf, ebuf;
  nk_buffer_init_fixed(&vbuf, g_vertices, sizeof g_vertices);
  nk_buffer_init_fixed(&ebuf, g_elements, sizeof g_elements);
  const nk_convert_config cfg = gui_test::sdl_config();
  // The result of the conversion is part of the text, so a call that makes it fail, for instance
  // because a fixed block is full, differs from one that does not.
  put_i(o, nk_convert(ctx, cmds, &vbuf, &ebuf, &cfg));
  // The indices are checked before anything of the two blocks is printed; a bad index ends the
  // process here.
  check_indices(g_elements, (size_t)ebuf.allocated, (size_t)vbuf.allocated, (size_t)cfg.vertex_size);
  put_b(o, g_vertices, (size_t)vbuf.allocated);
  put_b(o, g_elements, (size_t)ebuf.allocated);
  for (const nk_draw_command* c = nk__draw_begin(ctx, cmds); c; c = nk__draw_next(c, cmds, ctx)) {
    put_i(o, c->elem_count);
    put_r(o, c->clip_rect);
    put_i(o, c->texture.id);
  }
  // The draw list forgets the two blocks here, before they go.
  nk_draw_list_clear(&ctx->draw_list);
}

const nk_flags kWindowFlags = NK_WINDOW_BORDER | NK_WINDOW_MOVABLE | NK_WINDOW_SCALABLE | NK_WINDOW_TITLE |
                              NK_WINDOW_CLOSABLE | NK_WINDOW_MINIMIZABLE;

// The widgets that read the input of the kInput rows.
void input_readers(std::string& o, nk_context* ctx) {
  nk_button_label(ctx, "b");
  float v = 0.5f;
  nk_slider_float(ctx, 0, &v, 1, 0.1f);
  // The group stands in a row 30 high and holds eight rows of 20, so its content overflows and a
  // wheel movement has something to scroll.
  if (nk_group_begin(ctx, "G", NK_WINDOW_BORDER)) {
    nk_layout_row_dynamic(ctx, 20, 1);
    for (int i = 0; i < 8; ++i) nk_label(ctx, "row", NK_TEXT_LEFT);
    nk_group_end(ctx);
  }
  char text[16] = "abc";
  int len = 3;
  // The capacity is 16 bytes with 3 in use, which leaves room for typed text from the row's input
  // calls.
  nk_edit_string(ctx, NK_EDIT_FIELD, text, &len, 16, nk_filter_default);
  int pv = 3;
  nk_property_int(ctx, "#p", 0, &pv, 10, 1, 1);
  // With the three rows of 30 above, these twelve make 450, more than the window's height of 400,
  // so the window itself can scroll too.
  nk_layout_row_dynamic(ctx, 30, 1);
  for (int i = 0; i < 12; ++i) nk_label(ctx, "line", NK_TEXT_LEFT);
  // A tooltip is placed at the pointer.
  nk_tooltip(ctx, "tip");
  put_f(o, v);
  put_i(o, len);
  // The length comes back from the library, so it is held against the array's size before it is
  // used; a length outside 1 to 16 prints no bytes.
  put_b(o, text, (size_t)(len > 0 && len <= 16 ? len : 0));
  put_i(o, pv);
}

}  // namespace

// The objects a row may ask for. Each is built at its first request and has a flag that says so;
// fingerprint_objects and the destructor go by these flags. The draw list works in the buffers and
// blocks held beside it, so they must stay in place as long as it is in use.
struct Harness::Objects {
  bool has_list = false, has_buf = false, has_str = false, has_edit = false, has_atlas = false;
  nk_draw_list list;
  nk_buffer list_cmds, list_vertices, list_elements;
  nk_convert_config list_config;
  std::vector<unsigned char> list_vblock, list_eblock;
  nk_buffer buf;
  nk_str str;
  nk_text_edit edit;
  nk_font_atlas atlas;
};

static Harness::Objects& objects_of(Harness& h) {
  // The empty parentheses matter: they set the library's plain C structs to zero before any of
  // their init functions has run. Harness's destructor deletes the object.
  if (!h.objects) h.objects = new Harness::Objects();
  return *h.objects;
}

const nk_user_font* Harness::font() {
  // The font is static because a context keeps using its address after nk_init returns.
  static nk_user_font f = {{nullptr}, 14.0f, font_width, font_glyph, {nullptr}};
  f.texture = nk_handle_id(7);
  return &f;
}

nk_command_buffer* Harness::canvas() {
  // Three cases give null: the refusal probe, a row without a context, and a context with no
  // window open, as for kContext rows.
  if (probe || !live || !live->current) return nullptr;
  return &live->current->buffer;
}
// Here too the result may be null outside the probe, when the context has no current window.
nk_window* Harness::win() { return probe || !live ? nullptr : live->current; }

nk_draw_list* Harness::list_live() {
  Objects& ob = objects_of(*this);
  if (!ob.has_list) {
    ob.has_list = true;
    nk_allocator a = allocator();
    nk_buffer_init(&ob.list_cmds, &a, 4096);
    // The blocks are sized once and must not be resized afterwards: the two fixed buffers keep the
    // address data() gives here, and a vector that grows would move away from under them. They
    // hold 65536 bytes of vertices and 16384 bytes of elements.
    ob.list_vblock.assign(0x10000, 0);
    ob.list_eblock.assign(0x4000, 0);
    nk_buffer_init_fixed(&ob.list_vertices, ob.list_vblock.data(), ob.list_vblock.size());
    nk_buffer_init_fixed(&ob.list_elements, ob.list_eblock.data(), ob.list_eblock.size());
    ob.list_config = gui_test::sdl_config();
    nk_draw_list_init(&ob.list);
    // Setup comes after init and after the three buffers are ready, since from here on the list
    // writes into them.
    nk_draw_list_setup(&ob.list, &ob.list_config, &ob.list_cmds, &ob.list_vertices, &ob.list_elements,
                       NK_ANTI_ALIASING_ON, NK_ANTI_ALIASING_ON);
  }
  return &ob.list;
}
nk_draw_list* Harness::list() {
  // The list is built even when the probe is to get null. The probe's fingerprint then shows the
  // untouched object, and that is what a refused call on the real object must equal for run_row to
  // label it R. Returning early would make the two texts differ in every case. The other accessors
  // that hand out null follow the same order.
  nk_draw_list* l = list_live();
  return probe ? nullptr : l;
}

nk_buffer* Harness::buf() {
  Objects& ob = objects_of(*this);
  if (!ob.has_buf) {
    ob.has_buf = true;
    nk_allocator a = allocator();
    nk_buffer_init(&ob.buf, &a, 64);
    // Something is taken from both ends, 10 bytes at the front and 8 aligned bytes at the back, so
    // a call can disturb either part and put_buffer will show it.
    nk_buffer_alloc(&ob.buf, NK_BUFFER_FRONT, 10, 1);
    nk_buffer_alloc(&ob.buf, NK_BUFFER_BACK, 8, 8);
  }
  return probe ? nullptr : &ob.buf;
}

nk_str* Harness::str() {
  Objects& ob = objects_of(*this);
  if (!ob.has_str) {
    ob.has_str = true;
    nk_allocator a = allocator();
    nk_str_init(&ob.str, &a, 32);
    nk_str_append_str_char(&ob.str, "h\xC3\xA9llo");  // five runes, six bytes
  }
  return probe ? nullptr : &ob.str;
}

nk_text_edit* Harness::edit_live() {
  Objects& ob = objects_of(*this);
  if (!ob.has_edit) {
    ob.has_edit = true;
    nk_allocator a = allocator();
    nk_textedit_init(&ob.edit, &a, 64);
    // This is eleven runes in twelve bytes and two lines, so byte positions and rune positions
    // differ after the "w".
    nk_str_append_str_char(&ob.edit.string, "hello\nw\xC3\xB6rld");
    // The cursor stands between "hel" and "lo", with text on both sides of it, and insert mode
    // lets text calls change the string.
    ob.edit.cursor = 3;
    ob.edit.mode = NK_TEXT_EDIT_MODE_INSERT;
  }
  return &ob.edit;
}
nk_text_edit* Harness::edit() {
  nk_text_edit* e = edit_live();
  return probe ? nullptr : e;
}

nk_font_atlas* Harness::atlas() {
  Objects& ob = objects_of(*this);
  if (!ob.has_atlas) {
    ob.has_atlas = true;
    nk_allocator a = allocator();
    nk_font_atlas_init(&ob.atlas, &a);
    // The atlas is begun but has no font yet, so a row's call is the one that adds the first.
    nk_font_atlas_begin(&ob.atlas);
  }
  return probe ? nullptr : &ob.atlas;
}

// One baked font serves all harnesses of the process, because baking is slow beside a single call.
// It is built before the probe check, so the cost falls on the first call that asks, be it the
// probe. Its state is not part of any fingerprint and is not freed here.
nk_font* Harness::baked() {
  static nk_font_atlas atlas;
  static nk_font* font = nullptr;
  if (!font) {
    nk_font_atlas_init_default(&atlas);
    nk_font_atlas_begin(&atlas);
    // The order is fixed by the library: fonts are added between begin and bake, and end follows
    // the bake.
    font = nk_font_atlas_add_default(&atlas, 13.0f, nullptr);
    int w = 0, h = 0;
    nk_font_atlas_bake(&atlas, &w, &h, NK_FONT_ATLAS_ALPHA8);
    nk_font_atlas_end(&atlas, nk_handle_id(5), nullptr);
  }
  return probe ? nullptr : font;
}

void Harness::put(long long v) { put_i(out, v); }
void Harness::put(double v) {
  uint64_t b;
  // As with put_f, the bits are written: 1.0 gives "3ff0000000000000 ".
  memcpy(&b, &v, 8);
  char t[24];
  snprintf(t, sizeof t, "%016llx ", (unsigned long long)b);
  out += t;
}
void Harness::put_vec(struct nk_vec2 v) { put_v(out, v); }
void Harness::put_rect(struct nk_rect r) { put_r(out, r); }
void Harness::put_bytes(const void* p, size_t n) { put_b(out, p, n); }

std::string Harness::fingerprint_objects() {
  std::string o;
  // A row that asked for no object adds nothing. Otherwise each object's part starts with its
  // name, so the parts cannot be mistaken for one another.
  if (!objects) return o;
  Objects& ob = *objects;
  if (ob.has_list) {
    const nk_draw_list& l = ob.list;
    o += "list ";
    put_r(o, l.clip_rect);
    put_i(o, l.vertex_count);
    put_i(o, l.element_count);
    put_i(o, l.cmd_count);
    put_i(o, l.path_count);
    put_b(o, ob.list_vblock.data(), (size_t)ob.list_vertices.allocated);
    put_b(o, ob.list_eblock.data(), (size_t)ob.list_elements.allocated);
    for (const nk_draw_command* c = nk__draw_list_begin(&l, &ob.list_cmds); c;
         c = nk__draw_list_next(c, &ob.list_cmds, &l)) {
      put_i(o, c->elem_count);
      put_r(o, c->clip_rect);
      put_i(o, c->texture.id);
    }
    // Path points are pairs of floats, 8 bytes each, lying in the command buffer. With an offset
    // of 16 and 3 points, the buffer must have at least 40 bytes allocated before they are read.
    if (l.path_count && (nk_size)l.path_offset + (nk_size)l.path_count * 8 <= ob.list_cmds.allocated)
      put_b(o, (const char*)ob.list_cmds.memory.ptr + l.path_offset, (size_t)l.path_count * 8);
  }
  if (ob.has_buf) {
    o += "buf ";
    put_buffer(o, &ob.buf);
  }
  if (ob.has_str) {
    o += "str ";
    put_i(o, ob.str.len);
    put_buffer(o, &ob.str.buffer);
  }
  if (ob.has_edit) {
    o += "edit ";
    put_edit(o, &ob.edit);
  }
  if (ob.has_atlas) {
    o += "atlas ";
    // Just counts and sizes are taken from the atlas; its members that are pointers would not
    // compare from run to run.
    put_i(o, ob.atlas.font_num);
    put_i(o, ob.atlas.tex_width);
    put_i(o, ob.atlas.tex_height);
    put_i(o, ob.atlas.glyph_count);
  }
  return o;
}

Harness::~Harness() {
  if (!objects) return;
  Objects& ob = *objects;
  if (ob.has_list) {
    // The list lets go of its buffers before the command buffer is freed. The vertex and element
    // buffers need no free of their own: their memory belongs to the vectors, which go with
    // objects.
    nk_draw_list_clear(&ob.list);
    nk_buffer_free(&ob.list_cmds);
  }
  if (ob.has_buf) nk_buffer_free(&ob.buf);
  if (ob.has_str) nk_str_free(&ob.str);
  if (ob.has_edit) nk_textedit_free(&ob.edit);
  if (ob.has_atlas) nk_font_atlas_clear(&ob.atlas);
  delete objects;
}

// Runs the row's call once in a fresh world and returns all it left behind as one text. Nothing is
// shared with the call before except the static fonts and conversion blocks, so two equal texts
// mean that the same visible things happened.
std::string run_call(const Row& row, const Args& a, bool probe) {
  Harness h;
  h.probe = probe;
  // These fixtures need no context, so live stays unset and canvas() and win() give null.
  if (row.fixture == kPure || row.fixture == kObject) {
    row.call(h, a);
    return h.out + "|" + h.fingerprint_objects();
  }
  nk_context* ctx = new nk_context();
  nk_allocator al = allocator();
  nk_init(ctx, &al, Harness::font());
  h.live = ctx;
  nk_buffer cmds;
  nk_buffer_init(&cmds, &al, 4096);
  std::string o;
  // Two frames run, with the row's call made in each, because what the first leaves in a window,
  // such as a scroll position or an active edit, may take effect in the second.
  for (int frame = 0; frame < 2; ++frame) {
    nk_input_begin(ctx);
    // The pointer at 60, 60 lies inside the window opened below, which spans 10 to 310 across and
    // 10 to 410 down.
    nk_input_motion(ctx, 60, 60);
    // An input call belongs between nk_input_begin and nk_input_end; outside the pair it would not
    // count towards this frame.
    if (row.fixture == kInput) row.call(h, a);
    nk_input_end(ctx);
    if (row.fixture == kContext) row.call(h, a);
    if (row.fixture == kFrame || row.fixture == kInput) {
      if (nk_begin(ctx, "W", nk_rect(10, 10, 300, 400), kWindowFlags)) {
        nk_layout_row_dynamic(ctx, 30, 2);
        if (row.fixture == kFrame) {
          row.call(h, a);
          // The call may have closed the window or its layout, hence the two checks. The panel is
          // printed before nk_end, which finishes the window and ends its time as the current one.
          if (ctx->current && ctx->current->layout) put_panel(o, ctx->current->layout);
        } else {
          input_readers(o, ctx);
        }
      }
      // nk_end must follow nk_begin even when that returned false, so it stands outside the
      // condition.
      nk_end(ctx);
    }
    for (const nk_window* w = ctx->begin; w; w = w->next) put_window(o, w);
    put_input(o, &ctx->input);
    put_i(o, ctx->last_widget_state);
    // The conversion needs the frame's records and so has to come before nk_clear, which drops
    // them.
    put_converted(o, ctx, &cmds);
    nk_clear(ctx);
    o += "| ";
  }
  // The values the row put out itself come after the traces of both frames, and hold those of both
  // calls in turn.
  o += h.out;
  o += h.fingerprint_objects();
  nk_buffer_free(&cmds);
  nk_free(ctx);
  delete ctx;
  return o;
}

namespace {

struct CallId {
  int param, field, cls;
};

// All parameters take their defaults except one field of one parameter, so a difference from the
// in-range run comes from that value alone. varied records which parameter it was.
Args with_leaf(const Row& row, int param, int field, const Leaf& v) {
  Args a;
  for (const Param& p : row.params) a.p.push_back(p.def);
  a.p[(size_t)param][(size_t)field] = v;
  a.varied = param;
  return a;
}

double thread_cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // Seconds and nanoseconds are both brought to milliseconds: 2 s and 500000 ns give 2000.5.
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// One call, timed by the processor time it takes (what a loaded machine
// does not stretch): over the budget it runs twice more, and the fastest of
// the three counts. A call still over it is reported, "S <call> <ms>".
std::string timed_call(const Row& row, const Args& args, bool probe, const std::string& what,
                       gui_test::ChildOut& out) {
  // The B line goes out before the call, so if the call ends the process, the last B line names
  // the one responsible.
  out.line("B " + what);
  out.rearm();
  double t0 = thread_cpu_ms();
  std::string r = run_call(row, args, probe);
  double best = thread_cpu_ms() - t0;
  for (int retry = 0; retry < 2 && best > kCallBudgetMs; ++retry) {
    out.rearm();
    t0 = thread_cpu_ms();
    // The text of a repeated run is dropped; the caller gets that of the first run, and the
    // repeats serve the clock alone.
    run_call(row, args, probe);
    best = std::min(best, thread_cpu_ms() - t0);
  }
  if (best > kCallBudgetMs) out.line("S " + what + " " + std::to_string((long long)best));
  return r;
}

}  // namespace

// Runs the row with no object, with its defaults, and then with each edge value of each field, one
// at a time. The texts are then compared to give each class a label: X for excluded, R when the
// call did what it does without its object, C and a value when it acted as if given that value,
// and P for the rest.
void run_row(const Row& row, gui_test::ChildOut& out) {
  g_out = &out;
  Args base;
  for (const Param& p : row.params) base.p.push_back(p.def);
  std::string probe;
  // A pure function takes no object that could be withheld, so it has no probe, and the label R is
  // not open to it.
  if (row.fixture != kPure) {
    probe = timed_call(row, base, true, "the refusal probe", out);
  }
  const std::string in_range = timed_call(row, base, false, "the in-range values", out);
  for (size_t k = 0; k < row.params.size(); ++k) {
    const Param& p = row.params[k];
    const Kind leaf = leaf_kind(p.kind);
    for (int f = 0; f < field_count(p.kind); ++f) {
      std::string what = p.name + (field_count(p.kind) > 1 ? std::string(".") + field_name(p.kind, f) : "");
      std::map<int, std::string> obs;
      for (int c = 0; c < kClsCount; ++c) {
        if (!has_class(leaf, c) || p.excluded.count(c)) continue;
        // An enum whose range ends at its last value has no value past it.
        if (leaf == kEnum && c == kPast && enum_range_top(p.enum_last) == p.enum_last) continue;
        obs[c] = timed_call(row, with_leaf(row, (int)k, f, class_value(p, leaf, c)), false,
                            what + " = " + cls_name(c), out);
      }
      // The row's own bounds are run as values too, each under the text that a clamp label will
      // later show.
      std::vector<std::pair<std::string, std::string>> bounds;
      for (const Leaf& b : p.bounds) {
        bounds.push_back({leaf_text(leaf, b), timed_call(row, with_leaf(row, (int)k, f, b), false,
                                                         what + " = " + leaf_text(leaf, b), out)});
      }
      // The labels need a second pass: a class may match what zero or one did, so all observations
      // must be complete before the first is judged.
      for (int c = 0; c < kClsCount; ++c) {
        if (!has_class(leaf, c)) continue;
        if (leaf == kEnum && c == kPast && enum_range_top(p.enum_last) == p.enum_last) continue;
        std::string label;
        // The exclusion is tested first because an excluded class was not run; asking obs for it
        // would insert an empty text.
        if (p.excluded.count(c)) {
          label = "X";
        } else if (row.fixture != kPure && obs[c] == probe) {
          label = "R";
        } else {
          label = "P";
          // Zero and one are themselves candidates for a clamp, so they are not tested for one.
          if (c != kZero && c != kOne) {
            std::vector<std::pair<std::string, std::string>> candidates = bounds;
            if (obs.count(kZero)) candidates.push_back({"0", obs[kZero]});
            if (obs.count(kOne)) candidates.push_back({"1", obs[kOne]});
            for (const auto& cand : candidates)
              // A value that does what the in-range one does has no effect here: not a clamp.
              if (cand.first != leaf_text(leaf, class_value(p, leaf, c)) && cand.second == obs[c] &&
                  cand.second != in_range) {
                // The first match wins, in the order bounds, 0, 1. If a far too large value leaves
                // the same text as the bound 10, and that text is not the in-range one, the label
                // is C10.
                label = "C" + cand.first;
                break;
              }
          }
        }
        // The four parts are parameter, field, class and label. "L 1 0 3 C10" says that class 3 in
        // field 0 of parameter 1 acted like 10.
        out.line("L " + std::to_string(k) + " " + std::to_string(f) + " " + std::to_string(c) + " " + label);
      }
    }
  }
  g_out = nullptr;
}

// Reading the header: comments, preprocessor lines and every braced body go;
// what is left splits at semicolons into declarations.
namespace {
// The header without comments, preprocessor lines and braced bodies, on
// one line.
std::string flatten_header(const std::string& text) {
  std::string s;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (text.compare(i, 2, "/*") == 0) {
      size_t e = text.find("*/", i + 2);
      // A comment that is not closed swallows the rest of the text, so the loop still ends.
      i = e == std::string::npos ? text.size() : e + 2;
    } else if (text[i] == '#' && (i == 0 || text[i - 1] == '\n')) {
      while (i < text.size() && text[i] != '\n') {
        // A backslash skips the character after it. When that is the line end, the loop goes on
        // into the next line, so a macro over several lines disappears as a whole.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        ++i;
      }
    } else {
      s += text[i++];
    }
  }
  std::string flat;
  int depth = 0;
  for (char ch : s) {
    if (ch == '{') {
      ++depth;
    } else if (ch == '}') {
      --depth;
      // The semicolon stands in for the body and ends the declaration: "int nk_f(int a) { return
      // a; }" becomes "int nk_f(int a) ;". Without it the function would run into the next
      // declaration.
      if (depth == 0) flat += ';';
    } else if (depth == 0) {
      flat += ch == '\n' || ch == '\t' ? ' ' : ch;
    }
  }
  return flat;
}

// Each function declaration: its name and its parameters' text.
std::vector<std::pair<std::string, std::vector<std::string>>> declarations_of_flat(const std::string& flat) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  size_t at = 0;
  while (at < flat.size()) {
    size_t semi = flat.find(';', at);
    // The last piece need not end in a semicolon; it then runs to the end of the text.
    if (semi == std::string::npos) semi = flat.size();
    std::string decl = flat.substr(at, semi - at);
    at = semi + 1;
    size_t open = decl.find('(');
    if (open == std::string::npos || decl.find("typedef") != std::string::npos ||
        decl.find("static_assert") != std::string::npos)
      continue;
    size_t name_end = open;
    while (name_end > 0 && decl[name_end - 1] == ' ') --name_end;
    size_t name_begin = name_end;
    // The name is read backwards from the first parenthesis, so return type and export macros need
    // no knowledge: "NK_API int nk_f(" gives nk_f.
    while (name_begin > 0 && (isalnum((unsigned char)decl[name_begin - 1]) || decl[name_begin - 1] == '_'))
      --name_begin;
    std::string name = decl.substr(name_begin, name_end - name_begin);
    if (name.compare(0, 3, "nk_") != 0) continue;
    int d = 0;
    size_t close = open;
    // Counting the depth finds the parenthesis that matches the first one, past those inside a
    // callback parameter.
    for (; close < decl.size(); ++close) {
      if (decl[close] == '(') ++d;
      if (decl[close] == ')' && --d == 0) break;
    }
    std::string args = decl.substr(open + 1, close - open - 1);
    std::vector<std::string> params;
    std::string cur;
    d = 0;
    for (char ch : args) {
      if (ch == '(') ++d;
      if (ch == ')') --d;
      // A comma splits just at depth zero, so "int a, float (*f)(int, int)" gives two parameters
      // and not three.
      if (ch == ',' && d == 0) {
        params.push_back(cur);
        cur.clear();
      } else {
        cur += ch;
      }
    }
    // The last parameter has no comma after it. An empty list therefore gives one empty text,
    // which the readers below have to pass over.
    params.push_back(cur);
    out.push_back({name, params});
  }
  return out;
}
}  // namespace

std::vector<std::pair<std::string, std::vector<std::string>>> declarations_of_header(const std::string& text) {
  return declarations_of_flat(flatten_header(text));
}

std::map<std::string, std::vector<Kind>> numeric_functions_of_header(const std::string& text) {
  const std::string flat = flatten_header(text);
  // A type is read from its words: the base types of the language and of
  // <stdint.h>, the header's own typedefs, and struct, union and enum
  // names. A word the reader does not know makes the type unsupported, so a
  // parameter of a new type fails the completeness test instead of passing
  // unseen.
  static const std::vector<std::pair<std::vector<std::string>, Kind>> base = {
      {{"unsigned", "long", "long", "int"}, kSize},
      {{"unsigned", "long", "long"}, kSize},
      {{"unsigned", "long", "int"}, kSize},
      {{"unsigned", "long"}, kSize},
      {{"unsigned", "short", "int"}, kU16},
      {{"unsigned", "short"}, kU16},
      {{"unsigned", "char"}, kU8},
      {{"unsigned", "int"}, kUint},
      {{"unsigned"}, kUint},
      {{"signed", "long", "long"}, kI64},
      {{"signed", "long"}, kI64},
      {{"signed", "short"}, kI16},
      {{"signed", "char"}, kI8},
      {{"signed", "int"}, kInt},
      {{"signed"}, kInt},
      {{"long", "long", "int"}, kI64},
      {{"long", "long"}, kI64},
      {{"long", "int"}, kI64},
      {{"long", "double"}, kUnsupported},
      {{"long"}, kI64},
      {{"short", "int"}, kI16},
      {{"short"}, kI16},
      {{"int"}, kInt},
      {{"char"}, kChar},
      {{"float"}, kFloat},
      {{"double"}, kDouble},
      {{"bool"}, kUnsupported},
      {{"_Bool"}, kUnsupported},
      {{"wchar_t"}, kUnsupported},
      {{"int8_t"}, kI8},
      {{"uint8_t"}, kU8},
      {{"int16_t"}, kI16},
      {{"uint16_t"}, kU16},
      {{"int32_t"}, kInt},
      {{"uint32_t"}, kUint},
      {{"int64_t"}, kI64},
      {{"uint64_t"}, kSize},
      {{"size_t"}, kSize},
      {{"ptrdiff_t"}, kI64},
      {{"intptr_t"}, kI64},
      {{"uintptr_t"}, kSize},
  };
  // By-value structs: those of numbers are composites; the rest hold a
  // handle (a pointer or an id), a style or a callback.
  static const std::map<std::string, Kind> records = {
      {"struct nk_rect", kRect},   {"struct nk_vec2", kVec2},   {"struct nk_colorf", kColorf},
      {"struct nk_color", kColor}, {"struct nk_vec2i", kVec2i}, {"struct nk_recti", kRecti},
      {"union nk_handle", kNone},  {"struct nk_image", kNone},  {"struct nk_style_item", kNone},
  };
  auto words_of = [](const std::string& t) {
    std::vector<std::string> w;
    std::string cur;
    for (char ch : t) {
      if (isalnum((unsigned char)ch) || ch == '_') {
        cur += ch;
      } else {
        if (!cur.empty()) w.push_back(cur);
        cur.clear();
        // An ampersand is kept as a word of its own, which kind_of_words then drops. Stars and
        // brackets vanish here, so callers must sort out pointers and arrays before they ask for a
        // kind.
        if (ch == '&') w.push_back("&");
      }
    }
    if (!cur.empty()) w.push_back(cur);
    return w;
  };
  // The map is filled in the header's order and read by the lambda below through a reference, so a
  // typedef can build on those before it.
  std::map<std::string, Kind> typedefs;
  // The kind of a parameter's words, the parameter's name (if any) last.
  auto kind_of_words = [&](std::vector<std::string> w) -> Kind {
    std::vector<std::string> t;
    for (const std::string& x : w)
      if (x != "const" && x != "volatile" && x != "&" && x != "register") t.push_back(x);
    if (t.empty()) return kUnsupported;
    if (t[0] == "struct" || t[0] == "union" || t[0] == "enum") {
      // Two words are a tag without a parameter name, three have one: "struct nk_rect" and "struct
      // nk_rect r".
      if (t.size() < 2 || t.size() > 3) return kUnsupported;
      if (t[0] == "enum") return kEnum;
      auto it = records.find(t[0] + " " + t[1]);
      return it == records.end() ? kUnsupported : it->second;
    }
    // The first row that fits decides, so longer spellings must stand before their beginnings. If
    // "unsigned" came first, "unsigned long n" would leave two words over and count as
    // unsupported.
    for (const auto& [words, kind] : base) {
      if (t.size() < words.size() || !std::equal(words.begin(), words.end(), t.begin())) continue;
      // One word may be left over, the parameter's name: in "unsigned int flags" that is "flags".
      // More than one means a type that was not understood.
      return t.size() - words.size() <= 1 ? kind : kUnsupported;
    }
    auto it = typedefs.find(t[0]);
    if (it != typedefs.end() && t.size() <= 2) return it->second;
    return kUnsupported;
  };
  // The header's typedefs, in their order: pointers, arrays and callbacks
  // are not numbers.
  {
    size_t at = 0;
    while (at < flat.size()) {
      size_t semi = flat.find(';', at);
      if (semi == std::string::npos) semi = flat.size();
      std::string decl = flat.substr(at, semi - at);
      at = semi + 1;
      size_t td = decl.find("typedef ");
      if (td == std::string::npos) continue;
      decl = decl.substr(td + 8);
      if (decl.find('(') != std::string::npos) {
        // A callback's name stands after the star: "typedef float (*nk_f)(int)" records nk_f as
        // not a number. A typedef with parentheses but no such star is left unknown, so its use is
        // reported as unsupported.
        size_t star = decl.find("(*");
        if (star == std::string::npos) continue;
        size_t e = decl.find(')', star);
        std::vector<std::string> n = words_of(decl.substr(star + 2, e - star - 2));
        if (!n.empty()) typedefs[n.back()] = kNone;
        continue;
      }
      std::vector<std::string> w = words_of(decl);
      if (w.empty()) continue;
      std::string name = w.back();
      if (decl.find('[') != std::string::npos) {
        // For an array the name is the last word before the bracket, since the last word of the
        // whole would be its size.
        w = words_of(decl.substr(0, decl.find('[')));
        if (!w.empty()) typedefs[w.back()] = kNone;
        continue;
      }
      if (decl.find('*') != std::string::npos) {
        typedefs[name] = kNone;
        continue;
      }
      // The name is taken off and the rest is read as a type: "typedef unsigned int nk_x" looks up
      // "unsigned int" and gives kUint.
      w.pop_back();
      Kind k = kind_of_words(w);
      typedefs[name] = k;
    }
  }
  std::map<std::string, std::vector<Kind>> out;
  for (const auto& [name, params] : declarations_of_flat(flat)) {
    std::vector<Kind> kinds;
    for (std::string p : params) {
      while (!p.empty() && p[0] == ' ') p.erase(0, 1);
      while (!p.empty() && p.back() == ' ') p.pop_back();
      // Pointers, arrays and callbacks are passed over by their punctuation, before words_of would
      // lose it.
      if (p.empty() || p == "void" || p == "..." || p.find_first_of("*[(") != std::string::npos) continue;
      Kind k = kind_of_words(words_of(p));
      // kNone is dropped here but kUnsupported is kept, and that is how an unknown type reaches
      // the caller.
      if (k != kNone) kinds.push_back(k);
    }
    // A function without any such parameter does not appear in the result at all. A name declared
    // twice keeps the kinds of its later declaration.
    if (!kinds.empty()) out[name] = kinds;
  }
  return out;
}

}  // namespace edge_harness

namespace edge_harness {

// The texts lie in literals or static strings, so the pointer stays good for the rest of the
// process. Lengths are in bytes.
Text text_of_class(int cls) {
  static const std::string large = [] {
    // Valid UTF-8 of one, two and three bytes, with spaces and line ends.
    const std::string piece = "ab c\xC3\xA9 d\xE2\x82\xAC\n";
    // The piece is 12 bytes, and whole pieces are added while they fit into 1048576. That makes
    // 87381 pieces or 1048572 bytes, with no rune cut at the end.
    std::string s;
    while (s.size() + piece.size() <= ((size_t)1 << 20)) s += piece;
    return s;
  }();
  Text t;
  t.cls = cls;
  switch (cls) {
    case kTxtOneByte:
      t.p = "x";
      t.len = 1;
      break;
    case kTxtInvalid:
      // A lone continuation byte, a cut two-byte sequence, an overlong zero,
      // a surrogate, a byte never used, a cut four-byte sequence.
      t.p = "\x80" "a\xC3" "b\xC0\x80\xED\xA0\x80\xFF\xF0\x9F\x98";
      // The bytes hold no zero, so strlen counts all 13 of them.
      t.len = (int)strlen(t.p);
      break;
    case kTxtLarge:
      t.p = large.c_str();
      t.len = (int)large.size();
      break;
    case kPatBacktrack: {
      static const std::string pat = [] {
        std::string s;
        // Fourteen stars before a "b" let a matcher that tries each split of a run of "a" repeat
        // its work over and over when no "b" follows.
        for (int i = 0; i < 14; ++i) s += "a*";
        return s + "b";
      }();
      t.p = pat.c_str();
      t.len = (int)pat.size();
      break;
    }
    case kPatDeep: {
      static const std::string pat = [] {
        std::string s;
        // The pattern is 600000 bytes long. A matcher that calls itself once for each star would
        // go 300000 levels deep.
        for (int i = 0; i < 300000; ++i) s += "a*";
        return s;
      }();
      t.p = pat.c_str();
      t.len = (int)pat.size();
      break;
    }
    // Other classes keep the Text's default pointer and length; for the two self classes, own()
    // supplies them from the object under test.
    default: break;
  }
  return t;
}

nk_str* TextHarness::s() {
  if (!has_str) {
    has_str = true;
    nk_allocator a = host_allocator();
    // The six bytes fill the block of six completely, so the next insertion has to find new
    // memory. With kTxtSelf the source then lies in the very block being replaced.
    nk_str_init(&tight_str, &a, 6);
    nk_str_append_text_char(&tight_str, "h\xC3\xA9llo", 6);
  }
  return &tight_str;
}
nk_buffer* TextHarness::b() {
  if (!has_buf) {
    has_buf = true;
    nk_allocator a = host_allocator();
    nk_buffer_init(&tight_buf, &a, 16);
    // Sixteen bytes in a block of sixteen: again nothing is free, and the next push must grow the
    // buffer.
    nk_buffer_push(&tight_buf, NK_BUFFER_FRONT, "0123456789abcdef", 16, 1);
  }
  return &tight_buf;
}
nk_text_edit* TextHarness::e() {
  if (!has_edit) {
    has_edit = true;
    nk_allocator a = host_allocator();
    // The text below takes exactly these twelve bytes, so an insertion at the cursor must both
    // grow the block and move the tail.
    nk_textedit_init(&tight_edit, &a, 12);
    nk_str_append_text_char(&tight_edit.string, "hello\nw\xC3\xB6rld", 12);
    tight_edit.cursor = 3;
    tight_edit.mode = NK_TEXT_EDIT_MODE_INSERT;
  }
  return &tight_edit;
}

// For kTxtSelf the text becomes the object's own bytes, for kTxtCopyOfSelf equal bytes in separate
// memory; other classes pass unchanged. A row's call uses this to hand an object a piece of
// itself.
Text TextHarness::own(const Text& t, const void* bytes, int len) {
  if (t.cls != kTxtSelf && t.cls != kTxtCopyOfSelf) return t;
  Text r = t;
  if (t.cls == kTxtSelf) {
    r.p = (const char*)bytes;
    r.len = len;
  } else {
    // The copy lives in the harness, so the pointer holds until the next such call or the
    // harness's end.
    copy.assign((const char*)bytes, (size_t)len);
    r.p = copy.c_str();
    r.len = len;
  }
  return r;
}

std::string TextHarness::fingerprint() {
  std::string o = out + "|";
  if (has_str) {
    put_i(o, tight_str.len);
    put_buffer(o, &tight_str.buffer);
  }
  if (has_buf) put_buffer(o, &tight_buf);
  if (has_edit) put_edit(o, &tight_edit);
  return o;
}

TextHarness::~TextHarness() {
  if (has_str) nk_str_free(&tight_str);
  if (has_buf) nk_buffer_free(&tight_buf);
  if (has_edit) nk_textedit_free(&tight_edit);
}

namespace {
// Runs the call up to three times, each on a new harness, and stops at the first run within the
// budget. The fingerprint is that of the first run; best gets the shortest time.
std::string text_call(const TextRow& row, int cls, gui_test::ChildOut& out, double& best) {
  std::string r;
  // A start value above any real time lets the first run set the minimum.
  best = 1e300;
  for (int run = 0; run < 3; ++run) {
    out.rearm();
    TextHarness h;
    const double t0 = thread_cpu_ms();
    row.call(h, text_of_class(cls));
    best = std::min(best, thread_cpu_ms() - t0);
    if (run == 0) r = h.fingerprint();
    if (best <= kCallBudgetMs) break;
  }
  return r;
}
}  // namespace

void run_text_row(const TextRow& row, gui_test::ChildOut& out, int cls) {
  out.line(std::string("B ") + text_cls_name(cls));
  double ms = 0;
  const std::string got = text_call(row, cls, out, ms);
  if (ms > kCallBudgetMs) out.line(std::string("S ") + text_cls_name(cls) + " " + std::to_string((long long)ms));
  // A call given the object's own bytes must end like one given an equal copy. A D line says that
  // it did not, as when the source was overwritten or moved before it had been read.
  if (cls == kTxtSelf) {
    out.line(std::string("B ") + text_cls_name(kTxtCopyOfSelf));
    const std::string want = text_call(row, kTxtCopyOfSelf, out, ms);
    if (got != want) out.line(std::string("D ") + text_cls_name(cls));
  }
  // The E line marks that the class ran to its end; a B line without its E means that the process
  // stopped in between.
  out.line(std::string("E ") + text_cls_name(cls));
}

std::vector<std::string> text_functions_of_header(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& [name, params] : declarations_of_header(text)) {
    for (std::string p : params) {
      const bool chars = p.find("char") != std::string::npos && p.find("const") != std::string::npos;
      const bool bytes = p.find("const void") != std::string::npos;
      // One star exactly: "const char* s" counts as text, while "const char** items", a list of
      // texts, does not.
      if ((chars || bytes) && std::count(p.begin(), p.end(), '*') == 1) {
        out.push_back(name);
        // One such parameter is enough, and stopping here keeps a function with two texts from
        // being listed twice for one declaration.
        break;
      }
    }
  }
  return out;
}

}  // namespace edge_harness
