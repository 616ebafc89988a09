#pragma once
// Primitive records, ordering tables, draw and display environments, and
// DrawOTag, the walk that hands each primitive to its rasterizer.
//
// A `gpu_prim` lives in guest memory, little-endian: +0 next (guest address,
// 0xFFFFFFFF ends the list), +4 len (words after the header), +8 r g b,
// +11 code (bits 0-5 kind, bit 6 semi-transparent, bit 7 shade the texture).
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

// Bytes of a record of the kind (code & 0x3F); 12 for kinds the walk passes
// over.
u32 gpu_prim_size(u32 kind);

inline u8 prim_code(const u8* rec) { return rec[11]; }
inline u32 prim_kind(const u8* rec) { return rec[11] & 0x3Fu; }
inline i16 prim_s16(const u8* rec, u32 off) { return static_cast<i16>(klvr::load_le16(rec + off)); }
inline u16 prim_u16(const u8* rec, u32 off) { return klvr::load_le16(rec + off); }

// Blend mode of a primitive: 1 + rate of the page word when the code's bit 6
// is set, else 0 (opaque). Modes: 0 opaque, 1 average, 2 add, 3 subtract,
// 4 add a quarter.
inline u8 prim_blend_mode(u8 code, u32 tpage) {
  return (code & 0x40) ? static_cast<u8>(1 + ((tpage >> 5) & 3)) : 0;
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

// Drawing state kept between walks.
extern u32 cur_tpage;            // texture page of sprites, tiles, shaded quads
extern draw_point draw_offset;   // added to every vertex
struct screenshot_request_t {
  u32 pending;
  i32 x, y;
};
extern screenshot_request_t screenshot_request;
// Host pointer of the game's off-screen copy word (set by the graphics
// reset); null skips the copy.
extern u8* offscreen_copy_flag;

// Environments in the console library's layouts.
inline constexpr u32 draw_env_size = 68;   // +28 holds draw_env_prim
inline constexpr u32 disp_env_size = 20;
extern u8 draw_env[draw_env_size];
extern u8 disp_env[disp_env_size];
inline u8* draw_env_prim() { return draw_env + 28; }
inline u16 disp_width() { return klvr::load_le16(disp_env + 4); }   // disp.w
inline i16 disp_height() { return static_cast<i16>(klvr::load_le16(disp_env + 6)); }

// Host-pointer forms of the environment calls: env points at the 68 (draw)
// or 20 (display) bytes.
void put_draw_env(const u8* env);
void put_disp_env(const u8* env);
// Writes len 8 and code 16 into a 40-byte record and, with an env, its
// clip, offset, texture window, tpage, dtd, dfe, isbg and background.
void set_draw_env(u8* rec, const u8* env);

// Applies a kind-16 record: chooses the target, sets draw_offset, fills the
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
