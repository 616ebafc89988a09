/* The partial-word loads and stores (lwl, lwr, swl, swr) at every byte
   offset of a word, alone and in both pairings: the pair gcc emits for an
   unaligned word (left at +3, right at +0) and the reverse one (left at +0,
   right at +3). Every loaded register and every stored byte goes into the
   result. */
#include "progs.h"

static u8 buf[16] __attribute__((aligned(4)));

static void fill(void) {
  for (u32 i = 0; i < 16; ++i) buf[i] = (u8)(0xA0u + i * 0x11u);
}

static u32 mix_buf(u32 h) {
  for (u32 i = 0; i < 16; ++i) h = mix(h, buf[i]);
  return h;
}

/* Each form with the offset as an immediate, for offsets k = 0..3 from an
   aligned base. */
#define LOAD_ONE(op, k, base, v) __asm__ volatile(op " %0, " #k "(%1)" : "+r"(v) : "r"(base) : "memory")
#define STORE_ONE(op, k, base, v) __asm__ volatile(op " %0, " #k "(%1)" : : "r"(v), "r"(base) : "memory")

#define LOAD_CASES(k, k3)      \
  do {                         \
    u32 v;                     \
    v = seed;                  \
    LOAD_ONE("lwl", k, p, v);  \
    h = mix(h, v);             \
    v = seed;                  \
    LOAD_ONE("lwr", k, p, v);  \
    h = mix(h, v);             \
    v = seed;                  \
    LOAD_ONE("lwl", k3, p, v); \
    LOAD_ONE("lwr", k, p, v);  \
    h = mix(h, v);             \
    v = seed;                  \
    LOAD_ONE("lwr", k, p, v);  \
    LOAD_ONE("lwl", k3, p, v); \
    h = mix(h, v);             \
    v = seed;                  \
    LOAD_ONE("lwl", k, p, v);  \
    LOAD_ONE("lwr", k3, p, v); \
    h = mix(h, v);             \
  } while (0)

#define STORE_CASES(k, k3)      \
  do {                          \
    fill();                     \
    STORE_ONE("swl", k, p, w);  \
    h = mix_buf(h);             \
    fill();                     \
    STORE_ONE("swr", k, p, w);  \
    h = mix_buf(h);             \
    fill();                     \
    STORE_ONE("swl", k3, p, w); \
    STORE_ONE("swr", k, p, w);  \
    h = mix_buf(h);             \
    fill();                     \
    STORE_ONE("swl", k, p, w);  \
    STORE_ONE("swr", k3, p, w); \
    h = mix_buf(h);             \
  } while (0)

u32 prog_main(void) {
  u32 h = 0x811C9DC5u;
  u8* p = buf + 4; /* aligned, with a word on each side */
  OPAQUE(p);
  for (u32 it = 0; it < ITERS; ++it) {
    u32 seed = 0x13579BDFu + it;
    u32 w = 0xC1C2C3C4u ^ it;
    OPAQUE(seed);
    OPAQUE(w);
    fill();
    LOAD_CASES(0, 3);
    LOAD_CASES(1, 4);
    LOAD_CASES(2, 5);
    LOAD_CASES(3, 6);
    STORE_CASES(0, 3);
    STORE_CASES(1, 4);
    STORE_CASES(2, 5);
    STORE_CASES(3, 6);
  }
  return h;
}
