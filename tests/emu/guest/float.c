/* Single-precision arithmetic: add, subtract, multiply, divide, negate,
   integer conversions of non-negative values. (No float compares: the
   console's code never relies on them and the interpreter ignores them.) */
#include "progs.h"

static u32 bits(float f) {
  union {
    float f;
    u32 u;
  } c;
  c.f = f;
  return c.u;
}

u32 prog_main(void) {
  u32 h = 0x811C9DC5u;
  u32 x = 1u;
  for (u32 it = 0; it < ITERS; ++it) {
    float acc = 0.5f, p = 1.0f;
    for (u32 i = 0; i < 1500; ++i) {
      x = x * 1103515245u + 12345u;
      float a = (float)(i32)(x >> 8) * (1.0f / 65536.0f);
      float b = (float)(i32)((x >> 4) & 0xFFFF) + 1.0f;
      acc = acc * 0.999f + a / b;
      p = p * 1.0001f - a * 0.00001f;
      float n = -acc;
      h = mix(h, bits(acc));
      h = mix(h, bits(p));
      h = mix(h, bits(n));
      h = mix(h, (u32)(i32)(b * 0.25f));
      h = mix(h, bits((float)(i32)(x & 0xFFFFF)));
    }
  }
  return h;
}
