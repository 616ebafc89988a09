// UTF-8 decoding and encoding (RFC 3629). Every walk over text advances by
// the decoder's result and stops when it returns 0, so a sequence cut off by
// the end of the text ends the walk.
#include "gui/nk_internal.h"

// Converts between UTF-8 bytes and code points, and counts or finds glyphs in a text. The lead
// byte gives the expected length, nk_utf_decode checks the rest, and nk_utf_len and nk_utf_at step
// through the text by its result. Malformed bytes count as glyphs with the value NK_UTF_INVALID,
// so a walk gets past them.
static int nk_utf_sequence_length(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC0 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF7) return 4;
  return 0;  // continuation byte or 0xF8-0xFF
}

int nk_utf_decode(const char* text, nk_rune* out, int len) {
  if (!text || !out || len <= 0) return 0;
  *out = NK_UTF_INVALID;
  const unsigned char* s = (const unsigned char*)text;
  int n = nk_utf_sequence_length(s[0]);
  if (n == 0) return 1;
  static const unsigned char first_mask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  nk_rune u = s[0] & first_mask[n];
  for (int i = 1; i < n; ++i) {
    if (i >= len) return 0;
    // Returns the bytes before the offending one, so that byte is read again as a new lead. E2 41
    // gives one invalid glyph of length 1, then 'A'.
    if ((s[i] & 0xC0) != 0x80) return i;
    // E2 82 AC runs through 0x2, 0x82 and 0x20AC.
    u = (u << 6) | (s[i] & 0x3F);
  }
  static const nk_rune lo[5] = {0, 0, 0x80, 0x800, 0x10000};
  static const nk_rune hi[5] = {0, 0x7F, 0x7FF, 0xFFFF, 0x10FFFF};
  // The range per length rejects overlong forms: C0 80 decodes to 0, below 0x80, and stays invalid
  // while using up 2 bytes.
  if (u >= lo[n] && u <= hi[n] && !(u >= 0xD800 && u <= 0xDFFF)) *out = u;
  return n;
}

int nk_utf_encode(nk_rune u, char* out, int capacity) {
  // Replaced before the length is chosen, so n fits the value really written.
  if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = NK_UTF_INVALID;
  int n = u <= 0x7F ? 1 : u <= 0x7FF ? 2 : u <= 0xFFFF ? 3 : 4;
  if (!out || capacity < n) return 0;
  static const unsigned char marker[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
  // Fills from the last byte back, six bits each; what is left goes into the lead byte. 0x20AC
  // gives AC, 82, then E2.
  for (int i = n - 1; i > 0; --i) {
    out[i] = (char)(0x80 | (u & 0x3F));
    u >>= 6;
  }
  out[0] = (char)(marker[n] | u);
  return n;
}

int nk_utf_len(const char* text, int len) {
  if (!text || len <= 0) return 0;
  int glyphs = 0, used = 0;
  nk_rune unicode;
  while (used < len) {
    int n = nk_utf_decode(text + used, &unicode, len - used);
    if (n == 0) break;
    ++glyphs;
    used += n;
  }
  return glyphs;
}

// Counts glyphs from the start, so the cost grows with index. An index past the last glyph gives
// null, NK_UTF_INVALID and length 0.
const char* nk_utf_at(const char* text, int len, int index, nk_rune* out, int* glyph_len) {
  if (!text || !out || !glyph_len) return 0;
  if (index < 0) {
    *out = NK_UTF_INVALID;
    *glyph_len = 0;
    return 0;
  }
  int i = 0, used = 0;
  while (used < len) {
    int n = nk_utf_decode(text + used, out, len - used);
    if (n == 0) break;
    if (i == index) {
      *glyph_len = n;
      return text + used;
    }
    ++i;
    used += n;
  }
  *out = NK_UTF_INVALID;
  *glyph_len = 0;
  return 0;
}
