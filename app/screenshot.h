#pragma once
// The window's picture as a PNG file, for the test runs.
#include "klvr/types.h"

// Writes the picture of the current GL framebuffer (w x h, top row first)
// as an RGBA PNG file; false when it cannot be read or written.
bool write_framebuffer_png(const char* path, i32 w, i32 h);

// A screenshot of a test run (--screenshot, the script's shot step): the
// picture written, with "INFO: screenshot "FILE" (W x H)", or not, with
// "ERROR: cannot write the screenshot "FILE"", after which the run ends
// with code 1 once it is over (screenshot_failed).
void take_screenshot(const char* path, i32 w, i32 h);
// True once a screenshot of this run could not be written.
bool screenshot_failed();
