#pragma once
// Polygon rasterizer and span functions.
//
// Polygons (kinds 4, 5, 6) are scan-converted into horizontal spans; every
// span, also those of sprites and tiles, is written by a span function
// chosen once per primitive by its kind and blend mode.
//
// Span kinds: 1 flat colour, 2 Gouraud colour, 4 raw texel, 5 texel times
// flat colour, 6 texel times stepped colour; 12 (4 | darken) with mode 3
// is darken_span.
#include "emu/gpu/gpu_prim.h"

struct raster_span {
  i32 x;      // target column of the first pixel before clipping
  i32 y;      // target row
  i32 skip;   // pixels cut off on the left
  i32 count;  // pixels to write, from column x + skip
  i32 unused;
  i32 r, g, b;     // colour at column x, 8-bit channels in 16.16
  i32 dr, dg, db;  // colour step per pixel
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

// Polygon walkers of DrawOTag. draw_poly_gt3 and draw_poly_g4 take the
// offset from draw_offset themselves.
void draw_poly_gt3(const u8* rec, const clip_rect& clip);
void draw_poly_gt4(const u8* rec, const clip_rect& clip, draw_point offset);
void draw_poly_g4(const u8* rec, const clip_rect& clip);
