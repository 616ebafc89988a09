#pragma once
// The one way to turn a float into an integer when the value can be out of
// the integer's range: the result saturates at the range's ends and NaN
// gives 0, the same on every host (a plain cast is undefined behaviour
// there and differs between x86-64 and arm64).
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace klvr {

// Truncates toward zero.
template <typename I, typename F>
constexpr I saturate_cast(F v) {
  static_assert(std::is_integral_v<I> && std::is_floating_point_v<F>);
  if (v != v) return 0;
  // Compare in long double-free form: the limits as F are exact powers of two
  // for the minimum; for the maximum use the first value past it.
  constexpr F lo = static_cast<F>(std::numeric_limits<I>::min());
  constexpr F hi_excl = static_cast<F>(std::numeric_limits<I>::max() / 2 + 1) * static_cast<F>(2);
  if (v <= lo) return std::numeric_limits<I>::min();
  if (v >= hi_excl) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

// Rounds toward minus infinity, then saturates.
template <typename I, typename F>
inline I saturate_floor(F v) {
  return saturate_cast<I>(std::floor(v));
}

}  // namespace klvr
