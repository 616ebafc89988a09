#pragma once
// Lines, sprites and tiles: the walkers of kinds 1, 2, 7, 9 and 11 and the
// rasterizers they share. Sprites read their texels through the texel
// fetchers and a colour table; sprites and tiles write their rows with the
// span functions; lines plot single pixels. Each walker takes the host
// record, the clip and the drawing offset.
#include "emu/gpu/gpu_prim.h"

// Kind 1, w x h from the record (+20, +22).
void draw_sprt(const u8* rec, const clip_rect& clip, draw_point offset);
// Kind 2, 16 x 16.
void draw_sprt16(const u8* rec, const clip_rect& clip, draw_point offset);
// Kind 7, one colour.
void draw_line(const u8* rec, const clip_rect& clip, draw_point offset);
// Kind 9, a colour at each end.
void draw_line_g(const u8* rec, const clip_rect& clip, draw_point offset);
// Kind 11, w x h from the record (+16, +18).
void draw_tile(const u8* rec, const clip_rect& clip, draw_point offset);

// Sprite of w x h pixels from a kind-1 layout record (+8 r g b, +11 code,
// +12 x, +14 y, +16 u, +17 v, +18 clut); page and blend rate from
// cur_tpage. Also used by textured quads with the 0x2000 page marker.
void raster_sprite(const u8* rec, const clip_rect& clip, draw_point offset, i32 w, i32 h);

// Tile of w x h pixels in the record's colour (+8 r g b, +11 code, +12 x,
// +14 y); blend rate from cur_tpage.
void raster_tile(const u8* rec, const clip_rect& clip, draw_point offset, i32 w, i32 h);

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
