// Text editor: the editing state machine behind the edit and property
// widgets. Positions count glyphs of the UTF-8 text, not bytes. The history
// is two fixed arrays in the record: undo records and glyphs from the front,
// redo records and glyphs from the back.
#include "gui/nk_internal.h"

enum { NK_UNDO_SHORT_MAX = 32767 };

/* --------------------------------------------------------------------------
 *  Set-up
 * -------------------------------------------------------------------------- */

void nk_textedit_clear_state(struct nk_text_edit* state, enum nk_text_edit_type type,
                             nk_plugin_filter filter) {
  if (!state) return;
  state->undo.undo_point = 0;
  state->undo.undo_char_point = 0;
  state->undo.redo_point = NK_TEXTEDIT_UNDOSTATECOUNT;
  state->undo.redo_char_point = NK_TEXTEDIT_UNDOCHARCOUNT;
  state->select_end = state->select_start = 0;
  state->cursor = 0;
  state->has_preferred_x = 0;
  state->preferred_x = 0;
  state->cursor_at_end_of_line = 0;
  state->initialized = 1;
  state->single_line = (unsigned char)(type == NK_TEXT_EDIT_SINGLE_LINE);
  state->mode = NK_TEXT_EDIT_MODE_VIEW;
  state->filter = filter;
  state->scrollbar = nk_v2(0, 0);
}

void nk_textedit_init_fixed(struct nk_text_edit* state, void* memory, nk_size size) {
  if (!state || !memory || !size) return;
  nk_zero(state, sizeof(*state));
  nk_textedit_clear_state(state, NK_TEXT_EDIT_SINGLE_LINE, 0);
  nk_str_init_fixed(&state->string, memory, size);
}

void nk_textedit_init(struct nk_text_edit* state, const struct nk_allocator* alloc, nk_size size) {
  if (!state || !alloc) return;
  nk_zero(state, sizeof(*state));
  nk_textedit_clear_state(state, NK_TEXT_EDIT_SINGLE_LINE, 0);
  if (size) nk_str_init(&state->string, alloc, size);
}

void nk_textedit_init_default(struct nk_text_edit* state) {
  if (!state) return;
  struct nk_allocator a;
  a.userdata.ptr = 0;
  a.alloc = nk_malloc;
  a.free = nk_mfree;
  nk_textedit_init(state, &a, 32);
}

void nk_textedit_free(struct nk_text_edit* state) {
  if (!state) return;
  if (state->string.buffer.type == NK_BUFFER_DYNAMIC) nk_str_free(&state->string);
  state->string.len = 0;
}

void nk_textedit_select_all(struct nk_text_edit* state) {
  if (!state) return;
  state->select_start = 0;
  state->select_end = state->string.len;
}

/* --------------------------------------------------------------------------
 *  Glyph access
 * -------------------------------------------------------------------------- */

static int nk_textedit_has_room(const struct nk_text_edit* state, int bytes) {
  if (state->string.buffer.type != NK_BUFFER_FIXED) return 1;
  return state->string.buffer.allocated + (nk_size)(bytes > 0 ? bytes : 0) < state->string.buffer.memory.size;
}

static const char nk_textedit_replacement[] = "\xEF\xBF\xBD";  // U+FFFD

// A glyph that cannot go into the text as given: a sequence cut short by
// the byte after it, or a lone continuation byte. Beside other text the
// one could take up the other and change the glyphs around it, so such a
// glyph goes in as U+FFFD. Every other glyph, an invalid one too (a whole
// sequence of a value outside Unicode, a byte 0xF8-0xFF), is the same
// glyph wherever it stands and goes in as given.
static int nk_textedit_fragment(const char* glyph, int bytes, nk_rune u) {
  if (u != NK_UTF_INVALID) return 0;
  const unsigned char c = (unsigned char)glyph[0];
  if (c < 0xC0) return c >= 0x80;
  const int whole = c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 1;
  return bytes < whole;
}

// Writes the glyphs of the first bytes bytes of text (of len bytes: the
// last glyph may end where the byte after it starts) to dst, each fragment
// as U+FFFD.
static void nk_textedit_write_glyphs(char* dst, const char* text, int bytes, int len) {
  for (int used = 0; used < bytes;) {
    nk_rune u;
    const int n = nk_utf_decode(text + used, &u, len - used);
    if (!n) break;
    if (nk_textedit_fragment(text + used, n, u)) {
      memcpy(dst, nk_textedit_replacement, 3);
      dst += 3;
    } else {
      memcpy(dst, text + used, (size_t)n);
      dst += n;
    }
    used += n;
  }
}

// Inserts the first glyphs glyphs of text (bytes of its len) before glyph pos,
// or at the end: one insertion, of the bytes as given when the text holds
// no fragment; else the run is written again, each fragment as U+FFFD, in
// room growth bytes larger. 1 when the string took them all; a fixed buffer
// keeps its last byte free. The glyph count is taken from the whole text
// again, so that it agrees with the walkers whatever the text beside the
// insertion holds.
static int nk_textedit_insert(struct nk_text_edit* state, int pos, const char* text, int len, int glyphs,
                              int bytes, int fragments, int growth) {
  if (!text || glyphs <= 0 || bytes <= 0 || growth < 0 || growth > INT_MAX - bytes ||
      !nk_textedit_has_room(state, bytes + growth))
    return 0;
  struct nk_str* s = &state->string;
  const int inside = pos < s->len;
  int at = (int)s->buffer.allocated;
  if (inside && fragments) {
    nk_rune u;
    int n;
    const char* p = nk_str_at_rune(s, pos, &u, &n);
    if (!p) return 0;
    at = (int)(p - (const char*)s->buffer.memory.ptr);
  }
  if (!(inside ? nk_str_insert_text_utf8(s, pos, text, glyphs) : nk_str_append_text_utf8(s, text, glyphs)))
    return 0;
  if (fragments) {
    // The tail moves up by growth, then the run is written again.
    if (growth && !nk_buffer_alloc(&s->buffer, NK_BUFFER_FRONT, (nk_size)growth, 0)) {
      nk_str_delete_chars(s, at, bytes);
      return 0;
    }
    char* base = (char*)s->buffer.memory.ptr;
    const int tail = at + bytes;
    memmove(base + tail + growth, base + tail, (size_t)((int)s->buffer.allocated - growth - tail));
    nk_textedit_write_glyphs(base + at, text, bytes, len);
  }
  s->len = nk_utf_len((const char*)s->buffer.memory.ptr, (int)s->buffer.allocated);
  return 1;
}

// The undo store holds glyphs as runes; an invalid glyph is kept there as
// its bytes (at most 4: a lead byte and continuations), in a value above
// the Unicode range: 0xC0000000, the byte count less 1 at bit 28, the
// first byte at bit 18 and the continuations' 6 bits below it.
static nk_rune nk_textedit_pack_glyph(const char* glyph, int bytes, nk_rune u) {
  if (u != NK_UTF_INVALID || (bytes == 3 && !memcmp(glyph, nk_textedit_replacement, 3)) || bytes < 1 ||
      bytes > 4)
    return u;
  nk_rune v = 0xC0000000u | ((nk_rune)(bytes - 1) << 28) | ((nk_rune)(unsigned char)glyph[0] << 18);
  for (int i = 1; i < bytes; ++i) v |= ((nk_rune)(unsigned char)glyph[i] & 0x3F) << (18 - 6 * i);
  return v;
}

// The bytes of a rune of the undo store, and their count.
static int nk_textedit_unpack_glyph(nk_rune v, char* out) {
  if ((v & 0xCC000000u) != 0xC0000000u) return nk_utf_encode(v, out, NK_UTF_SIZE);
  const int bytes = (int)((v >> 28) & 3) + 1;
  out[0] = (char)((v >> 18) & 0xFF);
  for (int i = 1; i < bytes; ++i) out[i] = (char)(0x80 | ((v >> (18 - 6 * i)) & 0x3F));
  return bytes;
}

// Inserts glyphs of the undo store one by one before glyph pos (or at the
// end).
static void nk_textedit_insert_runes(struct nk_text_edit* state, int pos, const nk_rune* runes, int n) {
  for (int i = 0; i < n; ++i) {
    char glyph[NK_UTF_SIZE];
    int bytes = nk_textedit_unpack_glyph(runes[i], glyph);
    if (!nk_textedit_insert(state, nk_add_clamped(pos, i), glyph, bytes, 1, bytes, 0, 0)) return;
  }
}

// How many of n glyphs from glyph where the text holds.
static int nk_textedit_glyphs_at(const struct nk_text_edit* state, int where, int n) {
  if (where < 0 || n <= 0 || where >= state->string.len) return 0;
  return NK_MIN(n, state->string.len - where);
}

// Copies n glyphs from glyph where into the undo store; a glyph past the
// end of the text is 0.
static void nk_textedit_copy_glyphs(struct nk_text_edit* state, nk_rune* dst, int where, int n) {
  int i = 0;
  nk_rune u;
  int glyph_len;
  const char* at = nk_str_at_rune(&state->string, where, &u, &glyph_len);
  if (at) {
    const char* end = (const char*)state->string.buffer.memory.ptr + state->string.buffer.allocated;
    for (; i < n && glyph_len; ++i) {
      dst[i] = nk_textedit_pack_glyph(at, glyph_len, u);
      at += glyph_len;
      glyph_len = nk_utf_decode(at, &u, (int)(end - at));
    }
  }
  for (; i < n; ++i) dst[i] = 0;
}

static int nk_textedit_glyph_bytes(struct nk_text_edit* state, int pos) {
  nk_rune u;
  int glyph_len = 0;
  if (!nk_str_at_rune(&state->string, pos, &u, &glyph_len)) return 0;
  return glyph_len;
}

int nk_textedit_has_selection(const struct nk_text_edit* state) {
  return state->select_start != state->select_end;
}

void nk_textedit_clamp(struct nk_text_edit* state) {
  int n = state->string.len;
  // Positions a caller left below the text start count as its start.
  if (state->select_start < 0) state->select_start = 0;
  if (state->select_end < 0) state->select_end = 0;
  if (state->cursor < 0) state->cursor = 0;
  if (nk_textedit_has_selection(state)) {
    if (state->select_start > n) state->select_start = n;
    if (state->select_end > n) state->select_end = n;
    if (state->select_start == state->select_end) state->cursor = state->select_start;
  }
  if (state->cursor > n) state->cursor = n;
}

/* --------------------------------------------------------------------------
 *  History
 * -------------------------------------------------------------------------- */

static void nk_textedit_discard_undo(struct nk_text_undo_state* s) {
  if (s->undo_point <= 0) return;
  if (s->undo_rec[0].char_storage >= 0) {
    int n = s->undo_rec[0].insert_length;
    s->undo_char_point = (short)(s->undo_char_point - n);
    memmove(s->undo_char, s->undo_char + n, (size_t)s->undo_char_point * sizeof(nk_rune));
    for (int i = 0; i < s->undo_point; ++i)
      if (s->undo_rec[i].char_storage >= 0)
        s->undo_rec[i].char_storage = (short)(s->undo_rec[i].char_storage - n);
  }
  --s->undo_point;
  memmove(s->undo_rec, s->undo_rec + 1, (size_t)s->undo_point * sizeof(s->undo_rec[0]));
}

static void nk_textedit_discard_redo(struct nk_text_undo_state* s) {
  const int last = NK_TEXTEDIT_UNDOSTATECOUNT - 1;
  if (s->redo_point > last) return;
  if (s->undo_rec[last].char_storage >= 0) {
    int n = s->undo_rec[last].insert_length;
    int moved = NK_TEXTEDIT_UNDOCHARCOUNT - n - s->redo_char_point;
    if (moved > 0)
      memmove(s->undo_char + s->redo_char_point + n, s->undo_char + s->redo_char_point,
              (size_t)moved * sizeof(nk_rune));
    s->redo_char_point = (short)(s->redo_char_point + n);
    for (int i = s->redo_point; i < last; ++i)
      if (s->undo_rec[i].char_storage >= 0)
        s->undo_rec[i].char_storage = (short)(s->undo_rec[i].char_storage + n);
  }
  memmove(s->undo_rec + s->redo_point + 1, s->undo_rec + s->redo_point,
          (size_t)(last - s->redo_point) * sizeof(s->undo_rec[0]));
  ++s->redo_point;
}

static void nk_textedit_drop_history(struct nk_text_undo_state* s) {
  s->undo_point = 0;
  s->undo_char_point = 0;
}

nk_rune* nk_textedit_createundo(struct nk_text_undo_state* s, int where, int insert_len, int delete_len) {
  if (!s) return 0;
  s->redo_point = NK_TEXTEDIT_UNDOSTATECOUNT;
  s->redo_char_point = NK_TEXTEDIT_UNDOCHARCOUNT;
  if (s->undo_point == NK_TEXTEDIT_UNDOSTATECOUNT) nk_textedit_discard_undo(s);
  // Lengths are kept in 16 bits: a change too long for them is not undoable.
  if (insert_len > NK_TEXTEDIT_UNDOCHARCOUNT || delete_len > NK_UNDO_SHORT_MAX || insert_len < 0 ||
      delete_len < 0) {
    nk_textedit_drop_history(s);
    return 0;
  }
  while (s->undo_char_point + insert_len > NK_TEXTEDIT_UNDOCHARCOUNT) nk_textedit_discard_undo(s);
  struct nk_text_undo_record* r = &s->undo_rec[s->undo_point++];
  r->where = where;
  r->insert_length = (short)insert_len;
  r->delete_length = (short)delete_len;
  if (insert_len == 0) {
    r->char_storage = -1;
    return 0;
  }
  r->char_storage = s->undo_char_point;
  s->undo_char_point = (short)(s->undo_char_point + insert_len);
  return &s->undo_char[r->char_storage];
}

static void nk_textedit_record_delete(struct nk_text_edit* state, int where, int n) {
  nk_rune* p = nk_textedit_createundo(&state->undo, where, n, 0);
  if (p) nk_textedit_copy_glyphs(state, p, where, n);
}
static void nk_textedit_record_insert(struct nk_text_edit* state, int where, int n) {
  nk_textedit_createundo(&state->undo, where, 0, n);
}
static void nk_textedit_record_replace(struct nk_text_edit* state, int where, int old_n, int new_n) {
  nk_rune* p = nk_textedit_createundo(&state->undo, where, old_n, new_n);
  if (p) nk_textedit_copy_glyphs(state, p, where, old_n);
}

void nk_textedit_undo(struct nk_text_edit* state) {
  if (!state) return;
  struct nk_text_undo_state* s = &state->undo;
  if (s->undo_point == 0) return;
  // A copy: with a full history the redo slot is the undo record itself.
  struct nk_text_undo_record u = s->undo_rec[s->undo_point - 1];
  // The redo record is built aside and stored once its slot is known:
  // making room for its glyphs discards the oldest redo records, which
  // moves the slot up.
  struct nk_text_undo_record r;
  r.where = u.where;
  r.insert_length = u.delete_length;
  r.delete_length = u.insert_length;
  r.char_storage = -1;

  if (u.delete_length) {
    // The glyphs the undo deletes, those of them that are there, are saved.
    const int there = nk_textedit_glyphs_at(state, u.where, u.delete_length);
    r.insert_length = (short)there;
    if (s->undo_char_point + there >= NK_TEXTEDIT_UNDOCHARCOUNT) {
      r.insert_length = 0;
    } else if (there) {
      while (s->undo_char_point + there > s->redo_char_point) {
        nk_textedit_discard_redo(s);
        if (s->redo_point == NK_TEXTEDIT_UNDOSTATECOUNT) return;
      }
      r.char_storage = (short)(s->redo_char_point - there);
      s->redo_char_point = r.char_storage;
      nk_textedit_copy_glyphs(state, &s->undo_char[r.char_storage], u.where, there);
    }
    nk_str_delete_runes(&state->string, u.where, u.delete_length);
  }
  s->undo_rec[s->redo_point - 1] = r;
  if (u.insert_length) {
    nk_textedit_insert_runes(state, u.where, &s->undo_char[u.char_storage], u.insert_length);
    s->undo_char_point = (short)(s->undo_char_point - u.insert_length);
  }
  state->cursor = nk_add_clamped(u.where, u.insert_length);
  // A history that no longer fits the text (after a step that could not
  // keep all its glyphs) may point past its end.
  if (state->cursor > state->string.len) state->cursor = state->string.len;
  s->undo_point--;
  s->redo_point--;
}

void nk_textedit_redo(struct nk_text_edit* state) {
  if (!state) return;
  struct nk_text_undo_state* s = &state->undo;
  if (s->redo_point == NK_TEXTEDIT_UNDOSTATECOUNT) return;
  // A copy: with a full history the undo slot is the redo record itself.
  struct nk_text_undo_record r = s->undo_rec[s->redo_point];
  struct nk_text_undo_record* u = &s->undo_rec[s->undo_point];
  u->delete_length = r.insert_length;
  u->insert_length = r.delete_length;
  u->where = r.where;
  u->char_storage = -1;
  if (r.delete_length) {
    u->insert_length = (short)nk_textedit_glyphs_at(state, r.where, r.delete_length);
    if (s->undo_char_point + u->insert_length > s->redo_char_point) {
      u->insert_length = 0;
      u->delete_length = 0;
    } else if (u->insert_length) {
      u->char_storage = s->undo_char_point;
      s->undo_char_point = (short)(s->undo_char_point + u->insert_length);
      nk_textedit_copy_glyphs(state, &s->undo_char[u->char_storage], u->where, u->insert_length);
    }
    nk_str_delete_runes(&state->string, r.where, r.delete_length);
  }
  if (r.insert_length) {
    nk_textedit_insert_runes(state, r.where, &s->undo_char[r.char_storage], r.insert_length);
    // The redo glyphs were the newest of the store's back end: give them back.
    s->redo_char_point = (short)(s->redo_char_point + r.insert_length);
  }
  state->cursor = nk_add_clamped(r.where, r.insert_length);
  if (state->cursor > state->string.len) state->cursor = state->string.len;
  s->undo_point++;
  s->redo_point++;
}

/* --------------------------------------------------------------------------
 *  Changes
 * -------------------------------------------------------------------------- */

void nk_textedit_delete(struct nk_text_edit* state, int where, int len) {
  if (!state || where < 0 || len <= 0) return;
  if (where > state->string.len) return;
  if (len > state->string.len - where) len = state->string.len - where;  // compared without a sum
  if (len <= 0) return;
  nk_textedit_record_delete(state, where, len);
  nk_str_delete_runes(&state->string, where, len);
  state->has_preferred_x = 0;
}

void nk_textedit_delete_selection(struct nk_text_edit* state) {
  if (!state) return;
  nk_textedit_clamp(state);
  if (!nk_textedit_has_selection(state)) return;
  if (state->select_start < state->select_end) {
    nk_textedit_delete(state, state->select_start, state->select_end - state->select_start);
    state->select_end = state->cursor = state->select_start;
  } else {
    nk_textedit_delete(state, state->select_end, state->select_start - state->select_end);
    state->select_start = state->cursor = state->select_end;
  }
  state->has_preferred_x = 0;
}

// A text taken from the editor's own string would move and change under
// the changes made from it: such a text is read from a copy, so that the
// result is what it is for any other text. Null when no copy could be
// taken; the text itself when it lies elsewhere.
static const char* nk_textedit_own_text(struct nk_text_edit* state, const char* text, int len, void** scratch) {
  *scratch = 0;
  if (!nk_buffer_holds(&state->string.buffer, text, (nk_size)len)) return text;
  *scratch = nk_buffer_scratch(&state->string.buffer, text, (nk_size)len);
  return (const char*)*scratch;
}

static void nk_textedit_text_from(struct nk_text_edit* state, const char* text, int total_len);

void nk_textedit_text(struct nk_text_edit* state, const char* text, int total_len) {
  if (!state || !text || total_len <= 0 || state->mode == NK_TEXT_EDIT_MODE_VIEW) return;
  void* scratch;
  text = nk_textedit_own_text(state, text, total_len, &scratch);
  if (!text) return;
  nk_textedit_text_from(state, text, total_len);
  nk_buffer_scratch_free(&state->string.buffer, scratch);
}

static void nk_textedit_text_from(struct nk_text_edit* state, const char* text, int total_len) {
  int text_len = 0;
  nk_rune unicode;
  int glyph_len;
  while (text_len < total_len &&
         (glyph_len = nk_utf_decode(text + text_len, &unicode, total_len - text_len))) {
    // The glyph's bytes go in as given, a fragment as U+FFFD.
    const char* glyph = text + text_len;
    text_len += glyph_len;
    if (nk_textedit_fragment(glyph, glyph_len, unicode)) {
      glyph = nk_textedit_replacement;
      glyph_len = 3;
    }
    if (unicode == 127) continue;
    if (unicode == '\n' && state->single_line) continue;
    if (state->filter && !state->filter(state, unicode)) continue;

    if (!nk_textedit_has_selection(state) && state->cursor < state->string.len) {
      if (state->mode == NK_TEXT_EDIT_MODE_REPLACE) {
        // The new glyph must fit in place of the old one before anything goes.
        if (!nk_textedit_has_room(state, glyph_len - nk_textedit_glyph_bytes(state, state->cursor))) continue;
        nk_textedit_record_replace(state, state->cursor, 1, 1);
        nk_str_delete_runes(&state->string, state->cursor, 1);
      }
      if (nk_textedit_insert(state, state->cursor, glyph, glyph_len, 1, glyph_len, 0, 0)) {
        if (state->mode == NK_TEXT_EDIT_MODE_INSERT) nk_textedit_record_insert(state, state->cursor, 1);
        ++state->cursor;
        state->has_preferred_x = 0;
      }
    } else {
      nk_textedit_delete_selection(state);
      if (nk_textedit_insert(state, state->cursor, glyph, glyph_len, 1, glyph_len, 0, 0)) {
        nk_textedit_record_insert(state, state->cursor, 1);
        ++state->cursor;
        state->has_preferred_x = 0;
      }
    }
  }
}

int nk_textedit_cut(struct nk_text_edit* state) {
  if (!state || state->mode == NK_TEXT_EDIT_MODE_VIEW) return 0;
  if (!nk_textedit_has_selection(state)) return 0;
  nk_textedit_delete_selection(state);
  state->has_preferred_x = 0;
  return 1;
}

static int nk_textedit_paste_from(struct nk_text_edit* state, const char* text, int len);

int nk_textedit_paste(struct nk_text_edit* state, const char* text, int len) {
  if (!state || state->mode == NK_TEXT_EDIT_MODE_VIEW) return 0;
  if (!text || len <= 0) return nk_textedit_paste_from(state, text, len);
  void* scratch;
  text = nk_textedit_own_text(state, text, len, &scratch);
  if (!text) return 0;
  const int pasted = nk_textedit_paste_from(state, text, len);
  nk_buffer_scratch_free(&state->string.buffer, scratch);
  return pasted;
}

static int nk_textedit_paste_from(struct nk_text_edit* state, const char* text, int len) {
  // The selection goes first (undoably), even when nothing is pasted.
  nk_textedit_clamp(state);
  nk_textedit_delete_selection(state);
  if (!text || len <= 0) return 0;
  // The glyphs, their bytes and what their fragments add as U+FFFD; a
  // sequence cut off by the end stays out.
  int glyphs = 0, bytes = 0, fragments = 0;
  nk_size growth = 0;
  nk_rune u;
  for (int n; bytes < len && (n = nk_utf_decode(text + bytes, &u, len - bytes)) != 0; bytes += n) {
    ++glyphs;
    if (nk_textedit_fragment(text + bytes, n, u)) {
      fragments = 1;
      growth += (nk_size)(3 - n);
    }
  }
  // One insertion, all of it or nothing (a text past the int range with
  // its U+FFFD is refused).
  if (growth > (nk_size)(INT_MAX - bytes) ||
      !nk_textedit_insert(state, state->cursor, text, len, glyphs, bytes, fragments, (int)growth))
    return 0;
  nk_textedit_record_insert(state, state->cursor, glyphs);
  state->cursor = nk_add_clamped(state->cursor, glyphs);
  state->has_preferred_x = 0;
  return 1;
}
