#pragma once
// Graphics-library system calls 28 to 68 and the palette calls 95 to 97.
// The handler reads its arguments from the guest registers and writes its
// result to v0 itself; it never yields (returns 0).
#include "klvr/types.h"

int gpu_library_call(u32 n);
