#pragma once
// What the text overlays' stand-in records for tests: the corner-message
// calls seen so far, in order: 'c' capture, 'k' check. It holds at most
// text_capture_log_max calls: when full, the older half is dropped.
#include <cstddef>
#include <vector>

inline constexpr size_t text_capture_log_max = 4096;
std::vector<char>& text_capture_log();
