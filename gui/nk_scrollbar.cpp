// Scrollbars for touch: the body drags the content, the cursor and the
// empty track have widened hit areas, holding on the track pages by a
// quarter of the bar per frame, and the wheel scrolls the panel that owns it.
#include "gui/nk_internal.h"

// A hit area a finger can find: widened across the bar by half its size.
static struct nk_rect nk_touch_area(struct nk_rect r, enum nk_orientation o) {
  // The edge moves first because it needs the old size, which the next line changes. A bar 16 wide
  // at x 100 becomes 24 wide at x 96, so the extra is split evenly between both sides.
  if (o == NK_VERTICAL) {
    r.x -= r.w / 4;
    r.w += r.w / 2;
  } else {
    r.y -= r.h / 4;
    r.h += r.h / 2;
  }
  return r;
}

// Turns one frame of input into a new offset and widget state, and draws nothing. The callers pass
// a target larger than the track, which keeps the divisors based on target minus track above zero.
// At most one kind of input moves the offset per call: a drag first, then paging back, paging
// forward, and last the wheel and the start and end keys.
float nk_scrollbar_behavior(nk_flags* state, struct nk_input* in, int has_scrolling,
                            const struct nk_rect* body, const struct nk_rect* scroll,
                            const struct nk_rect* cursor, const struct nk_rect* empty0,
                            const struct nk_rect* empty1, float scroll_offset, float target,
                            float scroll_step, enum nk_orientation o) {
  if (!state || !body || !scroll || !cursor || !empty0 || !empty1) return scroll_offset;
  // The reset comes before the input test, so a bar without input is still drawn with a fresh
  // state and not with the last one.
  nk_widget_state_reset(state);
  if (!in) return scroll_offset;

  // Only the hit tests use the widened copies; the rectangles the caller draws keep their size.
  struct nk_rect wcursor = nk_touch_area(*cursor, o);
  struct nk_rect wempty0 = nk_touch_area(*empty0, o);
  struct nk_rect wempty1 = nk_touch_area(*empty1, o);

  struct nk_mouse_button* left = &in->mouse.buttons[NK_BUTTON_LEFT];
  int left_down = left->down;
  // Both tests use the place where the press began and not where the mouse is now, so a drag goes
  // on after the pointer leaves the bar.
  int cursor_press = left->down == 1 && nk_point_in(left->clicked_pos, wcursor);
  int body_press = left->down == 1 && nk_point_in(left->clicked_pos, *body);
  if (nk_point_in(in->mouse.pos, *scroll)) *state = NK_WIDGET_STATE_HOVERED;

  float wheel = o == NK_VERTICAL ? in->mouse.scroll_delta.y : in->mouse.scroll_delta.x;
  nk_flags ws = 0;
  if (left_down && (cursor_press || body_press)) {
    *state = NK_WIDGET_STATE_ACTIVE;
    if (o == NK_VERTICAL) {
      // The content follows the finger on a body drag.
      float d = body_press ? -in->mouse.delta.y : in->mouse.delta.y;
      // One pixel of movement counts for target / track units. With a track of 100 and a target of
      // 400, moving 5 pixels shifts the offset by 20, and a cursor a quarter of the track high
      // then keeps pace with the mouse.
      float delta = (d / scroll->h) * target;
      // The last valid offset is the one where the end of the content meets the end of the track:
      // 300 for a target of 400 and a track of 100.
      scroll_offset = NK_CLAMP(0, scroll_offset + delta, target - scroll->h);
      float cursor_y = scroll->y + ((scroll->h - cursor->h) * scroll_offset) / (target - scroll->h);
      // Moves the stored press point to the middle of the cursor's new place. Without it the
      // cursor would slide away from the press point and the cursor drag would end by itself. Only
      // y is changed, so x still tells a press in the body from one on the bar.
      left->clicked_pos.y = cursor_y + cursor->h / 2.0f;
    } else {
      float d = in->mouse.delta.x;
      float delta = (d / scroll->w) * target;
      scroll_offset = NK_CLAMP(0, scroll_offset + delta, target - scroll->w);
      float cursor_x = scroll->x + (scroll->w * scroll_offset) / target;
      // Same as in the vertical case, but along x: the press point travels with the cursor so that
      // the next frame still finds it there.
      left->clicked_pos.x = cursor_x + cursor->w / 2.0f;
    }
  } else if ((o == NK_VERTICAL && has_scrolling && nk_input_is_key_pressed(in, NK_KEY_SCROLL_UP)) ||
             nk_button_behavior(&ws, wempty0, in, NK_BUTTON_REPEATER)) {
    // A vertical bar moves by a quarter of its track and a horizontal one by its whole length. On
    // a 200 high track an offset of 30 would go to -20 and is held at 0.
    if (o == NK_VERTICAL)
      scroll_offset = NK_MAX(scroll_offset - scroll->h / 4, 0);
    else
      scroll_offset = NK_MAX(scroll_offset - scroll->w, 0);
  } else if ((o == NK_VERTICAL && has_scrolling && nk_input_is_key_pressed(in, NK_KEY_SCROLL_DOWN)) ||
             nk_button_behavior(&ws, wempty1, in, NK_BUTTON_REPEATER)) {
    // Mirrors the step back, capped at the last valid offset: with a target of 800 and a track of
    // 200, an offset of 580 would go to 630 and stops at 600.
    if (o == NK_VERTICAL)
      scroll_offset = NK_MIN(scroll_offset + scroll->h / 4, target - scroll->h);
    else
      scroll_offset = NK_MIN(scroll_offset + scroll->w, target - scroll->w);
  } else if (has_scrolling) {
    // The wheel compared with itself is false only for NaN, which would otherwise get into the
    // offset and stay there.
    if (wheel != 0 && wheel == wheel) {
      // A positive wheel value moves towards the start: with a step of 20, a wheel of 2 takes an
      // offset of 100 to 60. The two clamps after it keep the result in range.
      scroll_offset = scroll_offset - wheel * scroll_step;
      scroll_offset = NK_MIN(scroll_offset, target - (o == NK_VERTICAL ? scroll->h : scroll->w));
      scroll_offset = NK_MAX(scroll_offset, 0);
    } else if (o == NK_VERTICAL && nk_input_is_key_pressed(in, NK_KEY_SCROLL_START)) {
      scroll_offset = 0;
    } else if (o == NK_VERTICAL && nk_input_is_key_pressed(in, NK_KEY_SCROLL_END)) {
      scroll_offset = target - scroll->h;
    }
  }
  if ((*state & NK_WIDGET_STATE_HOVER) && !nk_input_is_mouse_prev_hovering_rect(in, *scroll))
    *state |= NK_WIDGET_STATE_ENTERED;
  else if (nk_input_is_mouse_prev_hovering_rect(in, *scroll))
    *state |= NK_WIDGET_STATE_LEFT;
  return scroll_offset;
}

static void nk_draw_scroll_item(struct nk_command_buffer* out, const struct nk_style_item* item,
                                const struct nk_rect* r, float rounding, float border,
                                struct nk_color border_color) {
  // An image item is drawn without a border or rounding; those apply to the colour case only.
  if (item->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(out, *r, &item->data.image, nk_white);
  } else {
    nk_fill_rect(out, *r, rounding, item->data.color);
    nk_stroke_rect(out, *r, rounding, border, border_color);
  }
}

// Here bounds is the track and scroll is the cursor on it. The track is drawn first so that the
// cursor lies on top.
void nk_draw_scrollbar(struct nk_command_buffer* out, nk_flags state, const struct nk_style_scrollbar* style,
                       const struct nk_rect* bounds, const struct nk_rect* scroll) {
  if (!out || !style || !bounds || !scroll) return;
  const struct nk_style_item *background, *cursor;
  // The active look is tested before the hover look, so it wins when both bits are set.
  if (state & NK_WIDGET_STATE_ACTIVED) {
    background = &style->active;
    cursor = &style->cursor_active;
  } else if (state & NK_WIDGET_STATE_HOVER) {
    background = &style->hover;
    cursor = &style->cursor_hover;
  } else {
    background = &style->normal;
    cursor = &style->cursor_normal;
  }
  nk_draw_scroll_item(out, background, bounds, style->rounding, style->border, style->border_color);
  nk_draw_scroll_item(out, cursor, scroll, style->rounding_cursor, style->border_cursor,
                      style->cursor_border_color);
}

static void nk_scrollbar_draw(struct nk_command_buffer* out, nk_flags state,
                              const struct nk_style_scrollbar* style, const struct nk_rect* scroll,
                              const struct nk_rect* cursor) {
  // Either hook may be null. They enclose the drawing of the track and cursor, while the end
  // buttons are drawn earlier, outside them.
  if (style->draw_begin) style->draw_begin(out, style->userdata);
  nk_draw_scrollbar(out, state, style, scroll, cursor);
  if (style->draw_end) style->draw_end(out, style->userdata);
}

// The decrement and increment buttons at the two ends of the track: the
// offset moved by inc for each one pressed.
static float nk_scrollbar_buttons(struct nk_command_buffer* out, struct nk_rect dec, struct nk_rect inc,
                                  float offset, float step, const struct nk_style_scrollbar* style,
                                  struct nk_input* in, const struct nk_user_font* font) {
  // The buttons write to a local state, so pressing one doesn't change the state of the bar
  // itself. The offset returned may lie outside the range; both callers clamp it afterwards.
  nk_flags ws = 0;
  if (nk_do_button_symbol(&ws, out, dec, style->dec_symbol, NK_BUTTON_REPEATER, &style->dec_button, in, font))
    offset -= step;
  if (nk_do_button_symbol(&ws, out, inc, style->inc_symbol, NK_BUTTON_REPEATER, &style->inc_button, in, font))
    offset += step;
  return offset;
}

// Lays out the track and cursor, lets nk_scrollbar_behavior move the offset, then draws the
// result. The caller has to store the returned offset and pass it in again next frame, as nothing
// is kept here.
float nk_do_scrollbarv(nk_flags* state, struct nk_command_buffer* out, struct nk_rect body,
                       struct nk_rect scroll, int has_scrolling, float offset, float target, float step,
                       float button_pixel_inc, const struct nk_style_scrollbar* style,
                       const struct nk_style* whole_style, struct nk_input* in,
                       const struct nk_user_font* font) {
  if (!out || !style || !state) return 0;
  scroll.w = NK_MAX(scroll.w, 1);
  scroll.h = NK_MAX(scroll.h, 0);
  // Content that fits needs no bar, so nothing is drawn and the offset goes back to 0. Past this
  // line target exceeds the track height, which cursor_span below depends on.
  if (target <= scroll.h) return 0;

  if (style->show_buttons) {
    // The buttons are squares as wide as the bar. A bar at y 0 that is 16 wide and 200 high has
    // its second button at y 184, and the track that remains starts at 16 and is 168 high.
    struct nk_rect dec = nk_rect_make(scroll.x, scroll.y, scroll.w, scroll.w);
    struct nk_rect inc = dec;
    inc.y = scroll.y + scroll.h - inc.h;
    offset = nk_scrollbar_buttons(out, dec, inc, offset, NK_MIN(step, button_pixel_inc), style, in, font);
    // The track shrinks only after both buttons were placed, since their positions come from the
    // full height.
    scroll.y += scroll.w;
    scroll.h = NK_MAX(scroll.h - 2 * scroll.w, 0);
  }

  float scroll_step = NK_MIN(step, scroll.h);
  // The offset is clamped after the track has its final height, because that height sets the upper
  // limit. This also catches an offset left over from longer content and one pushed out of range
  // by a button.
  float scroll_offset = NK_MIN(offset, target - scroll.h);
  scroll_offset = NK_MAX(scroll_offset, 0);

  struct nk_rect cursor;
  if (style->cursor_normal.type == NK_STYLE_ITEM_IMAGE) {
    // An image cursor keeps its image height; its width follows the track
    // width the window style asks for, relative to the track image.
    const struct nk_image* ci = &style->cursor_normal.data.image;
    float ratio = 1.0f;
    if (whole_style && style->normal.type == NK_STYLE_ITEM_IMAGE && style->normal.data.image.w != 0)
      ratio = whole_style->window.scrollbar_size.x / style->normal.data.image.w;
    cursor.h = ci->h;
    cursor.w = ci->w * ratio;
  } else {
    // The cursor covers the same share of the track as the track does of the content: 200 * 200 /
    // 800 gives 50, less border and padding. Very long content can bring this below zero, hence
    // the floor.
    cursor.h = NK_MAX(scroll.h * scroll.h / target - (2 * style->border + 2 * style->padding.y), 0);
    cursor.w = scroll.w - (2 * style->border + 2 * style->padding.x);
  }
  cursor.x = scroll.x + style->border + style->padding.x;
  float cursor_span = target - scroll.h;
  // Spreads the offset over the free part of the track. With a track of 200, a cursor of 50 and a
  // target of 800, an offset of 300 out of 600 puts it 75 down, before the border and padding are
  // added.
  cursor.y = scroll.y + (scroll.h - cursor.h) * scroll_offset / cursor_span + style->border_cursor +
             style->padding.y;

  // The empty track on both sides of the cursor is what pages when held. The floors keep either
  // part from getting a negative height.
  struct nk_rect before = nk_rect_make(scroll.x, scroll.y, scroll.w, NK_MAX(cursor.y - scroll.y, 0));
  struct nk_rect after = nk_rect_make(scroll.x, cursor.y + cursor.h, scroll.w,
                                      NK_MAX((scroll.y + scroll.h) - (cursor.y + cursor.h), 0));

  scroll_offset = nk_scrollbar_behavior(state, in, has_scrolling, &body, &scroll, &cursor, &before, &after,
                                        scroll_offset, target, scroll_step, NK_VERTICAL);
  // The position is worked out again from the new offset, or the cursor would be drawn one frame
  // behind the input.
  cursor.y = scroll.y + (scroll.h - cursor.h) * scroll_offset / cursor_span + style->border_cursor +
             style->padding.y;
  nk_scrollbar_draw(out, *state, style, &scroll, &cursor);
  return scroll_offset;
}

// Follows the same order as the vertical bar, but has no special sizing for an image cursor.
float nk_do_scrollbarh(nk_flags* state, struct nk_command_buffer* out, struct nk_rect body,
                       struct nk_rect scroll, int has_scrolling, float offset, float target, float step,
                       float button_pixel_inc, const struct nk_style_scrollbar* style, struct nk_input* in,
                       const struct nk_user_font* font) {
  if (!out || !style || !state) return 0;
  scroll.h = NK_MAX(scroll.h, 1);
  // The bar is at least long enough for its two square end buttons.
  scroll.w = NK_MAX(scroll.w, 2 * scroll.h);
  if (target <= scroll.w) return 0;

  if (style->show_buttons) {
    struct nk_rect dec = nk_rect_make(scroll.x, scroll.y, scroll.h, scroll.h);
    struct nk_rect inc = dec;
    inc.x = scroll.x + scroll.w - inc.w;
    offset = nk_scrollbar_buttons(out, dec, inc, offset, NK_MIN(step, button_pixel_inc), style, in, font);
    scroll.x += scroll.h;
    scroll.w -= 2 * scroll.h;
  }

  float scroll_step = NK_MIN(step, scroll.w);
  float scroll_offset = NK_MIN(offset, target - scroll.w);
  scroll_offset = NK_MAX(scroll_offset, 0);

  struct nk_rect cursor;
  // The width is the visible share of the content, and the next line scales the offset by that
  // same ratio. With a track of 200 and a target of 800, an offset of 600 starts the cursor at
  // 150, and its 50 pixels reach the end of the track.
  cursor.w = scroll.w * scroll.w / target - (2 * style->border + 2 * style->padding.x);
  cursor.x = scroll.x + scroll.w * scroll_offset / target + style->border + style->padding.x;
  cursor.h = scroll.h - (2 * style->border + 2 * style->padding.y);
  cursor.y = scroll.y + style->border + style->padding.y;

  struct nk_rect before = nk_rect_make(scroll.x, scroll.y, cursor.x - scroll.x, scroll.h);
  struct nk_rect after =
      nk_rect_make(cursor.x + cursor.w, scroll.y, (scroll.x + scroll.w) - (cursor.x + cursor.w), scroll.h);

  scroll_offset = nk_scrollbar_behavior(state, in, has_scrolling, &body, &scroll, &cursor, &before, &after,
                                        scroll_offset, target, scroll_step, NK_HORIZONTAL);
  cursor.x = scroll.x + scroll.w * scroll_offset / target;
  nk_scrollbar_draw(out, *state, style, &scroll, &cursor);
  return scroll_offset;
}
