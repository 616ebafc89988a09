// Text-code conversion.
#include "text/text_codes.h"

#include <algorithm>
#include <cstdio>

#include "emu/cpu/guest_memory.h"
#include "klvr/log.h"
#include "text/text_codes_tables.h"

namespace {

// Decodes UTF-8, Shift-JIS, menu and dialogue bytes to code points and encodes code points as
// UTF-8. The string converters gather code points in a vector first, then encode them one by one
// through the shared buffer g_utf8. Menu codes, dialogue codes and substitution read the one set
// of tables that text_codes_set_tables installs and sorts, so it has to run before they can give
// real characters. Every list look-up is a binary search and depends on its list being sorted.
struct kana_marks {
  u32 base, voiced, semi_voiced;
};

// The kana that take the sound marks, sorted by base: hiragana, then
// katakana with the four voiced w-row forms and the iteration marks.
constexpr kana_marks k_kana_marks[] = {
    {0x304B, 0x304C, 0},      {0x304D, 0x304E, 0},      {0x304F, 0x3050, 0},      {0x3051, 0x3052, 0},
    {0x3053, 0x3054, 0},      {0x3055, 0x3056, 0},      {0x3057, 0x3058, 0},      {0x3059, 0x305A, 0},
    {0x305B, 0x305C, 0},      {0x305D, 0x305E, 0},      {0x305F, 0x3060, 0},      {0x3061, 0x3062, 0},
    {0x3064, 0x3065, 0},      {0x3066, 0x3067, 0},      {0x3068, 0x3069, 0},      {0x306F, 0x3070, 0x3071},
    {0x3072, 0x3073, 0x3074}, {0x3075, 0x3076, 0x3077}, {0x3078, 0x3079, 0x307A}, {0x307B, 0x307C, 0x307D},
    {0x309D, 0x309E, 0},      {0x30A6, 0x30F4, 0},      {0x30AB, 0x30AC, 0},      {0x30AD, 0x30AE, 0},
    {0x30AF, 0x30B0, 0},      {0x30B1, 0x30B2, 0},      {0x30B3, 0x30B4, 0},      {0x30B5, 0x30B6, 0},
    {0x30B7, 0x30B8, 0},      {0x30B9, 0x30BA, 0},      {0x30BB, 0x30BC, 0},      {0x30BD, 0x30BE, 0},
    {0x30BF, 0x30C0, 0},      {0x30C1, 0x30C2, 0},      {0x30C4, 0x30C5, 0},      {0x30C6, 0x30C7, 0},
    {0x30C8, 0x30C9, 0},      {0x30CF, 0x30D0, 0x30D1}, {0x30D2, 0x30D3, 0x30D4}, {0x30D5, 0x30D6, 0x30D7},
    {0x30D8, 0x30D9, 0x30DA}, {0x30DB, 0x30DC, 0x30DD}, {0x30EF, 0x30F7, 0},      {0x30F0, 0x30F8, 0},
    {0x30F1, 0x30F9, 0},      {0x30F2, 0x30FA, 0},      {0x30FD, 0x30FE, 0},
};
static_assert(sizeof k_kana_marks / sizeof k_kana_marks[0] == 47);

// Built on first use, so a look-up made before text_codes_set_tables finds empty tables, not
// unconstructed ones.
text_code_tables& tables() {
  static text_code_tables t = text_codes_empty_tables();
  return t;
}

// Room for the longest form, four bytes and the terminator.
char g_utf8[5];

}  // namespace

// ---- UTF-8 ----

int utf8_decode(const char* bytes, u32* out) {
  const u8* b = reinterpret_cast<const u8*>(bytes);
  int len;
  u32 cp;
  if (b[0] < 0x80) {
    *out = b[0];
    return 1;
  }
  // The lead bytes are tested from the highest range down, so each test needs only a lower bound;
  // the mask then keeps the lead's payload bits.
  if (b[0] >= 0xF0) {
    len = 4;
    cp = b[0] & 0x07;
  } else if (b[0] >= 0xE0) {
    len = 3;
    cp = b[0] & 0x0F;
  } else if (b[0] >= 0xC0) {
    len = 2;
    cp = b[0] & 0x1F;
  } else {
    *out = 0;
    return 0;
  }
  // Each continuation byte is read only after the one before it proved not
  // to be the terminator.
  for (int i = 1; i < len; ++i) {
    if (b[i] == 0) {
      *out = 0;
      return 0;
    }
    // Each byte adds six bits: E3 81 8B starts as 3, becomes 0xC1, then 0x304B.
    cp = cp << 6 | (b[i] & 0x3F);
  }
  *out = cp;
  return len;
}

void utf8_to_codepoints(const char* text, std::vector<u32>& out) {
  out.clear();
  if (!text) return;
  while (*text) {
    u32 cp;
    const int n = utf8_decode(text, &cp);
    // A length of 0 would leave `text` where it is and loop for ever, so decoding ends here.
    if (n == 0 || cp == 0) break;
    out.push_back(cp);
    text += n;
  }
}

const char* unicode_to_utf8(u32 cp, bool substitute) {
  // Substitution comes before the range tests, so a replacement of glyph_missing falls through to
  // the last branch and gives "?".
  if (substitute) cp = glyph_substitution(cp);
  char* b = g_utf8;
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
    b[0] = 0;
  } else if (cp < 0x80) {
    b[0] = static_cast<char>(cp);
    b[1] = 0;
  } else if (cp < 0x800) {
    b[0] = static_cast<char>(0xC0 | cp >> 6);
    b[1] = static_cast<char>(0x80 | (cp & 0x3F));
    b[2] = 0;
  } else if (cp <= 0xFFFF) {
    b[0] = static_cast<char>(0xE0 | cp >> 12);
    b[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    b[2] = static_cast<char>(0x80 | (cp & 0x3F));
    b[3] = 0;
  } else if (cp <= 0x10FFFF) {
    b[0] = static_cast<char>(0xF0 | cp >> 18);
    b[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    b[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    b[3] = static_cast<char>(0x80 | (cp & 0x3F));
    b[4] = 0;
  } else {
    b[0] = '?';
    b[1] = 0;
  }
  return b;
}

void codepoints_to_utf8(const std::vector<u32>& cps, std::string& out, bool substitute) {
  out.clear();
  // The append copies the shared buffer before the next call overwrites it. Code points that
  // encode as "" leave no trace in the output.
  for (u32 cp : cps) out += unicode_to_utf8(cp, substitute);
}

// ---- Glyph substitution ----

u32 glyph_substitution(u32 cp) {
  const std::vector<glyph_substitute>& s = tables().substitution;
  auto it =
      std::lower_bound(s.begin(), s.end(), cp, [](const glyph_substitute& e, u32 v) { return e.source < v; });
  // The end test must come before the dereference. The replacement is not looked up again in this
  // call, so chains are not followed.
  return it != s.end() && it->source == cp ? it->replacement : cp;
}

// ---- Shift-JIS ----

u32 sjis_to_unicode(u32 code, bool substitute) {
  const sjis_range* end = k_sjis_ranges + k_sjis_range_count;
  // Finds the first range that ends at or after `code`; the ranges must be ascending and must not
  // overlap. The test on `first` then rejects codes in the gap before that range. If a range had
  // first 0x8140 and start 10, code 0x8145 would read entry 15.
  const sjis_range* r =
      std::lower_bound(k_sjis_ranges, end, code, [](const sjis_range& e, u32 v) { return e.last < v; });
  if (r == end || code < r->first) {
    log_warning_once("Unknown SHIFT-JIS code 0x%04X", code & 0xFFFF);
    return 0;
  }
  const u32 cp = k_sjis_codes[r->start + (code - r->first)];
  return substitute ? glyph_substitution(cp) : cp;
}

// ---- Menu codes and kana marks ----

u32 uv_to_unicode(u32 code, bool substitute) {
  if (code > 255) {
    log_warning_once("Invalid uv code 0x%04X", code);
    return 0;
  }
  const i32 e = tables().uv_code[is_jp_edition ? 0 : 1][code];
  if (e == -1) {
    log_warning_once("Unknown uv code 0x%02X", code);
    return unknown_char;
  }
  const u32 cp = static_cast<u32>(e);
  return substitute ? glyph_substitution(cp) : cp;
}

u32 combine_kana_mark(u32 base, u32 mark) {
  const kana_marks* end = std::end(k_kana_marks);
  const kana_marks* k = std::lower_bound(std::begin(k_kana_marks), end, base,
                                         [](const kana_marks& e, u32 v) { return e.base < v; });
  // A base outside the list gives 0, as does a listed one without the asked form: 0x306F with the
  // semi-voiced mark gives 0x3071, 0x304B gives 0.
  if (k == end || k->base != base) return 0;
  if (mark == kana_voiced_mark) return k->voiced;
  if (mark == kana_semi_voiced_mark) return k->semi_voiced;
  return 0;
}

// Keeps the latest character back in `held` until the next one shows whether a mark follows. For
// 0x304B and then the voiced mark, `held` changes to 0x304C, and it is pushed only when another
// character or the end arrives.
void uv_string_to_utf8(const u8* bytes, size_t size, std::string& out) {
  std::vector<u32> cps;
  bool pending = false;
  u32 held = 0;
  size_t i = 0;
  while (i < size) {
    // 0xFF is never a code by itself: before 0x00 or at the end of the bytes it ends the text,
    // otherwise the byte after it is looked up, so 0xFF 0xFF means code 0xFF.
    if (bytes[i] == 0xFF) {
      if (i + 1 >= size || bytes[i + 1] == 0x00) break;
      ++i;  // an escape: the next byte is the code
    }
    const u8 code = bytes[i++];
    const i32 e = tables().uv_code[is_jp_edition ? 0 : 1][code];
    u32 c;
    if (e == -1) {
      log_warning_once("Unknown uv code 0x%02X", code);
      c = unknown_char;
    } else {
      c = glyph_substitution(static_cast<u32>(e));
      // Must happen before encoding, which would turn glyph_missing into "?".
      if (c == glyph_missing) c = missing_glyph_char;
      if (c == kana_voiced_mark || c == kana_semi_voiced_mark) {
        // A mark with nothing before it combines with base 0, which is not in the list; the
        // resulting 0 encodes as an empty string.
        held = combine_kana_mark(pending ? held : 0, c);
        pending = true;
        continue;
      }
    }
    if (pending) cps.push_back(held);
    held = c;
    pending = true;
  }
  if (pending) cps.push_back(held);
  // Substitution was already done per character above, so it is off here.
  codepoints_to_utf8(cps, out, false);
}

// ---- Dialogue codes ----

size_t tessaly_code_to_unicode(const u8* bytes, size_t size, u32* out, bool substitute) {
  *out = 0;
  if (size == 0) return 0;
  const u8 b0 = bytes[0];
  const u8 b1 = size > 1 ? bytes[1] : 0;
  size_t used;
  u32 cp;
  if (is_jp_edition) {
    cp = sjis_to_unicode(static_cast<u32>(b0) << 8 | b1, true);
    used = cp ? 2 : 1;
  } else {
    const u8 cls = tables().dialogue_class[b0];
    if (cls == 2) {
      cp = sjis_to_unicode(static_cast<u32>(b0) << 8 | b1, true);
      used = 2;
    } else if (cls == 1) {
      const std::vector<tessaly_code>& m = tables().tessaly_code_map;
      auto it =
          std::lower_bound(m.begin(), m.end(), b0, [](const tessaly_code& e, u8 v) { return e.code < v; });
      cp = 0;
      // A code without a map entry leaves `cp` at 0, which ends the text in
      // game_text_to_codepoints.
      if (it != m.end() && it->code == b0 && !it->text.empty()) utf8_decode(it->text.c_str(), &cp);
      used = 1;
    } else if (cls == 0) {
      log_warning_once("Unknown Tessaly code 0x%02X", b0);
      cp = unknown_char;
      used = 1;
    } else {
      cp = 0;
      // From 3 up the class is itself the length: class 5 consumes five bytes.
      used = cls;
    }
  }
  if (cp && substitute) cp = glyph_substitution(cp);
  *out = cp;
  // Keeps callers inside the text: a five-byte sequence with two bytes left counts as 2.
  return std::min(used, size);
}

void game_text_to_codepoints(const u8* bytes, size_t size, std::vector<u32>& out) {
  out.clear();
  size_t i = 0;
  while (i < size && bytes[i] != 0) {
    u32 cp;
    const size_t n = tessaly_code_to_unicode(bytes + i, size - i, &cp, true);
    if (cp == 0) break;
    out.push_back(cp);
    i += n ? n : 1;
  }
}

void game_text_to_utf8(const u8* bytes, size_t size, std::string& out, bool substitute) {
  std::vector<u32> cps;
  game_text_to_codepoints(bytes, size, cps);
  codepoints_to_utf8(cps, out, substitute);
}

// ---- Tables ----

text_code_tables text_codes_empty_tables() {
  text_code_tables t;
  for (auto& row : t.uv_code) row.fill(-1);
  t.dialogue_class.fill(0);
  return t;
}

void text_codes_set_tables(const text_code_tables& in) {
  text_code_tables& t = tables();
  t = in;
  // The look-ups need ascending keys. A stable sort keeps duplicates in their given order and
  // lower_bound stops at the first, so the earliest entry wins.
  std::stable_sort(t.tessaly_code_map.begin(), t.tessaly_code_map.end(),
                   [](const tessaly_code& a, const tessaly_code& b) { return a.code < b.code; });
  std::stable_sort(t.substitution.begin(), t.substitution.end(),
                   [](const glyph_substitute& a, const glyph_substitute& b) { return a.source < b.source; });
}
