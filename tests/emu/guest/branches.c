/* Branches of every kind: loops, compare chains, a jump table. */
#include "progs.h"

/* Hashes a 16-way switch, sign tests, threshold compares and a countdown loop, all driven by one
   generated value per pass. Negative v still lands in 0..15: -1 & 15 is 15, the default. */
static u32 classify(i32 v) {
  switch (v & 15) {
    case 0: return 3;
    case 1: return v > 0 ? 5u : 6u;
    case 2: return (u32)v ^ 0x77u;
    case 3: return 11;
    case 4: return v < -1000 ? 13u : 17u;
    case 5: return (u32)(v >> 3);
    case 6: return 19;
    case 7: return 23;
    case 8: return (u32)v * 3u;
    case 9: return 29;
    default: return (u32)v + 31u;
  }
}

u32 prog_main(void) {
  u32 h = 0x811C9DC5u;
  u32 x = 7u;
  for (u32 it = 0; it < ITERS; ++it) {
    for (u32 i = 0; i < 3000; ++i) {
      x = x * 1664525u + 1013904223u;
      i32 v = (i32)x;
      h = mix(h, classify(v));
      if (v < 0)
        h += 1;
      else if (v == 0)
        h += 2;
      else
        h += 3;
      if ((v >> 20) >= 100) h ^= 0x100;
      if ((v >> 20) <= -100) h ^= 0x200;
      /* n = 3 folds in 2, 1, 0; n = 0 skips the loop. */
      u32 n = x & 7;
      while (n--) h = h * 3u + n;
    }
  }
  return h;
}
