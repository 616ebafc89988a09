/* Small freestanding helpers for guest programs. */
#ifndef KLVR_GUEST_H
#define KLVR_GUEST_H
/* Integer names and two memory routines for programs built without a standard library. */
typedef unsigned int u32;
typedef int i32;
typedef unsigned short u16;
typedef short i16;
typedef unsigned char u8;
typedef signed char i8;
typedef unsigned long size_t;

/* Copies upward from the first byte, so d must not start inside the source range. */
void* memcpy(void* d, const void* s, size_t n);
void* memset(void* d, int c, size_t n);
#endif
