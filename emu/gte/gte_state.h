#pragma once
// The geometry unit's register block and its tables in guest RAM.
//
// gte_state is 256 bytes laid out like the console's geometry coprocessor;
// every geometry call works on it through the fixed address of the edition.
// Two tables of 4096 i32 entries (cosine and sine, 4.12 fixed point) follow,
// written by InitGeom. All multi-byte fields are little-endian guest values.
#include "emu/cpu/guest_memory.h"
#include "klvr/types.h"

inline constexpr guest_addr gte_state_addr_jp = 0x08C5F768u;
inline constexpr guest_addr gte_state_addr_other = 0x08C63B28u;
inline constexpr guest_addr gte_cos_table_jp = 0x08C5F868u;
inline constexpr guest_addr gte_cos_table_other = 0x08C63C28u;
inline constexpr guest_addr gte_sin_table_jp = 0x08C6386Cu;
inline constexpr guest_addr gte_sin_table_other = 0x08C67C2Cu;

inline constexpr u32 gte_state_size = 256;
inline constexpr u32 gte_trig_entries = 4096;

inline guest_addr gte_state_addr() { return by_edition(gte_state_addr_jp, gte_state_addr_other); }
inline guest_addr gte_cos_table_addr() { return by_edition(gte_cos_table_jp, gte_cos_table_other); }
inline guest_addr gte_sin_table_addr() { return by_edition(gte_sin_table_jp, gte_sin_table_other); }

// Byte offsets of the fields of gte_state.
enum gte_offset : u32 {
  GTE_V0 = 0x00,     // 3 x s16 vx, vy, vz
  GTE_V1 = 0x08,
  GTE_V2 = 0x10,
  GTE_OTZ = 0x1C,    // s16: depth for the ordering table
  GTE_IR1 = 0x24,    // 3 x i32 at 0x24, 0x28, 0x2C
  GTE_SXY0 = 0x30,   // 3 x (s16 sx, s16 sy) at 0x30, 0x34, 0x38
  GTE_SZ0 = 0x40,    // 4 x u16 in 32-bit slots at 0x40, 0x44, 0x48, 0x4C
  GTE_RGB0 = 0x50,   // 3 x (r, g, b, code) at 0x50, 0x54, 0x58
  GTE_MAC0 = 0x60,   // i32
  GTE_R = 0x80,      // 9 x s16: rotation matrix, row by row
  GTE_TR = 0x94,     // 3 x i32: translation
  GTE_L = 0xA0,      // 9 x s16: light matrix
  GTE_BK = 0xB4,     // 3 x i32: back colour
  GTE_LR = 0xC0,     // 9 x s16: colour matrix
  GTE_OFX = 0xE0,    // i32
  GTE_OFY = 0xE4,    // i32
  GTE_H = 0xE8,      // u16: projection distance
  GTE_THIRD = 0xF4,  // u16 0x555 after InitGeom
  GTE_QUARTER = 0xF8,  // u16 0x400 after InitGeom
  GTE_FLAG = 0xFC,   // u32: overflow bits of NormalColorCol
};

// Guest records the calls take (sizes in bytes).
inline constexpr u32 gte_svector_size = 8;   // s16 vx, vy, vz, pad
inline constexpr u32 gte_vector_size = 16;   // i32 vx, vy, vz, pad
inline constexpr u32 gte_matrix_size = 32;   // s16 m[3][3], s16 pad, i32 t[3]
inline constexpr u32 gte_matrix_t = 20;      // offset of t in gte_matrix

// FLAG bits.
inline constexpr u32 gte_flag_red = 0x1000000u;
inline constexpr u32 gte_flag_green = 0x800000u;
inline constexpr u32 gte_flag_blue = 0x400000u;
inline constexpr u32 gte_flag_channel = 0x200000u;
