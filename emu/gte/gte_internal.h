#pragma once
// Private to emu/gte/ and its tests: the integer and fixed-point helpers of
// the geometry library, and what the handler files share: access to the
// register block and the guest records, matrices and their single-precision
// form, and the trigonometric tables.
#include "emu/cpu/guest_memory.h"
#include "emu/gte/gte_state.h"
#include "klvr/le.h"
#include "klvr/saturate.h"
#include "klvr/types.h"

// Fixed-point product in 4.12: (a * b) / 4096 on 32-bit integers, the
// product wrapped to 32 bits as the console's code computes it, the
// division truncating towards zero.
inline i32 gte_fx_mul(i32 a, i32 b) {
  i32 p = static_cast<i32>(static_cast<u32>(static_cast<i64>(a) * b));
  return p / 4096;
}

// 32-bit wrapping sum.
inline i32 gte_wrap_add(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }

// Integer square root by Newton steps from n downwards: floor(sqrt(n)),
// 0 for n < 1. The step (n / x + x) / 2 is taken in 64 bits, so n near
// 2^31 does not overflow.
inline i32 gte_isqrt(i32 n) {
  if (n < 1) return 0;
  i64 x = n;
  for (;;) {
    i64 next = (n / x + x) / 2;
    if (next >= x) return static_cast<i32>(x);
    x = next;
  }
}

// Table index 0 to 4095 of an angle (4096 = one turn).
inline u32 gte_angle_index(i32 a) {
  i32 r = a % 4096;
  if (r < 0) r += 4096;
  return static_cast<u32>(r);
}

// Back-face value of three packed screen points (x low, y high 16 bits):
// (x0 y1 + x1 y2 + x2 y0) - (x1 y0 + x0 y2 + x2 y1), wrapped to 32 bits.
inline i32 gte_normal_clip(u32 p0, u32 p1, u32 p2) {
  i64 x0 = static_cast<i16>(p0), y0 = static_cast<i16>(p0 >> 16);
  i64 x1 = static_cast<i16>(p1), y1 = static_cast<i16>(p1 >> 16);
  i64 x2 = static_cast<i16>(p2), y2 = static_cast<i16>(p2 >> 16);
  i64 v = (x0 * y1 + x1 * y2 + x2 * y0) - (x1 * y0 + x0 * y2 + x2 * y1);
  return static_cast<i32>(static_cast<u32>(v));
}

// The constant trigonometric tables InitGeom copies into guest RAM:
// 4096 x cos(2 pi i / 4096) and 4096 x sin(...), truncated towards zero,
// the quarter turns stored as +-4095 (cosine entry 0 stays 4096).
const i32* gte_cos_table();
const i32* gte_sin_table();

namespace gte {

// Little-endian field access on a host pointer into guest memory.
inline i32 s16_at(const u8* p, u32 off) { return static_cast<i16>(klvr::load_le16(p + off)); }
inline u32 u16_at(const u8* p, u32 off) { return klvr::load_le16(p + off); }
inline i32 i32_at(const u8* p, u32 off) { return static_cast<i32>(klvr::load_le32(p + off)); }
inline u32 u32_at(const u8* p, u32 off) { return klvr::load_le32(p + off); }
inline void put16(u8* p, u32 off, i32 v) { klvr::store_le16(p + off, static_cast<u16>(v)); }
inline void put32(u8* p, u32 off, i32 v) { klvr::store_le32(p + off, static_cast<u32>(v)); }
// A one-word record (gte_state.h) as a whole.
inline u32 word_at(const u8* p) { return klvr::load_le32(p); }
inline void put_word(u8* p, i32 v) { klvr::store_le32(p, static_cast<u32>(v)); }

// The register block: at the fixed address of the edition from the start,
// so calls before InitGeom find it too.
inline u8* state() { return guest_ptr(gte_state_addr()); }

// Three integer components: of an SVECTOR, a VECTOR or a translation.
struct vec3 {
  i32 v[3];
};

inline vec3 load_svector(const u8* p) {
  return {
      {s16_at(p, gte_svector::elem(0)), s16_at(p, gte_svector::elem(1)), s16_at(p, gte_svector::elem(2))}};
}
inline vec3 load_vector(const u8* p) {
  return {{i32_at(p, gte_vector::elem(0)), i32_at(p, gte_vector::elem(1)), i32_at(p, gte_vector::elem(2))}};
}
inline void store_svector(u8* p, const vec3& a) {
  for (u32 i = 0; i < 3; ++i) put16(p, gte_svector::elem(i), a.v[i]);
}
inline void store_vector(u8* p, const vec3& a) {
  for (u32 i = 0; i < 3; ++i) put32(p, gte_vector::elem(i), a.v[i]);
}

// A 3 x 3 matrix of 4.12 elements: the m of a MATRIX, or the registers R,
// L and LR, which have its layout.
struct mat3 {
  i32 m[3][3];
};

inline mat3 load_mat(const u8* p) {
  mat3 r;
  for (u32 i = 0; i < 3; ++i)
    for (u32 j = 0; j < 3; ++j) r.m[i][j] = s16_at(p, gte_matrix::elem(i, j));
  return r;
}

inline void store_mat(u8* p, const mat3& a) {
  for (u32 i = 0; i < 3; ++i)
    for (u32 j = 0; j < 3; ++j) put16(p, gte_matrix::elem(i, j), a.m[i][j]);
}

// The translation t of a MATRIX.
inline vec3 load_trans(const u8* matrix) {
  return {{i32_at(matrix, gte_matrix::t_elem(0)), i32_at(matrix, gte_matrix::t_elem(1)),
           i32_at(matrix, gte_matrix::t_elem(2))}};
}

// Matrix elements as floats, scaled by 2^-12 (exact).
struct fmat3 {
  float e[3][3];
};

inline fmat3 scaled(const mat3& a) {
  fmat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.e[i][j] = static_cast<float>(a.m[i][j]) * 0x1p-12f;
  return r;
}

// ((e0 x + t) + e1 y) + e2 z in single precision.
inline float row_dot(const float* e, float t, float x, float y, float z) {
  float s = e[0] * x;
  s = s + t;
  s = s + e[1] * y;
  s = s + e[2] * z;
  return s;
}

inline i32 trunc32(float f) { return klvr::saturate_cast<i32>(f); }

// Cosine and sine of an angle (4096 = one turn) from the tables InitGeom
// writes in guest RAM.
inline i32 table_entry(guest_addr table, i32 angle) {
  return static_cast<i32>(guest_read32(table + 4 * gte_angle_index(angle)));
}
inline i32 cos_of(i32 angle) { return table_entry(gte_cos_table_addr(), angle); }
inline i32 sin_of(i32 angle) { return table_entry(gte_sin_table_addr(), angle); }

}  // namespace gte
