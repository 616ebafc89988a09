#pragma once
// Integer and fixed-point helpers of the geometry library, shared by the
// call handler and its tests.
#include "klvr/types.h"

// Fixed-point product in 4.12: (a * b) / 4096 on 32-bit integers, the
// product wrapped to 32 bits as the console's code computes it, the
// division truncating towards zero.
inline i32 gte_fx_mul(i32 a, i32 b) {
  i32 p = static_cast<i32>(static_cast<u32>(static_cast<i64>(a) * b));
  return p / 4096;
}

// 32-bit wrapping sum.
inline i32 gte_wrap_add(i32 a, i32 b) {
  return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
}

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
