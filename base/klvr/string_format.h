#pragma once
// printf-style formatting into a new string: the text is measured first (a
// formatting call without a buffer), then formatted into a buffer of that
// size plus one. std::string arguments are passed as their C strings.
#include <string>
#include <type_traits>

#include "klvr/types.h"

// The C-style core: "" when the format is null or cannot be formatted.
std::string string_vformat(const char* format, ...);

namespace klvr_detail {
template <typename T>
decltype(auto) format_arg(const T& v) {
  if constexpr (std::is_same_v<T, std::string>)
    return v.c_str();
  else
    return v;
}
}  // namespace klvr_detail

template <typename... Args>
std::string string_format(const char* format, const Args&... args) {
  return string_vformat(format, klvr_detail::format_arg(args)...);
}

// A play time as every screen shows it: "H:MM:SS", the hours unpadded.
std::string play_time_text(i32 hours, i32 minutes, i32 seconds);
