// Toggles (checkboxes and radio options) and selectables.
#include "gui/nk_internal.h"

/* --------------------------------------------------------------------------
 *  Toggles
 * -------------------------------------------------------------------------- */

void nk_do_toggle(nk_flags* state, struct nk_command_buffer* out, struct nk_rect r, int* active,
                  const char* str, int len, enum nk_toggle_type type, const struct nk_style_toggle* style,
                  const struct nk_input* in, const struct nk_user_font* font) {
  // When something needed is absent, neither the active value nor the widget state is touched.
  if (!state || !active || !out || !style || !nk_font_usable(font)) return;
  const float f = font->height;
  // The bounds grow to hold a box one font height in size plus padding, even when the layout gave
  // less room.
  r.w = NK_MAX(r.w, f + 2 * style->padding.x);
  r.h = NK_MAX(r.h, f + 2 * style->padding.y);

  // The area that reacts reaches past the drawn one on each side, so the size grows by twice the
  // padding: with a padding of 4, a width of 20 becomes 28 and x moves left by 4.
  struct nk_rect touch = r;
  touch.x -= style->touch_padding.x;
  touch.y -= style->touch_padding.y;
  touch.w += 2 * style->touch_padding.x;
  touch.h += 2 * style->touch_padding.y;

  // A square one font height in size, centred vertically. With a height of 30 and a font of 14,
  // the box starts 15 - 7 = 8 below the top.
  struct nk_rect select = nk_rect_make(r.x, r.y + r.h / 2.0f - f / 2.0f, f, f);
  struct nk_rect cursor;
  // The mark sits inside the box, inset by padding and border on each side. A box of 14 with
  // padding 2 and border 1 puts the mark 3 in and leaves it 14 - 6 = 8 wide.
  cursor.x = select.x + style->padding.x + style->border;
  cursor.y = select.y + style->padding.y + style->border;
  cursor.w = select.w - (2 * style->padding.x + 2 * style->border);
  cursor.h = select.h - (2 * style->padding.y + 2 * style->border);
  struct nk_rect label;
  label.x = select.x + select.w + style->spacing;
  label.y = select.y;
  // Held at zero or more: when box and spacing already pass the right edge, the label gets no
  // width instead of a negative one.
  label.w = NK_MAX(r.x + r.w, label.x) - label.x;
  label.h = select.w;

  nk_widget_state_reset(state);
  int was_active = *active;
  if (nk_button_behavior(state, touch, in, NK_BUTTON_DEFAULT)) {
    *state = NK_WIDGET_STATE_ACTIVE;
    // A click turns a nonzero value into 0 and 0 into 1, while without one the value stays exactly
    // as given. The flag functions below rely on this when they pass in a masked value such as 4.
    was_active = was_active ? 0 : 1;
  }
  if ((*state & NK_WIDGET_STATE_HOVER) && (!in || !nk_input_is_mouse_prev_hovering_rect(in, touch)))
    *state |= NK_WIDGET_STATE_ENTERED;
  else if (in && nk_input_is_mouse_prev_hovering_rect(in, touch))
    *state |= NK_WIDGET_STATE_LEFT;
  *active = was_active;

  if (style->draw_begin) style->draw_begin(out, style->userdata);
  const struct nk_style_item *background, *cursor_item;
  struct nk_text_style text;
  // Hover is tested before the pressed state, so a widget with both takes the hover text colour.
  // The two share their background and mark, and differ only in the text.
  if (*state & NK_WIDGET_STATE_HOVER) {
    background = &style->hover;
    cursor_item = &style->cursor_hover;
    text.text = style->text_hover;
  } else if (*state & NK_WIDGET_STATE_ACTIVED) {
    background = &style->hover;
    cursor_item = &style->cursor_hover;
    text.text = style->text_active;
  } else {
    background = &style->normal;
    cursor_item = &style->cursor_normal;
    text.text = style->text_normal;
  }
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(out, select, &background->data.image, nk_white);
  } else if (type == NK_TOGGLE_CHECK) {
    // The border is made by filling the whole box in the border colour and then a smaller box on
    // top of it, so the order of the two calls matters.
    nk_fill_rect(out, select, 0, style->border_color);
    nk_fill_rect(out, nk_shrink(select, style->border), 0, background->data.color);
  } else {
    nk_fill_circle(out, select, style->border_color);
    nk_fill_circle(out, nk_shrink(select, style->border), background->data.color);
  }
  // Reads the value after the click was applied, so the mark changes in the same pass as the
  // click.
  if (*active) {
    if (cursor_item->type == NK_STYLE_ITEM_IMAGE)
      nk_draw_image(out, cursor, &cursor_item->data.image, nk_white);
    else if (type == NK_TOGGLE_CHECK)
      nk_fill_rect(out, cursor, 0, cursor_item->data.color);
    else
      nk_fill_circle(out, cursor, cursor_item->data.color);
  }
  text.padding = nk_v2(0, 0);
  text.background = style->text_background;
  nk_widget_text(out, label, str, len, &text, NK_TEXT_LEFT, font);
  if (style->draw_end) style->draw_end(out, style->userdata);
}

// The toggle front end: the new active value (the given one when nothing
// was drawn).
static int nk_toggle_site(struct nk_context* ctx, const char* text, int len, int active,
                          enum nk_toggle_type type) {
  if (!ctx || !ctx->current || !ctx->current->layout) return active;
  struct nk_window* win = ctx->current;
  struct nk_rect bounds;
  // This call also takes the widget's place in the layout, so it has to run once per toggle. A
  // zero result means there is nothing to draw.
  enum nk_widget_layout_states state = nk_widget(&bounds, ctx);
  if (!state) return active;
  // A widget that is not fully valid, or sits in a read-only window, is still drawn but is given
  // no input.
  const struct nk_input* in =
      (state == NK_WIDGET_VALID && !(win->layout->flags & NK_WINDOW_ROM)) ? &ctx->input : 0;
  const struct nk_style_toggle* style = type == NK_TOGGLE_CHECK ? &ctx->style.checkbox : &ctx->style.option;
  // The address is that of the local parameter, so the flip reaches the caller only through the
  // return value.
  nk_do_toggle(&ctx->last_widget_state, &win->buffer, bounds, &active, text, len, type, style, in,
               ctx->style.font);
  return active;
}

// Keeps no state between calls: the caller passes the current value and has to store the one
// returned.
int nk_check_text(struct nk_context* ctx, const char* text, int len, int active) {
  return nk_toggle_site(ctx, text, len, active, NK_TOGGLE_CHECK);
}
int nk_check_label(struct nk_context* ctx, const char* label, int active) {
  return nk_check_text(ctx, label, nk_strlen(label), active);
}
// Writes the new value through the pointer and returns 1 only when it changed. Missing arguments
// give 0, with nothing drawn.
int nk_checkbox_text(struct nk_context* ctx, const char* text, int len, int* active) {
  if (!ctx || !text || !active) return 0;
  int old = *active;
  *active = nk_check_text(ctx, text, len, *active);
  return old != *active;
}
int nk_checkbox_label(struct nk_context* ctx, const char* label, int* active) {
  return nk_checkbox_text(ctx, label, nk_strlen(label), active);
}

// Shows the masked bits as one checkbox and returns the updated flags. With flags 5 and value 4
// the active value is 4; a click gives 0 and the result is 1, and without a click the result stays
// 5.
unsigned nk_check_flags_text(struct nk_context* ctx, const char* text, int len, unsigned int flags,
                             unsigned int value) {
  int old_active = (int)(flags & value);
  if (nk_check_text(ctx, text, len, old_active))
    flags |= value;
  else
    flags &= ~value;
  return flags;
}
unsigned nk_check_flags_label(struct nk_context* ctx, const char* label, unsigned int flags,
                              unsigned int value) {
  return nk_check_flags_text(ctx, label, nk_strlen(label), flags, value);
}
int nk_checkbox_flags_text(struct nk_context* ctx, const char* text, int len, unsigned int* flags,
                           unsigned int value) {
  if (!ctx || !text || !flags) return 0;
  int active = (int)(*flags & value);
  int result = nk_check_text(ctx, text, len, active);
  // The raw masked value can be compared because a toggle that was not clicked returns it
  // unchanged. For value 4 a click takes 4 to 0 or 0 to 1, and both differ from what went in; the
  // flags are written only then.
  if (result != active) {
    if (result)
      *flags |= value;
    else
      *flags &= ~value;
    return 1;
  }
  return 0;
}
int nk_checkbox_flags_label(struct nk_context* ctx, const char* label, unsigned int* flags,
                            unsigned int value) {
  return nk_checkbox_flags_text(ctx, label, nk_strlen(label), flags, value);
}

// An option differs from a checkbox in its style and its round shape, not in behaviour: clicking
// an active one turns it off. Nothing here knows about a group, so keeping one choice active is up
// to the caller.
int nk_option_text(struct nk_context* ctx, const char* text, int len, int active) {
  return nk_toggle_site(ctx, text, len, active, NK_TOGGLE_OPTION);
}
int nk_option_label(struct nk_context* ctx, const char* label, int active) {
  return nk_option_text(ctx, label, nk_strlen(label), active);
}
// Like nk_checkbox_text, returns 1 when the click changed the value, whether it went on or off.
int nk_radio_text(struct nk_context* ctx, const char* text, int len, int* active) {
  if (!ctx || !text || !active) return 0;
  int old = *active;
  *active = nk_option_text(ctx, text, len, old);
  return old != *active;
}
int nk_radio_label(struct nk_context* ctx, const char* label, int* active) {
  return nk_radio_text(ctx, label, nk_strlen(label), active);
}

/* --------------------------------------------------------------------------
 *  Selectables
 * -------------------------------------------------------------------------- */

void nk_draw_selectable(struct nk_command_buffer* out, nk_flags state,
                        const struct nk_style_selectable* style, int active, const struct nk_rect* bounds,
                        const struct nk_rect* icon, const struct nk_image* img, const char* string, int len,
                        nk_flags align, const struct nk_user_font* font) {
  // Icon and text are optional to this check, but the style and bounds are needed to pick and
  // place the background.
  if (!out || !style || !bounds) return;
  const struct nk_style_item* background;
  struct nk_text_style text;
  text.padding = style->padding;
  // One of six looks is chosen, from active or not and from pressed, hovered or normal. Pressed is
  // tested before hover, so it wins when both are set, the reverse of the order used for toggles.
  if (!active) {
    if (state & NK_WIDGET_STATE_ACTIVED) {
      background = &style->pressed;
      text.text = style->text_pressed;
    } else if (state & NK_WIDGET_STATE_HOVER) {
      background = &style->hover;
      text.text = style->text_hover;
    } else {
      background = &style->normal;
      text.text = style->text_normal;
    }
  } else {
    if (state & NK_WIDGET_STATE_ACTIVED) {
      background = &style->pressed_active;
      text.text = style->text_pressed_active;
    } else if (state & NK_WIDGET_STATE_HOVER) {
      background = &style->hover_active;
      text.text = style->text_hover_active;
    } else {
      background = &style->normal_active;
      text.text = style->text_normal_active;
    }
  }
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(out, *bounds, &background->data.image, nk_white);
    // Over an image the text gets a transparent background, as there is no single colour behind it
    // to match. A plain fill hands its own colour to the text instead.
    text.background = nk_rgba(0, 0, 0, 0);
  } else {
    nk_fill_rect(out, *bounds, style->rounding, background->data.color);
    text.background = background->data.color;
  }
  // Drawn after the background, which would otherwise cover it.
  if (icon && img) nk_draw_image(out, *icon, img, nk_white);
  nk_widget_text(out, *bounds, string, len, &text, align, font);
}

static int nk_do_selectable(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                            const char* str, int len, nk_flags align, int* value, const struct nk_image* img,
                            const struct nk_style_selectable* style, const struct nk_input* in,
                            const struct nk_user_font* font) {
  // An empty string counts as nothing to select: it returns 0 without drawing, even when an image
  // is given.
  if (!state || !out || !str || !len || !value || !style || !nk_font_usable(font)) return 0;
  int old_value = *value;
  struct nk_rect touch = bounds;
  touch.x -= style->touch_padding.x;
  touch.y -= style->touch_padding.y;
  touch.w += 2 * style->touch_padding.x;
  touch.h += 2 * style->touch_padding.y;
  // Flipped before drawing, so the row appears in its new look at once. The result of the negation
  // is 0 or 1, whatever nonzero value was there.
  if (nk_button_behavior(state, touch, in, NK_BUTTON_DEFAULT)) *value = !*value;

  struct nk_rect icon;
  // Set only when there is an image; without one a null pointer is passed below, so the unset
  // rectangle is not read.
  if (img) icon = nk_widget_icon_rect(bounds, style->padding, style->image_padding, align);
  if (style->draw_begin) style->draw_begin(out, style->userdata);
  nk_draw_selectable(out, *state, style, *value, &bounds, img ? &icon : 0, img, str, len, align, font);
  if (style->draw_end) style->draw_end(out, style->userdata);
  // Reports a change, not the selection itself: deselecting also returns 1.
  return old_value != *value;
}

// Shared by the text and image forms; a null img means a row without an icon. Returns 0 both when
// nothing was drawn and when nothing changed, so the caller reads the selection from value.
static int nk_selectable_site(struct nk_context* ctx, const struct nk_image* img, const char* str, int len,
                              nk_flags align, int* value) {
  if (!ctx || !value || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  struct nk_rect bounds;
  enum nk_widget_layout_states state = nk_widget(&bounds, ctx);
  if (!state) return 0;
  // As for toggles, a widget that is partly out of view or read-only is drawn without input and so
  // keeps its value.
  const struct nk_input* in =
      (state == NK_WIDGET_VALID && !(win->layout->flags & NK_WINDOW_ROM)) ? &ctx->input : 0;
  return nk_do_selectable(&ctx->last_widget_state, &win->buffer, bounds, str, len, align, value, img,
                          &ctx->style.selectable, in, ctx->style.font);
}

int nk_selectable_text(struct nk_context* ctx, const char* str, int len, nk_flags align, int* value) {
  return nk_selectable_site(ctx, 0, str, len, align, value);
}
int nk_selectable_label(struct nk_context* ctx, const char* str, nk_flags align, int* value) {
  return nk_selectable_text(ctx, str, nk_strlen(str), align, value);
}
// The image arrives by value and is passed on as the address of the parameter, which is valid only
// for the length of this call.
int nk_selectable_image_text(struct nk_context* ctx, struct nk_image img, const char* str, int len,
                             nk_flags align, int* value) {
  return nk_selectable_site(ctx, &img, str, len, align, value);
}
int nk_selectable_image_label(struct nk_context* ctx, struct nk_image img, const char* str, nk_flags align,
                              int* value) {
  return nk_selectable_image_text(ctx, img, str, nk_strlen(str), align, value);
}
// The select forms work on their own copy of value and return it after the click, dropping the
// change flag. If nothing could be drawn, the caller gets back the value it passed.
int nk_select_text(struct nk_context* ctx, const char* str, int len, nk_flags align, int value) {
  nk_selectable_text(ctx, str, len, align, &value);
  return value;
}
int nk_select_label(struct nk_context* ctx, const char* str, nk_flags align, int value) {
  nk_selectable_label(ctx, str, align, &value);
  return value;
}
// To notice a change, the caller has to compare the result with the value it passed in.
int nk_select_image_text(struct nk_context* ctx, struct nk_image img, const char* str, int len,
                         nk_flags align, int value) {
  nk_selectable_image_text(ctx, img, str, len, align, &value);
  return value;
}
int nk_select_image_label(struct nk_context* ctx, struct nk_image img, const char* str, nk_flags align,
                          int value) {
  nk_selectable_image_label(ctx, img, str, align, &value);
  return value;
}
