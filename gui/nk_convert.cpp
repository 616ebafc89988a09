// nk_convert: one pass over the frame's records into the caller's vertex,
// element and draw-command buffers.
//
// Each primitive (a shape, an image, a quad, one glyph of a text) is
// converted whole or not at all: when its vertices or indices do not fit,
// everything it added is taken back, what was converted before it stays,
// and the walk goes on with the next record, so later records that fit (the
// front windows, the cursor overlay) are still drawn, every index stays
// below the vertex count and the draw commands' element counts add up to
// the indices written.
#include "gui/nk_internal.h"

namespace {

// Everything nk_convert needs to put the draw list back where it stood before a primitive: the
// fill and request counters of the vertex and element buffers, the draw commands at the back of
// the command buffer, the list's own counts, and a copy of the last draw command. nk_convert takes
// one for each record; a text moves it on after each glyph.
struct nk_convert_mark {
  // Bytes granted, bytes asked for, the gap between the two, and the number of requests, as they
  // stood when the mark was taken.
  nk_size vtx_allocated, vtx_needed, vtx_deficit, vtx_calls;
  nk_size elem_allocated, elem_needed, elem_deficit, elem_calls;
  nk_size cmd_back;  // bytes of draw commands at the buffer's back
  nk_uint vertex_count, element_count, cmd_count;
  nk_size cmd_offset;
  struct nk_rect clip_rect;
  // Unset when the list had no draw command at the time of the mark. The restore reads it only
  // after cmd_count is back, so an unset copy is not used.
  struct nk_draw_command last;
};

// Bytes asked for but not granted: needed 1100 with allocated 1000 gives 100. The test comes first
// because the sizes are unsigned and a plain subtraction would wrap below zero.
nk_size nk_deficit(const struct nk_buffer* b) {
  return b->needed > b->allocated ? b->needed - b->allocated : 0;
}

// Records the present state as the point to go back to. It overwrites the whole mark, so it serves
// both for a fresh record and for sliding a text's mark past a glyph that fitted.
void nk_convert_mark_take(struct nk_draw_list* list, struct nk_convert_mark* m) {
  m->vtx_allocated = list->vertices->allocated;
  m->vtx_needed = list->vertices->needed;
  m->vtx_deficit = nk_deficit(list->vertices);
  m->vtx_calls = list->vertices->calls;
  m->elem_allocated = list->elements->allocated;
  m->elem_needed = list->elements->needed;
  m->elem_deficit = nk_deficit(list->elements);
  m->elem_calls = list->elements->calls;
  // Requests at the back lower the buffer's size, so the distance from the full memory size is
  // what the draw commands occupy.
  m->cmd_back = list->buffer->memory.size - list->buffer->size;
  m->vertex_count = list->vertex_count;
  m->element_count = list->element_count;
  m->cmd_count = list->cmd_count;
  m->cmd_offset = list->cmd_offset;
  m->clip_rect = list->clip_rect;
  struct nk_draw_command* last = nk_draw_list_command_last(list);
  // A record can change the command that was already last: its element count grows, and while it
  // is empty its texture or clip may be replaced. Taking back the count alone would not undo that.
  if (last) m->last = *last;
}

// A vertex or element request failed (a failed request counts into needed
// but not into allocated), or geometry was made with no draw command to
// count it into.
int nk_convert_overflowed(struct nk_draw_list* list, const struct nk_convert_mark* m) {
  // The gap is compared with the mark's and not with zero, because an earlier record that failed
  // leaves its gap in place. After a failure of 200 bytes the gap stays 200 while later records
  // fit, and only a further failure raises it.
  if (nk_deficit(list->vertices) > m->vtx_deficit) return 1;
  if (nk_deficit(list->elements) > m->elem_deficit) return 1;
  // With no draw command, nk_draw_list_alloc_elements refuses without counting anything into
  // needed, so no gap shows. Vertices that were added all the same give the case away.
  return list->cmd_count == 0 && list->vertex_count != m->vertex_count;
}

// Undoes everything since the mark. The needed counters are settled first, since nk_deficit has to
// see the allocated values the failed record left behind.
void nk_convert_mark_restore(struct nk_draw_list* list, const struct nk_convert_mark* m) {
  // Only a buffer whose request failed keeps the record's needs in its
  // count, so that the result names that buffer alone.
  if (nk_deficit(list->vertices) <= m->vtx_deficit) list->vertices->needed = m->vtx_needed;
  // If the elements fitted and only the vertices failed, the element count goes back to the mark
  // and nk_convert does not report the element buffer as full.
  if (nk_deficit(list->elements) <= m->elem_deficit) list->elements->needed = m->elem_needed;
  // Where a request failed, needed stays above this restored value, and that is what sets the
  // buffer's full flag at the end of nk_convert.
  list->vertices->allocated = m->vtx_allocated;
  list->vertices->calls = m->vtx_calls;
  list->elements->allocated = m->elem_allocated;
  list->elements->calls = m->elem_calls;
  struct nk_buffer* cmds = list->buffer;
  nk_size back = cmds->memory.size - cmds->size;
  // Gives back the draw commands pushed since the mark. With 4096 bytes of memory, 96 in use at
  // the mark and 144 now, needed drops by 48 and size returns to 4000.
  if (back > m->cmd_back) {
    cmds->needed -= back - m->cmd_back;
    cmds->size = cmds->memory.size - m->cmd_back;
  }
  list->vertex_count = m->vertex_count;
  list->element_count = m->element_count;
  list->cmd_count = m->cmd_count;
  // The offset only has a meaning while a first command exists; the next push into an empty list
  // sets it again.
  list->cmd_offset = m->cmd_count ? m->cmd_offset : 0;
  list->clip_rect = m->clip_rect;
  // Must follow the restored cmd_count and cmd_offset, because the address of the last command is
  // worked out from both.
  struct nk_draw_command* last = nk_draw_list_command_last(list);
  if (last) *last = m->last;
  // A record that stopped halfway must not leave path points for the next shape to be joined to.
  nk_draw_list_path_clear(list);
}

// Records keep whole-number coordinates, while the draw list works in floats.
struct nk_vec2 nk_vec2_of(struct nk_vec2i p) {
  return nk_v2((float)p.x, (float)p.y);
}
struct nk_rect nk_rect_of(nk_short x, nk_short y, nk_ushort w, nk_ushort h) {
  struct nk_rect r = {(float)x, (float)y, (float)w, (float)h};
  return r;
}

// After each glyph of a text: the mark moves on when it fitted, so a glyph
// that does not fit takes back only itself (and the text ends there).
int nk_convert_glyph_done(struct nk_draw_list* list, void* mark) {
  // The pointer is the mark nk_convert_text handed over, the same one nk_convert tests after the
  // record.
  struct nk_convert_mark* m = (struct nk_convert_mark*)mark;
  // Returning 0 leaves the mark in front of the failed glyph. nk_convert then finds the same
  // overflow and restores to that point, so the glyphs before it stay.
  if (nk_convert_overflowed(list, m)) return 0;
  nk_convert_mark_take(list, m);
  return 1;
}

// A text with each glyph a primitive of its own.
void nk_convert_text(struct nk_draw_list* list, const struct nk_command_text* t,
                     struct nk_convert_mark* mark) {
  // The mark travels as the callback's user pointer. If the first glyph already fails, the mark
  // still lies before the font texture's draw command, and that is taken back too.
  nk_draw_list_add_text_glyphs(list, t->font, nk_rect_of(t->x, t->y, t->w, t->h), t->string, t->length,
                               t->height, t->foreground, nk_convert_glyph_done, mark);
}

// Turns one record into draw list calls. The type field tells which struct the record is, so each
// case casts to the struct of its own type. Nothing is returned on failure: the caller learns of
// it by comparing the buffers with the mark.
void nk_convert_record(struct nk_draw_list* list, const struct nk_command* cmd,
                       struct nk_convert_mark* mark) {
  const struct nk_convert_config* config = &list->config;
  switch (cmd->type) {
    case NK_COMMAND_NOP: break;
    case NK_COMMAND_SCISSOR: {
      // Adds no geometry, but starts a draw command with the new clip, which later primitives
      // count into and later texts are tested against.
      const struct nk_command_scissor* s = (const struct nk_command_scissor*)cmd;
      nk_draw_list_add_clip(list, nk_rect_of(s->x, s->y, s->w, s->h));
    } break;
    case NK_COMMAND_LINE: {
      const struct nk_command_line* l = (const struct nk_command_line*)cmd;
      nk_draw_list_stroke_line(list, nk_vec2_of(l->begin), nk_vec2_of(l->end), l->color,
                               (float)l->line_thickness);
    } break;
    case NK_COMMAND_CURVE: {
      // Records carry no level of detail; the segment counts for curves, circles and arcs come
      // from the config of this conversion.
      const struct nk_command_curve* q = (const struct nk_command_curve*)cmd;
      nk_draw_list_stroke_curve(list, nk_vec2_of(q->begin), nk_vec2_of(q->ctrl[0]), nk_vec2_of(q->ctrl[1]),
                                nk_vec2_of(q->end), q->color, config->curve_segment_count,
                                (float)q->line_thickness);
    } break;
    case NK_COMMAND_RECT: {
      const struct nk_command_rect* r = (const struct nk_command_rect*)cmd;
      nk_draw_list_stroke_rect(list, nk_rect_of(r->x, r->y, r->w, r->h), r->color, (float)r->rounding,
                               (float)r->line_thickness);
    } break;
    case NK_COMMAND_RECT_FILLED: {
      const struct nk_command_rect_filled* r = (const struct nk_command_rect_filled*)cmd;
      nk_draw_list_fill_rect(list, nk_rect_of(r->x, r->y, r->w, r->h), r->color, (float)r->rounding);
    } break;
    case NK_COMMAND_RECT_MULTI_COLOR: {
      const struct nk_command_rect_multi_color* r = (const struct nk_command_rect_multi_color*)cmd;
      nk_draw_list_fill_rect_multi_color(list, nk_rect_of(r->x, r->y, r->w, r->h), r->left, r->top, r->right,
                                         r->bottom);
    } break;
    case NK_COMMAND_CIRCLE: {
      // The record holds the bounding box, and the radius comes from the width alone. Box (10, 10,
      // 20, 20) gives centre (20, 20) and radius 10.
      const struct nk_command_circle* c = (const struct nk_command_circle*)cmd;
      nk_draw_list_stroke_circle(list, nk_v2((float)c->x + (float)c->w / 2, (float)c->y + (float)c->h / 2),
                                 (float)c->w / 2, c->color, config->circle_segment_count,
                                 (float)c->line_thickness);
    } break;
    case NK_COMMAND_CIRCLE_FILLED: {
      const struct nk_command_circle_filled* c = (const struct nk_command_circle_filled*)cmd;
      nk_draw_list_fill_circle(list, nk_v2((float)c->x + (float)c->w / 2, (float)c->y + (float)c->h / 2),
                               (float)c->w / 2, c->color, config->circle_segment_count);
    } break;
    case NK_COMMAND_ARC: {
      const struct nk_command_arc* c = (const struct nk_command_arc*)cmd;
      struct nk_vec2 center = nk_v2((float)c->cx, (float)c->cy);
      // Starting the path at the centre makes the closed outline a pie slice: one radius out, the
      // arc, and the other radius back.
      nk_draw_list_path_line_to(list, center);
      nk_draw_list_path_arc_to(list, center, (float)c->r, c->a[0], c->a[1], config->arc_segment_count);
      nk_draw_list_path_stroke(list, c->color, NK_STROKE_CLOSED, (float)c->line_thickness);
    } break;
    case NK_COMMAND_ARC_FILLED: {
      const struct nk_command_arc_filled* c = (const struct nk_command_arc_filled*)cmd;
      struct nk_vec2 center = nk_v2((float)c->cx, (float)c->cy);
      nk_draw_list_path_line_to(list, center);
      nk_draw_list_path_arc_to(list, center, (float)c->r, c->a[0], c->a[1], config->arc_segment_count);
      nk_draw_list_path_fill(list, c->color);
    } break;
    case NK_COMMAND_TRIANGLE: {
      const struct nk_command_triangle* t = (const struct nk_command_triangle*)cmd;
      nk_draw_list_stroke_triangle(list, nk_vec2_of(t->a), nk_vec2_of(t->b), nk_vec2_of(t->c), t->color,
                                   (float)t->line_thickness);
    } break;
    case NK_COMMAND_TRIANGLE_FILLED: {
      const struct nk_command_triangle_filled* t = (const struct nk_command_triangle_filled*)cmd;
      nk_draw_list_fill_triangle(list, nk_vec2_of(t->a), nk_vec2_of(t->b), nk_vec2_of(t->c), t->color);
    } break;
    case NK_COMMAND_POLYGON: {
      const struct nk_command_polygon* p = (const struct nk_command_polygon*)cmd;
      // A point_count of zero or less adds no point. The closed stroke joins the last point to the
      // first, which the polyline case leaves open.
      for (int i = 0; i < p->point_count; ++i) nk_draw_list_path_line_to(list, nk_vec2_of(p->points[i]));
      nk_draw_list_path_stroke(list, p->color, NK_STROKE_CLOSED, (float)p->line_thickness);
    } break;
    case NK_COMMAND_POLYGON_FILLED: {
      const struct nk_command_polygon_filled* p = (const struct nk_command_polygon_filled*)cmd;
      for (int i = 0; i < p->point_count; ++i) nk_draw_list_path_line_to(list, nk_vec2_of(p->points[i]));
      nk_draw_list_path_fill(list, p->color);
    } break;
    case NK_COMMAND_POLYLINE: {
      const struct nk_command_polyline* p = (const struct nk_command_polyline*)cmd;
      for (int i = 0; i < p->point_count; ++i) nk_draw_list_path_line_to(list, nk_vec2_of(p->points[i]));
      nk_draw_list_path_stroke(list, p->color, NK_STROKE_OPEN, (float)p->line_thickness);
    } break;
    case NK_COMMAND_TEXT: nk_convert_text(list, (const struct nk_command_text*)cmd, mark); break;
    case NK_COMMAND_IMAGE: {
      const struct nk_command_image* i = (const struct nk_command_image*)cmd;
      nk_draw_list_add_image(list, i->img, nk_rect(i->x, i->y, i->w, i->h), i->col);
    } break;
    case NK_COMMAND_QUAD: {
      const struct nk_command_quad* q = (const struct nk_command_quad*)cmd;
      // Points and colours are passed as pointers into the record and read during the call, four
      // of each.
      nk_draw_list_add_quad(list, &q->img, q->points, q->colors);
    } break;
    case NK_COMMAND_CUSTOM: {
      const struct nk_command_custom* c = (const struct nk_command_custom*)cmd;
      // The callback draws straight into the list, and what it adds falls under the same mark:
      // kept whole or taken back whole. Without a callback the record draws nothing.
      if (c->callback) c->callback(list, c->x, c->y, c->w, c->h, c->callback_data);
    } break;
    default: break;
  }
}

}  // namespace

// Walks the context's records in order and returns flags that can be combined, one for each buffer
// that was too small. A full buffer does not stop the walk.
nk_flags nk_convert(struct nk_context* ctx, struct nk_buffer* cmds, struct nk_buffer* vertices,
                    struct nk_buffer* elements, const struct nk_convert_config* config) {
  if (!ctx || !cmds || !vertices || !elements || !config || !config->vertex_layout)
    return NK_CONVERT_INVALID_PARAM;

  struct nk_draw_list* list = &ctx->draw_list;
  // Must come before the first mark, since the marks read the buffers through the list.
  nk_draw_list_setup(list, config, cmds, vertices, elements, config->line_AA, config->shape_AA);
  for (const struct nk_command* cmd = nk__begin(ctx); cmd; cmd = nk__next(ctx, cmd)) {
    struct nk_convert_mark mark;
    nk_convert_mark_take(list, &mark);
    nk_convert_record(list, cmd, &mark);
    // For a text the mark may have moved on since it was taken, so only the glyph that failed is
    // removed.
    if (nk_convert_overflowed(list, &mark)) nk_convert_mark_restore(list, &mark);
  }

  nk_flags res = NK_CONVERT_SUCCESS;
  // This buffer is filled from both ends, so what was granted is the front part plus the back
  // part. With 256 bytes in front and 144 at the back, a needed of 448 exceeds 400 and reports it
  // full.
  if (cmds->needed > cmds->allocated + (cmds->memory.size - cmds->size))
    res |= NK_CONVERT_COMMAND_BUFFER_FULL;
  if (vertices->needed > vertices->allocated) res |= NK_CONVERT_VERTEX_BUFFER_FULL;
  if (elements->needed > elements->allocated) res |= NK_CONVERT_ELEMENT_BUFFER_FULL;
  return res;
}
