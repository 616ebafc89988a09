/* The few library functions the compiler may call on its own. */
#include "klvr_guest.h"

void* memcpy(void* d, const void* s, size_t n) {
  u8* dp = (u8*)d;
  const u8* sp = (const u8*)s;
  while (n--) *dp++ = *sp++;
  return d;
}

void* memset(void* d, int c, size_t n) {
  u8* dp = (u8*)d;
  while (n--) *dp++ = (u8)c;
  return d;
}
