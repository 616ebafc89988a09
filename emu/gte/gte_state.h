#pragma once
// The geometry unit's register block and its tables in guest RAM, and the
// layout of the guest records the geometry calls take.
//
// gte_state is 256 bytes laid out like the console's geometry coprocessor,
// one 32-bit slot per register: the data registers from 0x00, the control
// registers from 0x80. Every geometry call works on it through the fixed
// address of the edition. Two tables of 4096 i32 entries (cosine and sine,
// 4.12 fixed point) follow, written by InitGeom. All multi-byte fields are
// little-endian guest values.
#include "emu/cpu/guest_memory.h"
#include "emu/game/game_addresses.h"
#include "klvr/types.h"

inline constexpr u32 gte_state_size = 256;
inline constexpr u32 gte_trig_entries = 4096;

inline guest_addr gte_state_addr() { return game_addr(game::gte_state); }
inline guest_addr gte_cos_table_addr() { return game_addr(game::gte_cos_table); }
inline guest_addr gte_sin_table_addr() { return game_addr(game::gte_sin_table); }

// Byte offsets of the fields of gte_state that the calls use.
enum gte_offset : u32 {
  // Data registers.
  GTE_V0 = 0x00,  // 3 x s16 vx, vy, vz (a pad after): input vectors
  GTE_V1 = 0x08,
  GTE_V2 = 0x10,
  GTE_OTZ = 0x1C,  // s16: depth for the ordering table
  GTE_IR1 = 0x24,  // i32 each: IR1 to IR3
  GTE_IR2 = 0x28,
  GTE_IR3 = 0x2C,
  GTE_SXY0 = 0x30,  // (s16 sx, s16 sy) each: screen points
  GTE_SXY1 = 0x34,
  GTE_SXY2 = 0x38,
  GTE_SZ0 = 0x40,  // u16 in a 32-bit slot each: the depth queue, the newest in SZ3
  GTE_SZ1 = 0x44,
  GTE_SZ2 = 0x48,
  GTE_SZ3 = 0x4C,
  GTE_RGB0 = 0x50,  // (u8 r, g, b, code) each: colours
  GTE_RGB1 = 0x54,
  GTE_RGB2 = 0x58,
  GTE_MAC0 = 0x60,  // i32
  // Control registers.
  GTE_R = 0x80,   // 9 x s16: rotation matrix, row by row
  GTE_TR = 0x94,  // 3 x i32 (TRX, TRY, TRZ): translation
  GTE_TRX = 0x94,
  GTE_TRY = 0x98,
  GTE_TRZ = 0x9C,
  GTE_L = 0xA0,        // 9 x s16: light matrix
  GTE_BK = 0xB4,       // 3 x i32 (red, green, blue): back colour
  GTE_LR = 0xC0,       // 9 x s16: colour matrix
  GTE_OFX = 0xE0,      // i32: screen offset
  GTE_OFY = 0xE4,      // i32
  GTE_H = 0xE8,        // u16: projection distance
  GTE_THIRD = 0xF4,    // u16 0x555 after InitGeom (the console's ZSF3)
  GTE_QUARTER = 0xF8,  // u16 0x400 after InitGeom (ZSF4)
  GTE_FLAG = 0xFC,     // u32: overflow bits of NormalColorCol
};

// Element i of the register arrays above: V0 to V2, IR1 to IR3 (i = 0 for
// IR1), SXY0 to SXY2, SZ0 to SZ3, RGB0 to RGB2, TRX to TRZ, the back colour.
inline constexpr u32 gte_v(u32 i) { return GTE_V0 + (GTE_V1 - GTE_V0) * i; }
inline constexpr u32 gte_ir(u32 i) { return GTE_IR1 + 4 * i; }
inline constexpr u32 gte_sxy(u32 i) { return GTE_SXY0 + 4 * i; }
inline constexpr u32 gte_sz(u32 i) { return GTE_SZ0 + 4 * i; }
inline constexpr u32 gte_rgb(u32 i) { return GTE_RGB0 + 4 * i; }
inline constexpr u32 gte_tr(u32 i) { return GTE_TR + 4 * i; }
inline constexpr u32 gte_bk(u32 i) { return GTE_BK + 4 * i; }

// Guest records the calls take: byte offsets of their fields and sizes.
// `xyz` is the part of a vector that the calls read or write; its pad is
// left alone.

// SVECTOR: s16 vx, vy, vz, pad.
struct gte_svector {
  static constexpr u32 size = 8;
  static constexpr u32 xyz = 6;
  static constexpr u32 elem(u32 i) { return 2 * i; }  // vx, vy, vz
};

// VECTOR: i32 vx, vy, vz, pad.
struct gte_vector {
  static constexpr u32 size = 16;
  static constexpr u32 xyz = 12;
  static constexpr u32 elem(u32 i) { return 4 * i; }
};

// MATRIX: s16 m[3][3], s16 pad, i32 t[3]. The 3 x 3 part has the layout
// of the matrix registers R, L and LR.
struct gte_matrix {
  static constexpr u32 size = 32;
  static constexpr u32 m = 0;
  static constexpr u32 m_size = 18;  // the nine elements, row by row
  static constexpr u32 t = 20;
  static constexpr u32 t_size = 12;
  static constexpr u32 elem(u32 row, u32 col) { return m + 2 * (3 * row + col); }
  static constexpr u32 t_elem(u32 i) { return t + 4 * i; }
};

// One-word records: CVECTOR (u8 r, g, b, code), a packed screen point
// (s16 sx, sy), and the long (i32) outputs p, otz and flag.
inline constexpr u32 gte_cvector_size = 4;
inline constexpr u32 gte_sxy_size = 4;
inline constexpr u32 gte_long_size = 4;

// The Gouraud-shaded textured quadrangle packet (POLY_GT4) whose first
// three screen points _gte_stsxy3_gt4 writes, 12 bytes apart.
struct gte_poly_gt4 {
  static constexpr u32 xy0 = 12;
  static constexpr u32 vertex_stride = 12;
  static constexpr u32 xy(u32 i) { return xy0 + vertex_stride * i; }
  // The bytes from the packet's start to the end of the third point.
  static constexpr u32 xy012_span = xy0 + 2 * vertex_stride + gte_sxy_size;
};

// FLAG bits.
inline constexpr u32 gte_flag_red = 0x1000000u;
inline constexpr u32 gte_flag_green = 0x800000u;
inline constexpr u32 gte_flag_blue = 0x400000u;
inline constexpr u32 gte_flag_channel = 0x200000u;
