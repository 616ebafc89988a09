#pragma once
// printf-style formatting into a new string: the text is measured first (a
// formatting call without a buffer), then formatted into a buffer of that
// size plus one. std::string arguments are passed as their C strings.
#include <cstdio>
#include <string>
#include <type_traits>

namespace klvr_detail {
template <typename T>
decltype(auto) format_arg(const T& v) {
  if constexpr (std::is_same_v<T, std::string>)
    return v.c_str();
  else
    return v;
}
}  // namespace klvr_detail

// The text, or "" when the format is null or cannot be formatted.
template <typename... Args>
std::string string_format(const char* format, const Args&... args) {
  if (!format) return {};
  int n = std::snprintf(nullptr, 0, format, klvr_detail::format_arg(args)...);
  if (n < 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, klvr_detail::format_arg(args)...);
  out.resize(static_cast<size_t>(n));
  return out;
}
