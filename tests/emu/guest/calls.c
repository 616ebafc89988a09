/* Calls: recursion, function pointers, arguments on the stack. */
#include "progs.h"

/* Threads one hash through recursion, an eleven-argument call and indirect calls; h is also an
   argument, so a wrong return carries into later calls. */
static u32 fib(u32 n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

/* noinline keeps a real call, whose eleven arguments outnumber the MIPS argument registers. */
__attribute__((noinline)) static u32 many(u32 a, u32 b, u32 c, u32 d, u32 e, u32 f, u32 g, u32 h, u32 i,
                                          u32 j, u32 k) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k;
}

static u32 op_add(u32 a, u32 b) { return a + b; }
static u32 op_xor(u32 a, u32 b) { return a ^ b; }
static u32 op_mul(u32 a, u32 b) { return a * b + 1; }
static u32 (*const ops[3])(u32, u32) = {op_add, op_xor, op_mul};

/* For m = 2 this yields 2n + 3, so ack(2, 3) is 9. */
static u32 ack(u32 m, u32 n) {
  if (m == 0) return n + 1;
  if (n == 0) return ack(m - 1, 1);
  return ack(m - 1, ack(m, n - 1));
}

u32 prog_main(void) {
  u32 h = 0x811C9DC5u;
  for (u32 it = 0; it < ITERS; ++it) {
    u32 n = 18;
    OPAQUE(n);
    h = mix(h, fib(n));
    for (u32 i = 0; i < 200; ++i) {
      h = mix(h, many(i, h, i * 3, 4, h >> 3, 6, 7, i ^ h, 9, 10, h + i));
      /* The result replaces h instead of being mixed in. */
      h = ops[i % 3](h, i);
    }
    u32 m = 2;
    OPAQUE(m);
    h = mix(h, ack(m, 3));
  }
  return h;
}
