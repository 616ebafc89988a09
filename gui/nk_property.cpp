// Property widget: a one-row number field with a name, two step buttons, a
// drag on the name or the empty space, and a text field for typing a value.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "gui/nk_internal.h"

/* --------------------------------------------------------------------------
 *  Number text
 * -------------------------------------------------------------------------- */

// 10 to the power e; a negative power is one division by the positive one.
static double nk_pow10(int e) {
  double r = 1.0;
  int n = e < 0 ? -e : e;
  while (n-- > 0) r *= 10.0;
  // For a very large e, r becomes infinite and the result of a negative power is 0; nk_dtoa skips
  // such zero weights.
  return e < 0 ? 1.0 / r : r;
}

// Decimal digits of the integer part minus 1 (0 below 10), counted in
// doubles so that magnitudes past the 32-bit range count right too.
static int nk_log10_int(double n) {
  int m = 0;
  // 999 gives 2 and 1000 gives 3. The limit of 400 is for infinity, which never shrinks; the
  // largest finite double needs only 308 divisions.
  while (n >= 10.0 && m < 400) {
    n /= 10.0;
    ++m;
  }
  return m;
}

// The shortest decimal digits that read back as n (n > 0 and finite): at
// most 17 digits into out, the exponent of the first one in *exp10 (n is
// d.ddd times ten to *exp10). The digit count.
static int nk_shortest_digits(double n, char* out, int* exp10) {
  char text[40];
  // Tries the shortest form first. For 0.25, "2e-01" reads back as 0.2 and fails, then "2.5e-01"
  // matches, giving the digits 25 and the exponent -1.
  for (int precision = 0; precision <= 16; ++precision) {
    snprintf(text, sizeof text, "%.*e", precision, n);
    // Seventeen significant digits identify any double, so the last try is accepted without a
    // check.
    if (precision < 16 && strtod(text, 0) != n) continue;
    int count = 0;
    const char* t = text;
    for (; *t && *t != 'e'; ++t)
      if (*t >= '0' && *t <= '9' && count < 17) out[count++] = *t;
    *exp10 = *t == 'e' ? atoi(t + 1) : 0;
    while (count > 1 && out[count - 1] == '0') --count;
    return count;
  }
  return 0;
}

// Writes n as text into s, which needs room for NK_MAX_NUMBER_BUFFER bytes, and returns s. Finite
// numbers are laid out from their shortest digits in one of three ways: with an exponent, as a
// plain number from 1 up, or as a fraction below 1.
char* nk_dtoa(char* s, double n) {
  if (!s) return 0;
  char* c = s;
  if (n == 0.0) {
    s[0] = '0';
    s[1] = '\0';
    return s;
  }
  int useExp = 0;
  int neg = n < 0;
  // The sign is taken off first, because both nk_log10_int and nk_shortest_digits expect a
  // positive number.
  if (neg) n = -n;
  int m = nk_log10_int(n);
  // The exponent form starts at 1e14 for positive numbers but already at 1e9 for negative ones:
  // 1234567890 stays plain, while -1234567890 becomes -1.23456789e+9.
  useExp = (m >= 14 || (neg && m >= 9) || m <= -9);
  if (neg) *(c++) = '-';
  if (isfinite(n)) {
    // Digits by exact decimal conversion: repeated division by inexact
    // powers of ten would turn 0.25 into 0.2499...
    char digits[17];
    int e = 0;
    int count = nk_shortest_digits(n, digits, &e);
    if (useExp) {
      *(c++) = digits[0];
      // A single digit gets no point: 1e15 is written as 1e+15.
      if (count > 1) *(c++) = '.';
      for (int i = 1; i < count; ++i) *(c++) = digits[i];
      c += snprintf(c, 8, "e%c%d", e > 0 ? '+' : '-', e < 0 ? -e : e);
    } else if (e >= 0) {
      // Zeros fill the places the digits don't reach: 1250 has the digits 125 and exponent 3, so a
      // 0 is added. 12.5 has exponent 1, so 12 is written here and the 5 follows the point.
      for (int i = 0; i <= e; ++i) *(c++) = i < count ? digits[i] : '0';
      if (count > e + 1) *(c++) = '.';
      for (int i = e + 1; i < count; ++i) *(c++) = digits[i];
    } else {
      // Below 1: at most 15 places after the point, as the digit walk keeps.
      enum { NK_DTOA_PLACES = 15 };
      *(c++) = '0';
      // -e - 1 zeros stand between the point and the first digit. For 0.05 (digit 5, exponent -2)
      // that is one zero plus one digit, so two places.
      int places = NK_MIN(-e - 1 + count, (int)NK_DTOA_PLACES);
      // If the 15 places end before the first digit, only the 0 is written: 1e-20 comes out as 0.
      if (places > -e - 1) {
        *(c++) = '.';
        // For 0.05, place 1 is a filling zero and place 2 takes digits[0].
        for (int i = 1; i <= places; ++i) *(c++) = i < -e ? '0' : digits[i + e];
        while (c[-1] == '0') --c;
      }
    }
    *c = '\0';
    return s;
  }
  // Only infinities and NaN get this far; zero and all finite numbers have returned above.
  int m1 = 0;
  if (useExp) {
    n = n / nk_pow10(m);
    m1 = m;
    m = 0;
  }
  if (m < 1.0) m = 0;
  // At most 63 bytes of digits, point and exponent, whatever n holds.
  char* limit = s + NK_MAX_NUMBER_BUFFER - 8;
  while ((n > 0.00000000000001 || m >= 0) && c < limit) {
    double weight = nk_pow10(m);
    if (weight > 0) {
      double t = n / weight;
      int digit = klvr::saturate_cast<int>(floor(t));
      // Keeps the quotient to one decimal digit, whatever the division gave.
      if (digit < 0) digit = 0;
      if (digit > 9) digit = 9;
      n -= ((double)digit * weight);
      *(c++) = (char)('0' + (char)digit);
    }
    if (m == 0 && n > 0) *(c++) = '.';
    m--;
  }
  if (useExp) {
    *(c++) = 'e';
    if (m1 > 0) {
      *(c++) = '+';
    } else {
      *(c++) = '-';
      m1 = -m1;
    }
    char digits[16];
    int k = 0;
    // Collects the exponent's digits lowest first; they are written out in reverse below.
    while (m1 > 0 && k < 15) {
      digits[k++] = (char)('0' + m1 % 10);
      m1 /= 10;
    }
    while (k > 0) *(c++) = digits[--k];
  }
  *(c) = '\0';
  return s;
}

// Cuts the digits after the point to prec (no rounding); an exponent that
// follows them is kept, so that the text still reads as the same magnitude.
// The kept length.
static int nk_string_float_limit(char* string, int prec) {
  char* c = string;
  while (*c && *c != '.') ++c;
  // Text without a point is left alone and its full length returned, so whole numbers pass through
  // unchanged.
  if (!*c) return (int)(c - string);
  char* digits = ++c;
  while (*c >= '0' && *c <= '9') ++c;
  // With prec 2, 3.14159 becomes 3.14 and 1.23456789e+9 becomes 1.23e+9; 1.5 is already short
  // enough.
  if (c - digits > prec) {
    char* keep = digits + prec;
    // Source and target may overlap, hence memmove; the extra byte brings the terminating zero
    // along.
    memmove(keep, c, strlen(c) + 1);
    c = keep;
  }
  while (*c) ++c;
  return (int)(c - string);
}

// Writes n in decimal with a terminating zero and returns the length without it.
static int nk_itoa(char* s, long n) {
  char* c = s;
  if (n == 0) {
    *c++ = '0';
    *c = 0;
    return 1;
  }
  if (n < 0) {
    *c++ = '-';
    n = -n;
  }
  char digits[24];
  int k = 0;
  while (n > 0) {
    // The remainder yields the last digit first: 305 is collected as 5, 0, 3 and then written
    // backwards.
    digits[k++] = (char)('0' + n % 10);
    n /= 10;
  }
  while (k > 0) *c++ = digits[--k];
  *c = 0;
  return (int)(c - s);
}

/* --------------------------------------------------------------------------
 *  Variants
 * -------------------------------------------------------------------------- */

static struct nk_property_variant nk_property_variant_int(int value, int min_value, int max_value, int step) {
  struct nk_property_variant r;
  nk_zero(&r, sizeof r);
  // The kind tells every later switch which member of value, min_value, max_value and step to
  // read, so it has to match the members filled in here.
  r.kind = NK_PROPERTY_INT;
  r.value.i = value;
  r.min_value.i = min_value;
  r.max_value.i = max_value;
  r.step.i = step;
  return r;
}
static struct nk_property_variant nk_property_variant_float(float value, float min_value, float max_value,
                                                            float step) {
  struct nk_property_variant r;
  nk_zero(&r, sizeof r);
  r.kind = NK_PROPERTY_FLOAT;
  r.value.f = value;
  r.min_value.f = min_value;
  r.max_value.f = max_value;
  r.step.f = step;
  return r;
}
static struct nk_property_variant nk_property_variant_double(double value, double min_value, double max_value,
                                                             double step) {
  struct nk_property_variant r;
  nk_zero(&r, sizeof r);
  r.kind = NK_PROPERTY_DOUBLE;
  r.value.d = value;
  r.min_value.d = min_value;
  r.max_value.d = max_value;
  r.step.d = step;
  return r;
}

// Holds a 64-bit result to the int range: 3000000000 becomes 2147483647.
static int nk_clamp_ll(long long r) {
  if (r > 2147483647LL) return 2147483647;
  if (r < -2147483647LL - 1) return (int)(-2147483647LL - 1);
  return (int)r;
}

// Runs after a step, a drag or a finished edit, not on entry. A value that the caller passes in
// outside its range therefore stays there until the user changes it.
static void nk_property_clamp(struct nk_property_variant* v) {
  switch (v->kind) {
    case NK_PROPERTY_INT: v->value.i = NK_CLAMP(v->min_value.i, v->value.i, v->max_value.i); break;
    case NK_PROPERTY_FLOAT: v->value.f = NK_CLAMP(v->min_value.f, v->value.f, v->max_value.f); break;
    case NK_PROPERTY_DOUBLE: v->value.d = NK_CLAMP(v->min_value.d, v->value.d, v->max_value.d); break;
  }
}

static void nk_property_add(struct nk_property_variant* v, int sign) {
  switch (v->kind) {
    case NK_PROPERTY_INT: {
      // Computed in 64 bits so that a step near the end of the range cannot wrap: 2147483640 plus
      // 10 is held at 2147483647, and the clamp to max_value follows.
      long long r = (long long)v->value.i + (long long)sign * v->step.i;
      v->value.i = nk_clamp_ll(r);
    } break;
    case NK_PROPERTY_FLOAT: v->value.f = v->value.f + (float)sign * v->step.f; break;
    case NK_PROPERTY_DOUBLE: v->value.d = v->value.d + (double)sign * v->step.d; break;
  }
  nk_property_clamp(v);
}

// Writes the value as it is shown and returns its length. buffer needs room for
// NK_MAX_NUMBER_BUFFER bytes.
static int nk_property_format(char* buffer, const struct nk_property_variant* v) {
  switch (v->kind) {
    case NK_PROPERTY_INT: return nk_itoa(buffer, v->value.i);
    case NK_PROPERTY_FLOAT:
      // Widening exposes the float's rounding: 0.1f turns into 0.10000000149..., and the cut to
      // NK_MAX_FLOAT_PRECISION places keeps that tail short.
      nk_dtoa(buffer, (double)v->value.f);
      return nk_string_float_limit(buffer, NK_MAX_FLOAT_PRECISION);
    case NK_PROPERTY_DOUBLE:
      nk_dtoa(buffer, v->value.d);
      return nk_string_float_limit(buffer, NK_MAX_FLOAT_PRECISION);
  }
  // An unknown kind gives empty text.
  buffer[0] = 0;
  return 0;
}

/* --------------------------------------------------------------------------
 *  The widget
 * -------------------------------------------------------------------------- */

static void nk_drag_behavior(nk_flags* state, const struct nk_input* in, struct nk_rect drag,
                             struct nk_property_variant* variant, float inc_per_pixel) {
  int left_mouse_down = in && in->mouse.buttons[NK_BUTTON_LEFT].down;
  // What counts is where the press began, so a drag goes on after the pointer has left the
  // rectangle.
  int left_mouse_click_in_cursor = in && nk_input_has_mouse_click_down_in_rect(in, NK_BUTTON_LEFT, drag, 1);
  nk_widget_state_reset(state);
  if (nk_input_is_mouse_hovering_rect(in, drag)) *state = NK_WIDGET_STATE_HOVERED;
  if (left_mouse_down && left_mouse_click_in_cursor) {
    float delta = in->mouse.delta.x * inc_per_pixel;
    switch (variant->kind) {
      case NK_PROPERTY_INT: {
        // The movement is cut to a whole number in each frame: 3 pixels at 0.5 per pixel add 1,
        // and the remaining half is not carried over.
        long long r = (long long)variant->value.i + (long long)nk_ftoi(delta);
        variant->value.i = nk_clamp_ll(r);
      } break;
      case NK_PROPERTY_FLOAT: variant->value.f = variant->value.f + delta; break;
      case NK_PROPERTY_DOUBLE: variant->value.d = variant->value.d + (double)delta; break;
    }
    nk_property_clamp(variant);
    *state = NK_WIDGET_STATE_ACTIVE;
  }
  if ((*state & NK_WIDGET_STATE_HOVER) && !nk_input_is_mouse_prev_hovering_rect(in, drag))
    *state |= NK_WIDGET_STATE_ENTERED;
  else if (nk_input_is_mouse_prev_hovering_rect(in, drag))
    *state |= NK_WIDGET_STATE_LEFT;
}

// A press that began in r and is still held, clicked this frame.
static int nk_property_press_in(const struct nk_input* in, struct nk_rect r) {
  return in && nk_input_has_mouse_click_down_in_rect(in, NK_BUTTON_LEFT, r, 1) &&
         in->mouse.buttons[NK_BUTTON_LEFT].clicked;
}
// The typed text read as nk_strtoi reads it, but a number past the int
// range held at its end rather than wrapped, so that the clamp that
// follows gives the end of the range the number lies beyond.
static int nk_property_strtoi(const char* text) {
  const char* p = text;
  while (*p == ' ') ++p;
  const int neg = *p == '-';
  if (neg) ++p;
  // The negative limit is 2147483648, one more than an int can hold, so the value is built without
  // its sign in 64 bits.
  const long long limit = neg ? -(long long)INT_MIN : INT_MAX;
  long long value = 0;
  // Limiting after each digit keeps the sum far from overflow however many digits are typed:
  // 99999999999 ends as 2147483647. Reading stops at the first character that is no digit, and
  // text without digits gives 0.
  for (; *p >= '0' && *p <= '9'; ++p) value = NK_MIN(value * 10 + (*p - '0'), limit);
  return (int)(neg ? -value : value);
}

// Draws one property and updates *variant in place. The widget is in one of three states: default,
// drag or edit. A window remembers the state of one property at a time, the one being dragged or
// edited; the others start from default in every frame. The number is formatted before input is
// handled, so a step or drag made in this frame shows up in the next.
void nk_property(struct nk_context* ctx, const char* name, struct nk_property_variant* variant,
                 float inc_per_pixel, const enum nk_property_filter filter) {
  if (!ctx || !ctx->current || !ctx->current->layout || !name || !variant) return;
  struct nk_window* win = ctx->current;
  struct nk_panel* layout = win->layout;
  const struct nk_style* style = &ctx->style;
  if (!nk_font_usable(style->font)) return;
  const struct nk_user_font* font = style->font;
  struct nk_rect bounds;
  enum nk_widget_layout_states s = nk_widget(&bounds, ctx);
  if (!s) return;

  int name_len = nk_strlen(name);
  nk_hash hash;
  if (name[0] == '#') {
    // Names starting with # are hashed with a running number, so several properties in a window
    // can share a label. The call order must then stay the same while one of them is active. The #
    // itself is not drawn.
    hash = nk_murmur_hash(name, name_len, win->property.seq++);
    name++;
    name_len--;
  } else {
    // The fixed seed makes the name alone the identity, so two plain properties with the same name
    // in one window share their edit state.
    hash = nk_murmur_hash(name, name_len, 42);
  }

  int dummy_state = NK_PROPERTY_DEFAULT;
  char dummy_buffer[NK_MAX_NUMBER_BUFFER];
  int dummy_length = 0, dummy_cursor = 0, dummy_select_begin = 0, dummy_select_end = 0;
  int *state, *len, *cursor, *select_begin, *select_end;
  char* buffer;
  // The active property works directly on the window's stored state and all others on throwaway
  // locals. The code below uses the same pointers in both cases.
  if (win->property.active && hash == win->property.name) {
    buffer = win->property.buffer;
    len = &win->property.length;
    cursor = &win->property.cursor;
    state = &win->property.state;
    select_begin = &win->property.select_start;
    select_end = &win->property.select_end;
  } else {
    buffer = dummy_buffer;
    len = &dummy_length;
    cursor = &dummy_cursor;
    state = &dummy_state;
    select_begin = &dummy_select_begin;
    select_end = &dummy_select_end;
  }
  *len = NK_CLAMP(0, *len, NK_MAX_NUMBER_BUFFER - 1);

  // Compared with the state after input to detect the frame in which a drag or an edit starts or
  // ends.
  int old_state = *state;
  ctx->text_edit.clip = ctx->clip;
  // With a null in, the property is drawn but does not react. While a property of the window is
  // active, a read-only state of the widget alone is ignored, so that a running drag or edit can
  // go on; a read-only panel still blocks it.
  struct nk_input* in =
      ((s == NK_WIDGET_ROM && !win->property.active) || (layout->flags & NK_WINDOW_ROM)) ? 0 : &ctx->input;

  const struct nk_style_property* ps = &style->property;
  nk_flags* ws = &ctx->last_widget_state;
  struct nk_command_buffer* out = &win->buffer;

  // From left to right: left button, name, empty space, number, right button. With bounds 200 wide
  // at x 0, border 1, padding 4, font height 14, a name 40 wide and a number 20 wide: left starts
  // at 5, the name at 16, the empty space at 64, the number at 157 and right at 189.
  struct nk_rect left, right, label, edit, empty;
  left.h = font->height / 2;
  left.w = left.h;
  left.x = bounds.x + ps->border + ps->padding.x;
  left.y = bounds.y + ps->border + bounds.h / 2.0f - left.h / 2;

  float size = font->width(font->userdata, font->height, name, name_len);
  label.x = left.x + left.w + ps->padding.x;
  label.w = size + 2 * ps->padding.x;
  label.y = bounds.y + ps->border + ps->padding.y;
  label.h = bounds.h - (2 * ps->border + 2 * ps->padding.y);

  right.y = left.y;
  right.w = left.w;
  right.h = left.h;
  right.x = bounds.x + bounds.w - (right.w + ps->padding.x);

  char string[NK_MAX_NUMBER_BUFFER];
  char* text;
  int length;
  if (*state == NK_PROPERTY_EDIT) {
    // In edit the typed text sets the width, with room for the cursor, so the field grows while
    // typing.
    size = font->width(font->userdata, font->height, buffer, *len);
    size += ps->edit.cursor_size;
    length = *len;
    text = buffer;
  } else {
    length = nk_property_format(string, variant);
    text = string;
    size = font->width(font->userdata, font->height, string, length);
  }
  edit.w = size + 2 * ps->padding.x;
  // The number takes at most the room between the name and the right button, so a long one cannot
  // push over the name.
  edit.w = NK_MIN(edit.w, right.x - (label.x + label.w));
  edit.x = right.x - (edit.w + ps->padding.x);
  edit.y = bounds.y + ps->border;
  edit.h = bounds.h - (2 * ps->border);

  empty.w = edit.x - (label.x + label.w);
  empty.x = label.x + label.w;
  empty.y = bounds.y;
  empty.h = bounds.h;

  // Behaviour.
  if (in && *state == NK_PROPERTY_DEFAULT) {
    // A drag or edit can start only from the default state. The number field is asked first; a
    // press on the name or the empty space starts a drag.
    if (nk_button_behavior(ws, edit, in, NK_BUTTON_DEFAULT))
      *state = NK_PROPERTY_EDIT;
    else if (nk_property_press_in(in, label))
      *state = NK_PROPERTY_DRAG;
    else if (nk_property_press_in(in, empty))
      *state = NK_PROPERTY_DRAG;
  }
  // Not an else of the block above, so a drag that has just started already acts in this frame.
  if (*state == NK_PROPERTY_DRAG) {
    // Given the whole widget, not just the part that was pressed, so the press position stays
    // valid throughout the drag.
    nk_drag_behavior(ws, in, bounds, variant, inc_per_pixel);
    // nk_drag_behavior sets the active bit only while the button is held, so letting go ends the
    // drag.
    if (!(*ws & NK_WIDGET_STATE_ACTIVED)) *state = NK_PROPERTY_DEFAULT;
  }

  // Drawing.
  if (ps->draw_begin) ps->draw_begin(out, ps->userdata);
  const struct nk_style_item* background;
  struct nk_text_style txt;
  // Has to be read before the buttons below run, since they write their own state into the same
  // ws.
  if (*ws & NK_WIDGET_STATE_ACTIVED) {
    background = &ps->active;
    txt.text = ps->label_active;
  } else if (*ws & NK_WIDGET_STATE_HOVER) {
    background = &ps->hover;
    txt.text = ps->label_hover;
  } else {
    background = &ps->normal;
    txt.text = ps->label_normal;
  }
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(out, bounds, &background->data.image, nk_white);
    // A transparent text background lets the image show through behind the name.
    txt.background = nk_rgba(0, 0, 0, 0);
  } else {
    txt.background = background->data.color;
    nk_fill_rect(out, bounds, ps->rounding, background->data.color);
    nk_stroke_rect(out, bounds, ps->rounding, ps->border, background->data.color);
  }
  txt.padding = nk_v2(0, 0);
  nk_widget_text(out, label, name, name_len, &txt, NK_TEXT_CENTERED, font);
  if (ps->draw_end) ps->draw_end(out, ps->userdata);

  // Buttons.
  if (nk_do_button_symbol(ws, out, left, ps->sym_left, ctx->button_behavior, &ps->dec_button, in, font))
    nk_property_add(variant, -1);
  // With a repeating ctx->button_behavior, holding the button adds a step each time it reports a
  // press, and nk_property_add stops at the range's end.
  if (nk_do_button_symbol(ws, out, right, ps->sym_right, ctx->button_behavior, &ps->inc_button, in, font))
    nk_property_add(variant, +1);

  int active;
  if (old_state != NK_PROPERTY_EDIT && *state == NK_PROPERTY_EDIT) {
    // An edit starts with the number as displayed. buffer is still the local one here; the block
    // that activates the property copies it into the window.
    memcpy(buffer, text, (size_t)length);
    *cursor = nk_utf_len(buffer, length);
    *len = length;
    length = *len;
    text = buffer;
    // Stays 0 in the frame the edit starts, so the test for a finished edit below cannot fire at
    // once.
    active = 0;
  } else {
    active = *state == NK_PROPERTY_EDIT;
  }

  // Integers and fractional numbers accept different characters while typing; the same choice is
  // used for clearing the state and for the edit itself.
  static const nk_plugin_filter filters[] = {nk_filter_decimal, nk_filter_float};
  struct nk_text_edit* te = &ctx->text_edit;
  nk_textedit_clear_state(te, NK_TEXT_EDIT_SINGLE_LINE, filters[filter == NK_FILTER_FLOAT ? 1 : 0]);
  te->active = (unsigned char)active;
  te->string.len = nk_utf_len(text, length);
  te->cursor = NK_CLAMP(0, *cursor, length);
  te->select_start = NK_CLAMP(0, *select_begin, length);
  te->select_end = NK_CLAMP(0, *select_end, length);
  // The editor works directly in text, so typed characters land in the window's buffer during an
  // edit. Initialising resets the string, hence the byte and glyph counts are set after it.
  nk_str_init_fixed(&te->string, text, NK_MAX_NUMBER_BUFFER);
  te->string.buffer.allocated = (nk_size)length;
  te->string.len = nk_utf_len(text, length);
  te->mode = NK_TEXT_EDIT_MODE_INSERT;
  // Gets input only in the edit state; otherwise the call just draws the number.
  nk_do_edit(ws, out, edit, (nk_flags)NK_EDIT_FIELD | (nk_flags)NK_EDIT_AUTO_SELECT,
             filters[filter == NK_FILTER_FLOAT ? 1 : 0], te, &ps->edit, (*state == NK_PROPERTY_EDIT) ? in : 0,
             font);

  *len = (int)te->string.buffer.allocated;
  *cursor = te->cursor;
  *select_begin = te->select_start;
  *select_end = te->select_end;
  // Enter ends the edit in the same way as nk_do_edit dropping active on its own; both lead to the
  // block below.
  if (te->active && in && nk_input_is_key_pressed(in, NK_KEY_ENTER)) te->active = 0;

  if (active && !te->active) {
    *state = NK_PROPERTY_DEFAULT;
    // The editor tracks a length and not a terminator, but the parsers below need one. The limit
    // keeps the index inside the buffer when it is full.
    buffer[NK_MIN(*len, NK_MAX_NUMBER_BUFFER - 1)] = '\0';
    switch (variant->kind) {
      case NK_PROPERTY_INT: variant->value.i = nk_property_strtoi(buffer); break;
      case NK_PROPERTY_FLOAT:
        // Cut before parsing, so surplus decimals are dropped, not rounded, and the value agrees
        // with what will be displayed.
        nk_string_float_limit(buffer, NK_MAX_FLOAT_PRECISION);
        variant->value.f = (float)nk_strtod(buffer, 0);
        break;
      case NK_PROPERTY_DOUBLE:
        nk_string_float_limit(buffer, NK_MAX_FLOAT_PRECISION);
        variant->value.d = nk_strtod(buffer, 0);
        break;
    }
    // Typing 500 with a maximum of 100 gives 100.
    nk_property_clamp(variant);
  }

  // First frame of a drag or an edit: the local state moves into the window and is found again by
  // its hash next frame. If another property is already active, nothing is stored and this one
  // falls back to default.
  if (in && *state != NK_PROPERTY_DEFAULT && !win->property.active) {
    win->property.active = 1;
    // The text the field worked on: the buffer in edit, else the value
    // formatted (a property that starts a drag has no text of its own yet).
    memcpy(win->property.buffer, text, (size_t)*len);
    win->property.length = *len;
    win->property.cursor = *cursor;
    win->property.state = *state;
    win->property.name = hash;
    win->property.select_start = *select_begin;
    win->property.select_end = *select_end;
    if (*state == NK_PROPERTY_DRAG) {
      // Asks the host to grab the pointer, so that a long drag is not stopped by the edge of the
      // screen.
      ctx->input.mouse.grab = 1;
      ctx->input.mouse.grabbed = 1;
    }
  }
  // The drag or edit ended in this frame. A drag also releases the pointer, and clearing active
  // lets another property of the window take over.
  if (*state == NK_PROPERTY_DEFAULT && old_state != NK_PROPERTY_DEFAULT) {
    if (old_state == NK_PROPERTY_DRAG) {
      ctx->input.mouse.grab = 0;
      ctx->input.mouse.grabbed = 0;
      ctx->input.mouse.ungrab = 1;
    }
    win->property.select_start = 0;
    win->property.select_end = 0;
    win->property.active = 0;
  }
}

// Reads *val, lets the widget change it and writes it back, whether it changed or not. If nothing
// is drawn, the same value is written back. min must not exceed max.
void nk_property_int(struct nk_context* ctx, const char* name, int min, int* val, int max, int step,
                     float inc_per_pixel) {
  if (!ctx || !ctx->current || !name || !val) return;
  struct nk_property_variant variant = nk_property_variant_int(*val, min, max, step);
  nk_property(ctx, name, &variant, inc_per_pixel, NK_FILTER_INT);
  *val = variant.value.i;
}
void nk_property_float(struct nk_context* ctx, const char* name, float min, float* val, float max, float step,
                       float inc_per_pixel) {
  if (!ctx || !ctx->current || !name || !val) return;
  struct nk_property_variant variant = nk_property_variant_float(*val, min, max, step);
  nk_property(ctx, name, &variant, inc_per_pixel, NK_FILTER_FLOAT);
  *val = variant.value.f;
}
// Steps are added in double, but a drag's movement is computed in float first, so very fine drag
// increments have only float accuracy.
void nk_property_double(struct nk_context* ctx, const char* name, double min, double* val, double max,
                        double step, float inc_per_pixel) {
  if (!ctx || !ctx->current || !name || !val) return;
  struct nk_property_variant variant = nk_property_variant_double(*val, min, max, step);
  nk_property(ctx, name, &variant, inc_per_pixel, NK_FILTER_FLOAT);
  *val = variant.value.d;
}
// Takes the value by copy and returns the new one. The caller must pass the result in again next
// frame, because a drag adds each frame's movement to the value it is given.
int nk_propertyi(struct nk_context* ctx, const char* name, int min, int val, int max, int step,
                 float inc_per_pixel) {
  if (!ctx || !ctx->current || !name) return val;
  struct nk_property_variant variant = nk_property_variant_int(val, min, max, step);
  nk_property(ctx, name, &variant, inc_per_pixel, NK_FILTER_INT);
  return variant.value.i;
}
float nk_propertyf(struct nk_context* ctx, const char* name, float min, float val, float max, float step,
                   float inc_per_pixel) {
  // Without a context, a current window or a name, the value comes back unchanged, so the result
  // can be assigned without a check.
  if (!ctx || !ctx->current || !name) return val;
  struct nk_property_variant variant = nk_property_variant_float(val, min, max, step);
  nk_property(ctx, name, &variant, inc_per_pixel, NK_FILTER_FLOAT);
  return variant.value.f;
}
double nk_propertyd(struct nk_context* ctx, const char* name, double min, double val, double max, double step,
                    float inc_per_pixel) {
  if (!ctx || !ctx->current || !name) return val;
  struct nk_property_variant variant = nk_property_variant_double(val, min, max, step);
  // Shares the float filter, since the filter only separates whole from fractional input; the
  // variant's kind decides how the text is parsed.
  nk_property(ctx, name, &variant, inc_per_pixel, NK_FILTER_FLOAT);
  return variant.value.d;
}
