// Stand-in until the line, sprite and tile rasterizers land: draws nothing.
#include "emu/raster_other.h"

void draw_sprt(const u8*, const clip_rect&, draw_point) {}
void draw_sprt16(const u8*, const clip_rect&, draw_point) {}
void draw_line(const u8*, const clip_rect&, draw_point) {}
void draw_line_g(const u8*, const clip_rect&, draw_point) {}
void draw_tile(const u8*, const clip_rect&, draw_point) {}
void raster_sprite(const u8*, const clip_rect&, draw_point, i32, i32) {}
