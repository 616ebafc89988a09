// nk_str: UTF-8 text on an nk_buffer, with byte (_char) and rune (_utf8,
// _runes) positions. The text is never terminated; len is its rune count.
#include "gui/nk_internal.h"

static char* nk_str_base(struct nk_str* s) { return (char*)s->buffer.memory.ptr; }
static int nk_str_bytes(const struct nk_str* s) { return (int)s->buffer.allocated; }

void nk_str_init_default(struct nk_str* s) {
  if (!s) return;
  struct nk_allocator a;
  a.userdata.bits = 0;
  a.alloc = nk_malloc;
  a.free = nk_mfree;
  nk_buffer_init(&s->buffer, &a, 32);
  s->len = 0;
}
void nk_str_init(struct nk_str* s, const struct nk_allocator* a, nk_size size) {
  if (!s) return;
  nk_buffer_init(&s->buffer, a, size);
  s->len = 0;
}
void nk_str_init_fixed(struct nk_str* s, void* memory, nk_size size) {
  if (!s) return;
  nk_buffer_init_fixed(&s->buffer, memory, size);
  s->len = 0;
}
void nk_str_clear(struct nk_str* s) {
  if (!s) return;
  nk_buffer_clear(&s->buffer);
  s->len = 0;
}
void nk_str_free(struct nk_str* s) {
  if (!s) return;
  nk_buffer_free(&s->buffer);
  s->len = 0;
}

// Bytes of the first runes runes of text (fewer when a sequence is cut off).
static int nk_utf_bytes_of_runes(const char* text, int runes, int* walked) {
  int bytes = 0, i = 0;
  nk_rune unicode;
  for (; i < runes; ++i) {
    int n = nk_utf_decode(text + bytes, &unicode, NK_UTF_SIZE);
    if (n == 0) break;
    bytes += n;
  }
  if (walked) *walked = i;
  return bytes;
}

// Bytes and runes of a zero-terminated text.
static int nk_utf_bytes_of_string(const char* text, int* runes) {
  int bytes = 0, i = 0;
  nk_rune unicode;
  while (text[bytes] != '\0') {
    int n = nk_utf_decode(text + bytes, &unicode, NK_UTF_SIZE);
    if (n == 0) break;
    bytes += n;
    ++i;
  }
  if (runes) *runes = i;
  return bytes;
}

// Copies the len bytes found again from spot to mem, the new end of the
// text, and counts their runes. Bytes of the string's own block stayed
// where they were or moved with it, and may reach into mem: moved as a copy.
static void nk_str_append_tail(struct nk_str* s, char* mem, struct nk_buffer_spot spot, int len) {
  memmove(mem, nk_buffer_spot_find(&s->buffer, spot), (size_t)len);
  s->len += nk_utf_len(mem, len);
}

int nk_str_append_text_char(struct nk_str* s, const char* str, int len) {
  if (!s || !str || len <= 0) return 0;
  // A text from this string is read where the growth put it.
  const struct nk_buffer_spot spot = nk_buffer_spot_of(&s->buffer, str);
  char* mem = (char*)nk_buffer_alloc(&s->buffer, NK_BUFFER_FRONT, (nk_size)len, 0);
  if (!mem) return 0;
  nk_str_append_tail(s, mem, spot, len);
  return len;
}
int nk_str_append_str_char(struct nk_str* s, const char* str) {
  return nk_str_append_text_char(s, str, nk_strlen(str));
}
int nk_str_append_text_utf8(struct nk_str* s, const char* str, int runes) {
  if (!s || !str || runes <= 0) return 0;
  int walked = 0;
  int bytes = nk_utf_bytes_of_runes(str, runes, &walked);
  return nk_str_append_text_char(s, str, bytes) ? walked : 0;
}
int nk_str_append_str_utf8(struct nk_str* s, const char* str) {
  if (!s || !str) return 0;
  int runes = 0;
  int bytes = nk_utf_bytes_of_string(str, &runes);
  return nk_str_append_text_char(s, str, bytes) ? runes : 0;
}
int nk_str_append_text_runes(struct nk_str* s, const nk_rune* runes, int len) {
  if (!s || !runes || len <= 0) return 0;
  // Runes from this string's own block would move with it as it grows
  // (and be written over past its text): they are read from a copy.
  void* scratch = 0;
  if (nk_buffer_holds(&s->buffer, runes, (nk_size)len * sizeof(nk_rune))) {
    scratch = nk_buffer_scratch(&s->buffer, runes, (nk_size)len * sizeof(nk_rune));
    if (!scratch) return 0;
    runes = (const nk_rune*)scratch;
  }
  int i = 0;
  for (; i < len; ++i) {
    nk_glyph glyph;
    int n = nk_utf_encode(runes[i], glyph, NK_UTF_SIZE);
    if (!nk_str_append_text_char(s, glyph, n)) break;
  }
  nk_buffer_scratch_free(&s->buffer, scratch);
  return i;
}
// Runes before the terminating 0.
static int nk_runes_len(const nk_rune* runes) {
  int n = 0;
  while (runes[n] != 0) ++n;
  return n;
}
int nk_str_append_str_runes(struct nk_str* s, const nk_rune* runes) {
  if (!s || !runes) return 0;
  return nk_str_append_text_runes(s, runes, nk_runes_len(runes));
}

int nk_str_insert_at_char(struct nk_str* s, int pos, const char* str, int len) {
  if (!s || !str || len <= 0 || pos < 0 || pos > nk_str_bytes(s)) return 0;
  if (s->buffer.type == NK_BUFFER_FIXED && s->buffer.allocated + (nk_size)len >= s->buffer.memory.size)
    return 0;
  int old_bytes = nk_str_bytes(s);
  int tail = old_bytes - pos;
  struct nk_buffer_spot spot = nk_buffer_spot_of(&s->buffer, str);
  // A text lying inside this string is found again below; one that
  // reaches past its bytes into the rest of the block is read from a copy.
  const int own = spot.part == 1 && spot.offset <= (nk_size)old_bytes && (nk_size)len <= old_bytes - spot.offset;
  void* scratch = 0;
  if (!own && tail && nk_buffer_holds(&s->buffer, str, (nk_size)len)) {
    scratch = nk_buffer_scratch(&s->buffer, str, (nk_size)len);
    if (!scratch) return 0;
    spot = nk_buffer_spot_of(0, scratch);
  }
  char* mem = (char*)nk_buffer_alloc(&s->buffer, NK_BUFFER_FRONT, (nk_size)len, 0);
  if (!mem) {
    nk_buffer_scratch_free(&s->buffer, scratch);
    return 0;  // nothing inserted is reported as a failure
  }
  if (tail == 0) {
    nk_str_append_tail(s, mem, spot, len);
    return 1;
  }
  char* base = nk_str_base(s);
  memmove(base + pos + len, base + pos, (size_t)tail);
  if (own) {
    // The text is this string's own: the part of it before pos stayed
    // where it was, the part from pos on has just moved up by len. Both
    // lie outside [pos, pos + len), which is written in two pieces.
    const int from = (int)spot.offset;
    const int before = from < pos ? NK_MIN(pos - from, len) : 0;
    memmove(base + pos, base + from, (size_t)before);
    const int moved_from = NK_MAX(from, pos) + len;
    memmove(base + pos + before, base + moved_from, (size_t)(len - before));
  } else {
    memmove(base + pos, nk_buffer_spot_find(&s->buffer, spot), (size_t)len);
  }
  nk_buffer_scratch_free(&s->buffer, scratch);
  s->len = nk_utf_len(base, nk_str_bytes(s));
  return 1;
}

int nk_str_insert_at_rune(struct nk_str* s, int pos, const char* str, int len) {
  if (!s || !str || len <= 0) return 0;
  if (nk_str_bytes(s) == 0) return nk_str_append_text_char(s, str, len);
  nk_rune unicode;
  int glyph_len;
  const char* begin = nk_str_at_rune(s, pos, &unicode, &glyph_len);
  if (!begin) return 0;
  return nk_str_insert_at_char(s, (int)(begin - nk_str_base(s)), str, len);
}

int nk_str_insert_text_utf8(struct nk_str* s, int pos, const char* text, int runes) {
  if (!s || !text || runes <= 0) return 0;
  int walked = 0;
  int bytes = nk_utf_bytes_of_runes(text, runes, &walked);
  return nk_str_insert_at_rune(s, pos, text, bytes) ? walked : 0;
}
int nk_str_insert_text_char(struct nk_str* s, int pos, const char* text, int len) {
  return nk_str_insert_text_utf8(s, pos, text, len);
}
// Inserts the whole zero-terminated text; the result counts its bytes.
int nk_str_insert_str_char(struct nk_str* s, int pos, const char* str) {
  if (!s || !str) return 0;
  int bytes = nk_strlen(str);
  return nk_str_insert_at_rune(s, pos, str, bytes) ? bytes : 0;
}
int nk_str_insert_str_utf8(struct nk_str* s, int pos, const char* str) {
  if (!s || !str) return 0;
  int runes = 0;
  int bytes = nk_utf_bytes_of_string(str, &runes);
  return nk_str_insert_at_rune(s, pos, str, bytes) ? runes : 0;
}
// Rune i goes before rune pos + i. The result is the count asked for (the
// runes read, for the zero-ended form), also when an insertion was refused;
// the runes after a refused one stay out, so the text keeps their order.
int nk_str_insert_text_runes(struct nk_str* s, int pos, const nk_rune* runes, int len) {
  if (!s || !runes || len <= 0) return 0;
  // Runes from this string's own block would move under the insertions:
  // they are read from a copy.
  void* scratch = 0;
  if (nk_buffer_holds(&s->buffer, runes, (nk_size)len * sizeof(nk_rune))) {
    scratch = nk_buffer_scratch(&s->buffer, runes, (nk_size)len * sizeof(nk_rune));
    if (!scratch) return 0;
    runes = (const nk_rune*)scratch;
  }
  for (int i = 0; i < len; ++i) {
    // A position past the largest int exists in no text.
    if (pos > 0 && i > INT_MAX - pos) break;
    nk_glyph glyph;
    int n = nk_utf_encode(runes[i], glyph, NK_UTF_SIZE);
    if (!nk_str_insert_at_rune(s, pos + i, glyph, n)) break;
  }
  nk_buffer_scratch_free(&s->buffer, scratch);
  return len;
}
int nk_str_insert_str_runes(struct nk_str* s, int pos, const nk_rune* runes) {
  if (!s || !runes) return 0;
  return nk_str_insert_text_runes(s, pos, runes, nk_runes_len(runes));
}

void nk_str_remove_chars(struct nk_str* s, int len) {
  if (!s || len < 0 || len > nk_str_bytes(s)) return;
  s->buffer.allocated -= (nk_size)len;
  s->len = nk_utf_len(nk_str_base(s), nk_str_bytes(s));
}

void nk_str_remove_runes(struct nk_str* s, int len) {
  if (!s || len < 0) return;
  if (len >= s->len) {
    s->len = 0;
    s->buffer.allocated = 0;
    return;
  }
  nk_rune unicode;
  int glyph_len;
  const char* begin = nk_str_at_rune(s, s->len - len, &unicode, &glyph_len);
  if (!begin) return;
  const char* end = nk_str_base(s) + nk_str_bytes(s);
  nk_str_remove_chars(s, (int)(end - begin));
}

void nk_str_delete_chars(struct nk_str* s, int pos, int len) {
  // Compared without adding, so that no pos and len overflow the check.
  if (!s || len <= 0 || pos < 0 || pos > nk_str_bytes(s) || len > nk_str_bytes(s) - pos) return;
  char* base = nk_str_base(s);
  int tail = nk_str_bytes(s) - (pos + len);
  if (tail > 0) memmove(base + pos, base + pos + len, (size_t)tail);
  s->buffer.allocated -= (nk_size)len;
  s->len = nk_utf_len(base, nk_str_bytes(s));
}

void nk_str_delete_runes(struct nk_str* s, int pos, int len) {
  if (!s || len <= 0 || pos < 0) return;
  if (len > s->len - pos) len = s->len - pos;  // as many as remain
  if (len <= 0) return;
  nk_rune unicode;
  int glyph_len;
  char* begin = nk_str_at_rune(s, pos, &unicode, &glyph_len);
  if (!begin) return;
  const char* end;
  if (pos + len >= s->len) {
    end = nk_str_base(s) + nk_str_bytes(s);
  } else {
    end = nk_str_at_rune(s, pos + len, &unicode, &glyph_len);
    if (!end) return;
  }
  nk_str_delete_chars(s, (int)(begin - nk_str_base(s)), (int)(end - begin));
}

char* nk_str_at_char(struct nk_str* s, int pos) {
  if (!s || pos < 0 || pos > nk_str_bytes(s) || !s->buffer.memory.ptr) return 0;
  return nk_str_base(s) + pos;
}
const char* nk_str_at_char_const(const struct nk_str* s, int pos) {
  return nk_str_at_char((struct nk_str*)s, pos);
}

char* nk_str_at_rune(struct nk_str* s, int pos, nk_rune* unicode, int* len) {
  if (!s || !unicode || !len) return 0;
  if (pos < 0) {
    *unicode = 0;
    *len = 0;
    return 0;
  }
  if (!s->buffer.memory.ptr) return 0;
  return (char*)nk_utf_at(nk_str_base(s), nk_str_bytes(s), pos, unicode, len);
}
const char* nk_str_at_const(const struct nk_str* s, int pos, nk_rune* unicode, int* len) {
  return nk_str_at_rune((struct nk_str*)s, pos, unicode, len);
}

nk_rune nk_str_rune_at(const struct nk_str* s, int pos) {
  if (!s || pos < 0 || !s->buffer.memory.ptr || s->buffer.allocated == 0) return 0;
  const char* text = (const char*)s->buffer.memory.ptr;
  int bytes = nk_str_bytes(s), used = 0, i = 0;
  nk_rune last = 0;
  while (used < bytes) {
    nk_rune unicode;
    int n = nk_utf_decode(text + used, &unicode, bytes - used);
    if (n == 0) break;
    last = unicode;
    if (i == pos) return unicode;
    ++i;
    used += n;
  }
  return last;
}

char* nk_str_get(struct nk_str* s) {
  if (!s || !s->len || !s->buffer.allocated) return 0;
  return nk_str_base(s);
}
const char* nk_str_get_const(const struct nk_str* s) { return nk_str_get((struct nk_str*)s); }
int nk_str_len(const struct nk_str* s) {
  if (!s || !s->len || !s->buffer.allocated) return 0;
  return s->len;
}
int nk_str_len_char(const struct nk_str* s) {
  if (!s || !s->len || !s->buffer.allocated) return 0;
  return nk_str_bytes(s);
}
