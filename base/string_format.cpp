/*
 * Formats printf-style text at whatever length it needs, by measuring before printing, and play
 * times such as 1:02:03.
 */
#include "klvr/string_format.h"

#include <cstdarg>
#include <cstdio>

std::string string_vformat(const char* format, ...) {
  if (!format) return {};
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the printing pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n >= 0) {
    out.assign(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

std::string play_time_text(i32 hours, i32 minutes, i32 seconds) {
  return string_format("%d:%02d:%02d", hours, minutes, seconds);
}
