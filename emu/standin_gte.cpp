// Stand-in for the geometry-library calls until they land.
#include "emu/gte.h"

int gte_library_call(u32) { return 0; }
