// The draw list: set-up, draw commands at the back of the draw-command
// buffer, vertex and index allocation, and the textured primitives (images,
// four-corner quads, text glyphs).
#include "gui/nk_internal.h"

// Zeroes the list and fills a table of points on the unit circle, evenly spaced from angle 0. The
// first is (1, 0) and the last stops one step short of a full turn, so the start is not repeated.
void nk_draw_list_init(struct nk_draw_list* list) {
  if (!list) return;
  nk_zero(list, sizeof(*list));
  for (int i = 0; i < NK_LEN(list->circle_vtx); ++i) {
    const float a = ((float)i * NK_2PI) / (float)NK_LEN(list->circle_vtx);
    list->circle_vtx[i].x = nk_cos(a);
    list->circle_vtx[i].y = nk_sin(a);
  }
}

// Ties the list to the buffers and settings of one conversion. Counts and offsets are left as they
// stand; nk_draw_list_clear is what zeroes them.
void nk_draw_list_setup(struct nk_draw_list* list, const struct nk_convert_config* config,
                        struct nk_buffer* cmds, struct nk_buffer* vertices, struct nk_buffer* elements,
                        enum nk_anti_aliasing line_aa, enum nk_anti_aliasing shape_aa) {
  if (!list || !config || !cmds || !vertices || !elements) return;
  list->buffer = cmds;
  // The config struct is copied, but the vertex layout it points to is not, so the layout must
  // outlive the conversion.
  list->config = *config;
  list->elements = elements;
  list->vertices = vertices;
  list->line_AA = line_aa;
  list->shape_AA = shape_aa;
  // Holds until the first draw command sets a clip; a text that comes before that is tested
  // against this rectangle.
  list->clip_rect = nk_null_rect;
}

// Empties the list and the buffers it was tied to. The vertex and element pointers are dropped
// only after their buffers were cleared, and until the next set-up every vertex or index request
// is refused. The command buffer pointer is kept.
void nk_draw_list_clear(struct nk_draw_list* list) {
  if (!list) return;
  if (list->buffer) nk_buffer_clear(list->buffer);
  if (list->vertices) nk_buffer_clear(list->vertices);
  if (list->elements) nk_buffer_clear(list->elements);
  list->element_count = 0;
  list->vertex_count = 0;
  list->cmd_offset = 0;
  list->cmd_count = 0;
  list->path_count = 0;
  list->path_offset = 0;
  list->vertices = 0;
  list->elements = 0;
  list->clip_rect = nk_null_rect;
}

/* Reading the draw commands: the first lies cmd_offset below the end of the
 * buffer's memory, the following ones below it. */
const struct nk_draw_command* nk__draw_list_begin(const struct nk_draw_list* list,
                                                  const struct nk_buffer* buffer) {
  // The buffer has to be the one the commands were pushed into, because the offset is measured
  // from the end of its memory. Null means there is nothing to draw.
  if (!list || !buffer || !buffer->size || !list->cmd_count) return 0;
  const char* memory = (const char*)buffer->memory.ptr;
  return (const struct nk_draw_command*)(memory + buffer->memory.size - list->cmd_offset);
}

// The last command itself, not one past it. Commands grow downwards, so with three of them it lies
// two below the first.
const struct nk_draw_command* nk__draw_list_end(const struct nk_draw_list* list,
                                                const struct nk_buffer* buffer) {
  const struct nk_draw_command* first = nk__draw_list_begin(list, buffer);
  if (!first) return 0;
  return first - (list->cmd_count - 1);
}

// Steps to the next command in drawing order, which is the next lower address, and returns null
// after the last one, so a loop runs from begin until null.
const struct nk_draw_command* nk__draw_list_next(const struct nk_draw_command* cmd,
                                                 const struct nk_buffer* buffer,
                                                 const struct nk_draw_list* list) {
  if (!cmd) return 0;
  const struct nk_draw_command* end = nk__draw_list_end(list, buffer);
  if (!end || cmd <= end) return 0;
  return cmd - 1;
}

// The same walk over the context's own draw list; a null context reads as an empty list.
const struct nk_draw_command* nk__draw_begin(const struct nk_context* ctx, const struct nk_buffer* buffer) {
  return ctx ? nk__draw_list_begin(&ctx->draw_list, buffer) : 0;
}
const struct nk_draw_command* nk__draw_end(const struct nk_context* ctx, const struct nk_buffer* buffer) {
  return ctx ? nk__draw_list_end(&ctx->draw_list, buffer) : 0;
}
const struct nk_draw_command* nk__draw_next(const struct nk_draw_command* cmd, const struct nk_buffer* buffer,
                                            const struct nk_context* ctx) {
  return ctx ? nk__draw_list_next(cmd, buffer, &ctx->draw_list) : 0;
}

/* Draw commands */
void nk_draw_list_push_command(struct nk_draw_list* list, struct nk_rect clip, union nk_handle texture) {
  if (!list || !list->buffer) return;
  // Taken from the back, so commands grow down from the end of the memory. Readers step from one
  // to the next by pointer arithmetic, which needs them to lie directly next to each other.
  struct nk_draw_command* cmd = (struct nk_draw_command*)nk_buffer_alloc(list->buffer, NK_BUFFER_BACK,
                                                                         sizeof(struct nk_draw_command), 8);
  if (!cmd) return;
  // Alignment may leave a gap at the very end of the memory, so the place of the first command is
  // recorded and not assumed. In 4096 bytes with the first command at byte 4040 the offset is 56.
  if (!list->cmd_count) {
    char* memory = (char*)list->buffer->memory.ptr;
    list->cmd_offset = (nk_size)((memory + list->buffer->memory.size) - (char*)cmd);
  }
  cmd->elem_count = 0;
  cmd->clip_rect = clip;
  cmd->texture = texture;
  list->cmd_count++;
  // A copy kept in the list, so that texts can be tested against the clip without looking up the
  // command.
  list->clip_rect = clip;
}

// The command in use. A non-zero cmd_count implies that a buffer is set, since a push needs one,
// which is why callers that have checked the count use the result without a null test.
struct nk_draw_command* nk_draw_list_command_last(struct nk_draw_list* list) {
  if (!list || !list->cmd_count || !list->buffer) return 0;
  char* memory = (char*)list->buffer->memory.ptr;
  struct nk_draw_command* first =
      (struct nk_draw_command*)(memory + list->buffer->memory.size - list->cmd_offset);
  return first - (list->cmd_count - 1);
}

void nk_draw_list_add_clip(struct nk_draw_list* list, struct nk_rect rect) {
  if (!list) return;
  if (!list->cmd_count) {
    // The first command has no predecessor to take a texture from, so it starts with the config's
    // null texture.
    nk_draw_list_push_command(list, rect, list->config.null.texture);
    return;
  }
  struct nk_draw_command* prev = nk_draw_list_command_last(list);
  if (prev->elem_count == 0) prev->clip_rect = rect;
  // The texture carries over: a scissor changes where things are drawn, not what they are drawn
  // with.
  union nk_handle texture = prev->texture;
  nk_draw_list_push_command(list, rect, texture);
}

// Makes the last command use this texture before geometry is added. Primitives in a row with the
// same texture share one command.
void nk_draw_list_push_image(struct nk_draw_list* list, union nk_handle texture) {
  if (!list) return;
  if (!list->cmd_count) {
    nk_draw_list_push_command(list, nk_null_rect, texture);
    return;
  }
  struct nk_draw_command* prev = nk_draw_list_command_last(list);
  // A command without indices can still be changed, so a scissor followed by an image needs no
  // extra command for the image.
  if (prev->elem_count == 0) {
    prev->texture = texture;
  } else if (prev->texture.id != texture.id) {
    // The clip carries over to the new command, so a change of texture does not lift the current
    // scissor.
    struct nk_rect clip = prev->clip_rect;
    nk_draw_list_push_command(list, clip, texture);
  }
}

// The bytes of count elements of the given size; 0 when they do not fit in
// a size (the request is refused rather than wrapped to a small block).
static nk_size nk_bytes_of(nk_size count, nk_size element_size) {
  // Testing element_size first keeps the division from dividing by zero. A zero size or count
  // gives the product 0, which callers treat as a refusal as well.
  if (element_size && count > (nk_size)-1 / element_size) return 0;
  return count * element_size;
}

// Reserves room for count vertices and returns it unfilled. Their indices start at the value
// vertex_count had before the call, so a caller that needs it must read it first.
void* nk_draw_list_alloc_vertices(struct nk_draw_list* list, nk_size count) {
  if (!list || !list->vertices) return 0;
  const nk_size bytes = nk_bytes_of(count, list->config.vertex_size);
  if (!bytes) return 0;
  // Indices are 16 bits: a vertex past index 65535 could not be drawn, so
  // such a request is refused as one a full buffer cannot take (counted
  // in needed, which makes the conversion report the buffer full).
  const nk_size index_limit = (nk_size)(nk_draw_index)-1 + 1u;
  // The first test keeps the subtraction from wrapping. With a limit of 65536 and 4 vertices asked
  // for, a vertex_count of 65532 still fits (the last index is 65535) and 65533 does not.
  if (count > index_limit || list->vertex_count > index_limit - count) {
    list->vertices->needed += bytes;
    return 0;
  }
  void* vtx = nk_buffer_alloc(list->vertices, NK_BUFFER_FRONT, bytes, list->config.vertex_alignment);
  if (!vtx) return 0;
  // Counted only once the memory is granted, so vertex_count matches the vertices really reserved.
  list->vertex_count += (nk_uint)count;
  return vtx;
}

// Indices always count into the last draw command; with none there is
// nothing to count them into and the request is refused.
nk_draw_index* nk_draw_list_alloc_elements(struct nk_draw_list* list, nk_size count) {
  if (!list || !list->elements || !list->cmd_count) return 0;
  const nk_size bytes = nk_bytes_of(count, sizeof(nk_draw_index));
  if (!bytes) return 0;
  nk_draw_index* ids =
      (nk_draw_index*)nk_buffer_alloc(list->elements, NK_BUFFER_FRONT, bytes, sizeof(nk_draw_index));
  if (!ids) return 0;
  struct nk_draw_command* cmd = nk_draw_list_command_last(list);
  // The list's total and the command's own count rise together, which keeps the sum over the
  // commands equal to the total.
  list->element_count += (nk_uint)count;
  cmd->elem_count += (nk_uint)count;
  return ids;
}

/* Textured primitives (no global alpha). */
void* nk_draw_list_alloc_quad(struct nk_draw_list* list) {
  // Read before the request below raises it.
  nk_uint index = list->vertex_count;
  void* vtx = nk_draw_list_alloc_vertices(list, 4);
  nk_draw_index* idx = nk_draw_list_alloc_elements(list, 6);
  // Both requests are made before either is tested, so a shortage in both buffers shows in both
  // counters. If only one fails, the other stays counted until nk_convert restores its mark.
  if (!vtx || !idx) return 0;
  idx[0] = (nk_draw_index)(index + 0);
  idx[1] = (nk_draw_index)(index + 1);
  idx[2] = (nk_draw_index)(index + 2);
  idx[3] = (nk_draw_index)(index + 0);
  idx[4] = (nk_draw_index)(index + 2);
  idx[5] = (nk_draw_index)(index + 3);
  return vtx;
}

// An upright rectangle from its top left corner a and bottom right corner c. With a (10, 20) and c
// (30, 50) the vertices are (10, 20), (30, 20), (30, 50), (10, 50), the order
// nk_draw_list_alloc_quad's indices expect.
void nk_draw_list_push_rect_uv(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 c,
                               struct nk_vec2 uva, struct nk_vec2 uvc, struct nk_color color) {
  if (!list) return;
  struct nk_colorf col = nk_colorf_from_color(color);
  void* vtx = nk_draw_list_alloc_quad(list);
  if (!vtx) return;
  const struct nk_convert_config* cfg = &list->config;
  int fast = nk_layout_is_sdl_vertex(cfg);
  // Each call returns the place of the next vertex. The fourth result is dropped because exactly
  // four were reserved.
  vtx = nk_put_vertex(fast, vtx, cfg, a, uva, col);
  vtx = nk_put_vertex(fast, vtx, cfg, nk_v2(c.x, a.y), nk_v2(uvc.x, uva.y), col);
  vtx = nk_put_vertex(fast, vtx, cfg, c, uvc, col);
  nk_put_vertex(fast, vtx, cfg, nk_v2(a.x, c.y), nk_v2(uva.x, uvc.y), col);
}

// Four free corners, each with its own colour. Both arrays need four entries, in order around the
// outline starting at the corner that gets u_min, v_min.
void nk_draw_list_push_quad_uv(struct nk_draw_list* list, const struct nk_vec2* points,
                               const struct nk_colorf* colors, float u_min, float v_min, float u_max,
                               float v_max) {
  if (!list) return;
  void* vtx = nk_draw_list_alloc_quad(list);
  if (!vtx) return;
  const struct nk_convert_config* cfg = &list->config;
  int fast = nk_layout_is_sdl_vertex(cfg);
  vtx = nk_put_vertex(fast, vtx, cfg, points[0], nk_v2(u_min, v_min), colors[0]);
  vtx = nk_put_vertex(fast, vtx, cfg, points[1], nk_v2(u_max, v_min), colors[1]);
  vtx = nk_put_vertex(fast, vtx, cfg, points[2], nk_v2(u_max, v_max), colors[2]);
  nk_put_vertex(fast, vtx, cfg, points[3], nk_v2(u_min, v_max), colors[3]);
}

static void nk_image_uv(const struct nk_image* img, struct nk_vec2* uva, struct nk_vec2* uvc) {
  // The region is an origin followed by an extent, so its far corner is the sum of the two. An
  // image that is no part of a larger one uses the full 0 to 1 range.
  if (nk_image_is_subimage(img)) {
    *uva = nk_v2(img->region[0] / img->w, img->region[1] / img->h);
    *uvc = nk_v2((img->region[0] + img->region[2]) / img->w, (img->region[1] + img->region[3]) / img->h);
  } else {
    *uva = nk_v2(0.0f, 0.0f);
    *uvc = nk_v2(1.0f, 1.0f);
  }
}

void nk_draw_list_add_image(struct nk_draw_list* list, struct nk_image texture, struct nk_rect rect,
                            struct nk_color color) {
  if (!list) return;
  // The texture is chosen first, because the indices count into whichever command is last when
  // they are allocated.
  nk_draw_list_push_image(list, texture.handle);
  struct nk_vec2 uva, uvc;
  nk_image_uv(&texture, &uva, &uvc);
  nk_draw_list_push_rect_uv(list, nk_v2(rect.x, rect.y), nk_v2(rect.x + rect.w, rect.y + rect.h), uva, uvc,
                            color);
}

void nk_draw_list_add_quad(struct nk_draw_list* list, const struct nk_image* img,
                           const struct nk_vec2* points, const struct nk_colorf* colors) {
  if (!list || !img) return;
  struct nk_vec2 uva, uvc;
  if (img->handle.id != 0) {
    nk_draw_list_push_image(list, img->handle);
    nk_image_uv(img, &uva, &uvc);
  } else {
    // Id 0: untextured, in the corner colours.
    nk_draw_list_push_image(list, list->config.null.texture);
    // Both corners get the same coordinate, so all four vertices sample one spot of the null
    // texture and only the corner colours vary.
    uva = uvc = list->config.null.uv;
  }
  nk_draw_list_push_quad_uv(list, points, colors, uva.x, uva.y, uvc.x, uvc.y);
}

void nk_draw_list_add_text(struct nk_draw_list* list, const struct nk_user_font* font, struct nk_rect rect,
                           const char* text, int len, float font_height, struct nk_color fg) {
  // With no callback the walk covers the whole text without asking after each glyph.
  nk_draw_list_add_text_glyphs(list, font, rect, text, len, font_height, fg, 0, 0);
}

// Places one textured quad for each glyph along a line, moving the pen by each glyph's advance.
// When glyph_done is given it is called after each quad, and a 0 from it ends the text there.
void nk_draw_list_add_text_glyphs(struct nk_draw_list* list, const struct nk_user_font* font,
                                  struct nk_rect rect, const char* text, int len, float font_height,
                                  struct nk_color fg, int (*glyph_done)(struct nk_draw_list*, void*),
                                  void* user) {
  if (!list || !text || len <= 0 || !font || !font->query) return;
  // A text whose box misses the clip altogether is dropped here, before its font texture could
  // cost a draw command.
  if (!nk_intersect(rect.x, rect.y, rect.w, rect.h, list->clip_rect.x, list->clip_rect.y, list->clip_rect.w,
                    list->clip_rect.h))
    return;
  nk_draw_list_push_image(list, font->texture);
  float x = rect.x;
  nk_rune unicode = 0;
  int glyph_len = nk_utf_decode(text, &unicode, len);
  if (!glyph_len || unicode == NK_UTF_INVALID) return;
  // The colour is a copy, so the caller's stays as it was. Alpha 200 with a global alpha of 0.5
  // becomes 100; the clamp keeps a factor above 1 from wrapping the byte.
  fg.a = (nk_byte)NK_CLAMP(0, nk_ftoi((float)fg.a * list->config.global_alpha), 255);
  // Runs one glyph ahead of the one being drawn: it is the byte offset just past the current
  // glyph. For "ab" it is 1 while a is drawn and b is decoded as next, then 2 with nothing left,
  // which ends the loop after b.
  int text_len = glyph_len;
  while (glyph_len && unicode != NK_UTF_INVALID) {
    nk_rune next = 0;
    int next_glyph_len = nk_utf_decode(text + text_len, &next, len - text_len);
    struct nk_user_font_glyph g;
    // Fields the font's query leaves alone read as zero.
    nk_zero_struct(g);
    // The font is told the following glyph too, so that it can fit the advance to the pair; an
    // invalid one is passed as 0.
    font->query(font->userdata, font_height, &g, unicode, next == NK_UTF_INVALID ? 0 : next);
    float gx = x + g.offset.x, gy = rect.y + g.offset.y;
    nk_draw_list_push_rect_uv(list, nk_v2(gx, gy), nk_v2(gx + g.width, gy + g.height), g.uv[0], g.uv[1], fg);
    // Leaves before the pen and the offsets move on.
    if (glyph_done && !glyph_done(list, user)) return;
    text_len += next_glyph_len;
    x += g.xadvance;
    glyph_len = next_glyph_len;
    unicode = next;
  }
}
