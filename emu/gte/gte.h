#pragma once
// Geometry-library system calls 99 to 163 by number, for tests and
// benchmarks (the system-call table names each handler): runs the call's
// handler (emu/gte/gte_calls.h), which reads its arguments from the guest
// registers (and the guest stack) and writes v0 itself; it never yields
// (returns 0). Other numbers do nothing.
#include "klvr/types.h"

int gte_library_call(u32 n);
