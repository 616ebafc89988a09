// Stand-in for the graphics-library calls until they land: nothing drawn.
#include "emu/gpu.h"

int gpu_library_call(u32) { return 0; }
