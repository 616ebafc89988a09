#pragma once
// The UI languages (language_k), in the order of every per-language table's
// columns; the Japanese one selects the Japanese edition. The language
// setting may also be language_default, which follows the system language.
#include "klvr/types.h"

enum language_k : i32 {
  language_default = -1,
  language_japanese = 0,
  language_english = 1,
  language_french = 2,
  language_spanish = 3,
  language_german = 4,
  language_italian = 5,
};
inline constexpr i32 language_count = 6;
