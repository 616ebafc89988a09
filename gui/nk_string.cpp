// Small string helpers: length, number parsing, case-insensitive compare, a
// tiny pattern matcher and a fuzzy matcher.
#include "gui/nk_internal.h"

#include <stdlib.h>

int nk_strlen(const char* str) {
  if (!str) return 0;
  int n = 0;
  while (str[n] != '\0') ++n;
  return n;
}

static int nk_to_lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
static int nk_is_lower(int c) { return c >= 'a' && c <= 'z'; }
static int nk_is_upper(int c) { return c >= 'A' && c <= 'Z'; }

int nk_strtoi(const char* str, const char** endptr) {
  if (!str) return 0;
  const char* p = str;
  while (*p == ' ') ++p;
  int neg = 1;
  if (*p == '-') {
    neg = -1;
    ++p;
  }
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    value = (int)((unsigned)value * 10u + (unsigned)(*p - '0'));
    ++p;
  }
  if (endptr) *endptr = p;
  return (int)((unsigned)value * (unsigned)neg);
}

// Plain decimal text ([-]digits[.digits][e[+-]digits], at most 19 digits,
// up to the end of the text) read as one correctly rounded division or
// product of two exact values; 0 when the text is not of that shape or the
// values are not exact.
static int nk_strtod_exact(const char* p, double* out) {
  double sign = 1.0;
  if (*p == '-') {
    sign = -1.0;
    ++p;
  }
  unsigned long long mantissa = 0;
  int digits = 0, scale = 0, any = 0;
  for (; *p >= '0' && *p <= '9'; ++p, any = 1)
    if (mantissa || *p != '0') mantissa = mantissa * 10 + (unsigned)(*p - '0'), ++digits;
  if (*p == '.')
    for (++p; *p >= '0' && *p <= '9'; ++p, any = 1) {
      if (mantissa || *p != '0') mantissa = mantissa * 10 + (unsigned)(*p - '0'), ++digits;
      --scale;
      if (digits > 19) return 0;
    }
  if (!any || digits > 19) return 0;
  if (*p == 'e') {
    ++p;
    int neg = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int e = 0;
    if (!(*p >= '0' && *p <= '9')) return 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      e = e * 10 + (*p - '0');
      if (e > 1000) return 0;
    }
    scale += neg ? -e : e;
  }
  if (*p) return 0;
  // Exact in a double: mantissas up to 2^53 and powers of ten up to 10^22.
  if (mantissa > (1ull << 53) || scale < -22 || scale > 22) return 0;
  double power = 1.0;
  for (int i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10.0;
  double m = (double)mantissa;
  *out = sign * (scale < 0 ? m / power : m * power);
  return 1;
}

double nk_strtod(const char* str, const char** endptr) {
  if (!str) return 0;
  const char* p = str;
  while (*p == ' ') ++p;
  double exact;
  if (nk_strtod_exact(p, &exact)) {
    if (endptr) *endptr = p + strlen(p);
    return exact;
  }
  double neg = 1.0;
  if (*p == '-') {
    neg = -1.0;
    ++p;
  }
  double value = 0;
  while (*p && *p != '.' && *p != 'e') {
    value = value * 10.0 + (double)(*p - '0');
    ++p;
  }
  if (*p == '.') {
    ++p;
    double m = 0.1;
    while (*p && *p != 'e') {
      value += (double)(*p - '0') * m;
      m *= 0.1;
      ++p;
    }
  }
  if (*p == 'e') {
    ++p;
    int div = 0;
    if (*p == '-') {
      div = 1;
      ++p;
    } else if (*p == '+') {
      ++p;
    }
    double exponent = 0;
    while (*p) {
      exponent = exponent * 10.0 + (double)(*p - '0');
      ++p;
    }
    // Scale by ten to the exponent; stops once the factor is infinite.
    double factor = 1.0;
    for (double i = 0; i < exponent && factor < 1e308; i += 1.0) factor *= 10.0;
    value = div ? value / factor : value * factor;
  }
  if (endptr) *endptr = p;
  return value * neg;
}

float nk_strtof(const char* str, const char** endptr) { return (float)nk_strtod(str, endptr); }

int nk_stricmp(const char* s1, const char* s2) { return nk_stricmpn(s1, s2, -1); }

// n < 0: no limit.
int nk_stricmpn(const char* s1, const char* s2, int n) {
  if (!s1 || !s2) return s1 == s2 ? 0 : (s1 ? 1 : -1);
  for (int i = 0; n < 0 || i < n; ++i) {
    int c1 = nk_to_lower((unsigned char)s1[i]);
    int c2 = nk_to_lower((unsigned char)s2[i]);
    if (c1 != c2) return c1 > c2 ? 1 : -1;
    if (c1 == 0) return 0;
  }
  return 0;
}

/* Pattern matching: literals, '.', 'c*', '^' at the start, '$' at the end.
 *
 * The pattern is a row of atoms: a character with a star after it (zero or
 * more of it, any for '.'), a final '$' (the end of the text) or a single
 * character (itself, any for '.'). The text matches when some start (only
 * the first with '^', else any, the empty end included) begins a run that
 * the whole row takes in turn. The set of atoms reached so far is carried
 * along the text one character at a time, as a set of the atoms' byte
 * offsets in the pattern: time text times pattern, no recursion, and a
 * table of one bit per pattern byte (on the stack up to a few kilobytes,
 * else from the heap). */
namespace {

typedef unsigned long long nk_filter_word;
enum { nk_filter_bits = 64, nk_filter_stack_words = 64 };

struct nk_filter_sets {
  nk_filter_word* now;
  nk_filter_word* next;
  nk_size words;
};

inline int nk_filter_has(const nk_filter_word* set, nk_size i) {
  return (int)((set[i / nk_filter_bits] >> (i % nk_filter_bits)) & 1u);
}
inline void nk_filter_put(nk_filter_word* set, nk_size i) {
  set[i / nk_filter_bits] |= (nk_filter_word)1 << (i % nk_filter_bits);
}

// Atom at byte i of the pattern: 1 starred, 2 the final '$', 0 a single
// character.
inline int nk_filter_kind(const char* p, nk_size i) {
  if (p[i + 1] == '*') return 1;
  if (p[i] == '$' && p[i + 1] == '\0') return 2;
  return 0;
}
inline int nk_filter_takes(char atom, char c) { return c != '\0' && (atom == '.' || atom == c); }

// Adds atom i and, past every starred atom that may take nothing, those
// after it. Returns 1 when the end of the pattern is reached (a match).
int nk_filter_enter(const char* p, nk_size len, nk_filter_word* set, nk_size i) {
  for (;;) {
    if (i >= len) return 1;
    if (nk_filter_has(set, i)) return 0;  // the atoms after it are in already
    nk_filter_put(set, i);
    if (nk_filter_kind(p, i) != 1) return 0;
    i += 2;
  }
}

}  // namespace

int nk_strfilter(const char* text, const char* regexp) {
  if (!text || !regexp) return 0;
  const int anchored = regexp[0] == '^';
  const char* p = anchored ? regexp + 1 : regexp;
  const nk_size len = (nk_size)strlen(p);
  if (len == 0) return 1;
  nk_filter_word stack_sets[2 * nk_filter_stack_words];
  struct nk_filter_sets sets;
  sets.words = len / nk_filter_bits + 1;
  void* heap = 0;
  if (sets.words <= nk_filter_stack_words) {
    sets.now = stack_sets;
  } else {
    heap = malloc((size_t)(2 * sets.words * sizeof(nk_filter_word)));
    if (!heap) return 0;
    sets.now = (nk_filter_word*)heap;
  }
  sets.next = sets.now + sets.words;
  memset(sets.now, 0, (size_t)(sets.words * sizeof(nk_filter_word)));

  int matched = nk_filter_enter(p, len, sets.now, 0);
  for (const char* t = text; !matched; ++t) {
    if (!anchored && t != text) matched = nk_filter_enter(p, len, sets.now, 0);
    if (matched) break;
    const char c = *t;
    // A final '$' reached at the end of the text.
    if (c == '\0') {
      matched = nk_filter_kind(p, len - 1) == 2 && nk_filter_has(sets.now, len - 1);
      break;
    }
    memset(sets.next, 0, (size_t)(sets.words * sizeof(nk_filter_word)));
    int any = 0;
    for (nk_size w = 0; w < sets.words && !matched; ++w) {
      for (nk_filter_word bits = sets.now[w]; bits && !matched; bits &= bits - 1) {
        const nk_size i = w * nk_filter_bits + (nk_size)__builtin_ctzll(bits);
        const int kind = nk_filter_kind(p, i);
        if (kind == 2 || !nk_filter_takes(p[i], c)) continue;
        any = 1;
        // A starred atom stays where it is (and what may follow it, too).
        matched = nk_filter_enter(p, len, sets.next, kind == 1 ? i : i + 1);
      }
    }
    nk_filter_word* swap = sets.now;
    sets.now = sets.next;
    sets.next = swap;
    if (anchored && !any) break;
  }
  free(heap);
  return matched;
}

/* Fuzzy matching: every pattern letter in order, scored by adjacency,
 * separators and camel-case starts. */
int nk_strmatch_fuzzy_text(const char* str, int str_len, const char* pattern, int* out_score) {
  if (!str || !str_len || !pattern) return 0;
  int score = 0;
  const char* pattern_iter = pattern;
  int prev_matched = 0, prev_lower = 0, prev_separator = 1;
  const char* best_letter = 0;
  int best_letter_score = 0;

  for (int i = 0; i < str_len; ++i) {
    char letter = str[i];
    int lower = nk_to_lower((unsigned char)letter);
    int next_match = *pattern_iter != '\0' && nk_to_lower((unsigned char)*pattern_iter) == lower;
    int rematch = best_letter && nk_to_lower((unsigned char)*best_letter) == lower;
    int pattern_repeat =
        best_letter && *pattern_iter != '\0' &&
        nk_to_lower((unsigned char)*best_letter) == nk_to_lower((unsigned char)*pattern_iter);
    if (best_letter && (next_match || pattern_repeat)) {
      score += best_letter_score;
      best_letter = 0;
      best_letter_score = 0;
    }
    if (next_match || rematch) {
      if (pattern_iter == pattern) score += NK_MAX(-3 * i, -9);
      int bonus = 0;
      if (prev_matched) bonus += 5;
      if (prev_separator) bonus += 10;
      if (prev_lower && nk_is_upper((unsigned char)letter)) bonus += 10;
      if (next_match) ++pattern_iter;
      if (bonus >= best_letter_score) {
        if (best_letter) score -= 1;
        best_letter = str + i;
        best_letter_score = bonus;
      }
      prev_matched = 1;
    } else {
      score -= 1;
      prev_matched = 0;
    }
    prev_lower = nk_is_lower((unsigned char)letter);
    prev_separator = letter == '_' || letter == ' ';
  }
  if (best_letter) score += best_letter_score;
  if (*pattern_iter != '\0') return 0;
  if (out_score) *out_score = score;
  return 1;
}

int nk_strmatch_fuzzy_string(const char* str, const char* pattern, int* out_score) {
  return nk_strmatch_fuzzy_text(str, nk_strlen(str), pattern, out_score);
}
