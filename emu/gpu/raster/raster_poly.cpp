// Polygon set-ups (textured triangles and quads, shaded quads) and the scan
// conversion of convex polygons into spans.
#include <algorithm>
#include <cstring>

#include "emu/game/game_rules.h"
#include "emu/gpu/raster/clut_cache.h"
#include "emu/gpu/raster/raster_private.h"
#include "emu/gpu/raster/texel_fetch_span.h"
#include "emu/gpu/vram.h"

namespace {

inline i32 wrap(i32 i, i32 n) { return i < 0 ? i + n : (i >= n ? i - n : i); }

// 1 + the changes of vertical direction once around the outline, from the
// top vertex; 2 for an outline that goes down once and up once.
int monotony(const i32* vy, int n) {
  int start = 0;
  for (int i = 1; i < n; ++i)
    if (vy[i] < vy[start]) start = i;
  int dir = 0, changes = 0;
  for (int k = 1; k <= n; ++k) {
    i32 a = vy[(start + k - 1) % n], b = vy[(start + k) % n];
    if (a == b) continue;
    int nd = b > a ? 1 : -1;
    if (dir != 0 && nd != dir) ++changes;
    dir = nd;
  }
  return 1 + changes;
}

bool split_exception(i32 y0, i32 y2, i32 y3) { return y0 == y3 && y3 == y2 && stage_splits_flat_quads(); }

struct corner {
  i32 x, y, u, v;
  const u8* colour;  // r, g, b
};

void set_vertex(poly_setup& p, int i, const corner& c, bool shade) {
  p.vx[i] = c.x;
  p.vy[i] = c.y;
  p.u[i] = c.u;
  p.v[i] = c.v;
  if (shade) {
    std::memcpy(p.col[i], c.colour, 3);
    p.col[i][3] = 128;
  } else {
    std::memset(p.col[i], 0x80, 4);
  }
}

// Draws a quad of corners 0-3 (outline order 0, 1, 3, 2) as one polygon or
// as the triangles 0, 1, 2 and 3, 1, 2.
void draw_quad(poly_setup& p, const corner (&c)[4], bool shade) {
  i32 oy[4] = {c[0].y, c[1].y, c[3].y, c[2].y};
  if (monotony(oy, 4) <= 3 && !split_exception(c[0].y, c[2].y, c[3].y)) {
    p.count = 4;
    const int order[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) set_vertex(p, i, c[order[i]], shade);
    raster_triangle(p);
    return;
  }
  // raster_triangle moves the vertices and narrows the clip and the colour
  // table of its set-up; the second triangle starts from the same ones.
  const clip_rect clip = p.clip;
  const u16* const clut = p.clut;
  p.count = 3;
  set_vertex(p, 0, c[0], shade);
  set_vertex(p, 1, c[1], shade);
  set_vertex(p, 2, c[2], shade);
  raster_triangle(p);
  p.clip = clip;
  p.clut = clut;
  set_vertex(p, 0, c[3], shade);
  set_vertex(p, 1, c[1], shade);
  set_vertex(p, 2, c[2], shade);
  raster_triangle(p);
}

// A set-up with its primitive's fields; the vertices are filled by the
// caller and the edges and scan state by raster_triangle (zeroing the whole
// record for every primitive costs more than a small quad's rows).
void init_setup(poly_setup& p, const u16* clut, u8 textured, u8 darken, u32 tpage, u8 mode,
                const clip_rect& clip) {
  p.clut = clut;
  p.count = 0;
  p.textured = textured;
  p.darken = darken;
  p.tpage = tpage;
  p.mode = mode;
  p.clip = clip;
  p.y = 0;
}

// ---- Scan conversion --------------------------------------------------------

inline void edge_step(poly_edge& e) {
  if (!e.x_major) {
    ++e.row;
    e.err += e.dx2;
    if (e.err >= 0) {
      e.x += e.step;
      e.err -= e.dy2;
    }
  } else {
    do {
      e.err += e.dy2;
      e.x += e.step;
    } while (e.err < 0);
    ++e.row;
    e.err -= e.dx2;
  }
  e.t += e.t_q;
  e.t_rem += e.t_r;
  if (e.t_rem >= e.dy2) {
    ++e.t;
    e.t_rem -= e.dy2;
  }
}

template <bool Fast>
void raster_rows(poly_setup& p, bool gouraud, bool shaded, u32 depth, const texel_source& src,
                 const u32* pairs, const span_fn* fns, i32 y_end) {
  alignas(16) u16 texels[max_span_texels];
  const clip_rect& c = p.clip;
  // Counted here and added once after the rows: a span call between would
  // have the count stored and read again on every row.
  u64 drawn = 0;
  for (; p.y < y_end; ++p.y) {
    if (p.y >= c.y0 && p.y < c.y1) {
      const bool swap = p.edge[0].x > p.edge[1].x;
      const poly_edge& el = p.edge[swap ? 1 : 0];
      const poly_edge& er = p.edge[swap ? 0 : 1];
      const i32 left = el.x, right = er.x;
      const i32 width = right - left;
      const i32 skip = std::max(c.x0 - left, 0);
      const i32 count = width - skip - std::max(right - c.x1, 0);
      if (width > 0 && count > 0) {
        drawn += static_cast<u32>(count);
        auto frac = [&](const poly_edge& e) {
          return Fast ? e.t : (e.dy2 ? static_cast<i32>(static_cast<i64>(p.y - e.y0) * 0x20000 / e.dy2) : 0);
        };
        const i32 tl = frac(el), tr = frac(er);
        // Edge colour per channel at this row (16.16).
        auto colour = [&](const poly_edge& e, i32 t, int j) {
          const u8* cs = p.col[e.start];
          const u8* ce = p.col[e.end];
          return gouraud ? ((cs[j] << 16) | 0x8000) + (ce[j] - cs[j]) * t : cs[j] << 16;
        };
        raster_span s{left, p.y, skip, count, 0, colour(el, tl, 0), colour(el, tl, 1), colour(el, tl, 2),
                      0,    0,   0,    texels};
        u32 kind = 0;
        if (shaded || (!p.textured && !gouraud)) {
          kind = 1;
          if (gouraud) {
            auto div = [width](i32 a) { return Fast ? div_width(a, width) : a / width; };
            s.dr = div(colour(er, tr, 0) - s.r);
            s.dg = div(colour(er, tr, 1) - s.g);
            s.db = div(colour(er, tr, 2) - s.b);
            if (s.dr || s.dg || s.db) kind = 2;
          }
        }
        if (p.textured) kind |= 4;
        span_fn fn = fns[kind];
        if (fn) {
          if (p.textured) {
            auto at = [](const i32* c4, const poly_edge& e, i32 t) {
              return c4[e.end] * t + c4[e.start] * (0x10000 - t);
            };
            const i32 ul = at(p.u, el, tl), vl = at(p.v, el, tl);
            const i32 du = Fast ? div_width(at(p.u, er, tr) - ul, width) : (at(p.u, er, tr) - ul) / width;
            const i32 dv = Fast ? div_width(at(p.v, er, tr) - vl, width) : (at(p.v, er, tr) - vl) / width;
            i64 u = ul + static_cast<i64>(du) * skip + 0x8000;
            i64 v = vl + static_cast<i64>(dv) * skip + 0x8000;
            if (Fast)
              texel_span::fetch_span_fast(texels, src, p.clut, pairs, depth, u, v, du, dv, count);
            else
              texel_span::fetch_span_ref(texels, src, p.clut, depth, u, v, du, dv, count);
          }
          fn(s, skip, count);
        }
      }
    }
    edge_step(p.edge[0]);
    edge_step(p.edge[1]);
  }
  gpu_state.pixels_drawn += drawn;
}

// Whether texels come from the render target being drawn: raw opaque texels
// then cannot go straight onto it, as a row's later texels could be pixels
// it has just written.
bool source_in_target(const texel_source& src) {
  const u16* const tb = render_target(gpu_state.current_target);
  if (!tb) return false;
  const u16* const te = tb + render_target_stride * render_target_rows(gpu_state.current_target);
  return src.page < te && src.page + src.room > tb;
}

// The fast rows of a primitive in one colour (no Gouraud shading): the span
// function, the colour and the kind are those of every row, so only the
// edges and the texture coordinates move from row to row. Raw opaque texels
// along a row go straight onto the target.
template <u32 Depth>
void raster_rows_flat(poly_setup& p, span_fn fn, const texel_source& src, const u32* pairs, u16* target,
                      i32 y_end) {
  alignas(16) u16 texels[max_span_texels];
  // The scan state in locals: the target writes cannot touch it.
  const clip_rect c = p.clip;
  poly_edge e[2] = {p.edge[0], p.edge[1]};
  i32 y = p.y;
  // Texture coordinates of each edge's ends.
  const i32 us[2] = {p.u[e[0].start], p.u[e[1].start]}, ue[2] = {p.u[e[0].end], p.u[e[1].end]};
  const i32 vs[2] = {p.v[e[0].start], p.v[e[1].start]}, ve[2] = {p.v[e[0].end], p.v[e[1].end]};
  const u16* const clut = p.clut;
  const bool textured = p.textured;
  raster_span s{0, 0, 0, 0, 0, p.col[0][0] << 16, p.col[0][1] << 16, p.col[0][2] << 16, 0, 0, 0, texels};
  const bool fused = textured && fn == span_fn_table_fast[4][0] && !source_in_target(src);
  // The last quotient of each texture coordinate: upright quads divide the
  // same difference by the same width on every row.
  i32 du_num = 0, du_w = 1, du = 0, dv_num = 0, dv_w = 1, dv = 0;
  u64 drawn = 0;
  for (; y < y_end; ++y, edge_step(e[0]), edge_step(e[1])) {
    if (!fn || y < c.y0 || y >= c.y1) continue;
    const int l = e[0].x > e[1].x ? 1 : 0, r = 1 - l;
    const i32 left = e[l].x, right = e[r].x;
    const i32 width = right - left;
    const i32 skip = std::max(c.x0 - left, 0);
    const i32 count = width - skip - std::max(right - c.x1, 0);
    if (width <= 0 || count <= 0) continue;
    drawn += static_cast<u32>(count);
    s.x = left;
    s.y = y;
    s.skip = skip;
    s.count = count;
    if (textured) {
      const i32 tl = e[l].t, tr = e[r].t;
      const i32 ul = ue[l] * tl + us[l] * (0x10000 - tl), vl = ve[l] * tl + vs[l] * (0x10000 - tl);
      const i32 un = ue[r] * tr + us[r] * (0x10000 - tr) - ul, vn = ve[r] * tr + vs[r] * (0x10000 - tr) - vl;
      if (un != du_num || width != du_w) du = div_width(du_num = un, du_w = width);
      if (vn != dv_num || width != dv_w) dv = div_width(dv_num = vn, dv_w = width);
      const i64 u = ul + static_cast<i64>(du) * skip + 0x8000;
      const i64 v = vl + static_cast<i64>(dv) * skip + 0x8000;
      if (fused && dv == 0 &&
          texel_span::opaque_span_row_at<Depth>(target + y * render_target_stride + left + skip, src, clut,
                                                pairs, u, v, du, count))
        continue;
      texel_span::fetch_span_fast(texels, src, clut, pairs, Depth, u, v, du, dv, count);
    }
    fn(s, skip, count);
  }
  gpu_state.pixels_drawn += drawn;
  p.edge[0] = e[0];
  p.edge[1] = e[1];
  p.y = y;
}

// Upright rectangles drawn in one colour (the most common primitive: a
// sprite or a layer drawn as a quad): two vertical edges over the same rows,
// the texture mapped without shear (u constant down each edge, v the same
// across each row), so that every row has the same columns, the same u and
// du, and dv = 0; only v moves, with the edges' common fraction. The source
// bounds are checked once for the whole rectangle. False (nothing drawn)
// when the polygon is not such a rectangle or a texel lies outside the
// source; the general rows then draw it.
template <u32 Depth>
bool raster_rect(const poly_setup& p, span_fn fn, const texel_source& src, const u32* pairs, u16* target) {
  const poly_edge& e0 = p.edge[0];
  const poly_edge& e1 = p.edge[1];
  if (p.count != 4 || e0.dx2 || e1.dx2 || e0.y1 != e1.y1 || e0.start == e1.start || e0.end == e1.end)
    return false;
  if (p.textured && (p.u[e0.start] != p.u[e0.end] || p.u[e1.start] != p.u[e1.end] ||
                     p.v[e0.start] != p.v[e1.start] || p.v[e0.end] != p.v[e1.end]))
    return false;
  const clip_rect c = p.clip;
  const i32 y0 = e0.y0, dy2 = e0.dy2;
  const i32 ya = std::max(y0, c.y0), yb = std::min(e0.y1, c.y1);
  const int l = e0.x > e1.x ? 1 : 0;
  const poly_edge& el = p.edge[l];
  const poly_edge& er = p.edge[1 - l];
  const i32 left = el.x, right = er.x, width = right - left;
  const i32 skip = std::max(c.x0 - left, 0);
  const i32 count = width - skip - std::max(right - c.x1, 0);
  if (!fn || ya >= yb || width <= 0 || count <= 0) return true;

  alignas(16) u16 texels[max_span_texels];
  raster_span s{left, 0, skip, count, 0, p.col[0][0] << 16, p.col[0][1] << 16, p.col[0][2] << 16,
                0,    0, 0,    texels};
  u16* d = target + ya * render_target_stride + left + skip;
  const u64 pixels = static_cast<u64>(yb - ya) * static_cast<u64>(count);
  if (!p.textured) {
    gpu_state.pixels_drawn += pixels;
    for (s.y = ya; s.y < yb; ++s.y) fn(s, skip, count);
    return true;
  }
  // The fraction of row y is (y - y0) * 0x20000 / dy2, stepped exactly.
  const i32 t_q = e0.t_q, t_r = e0.t_r;
  i32 t = 0, t_rem = 0;
  if (ya > y0) {
    t = static_cast<i32>(static_cast<i64>(ya - y0) * 0x20000 / dy2);
    t_rem = static_cast<i32>(static_cast<i64>(ya - y0) * 0x20000 % dy2);
  }
  const i32 vs = p.v[el.start], ve = p.v[el.end];
  auto v_at = [&](i32 tt) { return static_cast<i64>(ve * tt + vs * (0x10000 - tt)) + 0x8000; };
  const i32 ul = p.u[el.start] * 0x10000;
  const i32 du = div_width(p.u[er.start] * 0x10000 - ul, width);
  const i64 u = ul + static_cast<i64>(du) * skip + 0x8000;
  const i64 u_end = u + static_cast<i64>(du) * (count - 1);
  // v moves monotonically from the first row's to the last's; the bottom
  // vertex's (fraction 0x10000) bounds the last row's unless that is needed.
  constexpr int sh = Depth == 0 ? 2 : Depth == 1 ? 1 : 0;
  auto inside = [&](i64 v_b) {
    const i64 v_a = v_at(t);
    return std::min(u, u_end) >= 0 && std::min(v_a, v_b) >= 0 && std::max(u, u_end) <= 0x7FFFFFFF &&
           std::max(v_a, v_b) <= 0x7FFFFFFF &&
           (std::max(v_a, v_b) >> 16) * 1024 + ((std::max(u, u_end) >> 16) >> sh) <
               static_cast<i64>(src.room);
  };
  if (!inside(v_at(0x10000)) &&
      !inside(v_at(static_cast<i32>(static_cast<i64>(yb - 1 - y0) * 0x20000 / dy2))))
    return false;
  // Raw opaque texels go straight onto the target, unless they come from it.
  const bool fused = fn == span_fn_table_fast[4][0] && !source_in_target(src);
  const bool unit = du == 0x10000;
  texel_span::column_plan plan;
  if (!unit && !plan.make(u, du, count)) return false;
  gpu_state.pixels_drawn += pixels;
  const i32 k = static_cast<i32>(u >> 16);
  const u16* const clut = p.clut;
  // One loop per row form, chosen once.
  auto rows = [&](auto row_fn) {
    for (s.y = ya; s.y < yb; ++s.y, d += render_target_stride) {
      row_fn(src.page + (v_at(t) >> 16) * 1024);
      t += t_q;
      t_rem += t_r;
      if (t_rem >= dy2) {
        ++t;
        t_rem -= dy2;
      }
    }
  };
  if (fused && unit)
    rows([&](const u16* row) { texel_span::opaque_row_unit<Depth>(d, row, clut, pairs, k, count); });
  else if (fused)
    rows([&](const u16* row) { texel_span::planned_row<Depth, true>(d, row, clut, pairs, plan, count); });
  else if (unit)
    rows([&](const u16* row) {
      texel_span::fetch_row_unit<Depth>(texels, row, clut, pairs, k, count);
      fn(s, skip, count);
    });
  else
    rows([&](const u16* row) {
      texel_span::planned_row<Depth, false>(texels, row, clut, pairs, plan, count);
      fn(s, skip, count);
    });
  return true;
}

}  // namespace

bool edge_next(poly_setup& p, int ei) {
  poly_edge& e = p.edge[ei];
  const i32 n = p.count;
  const i32 first = e.end;
  i32 f = first;
  for (;;) {
    i32 nx = wrap(f + e.dir, n);
    if (nx == first || p.vy[nx] != p.vy[first]) break;
    f = nx;
  }
  i32 g = wrap(f + e.dir, n);
  if (p.vy[g] <= p.vy[f]) return true;
  e.start = f;
  e.end = g;
  e.x0 = p.vx[f];
  e.y0 = p.vy[f];
  e.x1 = p.vx[g];
  e.y1 = p.vy[g];
  e.step = e.x1 < e.x0 ? -1 : 1;
  i32 dy = e.y1 - e.y0, adx = e.x1 < e.x0 ? e.x0 - e.x1 : e.x1 - e.x0;
  e.dx2 = 2 * adx;
  e.dy2 = 2 * dy;
  e.x_major = dy < adx;
  e.err = e.x_major ? 2 * dy - adx : 2 * adx - dy;
  e.x = e.x0;
  e.row = e.y0;
  e.t = 0;
  e.t_q = div_width(0x20000, e.dy2);
  e.t_r = 0x20000 - e.t_q * e.dy2;
  e.t_rem = 0;
  return false;
}

void raster_triangle(poly_setup& p) {
  const i32 n = p.count;
  for (i32 i = 0; i < n; ++i) {
    p.vx[i] += gpu_state.draw_offset.x;
    p.vy[i] += gpu_state.draw_offset.y;
  }
  bool gouraud = false;
  for (i32 i = 1; i < n; ++i)
    if (klvr::load_le32(p.col[i]) != klvr::load_le32(p.col[i - 1])) gouraud = true;
  bool shaded = gouraud || klvr::load_le32(p.col[0]) != 0x80808080u;

  i32 top = 0, bottom = 0;
  for (i32 i = 1; i < n; ++i) {
    if (p.vy[i] < p.vy[top]) top = i;
    if (p.vy[i] > p.vy[bottom]) bottom = i;
  }
  if (top == bottom) return;

  u32 depth = 0;
  texel_source src{nullptr, 0};
  if (p.textured) {
    depth = (p.tpage >> 7) & 3;
    if (depth == 3) return;
    if (depth < 2) {
      p.clut = clut_guard(p.clut, depth == 0 ? 16 : 256);
      if (!p.clut) return;
    }
    src = texture_page_source(p.tpage);
  }
  p.clip = clip_to_current_target(p.clip);
  if (p.clip.x1 <= p.clip.x0 || p.clip.y1 <= p.clip.y0) return;

  // Span functions of this primitive by shading kind (0, 1, 2) and texture.
  // Without Gouraud shading every row takes the same one of them.
  const bool fast = raster_selected() == raster_impl::fast;
  u16* const target = current_render_target();
  const bool flat_fn_ok = fast && !gouraud && target;
  const u32 flat_k = (shaded || !p.textured ? 1 : 0) | (p.textured ? 4 : 0);
  span_fn fns[8] = {};
  for (u32 k = 0; k < 8; ++k) {
    if (flat_fn_ok && k != flat_k) continue;
    u32 kind = (k ? k : 1) | static_cast<u32>(p.darken) << 3;
    fns[k] = select_span_fn(kind, p.mode);
  }

  p.edge[0].end = top;
  p.edge[0].dir = -1;
  p.edge[1].end = top;
  p.edge[1].dir = 1;
  bool done0 = edge_next(p, 0), done1 = edge_next(p, 1);
  p.y = p.vy[top];
  // The rows above the clip are stepped through without a pixel written.
  if (p.y < p.clip.y0) gpu_state.pixels_drawn += static_cast<u32>(std::min(p.clip.y0, p.vy[bottom]) - p.y);
  // The colour table's texel pairs, once per primitive.
  const u32* pairs = fast && p.textured && depth == 0 ? texel_span::clut4_pairs(p.clut) : nullptr;
  const span_fn flat_fn = fns[flat_k];
  if (flat_fn_ok && !done0 && !done1) {
    bool drawn;
    switch (depth) {
      case 0: drawn = raster_rect<0>(p, flat_fn, src, pairs, target); break;
      case 1: drawn = raster_rect<1>(p, flat_fn, src, pairs, target); break;
      default: drawn = raster_rect<2>(p, flat_fn, src, pairs, target); break;
    }
    if (drawn) return;
  }
  while (!done0 && !done1) {
    i32 y_end = std::min(p.edge[0].y1, p.edge[1].y1);
    if (p.y >= p.clip.y1) break;  // nothing below is drawn
    if (flat_fn_ok) {
      switch (depth) {
        case 0: raster_rows_flat<0>(p, flat_fn, src, pairs, target, y_end); break;
        case 1: raster_rows_flat<1>(p, flat_fn, src, pairs, target, y_end); break;
        default: raster_rows_flat<2>(p, flat_fn, src, pairs, target, y_end); break;
      }
    } else if (fast)
      raster_rows<true>(p, gouraud, shaded, depth, src, pairs, fns, y_end);
    else
      raster_rows<false>(p, gouraud, shaded, depth, src, nullptr, fns, y_end);
    if (p.y == p.edge[0].y1) done0 = edge_next(p, 0);
    if (p.y == p.edge[1].y1) done1 = edge_next(p, 1);
  }
}

// ---- Set-ups ----------------------------------------------------------------

namespace {

// Corner i of a textured record (kinds 4 and 5).
corner gt_corner(const u8* rec, u32 i) {
  using L = poly_gt_layout;
  return {prim_s16(rec, L::x_of(i)), prim_s16(rec, L::y_of(i)), rec[L::u_of(i)], rec[L::v_of(i)],
          rec + L::colour_of(i)};
}

// Corner i of a kind-6 record (no texture).
corner g4_corner(const u8* rec, u32 i) {
  using L = poly_g4_layout;
  return {prim_s16(rec, L::x_of(i)), prim_s16(rec, L::y_of(i)), 0, 0, rec + L::colour_of(i)};
}

void put_xy(u8* rec, u32 corner, i32 x, i32 y) {
  klvr::store_le16(rec + poly_gt_layout::x_of(corner), static_cast<u16>(x));
  klvr::store_le16(rec + poly_gt_layout::y_of(corner), static_cast<u16>(y));
}

// Quads on a 15-bit page other than page 16 may show a picture wider than
// one page: one from u 6 to 249 is an upright rectangle drawn as strips cut
// at every column that is a multiple of 64, one from u 0 to 255 as four
// quarters; each strip or quarter takes the next page.
bool is_wide_picture(u16 tpage) { return (tpage & 0x180) == 0x100 && (tpage & 0x1F) != 0x10; }

void draw_wide_strips(const u8* rec, const clip_rect& clip, draw_point offset, u16 tpage) {
  using L = poly_gt4_layout;
  const i32 x0 = prim_s16(rec, L::x_of(0)), x1 = prim_s16(rec, L::x_of(1));
  u16 strips = 0;
  for (i32 x = x0; x < x1; ++strips) {
    i32 f = x % 64, g = 64 - f;
    if (x + g > x1) g = x1 - x;
    u8 s[L::size];
    std::memcpy(s, rec, L::size);
    klvr::store_le16(s + L::x_of(0), static_cast<u16>(x));
    klvr::store_le16(s + L::x_of(2), static_cast<u16>(x));
    klvr::store_le16(s + L::x_of(1), static_cast<u16>(x + g));
    klvr::store_le16(s + L::x_of(3), static_cast<u16>(x + g));
    s[L::u_of(0)] = s[L::u_of(2)] = static_cast<u8>(f);
    s[L::u_of(1)] = s[L::u_of(3)] = static_cast<u8>(f + g - 1);
    klvr::store_le16(s + L::tpage, static_cast<u16>(tpage + strips));
    draw_poly_gt4(s, clip, offset);
    x += g;
  }
}

void draw_wide_quarters(const u8* rec, const clip_rect& clip, draw_point offset, u16 tpage) {
  using L = poly_gt4_layout;
  const i32 x0 = prim_s16(rec, L::x_of(0)), y0 = prim_s16(rec, L::y_of(0));
  const i32 x1 = prim_s16(rec, L::x_of(1)), y1 = prim_s16(rec, L::y_of(1));
  const i32 x2 = prim_s16(rec, L::x_of(2)), y2 = prim_s16(rec, L::y_of(2));
  const i32 x3 = prim_s16(rec, L::x_of(3)), y3 = prim_s16(rec, L::y_of(3));
  const i32 t = (x1 - x0 + 1) / 4, s = (y1 - y0 + 1) / 4, t2 = (x3 - x2 + 1) / 4, s2 = (y3 - y2 + 1) / 4;
  for (i32 k = 0; k < 4; ++k) {
    u8 q[L::size];
    std::memcpy(q, rec, L::size);
    put_xy(q, 0, x0 + k * t, y0 + k * s);
    put_xy(q, 1, x0 + (k + 1) * t, y0 + (k + 1) * s);
    put_xy(q, 2, x2 + k * t2, y2 + k * s2);
    put_xy(q, 3, x2 + (k + 1) * t2, y2 + (k + 1) * s2);
    q[L::u_of(0)] = q[L::u_of(2)] = 0;
    q[L::u_of(1)] = q[L::u_of(3)] = 63;
    klvr::store_le16(q + L::tpage, static_cast<u16>(tpage + k));
    draw_poly_gt4(q, clip, offset);
  }
}

// A quad whose page word carries the 0x2000 marker: drawn as a sprite from
// corner 0 to corner 3 with its code, uv and colour table, unshaded.
void draw_gt4_as_sprite(const u8* rec, const clip_rect& clip, draw_point offset, u16 tpage) {
  using L = poly_gt4_layout;
  using S = sprt_layout;
  u8 s[S::size] = {};
  s[S::colour] = s[S::colour + 1] = s[S::colour + 2] = 128;
  s[S::code] = rec[L::code];
  std::memcpy(s + S::x, rec + L::x_of(0), 4);  // x0, y0
  s[S::u] = rec[L::u_of(0)];
  s[S::v] = rec[L::v_of(0)];
  std::memcpy(s + S::clut, rec + L::clut, 2);
  const i32 w = prim_s16(rec, L::x_of(3)) - prim_s16(rec, L::x_of(0));
  const i32 h = prim_s16(rec, L::y_of(3)) - prim_s16(rec, L::y_of(0));
  klvr::store_le16(s + S::w, static_cast<u16>(w));
  klvr::store_le16(s + S::h, static_cast<u16>(h));
  gpu_state.cur_tpage = tpage & 0x9FF;
  raster_sprite(s, clip, offset, w, h);
}

}  // namespace

void draw_poly_gt3(const u8* rec, const clip_rect& clip) {
  using L = poly_gt3_layout;
  poly_setup p;
  u16 tpage = prim_u16(rec, L::tpage);
  gpu_state.cur_tpage = tpage;
  init_setup(p, clut_lookup(prim_u16(rec, L::clut), (tpage >> 7) & 3), 1, 0, tpage,
             prim_blend_mode(prim_code(rec), tpage), clip);
  p.count = 3;
  bool shade = prim_code(rec) & prim_code_shade_texture;
  for (u32 i = 0; i < 3; ++i) set_vertex(p, static_cast<int>(i), gt_corner(rec, i), shade);
  raster_triangle(p);
}

void draw_poly_g4(const u8* rec, const clip_rect& clip) {
  poly_setup p;
  init_setup(p, nullptr, 0, 0, 0, prim_blend_mode(prim_code(rec), gpu_state.cur_tpage), clip);
  corner c[4];
  for (u32 i = 0; i < 4; ++i) c[i] = g4_corner(rec, i);
  draw_quad(p, c, true);
}

void draw_poly_gt4(const u8* rec, const clip_rect& clip, draw_point offset) {
  using L = poly_gt4_layout;
  bool any = false;
  for (u32 i = 0; i < 4; ++i) any = any || prim_u16(rec, L::x_of(i)) != 0 || prim_u16(rec, L::y_of(i)) != 0;
  if (!any) return;

  u16 tpage = prim_u16(rec, L::tpage);
  gpu_state.cur_tpage = tpage;
  u32 depth = (tpage >> 7) & 3;
  const u16* clut = clut_lookup(prim_u16(rec, L::clut), depth);

  if (is_wide_picture(tpage)) {
    const u8 u0 = rec[L::u_of(0)], u1 = rec[L::u_of(1)];
    if (u1 == 249 && u0 == 6) return draw_wide_strips(rec, clip, offset, tpage);
    if (u1 == 255 && u0 == 0) return draw_wide_quarters(rec, clip, offset, tpage);
  }

  if ((tpage & 0xF000) == 0x2000) return draw_gt4_as_sprite(rec, clip, offset, tpage);
  poly_setup p;
  init_setup(p, clut, 1, (tpage & 0xF000) == 0x1000 ? 1 : 0, tpage, prim_blend_mode(prim_code(rec), tpage),
             clip);
  corner c[4];
  for (u32 i = 0; i < 4; ++i) c[i] = gt_corner(rec, i);
  draw_quad(p, c, prim_code(rec) & prim_code_shade_texture);
}
