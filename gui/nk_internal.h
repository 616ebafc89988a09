// Internals shared by the library's source files; not part of the interface.
#pragma once

#include "gui/nk.h"

#include <limits.h>
#include <string.h>

#include "klvr/saturate.h"

#define NK_MIN(a, b) ((a) < (b) ? (a) : (b))
#define NK_MAX(a, b) ((a) < (b) ? (b) : (a))
#define NK_CLAMP(lo, v, hi) NK_MAX(NK_MIN(v, hi), lo)

// A position plus a count that a caller handed in, held to the int range
// (a position past the largest int exists in no text).
static inline int nk_add_clamped(int a, int b) {
  const long long sum = (long long)a + b;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : (int)sum;
}
#define NK_LEN(a) ((int)(sizeof(a) / sizeof((a)[0])))

// The float nearest 1/255: every byte comes back unchanged through the
// float-to-byte rule.
#define NK_BYTE_TO_FLOAT 0.003921569f

static const struct nk_rect nk_null_rect = {-8192.0f, -8192.0f, 16384.0f, 16384.0f};

// Float to 32-bit int, truncating toward zero; out-of-range values saturate
// and NaN gives 0 (a plain cast would be undefined there).
static inline int nk_ftoi(float v) { return klvr::saturate_cast<int>(v); }
static inline nk_short nk_ftos(float v) { return (nk_short)(nk_ushort)(nk_uint)nk_ftoi(v); }
static inline nk_ushort nk_ftous(float v) { return (nk_ushort)(nk_uint)nk_ftoi(v); }
// Sizes: negative values become 0 first.
static inline nk_ushort nk_size16(float v) { return nk_ftous(v < 0.0f ? 0.0f : v); }

// (float)channel clamped to 0..1 (NaN gives 0), times scale, truncated.
static inline float nk_saturate(float c) {
  if (!(c > 0.0f)) return 0.0f;
  if (c > 1.0f) return 1.0f;
  return c;
}
static inline nk_byte nk_float_to_byte(float c) { return (nk_byte)(int)(nk_saturate(c) * 255.0f); }

static inline struct nk_colorf nk_colorf_from_color(struct nk_color c) {
  struct nk_colorf f;
  f.r = (float)c.r * NK_BYTE_TO_FLOAT;
  f.g = (float)c.g * NK_BYTE_TO_FLOAT;
  f.b = (float)c.b * NK_BYTE_TO_FLOAT;
  f.a = (float)c.a * NK_BYTE_TO_FLOAT;
  return f;
}

// Box test of the command buffers and draw lists: touching edges overlap.
static inline int nk_intersect(float x0, float y0, float w0, float h0, float x1, float y1, float w1,
                               float h1) {
  return !((x1 > x0 + w0) || (x1 + w1 < x0) || (y1 > y0 + h0) || (y1 + h1 < y0));
}

// px inside [x, x + w) and [y, y + h); NaN is never inside.
static inline int nk_inbox(float px, float py, float x, float y, float w, float h) {
  return x <= px && px < x + w && y <= py && py < y + h;
}

static inline struct nk_vec2 nk_v2(float x, float y) {
  struct nk_vec2 v = {x, y};
  return v;
}

// Command memory helpers.
void* nk_command_buffer_push(struct nk_command_buffer* b, enum nk_command_type t, nk_size size);
// nk_buffer_alloc with the alignment counted from the block's start instead
// of the address: the command records' offsets, of which the record chain
// and the windows' begin are made.
void* nk_buffer_alloc_at_offset(struct nk_buffer* b, enum nk_buffer_allocation_type type, nk_size size,
                                nk_size align);

// Bytes handed to a buffer (or string, or text editor) may lie inside its
// own block: a spot remembers where, so that they are found again after an
// allocation that grew (and so moved) the block. The front and the free
// space are counted from the block's start, the back part from its end, as
// growth moves them.
struct nk_buffer_spot {
  const void* ptr;  // outside the block: the pointer as given
  nk_size offset;
  int part;  // 0 outside, 1 from the start, 2 from the end
};
struct nk_buffer_spot nk_buffer_spot_of(const struct nk_buffer* b, const void* p);
const void* nk_buffer_spot_find(const struct nk_buffer* b, struct nk_buffer_spot spot);
// 1 when any of the n bytes at p lie in b's block.
int nk_buffer_holds(const struct nk_buffer* b, const void* p, nk_size n);
// A copy of n bytes at p taken through b's allocator (libc's without one),
// for an operation that changes b while it reads them; null when none could
// be taken. Given back with nk_buffer_scratch_free.
void* nk_buffer_scratch(const struct nk_buffer* b, const void* p, nk_size n);
void nk_buffer_scratch_free(const struct nk_buffer* b, void* scratch);

// Memory
static inline void nk_zero(void* p, nk_size n) { memset(p, 0, (size_t)n); }
#define nk_zero_struct(s) nk_zero(&(s), sizeof(s))

// The renderer's 20-byte vertex layout, written directly (byte-identical to
// the layout-driven writer).
int nk_layout_is_sdl_vertex(const struct nk_convert_config* config);
static inline void* nk_draw_sdl_vertex(void* dst, struct nk_vec2 pos, struct nk_vec2 uv, struct nk_colorf c) {
  struct nk_sdl_vertex v;
  v.position[0] = pos.x;
  v.position[1] = pos.y;
  v.uv[0] = uv.x;
  v.uv[1] = uv.y;
  v.col[0] = nk_float_to_byte(c.r);
  v.col[1] = nk_float_to_byte(c.g);
  v.col[2] = nk_float_to_byte(c.b);
  v.col[3] = nk_float_to_byte(c.a);
  memcpy(dst, &v, sizeof v);
  return (char*)dst + sizeof v;
}

// Writes one vertex with the writer chosen for the primitive.
static inline void* nk_put_vertex(int fast, void* dst, const struct nk_convert_config* config,
                                  struct nk_vec2 pos, struct nk_vec2 uv, struct nk_colorf c) {
  if (fast) return nk_draw_sdl_vertex(dst, pos, uv, c);
  return nk_draw_vertex(dst, config, pos, uv, c);
}

// The square image box of a widget that shows an image beside its text.
struct nk_rect nk_widget_icon_rect(struct nk_rect bounds, struct nk_vec2 padding,
                                   struct nk_vec2 image_padding, nk_flags align);

// Room for one quad in the draw list: four vertices, to be written in order
// around it, and the six indices of its two triangles. Null when out of memory.
void* nk_draw_list_alloc_quad(struct nk_draw_list* list);

// Start of the draw list's vertex block for a vertex index.
static inline void* nk_draw_list_vertex_at(struct nk_draw_list* list, nk_size byte_offset) {
  return (char*)list->vertices->memory.ptr + byte_offset;
}

// Float to unsigned 32-bit, truncating toward zero; negative and NaN give 0,
// values past the range saturate.
static inline nk_uint nk_ftou(float v) { return klvr::saturate_cast<nk_uint>(v); }
// Truncation toward zero kept as a float (saturating like nk_ftoi).
static inline float nk_trunc(float v) { return (float)nk_ftoi(v); }

static inline struct nk_rect nk_rect_make(float x, float y, float w, float h) {
  struct nk_rect r = {x, y, w, h};
  return r;
}
static inline int nk_point_in(struct nk_vec2 p, struct nk_rect r) {
  return nk_inbox(p.x, p.y, r.x, r.y, r.w, r.h);
}
static inline int nk_rects_overlap(struct nk_rect a, struct nk_rect b) {
  return nk_intersect(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h);
}
static inline struct nk_rect nk_shrink(struct nk_rect r, float amount) {
  r.w = NK_MAX(r.w, 2 * amount);
  r.h = NK_MAX(r.h, 2 * amount);
  r.x += amount;
  r.y += amount;
  r.w -= 2 * amount;
  r.h -= 2 * amount;
  return r;
}
static inline float nk_font_height(const struct nk_style* s) { return s->font ? s->font->height : 0.0f; }
static inline int nk_font_usable(const struct nk_user_font* f) { return f && f->width; }

static const struct nk_color nk_white = {255, 255, 255, 255};

// The clip of a panel: the part of the rectangle (x0, y0)-(x1, y1) inside a.
static inline void nk_unify(struct nk_rect* clip, const struct nk_rect* a, float x0, float y0, float x1,
                            float y1) {
  clip->x = NK_MAX(a->x, x0);
  clip->y = NK_MAX(a->y, y0);
  clip->w = NK_MIN(a->x + a->w, x1) - clip->x;
  clip->h = NK_MIN(a->y + a->h, y1) - clip->y;
  clip->w = NK_MAX(0, clip->w);
  clip->h = NK_MAX(0, clip->h);
}

// Widget state at the start of a widget: inactive, keeping "modified".
static inline void nk_widget_state_reset(nk_flags* s) {
  *s = (*s & NK_WIDGET_STATE_MODIFIED) ? (nk_flags)(NK_WIDGET_STATE_INACTIVE | NK_WIDGET_STATE_MODIFIED)
                                       : (nk_flags)NK_WIDGET_STATE_INACTIVE;
}

// Records of the pool, each one page element.
struct nk_window* nk_create_window(struct nk_context*);
struct nk_panel* nk_create_panel(struct nk_context*);
void nk_free_panel(struct nk_context*, struct nk_panel*);
struct nk_table* nk_create_table(struct nk_context*);
void nk_free_table(struct nk_context*, struct nk_table*);
void nk_remove_table(struct nk_window*, struct nk_table*);

// Window panel end (scrollbars, border, scaler, finishing the buffer).
void nk_panel_end(struct nk_context*);
int nk_panel_has_header(nk_flags flags, const char* title);
float nk_header_height(const struct nk_style*);  // font height + paddings

// nk_draw_list_add_text with glyph_done(list, user) asked after each glyph
// is added: 0 ends the text there (the conversion's way of keeping each
// glyph a primitive of its own).
void nk_draw_list_add_text_glyphs(struct nk_draw_list* list, const struct nk_user_font* font,
                                  struct nk_rect rect, const char* text, int len, float font_height,
                                  struct nk_color fg, int (*glyph_done)(struct nk_draw_list*, void*),
                                  void* user);
