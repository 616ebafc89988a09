/* Loads and stores of every width, signed and unsigned, and struct copies. */
#include "progs.h"

/* Fills static arrays from a generator, copies samples through struct rec by value, then hashes
   fields and elements with sign and zero extension. */
struct rec {
  u8 b;
  i8 sb;
  u16 h;
  i16 sh;
  u32 w;
};

static u8 bytes[512];
static u16 halves[256];
static u32 words[128];
static struct rec recs[32];

u32 prog_main(void) {
  u32 h = 0x811C9DC5u;
  u32 x = 99u;
  for (u32 it = 0; it < ITERS; ++it) {
    for (u32 i = 0; i < 512; ++i) {
      x = x * 69069u + 1u;
      bytes[i] = (u8)(x >> 24);
      halves[i & 255] = (u16)(x >> 8);
      /* Each word collects four values per pass by xor and keeps them across passes. */
      words[i & 127] ^= x;
    }
    for (u32 i = 0; i < 32; ++i) {
      struct rec r;
      r.b = bytes[i * 3];
      r.sb = (i8)bytes[i * 5];
      r.h = halves[i * 7];
      r.sh = (i16)halves[i * 2 + 1];
      r.w = words[i * 3 % 128];
      /* 11 is odd, so all 32 slots are filled once: 0, 11, 22, 1 and so on. */
      recs[(i * 11) & 31] = r;
    }
    for (u32 i = 0; i < 32; ++i) {
      struct rec r = recs[i];
      h = mix(h, r.b);
      h = mix(h, (u32)(i32)r.sb);
      h = mix(h, r.h);
      h = mix(h, (u32)(i32)r.sh);
      h = mix(h, r.w);
    }
    /* The last i is 510, so i + 1 stays in bounds. */
    for (u32 i = 0; i < 512; i += 3) h = mix(h, (u32)(i32)(i8)bytes[i] + bytes[i + 1]);
    for (u32 i = 0; i < 256; i += 5) h = mix(h, (u32)(i32)(i16)halves[i]);
  }
  return h;
}
