#pragma once
// Lines, sprites and tiles: the walkers of kinds 1, 2, 7, 9 and 11, and the
// shared sprite rasterizer (also used by textured quads with the 0x2000
// page marker). Each takes the host record, the clip and the drawing offset.
#include "emu/gpu_prim.h"

void draw_sprt(const u8* rec, const clip_rect& clip, draw_point offset);
void draw_sprt16(const u8* rec, const clip_rect& clip, draw_point offset);
void draw_line(const u8* rec, const clip_rect& clip, draw_point offset);
void draw_line_g(const u8* rec, const clip_rect& clip, draw_point offset);
void draw_tile(const u8* rec, const clip_rect& clip, draw_point offset);
// Sprite of w x h pixels from a kind-1 layout record (+12 x, +14 y, +16 u,
// +17 v, +18 clut), page and blend rate from cur_tpage.
void raster_sprite(const u8* rec, const clip_rect& clip, draw_point offset, i32 w, i32 h);
