// Button behaviour, symbols, the button cores and their front ends, and the
// context's button-behaviour stack.
#include "gui/nk_internal.h"

// Resolves one frame of interaction for r: it writes hover and press flags to *state and returns
// non-zero when the button fires. The result stays 0 unless the pointer is over r now, so a press
// carried off the rectangle gives nothing. Drawing is left to the caller, which picks its colours
// from the *state left here.
int nk_button_behavior(nk_flags* state, struct nk_rect r, const struct nk_input* i,
                       enum nk_button_behavior_kind behavior) {
  if (!state) return 0;
  // The reset comes before the input check, so a widget that gets no input this frame still sheds
  // its old hover and press flags and is not drawn as if the pointer were on it.
  nk_widget_state_reset(state);
  if (!i) return 0;
  int ret = 0;
  if (nk_input_is_mouse_hovering_rect(i, r)) {
    *state = NK_WIDGET_STATE_HOVERED;
    // A held left button replaces the hovered value instead of adding to it. The drawing code
    // tests the hover bit before the active one, so keeping the two apart by assignment matters
    // for which look is chosen.
    if (nk_input_is_mouse_down(i, NK_BUTTON_LEFT)) *state = NK_WIDGET_STATE_ACTIVE;
    // The click must also belong to this rectangle. With NK_BUTTON_DEFAULT the button then fires
    // on the release; any other kind reports the button being down, so it can return non-zero on
    // frame after frame while held.
    if (nk_input_has_mouse_click_in_rect(i, NK_BUTTON_LEFT, r)) {
      ret = behavior != NK_BUTTON_DEFAULT ? nk_input_is_mouse_down(i, NK_BUTTON_LEFT)
                                          : nk_input_is_mouse_released(i, NK_BUTTON_LEFT);
    }
  }
  if ((*state & NK_WIDGET_STATE_HOVER) && !nk_input_is_mouse_prev_hovering_rect(i, r))
    *state |= NK_WIDGET_STATE_ENTERED;
  else if (nk_input_is_mouse_prev_hovering_rect(i, r))
    *state |= NK_WIDGET_STATE_LEFT;
  return ret;
}

// Draws a symbol into content in one of three ways: as a single centred character, as filled
// shapes, or as one filled triangle. A type without a case draws nothing. The font is used just by
// the character symbols, and background matters for those and for the outlines.
void nk_draw_symbol(struct nk_command_buffer* out, enum nk_symbol_type type, struct nk_rect content,
                    struct nk_color background, struct nk_color foreground, float border_width,
                    const struct nk_user_font* font) {
  if (!out) return;
  switch (type) {
    case NK_SYMBOL_X:
    case NK_SYMBOL_UNDERSCORE:
    case NK_SYMBOL_PLUS:
    case NK_SYMBOL_MINUS: {
      char ch = type == NK_SYMBOL_X            ? 'x'
                : type == NK_SYMBOL_UNDERSCORE ? '_'
                : type == NK_SYMBOL_PLUS       ? '+'
                                               : '-';
      // ch is one char with no terminator, so the length of 1 passed below is what bounds the
      // read.
      struct nk_text_style text;
      text.padding = nk_v2(0, 0);
      text.background = background;
      text.text = foreground;
      nk_widget_text(out, content, &ch, 1, &text, NK_TEXT_CENTERED, font);
    } break;
    case NK_SYMBOL_CIRCLE_SOLID:
    case NK_SYMBOL_CIRCLE_OUTLINE:
    case NK_SYMBOL_RECT_SOLID:
    case NK_SYMBOL_RECT_OUTLINE:
      // Outlines are not stroked: the full shape is filled in the foreground colour, then a
      // smaller one in the background colour is laid over it. This order is essential, and
      // background has to match what lies behind the symbol. The rectangle's inset is
      // border_width, while the circle's is fixed at 1.
      if (type == NK_SYMBOL_RECT_SOLID || type == NK_SYMBOL_RECT_OUTLINE) {
        nk_fill_rect(out, content, 0, foreground);
        if (type == NK_SYMBOL_RECT_OUTLINE)
          nk_fill_rect(out, nk_shrink(content, border_width), 0, background);
      } else {
        nk_fill_circle(out, content, foreground);
        if (type == NK_SYMBOL_CIRCLE_OUTLINE) nk_fill_circle(out, nk_shrink(content, 1), background);
      }
      break;
    case NK_SYMBOL_TRIANGLE_UP:
    case NK_SYMBOL_TRIANGLE_DOWN:
    case NK_SYMBOL_TRIANGLE_LEFT:
    case NK_SYMBOL_TRIANGLE_RIGHT: {
      float x = content.x, y = content.y;
      // Content may come out negative when padding exceeds a small button. Clamping to 0 collapses
      // the triangle instead of turning it inside out.
      float w = NK_MAX(content.w, 0), h = NK_MAX(content.h, 0);
      // Corners are computed from the box edges and midpoints. For a box at 0,0 of 10 by 8, up
      // gives (5,0), (10,8), (0,8) and right gives (0,0), (10,4), (0,8).
      if (type == NK_SYMBOL_TRIANGLE_UP)
        nk_fill_triangle(out, x + w / 2, y, x + w, y + h, x, y + h, foreground);
      else if (type == NK_SYMBOL_TRIANGLE_DOWN)
        nk_fill_triangle(out, x, y, x + w, y, x + w / 2, y + h, foreground);
      else if (type == NK_SYMBOL_TRIANGLE_LEFT)
        nk_fill_triangle(out, x, y + h / 2, x + w, y, x + w, y + h, foreground);
      else
        nk_fill_triangle(out, x, y, x + w, y + h / 2, x, y + h, foreground);
    } break;
    default: break;
  }
}

// Paints the button's background for the given state and returns the style item it used, so that
// the caller can match its text background to it. The result points into style and lives only as
// long as that does. It is null only when an argument is null.
const struct nk_style_item* nk_draw_button(struct nk_command_buffer* out, const struct nk_rect* bounds,
                                           nk_flags state, const struct nk_style_button* style) {
  if (!out || !bounds || !style) return 0;
  const struct nk_style_item* background;
  // Hover is tested first and wins if both bits are set. nk_button_colors repeats this order for
  // the text; changing one without the other would pair a text colour with the wrong background.
  if (state & NK_WIDGET_STATE_HOVER)
    background = &style->hover;
  else if (state & NK_WIDGET_STATE_ACTIVED)
    background = &style->active;
  else
    background = &style->normal;
  // An image replaces the whole look: rounding, fill and border apply only to the other branch.
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(out, *bounds, &background->data.image, nk_white);
  } else {
    nk_fill_rect(out, *bounds, style->rounding, background->data.color);
    nk_stroke_rect(out, *bounds, style->rounding, style->border, style->border_color);
  }
  return background;
}

// Behaviour over the touch rectangle; content gets the padded inner area.
static int nk_do_button(nk_flags* state, struct nk_rect r, const struct nk_style_button* style,
                        const struct nk_input* in, enum nk_button_behavior_kind behavior,
                        struct nk_rect* content) {
  // The content origin moves in by padding, border and rounding together, so that content clears
  // the rounded corners. With padding 4, border 1 and rounding 3 it starts 8 units inside r.
  content->x = r.x + style->padding.x + style->border + style->rounding;
  content->y = r.y + style->padding.y + style->border + style->rounding;
  content->w = r.w - (2 * style->padding.x + style->border + style->rounding * 2);
  content->h = r.h - (2 * style->padding.y + style->border + style->rounding * 2);
  // Only the hit area grows by the touch padding; callers still draw with their own bounds. For
  // r.x 10, r.w 100 and a touch padding of 2, input is tested from x 8 over a width of 104. The
  // width needs twice the padding because the left edge has already moved out.
  struct nk_rect touch = r;
  touch.x -= style->touch_padding.x;
  touch.y -= style->touch_padding.y;
  touch.w += 2 * style->touch_padding.x;
  touch.h += 2 * style->touch_padding.y;
  return nk_button_behavior(state, touch, in, behavior);
}

// Background drawn; the text colours for the state.
static void nk_button_colors(struct nk_command_buffer* out, const struct nk_rect* bounds, nk_flags state,
                             const struct nk_style_button* style, struct nk_text_style* text) {
  // bg is read without a check, so callers must have ruled out a null out or style beforehand, as
  // each button core does on its first line.
  const struct nk_style_item* bg = nk_draw_button(out, bounds, state, style);
  // An image item has no single colour to put behind text, so the style's own text_background
  // stands in for it.
  text->background = bg->type == NK_STYLE_ITEM_COLOR ? bg->data.color : style->text_background;
  if (state & NK_WIDGET_STATE_HOVER)
    text->text = style->text_hover;
  else if (state & NK_WIDGET_STATE_ACTIVED)
    text->text = style->text_active;
  else
    text->text = style->text_normal;
  text->padding = nk_v2(0, 0);
}

// Optional style hooks placed around a core's drawing. Each gets the command buffer and the
// style's userdata, so a style can add its own commands below or above the button. A null hook is
// skipped.
#define NK_BUTTON_DRAW_BEGIN(style, out) \
  if ((style)->draw_begin) (style)->draw_begin(out, (style)->userdata)
#define NK_BUTTON_DRAW_END(style, out) \
  if ((style)->draw_end) (style)->draw_end(out, (style)->userdata)

// Runs the behaviour, then draws background and text, and returns whether the button fired.
// Invalid arguments return 0 before *state is touched, so the caller's previous state remains in
// place.
int nk_do_button_text(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                      const char* string, int len, nk_flags align, enum nk_button_behavior_kind behavior,
                      const struct nk_style_button* style, const struct nk_input* in,
                      const struct nk_user_font* font) {
  if (!state || !out || !style || !nk_font_usable(font) || !string) return 0;
  struct nk_rect content;
  // Behaviour has to come before drawing: nk_button_colors reads the *state written here, so a
  // hover or press shows in the same frame.
  int ret = nk_do_button(state, bounds, style, in, behavior, &content);
  NK_BUTTON_DRAW_BEGIN(style, out);
  struct nk_text_style text;
  nk_button_colors(out, &bounds, *state, style, &text);
  nk_widget_text(out, bounds, string, len, &text, align, font);
  NK_BUTTON_DRAW_END(style, out);
  return ret;
}

// Same sequence as the text core, but the symbol is drawn inside the padded content and takes the
// state's text colour as its foreground. The background colour found by nk_button_colors is passed
// on so that outlined symbols blend into the button.
int nk_do_button_symbol(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                        enum nk_symbol_type symbol, enum nk_button_behavior_kind behavior,
                        const struct nk_style_button* style, const struct nk_input* in,
                        const struct nk_user_font* font) {
  if (!state || !out || !style || !nk_font_usable(font)) return 0;
  struct nk_rect content;
  int ret = nk_do_button(state, bounds, style, in, behavior, &content);
  NK_BUTTON_DRAW_BEGIN(style, out);
  struct nk_text_style text;
  nk_button_colors(out, &bounds, *state, style, &text);
  nk_draw_symbol(out, symbol, content, text.background, text.text, 1, font);
  NK_BUTTON_DRAW_END(style, out);
  return ret;
}

// Needs no font, so unlike the other cores it does not check for one. It calls nk_draw_button
// directly because there are no text colours to work out.
int nk_do_button_image(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                       struct nk_image img, enum nk_button_behavior_kind behavior,
                       const struct nk_style_button* style, const struct nk_input* in) {
  if (!state || !out || !style) return 0;
  struct nk_rect content;
  int ret = nk_do_button(state, bounds, style, in, behavior, &content);
  NK_BUTTON_DRAW_BEGIN(style, out);
  nk_draw_button(out, &bounds, *state, style);
  nk_draw_image(out, bounds, &img, nk_white);
  NK_BUTTON_DRAW_END(style, out);
  return ret;
}

// Combines a symbol box at one end with text centred in the content area. Here align selects the
// symbol's end; it does not align the text, which is drawn with NK_TEXT_CENTERED regardless.
int nk_do_button_text_symbol(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                             enum nk_symbol_type symbol, const char* str, int len, nk_flags align,
                             enum nk_button_behavior_kind behavior, const struct nk_style_button* style,
                             const struct nk_user_font* font, const struct nk_input* in) {
  if (!state || !out || !style || !nk_font_usable(font) || !str) return 0;
  struct nk_rect content;
  int ret = nk_do_button(state, bounds, style, in, behavior, &content);
  NK_BUTTON_DRAW_BEGIN(style, out);
  struct nk_text_style text;
  nk_button_colors(out, &bounds, *state, style, &text);
  struct nk_rect tri;
  // The symbol's box is a square of the font's height, centred vertically. With content.y 10,
  // content.h 20 and a font height of 12 it starts at 10 + 10 - 6 = 14.
  tri.y = content.y + (content.h / 2) - font->height / 2;
  tri.w = font->height;
  tri.h = font->height;
  // Left-aligned text puts the symbol at the right end, otherwise it goes left. With content.x 10,
  // content.w 100, padding.x 4 and a 12 unit symbol, that is x 90 or x 18. The clamp keeps a
  // button that is too narrow from giving a negative x.
  if (align & NK_TEXT_ALIGN_LEFT)
    tri.x = NK_MAX((content.x + content.w) - (2 * style->padding.x + tri.w), 0);
  else
    tri.x = content.x + 2 * style->padding.x;
  nk_draw_symbol(out, symbol, tri, style->text_background, text.text, 0, font);
  nk_widget_text(out, content, str, len, &text, NK_TEXT_CENTERED, font);
  NK_BUTTON_DRAW_END(style, out);
  return ret;
}

// The square image box of a widget with image and text: as high as the
// widget inside its padding, at the right end for left-aligned text and at
// the left otherwise, then shrunk by the image padding.
struct nk_rect nk_widget_icon_rect(struct nk_rect bounds, struct nk_vec2 padding,
                                   struct nk_vec2 image_padding, nk_flags align) {
  struct nk_rect icon;
  icon.y = bounds.y + padding.y;
  // Only the height sets the size. For bounds x 10, width 100, height 30, padding 4 and image
  // padding 2 the box is 22 wide; it starts at 110 - (8 + 22) = 80 for left-aligned text and at 18
  // otherwise. The image padding then makes it 18 wide, at 82 or 20.
  icon.w = icon.h = bounds.h - 2 * padding.y;
  if (align & NK_TEXT_ALIGN_LEFT)
    icon.x = NK_MAX((bounds.x + bounds.w) - (2 * padding.x + icon.w), 0);
  else
    icon.x = bounds.x + 2 * padding.x;
  icon.x += image_padding.x;
  icon.y += image_padding.y;
  icon.w -= 2 * image_padding.x;
  icon.h -= 2 * image_padding.y;
  return icon;
}

// Draws the background, then the centred label, then the icon on top. As in the symbol variant,
// align picks the icon's end instead of aligning the text.
int nk_do_button_text_image(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                            struct nk_image img, const char* str, int len, nk_flags align,
                            enum nk_button_behavior_kind behavior, const struct nk_style_button* style,
                            const struct nk_user_font* font, const struct nk_input* in) {
  if (!state || !out || !style || !nk_font_usable(font) || !str) return 0;
  struct nk_rect content;
  int ret = nk_do_button(state, bounds, style, in, behavior, &content);
  // This is the icon's side before image padding and must stay in step with the size worked out in
  // nk_widget_icon_rect, since the label is shifted by it.
  const float side = bounds.h - 2 * style->padding.y;
  struct nk_rect icon = nk_widget_icon_rect(bounds, style->padding, style->image_padding, align);
  NK_BUTTON_DRAW_BEGIN(style, out);
  struct nk_text_style text;
  nk_button_colors(out, &bounds, *state, style, &text);
  struct nk_rect label = content;
  // Right-aligned text has its icon at the left, so the label moves right by the icon's side. The
  // width is cut by the full button height in either case: with a height of 30 and padding.y 4,
  // the shift is 22 and the cut 30.
  if (align & NK_TEXT_ALIGN_RIGHT) label.x += side;
  label.w = content.w - bounds.h;
  nk_widget_text(out, label, str, len, &text, NK_TEXT_CENTERED, font);
  nk_draw_image(out, icon, &img, nk_white);
  NK_BUTTON_DRAW_END(style, out);
  return ret;
}

/* Front ends: the next widget rectangle, input only while the pointer is
 * over it and the panel is writable, the context's behaviour and font. */

struct nk_button_site {
  // Filled in by nk_button_site and meaningful only when that returned 1; a failed call may leave
  // some of the fields unset.
  struct nk_window* win;
  struct nk_rect bounds;
  // Null for a read-only widget or window, which the behaviour code takes as no interaction: the
  // button is still drawn, in its normal look, but cannot fire.
  const struct nk_input* in;
};

static int nk_button_site(struct nk_context* ctx, struct nk_button_site* site) {
  // Checks ctx for the front ends too, so those that call it first may use ctx freely after it
  // succeeds.
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  site->win = ctx->current;
  enum nk_widget_layout_states state = nk_widget(&site->bounds, ctx);
  // A zero state means there is nothing to draw or test, so the front end returns 0 and
  // last_widget_state keeps its earlier value.
  if (!state) return 0;
  site->in = (state == NK_WIDGET_ROM || (site->win->layout->flags & NK_WINDOW_ROM)) ? 0 : &ctx->input;
  return 1;
}

int nk_button_text_styled(struct nk_context* ctx, const struct nk_style_button* style, const char* title,
                          int len) {
  struct nk_button_site s;
  // The style is tested first, so a null style returns before nk_widget is asked for a rectangle.
  if (!style || !nk_button_site(ctx, &s)) return 0;
  return nk_do_button_text(&ctx->last_widget_state, &s.win->buffer, s.bounds, title, len,
                           style->text_alignment, ctx->button_behavior, style, s.in, ctx->style.font);
}
int nk_button_text(struct nk_context* ctx, const char* title, int len) {
  // This check cannot be left to the styled variant, because the address of ctx->style.button is
  // formed before that call.
  if (!ctx) return 0;
  return nk_button_text_styled(ctx, &ctx->style.button, title, len);
}
int nk_button_label_styled(struct nk_context* ctx, const struct nk_style_button* style, const char* title) {
  return nk_button_text_styled(ctx, style, title, nk_strlen(title));
}
int nk_button_label(struct nk_context* ctx, const char* title) {
  return nk_button_text(ctx, title, nk_strlen(title));
}

// A plain colour swatch that acts as a button. It draws only a background, without label or style
// hooks, and shows the same colour whether idle, hovered or pressed.
int nk_button_color(struct nk_context* ctx, struct nk_color color) {
  struct nk_button_site s;
  if (!nk_button_site(ctx, &s)) return 0;
  // Works on a copy, so the context's own button style keeps its colours. The copy needs to last
  // only until nk_draw_button returns, as the pointer that call gives back is dropped.
  struct nk_style_button button = ctx->style.button;
  button.normal = nk_style_item_color(color);
  button.hover = nk_style_item_color(color);
  button.active = nk_style_item_color(color);
  struct nk_rect content;
  int ret = nk_do_button(&ctx->last_widget_state, s.bounds, &button, s.in, ctx->button_behavior, &content);
  nk_draw_button(&s.win->buffer, &s.bounds, ctx->last_widget_state, &button);
  return ret;
}

int nk_button_symbol_styled(struct nk_context* ctx, const struct nk_style_button* style,
                            enum nk_symbol_type symbol) {
  struct nk_button_site s;
  if (!style || !nk_button_site(ctx, &s)) return 0;
  return nk_do_button_symbol(&ctx->last_widget_state, &s.win->buffer, s.bounds, symbol, ctx->button_behavior,
                             style, s.in, ctx->style.font);
}
int nk_button_symbol(struct nk_context* ctx, enum nk_symbol_type symbol) {
  if (!ctx) return 0;
  return nk_button_symbol_styled(ctx, &ctx->style.button, symbol);
}

int nk_button_image_styled(struct nk_context* ctx, const struct nk_style_button* style, struct nk_image img) {
  struct nk_button_site s;
  if (!style || !nk_button_site(ctx, &s)) return 0;
  return nk_do_button_image(&ctx->last_widget_state, &s.win->buffer, s.bounds, img, ctx->button_behavior,
                            style, s.in);
}
int nk_button_image(struct nk_context* ctx, struct nk_image img) {
  if (!ctx) return 0;
  return nk_button_image_styled(ctx, &ctx->style.button, img);
}

int nk_button_symbol_text_styled(struct nk_context* ctx, const struct nk_style_button* style,
                                 enum nk_symbol_type symbol, const char* text, int len, nk_flags align) {
  struct nk_button_site s;
  if (!style || !nk_button_site(ctx, &s)) return 0;
  return nk_do_button_text_symbol(&ctx->last_widget_state, &s.win->buffer, s.bounds, symbol, text, len, align,
                                  ctx->button_behavior, style, ctx->style.font, s.in);
}
int nk_button_symbol_text(struct nk_context* ctx, enum nk_symbol_type symbol, const char* text, int len,
                          nk_flags align) {
  if (!ctx) return 0;
  return nk_button_symbol_text_styled(ctx, &ctx->style.button, symbol, text, len, align);
}
int nk_button_symbol_label_styled(struct nk_context* ctx, const struct nk_style_button* style,
                                  enum nk_symbol_type symbol, const char* title, nk_flags align) {
  return nk_button_symbol_text_styled(ctx, style, symbol, title, nk_strlen(title), align);
}
int nk_button_symbol_label(struct nk_context* ctx, enum nk_symbol_type symbol, const char* label,
                           nk_flags align) {
  return nk_button_symbol_text(ctx, symbol, label, nk_strlen(label), align);
}

int nk_button_image_text_styled(struct nk_context* ctx, const struct nk_style_button* style,
                                struct nk_image img, const char* text, int len, nk_flags align) {
  struct nk_button_site s;
  if (!style || !nk_button_site(ctx, &s)) return 0;
  return nk_do_button_text_image(&ctx->last_widget_state, &s.win->buffer, s.bounds, img, text, len, align,
                                 ctx->button_behavior, style, ctx->style.font, s.in);
}
int nk_button_image_text(struct nk_context* ctx, struct nk_image img, const char* text, int len,
                         nk_flags align) {
  if (!ctx) return 0;
  return nk_button_image_text_styled(ctx, &ctx->style.button, img, text, len, align);
}
int nk_button_image_label_styled(struct nk_context* ctx, const struct nk_style_button* style,
                                 struct nk_image img, const char* label, nk_flags align) {
  return nk_button_image_text_styled(ctx, style, img, label, nk_strlen(label), align);
}
int nk_button_image_label(struct nk_context* ctx, struct nk_image img, const char* label, nk_flags align) {
  return nk_button_image_text(ctx, img, label, nk_strlen(label), align);
}

// Overwrites the current behaviour without saving it. If this is called between a push and its
// pop, the pop brings back the value from before the push and this setting is lost.
void nk_button_set_behavior(struct nk_context* ctx, enum nk_button_behavior_kind behavior) {
  if (ctx) ctx->button_behavior = behavior;
}

// Saves the current behaviour and switches to the new one, returning 1. On a full stack it returns
// 0 and changes nothing, so a caller should pop only after a push that succeeded; otherwise it
// would undo an outer one.
int nk_button_push_behavior(struct nk_context* ctx, enum nk_button_behavior_kind behavior) {
  if (!ctx) return 0;
  struct nk_config_stack_button_behavior* stack = &ctx->stacks.button_behaviors;
  // head is both the number of saved entries and the index of the next free one, so equality with
  // the array length already means full.
  if (stack->head >= NK_LEN(stack->elements)) return 0;
  struct nk_config_stack_button_behavior_element* e = &stack->elements[stack->head++];
  e->address = &ctx->button_behavior;
  e->old_value = ctx->button_behavior;
  ctx->button_behavior = behavior;
  return 1;
}

// Undoes the latest push. An empty stack returns 0 and leaves the behaviour as it is.
int nk_button_pop_behavior(struct nk_context* ctx) {
  if (!ctx) return 0;
  struct nk_config_stack_button_behavior* stack = &ctx->stacks.button_behaviors;
  if (stack->head < 1) return 0;
  // head is lowered before indexing because it points one past the last entry: with two entries
  // saved, it drops from 2 to 1 and element 1 is restored.
  struct nk_config_stack_button_behavior_element* e = &stack->elements[--stack->head];
  *e->address = e->old_value;
  return 1;
}
