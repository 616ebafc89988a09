// Geometry library: system calls 99 to 163 by number, each to its named
// handler (gte_calls.h). The handlers live by call family in gte_matrix.cpp,
// gte_transform.cpp, gte_light.cpp and gte_math.cpp.
#include "emu/gte/gte.h"

#include "emu/gte/gte_calls.h"

int gte_library_call(u32 n) {
  if (n < gte_first_call || n > gte_last_call) return 0;
  return static_cast<int>(gte_call_handlers[n - gte_first_call].handler());
}
