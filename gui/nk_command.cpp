// The command buffer: record allocation in the command memory, the push
// operations with their culling and clipping, and text fitting.
#include "gui/nk_internal.h"

// Turns drawing calls into variable-sized records laid one after another in the command memory. A
// drawing call first drops input that would show nothing, and some shapes are also tested against
// the clip rectangle last set by nk_push_scissor. What is left goes through nk_push_record to
// nk_command_buffer_push, which reserves a zeroed record, links it by offset and returns null
// without room, and the call then fills in its own fields. Text that is too wide is first
// shortened with nk_text_clamp. A call that cannot get a record returns quietly, so callers get no
// sign of a dropped shape.
void* nk_command_buffer_push(struct nk_command_buffer* b, enum nk_command_type t, nk_size size) {
  const nk_size align = 8;
  // A buffer with no memory behind it takes no records, and the callers treat the null like a full
  // memory.
  if (!b || !b->base) return 0;
  // Records sit at multiples of 8 from the memory's start, where the
  // previous record's next and the window's begin say.
  struct nk_command* cmd =
      (struct nk_command*)nk_buffer_alloc_at_offset(b->base, NK_BUFFER_FRONT, size, align);
  // Returning before last and end are touched leaves the buffer describing its previous record
  // when the allocation fails.
  if (!cmd) return 0;
  // Fields that a caller does not set therefore read as zero, not as leftovers from earlier use of
  // the memory.
  nk_zero(cmd, size);
  // Kept as an offset from the memory's start, not as an address, so it still holds if the block
  // is moved.
  b->last = (nk_size)((char*)cmd - (char*)b->base->memory.ptr);
  nk_size end = b->last + size;
  cmd->type = (nk_uint)t;
  // Rounds the end up to the next multiple of 8, where a following record would start. A record at
  // 64 of size 30 ends at 94, and (94 + 7) / 8 * 8 gives 96. An end already on a multiple of 8
  // stays as it is.
  cmd->next = (end + (align - 1)) / align * align;
  b->end = cmd->next;
  return cmd;
}

// True when clipping is on and the box does not meet the clip rectangle. Both arguments are
// evaluated several times, so pass plain variables without side effects.
#define NK_BOX_CULLED(b, r) \
  ((b)->use_clipping &&     \
   !nk_intersect((r).x, (r).y, (r).w, (r).h, (b)->clip.x, (b)->clip.y, (b)->clip.w, (b)->clip.h))
// A clip rectangle with no width or no height lets nothing show. Image, custom and text pushes ask
// this in addition to the overlap test.
#define NK_EMPTY_CLIP(b) ((b)->use_clipping && ((b)->clip.w == 0 || (b)->clip.h == 0))

static int nk_clip_has_point(const struct nk_rect* c, float x, float y) {
  return nk_inbox(x, y, c->x, c->y, c->w, c->h);
}
// Tests corners only: the triangle is dropped when none of its three corners lies in the clip
// rectangle, and one corner inside is enough to keep it.
static int nk_triangle_culled(const struct nk_command_buffer* b, float x0, float y0, float x1, float y1,
                              float x2, float y2) {
  if (!b->use_clipping) return 0;
  return !nk_clip_has_point(&b->clip, x0, y0) && !nk_clip_has_point(&b->clip, x1, y1) &&
         !nk_clip_has_point(&b->clip, x2, y2);
}

static struct nk_vec2i nk_v2i(float x, float y) {
  struct nk_vec2i v = {nk_ftos(x), nk_ftos(y)};
  return v;
}

// A zeroed record of type T at the end of the buffer, or null without room.
template <class T>
static T* nk_push_record(struct nk_command_buffer* b, enum nk_command_type t, nk_size size = sizeof(T)) {
  // The size defaults to that of T. Point lists and text pass their own, because their records end
  // in data of varying length.
  return (T*)nk_command_buffer_push(b, t, size);
}

// The integer box of a record placed by a rectangle.
template <class T>
static void nk_set_box(T* cmd, struct nk_rect r) {
  cmd->x = nk_ftos(r.x);
  cmd->y = nk_ftos(r.y);
  cmd->w = nk_size16(r.w);
  cmd->h = nk_size16(r.h);
}

// Centre and radius are converted to integers, while the two angles stay floats and keep their
// precision.
template <class T>
static void nk_set_arc(T* cmd, float cx, float cy, float radius, float a_min, float a_max) {
  cmd->cx = nk_ftos(cx);
  cmd->cy = nk_ftos(cy);
  cmd->r = nk_ftous(radius);
  cmd->a[0] = a_min;
  cmd->a[1] = a_max;
}

template <class T>
static void nk_set_triangle(T* cmd, float x0, float y0, float x1, float y1, float x2, float y2) {
  cmd->a = nk_v2i(x0, y0);
  cmd->b = nk_v2i(x1, y1);
  cmd->c = nk_v2i(x2, y2);
}

void nk_push_scissor(struct nk_command_buffer* b, struct nk_rect r) {
  if (!b) return;
  // The clip is stored before the record is pushed, so later culling uses the new rectangle even
  // when there was no room for the scissor record. It keeps the unrounded floats, while the record
  // gets the converted box.
  b->clip = r;
  struct nk_command_scissor* cmd = nk_push_record<struct nk_command_scissor>(b, NK_COMMAND_SCISSOR);
  if (!cmd) return;
  nk_set_box(cmd, r);
}

void nk_stroke_line(struct nk_command_buffer* b, float x0, float y0, float x1, float y1, float line_thickness,
                    struct nk_color c) {
  // Written as a negated comparison so that a NaN thickness is turned away along with zero and
  // negative ones. The other stroke calls use the same form.
  if (!b || !(line_thickness > 0)) return;
  struct nk_command_line* cmd = nk_push_record<struct nk_command_line>(b, NK_COMMAND_LINE);
  if (!cmd) return;
  cmd->line_thickness = nk_ftous(line_thickness);
  cmd->begin = nk_v2i(x0, y0);
  cmd->end = nk_v2i(x1, y1);
  cmd->color = c;
}

void nk_stroke_curve(struct nk_command_buffer* b, float ax, float ay, float ctrl0x, float ctrl0y,
                     float ctrl1x, float ctrl1y, float bx, float by, float line_thickness,
                     struct nk_color col) {
  // A fully transparent colour would leave no mark, so no memory is spent on it. Curves, like
  // lines, arcs, point lists and quads, are pushed without a test against the clip rectangle.
  if (!b || col.a == 0 || !(line_thickness > 0)) return;
  struct nk_command_curve* cmd = nk_push_record<struct nk_command_curve>(b, NK_COMMAND_CURVE);
  if (!cmd) return;
  cmd->line_thickness = nk_ftous(line_thickness);
  cmd->begin = nk_v2i(ax, ay);
  cmd->ctrl[0] = nk_v2i(ctrl0x, ctrl0y);
  cmd->ctrl[1] = nk_v2i(ctrl1x, ctrl1y);
  cmd->end = nk_v2i(bx, by);
  cmd->color = col;
}

void nk_stroke_rect(struct nk_command_buffer* b, struct nk_rect r, float rounding, float line_thickness,
                    struct nk_color c) {
  if (!b || c.a == 0 || r.w == 0 || r.h == 0 || !(line_thickness > 0)) return;
  // Culling has to come before the push, since a record once pushed is not taken back here.
  if (NK_BOX_CULLED(b, r)) return;
  struct nk_command_rect* cmd = nk_push_record<struct nk_command_rect>(b, NK_COMMAND_RECT);
  if (!cmd) return;
  cmd->rounding = nk_ftous(rounding);
  cmd->line_thickness = nk_ftous(line_thickness);
  nk_set_box(cmd, r);
  cmd->color = c;
}

void nk_fill_rect(struct nk_command_buffer* b, struct nk_rect r, float rounding, struct nk_color c) {
  if (!b || c.a == 0 || r.w == 0 || r.h == 0) return;
  if (NK_BOX_CULLED(b, r)) return;
  struct nk_command_rect_filled* cmd =
      nk_push_record<struct nk_command_rect_filled>(b, NK_COMMAND_RECT_FILLED);
  if (!cmd) return;
  cmd->rounding = nk_ftous(rounding);
  nk_set_box(cmd, r);
  cmd->color = c;
}

void nk_fill_rect_multi_color(struct nk_command_buffer* b, struct nk_rect r, struct nk_color left,
                              struct nk_color top, struct nk_color right, struct nk_color bottom) {
  if (!b || r.w == 0 || r.h == 0) return;
  if (NK_BOX_CULLED(b, r)) return;
  struct nk_command_rect_multi_color* cmd =
      nk_push_record<struct nk_command_rect_multi_color>(b, NK_COMMAND_RECT_MULTI_COLOR);
  if (!cmd) return;
  nk_set_box(cmd, r);
  cmd->left = left;
  cmd->top = top;
  cmd->right = right;
  cmd->bottom = bottom;
}

void nk_stroke_circle(struct nk_command_buffer* b, struct nk_rect r, float line_thickness,
                      struct nk_color c) {
  if (!b || r.w == 0 || r.h == 0 || !(line_thickness > 0)) return;
  if (NK_BOX_CULLED(b, r)) return;
  struct nk_command_circle* cmd = nk_push_record<struct nk_command_circle>(b, NK_COMMAND_CIRCLE);
  if (!cmd) return;
  cmd->line_thickness = nk_ftous(line_thickness);
  nk_set_box(cmd, r);
  cmd->color = c;
}

void nk_fill_circle(struct nk_command_buffer* b, struct nk_rect r, struct nk_color c) {
  if (!b || c.a == 0 || r.w == 0 || r.h == 0) return;
  if (NK_BOX_CULLED(b, r)) return;
  struct nk_command_circle_filled* cmd =
      nk_push_record<struct nk_command_circle_filled>(b, NK_COMMAND_CIRCLE_FILLED);
  if (!cmd) return;
  nk_set_box(cmd, r);
  cmd->color = c;
}

void nk_stroke_arc(struct nk_command_buffer* b, float cx, float cy, float radius, float a_min, float a_max,
                   float line_thickness, struct nk_color c) {
  if (!b || c.a == 0 || !(line_thickness > 0)) return;
  struct nk_command_arc* cmd = nk_push_record<struct nk_command_arc>(b, NK_COMMAND_ARC);
  if (!cmd) return;
  cmd->line_thickness = nk_ftous(line_thickness);
  nk_set_arc(cmd, cx, cy, radius, a_min, a_max);
  cmd->color = c;
}

void nk_fill_arc(struct nk_command_buffer* b, float cx, float cy, float radius, float a_min, float a_max,
                 struct nk_color c) {
  if (!b || c.a == 0) return;
  struct nk_command_arc_filled* cmd = nk_push_record<struct nk_command_arc_filled>(b, NK_COMMAND_ARC_FILLED);
  if (!cmd) return;
  nk_set_arc(cmd, cx, cy, radius, a_min, a_max);
  cmd->color = c;
}

void nk_stroke_triangle(struct nk_command_buffer* b, float x0, float y0, float x1, float y1, float x2,
                        float y2, float line_thickness, struct nk_color c) {
  if (!b || c.a == 0 || !(line_thickness > 0)) return;
  if (nk_triangle_culled(b, x0, y0, x1, y1, x2, y2)) return;
  struct nk_command_triangle* cmd = nk_push_record<struct nk_command_triangle>(b, NK_COMMAND_TRIANGLE);
  if (!cmd) return;
  cmd->line_thickness = nk_ftous(line_thickness);
  nk_set_triangle(cmd, x0, y0, x1, y1, x2, y2);
  cmd->color = c;
}

void nk_fill_triangle(struct nk_command_buffer* b, float x0, float y0, float x1, float y1, float x2, float y2,
                      struct nk_color c) {
  if (!b || c.a == 0) return;
  if (nk_triangle_culled(b, x0, y0, x1, y1, x2, y2)) return;
  struct nk_command_triangle_filled* cmd =
      nk_push_record<struct nk_command_triangle_filled>(b, NK_COMMAND_TRIANGLE_FILLED);
  if (!cmd) return;
  nk_set_triangle(cmd, x0, y0, x1, y1, x2, y2);
  cmd->color = c;
}

// A polygon-type record counts its points in 16 bits: more are not pushed.
enum { NK_MAX_POINTS = 0xFFFF };

// Size of a polygon-type record with room for count points.
static nk_size nk_points_record_size(nk_size fixed, int count) {
  // The fixed size is taken to include the first point already, so only the others are added: 5
  // points add room for 4, while 0 or 1 add nothing. Widening to nk_size before the multiplication
  // keeps the product out of int arithmetic.
  return fixed + (nk_size)(count > 1 ? count - 1 : 0) * sizeof(struct nk_vec2i);
}
// The input is a flat run of x, y pairs, so it must hold 2 * count floats: point 3 is read from
// points[6] and points[7].
static void nk_copy_points(struct nk_vec2i* dst, const float* points, int count) {
  for (int i = 0; i < count; ++i) dst[i] = nk_v2i(points[2 * i], points[2 * i + 1]);
}

// A polygon-type record of colour col holding count points; null without room.
template <class T>
static T* nk_push_points(struct nk_command_buffer* b, enum nk_command_type t, const float* points, int count,
                         struct nk_color col) {
  T* cmd = nk_push_record<T>(b, t, nk_points_record_size(sizeof(T), count));
  if (!cmd) return 0;
  cmd->color = col;
  // Callers must have checked that count is between 0 and NK_MAX_POINTS. Past that the cast would
  // wrap, 65536 becoming 0, and the stored count would no longer match the points copied.
  cmd->point_count = (nk_ushort)count;
  nk_copy_points(cmd->points, points, count);
  return cmd;
}

void nk_stroke_polygon(struct nk_command_buffer* b, const float* points, int point_count,
                       float line_thickness, struct nk_color col) {
  // A count of zero passes and yields a record without points. Negative counts must stop here,
  // before they reach the size and the 16-bit count.
  if (!b || !points || point_count < 0 || point_count > NK_MAX_POINTS || col.a == 0 || !(line_thickness > 0))
    return;
  struct nk_command_polygon* cmd =
      nk_push_points<struct nk_command_polygon>(b, NK_COMMAND_POLYGON, points, point_count, col);
  // Thickness is the one field the shared helper does not fill, and it is set only if the record
  // was obtained.
  if (cmd) cmd->line_thickness = nk_ftous(line_thickness);
}

void nk_fill_polygon(struct nk_command_buffer* b, const float* points, int point_count, struct nk_color col) {
  if (!b || !points || point_count < 0 || point_count > NK_MAX_POINTS || col.a == 0) return;
  nk_push_points<struct nk_command_polygon_filled>(b, NK_COMMAND_POLYGON_FILLED, points, point_count, col);
}

void nk_stroke_polyline(struct nk_command_buffer* b, const float* points, int point_count,
                        float line_thickness, struct nk_color col) {
  if (!b || !points || point_count < 0 || point_count > NK_MAX_POINTS || col.a == 0 || !(line_thickness > 0))
    return;
  struct nk_command_polyline* cmd =
      nk_push_points<struct nk_command_polyline>(b, NK_COMMAND_POLYLINE, points, point_count, col);
  if (cmd) cmd->line_thickness = nk_ftous(line_thickness);
}

void nk_draw_image(struct nk_command_buffer* b, struct nk_rect r, const struct nk_image* img,
                   struct nk_color col) {
  if (!b || !img) return;
  if (NK_EMPTY_CLIP(b) || NK_BOX_CULLED(b, r)) return;
  struct nk_command_image* cmd = nk_push_record<struct nk_command_image>(b, NK_COMMAND_IMAGE);
  if (!cmd) return;
  // Unlike the other boxes, an image keeps its position and size as given, without conversion to
  // integers. Negative sizes become 0.
  cmd->x = r.x;
  cmd->y = r.y;
  cmd->w = r.w > 0 ? r.w : 0;
  cmd->h = r.h > 0 ? r.h : 0;
  // The image description is copied into the record, so the caller's structure need not outlive
  // the call.
  cmd->img = *img;
  cmd->col = col;
}

void nk_draw_quad(struct nk_command_buffer* b, const struct nk_vec2* points, const struct nk_color* colors,
                  const struct nk_image* img) {
  if (!b || !points || !colors || !img) return;
  struct nk_command_quad* cmd = nk_push_record<struct nk_command_quad>(b, NK_COMMAND_QUAD);
  if (!cmd) return;
  cmd->img = *img;
  // Both arrays must hold four entries, one per corner, and neither length can be checked here.
  for (int i = 0; i < 4; ++i) {
    cmd->points[i] = points[i];
    cmd->colors[i] = nk_colorf_from_color(colors[i]);
  }
}

void nk_push_custom(struct nk_command_buffer* b, struct nk_rect r, nk_command_custom_callback cb,
                    union nk_handle usr) {
  if (!b) return;
  if (NK_EMPTY_CLIP(b) || NK_BOX_CULLED(b, r)) return;
  struct nk_command_custom* cmd = nk_push_record<struct nk_command_custom>(b, NK_COMMAND_CUSTOM);
  if (!cmd) return;
  nk_set_box(cmd, r);
  cmd->callback_data = usr;
  // The callback is only stored here, not run. Whatever usr refers to must stay valid until the
  // record is consumed.
  cmd->callback = cb;
}

// Walks the text glyph by glyph until its measured width reaches space, and returns the length in
// bytes to keep. If the walk stops before the end of the text and a separator was passed, the
// result is cut back to just after the last one. Unusable input gives 0 with both outputs zeroed.
int nk_text_clamp(const struct nk_user_font* font, const char* text, int text_len, float space, int* glyphs,
                  float* text_width, const nk_rune* sep_list, int sep_count) {
  int dummy_glyphs;
  float dummy_width;
  // Outputs the caller does not want are pointed at locals, so the code below can write without
  // checking.
  if (!glyphs) glyphs = &dummy_glyphs;
  if (!text_width) text_width = &dummy_width;
  *glyphs = 0;
  *text_width = 0;
  if (!font || !font->width || !text || text_len <= 0 || !(space > 0)) return 0;

  int len = 0, count = 0;
  float width = 0, last_width = 0;
  int sep_len = 0, sep_passed = 0;
  nk_rune unicode = 0;
  int glyph_len = nk_utf_decode(text, &unicode, text_len);
  // The width is tested before a glyph is added, so the glyph that reaches the limit is still
  // counted. With glyphs 10 wide, a space of 25 and "abcdef", the walk stops at width 30 and
  // returns 3 bytes, with 3 glyphs and a text width of 20.
  while (glyph_len && width < space && len < text_len) {
    len += glyph_len;
    ++count;
    last_width = width;
    // Measures the whole text up to len each time instead of adding up single glyphs, so the font
    // decides how neighbours affect the width.
    width = font->width(font->userdata, font->height, text, len);
    // At this point unicode still holds the glyph just counted; the next one is decoded only after
    // this search. A null list means no separators.
    for (int i = 0; sep_list && i < sep_count; ++i) {
      if (unicode != sep_list[i]) continue;
      sep_passed = 1;
      // The separator itself is part of the kept text, as len already includes it.
      sep_len = len;
      break;
    }
    glyph_len = nk_utf_decode(text + len, &unicode, text_len - len);
  }
  // The counts are those of the walk, even when the text is cut back to
  // the last separator passed.
  *glyphs = count;
  *text_width = last_width;
  // With glyphs 10 wide, a space of 45, "ab cdef" and a blank as separator, the walk ends at 5
  // bytes and 3 are returned, while the outputs say 5 glyphs and a width of 40. Text walked to its
  // end is returned whole, separators or not.
  if (len >= text_len || !sep_passed) return len;
  return sep_len;
}

void nk_draw_text(struct nk_command_buffer* b, struct nk_rect r, const char* string, int length,
                  const struct nk_user_font* font, struct nk_color bg, struct nk_color fg) {
  // Text is dropped for its colours only when both are fully transparent, since either one alone
  // can still show.
  if (!b || !string || length <= 0 || (bg.a == 0 && fg.a == 0)) return;
  if (NK_EMPTY_CLIP(b) || NK_BOX_CULLED(b, r)) return;
  // Without a font there is nothing to measure with: nothing is drawn.
  if (!font || !font->width) return;
  float text_width = font->width(font->userdata, font->height, string, length);
  if (text_width > r.w) {
    int glyphs = 0;
    float width = 0;
    // No separators are passed, so the cut falls between glyphs and may split a word, but not a
    // multi-byte character.
    length = nk_text_clamp(font, string, length, r.w, &glyphs, &width, 0, 0);
  }
  // The clamp returns 0 when the box has no positive width, and then no record is pushed.
  if (!length) return;
  // The fixed fields, then the kept bytes and their terminator.
  const nk_size size = offsetof(struct nk_command_text, string) + (nk_size)length + 1;
  struct nk_command_text* cmd = nk_push_record<struct nk_command_text>(b, NK_COMMAND_TEXT, size);
  if (!cmd) return;
  cmd->x = nk_ftos(r.x);
  cmd->y = nk_ftos(r.y);
  cmd->w = nk_ftous(r.w);
  cmd->h = nk_ftous(r.h);
  cmd->background = bg;
  cmd->foreground = fg;
  // Only the pointer is stored, so the font must outlive the record. The characters, by contrast,
  // are copied below, and the caller may reuse its string at once.
  cmd->font = font;
  cmd->length = length;
  cmd->height = font->height;
  memcpy(cmd->string, string, (size_t)length);
  cmd->string[length] = '\0';
}
