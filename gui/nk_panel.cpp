// Panels: begin (padding, border, scrollbar room, header, background, clip)
// and end (scrollbars with wheel ownership, border, scaler, finishing the
// window's records and ageing per-window widget state).
#include "gui/nk_internal.h"

// In seconds: compared with a timer that grows by delta_time_seconds.
#define NK_SCROLLBAR_HIDING_TIMEOUT 4.0f

// Panel types are bit values, so one mask can test for a whole group of them.
int nk_panel_is_sub(enum nk_panel_type type) { return ((unsigned)type & (unsigned)NK_PANEL_SET_SUB) ? 1 : 0; }
int nk_panel_is_nonblock(enum nk_panel_type type) {
  return ((unsigned)type & (unsigned)NK_PANEL_SET_NONBLOCK) ? 1 : 0;
}

// Plain windows, and types without a case of their own, take the general window padding.
// nk_panel_begin and nk_panel_end both call this with the same type, so the inset and the strips
// drawn around it agree.
struct nk_vec2 nk_panel_get_padding(const struct nk_style* style, enum nk_panel_type type) {
  if (!style) return nk_v2(0, 0);
  switch (type) {
    case NK_PANEL_GROUP: return style->window.group_padding;
    case NK_PANEL_POPUP: return style->window.popup_padding;
    case NK_PANEL_CONTEXTUAL: return style->window.contextual_padding;
    case NK_PANEL_COMBO: return style->window.combo_padding;
    case NK_PANEL_MENU: return style->window.menu_padding;
    case NK_PANEL_TOOLTIP: return style->window.tooltip_padding;
    default: return style->window.padding;
  }
}

// Without the border flag the width is 0, whatever the style says.
float nk_panel_get_border(const struct nk_style* style, nk_flags flags, enum nk_panel_type type) {
  if (!style || !(flags & NK_WINDOW_BORDER)) return 0;
  switch (type) {
    case NK_PANEL_GROUP: return style->window.group_border;
    case NK_PANEL_POPUP: return style->window.popup_border;
    case NK_PANEL_CONTEXTUAL: return style->window.contextual_border;
    case NK_PANEL_COMBO: return style->window.combo_border;
    case NK_PANEL_MENU: return style->window.menu_border;
    case NK_PANEL_TOOLTIP: return style->window.tooltip_border;
    default: return style->window.border;
  }
}

struct nk_color nk_panel_get_border_color(const struct nk_style* style, enum nk_panel_type type) {
  if (!style) return nk_color{0, 0, 0, 0};
  switch (type) {
    case NK_PANEL_GROUP: return style->window.group_border_color;
    case NK_PANEL_POPUP: return style->window.popup_border_color;
    case NK_PANEL_CONTEXTUAL: return style->window.contextual_border_color;
    case NK_PANEL_COMBO: return style->window.combo_border_color;
    case NK_PANEL_MENU: return style->window.menu_border_color;
    case NK_PANEL_TOOLTIP: return style->window.tooltip_border_color;
    default: return style->window.border_color;
  }
}

// A null title means no header even when the flags ask for one; an empty title still gets one.
int nk_panel_has_header(nk_flags flags, const char* title) {
  return title && (flags & (NK_WINDOW_CLOSABLE | NK_WINDOW_MINIMIZABLE | NK_WINDOW_TITLE)) != 0;
}

static void nk_draw_item(struct nk_command_buffer* out, struct nk_rect r, const struct nk_style_item* item) {
  if (item->type == NK_STYLE_ITEM_IMAGE)
    nk_draw_image(out, r, &item->data.image, nk_white);
  else
    nk_fill_rect(out, r, 0, item->data.color);
}

// Must run before the body and the clip are worked out, because it moves the top of the content
// down. The strip spans the full window width, while the layout bounds are already inset by the
// padding.
static void nk_panel_header(struct nk_context* ctx, struct nk_window* win, struct nk_panel* layout,
                            const char* title, const struct nk_input* in) {
  const struct nk_style* style = &ctx->style;
  const struct nk_user_font* font = style->font;
  const struct nk_style_window_header* hs = &style->window.header;
  float h = nk_header_height(style);
  struct nk_rect header = nk_rect_make(win->bounds.x, win->bounds.y, win->bounds.w, h);
  // The top moves down and the height shrinks by the same h, so the bottom edge stays put; at_y
  // follows so that the first row starts below the header.
  layout->bounds.y += h;
  layout->header_height = h;
  layout->bounds.h -= h;
  layout->at_y += h;

  const struct nk_style_item* background;
  struct nk_text_style text;
  // An active window keeps its active look even under the pointer. The hover test reads the
  // context's input directly, so it also works for a window that takes no input.
  if (ctx->active == win) {
    background = &hs->active;
    text.text = hs->label_active;
  } else if (nk_input_is_mouse_hovering_rect(&ctx->input, header)) {
    background = &hs->hover;
    text.text = hs->label_hover;
  } else {
    background = &hs->normal;
    text.text = hs->label_normal;
  }
  // Only the drawn strip and the buttons grow by this unit; the layout above has already used h.
  header.h += 1.0f;
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(&win->buffer, header, &background->data.image, nk_white);
    // An image has no single color to put behind the title, so the text background is cleared.
    nk_zero(&text.background, sizeof(text.background));
  } else {
    text.background = background->data.color;
    nk_fill_rect(&win->buffer, header, 0, background->data.color);
  }

  struct nk_rect button;
  button.y = header.y + hs->padding.y;
  // Square buttons: h 30 with padding.y 4 gives 31 - 8 = 23 for both sides.
  button.h = header.h - 2 * hs->padding.y;
  button.w = button.h;
  nk_flags ws = 0;
  // Each button cuts its share off the header rectangle, and whatever comes next uses the rest.
  // Right-aligned, with width 200, button 23, and padding and spacing 4, the close button sits at
  // 173 and leaves 169; the minimize button then sits at 146 and leaves 142.
  if (win->flags & NK_WINDOW_CLOSABLE) {
    if (hs->align == NK_HEADER_RIGHT) {
      button.x = (header.w + header.x) - (button.w + hs->padding.x);
      header.w -= button.w + hs->spacing.x + hs->padding.x;
    } else {
      button.x = header.x + hs->padding.x;
      header.x += button.w + hs->spacing.x + hs->padding.x;
    }
    // The button call comes first in the condition because it also draws. With the read-only test
    // in front, a read-only window would show no close button.
    if (nk_do_button_symbol(&ws, &win->buffer, button, hs->close_symbol, NK_BUTTON_DEFAULT, &hs->close_button,
                            in, font) &&
        !(win->flags & NK_WINDOW_ROM)) {
      // Set on the panel, not on the window; nk_panel_end carries it over. Dropping the minimized
      // bit means the window does not come back collapsed when it is shown again.
      layout->flags |= NK_WINDOW_HIDDEN;
      layout->flags &= ~(nk_flags)NK_WINDOW_MINIMIZED;
    }
  }
  if (win->flags & NK_WINDOW_MINIMIZABLE) {
    if (hs->align == NK_HEADER_RIGHT) {
      button.x = (header.w + header.x) - button.w;
      // The edge padding is taken here only when there is no close button, which would already
      // have used it.
      if (!(win->flags & NK_WINDOW_CLOSABLE)) {
        button.x -= hs->padding.x;
        header.w -= hs->padding.x;
      }
      header.w -= button.w + hs->spacing.x;
    } else {
      button.x = header.x;
      header.x += button.w + hs->spacing.x + hs->padding.x;
    }
    // Shows what a click will do, not the present state. The click flips the bit at once, so the
    // body is already left out or drawn in this same frame.
    enum nk_symbol_type sym =
        (layout->flags & NK_WINDOW_MINIMIZED) ? hs->maximize_symbol : hs->minimize_symbol;
    if (nk_do_button_symbol(&ws, &win->buffer, button, sym, NK_BUTTON_DEFAULT, &hs->minimize_button, in,
                            font) &&
        !(win->flags & NK_WINDOW_ROM))
      layout->flags ^= NK_WINDOW_MINIMIZED;
  }

  // Title; needs the font to measure (without one nothing is drawn).
  if (nk_font_usable(font)) {
    int len = nk_strlen(title);
    float t = font->width(font->userdata, font->height, title, len);
    struct nk_rect label;
    label.x = header.x + hs->padding.x + hs->label_padding.x;
    label.y = header.y + hs->label_padding.y;
    label.h = font->height + 2 * hs->label_padding.y;
    label.w = t + 2 * hs->spacing.x;
    // The title gets at most the room that is left: a text 60 wide with spacing 4 asks for 68, but
    // with 50 left it gets 50.
    label.w = NK_CLAMP(0, label.w, header.x + header.w - label.x);
    text.padding = nk_v2(0, 0);
    nk_widget_text(&win->buffer, label, title, len, &text, NK_TEXT_LEFT, font);
  }
}

// Expects the window to be current with a panel attached. Returns nonzero when the caller should
// add content; after 0 the window is hidden, closed or minimized, perhaps by a header button
// pressed in this very call.
int nk_panel_begin(struct nk_context* ctx, const char* title, enum nk_panel_type panel_type) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  struct nk_panel* layout = win->layout;
  nk_zero(layout, sizeof(*layout));  // every field not set below starts at 0
  if (win->flags & (NK_WINDOW_HIDDEN | NK_WINDOW_CLOSED)) {
    layout->type = panel_type;
    return 0;
  }
  const struct nk_style* style = &ctx->style;
  // Null input makes the drag below and the header buttons inert. Read-only windows still get the
  // input here and are tested separately at each use.
  struct nk_input* in = (win->flags & NK_WINDOW_NO_INPUT) ? 0 : &ctx->input;
  struct nk_vec2 scrollbar_size = style->window.scrollbar_size;
  struct nk_vec2 panel_padding = nk_panel_get_padding(style, panel_type);

  // Dragging the window by its header strip.
  if ((win->flags & NK_WINDOW_MOVABLE) && !(win->flags & NK_WINDOW_ROM) && in) {
    struct nk_rect header = win->bounds;
    // Without a header, the strip of top padding serves as the handle.
    header.h = nk_panel_has_header(win->flags, title) ? nk_header_height(style) : panel_padding.y;
    struct nk_mouse_button* left = &in->mouse.buttons[NK_BUTTON_LEFT];
    if (left->down == 1 && nk_point_in(left->clicked_pos, header)) {
      // The window moves before its bounds are copied into the layout, so this frame is already
      // drawn at the new place.
      win->bounds.x += in->mouse.delta.x;
      win->bounds.y += in->mouse.delta.y;
      // The stored click position travels with the window. Left where it was, it would soon lie
      // outside the moved strip, and the drag would stop while the button is still held.
      left->clicked_pos.x += in->mouse.delta.x;
      left->clicked_pos.y += in->mouse.delta.y;
      ctx->style.cursor_active = ctx->style.cursors[NK_CURSOR_MOVE];
    }
  }

  layout->type = panel_type;
  layout->flags = win->flags;
  layout->bounds = win->bounds;
  // Only the sides are inset here; the top padding is applied through row.height below. Without a
  // border, x 100 and width 200 with padding 8 give x 108 and width 184, and a scrollbar 10 wide
  // leaves 174.
  layout->bounds.x += panel_padding.x;
  layout->bounds.w -= 2 * panel_padding.x;
  if (win->flags & NK_WINDOW_BORDER) {
    layout->border = nk_panel_get_border(style, win->flags, panel_type);
    layout->bounds = nk_shrink(layout->bounds, layout->border);
  }
  layout->at_x = layout->bounds.x;
  layout->at_y = layout->bounds.y;
  nk_layout_reset_min_row_height(ctx);
  // Stands in for a row before the first one: rows start at at_y plus the last row height, so the
  // first lands one padding below the top.
  layout->row.height = panel_padding.y;
  // Every panel starts out able to scroll; a sub panel that claims the wheel when it ends clears
  // this for itself and all its parents.
  layout->has_scrolling = 1;
  // The bar's width is set aside whether or not a bar will be drawn, so the content width does not
  // change when the bar hides.
  if (!(win->flags & NK_WINDOW_NO_SCROLLBAR)) layout->bounds.w -= scrollbar_size.x;
  // The footer holds the horizontal scrollbar and the scaler, so a scalable window gets one even
  // without scrollbars. Non-blocking panels get none.
  if (!nk_panel_is_nonblock(panel_type)) {
    if (!(win->flags & NK_WINDOW_NO_SCROLLBAR) || (win->flags & NK_WINDOW_SCALABLE))
      layout->footer_height = scrollbar_size.y;
    layout->bounds.h -= layout->footer_height;
  }

  if (nk_panel_has_header(win->flags, title) && !(win->flags & NK_WINDOW_HIDDEN))
    nk_panel_header(ctx, win, layout, title, in);

  // Tests the panel's flags because the header may just have toggled the minimized bit. A dynamic
  // panel's height is known only at its end, so nk_panel_end paints the strips around its content.
  if (!(layout->flags & (NK_WINDOW_MINIMIZED | NK_WINDOW_DYNAMIC))) {
    struct nk_rect body = nk_rect_make(win->bounds.x, win->bounds.y + layout->header_height, win->bounds.w,
                                       win->bounds.h - layout->header_height);
    nk_draw_item(&win->buffer, body, &style->window.fixed_background);
  }

  struct nk_rect clip;
  // The overlap of the clip already in force and the content bounds, so a panel inside another
  // cannot draw outside the outer one.
  nk_unify(&clip, &win->buffer.clip, layout->bounds.x, layout->bounds.y, layout->bounds.x + layout->bounds.w,
           layout->bounds.y + layout->bounds.h);
  nk_push_scissor(&win->buffer, clip);
  layout->clip = clip;
  return !(layout->flags & NK_WINDOW_HIDDEN) && !(layout->flags & NK_WINDOW_MINIMIZED);
}

// Called from nk_panel_end once at_y includes the last row. Decides who owns the wheel, then runs
// both bars, which turn the stored offsets into new ones.
static void nk_panel_scrollbars(struct nk_context* ctx, struct nk_window* win, struct nk_panel* layout,
                                struct nk_input* in, struct nk_vec2 scrollbar_size,
                                struct nk_vec2 panel_padding) {
  const struct nk_style* style = &ctx->style;
  int has_scrolling;
  // A panel nested in others ends before they do, so it gets the first chance at the wheel. It can
  // claim it only if the outermost window is active and the pointer is inside its bounds.
  if (nk_panel_is_sub(layout->type)) {
    struct nk_window* root_window = win;
    struct nk_panel* root_panel = layout;
    while (root_panel->parent) root_panel = root_panel->parent;
    while (root_window->parent) root_window = root_window->parent;
    if (ctx->active == root_window && layout->has_scrolling && in &&
        nk_point_in(in->mouse.pos, layout->bounds) && nk_rects_overlap(layout->bounds, root_panel->clip)) {
      // The innermost panel under the pointer takes the wheel.
      for (struct nk_panel* p = layout; p; p = p->parent) p->has_scrolling = 0;
      has_scrolling = 1;
    } else {
      has_scrolling = 0;
    }
  } else {
    has_scrolling = (win == ctx->active) && layout->has_scrolling;
    win->scrolled =
        (in && (in->mouse.scroll_delta.y > 0 || in->mouse.scroll_delta.x > 0) && has_scrolling) ? 1 : 0;
  }

  nk_flags state = 0;
  {
    struct nk_rect scroll;
    // The bar sits to the right of the content, in the width that nk_panel_begin set aside, so the
    // side padding is added back.
    scroll.x = layout->bounds.x + layout->bounds.w + panel_padding.x + style->scrollv.padding.x;
    scroll.y = layout->bounds.y;
    scroll.w = scrollbar_size.x;
    scroll.h = layout->bounds.h;
    float offset = layout->offset_y ? (float)*layout->offset_y : 0.0f;
    // Full content height against the visible height: bounds.y 50 and at_y 650 give 600. With 300
    // visible, step is 30 and inc is 3.
    float target = nk_trunc(layout->at_y - scroll.y);
    float step = scroll.h * 0.10f;
    float inc = scroll.h * 0.01f;
    offset = nk_do_scrollbarv(&state, &win->buffer, layout->bounds, scroll, has_scrolling, offset, target,
                              step, inc, &style->scrollv, style, in, style->font);
    // The offset belongs to whoever supplied the pointer and lasts from frame to frame. Without a
    // pointer the bar starts from 0 each time and its result is dropped.
    if (layout->offset_y) *layout->offset_y = nk_ftou(offset);
    // Uses up the vertical wheel movement, so a panel that ends later does not scroll by it too.
    if (in && has_scrolling) in->mouse.scroll_delta.y = 0;
  }
  {
    struct nk_rect scroll;
    scroll.x = layout->bounds.x;
    scroll.y = layout->bounds.y + layout->bounds.h;
    scroll.w = layout->bounds.w;
    scroll.h = scrollbar_size.y;
    float offset = layout->offset_x ? (float)*layout->offset_x : 0.0f;
    // Content width measured from the left edge: max_x 400 with bounds.x 100 gives 300. The steps
    // are taken from max_x itself, here 20 and 2, and not from the visible size as in the vertical
    // bar.
    float target = nk_trunc(layout->max_x - scroll.x);
    float step = layout->max_x * 0.05f;
    float inc = layout->max_x * 0.005f;
    offset = nk_do_scrollbarh(&state, &win->buffer, layout->bounds, scroll, has_scrolling, offset, target,
                              step, inc, &style->scrollh, in, style->font);
    if (layout->offset_x) *layout->offset_x = nk_ftou(offset);
  }
}

// The caller makes sure that in is not null. The corner is drawn first with the old bounds and the
// drag handled afterwards, so a new size shows in the next frame.
static void nk_panel_scaler(struct nk_context* ctx, struct nk_window* win, struct nk_panel* layout,
                            struct nk_input* in, struct nk_vec2 scrollbar_size,
                            struct nk_vec2 panel_padding) {
  const struct nk_style* style = &ctx->style;
  struct nk_rect scaler;
  scaler.w = scrollbar_size.x;
  scaler.h = scrollbar_size.y;
  scaler.y = layout->bounds.y + layout->bounds.h;
  if (layout->flags & NK_WINDOW_SCALE_LEFT)
    scaler.x = layout->bounds.x - panel_padding.x * 0.5f;
  else
    scaler.x = layout->bounds.x + layout->bounds.w + panel_padding.x;
  // Without scrollbars nk_panel_begin took no width off the content, so a corner on the right
  // would start at the inner edge of the window; this pulls it back inside.
  if (layout->flags & NK_WINDOW_NO_SCROLLBAR) scaler.x -= scaler.w;

  const struct nk_style_item* item = &style->window.scaler;
  if (item->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(&win->buffer, scaler, &item->data.image, nk_white);
  } else if (layout->flags & NK_WINDOW_SCALE_LEFT) {
    nk_fill_triangle(&win->buffer, scaler.x, scaler.y, scaler.x, scaler.y + scaler.h, scaler.x + scaler.w,
                     scaler.y + scaler.h, item->data.color);
  } else {
    nk_fill_triangle(&win->buffer, scaler.x + scaler.w, scaler.y, scaler.x + scaler.w, scaler.y + scaler.h,
                     scaler.x, scaler.y + scaler.h, item->data.color);
  }

  // A read-only window shows the corner but cannot be resized.
  if (win->flags & NK_WINDOW_ROM) return;
  struct nk_mouse_button* left = &in->mouse.buttons[NK_BUTTON_LEFT];
  if (!(left->down == 1 && nk_point_in(left->clicked_pos, scaler))) return;
  struct nk_vec2 delta = in->mouse.delta;
  // dx is the change in width. At the left corner it has the opposite sign to the pointer: moving
  // 10 to the left makes dx 10.
  float dx = delta.x;
  if (layout->flags & NK_WINDOW_SCALE_LEFT) {
    dx = -delta.x;
    win->bounds.x += delta.x;
  }
  // A step that would go below the minimum is dropped whole, not shortened: width 105 with minimum
  // 100 and dx -10 stays at 105.
  if (win->bounds.w + dx >= style->window.min_size.x) {
    // Growing also needs the pointer at or past the corner. After the window has stopped at its
    // minimum, it does not grow again until the pointer has come back to the corner.
    if (dx < 0 || (dx > 0 && in->mouse.pos.x >= scaler.x)) {
      win->bounds.w += dx;
      scaler.x += delta.x;
    }
  }
  // A dynamic window takes its height from its content, so only its width can be dragged.
  if (!(layout->flags & NK_WINDOW_DYNAMIC)) {
    if (style->window.min_size.y < win->bounds.h + delta.y) {
      if (delta.y < 0 || (delta.y > 0 && in->mouse.pos.y >= scaler.y)) {
        win->bounds.h += delta.y;
        scaler.y += delta.y;
      }
    }
  }
  ctx->style.cursor_active = ctx->style.cursors[NK_CURSOR_RESIZE_TOP_RIGHT_DOWN_LEFT];
  // Puts the stored click back in the middle of the moved corner, so the press test above still
  // holds in the next frame and the drag goes on.
  left->clicked_pos.x = scaler.x + scaler.w / 2.0f;
  left->clicked_pos.y = scaler.y + scaler.h / 2.0f;
}

// Has no null checks of its own: the current window and its panel must exist, as nk_end makes
// sure. The order matters, since the bounds settled first are used by the scrollbars, the border
// and the scaler.
void nk_panel_end(struct nk_context* ctx) {
  struct nk_window* win = ctx->current;
  struct nk_panel* layout = win->layout;
  const struct nk_style* style = &ctx->style;
  struct nk_command_buffer* out = &win->buffer;
  // Null input leaves the scrollbars inert and skips the scaler.
  struct nk_input* in = (layout->flags & (NK_WINDOW_ROM | NK_WINDOW_NO_INPUT)) ? 0 : &ctx->input;

  // Scrollbars and border lie outside the content clip set by nk_panel_begin, so a top-level panel
  // replaces that clip before drawing them.
  if (!nk_panel_is_sub(layout->type)) nk_push_scissor(out, nk_null_rect);

  struct nk_vec2 scrollbar_size = style->window.scrollbar_size;
  struct nk_vec2 panel_padding = nk_panel_get_padding(style, layout->type);
  // at_y now marks the bottom of the last row; the dynamic height and the scroll range are both
  // measured from it.
  layout->at_y += layout->row.height;

  // A dynamic panel ends right after its content.
  if ((layout->flags & NK_WINDOW_DYNAMIC) && !(layout->flags & NK_WINDOW_MINIMIZED)) {
    // Only shrinks: with bounds.y 50 and height 300, content ending at 170 gives height 120.
    // Taller content keeps the 300 and scrolls.
    if (layout->at_y < layout->bounds.y + layout->bounds.h)
      layout->bounds.h = layout->at_y - layout->bounds.y;
    int no_scrollbar = (layout->flags & NK_WINDOW_NO_SCROLLBAR) != 0;
    struct nk_rect r;
    // Top, left and right strips around the content, in the window background color, because
    // nk_panel_begin painted no body for a dynamic panel.
    r = nk_rect_make(win->bounds.x, layout->bounds.y, win->bounds.w, panel_padding.y);
    nk_fill_rect(out, r, 0, style->window.background);
    r = nk_rect_make(win->bounds.x, layout->bounds.y, panel_padding.x + layout->border, layout->bounds.h);
    nk_fill_rect(out, r, 0, style->window.background);
    r = nk_rect_make(layout->bounds.x + layout->bounds.w - layout->border, layout->bounds.y,
                     panel_padding.x + layout->border, layout->bounds.h);
    if (layout->offset_y && *layout->offset_y == 0 && !no_scrollbar) r.w += scrollbar_size.x;
    nk_fill_rect(out, r, 0, style->window.background);
    if (layout->offset_x && *layout->offset_x != 0 && !no_scrollbar) {
      r = nk_rect_make(win->bounds.x, layout->bounds.y + layout->bounds.h, win->bounds.w, scrollbar_size.y);
      nk_fill_rect(out, r, 0, style->window.background);
    }
  }

  // The timer still holds its value from the previous end, since it is updated below. While the
  // bars are hidden, this panel does not claim the wheel either.
  if (!(layout->flags & NK_WINDOW_NO_SCROLLBAR) && !(layout->flags & NK_WINDOW_MINIMIZED) &&
      win->scrollbar_hiding_timer < NK_SCROLLBAR_HIDING_TIMEOUT)
    nk_panel_scrollbars(ctx, win, layout, in, scrollbar_size, panel_padding);

  if (win->flags & NK_WINDOW_SCROLL_AUTO_HIDE) {
    int has_input = ctx->input.mouse.delta.y != 0 || ctx->input.mouse.delta.x != 0 ||
                    ctx->input.mouse.scroll_delta.y != 0;
    int is_window_hovered = nk_window_is_hovered(ctx);
    int any_item_active = (ctx->last_widget_state & NK_WIDGET_STATE_MODIFIED) != 0;
    // The timer runs while the pointer rests on the window, or is elsewhere with no widget being
    // changed; otherwise it restarts and the bars come back. At 0.016 seconds a frame, hiding
    // takes about 250 frames.
    if ((!has_input && is_window_hovered) || (!is_window_hovered && !any_item_active))
      win->scrollbar_hiding_timer += ctx->delta_time_seconds;
    else
      win->scrollbar_hiding_timer = 0;
  } else {
    win->scrollbar_hiding_timer = 0;
  }

  if (layout->flags & NK_WINDOW_BORDER) {
    struct nk_color border_color = nk_panel_get_border_color(style, layout->type);
    // Holds the y of the frame's bottom edge, not a padding. Minimized, with window y 50, header
    // 30 and border 1, it is 81, so the frame is 31 high.
    float padding_y;
    if (layout->flags & NK_WINDOW_MINIMIZED)
      padding_y = style->window.border + win->bounds.y + layout->header_height;
    else if (layout->flags & NK_WINDOW_DYNAMIC)
      padding_y = layout->bounds.y + layout->bounds.h + layout->footer_height;
    else
      padding_y = win->bounds.y + win->bounds.h;
    struct nk_rect b = win->bounds;
    b.h = padding_y - win->bounds.y;
    nk_stroke_rect(out, b, 0, layout->border, border_color);
  }

  if ((layout->flags & NK_WINDOW_SCALABLE) && in && !(layout->flags & NK_WINDOW_MINIMIZED))
    nk_panel_scaler(ctx, win, layout, in, scrollbar_size, panel_padding);

  // A sub panel leaves the window's command records alone here.
  if (!nk_panel_is_sub(layout->type)) {
    if (layout->flags & NK_WINDOW_HIDDEN) {
      // Hidden during this frame, for example by the close button: emptying the range drops what
      // was already recorded.
      out->begin = out->end = out->last = 0;
      out->clip = nk_null_rect;
    } else {
      out->end = ctx->memory.allocated;
      if (win->popup.buf.active) {
        // Commands are linked by offsets into the context's memory, not by pointers, so the base
        // address is added here. The link then leads past the popup's range to its end.
        struct nk_command* parent =
            (struct nk_command*)((char*)ctx->memory.memory.ptr + win->popup.buf.parent);
        parent->next = win->popup.buf.end;
      }
    }
  }

  // The request works once: both bits go, so the window accepts input from the next frame on. This
  // has to come before the flags are copied back.
  if (layout->flags & NK_WINDOW_REMOVE_ROM) {
    layout->flags &= ~(nk_flags)NK_WINDOW_ROM;
    layout->flags &= ~(nk_flags)NK_WINDOW_REMOVE_ROM;
  }
  // Header clicks reach the window here. Any flag changed directly on the window since
  // nk_panel_begin is overwritten by the panel's copy.
  win->flags = layout->flags;

  // Per-window widget state untouched since the previous end is dropped.
  if (win->property.active && win->property.old != win->property.seq &&
      win->property.active == win->property.prev) {
    nk_zero(&win->property, sizeof(win->property));
  } else {
    win->property.old = win->property.seq;
    win->property.prev = win->property.active;
    win->property.seq = 0;
  }
  // Same rule as for the property state above.
  if (win->edit.active && win->edit.old != win->edit.seq && win->edit.active == win->edit.prev) {
    nk_zero(&win->edit, sizeof(win->edit));
  } else {
    win->edit.old = win->edit.seq;
    win->edit.prev = win->edit.active;
    win->edit.seq = 0;
  }
  // Here a changed count alone is enough to drop the active entry; there is no test for whether
  // the same one stayed active.
  if (win->popup.active_con && win->popup.con_old != win->popup.con_count) {
    win->popup.con_count = 0;
    win->popup.con_old = 0;
    win->popup.active_con = 0;
  } else {
    win->popup.con_old = win->popup.con_count;
    win->popup.con_count = 0;
  }
  win->popup.combo_count = 0;
}

// Hands back the panel and leaves no current window, so everything meant for this window must come
// before it.
void nk_end(struct nk_context* ctx) {
  if (!ctx || !ctx->current) return;
  struct nk_window* win = ctx->current;
  struct nk_panel* layout = win->layout;
  if (!layout) {
    ctx->current = 0;
    return;
  }
  // After the early return for a hidden window, the panel's flags are still zero; nk_panel_end
  // would copy them over the window's and lose the hidden bit.
  if (layout->type == NK_PANEL_WINDOW && (win->flags & NK_WINDOW_HIDDEN)) {
    // Hidden during the frame: no panel end, but the element goes back.
    nk_free_panel(ctx, layout);
    win->layout = 0;
    ctx->current = 0;
    return;
  }
  nk_panel_end(ctx);
  // Freed only after nk_panel_end has finished reading it; clearing win->layout then keeps the
  // window from holding a pointer to a freed panel.
  nk_free_panel(ctx, layout);
  win->layout = 0;
  ctx->current = 0;
}
