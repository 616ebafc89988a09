/* Integer arithmetic: add, subtract, multiply, divide, shifts, compares. */
#include "progs.h"

/* Runs generated signed and unsigned operands through integer operations and folds each result
   into one hash, so both values and order matter. */
u32 prog_main(void) {
  u32 h = 0x811C9DC5u;
  u32 x = 12345u;
  for (u32 it = 0; it < ITERS; ++it) {
    for (u32 i = 0; i < 2000; ++i) {
      x = x * 1103515245u + 12345u;
      i32 a = (i32)x >> 7;
      i32 b = (i32)(x ^ 0x5A5A5A5Au) >> 17;
      /* Avoids division by zero; a / -1 cannot overflow either, as a stays within -2^24..2^24-1. */
      if (b == 0) b = 7;
      u32 ua = x, ub = (x >> 9) | 1u;
      h = mix(h, (u32)(a / b));
      h = mix(h, (u32)(a % b));
      h = mix(h, ua / ub);
      h = mix(h, ua % ub);
      h = mix(h, (u32)((long long)a * (long long)b >> 32));
      h = mix(h, (u32)((unsigned long long)ua * ub >> 32));
      h = mix(h, (u32)(a < b) + (ua < ub) * 2u + (a <= 0) * 4u + (b > 0) * 8u);
      /* The masks keep every shift count below 32. */
      h = mix(h, (ua << (i & 31)) ^ (ua >> (i & 15)) ^ (u32)(a >> (i & 31)));
      h = mix(h, ~(ua | ub) ^ (ua & 0xFFFF) ^ (ua | 0x8000));
      h = mix(h, (u32)(a - b));
    }
  }
  return h;
}
