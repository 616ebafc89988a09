#pragma once
// The window's picture as a PNG file, for the test runs.
#include "klvr/types.h"

// Writes the picture of the current GL framebuffer (w x h, top row first)
// as an RGBA PNG file; false when it cannot be read or written.
bool write_framebuffer_png(const char* path, i32 w, i32 h);
