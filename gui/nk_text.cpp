// Text: aligned text drawing, labels, wrapped text and values; the image
// widget. Everything that shows text does nothing without a font.
#include <stdarg.h>
#include <stdio.h>

#include "gui/nk_internal.h"

// Draws one line of text into a box by working out a label rectangle from padding, font height and
// alignment flags, then queuing it on a command buffer. The label functions reach it through two
// routes that first take layout space from the current panel: one places a single aligned line,
// the other cuts the text into pieces and draws them downwards. The formatted and value functions
// print into a local buffer and then follow the same routes. Colour and font come from the
// context's style unless the caller passes a colour, so a context must have a current window with
// a layout.
void nk_widget_text(struct nk_command_buffer* out, struct nk_rect b, const char* string, int len,
                    const struct nk_text_style* t, nk_flags a, const struct nk_user_font* f) {
  if (!out || !t || !nk_font_usable(f)) return;
  // A negative length is no text: the font measures byte counts only.
  len = NK_MAX(len, 0);
  // Raising the height to twice the padding keeps the label height computed below from going
  // negative in a very flat box.
  b.h = NK_MAX(b.h, 2 * t->padding.y);
  struct nk_rect label;
  label.x = 0;
  label.w = 0;
  label.y = b.y + t->padding.y;
  label.h = NK_MIN(f->height, b.h - 2 * t->padding.y);
  float text_width = f->width(f->userdata, f->height, string, len);

  // The horizontal flags are tested in order, so left wins over centred and centred over right.
  // With none of them set nothing is drawn.
  if (a & NK_TEXT_ALIGN_LEFT) {
    label.x = b.x + t->padding.x;
    label.w = NK_MAX(0, b.w - 2 * t->padding.x);
  } else if (a & NK_TEXT_ALIGN_CENTERED) {
    text_width += 2.0f * t->padding.x;
    label.w = NK_MAX(1, 2 * t->padding.x + text_width);
    // With b.x 0, b.w 100, padding 4 and a measured width of 40, label.w is 56 and label.x is 4 +
    // (92 - 56) / 2 = 22, so the label spans 22 to 78. At a measured width of 120 the x would be
    // -18; the clamps below make the label span 4 to 100.
    label.x = b.x + t->padding.x + ((b.w - 2 * t->padding.x) - label.w) / 2;
    label.x = NK_MAX(b.x + t->padding.x, label.x);
    float end = NK_MIN(b.x + b.w, label.x + label.w);
    // A rectangle narrower than the padding leaves an empty label.
    label.w = NK_MAX(end - label.x, 0);
  } else if (a & NK_TEXT_ALIGN_RIGHT) {
    text_width += 2.0f * t->padding.x;
    label.x = NK_MAX(b.x + t->padding.x, (b.x + b.w) - (2 * t->padding.x + text_width));
    label.w = text_width + 2 * t->padding.x;
  } else {
    return;
  }

  // Without a vertical flag the label keeps the top position set above, one padding below the
  // box's edge.
  if (a & NK_TEXT_ALIGN_MIDDLE) {
    label.y = b.y + b.h / 2.0f - f->height / 2.0f;
    label.h = NK_MAX(b.h / 2.0f, b.h - (b.h / 2.0f + f->height / 2.0f));
  } else if (a & NK_TEXT_ALIGN_BOTTOM) {
    label.y = b.y + b.h - f->height;
    label.h = f->height;
  }
  nk_draw_text(out, label, string, len, f, t->background, t->text);
}

// Callers test this before allocating, so a text that cannot be drawn takes no layout space.
static int nk_text_site(struct nk_context* ctx) {
  return ctx && ctx->current && ctx->current->layout && nk_font_usable(ctx->style.font);
}

void nk_text_colored(struct nk_context* ctx, const char* str, int len, nk_flags alignment,
                     struct nk_color color) {
  if (!nk_text_site(ctx)) return;
  struct nk_window* win = ctx->current;
  struct nk_rect bounds;
  nk_panel_alloc_space(&bounds, ctx);
  struct nk_text_style text;
  text.padding = ctx->style.text.padding;
  text.background = ctx->style.window.background;
  text.text = color;
  nk_widget_text(&win->buffer, bounds, str, len, &text, alignment, ctx->style.font);
}

void nk_text_wrap_colored(struct nk_context* ctx, const char* str, int len, struct nk_color color) {
  if (!nk_text_site(ctx)) return;
  struct nk_window* win = ctx->current;
  const struct nk_user_font* font = ctx->style.font;
  struct nk_rect bounds;
  nk_panel_alloc_space(&bounds, ctx);
  struct nk_vec2 p = ctx->style.text.padding;
  // Clamping before the subtraction gives a width of 0, not a negative one, when the bounds are
  // narrower than the padding.
  float width = NK_MAX(bounds.w, 2 * p.x) - 2 * p.x;
  float bottom = bounds.y + NK_MAX(bounds.h, 2 * p.y) - 2 * p.y;
  // The vertical padding is part of each line's height, and the side padding is already in x and
  // width, which is why the style built below has zero padding.
  struct nk_rect line = nk_rect_make(bounds.x + p.x, bounds.y + p.y, width, 2 * p.y + font->height);
  struct nk_text_style text;
  text.padding = nk_v2(0, 0);
  text.background = ctx->style.window.background;
  text.text = color;
  static const nk_rune separator[] = {' '};
  int glyphs = 0;
  float fitted = 0;
  int done = 0;
  int fitting = nk_text_clamp(font, str, len, width, &glyphs, &fitted, separator, 1);
  while (done < len) {
    // Stops when no bytes fit, since done would then never advance, or when the line would reach
    // bottom; the remaining text is not drawn. With bounds.y 0, height 60, padding 4 and font
    // height 14, bottom is 52 and line.h 22: lines at 4 and 26 are drawn, the one at 48 is not.
    if (!fitting || !(line.y + line.h < bottom)) break;
    nk_widget_text(&win->buffer, line, &str[done], fitting, &text, NK_TEXT_LEFT, font);
    done += fitting;
    line.y += line.h;
    fitting = nk_text_clamp(font, &str[done], len - done, width, &glyphs, &fitted, separator, 1);
  }
}

// The context is checked here because the style colour is read before the callee can make its own
// check.
void nk_text(struct nk_context* ctx, const char* str, int len, nk_flags alignment) {
  if (!ctx) return;
  nk_text_colored(ctx, str, len, alignment, ctx->style.text.color);
}
void nk_text_wrap(struct nk_context* ctx, const char* str, int len) {
  if (!ctx) return;
  nk_text_wrap_colored(ctx, str, len, ctx->style.text.color);
}
void nk_label_colored(struct nk_context* ctx, const char* str, nk_flags align, struct nk_color color) {
  nk_text_colored(ctx, str, nk_strlen(str), align, color);
}
void nk_label(struct nk_context* ctx, const char* str, nk_flags align) {
  nk_text(ctx, str, nk_strlen(str), align);
}
void nk_label_colored_wrap(struct nk_context* ctx, const char* str, struct nk_color color) {
  nk_text_wrap_colored(ctx, str, nk_strlen(str), color);
}
void nk_label_wrap(struct nk_context* ctx, const char* str) { nk_text_wrap(ctx, str, nk_strlen(str)); }

enum { NK_LABELF_BUFFER = 256 };

// Prints into buf, which must hold NK_LABELF_BUFFER bytes, and returns the length of what was
// stored. A null format or a failed print gives an empty string. The caller keeps ownership of
// args and must end it.
static int nk_format(char* buf, const char* fmt, va_list args) {
  buf[0] = 0;
  if (!fmt) return 0;
  int n = vsnprintf(buf, NK_LABELF_BUFFER, fmt, args);
  buf[NK_LABELF_BUFFER - 1] = 0;
  if (n < 0) {
    buf[0] = 0;
    return 0;
  }
  // vsnprintf returns the untruncated length, for example 300 when only 255 bytes were stored, so
  // the length is measured from the buffer instead.
  return nk_strlen(buf);
}

// Needs no context check of its own, as ctx is only handed on to a function that checks it.
void nk_labelf_colored(struct nk_context* ctx, nk_flags align, struct nk_color color, const char* fmt, ...) {
  char buf[NK_LABELF_BUFFER];
  va_list args;
  va_start(args, fmt);
  int len = nk_format(buf, fmt, args);
  va_end(args);
  nk_text_colored(ctx, buf, len, align, color);
}
void nk_labelf(struct nk_context* ctx, nk_flags align, const char* fmt, ...) {
  if (!ctx) return;
  char buf[NK_LABELF_BUFFER];
  va_list args;
  va_start(args, fmt);
  int len = nk_format(buf, fmt, args);
  va_end(args);
  nk_text_colored(ctx, buf, len, align, ctx->style.text.color);
}
void nk_labelf_colored_wrap(struct nk_context* ctx, struct nk_color color, const char* fmt, ...) {
  char buf[NK_LABELF_BUFFER];
  va_list args;
  va_start(args, fmt);
  int len = nk_format(buf, fmt, args);
  va_end(args);
  nk_text_wrap_colored(ctx, buf, len, color);
}
void nk_labelf_wrap(struct nk_context* ctx, const char* fmt, ...) {
  if (!ctx) return;
  char buf[NK_LABELF_BUFFER];
  va_list args;
  va_start(args, fmt);
  int len = nk_format(buf, fmt, args);
  va_end(args);
  nk_text_wrap_colored(ctx, buf, len, ctx->style.text.color);
}

void nk_value_bool(struct nk_context* ctx, const char* prefix, int value) {
  nk_labelf(ctx, NK_TEXT_LEFT, "%s: %s", prefix, value ? "true" : "false");
}
void nk_value_int(struct nk_context* ctx, const char* prefix, int value) {
  nk_labelf(ctx, NK_TEXT_LEFT, "%s: %d", prefix, value);
}
void nk_value_uint(struct nk_context* ctx, const char* prefix, unsigned int value) {
  nk_labelf(ctx, NK_TEXT_LEFT, "%s: %u", prefix, value);
}
// Three decimals are shown, so 2.5 appears as 2.500.
void nk_value_float(struct nk_context* ctx, const char* prefix, float value) {
  nk_labelf(ctx, NK_TEXT_LEFT, "%s: %.3f", prefix, (double)value);
}
void nk_value_color_byte(struct nk_context* ctx, const char* p, struct nk_color c) {
  nk_labelf(ctx, NK_TEXT_LEFT, "%s: (%d, %d, %d, %d)", p, c.r, c.g, c.b, c.a);
}
void nk_value_color_float(struct nk_context* ctx, const char* p, struct nk_color c) {
  nk_labelf(ctx, NK_TEXT_LEFT, "%s: (%.2f, %.2f, %.2f, %.2f)", p, (double)((float)c.r * NK_BYTE_TO_FLOAT),
            (double)((float)c.g * NK_BYTE_TO_FLOAT), (double)((float)c.b * NK_BYTE_TO_FLOAT),
            (double)((float)c.a * NK_BYTE_TO_FLOAT));
}
void nk_value_color_hex(struct nk_context* ctx, const char* prefix, struct nk_color c) {
  char hex[9];
  nk_color_hex_rgba(hex, c);
  nk_labelf(ctx, NK_TEXT_LEFT, "%s: %s", prefix, hex);
}

// Needs no font, unlike the text functions. A null tint draws with nk_white, and nothing is drawn
// when nk_widget returns 0.
void nk_image_widget(struct nk_context* ctx, struct nk_image img, const struct nk_color* tint) {
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  struct nk_rect bounds;
  if (!nk_widget(&bounds, ctx)) return;
  nk_draw_image(&ctx->current->buffer, bounds, &img, tint ? *tint : nk_white);
}
