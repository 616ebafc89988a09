// Sliders that drag from a press anywhere on their track, in whole steps;
// progress bars.
#include <math.h>

#include "gui/nk_internal.h"

// Handles the buttons, the drag and the drawing in one pass and returns the new value, clamped to
// the limits even without input. A null input skips the drag and hover tests, leaving the slider
// drawn but not draggable.
static float nk_do_slider(nk_flags* state, struct nk_command_buffer* out, struct nk_rect bounds,
                          float min_value, float value, float max_value, float step,
                          const struct nk_style_slider* style, struct nk_input* in,
                          const struct nk_user_font* font) {
  struct nk_rect slider;
  slider.x = bounds.x + style->padding.x;
  slider.y = bounds.y + style->padding.y;
  // Taking the larger value first keeps the height from going negative: a height of 10 with a
  // padding of 8 gives 16 - 16 = 0.
  slider.h = NK_MAX(bounds.h, 2 * style->padding.y) - 2 * style->padding.y;
  // The width keeps room for at least one cursor, since a cursor's width is taken off again
  // further down.
  slider.w = NK_MAX(bounds.w, 2 * style->padding.x + style->cursor_size.x) - 2 * style->padding.x;
  float v = value;

  if (style->show_buttons) {
    nk_flags ws = 0;
    // The buttons are squares of the slider's height. With a height of 20 and a spacing of 4, the
    // two take 48 pixels off the track.
    struct nk_rect button = nk_rect_make(slider.x, slider.y, slider.h, slider.h);
    if (nk_do_button_symbol(&ws, out, button, style->dec_symbol, NK_BUTTON_DEFAULT, &style->dec_button, in,
                            font))
      v -= step;
    button.x = slider.x + slider.w - button.w;
    if (nk_do_button_symbol(&ws, out, button, style->inc_symbol, NK_BUTTON_DEFAULT, &style->inc_button, in,
                            font))
      v += step;
    slider.x += button.w + style->spacing.x;
    slider.w -= 2 * button.w + 2 * style->spacing.x;
  }
  // Half a cursor free at each end.
  slider.x += style->cursor_size.x * 0.5f;
  slider.w -= style->cursor_size.x;

  // The limits may come in either order. The clamp follows the buttons, so a press at the end of
  // the range can't push the value beyond it.
  float smax = NK_MAX(min_value, max_value);
  float smin = NK_MIN(min_value, max_value);
  v = NK_MIN(v, smax);
  v = NK_MAX(v, smin);
  float steps = (smax - smin) / step;
  // The width in pixels of one step. A range of 0 to 10 in steps of 0.5 has 20 steps, so a 200
  // pixel track gives each one 10 pixels, and a value of 3 sits 60 pixels in.
  float pixel_step = slider.w / steps;
  float cursor_x = slider.x + pixel_step * (v - smin) / step;
  // The cursor is centred on its value and on the track's height, so it can stick out beyond the
  // track; this is why a press is tested against both rectangles.
  struct nk_rect visual = nk_rect_make(cursor_x - style->cursor_size.x * 0.5f,
                                       slider.y + slider.h * 0.5f - style->cursor_size.y * 0.5f,
                                       style->cursor_size.x, style->cursor_size.y);

  nk_widget_state_reset(state);
  if (in) {
    struct nk_mouse_button* left = &in->mouse.buttons[NK_BUTTON_LEFT];
    int in_cursor = left->down == 1 && nk_point_in(left->clicked_pos, visual);
    int in_track = left->down == 1 && nk_point_in(left->clicked_pos, slider);
    if (left->down && (in_cursor || in_track)) {
      *state = NK_WIDGET_STATE_ACTIVE;
      // The distance from the pointer to the middle of the cursor, negative when the pointer is on
      // the left.
      float d = in->mouse.pos.x - (visual.x + style->cursor_size.x * 0.5f);
      float dist = fabsf(d);
      if (dist >= pixel_step) {
        // Only whole steps count. With 10 pixels to a step and the pointer 27 to the right, the
        // value moves by 2 steps, and the other 7 pixels wait until the pointer has gone far
        // enough for a third.
        float n = nk_trunc(dist / pixel_step);
        v = d > 0 ? v + step * n : v - step * n;
        v = NK_CLAMP(smin, v, smax);
        cursor_x = slider.x + pixel_step * (v - smin) / step;
        // The press point follows the cursor. A press on a part of the cursor that lies above or
        // below the track would otherwise miss it on the next frame and end the drag.
        left->clicked_pos.x = cursor_x;
      }
    }
    if (nk_input_is_mouse_hovering_rect(in, slider)) *state = NK_WIDGET_STATE_HOVERED;
    if ((*state & NK_WIDGET_STATE_HOVER) && !nk_input_is_mouse_prev_hovering_rect(in, slider))
      *state |= NK_WIDGET_STATE_ENTERED;
    else if (nk_input_is_mouse_prev_hovering_rect(in, slider))
      *state |= NK_WIDGET_STATE_LEFT;
  }

  if (style->draw_begin) style->draw_begin(out, style->userdata);
  const struct nk_style_item *background, *cursor;
  struct nk_color bar_color;
  if (*state & NK_WIDGET_STATE_ACTIVED) {
    background = &style->active;
    bar_color = style->bar_active;
    cursor = &style->cursor_active;
  } else if (*state & NK_WIDGET_STATE_HOVER) {
    background = &style->hover;
    bar_color = style->bar_hover;
    cursor = &style->cursor_hover;
  } else {
    background = &style->normal;
    bar_color = style->bar_normal;
    cursor = &style->cursor_normal;
  }
  // An image background stands for the whole track, so the bar and its filled part are drawn only
  // with a colour background.
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(out, slider, &background->data.image, nk_white);
  } else {
    nk_fill_rect(out, slider, style->rounding, background->data.color);
    nk_stroke_rect(out, slider, style->rounding, style->border, style->border_color);
    struct nk_rect bar =
        nk_rect_make(slider.x, (slider.y + slider.h / 2) - slider.h / 12, slider.w, slider.h / 6);
    // The filled part ends at the middle of the cursor, which is drawn later and covers its end.
    struct nk_rect fill = nk_rect_make(bar.x, bar.y, cursor_x - bar.x, bar.h);
    nk_fill_rect(out, bar, style->rounding, bar_color);
    nk_fill_rect(out, fill, style->rounding, style->bar_filled);
  }
  // Built from cursor_x again, because a drag may have moved it since visual was worked out.
  struct nk_rect c = nk_rect_make(cursor_x - style->cursor_size.x * 0.5f, visual.y, style->cursor_size.x,
                                  style->cursor_size.y);
  if (cursor->type == NK_STYLE_ITEM_IMAGE)
    nk_draw_image(out, c, &cursor->data.image, nk_white);
  else
    nk_fill_circle(out, c, cursor->data.color);
  if (style->draw_end) style->draw_end(out, style->userdata);
  return v;
}

// Returns whether the value changed, which includes a change by the clamp alone: 12 in a range of
// 0 to 10 becomes 10 and returns 1. When no widget can be placed, the value stays as it is and the
// result is 0.
int nk_slider_float(struct nk_context* ctx, float min_value, float* value, float max_value,
                    float value_step) {
  if (!ctx || !ctx->current || !ctx->current->layout || !value) return 0;
  struct nk_window* win = ctx->current;
  struct nk_rect bounds;
  enum nk_widget_layout_states state = nk_widget(&bounds, ctx);
  if (!state) return 0;
  // A read-only widget or window gets no input, so the mouse can't move it, though its value is
  // still clamped.
  struct nk_input* in = (state == NK_WIDGET_ROM || (win->layout->flags & NK_WINDOW_ROM)) ? 0 : &ctx->input;
  float old_value = *value;
  *value = nk_do_slider(&ctx->last_widget_state, &win->buffer, bounds, min_value, old_value, max_value,
                        value_step, &ctx->style.slider, in, ctx->style.font);
  return old_value > *value || old_value < *value;
}

// Takes and returns the value itself, for callers that don't need to know whether it changed.
float nk_slide_float(struct nk_context* ctx, float min, float val, float max, float step) {
  nk_slider_float(ctx, min, &val, max, step);
  return val;
}

// Works on a float copy and writes it back whether or not anything changed. Whole numbers pass
// through a float exactly up to 16777216.
int nk_slider_int(struct nk_context* ctx, int min, int* val, int max, int step) {
  if (!val) return 0;
  float value = (float)*val;
  int ret = nk_slider_float(ctx, (float)min, &value, (float)max, (float)step);
  *val = nk_ftoi(value);
  return ret;
}

// The integer form that returns the value; the change flag is dropped, so a caller who needs it
// must compare.
int nk_slide_int(struct nk_context* ctx, int min, int val, int max, int step) {
  float value = (float)val;
  nk_slider_float(ctx, (float)min, &value, (float)max, (float)step);
  return nk_ftoi(value);
}

static void nk_draw_progress_item(struct nk_command_buffer* out, const struct nk_style_item* item,
                                  struct nk_rect r, const struct nk_style_progress* style) {
  if (item->type != NK_STYLE_ITEM_COLOR) {
    nk_draw_image(out, r, &item->data.image, nk_white);
  } else {
    nk_fill_rect(out, r, style->rounding, item->data.color);
    nk_stroke_rect(out, r, style->rounding, style->border, style->border_color);
  }
}

// Converting a float that doesn't fit the integer type is undefined, so both ends are cut off
// before the cast.
static nk_size nk_float_to_size(float v) {
  // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
  if (!(v > 0.0f)) return 0;
  // This can be reached with valid input: the largest 64-bit maximum rounds up to exactly this
  // value as a float, so a full bar must return the largest size here.
  if (v >= 18446744073709551616.0f) return ~(nk_size)0;
  return (nk_size)v;
}

// Places the bar, lets a press set the value if it is modifiable, then draws it and stores the
// result.
int nk_progress(struct nk_context* ctx, nk_size* cur, nk_size max, int modifiable) {
  if (!ctx || !ctx->current || !ctx->current->layout || !cur) return 0;
  struct nk_window* win = ctx->current;
  const struct nk_style_progress* style = &ctx->style.progress;
  struct nk_rect bounds;
  enum nk_widget_layout_states state = nk_widget(&bounds, ctx);
  if (!state) return 0;
  struct nk_input* in = (state == NK_WIDGET_ROM || (win->layout->flags & NK_WINDOW_ROM)) ? 0 : &ctx->input;
  nk_flags* ws = &ctx->last_widget_state;
  float pb = style->padding.x + style->border, pby = style->padding.y + style->border;
  // The fill area is the widget less padding and border on each side, never negative. It is also
  // the area a press must start in.
  struct nk_rect cursor = nk_rect_make(bounds.x + pb, bounds.y + pby, NK_MAX(bounds.w, 2 * pb) - 2 * pb,
                                       NK_MAX(bounds.h, 2 * pby) - 2 * pby);
  nk_size old = *cur;
  // A value above max is lowered even when the bar can't be modified.
  nk_size v = NK_MIN(old, max);
  nk_widget_state_reset(ws);
  if (modifiable && in) {
    struct nk_mouse_button* left = &in->mouse.buttons[NK_BUTTON_LEFT];
    int pressed = left->down == 1 && nk_point_in(left->clicked_pos, cursor);
    if (nk_input_is_mouse_hovering_rect(in, bounds)) *ws = NK_WIDGET_STATE_HOVERED;
    if (left->down && pressed) {
      left->clicked_pos.x = cursor.x + cursor.w / 2.0f;
      // The pointer's place along the fill area sets the value directly: 50 pixels into 200 is
      // 0.25, which gives 20 for a max of 80. A pointer to the left counts as 0, and the next line
      // caps one to the right at max.
      float ratio = NK_MAX(0, in->mouse.pos.x - cursor.x) / cursor.w;
      float f = NK_MIN(ratio * (float)max, (float)max);
      v = nk_float_to_size(f);
      *ws |= NK_WIDGET_STATE_ACTIVE;
    }
    if ((*ws & NK_WIDGET_STATE_HOVER) && !nk_input_is_mouse_prev_hovering_rect(in, bounds))
      *ws |= NK_WIDGET_STATE_ENTERED;
    else if (nk_input_is_mouse_prev_hovering_rect(in, bounds))
      *ws |= NK_WIDGET_STATE_LEFT;
  }

  if (style->draw_begin) style->draw_begin(&win->buffer, style->userdata);
  const struct nk_style_item *background, *cur_item;
  if (*ws & NK_WIDGET_STATE_ACTIVED) {
    background = &style->active;
    cur_item = &style->cursor_active;
  } else if (*ws & NK_WIDGET_STATE_HOVER) {
    background = &style->hover;
    cur_item = &style->cursor_hover;
  } else {
    background = &style->normal;
    cur_item = &style->cursor_normal;
  }
  nk_draw_progress_item(&win->buffer, background, bounds, style);
  struct nk_rect filled = cursor;
  filled.w = cursor.w * ((float)old / (float)max);
  nk_draw_progress_item(&win->buffer, cur_item, filled, style);
  if (style->draw_end) style->draw_end(&win->buffer, style->userdata);

  *cur = v;
  // Also true when only the cap at max changed the value.
  return v != old;
}

// Works on its own copy of the value and returns it, unchanged if the bar couldn't be placed.
nk_size nk_prog(struct nk_context* ctx, nk_size cur, nk_size max, int modifiable) {
  nk_progress(ctx, &cur, max, modifiable);
  return cur;
}
