/* Shared by the differential programs: built once for our interpreter
   (freestanding, eabi) and once as a static Linux program for qemu-mipsel. */
#ifndef PROGS_H
#define PROGS_H
#ifndef ITERS
#define ITERS 1
#endif
typedef unsigned int u32;
typedef int i32;
typedef unsigned short u16;
typedef short i16;
typedef unsigned char u8;
typedef signed char i8;
u32 prog_main(void);
/* Keeps the compiler from folding a value known at compile time. */
#define OPAQUE(x) __asm__ volatile("" : "+r"(x))
static inline u32 mix(u32 h, u32 v) {
  h ^= v;
  h *= 0x01000193u;
  return h ^ (h >> 13);
}
#endif
