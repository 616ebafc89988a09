// Text editor navigation: keys, mouse click and drag, and the geometry
// between glyph positions and pixels. Rows end at line feeds only.
#include "gui/nk_internal.h"

// Turns key presses, clicks and drags into changes of a text editor's cursor and selection.
// Everything rests on measuring one row at a time: a row measurer walks glyphs up to a line feed,
// and the hit test and the cursor lookup step from row to row by the glyph counts it gives.
// Positions are glyph indices, not bytes. A selection keeps its anchor in select_start and its
// moving end in select_end, so the two may be out of order until a collapse sorts them. Vertical
// moves also remember a goal x, which the other moves mostly drop.
int nk_textedit_has_selection(const struct nk_text_edit* state);
void nk_textedit_clamp(struct nk_text_edit* state);

// Measures a single row: decoding stops at the first line feed, which is counted as a glyph but
// adds no width. For "ab\ncd" the count is 3, the width is that of "ab" and the height is one
// row_height.
struct nk_vec2 nk_text_calculate_text_bounds(const struct nk_user_font* font, const char* begin, int byte_len,
                                             float row_height, const char** remaining,
                                             struct nk_vec2* out_offset, int* glyphs) {
  // Nothing to measure still gives one row of height, but the out parameters stay unwritten on
  // both early returns, so a caller has to set its own defaults first.
  if (!nk_font_usable(font) || !begin || byte_len < 1) return nk_v2(0, row_height);
  nk_rune unicode;
  int glyph_len = nk_utf_decode(begin, &unicode, byte_len);
  if (!glyph_len) return nk_v2(0, 0);
  float line_width = 0, glyph_width = font->width(font->userdata, font->height, begin, glyph_len);
  struct nk_vec2 size = nk_v2(0, 0);
  int text_len = 0, count = 0;
  while (text_len < byte_len && glyph_len) {
    if (unicode == '\n') {
      size.x = NK_MAX(size.x, line_width);
      size.y += row_height;
      line_width = 0;
      ++count;
      break;
    }
    // A carriage return is one byte that counts as a glyph with no width. The next glyph has to be
    // decoded and measured here, because the continue skips the code at the bottom of the loop
    // that does so.
    if (unicode == '\r') {
      ++text_len;
      ++count;
      glyph_len = nk_utf_decode(begin + text_len, &unicode, byte_len - text_len);
      if (glyph_len) glyph_width = font->width(font->userdata, font->height, begin + text_len, glyph_len);
      continue;
    }
    ++count;
    text_len += glyph_len;
    line_width += glyph_width;
    if (text_len >= byte_len) break;
    glyph_len = nk_utf_decode(begin + text_len, &unicode, byte_len - text_len);
    if (glyph_len) glyph_width = font->width(font->userdata, font->height, begin + text_len, glyph_len);
  }
  if (glyphs) *glyphs = count;
  size.x = NK_MAX(size.x, line_width);
  if (out_offset) *out_offset = nk_v2(line_width, size.y + row_height);
  // Adds the height of a row that no line feed closed. After a line feed line_width is 0 and
  // size.y is already row_height, so nothing is added twice.
  if (line_width > 0 || size.y == 0.0f) size.y += row_height;
  if (remaining) *remaining = begin + text_len;
  return size;
}

// Translates a glyph index into a byte pointer plus the bytes left up to the end of the buffer. An
// index at or past the last glyph gives the end of the text with length 0, and a null pointer
// comes back only when the buffer has no memory.
static const char* nk_textedit_bytes_at(struct nk_text_edit* edit, int pos, int* len_out) {
  const char* base = (const char*)edit->string.buffer.memory.ptr;
  int total = (int)edit->string.buffer.allocated;
  *len_out = 0;
  if (!base || pos >= edit->string.len) return base ? base + total : 0;
  nk_rune u;
  int glyph_len;
  const char* at = nk_str_at_rune(&edit->string, pos, &u, &glyph_len);
  if (!at) return base + total;
  *len_out = total - (int)(at - base);
  return at;
}

// Fills the row that starts at glyph line_start_id. num_chars includes the closing line feed, so
// adding it to the start gives the start of the next row: in "ab\ncd" the row at 0 has 3 glyphs
// and the next begins at 3.
static void nk_textedit_layout_row(struct nk_text_edit_row* r, struct nk_text_edit* edit, int line_start_id,
                                   float row_height, const struct nk_user_font* font) {
  int len;
  const char* text = nk_textedit_bytes_at(edit, line_start_id, &len);
  // Preset because the measurer leaves the count alone when it returns early.
  int glyphs = 0;
  const char* remaining;
  struct nk_vec2 size = nk_text_calculate_text_bounds(font, text, len, row_height, &remaining, 0, &glyphs);
  if (!text || len < 1) glyphs = 0;
  r->x0 = 0.0f;
  r->x1 = size.x;
  r->baseline_y_delta = size.y;
  r->ymin = 0.0f;
  r->ymax = size.y;
  r->num_chars = glyphs;
}

// Width of one glyph, counted from the start of its row. With no glyph at that index the font is
// asked for a length of 0.
static float nk_textedit_get_width(struct nk_text_edit* edit, int line_start, int char_id,
                                   const struct nk_user_font* font) {
  nk_rune unicode;
  int len = 0;
  const char* str = nk_str_at_const(&edit->string, line_start + char_id, &unicode, &len);
  if (!str) len = 0;
  if (!nk_font_usable(font)) return 0;
  return font->width(font->userdata, font->height, str, len);
}

// Maps a point, relative to the top left of the text, to the glyph index where the cursor belongs.
// Rows are skipped by height until one reaches below y, then glyph widths are summed along that
// row.
int nk_textedit_locate_coord(struct nk_text_edit* edit, float x, float y, const struct nk_user_font* font,
                             float row_height) {
  if (!edit) return 0;
  struct nk_text_edit_row r;
  int n = edit->string.len;
  float base_y = 0, prev_x;
  int i = 0, k;
  r.x0 = r.x1 = 0;
  r.ymin = r.ymax = 0;
  r.num_chars = 0;
  while (i < n) {
    nk_textedit_layout_row(&r, edit, i, row_height, font);
    // A row without glyphs would leave i unchanged and the loop would never end, so the end of the
    // text is returned instead.
    if (r.num_chars <= 0) return n;
    // Only a point above the first row gets here, and it maps to the start of the text.
    if (i == 0 && y < base_y + r.ymin) return 0;
    if (y < base_y + r.ymax) break;
    i += r.num_chars;
    base_y += r.baseline_y_delta;
  }
  // The point lies below the last row.
  if (i >= n) return n;
  if (x < r.x0) return i;
  if (x < r.x1) {
    k = i;
    prev_x = r.x0;
    for (int j = 0; j < r.num_chars; ++j) {
      float w = nk_textedit_get_width(edit, k, j, font);
      if (x < prev_x + w) {
        // The nearer edge of the glyph wins. With glyphs 10 wide, x = 14 falls in the left half of
        // the second glyph and gives k + 1, while x = 16 gives k + 2.
        if (x < prev_x + w / 2) return k + j;
        return k + j + 1;
      }
      prev_x += w;
    }
  }
  // Right of the row's text the cursor goes before the line feed, not after it, since the index
  // after it belongs to the next row. For "ab\ncd" a point far right on the first row gives 2, not
  // 3.
  if (nk_str_rune_at(&edit->string, i + r.num_chars - 1) == '\n') return i + r.num_chars - 1;
  return i + r.num_chars;
}

void nk_textedit_click(struct nk_text_edit* state, float x, float y, const struct nk_user_font* font,
                       float row_height) {
  if (!state) return;
  // A click leaves an empty selection at the new cursor, which is what a following drag takes as
  // its anchor.
  state->cursor = nk_textedit_locate_coord(state, x, y, font, row_height);
  state->select_start = state->cursor;
  state->select_end = state->cursor;
  state->has_preferred_x = 0;
}

void nk_textedit_drag(struct nk_text_edit* state, float x, float y, const struct nk_user_font* font,
                      float row_height) {
  if (!state) return;
  int p = nk_textedit_locate_coord(state, x, y, font, row_height);
  // Only an empty selection takes the cursor as its anchor; later steps move just the other end. A
  // click at 5 dragged to 2 gives start 5 and end 2, unsorted on purpose so that the anchor
  // survives.
  if (state->select_start == state->select_end) state->select_start = state->cursor;
  state->cursor = state->select_end = p;
}

// Finds the row that holds glyph n, with its start, its length, the start of the row before and
// the x of the glyph. On the first row prev_first equals first_char, which the upward move reads
// as having no row above.
void nk_textedit_find_charpos(struct nk_text_find* find, struct nk_text_edit* state, int n, int single_line,
                              const struct nk_user_font* font, float row_height) {
  if (!find || !state) return;
  struct nk_text_edit_row r;
  int prev_start = 0;
  int z = state->string.len;
  int i = 0;
  // A cursor at the end has no glyph under it. In multi-line text the walk goes on until i reaches
  // z, and the result is an empty row starting there, whose length of 0 stops a further downward
  // move.
  if (n >= z) {
    nk_textedit_layout_row(&r, state, 0, row_height, font);
    if (single_line) {
      find->first_char = 0;
      find->length = z;
    } else {
      while (i < z) {
        prev_start = i;
        if (r.num_chars <= 0) break;  // no progress: the rest is not a row
        i += r.num_chars;
        nk_textedit_layout_row(&r, state, i, row_height, font);
      }
      find->first_char = i;
      find->length = i < z ? r.num_chars : 0;
    }
    find->x = r.x1;
    find->y = r.ymin;
    find->height = r.ymax - r.ymin;
    find->prev_first = prev_start;
    return;
  }
  find->y = 0;
  for (;;) {
    nk_textedit_layout_row(&r, state, i, row_height, font);
    // The second test ends the walk when a row has no glyphs and i could not advance. For "ab\ncd"
    // and n = 4, the first row ends at 3, so i becomes 3, and 4 < 3 + 2 stops at the second row.
    if (n < i + r.num_chars || r.num_chars <= 0) break;
    prev_start = i;
    i += r.num_chars;
    find->y += r.baseline_y_delta;
  }
  find->first_char = i;
  find->length = r.num_chars;
  find->height = r.ymax - r.ymin;
  find->prev_first = prev_start;
  find->x = r.x0;
  // Sums the widths of the glyphs before n, so x is the left edge of glyph n.
  for (int j = 0; i + j < n; ++j) find->x += nk_textedit_get_width(state, i, j, font);
}

static void nk_textedit_sortselection(struct nk_text_edit* state) {
  if (state->select_end < state->select_start) {
    int temp = state->select_end;
    state->select_end = state->select_start;
    state->select_start = temp;
  }
}

// Collapses a selection to its lower end, whichever way it was made. Sorting has to come first,
// because select_start may be the higher end.
static void nk_textedit_move_to_first(struct nk_text_edit* state) {
  if (nk_textedit_has_selection(state)) {
    nk_textedit_sortselection(state);
    // An undo or redo leaves the selection where it was, possibly past the
    // end of the shorter text: clamped as for the move to the last glyph.
    nk_textedit_clamp(state);
    state->cursor = state->select_start;
    state->select_end = state->select_start;
    state->has_preferred_x = 0;
  }
}

static void nk_textedit_move_to_last(struct nk_text_edit* state) {
  if (nk_textedit_has_selection(state)) {
    nk_textedit_sortselection(state);
    nk_textedit_clamp(state);
    state->cursor = state->select_end;
    state->select_start = state->select_end;
    state->has_preferred_x = 0;
  }
}

// Prepares for a shifted move. Without a selection both ends start at the cursor; with one, the
// cursor jumps to the moving end, so select_start stays put as the anchor.
static void nk_textedit_prep_selection_at_cursor(struct nk_text_edit* state) {
  if (!nk_textedit_has_selection(state))
    state->select_start = state->select_end = state->cursor;
  else
    state->cursor = state->select_end;
}

// Tells whether a word move may stop at idx. The start of the text and an index without a glyph
// both count, which ends the scans. A line feed is not in the list, so a word move runs on across
// rows.
static int nk_is_word_boundary(struct nk_text_edit* state, int idx) {
  if (idx <= 0) return 1;
  nk_rune c;
  int len;
  if (!nk_str_at_rune(&state->string, idx, &c, &len)) return 1;
  return c == ' ' || c == '\t' || c == 0x3000 || c == ',' || c == ';' || c == '(' || c == ')' || c == '{' ||
         c == '}' || c == '[' || c == ']' || c == '|';
}

// Scans left from the glyph before the cursor and stops on the separator itself. In "ab cd" from 5
// it passes 4 and 3 and returns 2, the space.
static int nk_textedit_move_to_word_previous(struct nk_text_edit* state) {
  int c = state->cursor - 1;
  while (c >= 0 && !nk_is_word_boundary(state, c)) --c;
  if (c < 0) c = 0;
  return c;
}

// Starts one past the cursor, so a cursor already on a separator still moves. In "ab cd" it goes
// from 0 to 2, then from 2 to 5, the length.
static int nk_textedit_move_to_word_next(struct nk_text_edit* state) {
  const int len = state->string.len;
  int c = state->cursor + 1;
  while (c < len && !nk_is_word_boundary(state, c)) ++c;
  if (c > len) c = len;
  return c;
}

// The vertical move: to the row before (up) or after (down) the cursor's.
static int nk_textedit_move_vertical(struct nk_text_edit* state, int down, const struct nk_user_font* font,
                                     float row_height) {
  struct nk_text_find find;
  struct nk_text_edit_row row;
  nk_textedit_clamp(state);
  nk_textedit_find_charpos(&find, state, state->cursor, state->single_line, font, row_height);
  int start;
  if (down) {
    // An empty row means the cursor is already at the end of the text. A last row with glyphs but
    // no line feed still lets the move go on, to the end of the text.
    if (!find.length) return 0;
    start = find.first_char + find.length;
  } else {
    if (find.prev_first == find.first_char) return 0;
    start = find.prev_first;
  }
  // A goal x kept from an earlier vertical move wins over the present x, so passing through a
  // short row does not lose the column.
  float goal_x = state->has_preferred_x ? state->preferred_x : find.x;
  state->cursor = start;
  nk_textedit_layout_row(&row, state, state->cursor, row_height, font);
  float x = row.x0;
  // Advances while the next glyph still ends at or before the goal. With glyphs 10 wide and a goal
  // of 20 the cursor stops 2 glyphs in. The test against x1 ends the loop once the visible width
  // is used up, before the closing line feed.
  for (int i = 0; i < row.num_chars && x < row.x1; ++i) {
    float dx = nk_textedit_get_width(state, start, i, font);
    x += dx;
    if (x > goal_x) break;
    ++state->cursor;
  }
  nk_textedit_clamp(state);
  state->has_preferred_x = 1;
  state->preferred_x = goal_x;
  return 1;
}

static int nk_textedit_row_end(struct nk_text_edit* state, const struct nk_user_font* font,
                               float row_height) {
  struct nk_text_find find;
  nk_textedit_find_charpos(&find, state, state->cursor, state->single_line, font, row_height);
  state->has_preferred_x = 0;
  int cursor = find.first_char + find.length;
  // Stays in front of the line feed, as the index behind it is on the next row. In "ab\ncd" from
  // cursor 1 the row is 0 to 3 and the result is 2.
  if (find.length > 0 && nk_str_rune_at(&state->string, cursor - 1) == '\n') --cursor;
  return cursor;
}

static int nk_textedit_row_start(struct nk_text_edit* state, const struct nk_user_font* font,
                                 float row_height) {
  struct nk_text_find find;
  nk_textedit_find_charpos(&find, state, state->cursor, state->single_line, font, row_height);
  return find.first_char;
}

void nk_textedit_key(struct nk_text_edit* state, enum nk_keys key, int shift_mod,
                     const struct nk_user_font* font, float row_height) {
  if (!state) return;
  // Loops only so that a vertical key in a single-line editor can be rewritten and dispatched
  // again; the other paths return.
  for (;;) {
    switch (key) {
      default: return;
      case NK_KEY_TEXT_UNDO:
        nk_textedit_undo(state);
        state->has_preferred_x = 0;
        return;
      case NK_KEY_TEXT_REDO:
        nk_textedit_redo(state);
        state->has_preferred_x = 0;
        return;
      case NK_KEY_TEXT_SELECT_ALL:
        nk_textedit_select_all(state);
        state->has_preferred_x = 0;
        return;
      case NK_KEY_TEXT_INSERT_MODE:
        // Insert and replace can be entered from view mode only; going from one to the other takes
        // a reset first.
        if (state->mode == NK_TEXT_EDIT_MODE_VIEW) state->mode = NK_TEXT_EDIT_MODE_INSERT;
        return;
      case NK_KEY_TEXT_REPLACE_MODE:
        if (state->mode == NK_TEXT_EDIT_MODE_VIEW) state->mode = NK_TEXT_EDIT_MODE_REPLACE;
        return;
      case NK_KEY_TEXT_RESET_MODE:
        if (state->mode == NK_TEXT_EDIT_MODE_INSERT || state->mode == NK_TEXT_EDIT_MODE_REPLACE)
          state->mode = NK_TEXT_EDIT_MODE_VIEW;
        return;
      case NK_KEY_LEFT:
        if (shift_mod) {
          nk_textedit_clamp(state);
          nk_textedit_prep_selection_at_cursor(state);
          // Only the moving end steps, so the selection grows or shrinks around its anchor.
          if (state->select_end > 0) --state->select_end;
          state->cursor = state->select_end;
          state->has_preferred_x = 0;
        } else {
          // With a selection, a plain arrow only collapses it to that side and takes no extra
          // step.
          if (nk_textedit_has_selection(state))
            nk_textedit_move_to_first(state);
          else if (state->cursor > 0)
            --state->cursor;
          state->has_preferred_x = 0;
        }
        return;
      case NK_KEY_RIGHT:
        if (shift_mod) {
          nk_textedit_prep_selection_at_cursor(state);
          // Stepped first and clamped after, unlike the move to the left, which checks for 0
          // before it steps.
          ++state->select_end;
          nk_textedit_clamp(state);
          state->cursor = state->select_end;
          // Ends left past the text that now meet are no selection, and
          // the clamp leaves them: the cursor goes no further than the end.
          if (state->cursor > state->string.len) state->cursor = state->string.len;
          state->has_preferred_x = 0;
        } else {
          if (nk_textedit_has_selection(state))
            nk_textedit_move_to_last(state);
          else
            ++state->cursor;
          nk_textedit_clamp(state);
          state->has_preferred_x = 0;
        }
        return;
      case NK_KEY_TEXT_WORD_LEFT:
        if (shift_mod) {
          if (!nk_textedit_has_selection(state)) nk_textedit_prep_selection_at_cursor(state);
          state->cursor = nk_textedit_move_to_word_previous(state);
          state->select_end = state->cursor;
          nk_textedit_clamp(state);
        } else {
          if (nk_textedit_has_selection(state)) {
            nk_textedit_move_to_first(state);
          } else {
            state->cursor = nk_textedit_move_to_word_previous(state);
            nk_textedit_clamp(state);
          }
        }
        return;
      case NK_KEY_TEXT_WORD_RIGHT:
        if (shift_mod) {
          if (!nk_textedit_has_selection(state)) nk_textedit_prep_selection_at_cursor(state);
          state->cursor = nk_textedit_move_to_word_next(state);
          state->select_end = state->cursor;
          nk_textedit_clamp(state);
        } else {
          if (nk_textedit_has_selection(state)) {
            nk_textedit_move_to_last(state);
          } else {
            state->cursor = nk_textedit_move_to_word_next(state);
            nk_textedit_clamp(state);
          }
        }
        return;
      case NK_KEY_DOWN:
      case NK_KEY_UP: {
        int down = key == NK_KEY_DOWN;
        if (state->single_line) {
          key = down ? NK_KEY_RIGHT : NK_KEY_LEFT;
          continue;  // handled as the horizontal move
        }
        if (shift_mod) {
          nk_textedit_prep_selection_at_cursor(state);
          // If there is no row to go to, the selection is left as it is.
          if (nk_textedit_move_vertical(state, down, font, row_height)) state->select_end = state->cursor;
        } else {
          // The collapse comes first, so that a move down starts from the end of the selection and
          // a move up from its start.
          if (nk_textedit_has_selection(state)) {
            if (down)
              nk_textedit_move_to_last(state);
            else
              nk_textedit_move_to_first(state);
          }
          nk_textedit_move_vertical(state, down, font, row_height);
        }
        return;
      }
      case NK_KEY_DEL:
        if (state->mode == NK_TEXT_EDIT_MODE_VIEW) return;
        if (nk_textedit_has_selection(state)) {
          nk_textedit_delete_selection(state);
        } else if (state->cursor < state->string.len) {
          nk_textedit_delete(state, state->cursor, 1);
        }
        state->has_preferred_x = 0;
        return;
      case NK_KEY_BACKSPACE:
        if (state->mode == NK_TEXT_EDIT_MODE_VIEW) return;
        if (nk_textedit_has_selection(state)) {
          nk_textedit_delete_selection(state);
        } else {
          // Clamped before the test so that cursor - 1 names a glyph of the present text. The
          // cursor then steps back by the one glyph removed.
          nk_textedit_clamp(state);
          if (state->cursor > 0) {
            nk_textedit_delete(state, state->cursor - 1, 1);
            --state->cursor;
          }
        }
        state->has_preferred_x = 0;
        return;
      case NK_KEY_TEXT_START:
        if (shift_mod) {
          nk_textedit_prep_selection_at_cursor(state);
          state->cursor = state->select_end = 0;
        } else {
          state->cursor = state->select_start = state->select_end = 0;
        }
        state->has_preferred_x = 0;
        return;
      case NK_KEY_TEXT_END:
        if (shift_mod) {
          nk_textedit_prep_selection_at_cursor(state);
          state->cursor = state->select_end = state->string.len;
        } else {
          state->cursor = state->string.len;
          // Two equal ends mean no selection, wherever they are, so 0 serves as well as the
          // length.
          state->select_start = state->select_end = 0;
        }
        state->has_preferred_x = 0;
        return;
      case NK_KEY_TEXT_LINE_START:
        if (shift_mod) {
          nk_textedit_clamp(state);
          nk_textedit_prep_selection_at_cursor(state);
          // At the very end the lookup would report an empty row starting at the cursor itself.
          // Stepping back one glyph finds the real row: in "ab\ncd" cursor 5 becomes 4, and the
          // row start is 3.
          if (state->string.len && state->cursor == state->string.len) --state->cursor;
          state->cursor = state->select_end = nk_textedit_row_start(state, font, row_height);
        } else {
          if (state->string.len && state->cursor == state->string.len) --state->cursor;
          nk_textedit_clamp(state);
          nk_textedit_move_to_first(state);
          state->cursor = nk_textedit_row_start(state, font, row_height);
        }
        state->has_preferred_x = 0;
        return;
      case NK_KEY_TEXT_LINE_END:
        nk_textedit_clamp(state);
        if (shift_mod) {
          nk_textedit_prep_selection_at_cursor(state);
          state->cursor = nk_textedit_row_end(state, font, row_height);
          state->select_end = state->cursor;
        } else {
          // A selection collapses to its lower end, so the row whose end is sought is the one
          // where the selection begins.
          nk_textedit_move_to_first(state);
          state->cursor = nk_textedit_row_end(state, font, row_height);
        }
        return;
    }
  }
}
