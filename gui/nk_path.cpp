// Paths, strokes and fills: untextured geometry, with the optional one-unit
// anti-aliasing fringe that fades to transparent.
#include "gui/nk_internal.h"

// Turns points into triangles for a draw list. Shape functions append points to one shared path
// through nk_draw_list_path_line_to, directly or by way of the arc, rectangle and curve helpers,
// and finish with a fill or a stroke. That last step passes the points to the polygon functions,
// which reserve vertices and indices in the list and write them, and then clears the path for the
// next shape. The path lives in list->buffer and is tracked by path_count and path_offset, so a
// list can build only one at a time. nk_draw_list_fill_rect_multi_color writes its quad without a
// path.
static const float NK_AA_SIZE = 1.0f;

// The address is worked out from the byte offset on each call because the buffer memory may move
// when it grows. Do not keep the result across another nk_draw_list_path_line_to.
static struct nk_vec2* nk_path_points(struct nk_draw_list* list) {
  return (struct nk_vec2*)((char*)list->buffer->memory.ptr + list->path_offset);
}

static nk_byte nk_scale_alpha(nk_byte a, float global_alpha) {
  return (nk_byte)NK_CLAMP(0, nk_ftoi((float)a * global_alpha), 255);
}

// Unit normal of the segment from p to q, so swapping the ends flips its sign. From (0,0) to
// (10,0) it is (0,-1). Two equal points give a zero vector, as the length test avoids the
// division.
static struct nk_vec2 nk_segment_normal(struct nk_vec2 p, struct nk_vec2 q) {
  struct nk_vec2 d = nk_v2(q.x - p.x, q.y - p.y);
  float len = d.x * d.x + d.y * d.y;
  if (len != 0.0f) {
    float inv = nk_inv_sqrt(len);
    d.x *= inv;
    d.y *= inv;
  }
  return nk_v2(d.y, -d.x);
}

// Offset for a corner between two segments, scaled so that both offset edges keep unit distance
// from their segments. For normals (0,-1) and (1,0) the average is (0.5,-0.5), its squared length
// 0.5 and the scale 2, which gives (1,-1).
static struct nk_vec2 nk_joint_normal(struct nk_vec2 n0, struct nk_vec2 n1) {
  struct nk_vec2 dm = nk_v2((n0.x + n1.x) * 0.5f, (n0.y + n1.y) * 0.5f);
  float dmr2 = dm.x * dm.x + dm.y * dm.y;
  // Opposite normals, as in a path that turns straight back, average to almost nothing and are
  // left unscaled.
  if (dmr2 > 0.000001f) {
    float scale = 1.0f / dmr2;
    // Limits the spike at sharp corners: the cap takes effect below a squared length of 0.01, so
    // the result is never longer than about ten units.
    scale = NK_MIN(100.0f, scale);
    dm.x *= scale;
    dm.y *= scale;
  }
  return dm;
}

static struct nk_vec2 nk_add(struct nk_vec2 a, struct nk_vec2 b) { return nk_v2(a.x + b.x, a.y + b.y); }
static struct nk_vec2 nk_sub(struct nk_vec2 a, struct nk_vec2 b) { return nk_v2(a.x - b.x, a.y - b.y); }
static struct nk_vec2 nk_scale(struct nk_vec2 a, float s) { return nk_v2(a.x * s, a.y * s); }

/* Path building */
void nk_draw_list_path_clear(struct nk_draw_list* list) {
  if (!list) return;
  nk_buffer_reset(list->buffer, NK_BUFFER_FRONT);
  list->path_count = 0;
  list->path_offset = 0;
}

// Points must lie next to each other in the front of list->buffer, since nk_path_points reads them
// as an array. Any other front allocation made while a path is open would break that. If the
// allocation fails, the point is dropped and the count stays right.
void nk_draw_list_path_line_to(struct nk_draw_list* list, struct nk_vec2 pos) {
  if (!list || !list->buffer) return;
  // The texture check below needs a command to look at, so an empty list first gets one with the
  // unrestricted clip rectangle.
  if (!list->cmd_count) nk_draw_list_add_clip(list, nk_null_rect);
  struct nk_draw_command* cmd = nk_draw_list_command_last(list);
  // Path geometry samples the null texture, so it cannot join a command that draws with another
  // image.
  if (cmd && cmd->texture.id != list->config.null.texture.id)
    nk_draw_list_push_image(list, list->config.null.texture);
  struct nk_vec2* point =
      (struct nk_vec2*)nk_buffer_alloc(list->buffer, NK_BUFFER_FRONT, sizeof(struct nk_vec2), 4);
  if (!point) return;
  // The first point of a path fixes where the path starts.
  if (!list->path_count) {
    char* memory = (char*)list->buffer->memory.ptr;
    list->path_offset = (nk_uint)((char*)point - memory);
  }
  list->path_count += 1;
  *point = pos;
}

// Both ends are included and count in twelfths of a circle: 6 to 9 adds four points. A reversed
// range adds nothing.
void nk_draw_list_path_arc_to_fast(struct nk_draw_list* list, struct nk_vec2 center, float radius, int a_min,
                                   int a_max) {
  if (!list || a_min > a_max) return;
  // Computed in long long because a_min plus the limit could overflow an int. The loop counter is
  // wide too, so that it can step past a_max when that is the largest int.
  const long long last = NK_MIN((long long)a_max, (long long)a_min + NK_MAX_PATH_POINTS - 1);
  for (long long a = a_min; a <= last; a++) {
    // Wraps any integer into 0 to 11, negative ones included: 12 becomes 0 and -1 becomes 11.
    int i = (int)(((a % 12) + 12) % 12);
    const struct nk_vec2 c = list->circle_vtx[i];
    nk_draw_list_path_line_to(list, nk_v2(center.x + c.x * radius, center.y + c.y * radius));
  }
}

// Adds segments + 1 points, both ends included. Radius 10 from 0 to a quarter turn in 2 segments
// gives offsets of about (10,0), (7.07,7.07) and (0,10).
void nk_draw_list_path_arc_to(struct nk_draw_list* list, struct nk_vec2 center, float radius, float a_min,
                              float a_max, unsigned int segments) {
  if (!list || radius == 0.0f) return;
  // One less than the limit because the loop below runs one time more than the segment count.
  segments = NK_MIN(segments, (unsigned)NK_MAX_PATH_POINTS - 1u);
  // Rotate one point by a fixed step instead of a sine and cosine per point.
  const float d_angle = (a_max - a_min) / (float)segments;
  const float sin_d = nk_sin(d_angle);
  const float cos_d = nk_cos(d_angle);
  float cx = nk_cos(a_min) * radius;
  float cy = nk_sin(a_min) * radius;
  for (unsigned int i = 0; i <= segments; ++i) {
    nk_draw_list_path_line_to(list, nk_v2(center.x + cx, center.y + cy));
    // Held in a temporary because the next line still needs the old cx.
    const float new_cx = cx * cos_d - cy * sin_d;
    cy = cy * cos_d + cx * sin_d;
    cx = new_cx;
  }
}

// The corners go a, (b.x,a.y), b, (a.x,b.y). With a at the smaller coordinates this order makes
// the segment normals point outwards, which the anti-aliased fill relies on.
void nk_draw_list_path_rect_to(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b,
                               float rounding) {
  if (!list) return;
  float w = b.x - a.x, h = b.y - a.y;
  if (w < 0) w = -w;
  if (h < 0) h = -h;
  // The radius is held to the width and height. The differences were made positive first, so
  // swapped corners do not produce a negative limit.
  float r = NK_MIN(rounding, w);
  r = NK_MIN(r, h);
  if (r == 0.0f) {
    nk_draw_list_path_line_to(list, a);
    nk_draw_list_path_line_to(list, nk_v2(b.x, a.y));
    nk_draw_list_path_line_to(list, b);
    nk_draw_list_path_line_to(list, nk_v2(a.x, b.y));
  } else {
    // Each corner is a quarter circle of four points, sixteen in all, and the straight sides come
    // from joining one arc's end to the next arc's start. The range 9 to 12 reads table entries 9,
    // 10, 11 and 0.
    nk_draw_list_path_arc_to_fast(list, nk_v2(a.x + r, a.y + r), r, 6, 9);
    nk_draw_list_path_arc_to_fast(list, nk_v2(b.x - r, a.y + r), r, 9, 12);
    nk_draw_list_path_arc_to_fast(list, nk_v2(b.x - r, b.y - r), r, 0, 3);
    nk_draw_list_path_arc_to_fast(list, nk_v2(a.x + r, b.y - r), r, 3, 6);
  }
}

// Cubic Bezier curve from the last path point to p4, with p2 and p3 as control points. It does
// nothing on an empty path, so a start point has to be added first.
void nk_draw_list_path_curve_to(struct nk_draw_list* list, struct nk_vec2 p2, struct nk_vec2 p3,
                                struct nk_vec2 p4, unsigned int num_segments) {
  if (!list || !list->path_count) return;
  // Zero segments would divide by zero below; raised to one, they give a straight line to p4.
  num_segments = NK_CLAMP(1u, num_segments, (unsigned)NK_MAX_PATH_POINTS - 1u);
  // Copied by value, since adding points in the loop can move the buffer.
  const struct nk_vec2 p1 = nk_path_points(list)[list->path_count - 1];
  const float t_step = 1.0f / (float)num_segments;
  // Starts at 1 because the point for t = 0 is already in the path.
  for (unsigned int i = 1; i <= num_segments; ++i) {
    float t = t_step * (float)i;
    float u = 1.0f - t;
    // The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    float w1 = u * u * u;
    float w2 = 3 * u * u * t;
    float w3 = 3 * u * t * t;
    float w4 = t * t * t;
    float x = w1 * p1.x + w2 * p2.x + w3 * p3.x + w4 * p4.x;
    float y = w1 * p1.y + w2 * p2.y + w3 * p3.y + w4 * p4.y;
    nk_draw_list_path_line_to(list, nk_v2(x, y));
  }
}

// Ends the path. It is cleared even when the polygon function draws nothing, for example with
// fewer than three points, so no points leak into the next shape.
void nk_draw_list_path_fill(struct nk_draw_list* list, struct nk_color color) {
  if (!list || !list->buffer) return;
  if (list->path_count)
    nk_draw_list_fill_poly_convex(list, nk_path_points(list), list->path_count, color, list->config.shape_AA);
  nk_draw_list_path_clear(list);
}

// Ends the path in the same way as the fill. A closed stroke adds the segment from the last point
// back to the first, so callers need not repeat the first point.
void nk_draw_list_path_stroke(struct nk_draw_list* list, struct nk_color color,
                              enum nk_draw_list_stroke closed, float thickness) {
  if (!list || !list->buffer) return;
  if (list->path_count)
    nk_draw_list_stroke_poly_line(list, nk_path_points(list), list->path_count, color, closed, thickness,
                                  list->config.line_AA);
  nk_draw_list_path_clear(list);
}

/* Strokes */
static void nk_stroke_aa(struct nk_draw_list* list, const struct nk_vec2* points, unsigned int points_count,
                         struct nk_colorf col, int closed, float thickness) {
  const struct nk_convert_config* cfg = &list->config;
  const int fast = nk_layout_is_sdl_vertex(cfg);
  struct nk_colorf col_trans = col;
  col_trans.a = 0;
  // Number of segments: an open path of 4 points has 3, a closed one has 4.
  const unsigned int count = closed ? points_count : points_count - 1;
  const int thick_line = thickness > 1.0f;
  const struct nk_vec2 uv = cfg->null.uv;

  // Taken before the vertices are allocated, so it is the number of the first new one. All indices
  // below count from it.
  nk_uint index = list->vertex_count;
  const nk_size vtx_count = thick_line ? points_count * 4 : points_count * 3;
  const nk_size idx_count = thick_line ? count * 18 : count * 12;
  void* vtx = nk_draw_list_alloc_vertices(list, vtx_count);
  nk_draw_index* ids = nk_draw_list_alloc_elements(list, idx_count);
  if (!vtx || !ids) return;

  // Scratch normals and offset points, behind a marker in the vertex buffer.
  nk_size vertex_offset = (nk_size)((char*)vtx - (char*)list->vertices->memory.ptr);
  // The mark comes after the stroke's own vertices, so the later reset drops the scratch and keeps
  // them.
  nk_buffer_mark(list->vertices, NK_BUFFER_FRONT);
  // One normal per point, followed by two offset points each for thin lines or four for thick
  // ones, hence 3 or 5 vectors per point.
  struct nk_vec2* normals = (struct nk_vec2*)nk_buffer_alloc(
      list->vertices, NK_BUFFER_FRONT, sizeof(struct nk_vec2) * (thick_line ? 5 : 3) * points_count, 4);
  if (!normals) {
    nk_buffer_reset(list->vertices, NK_BUFFER_FRONT);
    return;
  }
  struct nk_vec2* temp = normals + points_count;
  vtx = nk_draw_list_vertex_at(list, vertex_offset);

  for (unsigned int i1 = 0; i1 < count; ++i1) {
    // Only a closed path reaches the wrap to 0, as an open one stops a segment earlier.
    const unsigned int i2 = (i1 + 1) == points_count ? 0 : i1 + 1;
    normals[i1] = nk_segment_normal(points[i1], points[i2]);
  }
  // The last point of an open path starts no segment, so it borrows the normal of the one that
  // ends there.
  if (!closed) normals[points_count - 1] = normals[points_count - 2];

  if (!thick_line) {
    if (!closed) {
      const unsigned int last = points_count - 1;
      // The loop below writes offsets for the end of each segment, so on an open path it never
      // reaches point 0. That point has to be set here.
      temp[0] = nk_add(points[0], nk_scale(normals[0], NK_AA_SIZE));
      temp[1] = nk_sub(points[0], nk_scale(normals[0], NK_AA_SIZE));
      temp[last * 2 + 0] = nk_add(points[last], nk_scale(normals[last], NK_AA_SIZE));
      temp[last * 2 + 1] = nk_sub(points[last], nk_scale(normals[last], NK_AA_SIZE));
    }
    nk_uint idx1 = index;
    for (unsigned int i1 = 0; i1 < count; i1++) {
      const unsigned int i2 = (i1 + 1) == points_count ? 0 : i1 + 1;
      // The closing segment must reuse the first point's vertices instead of running past the last
      // ones.
      const nk_uint idx2 = (i1 + 1) == points_count ? index : idx1 + 3;
      struct nk_vec2 dm = nk_scale(nk_joint_normal(normals[i1], normals[i2]), NK_AA_SIZE);
      temp[i2 * 2 + 0] = nk_add(points[i2], dm);
      temp[i2 * 2 + 1] = nk_sub(points[i2], dm);
      // Two quads per segment, one from the centre to each fringe. Offset 0 is the centre, 1 the
      // side along the normal and 2 the opposite side.
      const nk_uint v[12] = {idx2 + 0, idx1 + 0, idx1 + 2, idx1 + 2, idx2 + 2, idx2 + 0,
                             idx2 + 1, idx1 + 1, idx1 + 0, idx1 + 0, idx2 + 0, idx2 + 1};
      for (int k = 0; k < 12; ++k) ids[k] = (nk_draw_index)v[k];
      ids += 12;
      idx1 = idx2;
    }
    // This order fixes the offsets 0, 1 and 2 used in the index table above. Thickness plays no
    // part in this branch, so all lines up to one unit look the same.
    for (unsigned int i = 0; i < points_count; ++i) {
      vtx = nk_put_vertex(fast, vtx, cfg, points[i], uv, col);
      vtx = nk_put_vertex(fast, vtx, cfg, temp[i * 2 + 0], uv, col_trans);
      vtx = nk_put_vertex(fast, vtx, cfg, temp[i * 2 + 1], uv, col_trans);
    }
  } else {
    // Half the width of the solid band; the fringe reaches one unit further. Thickness 5 gives 2
    // and 3, so the band is 4 wide and fades out over one unit on each side.
    const float half_inner = (thickness - NK_AA_SIZE) * 0.5f;
    if (!closed) {
      const unsigned int last = points_count - 1;
      // As in the thin case, the start of an open path is not covered by the segment loop.
      const struct nk_vec2 d1 = nk_scale(normals[0], half_inner + NK_AA_SIZE);
      const struct nk_vec2 d2 = nk_scale(normals[0], half_inner);
      temp[0] = nk_add(points[0], d1);
      temp[1] = nk_add(points[0], d2);
      temp[2] = nk_sub(points[0], d2);
      temp[3] = nk_sub(points[0], d1);
      const struct nk_vec2 e1 = nk_scale(normals[last], half_inner + NK_AA_SIZE);
      const struct nk_vec2 e2 = nk_scale(normals[last], half_inner);
      temp[last * 4 + 0] = nk_add(points[last], e1);
      temp[last * 4 + 1] = nk_add(points[last], e2);
      temp[last * 4 + 2] = nk_sub(points[last], e2);
      temp[last * 4 + 3] = nk_sub(points[last], e1);
    }
    nk_uint idx1 = index;
    for (unsigned int i1 = 0; i1 < count; i1++) {
      const unsigned int i2 = (i1 + 1) == points_count ? 0 : i1 + 1;
      const nk_uint idx2 = (i1 + 1) == points_count ? index : idx1 + 4;
      struct nk_vec2 dm = nk_joint_normal(normals[i1], normals[i2]);
      struct nk_vec2 dm_out = nk_scale(dm, half_inner + NK_AA_SIZE);
      struct nk_vec2 dm_in = nk_scale(dm, half_inner);
      temp[i2 * 4 + 0] = nk_add(points[i2], dm_out);
      temp[i2 * 4 + 1] = nk_add(points[i2], dm_in);
      temp[i2 * 4 + 2] = nk_sub(points[i2], dm_in);
      temp[i2 * 4 + 3] = nk_sub(points[i2], dm_out);
      // Three quads per segment: the solid band between offsets 1 and 2, then the fringes between
      // 0 and 1 and between 2 and 3.
      const nk_uint v[18] = {idx2 + 1, idx1 + 1, idx1 + 2, idx1 + 2, idx2 + 2, idx2 + 1,
                             idx2 + 1, idx1 + 1, idx1 + 0, idx1 + 0, idx2 + 0, idx2 + 1,
                             idx2 + 2, idx1 + 2, idx1 + 3, idx1 + 3, idx2 + 3, idx2 + 2};
      for (int k = 0; k < 18; ++k) ids[k] = (nk_draw_index)v[k];
      ids += 18;
      idx1 = idx2;
    }
    // Written from one outer edge to the other, transparent, solid, solid, transparent, to match
    // the index table.
    for (unsigned int i = 0; i < points_count; ++i) {
      vtx = nk_put_vertex(fast, vtx, cfg, temp[i * 4 + 0], uv, col_trans);
      vtx = nk_put_vertex(fast, vtx, cfg, temp[i * 4 + 1], uv, col);
      vtx = nk_put_vertex(fast, vtx, cfg, temp[i * 4 + 2], uv, col);
      vtx = nk_put_vertex(fast, vtx, cfg, temp[i * 4 + 3], uv, col_trans);
    }
  }
  nk_buffer_reset(list->vertices, NK_BUFFER_FRONT);
}

// Each segment becomes its own quad with four vertices of its own, so corners are not joined as
// they are in nk_stroke_aa.
static void nk_stroke_plain(struct nk_draw_list* list, const struct nk_vec2* points,
                            unsigned int points_count, struct nk_colorf col, int closed, float thickness) {
  const struct nk_convert_config* cfg = &list->config;
  const int fast = nk_layout_is_sdl_vertex(cfg);
  const unsigned int count = closed ? points_count : points_count - 1;
  const struct nk_vec2 uv = cfg->null.uv;
  nk_uint idx = list->vertex_count;
  void* vtx = nk_draw_list_alloc_vertices(list, (nk_size)count * 4);
  nk_draw_index* ids = nk_draw_list_alloc_elements(list, (nk_size)count * 6);
  if (!vtx || !ids) return;
  for (unsigned int i1 = 0; i1 < count; ++i1) {
    const unsigned int i2 = (i1 + 1) == points_count ? 0 : i1 + 1;
    const struct nk_vec2 p1 = points[i1], p2 = points[i2];
    struct nk_vec2 n = nk_segment_normal(p1, p2);  // (d.y, -d.x) of the unit direction d
    // Turns the normal back into the direction, scaled to half the thickness. From (0,0) to (10,0)
    // with thickness 2, (dx,dy) is (1,0) and the corners are (0,-1), (10,-1), (10,1) and (0,1).
    const float dx = -n.y * (thickness * 0.5f);
    const float dy = n.x * (thickness * 0.5f);
    vtx = nk_put_vertex(fast, vtx, cfg, nk_v2(p1.x + dy, p1.y - dx), uv, col);
    vtx = nk_put_vertex(fast, vtx, cfg, nk_v2(p2.x + dy, p2.y - dx), uv, col);
    vtx = nk_put_vertex(fast, vtx, cfg, nk_v2(p2.x - dy, p2.y + dx), uv, col);
    vtx = nk_put_vertex(fast, vtx, cfg, nk_v2(p1.x - dy, p1.y + dx), uv, col);
    const nk_uint v[6] = {idx + 0, idx + 1, idx + 2, idx + 0, idx + 2, idx + 3};
    for (int k = 0; k < 6; ++k) ids[k] = (nk_draw_index)v[k];
    ids += 6;
    idx += 4;
  }
}

// The global alpha is applied here, to a local copy of the colour, so callers pass it unscaled.
// Fewer than two points are refused because both stroke functions subtract one from the count and
// read a second point.
void nk_draw_list_stroke_poly_line(struct nk_draw_list* list, const struct nk_vec2* points,
                                   unsigned int points_count, struct nk_color color,
                                   enum nk_draw_list_stroke closed, float thickness,
                                   enum nk_anti_aliasing aa) {
  if (!list || !points || points_count < 2) return;
  color.a = nk_scale_alpha(color.a, list->config.global_alpha);
  struct nk_colorf col = nk_colorf_from_color(color);
  if (aa == NK_ANTI_ALIASING_ON)
    nk_stroke_aa(list, points, points_count, col, closed == NK_STROKE_CLOSED, thickness);
  else
    nk_stroke_plain(list, points, points_count, col, closed == NK_STROKE_CLOSED, thickness);
}

/* Convex fills */
void nk_draw_list_fill_poly_convex(struct nk_draw_list* list, const struct nk_vec2* points,
                                   unsigned int points_count, struct nk_color color,
                                   enum nk_anti_aliasing aa) {
  // With fewer than three points, the unsigned points_count - 2 below would be zero or wrap
  // around.
  if (!list || !points || points_count < 3) return;
  const struct nk_convert_config* cfg = &list->config;
  const int fast = nk_layout_is_sdl_vertex(cfg);
  const struct nk_vec2 uv = cfg->null.uv;
  color.a = nk_scale_alpha(color.a, cfg->global_alpha);
  struct nk_colorf col = nk_colorf_from_color(color);
  struct nk_colorf col_trans = col;
  col_trans.a = 0;
  nk_uint index = list->vertex_count;

  if (aa == NK_ANTI_ALIASING_ON) {
    // A fan of n - 2 triangles plus a fringe quad per edge. Four points need 6 + 24 = 30 indices
    // and 8 vertices.
    const nk_size idx_count = (points_count - 2) * 3 + points_count * 6;
    void* vtx = nk_draw_list_alloc_vertices(list, (nk_size)points_count * 2);
    nk_draw_index* ids = nk_draw_list_alloc_elements(list, idx_count);
    if (!vtx || !ids) return;
    // The same offset, mark and reset scheme as in nk_stroke_aa, because the scratch normals share
    // the vertex buffer.
    nk_size vertex_offset = (nk_size)((char*)vtx - (char*)list->vertices->memory.ptr);
    nk_buffer_mark(list->vertices, NK_BUFFER_FRONT);
    struct nk_vec2* normals = (struct nk_vec2*)nk_buffer_alloc(list->vertices, NK_BUFFER_FRONT,
                                                               sizeof(struct nk_vec2) * points_count, 4);
    if (!normals) {
      nk_buffer_reset(list->vertices, NK_BUFFER_FRONT);
      return;
    }
    vtx = nk_draw_list_vertex_at(list, vertex_offset);

    // Inner and outer vertices alternate, so point i has its inner one at index + 2i and its outer
    // one right after it.
    const nk_uint vtx_inner_idx = index + 0;
    const nk_uint vtx_outer_idx = index + 1;
    // The fan starts at point 0, which covers the shape properly only if it is convex. For four
    // points it uses inner vertices 0, 2, 4 and then 0, 4, 6.
    for (unsigned int i = 2; i < points_count; ++i) {
      *ids++ = (nk_draw_index)(vtx_inner_idx);
      *ids++ = (nk_draw_index)(vtx_inner_idx + ((i - 1) << 1));
      *ids++ = (nk_draw_index)(vtx_inner_idx + (i << 1));
    }
    // i0 trails i1 by one and starts at the last point, so the closing edge needs no special case.
    // All normals must be ready before the next loop, whose first step already reads the last one.
    for (unsigned int i0 = points_count - 1, i1 = 0; i1 < points_count; i0 = i1++)
      normals[i0] = nk_segment_normal(points[i0], points[i1]);
    for (unsigned int i0 = points_count - 1, i1 = 0; i1 < points_count; i0 = i1++) {
      // Half the fringe lies inside the edge and half outside. For a square from (0,0) to (10,10),
      // the first corner gets (-0.5,-0.5): the solid vertex sits at (0.5,0.5) and the transparent
      // one at (-0.5,-0.5). Points in the opposite order would swap the two sides.
      struct nk_vec2 dm = nk_scale(nk_joint_normal(normals[i0], normals[i1]), NK_AA_SIZE * 0.5f);
      vtx = nk_put_vertex(fast, vtx, cfg, nk_sub(points[i1], dm), uv, col);
      vtx = nk_put_vertex(fast, vtx, cfg, nk_add(points[i1], dm), uv, col_trans);
      *ids++ = (nk_draw_index)(vtx_inner_idx + (i1 << 1));
      *ids++ = (nk_draw_index)(vtx_inner_idx + (i0 << 1));
      *ids++ = (nk_draw_index)(vtx_outer_idx + (i0 << 1));
      *ids++ = (nk_draw_index)(vtx_outer_idx + (i0 << 1));
      *ids++ = (nk_draw_index)(vtx_outer_idx + (i1 << 1));
      *ids++ = (nk_draw_index)(vtx_inner_idx + (i1 << 1));
    }
    nk_buffer_reset(list->vertices, NK_BUFFER_FRONT);
  } else {
    void* vtx = nk_draw_list_alloc_vertices(list, points_count);
    nk_draw_index* ids = nk_draw_list_alloc_elements(list, (nk_size)(points_count - 2) * 3);
    if (!vtx || !ids) return;
    for (unsigned int i = 0; i < points_count; ++i) vtx = nk_put_vertex(fast, vtx, cfg, points[i], uv, col);
    for (unsigned int i = 2; i < points_count; ++i) {
      *ids++ = (nk_draw_index)index;
      *ids++ = (nk_draw_index)(index + i - 1);
      *ids++ = (nk_draw_index)(index + i);
    }
  }
}

/* Shapes */
void nk_draw_list_stroke_line(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b,
                              struct nk_color col, float thickness) {
  if (!list || !col.a) return;
  if (list->line_AA == NK_ANTI_ALIASING_ON) {
    nk_draw_list_path_line_to(list, a);
    nk_draw_list_path_line_to(list, b);
  } else {
    // Without anti-aliasing both ends move by half a unit. This test reads list->line_AA, while
    // nk_draw_list_path_stroke takes its mode from config.line_AA.
    nk_draw_list_path_line_to(list, nk_sub(a, nk_v2(0.5f, 0.5f)));
    nk_draw_list_path_line_to(list, nk_sub(b, nk_v2(0.5f, 0.5f)));
  }
  nk_draw_list_path_stroke(list, col, NK_STROKE_OPEN, thickness);
}

// Shared by fill and stroke. Without line anti-aliasing only the corner at (x,y) moves, so the
// path becomes half a unit wider and taller.
static void nk_path_rect(struct nk_draw_list* list, struct nk_rect rect, float rounding) {
  struct nk_vec2 a = nk_v2(rect.x, rect.y);
  if (list->line_AA != NK_ANTI_ALIASING_ON) a = nk_v2(rect.x - 0.5f, rect.y - 0.5f);
  nk_draw_list_path_rect_to(list, a, nk_v2(rect.x + rect.w, rect.y + rect.h), rounding);
}

void nk_draw_list_fill_rect(struct nk_draw_list* list, struct nk_rect rect, struct nk_color col,
                            float rounding) {
  if (!list || !col.a) return;
  nk_path_rect(list, rect, rounding);
  nk_draw_list_path_fill(list, col);
}

void nk_draw_list_stroke_rect(struct nk_draw_list* list, struct nk_rect rect, struct nk_color col,
                              float rounding, float thickness) {
  if (!list || !col.a) return;
  nk_path_rect(list, rect, rounding);
  nk_draw_list_path_stroke(list, col, NK_STROKE_CLOSED, thickness);
}

// With anti-aliasing the fringe lies outside only if the points run in the same sense as in
// nk_draw_list_path_rect_to.
void nk_draw_list_fill_triangle(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b,
                                struct nk_vec2 c, struct nk_color col) {
  if (!list || !col.a) return;
  nk_draw_list_path_line_to(list, a);
  nk_draw_list_path_line_to(list, b);
  nk_draw_list_path_line_to(list, c);
  nk_draw_list_path_fill(list, col);
}

void nk_draw_list_stroke_triangle(struct nk_draw_list* list, struct nk_vec2 a, struct nk_vec2 b,
                                  struct nk_vec2 c, struct nk_color col, float thickness) {
  if (!list || !col.a) return;
  nk_draw_list_path_line_to(list, a);
  nk_draw_list_path_line_to(list, b);
  nk_draw_list_path_line_to(list, c);
  nk_draw_list_path_stroke(list, col, NK_STROKE_CLOSED, thickness);
}

static void nk_path_circle(struct nk_draw_list* list, struct nk_vec2 center, float radius,
                           unsigned int segs) {
  // Cut here already, so that a larger count still gives a closed circle.
  segs = NK_MIN(segs, (unsigned)NK_MAX_PATH_POINTS - 1u);
  // Stops short of the full turn so that the last point does not fall on the first. With segs 4
  // the end is 270 degrees and the points lie at 0, 67.5, 135, 202.5 and 270; closing the shape
  // spans the remaining 90.
  const float a_max = (NK_2PI * ((float)segs - 1.0f)) / (float)segs;
  nk_draw_list_path_arc_to(list, center, radius, 0.0f, a_max, segs);
}

void nk_draw_list_fill_circle(struct nk_draw_list* list, struct nk_vec2 center, float radius,
                              struct nk_color col, unsigned int segs) {
  if (!list || !col.a) return;
  nk_path_circle(list, center, radius, segs);
  nk_draw_list_path_fill(list, col);
}

void nk_draw_list_stroke_circle(struct nk_draw_list* list, struct nk_vec2 center, float radius,
                                struct nk_color col, unsigned int segs, float thickness) {
  if (!list || !col.a) return;
  nk_path_circle(list, center, radius, segs);
  nk_draw_list_path_stroke(list, col, NK_STROKE_CLOSED, thickness);
}

void nk_draw_list_stroke_curve(struct nk_draw_list* list, struct nk_vec2 p0, struct nk_vec2 cp0,
                               struct nk_vec2 cp1, struct nk_vec2 p1, struct nk_color col,
                               unsigned int segments, float thickness) {
  if (!list || !col.a) return;
  // The start point must go in first, because nk_draw_list_path_curve_to ignores an empty path.
  nk_draw_list_path_line_to(list, p0);
  nk_draw_list_path_curve_to(list, cp0, cp1, p1, segments);
  nk_draw_list_path_stroke(list, col, NK_STROKE_OPEN, thickness);
}

// The colours belong to corners, not sides: left goes to (x,y), then top, right and bottom follow
// around the rectangle. Blending between them comes from interpolation across the quad.
void nk_draw_list_fill_rect_multi_color(struct nk_draw_list* list, struct nk_rect rect, struct nk_color left,
                                        struct nk_color top, struct nk_color right, struct nk_color bottom) {
  if (!list) return;
  // No path point is added here, so the null texture has to be selected explicitly.
  nk_draw_list_push_image(list, list->config.null.texture);
  void* vtx = nk_draw_list_alloc_quad(list);
  if (!vtx) return;
  const struct nk_convert_config* cfg = &list->config;
  const int fast = nk_layout_is_sdl_vertex(cfg);
  const struct nk_vec2 uv = cfg->null.uv;
  vtx = nk_put_vertex(fast, vtx, cfg, nk_v2(rect.x, rect.y), uv, nk_colorf_from_color(left));
  vtx = nk_put_vertex(fast, vtx, cfg, nk_v2(rect.x + rect.w, rect.y), uv, nk_colorf_from_color(top));
  vtx =
      nk_put_vertex(fast, vtx, cfg, nk_v2(rect.x + rect.w, rect.y + rect.h), uv, nk_colorf_from_color(right));
  nk_put_vertex(fast, vtx, cfg, nk_v2(rect.x, rect.y + rect.h), uv, nk_colorf_from_color(bottom));
}
