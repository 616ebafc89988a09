// Edit widget: focus, input into the text editor, scrolling and drawing of
// the text, the selection and the cursor; the input filters.
#include "gui/nk_internal.h"

int nk_textedit_has_selection(const struct nk_text_edit* state);
void nk_textedit_clamp(struct nk_text_edit* state);

/* --------------------------------------------------------------------------
 *  Filters
 * -------------------------------------------------------------------------- */

int nk_filter_default(const struct nk_text_edit*, nk_rune) { return 1; }
int nk_filter_ascii(const struct nk_text_edit*, nk_rune unicode) { return unicode <= 128; }
// A filter sees one character and not its position, so this limits the alphabet, not the form:
// "1.2-3" passes character by character. An exponent or a plus sign is refused.
int nk_filter_float(const struct nk_text_edit*, nk_rune unicode) {
  return (unicode >= '0' && unicode <= '9') || unicode == '-' || unicode == '.';
}
int nk_filter_decimal(const struct nk_text_edit*, nk_rune unicode) {
  return (unicode >= '0' && unicode <= '9') || unicode == '-';
}
// Digits only: of a typed "0x1F" the x is refused.
int nk_filter_hex(const struct nk_text_edit*, nk_rune unicode) {
  return (unicode >= '0' && unicode <= '9') || (unicode >= 'a' && unicode <= 'f') ||
         (unicode >= 'A' && unicode <= 'F');
}
int nk_filter_oct(const struct nk_text_edit*, nk_rune unicode) { return unicode >= '0' && unicode <= '7'; }
int nk_filter_binary(const struct nk_text_edit*, nk_rune unicode) { return unicode == '0' || unicode == '1'; }

/* --------------------------------------------------------------------------
 *  Drawing
 * -------------------------------------------------------------------------- */

// One line of the edit text in its box, on its background when selected.
static void nk_edit_draw_line(struct nk_command_buffer* out, struct nk_rect label, const char* line, int len,
                              const struct nk_text_style* txt, nk_flags align,
                              const struct nk_user_font* font, int is_selected) {
  // The background goes first so that the text is drawn over it.
  if (is_selected) nk_fill_rect(out, label, 0, txt->background);
  nk_widget_text(out, label, line, len, txt, align, font);
}

// Splits the text into rows at newlines and draws each in a box as wide as the row measures.
// x_offset shifts the first row only, because a run may begin in the middle of a row, as a
// selection does, while the rows after it start at pos_x.
void nk_edit_draw_text(struct nk_command_buffer* out, const struct nk_style_edit* style, float pos_x,
                       float pos_y, float x_offset, const char* text, int byte_len, float row_height,
                       const struct nk_user_font* font, struct nk_color background,
                       struct nk_color foreground, int is_selected) {
  if (!text || !byte_len || !out || !style || !nk_font_usable(font)) return;
  int text_len = 0;
  nk_rune unicode = 0;
  int glyph_len = nk_utf_decode(text, &unicode, byte_len);
  float line_width = 0;
  float line_offset = 0;
  int line_count = 0;
  const char* line = text;
  struct nk_text_style txt;
  txt.padding = nk_v2(0, 0);
  txt.background = background;
  txt.text = foreground;
  // Ends at the last byte, or earlier when a glyph cannot be decoded.
  while (text_len < byte_len && glyph_len) {
    if (unicode == '\n') {
      struct nk_rect label =
          nk_rect_make(line_count ? pos_x : pos_x + x_offset, pos_y + line_offset, line_width, row_height);
      // Drawn before the offset moves on, so the newline itself is left out. In "ab\ncd" the
      // newline is byte 2: the first row is 2 bytes long, the next starts at byte 3, and the code
      // after the loop draws its 2 bytes.
      nk_edit_draw_line(out, label, line, (int)((text + text_len) - line), &txt, NK_TEXT_CENTERED, font,
                        is_selected);
      text_len++;
      line_count++;
      line_width = 0;
      line = text + text_len;
      line_offset += row_height;
      glyph_len = nk_utf_decode(text + text_len, &unicode, byte_len - text_len);
      continue;
    }
    // A carriage return adds nothing to the row's width and does not end the row.
    if (unicode == '\r') {
      text_len++;
      glyph_len = nk_utf_decode(text + text_len, &unicode, byte_len - text_len);
      continue;
    }
    line_width += font->width(font->userdata, font->height, text + text_len, glyph_len);
    text_len += glyph_len;
    glyph_len = nk_utf_decode(text + text_len, &unicode, byte_len - text_len);
  }
  // The last row has no newline to trigger its drawing. A text that ends in a newline has a width
  // of zero here and needs nothing more.
  if (line_width > 0) {
    struct nk_rect label =
        nk_rect_make(line_count ? pos_x : pos_x + x_offset, pos_y + line_offset, line_width, row_height);
    nk_edit_draw_line(out, label, line, (int)((text + text_len) - line), &txt, NK_TEXT_LEFT, font,
                      is_selected);
  }
}

// Byte pointer to glyph pos of the editor's text (the end for pos == len).
static const char* nk_edit_glyph_ptr(struct nk_text_edit* edit, int pos) {
  // Cursor and selection count glyphs while the memory holds bytes: when the first character takes
  // two bytes, glyph 1 starts at byte 2.
  const char* base = (const char*)edit->string.buffer.memory.ptr;
  if (!base) return 0;
  // allocated is the number of text bytes, so this points just past the last one, which makes the
  // difference of two such pointers a byte length even for a selection that reaches the end.
  if (pos >= edit->string.len) return base + edit->string.buffer.allocated;
  nk_rune u;
  int n;
  const char* p = nk_str_at_rune(&edit->string, pos, &u, &n);
  return p ? p : base + edit->string.buffer.allocated;
}

// The row measurement: the width of a row's text from its first byte to
// `here`.
static float nk_edit_row_width(const struct nk_user_font* font, const char* row_begin, const char* here,
                               float row_height) {
  return nk_text_calculate_text_bounds(font, row_begin, (int)(here - row_begin), row_height, 0, 0, 0).x;
}

// Marks a glyph of the edit text as found at byte `here`: its offset from the
// text's top left (row_begin starts its row, at height row_y). The row is
// measured as a click locates glyphs, so a carriage return adds no width.
static void nk_edit_mark(int* found, struct nk_vec2* pos, const char** ptr, const struct nk_user_font* font,
                         const char* row_begin, const char* here, float row_y, float row_height) {
  pos->x = nk_edit_row_width(font, row_begin, here, row_height);
  pos->y = row_y;
  *ptr = here;
  *found = 1;
}

/* --------------------------------------------------------------------------
 *  The core
 * -------------------------------------------------------------------------- */

nk_flags nk_do_edit(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds, nk_flags flags,
                    nk_plugin_filter filter, struct nk_text_edit* edit, const struct nk_style_edit* style,
                    struct nk_input* in, const struct nk_user_font* font) {
  // Runs the widget in a fixed order: focus, mode, mouse and keyboard, background, measuring,
  // scrolling, then text and cursor. Input changes the text before it is measured, so one call
  // already draws the result. The input may be null, and the widget is then drawn without
  // reacting.
  if (!state || !out || !style || !edit) return 0;
  // Without a usable font the text is neither measured nor drawn, but focus, background and state
  // still work.
  const int font_ok = nk_font_usable(font);
  const float font_height = font_ok ? font->height : 0.0f;

  struct nk_rect area;
  // Padding and border are taken off on both sides: a width of 200 with padding 4 and border 1
  // leaves 190, starting 5 in.
  area.x = bounds.x + style->padding.x + style->border;
  area.y = bounds.y + style->padding.y + style->border;
  area.w = bounds.w - (2.0f * style->padding.x + 2 * style->border);
  area.h = bounds.h - (2.0f * style->padding.y + 2 * style->border);
  // Leaves a column for the vertical scrollbar, and does not go below zero in a narrow widget.
  if (flags & NK_EDIT_MULTILINE) area.w = NK_MAX(0, area.w - style->scrollbar_size.x);
  // A single-line editor uses the whole area as its one row, which centres the text vertically.
  float row_height = (flags & NK_EDIT_MULTILINE) ? font_height + style->row_padding : area.h;

  // Kept so that the clip can be put back at the end of the call.
  struct nk_rect old_clip = out->clip;
  struct nk_rect clip;
  // The text may draw only where its area and the surrounding clip overlap.
  nk_unify(&clip, &old_clip, area.x, area.y, area.x + area.w, area.y + area.h);

  // Read before the mouse is looked at, so that gaining or losing focus can be told apart from
  // simply having it.
  int prev_state = edit->active;
  int is_hovered = in ? nk_input_is_mouse_hovering_rect(in, bounds) : 0;
  // Only the press itself decides focus: inside the bounds, padding included, gives it and
  // elsewhere takes it away. Without a press it stays as it was.
  if (in && in->mouse.buttons[NK_BUTTON_LEFT].clicked && in->mouse.buttons[NK_BUTTON_LEFT].down)
    edit->active =
        (unsigned char)nk_inbox(in->mouse.pos.x, in->mouse.pos.y, bounds.x, bounds.y, bounds.w, bounds.h);

  int select_all = 0;
  // Focus was gained in this call, so the editor starts from a cleared state and not from an old
  // cursor or selection.
  if (!prev_state && edit->active) {
    enum nk_text_edit_type type =
        (flags & NK_EDIT_MULTILINE) ? NK_TEXT_EDIT_MULTI_LINE : NK_TEXT_EDIT_SINGLE_LINE;
    nk_textedit_clear_state(edit, type, filter);
    if (flags & NK_EDIT_GOTO_END_ON_ACTIVATE) {
      // The input is dropped for the rest of the call, so the click that gave focus does not move
      // the cursor away from the end.
      edit->cursor = edit->string.len;
      in = 0;
    }
    // Only noted here; the selection is made in the input part below.
    if (flags & NK_EDIT_AUTO_SELECT) select_all = 1;
  } else if (!edit->active) {
    edit->mode = NK_TEXT_EDIT_MODE_VIEW;
  }
  // Read-only comes first and so wins over the insert mode flag.
  if (flags & NK_EDIT_READ_ONLY)
    edit->mode = NK_TEXT_EDIT_MODE_VIEW;
  else if (flags & NK_EDIT_ALWAYS_INSERT_MODE)
    edit->mode = NK_TEXT_EDIT_MODE_INSERT;

  nk_flags ret = edit->active ? NK_EDIT_ACTIVE : NK_EDIT_INACTIVE;
  // The change is reported next to the state, and only in the call where it happens.
  if (prev_state != edit->active) ret |= edit->active ? NK_EDIT_ACTIVATED : NK_EDIT_DEACTIVATED;

  // Set when something may have moved the cursor. Scrolling to the cursor on every call would undo
  // what the user scrolled with the scrollbar.
  int cursor_follow = 0;
  if (edit->active && in) {
    int shift_mod = in->keyboard.keys[NK_KEY_SHIFT].down;
    // From screen to text coordinates: mouse at 150, area starting at 100 and scrolled by 30 gives
    // 80 within the text.
    const float mouse_x = (in->mouse.pos.x - area.x) + edit->scrollbar.x;
    const float mouse_y = (in->mouse.pos.y - area.y) + edit->scrollbar.y;
    // From here on hovering means the text area and no longer the whole bounds.
    is_hovered = nk_inbox(in->mouse.pos.x, in->mouse.pos.y, area.x, area.y, area.w, area.h);
    const struct nk_mouse_button* left = &in->mouse.buttons[NK_BUTTON_LEFT];
    const struct nk_mouse_button* right = &in->mouse.buttons[NK_BUTTON_RIGHT];
    // Comes before the click, because the press that activated the widget would otherwise place
    // the cursor and drop the selection.
    if (select_all) {
      nk_textedit_select_all(edit);
    } else if (is_hovered && left->down && left->clicked) {
      // No scrolling follows: the spot clicked is already in view.
      nk_textedit_click(edit, mouse_x, mouse_y, font, row_height);
    } else if (is_hovered && left->down && (in->mouse.delta.x != 0.0f || in->mouse.delta.y != 0.0f)) {
      // Only while the mouse moves, so a button held still leaves the selection alone.
      nk_textedit_drag(edit, mouse_x, mouse_y, font, row_height);
      cursor_follow = 1;
    } else if (is_hovered && right->clicked && right->down) {
      // Selects a word in two steps: to its start without shift, then to the right with shift set,
      // which extends the selection.
      nk_textedit_key(edit, NK_KEY_TEXT_WORD_LEFT, 0, font, row_height);
      nk_textedit_key(edit, NK_KEY_TEXT_WORD_RIGHT, 1, font, row_height);
      cursor_follow = 1;
    }

    // Remembered to notice a key that switches the mode.
    int old_mode = edit->mode;
    for (int i = 0; i < NK_KEY_MAX; ++i) {
      // Enter and Tab depend on the flags and are handled further down.
      if (i == NK_KEY_ENTER || i == NK_KEY_TAB) continue;
      if (nk_input_is_key_pressed(in, (enum nk_keys)i)) {
        nk_textedit_key(edit, (enum nk_keys)i, shift_mod, font, row_height);
        cursor_follow = 1;
      }
    }
    // The key that switched the mode may also have arrived as typed text, which must not end up in
    // the document.
    if (old_mode != edit->mode) in->keyboard.text_len = 0;

    edit->filter = filter;
    if (in->keyboard.text_len) {
      // Keeps the length within the input's text array.
      int n = NK_CLAMP(0, in->keyboard.text_len, NK_INPUT_MAX);
      nk_textedit_text(edit, in->keyboard.text, n);
      cursor_follow = 1;
      // Consumed, so that the same characters are not entered a second time.
      in->keyboard.text_len = 0;
    }

    // Three outcomes in order: with the newline flag set and shift held a newline is entered;
    // otherwise the signal flag reports a commit and leaves the text alone; otherwise a newline is
    // entered.
    if (nk_input_is_key_pressed(in, NK_KEY_ENTER)) {
      cursor_follow = 1;
      if ((flags & NK_EDIT_CTRL_ENTER_NEWLINE) && shift_mod)
        nk_textedit_text(edit, "\n", 1);
      else if (flags & NK_EDIT_SIG_ENTER)
        ret |= NK_EDIT_COMMITED;
      else
        nk_textedit_text(edit, "\n", 1);
    }

    int copy = nk_input_is_key_pressed(in, NK_KEY_COPY);
    int cut = nk_input_is_key_pressed(in, NK_KEY_CUT);
    if ((copy || cut) && (flags & NK_EDIT_CLIPBOARD)) {
      // The positions must lie within the text before they are turned into byte pointers.
      nk_textedit_clamp(edit);
      int b = edit->select_start, e = edit->select_end;
      // A selection made from right to left has its start after its end.
      int begin = NK_MIN(b, e), end = NK_MAX(b, e);
      if (edit->clip.copy) {
        const char* p0 = nk_edit_glyph_ptr(edit, begin);
        const char* p1 = nk_edit_glyph_ptr(edit, end);
        // The length is in bytes. With nothing selected the callback still runs, with length 0.
        int len = (p0 && p1 && begin != end) ? (int)(p1 - p0) : 0;
        edit->clip.copy(edit->clip.userdata, p0, len);
      }
      // Cutting comes after copying because it removes the bytes just handed out. Read-only text
      // can be copied but not cut.
      if (cut && !(flags & NK_EDIT_READ_ONLY)) {
        nk_textedit_cut(edit);
        cursor_follow = 1;
      }
    }
    if (nk_input_is_key_pressed(in, NK_KEY_PASTE) && (flags & NK_EDIT_CLIPBOARD) && edit->clip.paste) {
      // The callback receives the editor and enters the text itself.
      edit->clip.paste(edit->clip.userdata, edit);
      cursor_follow = 1;
    }
    // A tab is entered as four spaces, and only when the flag allows it.
    if (nk_input_is_key_pressed(in, NK_KEY_TAB) && (flags & NK_EDIT_ALLOW_TAB)) {
      nk_textedit_text(edit, "    ", 4);
      cursor_follow = 1;
    }
  }

  if (edit->active)
    *state = NK_WIDGET_STATE_ACTIVE;
  else
    nk_widget_state_reset(state);
  // Added after the reset above, which would otherwise wipe it.
  if (is_hovered) *state |= NK_WIDGET_STATE_HOVERED;

  // Background.
  const struct nk_style_item* background;
  // Active is tested before hovered, so a focused widget keeps its active look under the mouse.
  if (*state & NK_WIDGET_STATE_ACTIVED)
    background = &style->active;
  else if (*state & NK_WIDGET_STATE_HOVER)
    background = &style->hover;
  else
    background = &style->normal;
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(out, bounds, &background->data.image, nk_white);
  } else {
    nk_stroke_rect(out, bounds, style->rounding, style->border, style->border_color);
    nk_fill_rect(out, bounds, style->rounding, background->data.color);
  }

  // Leaves room for the cursor bar after the last glyph of a full row. The clip was worked out
  // before this and keeps the full width, so the bar is not cut off.
  area.w = NK_MAX(0, area.w - style->cursor_size);
  if (edit->active) {
    // One pass over the text finds the size for the scrollbar and the places of the cursor and of
    // both ends of the selection, all relative to the text's top left and before scrolling.
    int total_lines = 1;
    struct nk_vec2 text_size = nk_v2(0, 0);
    const char* cursor_ptr = 0;
    const char* select_begin_ptr = 0;
    const char* select_end_ptr = 0;
    struct nk_vec2 cursor_pos = nk_v2(0, 0);
    struct nk_vec2 selection_offset_start = nk_v2(0, 0);
    struct nk_vec2 selection_offset_end = nk_v2(0, 0);
    int selection_begin = NK_MIN(edit->select_start, edit->select_end);
    int selection_end = NK_MAX(edit->select_start, edit->select_end);
    float line_width = 0.0f;
    const char* text = (const char*)edit->string.buffer.memory.ptr;
    int byte_len = (int)edit->string.buffer.allocated;
    // With an empty text the pointers stay null, the size stays zero and the cursor sits at the
    // origin.
    if (text && byte_len && font_ok) {
      const char* begin = text;
      const char* row_begin = text;
      // Two counters side by side: glyphs is compared with the cursor and selection, text_len
      // finds the bytes.
      int glyphs = 0, text_len = 0;
      nk_rune unicode = 0;
      int glyph_len = nk_utf_decode(text, &unicode, byte_len);
      int cursor_found = 0, sel_begin_found = 0, sel_end_found = 0;
      int has_selection = edit->select_start != edit->select_end;
      while (text_len < byte_len && glyph_len) {
        const char* here = text + text_len;
        const float row_y = (float)(total_lines - 1) * row_height;
        // Tested before the glyph is stepped over, so the place found is its left edge. In
        // "ab\ncd" with rows of 20, cursor 4 is the d: its row starts at byte 3, so x is the width
        // of "c" and y is 20.
        if (!cursor_found && edit->cursor == glyphs)
          nk_edit_mark(&cursor_found, &cursor_pos, &cursor_ptr, font, row_begin, here, row_y, row_height);
        if (has_selection) {
          if (!sel_begin_found && selection_begin == glyphs)
            nk_edit_mark(&sel_begin_found, &selection_offset_start, &select_begin_ptr, font, row_begin, here,
                         row_y, row_height);
          if (!sel_end_found && selection_end == glyphs)
            nk_edit_mark(&sel_end_found, &selection_offset_end, &select_end_ptr, font, row_begin, here, row_y,
                         row_height);
        }
        // A newline counts as a glyph, as it does in the cursor's numbering. A cursor on it has
        // been placed at the end of its row by the test above.
        if (unicode == '\n') {
          text_size.x = NK_MAX(text_size.x, line_width);
          total_lines++;
          line_width = 0;
          text_len++;
          glyphs++;
          row_begin = text + text_len;
          glyph_len = nk_utf_decode(text + text_len, &unicode, byte_len - text_len);
          continue;
        }
        glyphs++;
        text_len += glyph_len;
        line_width += font->width(font->userdata, font->height, here, glyph_len);
        glyph_len = nk_utf_decode(text + text_len, &unicode, byte_len - text_len);
      }
      (void)begin;
      text_size.x = NK_MAX(text_size.x, line_width);
      text_size.y = (float)total_lines * row_height;
      // The cursor at the end is measured as one inside the row is: a
      // carriage return adds no width there.
      if (!cursor_found && edit->cursor >= glyphs) {
        cursor_pos.x = nk_edit_row_width(font, row_begin, text + text_len, row_height);
        cursor_pos.y = text_size.y - row_height;
      }
    }

    if (cursor_follow) {
      if (flags & NK_EDIT_NO_HORIZONTAL_SCROLL) {
        edit->scrollbar.x = 0;
      } else {
        // Moving left past the edge scrolls a quarter of the width further, so that some text
        // before the cursor shows. With width 200, scrolled to 300 and the cursor at 120, the new
        // offset is 70 and the cursor appears 50 in.
        const float scroll_increment = area.w * 0.25f;
        if (cursor_pos.x < edit->scrollbar.x)
          edit->scrollbar.x = nk_trunc(NK_MAX(0.0f, cursor_pos.x - scroll_increment));
        // Past the right edge the cursor's own position becomes the offset, which puts the cursor
        // at the left of the view.
        if (cursor_pos.x >= edit->scrollbar.x + area.w)
          edit->scrollbar.x = nk_trunc(NK_MAX(0.0f, cursor_pos.x));
      }
      if (flags & NK_EDIT_MULTILINE) {
        // Upwards one row is left visible above the cursor; downwards the view moves by one row
        // for each call.
        if (cursor_pos.y < edit->scrollbar.y) edit->scrollbar.y = NK_MAX(0.0f, cursor_pos.y - row_height);
        if (cursor_pos.y >= edit->scrollbar.y + area.h) edit->scrollbar.y = edit->scrollbar.y + row_height;
      } else {
        // A single line has nothing to scroll to vertically.
        edit->scrollbar.y = 0;
      }
    }

    if (flags & NK_EDIT_MULTILINE) {
      // A state of its own, so that using the scrollbar does not change the state of the edit
      // widget.
      nk_flags ws = 0;
      struct nk_rect scroll;
      scroll.x = (bounds.x + bounds.w - style->border) - style->scrollbar_size.x;
      scroll.y = area.y;
      scroll.w = style->scrollbar_size.x;
      scroll.h = area.h;
      float scroll_offset = edit->scrollbar.y;
      float scroll_step = scroll.h * 0.10f;
      float scroll_inc = scroll.h * 0.01f;
      float scroll_target = text_size.y;
      struct nk_rect empty = nk_rect_make(0, 0, 0, 0);
      // Takes the current offset and returns the one to use from here on, so dragging shows in the
      // text drawn below. It is drawn before the text clip is set, because its column lies outside
      // that clip.
      edit->scrollbar.y = nk_do_scrollbarv(&ws, out, empty, scroll, 0, scroll_offset, scroll_target,
                                           scroll_step, scroll_inc, &style->scrollbar, 0, in, font);
    }

    struct nk_color text_color, sel_background_color, sel_text_color, cursor_color, cursor_text_color;
    nk_push_scissor(out, clip);
    if (*state & NK_WIDGET_STATE_ACTIVED) {
      text_color = style->text_active;
      sel_text_color = style->selected_text_hover;
      sel_background_color = style->selected_hover;
      cursor_color = style->cursor_hover;
      cursor_text_color = style->cursor_text_hover;
    } else if (*state & NK_WIDGET_STATE_HOVER) {
      text_color = style->text_hover;
      sel_text_color = style->selected_text_hover;
      sel_background_color = style->selected_hover;
      cursor_text_color = style->cursor_text_hover;
      cursor_color = style->cursor_hover;
    } else {
      text_color = style->text_normal;
      sel_text_color = style->selected_text_normal;
      sel_background_color = style->selected_normal;
      cursor_color = style->cursor_normal;
      cursor_text_color = style->cursor_text_normal;
    }
    // Over an image the background is fully transparent, so that no colour box hides the image.
    struct nk_color background_color =
        background->type == NK_STYLE_ITEM_IMAGE ? nk_rgba(0, 0, 0, 0) : background->data.color;
    // Scrolling moves the text's origin up and to the left, and the clip hides what leaves the
    // area.
    const float tx = area.x - edit->scrollbar.x, ty = area.y - edit->scrollbar.y;
    if (edit->select_start == edit->select_end) {
      nk_edit_draw_text(out, style, tx, ty, 0, text, byte_len, row_height, font, background_color, text_color,
                        0);
    } else {
      // With a selection the text is drawn in up to three runs. For "abcd" with glyphs 1 to 3
      // selected they are "a", then "bc" shifted by the width of "a", then "d" shifted by the
      // width of "abc".
      if (edit->select_start != edit->select_end && selection_begin > 0 && select_begin_ptr)
        nk_edit_draw_text(out, style, tx, ty, 0, text, (int)(select_begin_ptr - text), row_height, font,
                          background_color, text_color, 0);
      if (select_begin_ptr) {
        // A selection up to the end of the text has no glyph at its end to point to, so the end of
        // the bytes stands in.
        const char* end = select_end_ptr ? select_end_ptr : text + byte_len;
        nk_edit_draw_text(out, style, tx, ty + selection_offset_start.y, selection_offset_start.x,
                          select_begin_ptr, (int)(end - select_begin_ptr), row_height, font,
                          sel_background_color, sel_text_color, 1);
      }
      if (edit->select_start != edit->select_end && selection_end < edit->string.len && select_end_ptr)
        nk_edit_draw_text(out, style, tx, ty + selection_offset_end.y, selection_offset_end.x, select_end_ptr,
                          (int)((text + byte_len) - select_end_ptr), row_height, font, background_color,
                          text_color, 1);
    }

    // The cursor is not drawn while something is selected.
    if (edit->select_start == edit->select_end && font_ok) {
      nk_rune unicode = 0;
      int glyph_len = 0;
      if (cursor_ptr) glyph_len = nk_utf_decode(cursor_ptr, &unicode, (int)((text + byte_len) - cursor_ptr));
      // A bar is used where there is no glyph to highlight: at the end of the text, on a newline,
      // or where decoding fails. Anywhere else the glyph under the cursor is redrawn in the
      // cursor's colours.
      if (edit->cursor >= edit->string.len || !cursor_ptr || !glyph_len || unicode == '\n') {
        struct nk_rect cursor;
        cursor.w = style->cursor_size;
        cursor.h = font->height;
        cursor.x = area.x + cursor_pos.x - edit->scrollbar.x;
        // Centres the bar in its row: with a row of 30 and a font height of 20 it starts 15 - 10 =
        // 5 below the top of the row.
        cursor.y = area.y + cursor_pos.y + row_height / 2.0f - cursor.h / 2.0f - edit->scrollbar.y;
        nk_fill_rect(out, cursor, 0, cursor_color);
      } else {
        struct nk_rect label;
        label.x = area.x + cursor_pos.x - edit->scrollbar.x;
        label.y = area.y + cursor_pos.y - edit->scrollbar.y;
        label.w = font->width(font->userdata, font->height, cursor_ptr, glyph_len);
        label.h = row_height;
        struct nk_text_style txt;
        txt.padding = nk_v2(0, 0);
        txt.background = cursor_color;
        txt.text = cursor_text_color;
        // This box covers the glyph drawn with the text, so the glyph has to be drawn again on top
        // of it.
        nk_fill_rect(out, label, 0, cursor_color);
        nk_widget_text(out, label, cursor_ptr, glyph_len, &txt, NK_TEXT_LEFT, font);
      }
    }
  } else {
    // Without focus there is no cursor, selection or scrollbar to place, so the text is drawn in
    // one run without the measuring pass, at the scroll offset the editor holds.
    const char* text = (const char*)edit->string.buffer.memory.ptr;
    int byte_len = (int)edit->string.buffer.allocated;
    struct nk_color background_color =
        background->type == NK_STYLE_ITEM_IMAGE ? nk_rgba(0, 0, 0, 0) : background->data.color;
    struct nk_color text_color = (*state & NK_WIDGET_STATE_ACTIVED) ? style->text_active
                                 : (*state & NK_WIDGET_STATE_HOVER) ? style->text_hover
                                                                    : style->text_normal;
    nk_push_scissor(out, clip);
    nk_edit_draw_text(out, style, area.x - edit->scrollbar.x, area.y - edit->scrollbar.y, 0, text, byte_len,
                      row_height, font, background_color, text_color, 0);
  }
  // Puts back the clip found on entry, so that the widgets after this one are not confined to the
  // text area.
  nk_push_scissor(out, old_clip);
  return ret;
}

/* --------------------------------------------------------------------------
 *  Front ends
 * -------------------------------------------------------------------------- */

void nk_edit_focus(struct nk_context* ctx, nk_flags flags) {
  // Gives focus to the next edit widget of the current window: name is set to the number that
  // widget will take from seq, and nk_edit_buffer compares the two.
  if (!ctx || !ctx->current) return;
  struct nk_window* win = ctx->current;
  win->edit.active = 1;
  win->edit.name = win->edit.seq;
  if (flags & NK_EDIT_ALWAYS_INSERT_MODE) win->edit.mode = NK_TEXT_EDIT_MODE_INSERT;
}

void nk_edit_unfocus(struct nk_context* ctx) {
  if (!ctx || !ctx->current) return;
  // Both front ends test active before they compare name, so clearing it already ends the focus.
  ctx->current->edit.active = 0;
  ctx->current->edit.name = 0;
}

nk_flags nk_edit_string(struct nk_context* ctx, nk_flags flags, char* memory, int* len, int max,
                        nk_plugin_filter filter) {
  // Edits the caller's memory through the one editor the context holds. What has to survive
  // between calls (cursor, selection, mode, scroll offset) is kept in the window, loaded before
  // the edit and stored after it. len counts bytes and is updated for the caller.
  if (!ctx || !memory || !len || !ctx->current) return 0;
  if (!filter) filter = nk_filter_default;
  struct nk_window* win = ctx->current;
  // Only read here; nk_edit_buffer takes the same number and moves the count on.
  nk_hash hash = win->edit.seq;
  struct nk_text_edit* edit = &ctx->text_edit;
  // The editor is shared, so whatever the last widget left in it has to go first.
  nk_textedit_clear_state(
      edit, (flags & NK_EDIT_MULTILINE) ? NK_TEXT_EDIT_MULTI_LINE : NK_TEXT_EDIT_SINGLE_LINE, filter);
  // At least one byte, so that the limit for the length, max - 1, does not become negative. With
  // max 16 at most 15 bytes of the given text are used.
  max = NK_MAX(1, max);
  *len = NK_CLAMP(0, *len, max - 1);
  const int glyphs = nk_utf_len(memory, *len);
  if (win->edit.active && hash == win->edit.name) {
    // The stored positions are clamped to the text: the caller's text may
    // have shrunk since they were kept.
    int cursor = (flags & NK_EDIT_NO_CURSOR) ? glyphs : win->edit.cursor;
    edit->cursor = NK_CLAMP(0, cursor, glyphs);
    // Without the selectable flag both ends of the selection sit on the cursor, which means
    // nothing is selected.
    if (!(flags & NK_EDIT_SELECTABLE)) {
      edit->select_start = edit->cursor;
      edit->select_end = edit->cursor;
    } else {
      edit->select_start = NK_CLAMP(0, win->edit.sel_start, glyphs);
      edit->select_end = NK_CLAMP(0, win->edit.sel_end, glyphs);
    }
    edit->mode = win->edit.mode;
    edit->scrollbar.x = (float)win->edit.scrollbar.x;
    edit->scrollbar.y = (float)win->edit.scrollbar.y;
    edit->active = 1;
  } else {
    edit->active = 0;
  }
  // The editor works directly in the caller's memory, with max bytes as its limit.
  nk_str_init_fixed(&edit->string, memory, (nk_size)(unsigned)max);
  // The text is already in the memory, so both its lengths are set by hand: allocated in bytes,
  // len in glyphs. They have to describe the same text.
  edit->string.buffer.allocated = (nk_size)*len;
  edit->string.len = glyphs;
  nk_flags state = nk_edit_buffer(ctx, flags, edit, filter);
  *len = (int)edit->string.buffer.allocated;
  // Only the widget with focus stores its state; any other would overwrite the positions of the
  // one that has it.
  if (edit->active) {
    win->edit.cursor = edit->cursor;
    win->edit.sel_start = edit->select_start;
    win->edit.sel_end = edit->select_end;
    win->edit.mode = edit->mode;
    // The window keeps whole-number offsets, so fractions are dropped between calls.
    win->edit.scrollbar.x = nk_ftou(edit->scrollbar.x);
    win->edit.scrollbar.y = nk_ftou(edit->scrollbar.y);
  }
  return state;
}

nk_flags nk_edit_string_zero_terminated(struct nk_context* ctx, nk_flags flags, char* buffer, int max,
                                        nk_plugin_filter filter) {
  if (!buffer) return 0;
  // The buffer must already hold a terminated text, since its length is found by searching for the
  // end.
  int len = nk_strlen(buffer);
  nk_flags result = nk_edit_string(ctx, flags, buffer, &len, max, filter);
  // The terminator has to stay inside the buffer. With max 8 and a text grown to 8 bytes it goes
  // to index 7 and replaces the last byte; shorter texts get it right behind their end.
  buffer[NK_MIN(NK_MAX(max - 1, 0), len)] = '\0';
  return result;
}

nk_flags nk_edit_buffer(struct nk_context* ctx, nk_flags flags, struct nk_text_edit* edit,
                        nk_plugin_filter filter) {
  // Lays out the widget, works out whether it has the window's focus, runs nk_do_edit and records
  // a change of focus in the window. The editor, and the text in it, belong to the caller.
  if (!ctx || !edit || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  struct nk_style* style = &ctx->style;
  struct nk_rect bounds;
  enum nk_widget_layout_states state = nk_widget(&bounds, ctx);
  // No room or not visible: nothing is edited or drawn.
  if (!state) return state;
  // A read-only window takes no input, and nk_do_edit then only draws.
  struct nk_input* in = (win->layout->flags & NK_WINDOW_ROM) ? 0 : &ctx->input;

  // An edit widget is known by its place in this count. Focus stays with the same widget only as
  // long as the edit widgets before it in the window stay the same in number.
  nk_hash hash = win->edit.seq++;
  int prev_state;
  if (win->edit.active && hash == win->edit.name) {
    if (flags & NK_EDIT_NO_CURSOR) edit->cursor = edit->string.len;
    if (!(flags & NK_EDIT_SELECTABLE)) {
      edit->select_start = edit->cursor;
      edit->select_end = edit->cursor;
    }
    // The clipboard callbacks are lent to the editor only when the flag asks for them.
    if (flags & NK_EDIT_CLIPBOARD) edit->clip = ctx->clip;
    edit->active = (unsigned char)win->edit.active;
    prev_state = 1;
  } else {
    edit->active = 0;
    prev_state = 0;
  }
  // The mode belongs to the window; nk_do_edit may still replace it because of focus or the flags.
  edit->mode = win->edit.mode;
  if (!filter) filter = nk_filter_default;
  // Without input a click cannot give focus either.
  if (flags & NK_EDIT_READ_ONLY) in = 0;
  nk_flags ret = nk_do_edit(&ctx->last_widget_state, &win->buffer, bounds, flags, filter, edit, &style->edit,
                            in, style->font);
  if (ctx->last_widget_state & NK_WIDGET_STATE_HOVER)
    ctx->style.cursor_active = ctx->style.cursors[NK_CURSOR_TEXT];
  // A widget that has just gained focus puts its number into the window, so the one that had it no
  // longer matches.
  if (edit->active && prev_state != edit->active) {
    win->edit.active = 1;
    win->edit.name = hash;
  } else if (prev_state && !edit->active) {
    // Only the widget that held the focus gets here, so another one cannot take it away by being
    // inactive.
    win->edit.active = 0;
  }
  return ret;
}
