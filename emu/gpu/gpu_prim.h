#pragma once
// Primitive records, ordering tables, draw and display environments, and
// DrawOTag, the walk that hands each primitive to its rasterizer.
//
// A `gpu_prim` lives in guest memory, little-endian: a 12-byte header (next
// record's guest address, 0xFFFFFFFF ends the list; the length in words
// after the header; the first colour r g b; the code byte: bits 0-5 kind,
// bit 6 semi-transparent, bit 7 shade the texture), then the fields of its
// kind. The `*_layout` structs below name every field's byte offset.
// An `ordering_table` is an array of 12-byte kind-0 nodes.
#include "emu/cpu/guest_memory.h"

enum gpu_prim_kind : u32 {
  prim_sprt = 1,        // 24 bytes
  prim_sprt16 = 2,      // 20
  prim_poly_gt3 = 4,    // 44
  prim_poly_gt4 = 5,    // 56
  prim_poly_g4 = 6,     // 40
  prim_line = 7,        // 20
  prim_line_g = 9,      // 24
  prim_tile = 11,       // 20
  prim_draw_mode = 12,  // 16
  prim_draw_env = 16,   // 40
};

// ---- Record layouts (byte offsets) ------------------------------------------

// Every record starts so; an ordering-table node is the header alone.
struct prim_header_layout {
  static constexpr u32 next = 0;    // u32 guest address of the next record
  static constexpr u32 len = 4;     // u32 words after the header
  static constexpr u32 colour = 8;  // r, g, b of the first (or only) colour
  static constexpr u32 code = 11;   // kind and mode bits
  static constexpr u32 size = 12;
};
inline constexpr u8 prim_code_kind_mask = 0x3F;
inline constexpr u8 prim_code_semi_trans = 0x40;
inline constexpr u8 prim_code_shade_texture = 0x80;

// Kind 1: a textured w x h sprite; kind 2 the same without w and h (16 x 16).
struct sprt_layout : prim_header_layout {
  static constexpr u32 x = 12, y = 14;  // s16
  static constexpr u32 u = 16, v = 17;  // u8 texel of the top-left pixel
  static constexpr u32 clut = 18;       // u16 colour-table word
  static constexpr u32 w = 20, h = 22;  // s16
  static constexpr u32 size = 24;
};
struct sprt16_layout : prim_header_layout {
  static constexpr u32 x = sprt_layout::x, y = sprt_layout::y;
  static constexpr u32 u = sprt_layout::u, v = sprt_layout::v;
  static constexpr u32 clut = sprt_layout::clut;
  static constexpr u32 size = 20;
};
// Kind 11: a w x h rectangle of one colour.
struct tile_layout : prim_header_layout {
  static constexpr u32 x = 12, y = 14, w = 16, h = 18;  // s16
  static constexpr u32 size = 20;
};
// Kind 7: a line of one colour; kind 9: a colour at each end.
struct line_f2_layout : prim_header_layout {
  static constexpr u32 x0 = 12, y0 = 14, x1 = 16, y1 = 18;  // s16
  static constexpr u32 size = 20;
};
struct line_g2_layout : prim_header_layout {
  static constexpr u32 x0 = 12, y0 = 14;  // s16, after the first colour
  static constexpr u32 colour1 = 16;      // r, g, b of the second end
  static constexpr u32 x1 = 20, y1 = 22;  // s16
  static constexpr u32 size = 24;
};
// Kind 6: a quad with a colour at each corner; the corners follow one
// another every 8 bytes (colour, then s16 x, y).
struct poly_g4_layout : prim_header_layout {
  static constexpr u32 corner_stride = 8;
  static constexpr u32 colour_of(u32 i) { return 8 + corner_stride * i; }
  static constexpr u32 x_of(u32 i) { return 12 + corner_stride * i; }
  static constexpr u32 y_of(u32 i) { return 14 + corner_stride * i; }
  static constexpr u32 size = 40;
};
// Kinds 4 and 5: textured triangle and quad; the corners follow one another
// every 12 bytes (colour, s16 x, y, u8 u, v, and a u16 that is the colour
// table at corner 0 and the texture page at corner 1).
struct poly_gt_layout : prim_header_layout {
  static constexpr u32 corner_stride = 12;
  static constexpr u32 colour_of(u32 i) { return 8 + corner_stride * i; }
  static constexpr u32 x_of(u32 i) { return 12 + corner_stride * i; }
  static constexpr u32 y_of(u32 i) { return 14 + corner_stride * i; }
  static constexpr u32 u_of(u32 i) { return 16 + corner_stride * i; }
  static constexpr u32 v_of(u32 i) { return 17 + corner_stride * i; }
  static constexpr u32 clut = 18;   // u16
  static constexpr u32 tpage = 30;  // u16
};
struct poly_gt3_layout : poly_gt_layout {
  static constexpr u32 size = 44;
};
struct poly_gt4_layout : poly_gt_layout {
  static constexpr u32 size = 56;
};
// Kind 12: the texture-page word and the texture-window word.
struct draw_mode_layout : prim_header_layout {
  static constexpr u32 mode = 8;     // u32: 0x0C000000 | dtd << 9 | dfe << 10 | page
  static constexpr u32 window = 12;  // u32: 0xE2000000 | window fields, or 0
  static constexpr u32 size = 16;
};
// Kind 16: a draw environment as a record.
struct draw_env_rec_layout : prim_header_layout {
  static constexpr u32 bg_colour = 8;  // r, g, b
  static constexpr u32 clip = 12;      // RECT
  static constexpr u32 clip_x = 12, clip_y = 14, clip_w = 16, clip_h = 18;
  static constexpr u32 offset_x = 20, offset_y = 22;  // u16
  static constexpr u32 tex_window = 24;               // RECT
  static constexpr u32 tpage = 32;                    // u16
  static constexpr u32 dtd = 34, dfe = 35, isbg = 36;
  static constexpr u32 size = 40;
};

// Bytes of a record of the kind (code & 0x3F); 12 for kinds the walk passes
// over.
u32 gpu_prim_size(u32 kind);

inline u8 prim_code(const u8* rec) { return rec[prim_header_layout::code]; }
inline u32 prim_kind(const u8* rec) { return rec[prim_header_layout::code] & prim_code_kind_mask; }
inline i16 prim_s16(const u8* rec, u32 off) { return static_cast<i16>(klvr::load_le16(rec + off)); }
inline u16 prim_u16(const u8* rec, u32 off) { return klvr::load_le16(rec + off); }

// Blend mode of a primitive: 1 + rate of the page word when the code's bit 6
// is set, else 0 (opaque). Modes: 0 opaque, 1 average, 2 add, 3 subtract,
// 4 add a quarter.
inline u8 prim_blend_mode(u8 code, u32 tpage) {
  return (code & prim_code_semi_trans) ? static_cast<u8>(1 + ((tpage >> 5) & 3)) : 0;
}

// Half-open clip rectangle in target coordinates: x0 <= x < x1, y0 <= y < y1.
struct clip_rect {
  i32 x0, y0, x1, y1;
};
struct draw_point {
  i32 x, y;
};

// The clip intersected with the current render target's drawable area
// (current_target_extent); an empty or negative clip stays empty.
clip_rect clip_to_current_target(clip_rect c);

// A pending screen-shot request of the game (kept in gpu_state).
struct screenshot_request_t {
  u32 pending;
  i32 x, y;
};

// Environments in the console library's layouts.
struct rect_layout {
  static constexpr u32 x = 0, y = 2, w = 4, h = 6;  // s16
  static constexpr u32 size = 8;
};
struct draw_env_layout {
  static constexpr u32 clip = 0;                     // RECT
  static constexpr u32 offset_x = 8, offset_y = 10;  // s16
  static constexpr u32 tex_window = 12;              // RECT
  static constexpr u32 tpage = 20;                   // u16
  static constexpr u32 dtd = 22, dfe = 23, isbg = 24;
  static constexpr u32 bg_colour = 25;    // r, g, b
  static constexpr u32 fields_size = 28;  // what the program fills in
  static constexpr u32 prim = 28;         // the kind-16 record made from them
  static constexpr u32 size = 68;
};
struct disp_env_layout {
  static constexpr u32 disp = 0;    // RECT
  static constexpr u32 screen = 8;  // RECT
  static constexpr u32 isinter = 16, isrgb24 = 17;
  static constexpr u32 fields_size = 18;
  static constexpr u32 size = 20;
};
inline constexpr u32 draw_env_size = draw_env_layout::size;
inline constexpr u32 disp_env_size = disp_env_layout::size;
// The environments themselves are kept in gpu_state (emu/gpu/gpu_state.h).

// Host-pointer forms of the environment calls: env points at the 68 (draw)
// or 20 (display) bytes.
void put_draw_env(const u8* env);
void put_disp_env(const u8* env);
// Writes len 8 and code 16 into a 40-byte record and, with an env, its
// clip, offset, texture window, tpage, dtd, dfe, isbg and background.
void set_draw_env(u8* rec, const u8* env);

// Applies a kind-16 record: chooses the target, sets gpu_state.draw_offset, fills the
// background when asked, and gives the target-relative clip in out.
void apply_draw_env(const u8* rec, clip_rect& out);

// System call 56: draws the list from the guest address of its first node.
void DrawOTag(guest_addr first);

// The walk stops after this many records (a cycle in the list).
inline constexpr u32 otag_walk_cap = 1u << 20;

// Per-kind walkers called by DrawOTag with the host record, the clip and
// the drawing offset. The table starts with the rasterizers; tests may
// swap entries to record the walk.
using prim_walker = void (*)(const u8* rec, const clip_rect& clip, draw_point offset);
inline constexpr u32 prim_walker_count = 12;  // kinds 0-11
prim_walker* otag_walkers();
void otag_walkers_reset();
