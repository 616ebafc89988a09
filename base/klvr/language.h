#pragma once
// The UI languages (language_k), in the order of every per-language table's
// columns; the Japanese one selects the Japanese edition. The language
// setting may also be language_default, which follows the system language.
// A per-language table has language_count rows: one filled by an
// initializer list takes its size from the list and checks it against
// language_count, so that a language without its row does not compile.
#include <iterator>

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

// The language's row of a per-language table: the language itself when it
// is one of the language_count, else English.
constexpr i32 language_or_english(i32 language) {
  return language >= 0 && language < language_count ? language : language_english;
}

// The languages' names in English, as the log lines give them.
inline constexpr const char* language_names[] = {"Japanese", "English", "French",
                                                 "Spanish",  "German",  "Italian"};
static_assert(std::size(language_names) == language_count);
