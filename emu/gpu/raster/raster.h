#pragma once
// The software rasterizer: the walkers DrawOTag hands each primitive to, and
// the span functions that write their pixels.
//
// One file per primitive family: polygons (kinds 4, 5, 6) are scan-converted
// into horizontal spans (raster_poly.cpp); sprites (kinds 1, 2) read their
// texels through the texel fetchers and a colour table (raster_sprite.cpp);
// tiles (kind 11) are spans of one colour (raster_tile.cpp); lines (kinds 7,
// 9) plot single pixels (raster_line.cpp). Every span, of polygons, sprites
// and tiles, is written by a span function chosen once per primitive from a
// table indexed by its span kind and blend mode (raster_span*.cpp).
//
// Span kinds: 1 flat colour, 2 Gouraud colour, 4 raw texel, 5 texel times
// flat colour, 6 texel times stepped colour; 12 (4 | darken) with mode 3
// is darken_span.
#include "emu/gpu/gpu_prim.h"

// ---- Spans ---------------------------------------------------------------------

struct raster_span {
  i32 x;      // target column of the first pixel before clipping
  i32 y;      // target row
  i32 skip;   // pixels cut off on the left
  i32 count;  // pixels to write, from column x + skip
  i32 unused;
  i32 r, g, b;        // colour at column x, 8-bit channels in 16.16
  i32 dr, dg, db;     // colour step per pixel
  const u16* texels;  // fetched texels of the written pixels (texel i for pixel i)
};

// Writes count pixels of row y from column x + skip of current_render_target.
using span_fn = void (*)(const raster_span& s, i32 skip, i32 count);

inline constexpr u32 span_kinds = 8;
inline constexpr u32 blend_modes = 5;

// The span function of a kind and mode, or null (not drawn).
span_fn select_span_fn(u32 kind, u32 mode);
void darken_span(const raster_span& s, i32 skip, i32 count);

// Implementation choice: the plain reference spans and texel fetches, or the
// fast paths (bit-identical). Chosen at start-up; fast by default.
enum class raster_impl { reference, fast };
void raster_select(raster_impl impl);
raster_impl raster_selected();
// The reference table itself, for comparisons.
span_fn select_span_fn_reference(u32 kind, u32 mode);

// ---- Polygons ------------------------------------------------------------------

// Walkers of kinds 4, 5 and 6. draw_poly_gt3 and draw_poly_g4 take the
// offset from gpu_state.draw_offset themselves.
void draw_poly_gt3(const u8* rec, const clip_rect& clip);
void draw_poly_gt4(const u8* rec, const clip_rect& clip, draw_point offset);
void draw_poly_g4(const u8* rec, const clip_rect& clip);

// ---- Sprites -------------------------------------------------------------------

// Kind 1, w x h from the record.
void draw_sprt(const u8* rec, const clip_rect& clip, draw_point offset);
// Kind 2, 16 x 16.
void draw_sprt16(const u8* rec, const clip_rect& clip, draw_point offset);

// Sprite of w x h pixels from a kind-1 layout record (colour, code, x, y, u,
// v, clut; see sprt_layout); page and blend rate from gpu_state.cur_tpage. Also used
// by textured quads with the 0x2000 page marker.
void raster_sprite(const u8* rec, const clip_rect& clip, draw_point offset, i32 w, i32 h);

// ---- Tiles ---------------------------------------------------------------------

// Kind 11, w x h from the record.
void draw_tile(const u8* rec, const clip_rect& clip, draw_point offset);

// Tile of w x h pixels in the record's colour (colour, code, x, y; see
// tile_layout); blend rate from gpu_state.cur_tpage.
void raster_tile(const u8* rec, const clip_rect& clip, draw_point offset, i32 w, i32 h);

// ---- Lines ---------------------------------------------------------------------

// Kind 7, one colour.
void draw_line(const u8* rec, const clip_rect& clip, draw_point offset);
// Kind 9, a colour at each end.
void draw_line_g(const u8* rec, const clip_rect& clip, draw_point offset);

// A line ready for plotting: end points with the drawing offset applied,
// colours {r, g, b, 128} (c1 = c0 for a one-colour line), blend mode 0-4
// (modes 2 to 4 draw nothing).
struct line_record {
  clip_rect clip;
  i32 x0, y0, x1, y1;
  u8 c0[4], c1[4];
  u8 mode;
};
void raster_line(const line_record& l);
