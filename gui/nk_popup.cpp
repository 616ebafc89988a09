// Popups (blocking and non-blocking), contextual menus and tooltips. A
// window owns at most one popup window, reused for every popup it opens; the
// popup's records are linked after the parent's when the frame is walked.
#include <stdarg.h>
#include <stdio.h>

#include "gui/nk_internal.h"

// Opens a popup inside the window being built, lets the caller fill it, and folds its draw
// commands back into the parent. Each begin function makes the popup ctx->current, gives it a new
// panel and a copy of the parent's command buffer; nk_popup_end copies the buffer back, records
// the popup's range and makes the parent current again. Contextual menus open through
// nk_nonblock_begin and tooltips through nk_popup_begin, but both finish in nk_popup_end.
// NK_WINDOW_ROM on the parent's panels holds their widgets off while a popup is open. Call an end
// function only after its begin returned nonzero, because otherwise the parent is still current.
static void nk_start_popup(struct nk_context* ctx, struct nk_window* win) {
  (void)ctx;
  struct nk_popup_buffer* buf = &win->popup.buf;
  buf->begin = win->buffer.end;
  buf->end = win->buffer.end;
  // Keeps the parent's last command before the popup, the point where the popup's records branch
  // off, because win->buffer moves on once the popup's buffer is copied back.
  buf->parent = win->buffer.last;
  // begin, last and end coincide here, so the range counts as empty until nk_finish_popup stores
  // its real end.
  buf->last = buf->begin;
  buf->active = 1;
}

// Reads the range's end from win->buffer, so it must run after nk_popup_end has copied the popup's
// buffer into the parent; earlier, the range would end where it began.
static void nk_finish_popup(struct nk_context* ctx, struct nk_window* win) {
  (void)ctx;
  struct nk_popup_buffer* buf = &win->popup.buf;
  buf->last = win->buffer.last;
  buf->end = win->buffer.end;
}

// Sets (or clears) flag bits on every panel of the window, up the chain.
static void nk_panel_chain_set(struct nk_panel* p, nk_flags set, nk_flags clear) {
  for (; p; p = p->parent) {
    // Clearing comes second, so a bit given in both masks ends up cleared.
    p->flags |= set;
    p->flags &= ~clear;
  }
}

// Opens a blocking popup, with rect given relative to the parent's clip corner. Returns 1 with the
// popup current, or 0 with the parent current and no end call due.
int nk_popup_begin(struct nk_context* ctx, enum nk_popup_type type, const char* title, nk_flags flags,
                   struct nk_rect rect) {
  if (!ctx || !title || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  struct nk_panel* panel = win->layout;
  int title_len = nk_strlen(title);
  // The title's hash is the popup's identity: the same title on the next frame continues the same
  // popup.
  nk_hash title_hash = nk_murmur_hash(title, title_len, NK_PANEL_POPUP);

  struct nk_window* popup = win->popup.win;
  if (!popup) {
    popup = nk_create_window(ctx);
    if (!popup) return 0;
    popup->parent = win;
    win->popup.win = popup;
    win->popup.active = 0;
    win->popup.type = NK_PANEL_POPUP;
  }
  // Another title may take over the shared popup window only while no popup is active; otherwise
  // the call is refused. The takeover zeroes the window, so the scroll position and flags of the
  // previous popup don't carry over.
  if (win->popup.name != title_hash) {
    if (!win->popup.active) {
      nk_zero(popup, sizeof(*popup));
      win->popup.name = title_hash;
      win->popup.active = 1;
      win->popup.type = NK_PANEL_POPUP;
    } else {
      return 0;
    }
  }

  // nk_panel_begin gets no window argument, so the popup has to be current before it runs. Each
  // failure path below puts the parent back.
  ctx->current = popup;
  // With the clip corner at (100, 50), a rect at (10, 20) lands at (110, 70).
  rect.x += win->layout->clip.x;
  rect.y += win->layout->clip.y;
  popup->parent = win;
  popup->bounds = rect;
  popup->seq = ctx->seq;
  popup->layout = nk_create_panel(ctx);
  if (!popup->layout) {
    ctx->current = win;
    win->popup.active = 0;
    return 0;
  }
  nk_zero(popup->layout, sizeof(*popup->layout));
  // Assigned, not or-ed, so that a NK_WINDOW_HIDDEN left by an earlier nk_popup_close does not
  // hide the reopened popup.
  popup->flags = flags;
  popup->flags |= NK_WINDOW_BORDER;
  if (type == NK_POPUP_DYNAMIC) popup->flags |= NK_WINDOW_DYNAMIC;
  // The copy lets the popup go on writing where the parent stopped. The parent's own buffer stays
  // as it was until nk_popup_end copies this one back.
  popup->buffer = win->buffer;
  nk_start_popup(ctx, win);
  // Mark for the failure path, taken before the popup records its first command.
  nk_size allocated = ctx->memory.allocated;
  nk_push_scissor(&popup->buffer, nk_null_rect);

  if (nk_panel_begin(ctx, title, NK_PANEL_POPUP)) {
    // Locks the whole chain of panels behind the popup and withdraws an unlock request that an
    // earlier close may have left on them.
    nk_panel_chain_set(win->layout, NK_WINDOW_ROM, NK_WINDOW_REMOVE_ROM);
    win->popup.active = 1;
    // The scroll offsets live in the popup window, not in the panel, which is created anew for
    // each frame; this is how scrolling survives.
    popup->layout->offset_x = &popup->scrollbar.x;
    popup->layout->offset_y = &popup->scrollbar.y;
    // Extends the parent chain, so a popup opened from inside this one locks the outer panels too.
    popup->layout->parent = win->layout;
    return 1;
  }
  // The panel did not open, so the panels behind are asked to unlock in case an earlier frame
  // locked them.
  nk_panel_chain_set(panel, NK_WINDOW_REMOVE_ROM, 0);
  win->popup.buf.active = 0;
  win->popup.active = 0;
  // Gives back the memory used since the mark. win->buffer was not touched, so the parent's
  // commands stay intact.
  ctx->memory.allocated = allocated;
  ctx->current = win;
  nk_free_panel(ctx, popup->layout);
  popup->layout = 0;
  return 0;
}

// Only marks the popup: the caller still finishes its content and calls nk_popup_end, which does
// the closing. It must be called between begin and end, or the mark lands on the parent window.
void nk_popup_close(struct nk_context* ctx) {
  if (!ctx || !ctx->current) return;
  ctx->current->flags |= NK_WINDOW_HIDDEN;
}

void nk_popup_end(struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  struct nk_window* popup = ctx->current;
  // A window without a parent is no popup, so a stray call changes nothing.
  if (!popup->parent) return;
  struct nk_window* win = popup->parent;
  // A popup marked hidden unlocks the panels behind it and gives up the popup slot, so that
  // another title can open.
  if (popup->flags & NK_WINDOW_HIDDEN) {
    nk_panel_chain_set(win->layout, NK_WINDOW_REMOVE_ROM, 0);
    win->popup.active = 0;
  }
  nk_push_scissor(&popup->buffer, nk_null_rect);
  nk_end(ctx);
  // Copied after nk_end, so that anything it records is included, and before nk_finish_popup,
  // which reads win->buffer.
  win->buffer = popup->buffer;
  nk_finish_popup(ctx, win);
  ctx->current = win;
  // The copied buffer still carries the popup's wide clip, so the parent's own clip is pushed
  // again before more widgets are drawn.
  if (win->layout) nk_push_scissor(&win->buffer, win->layout->clip);
}

// Opens or continues a popup that a press elsewhere closes. body is used as given, without the
// clip offset that nk_popup_begin adds, and header is the area whose press also closes the popup.
int nk_nonblock_begin(struct nk_context* ctx, nk_flags flags, struct nk_rect body, struct nk_rect header,
                      enum nk_panel_type panel_type) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  struct nk_window* popup = win->popup.win;
  int is_active = 1;
  // A newly created popup skips the press test, so the very click that opens it, usually outside
  // body, does not close it at once.
  if (!popup) {
    popup = nk_create_window(ctx);
    if (!popup) return 0;
    popup->parent = win;
    win->popup.win = popup;
    win->popup.type = panel_type;
    popup->seq = ctx->seq;
    popup->buffer.base = &ctx->memory;
    popup->buffer.use_clipping = NK_CLIPPING_ON;
    popup->buffer.clip = nk_null_rect;
    popup->buffer.begin = popup->buffer.end = popup->buffer.last = ctx->memory.allocated;
  } else {
    const struct nk_input* in = &ctx->input;
    int pressed = nk_input_is_mouse_pressed(in, NK_BUTTON_LEFT);
    int in_body = nk_input_is_mouse_hovering_rect(in, body);
    int in_header = nk_input_is_mouse_hovering_rect(in, header);
    // A press inside body keeps the popup open unless it also hits the header; a press anywhere
    // else closes it.
    if (pressed && (!in_body || in_header)) is_active = 0;
  }
  win->popup.header = header;

  if (!is_active) {
    nk_panel_chain_set(win->layout, NK_WINDOW_REMOVE_ROM, 0);
    return 0;
  }
  struct nk_panel* layout = nk_create_panel(ctx);
  if (!layout) return 0;
  nk_zero(layout, sizeof(*layout));
  popup->bounds = body;
  popup->parent = win;
  popup->layout = layout;
  popup->flags = flags | NK_WINDOW_BORDER | NK_WINDOW_DYNAMIC;
  popup->seq = ctx->seq;
  win->popup.active = 1;

  nk_start_popup(ctx, win);
  popup->buffer = win->buffer;
  nk_push_scissor(&popup->buffer, nk_null_rect);
  ctx->current = popup;

  nk_panel_begin(ctx, 0, panel_type);
  // Hands the parent everything recorded so far, including what nk_panel_begin drew.
  win->buffer = popup->buffer;
  popup->layout->parent = win->layout;
  popup->layout->offset_x = &popup->scrollbar.x;
  popup->layout->offset_y = &popup->scrollbar.y;
  nk_panel_chain_set(win->layout, NK_WINDOW_ROM, 0);
  return 1;
}

/* --------------------------------------------------------------------------
 *  Contextual menus
 * -------------------------------------------------------------------------- */

int nk_contextual_begin(struct nk_context* ctx, nk_flags flags, struct nk_vec2 size, struct nk_rect trigger) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  // Menus are told apart by call order within the window, and active_con holds the number of the
  // open one. Counting comes before the early returns so that closed menus keep their numbers too;
  // a window should therefore make these calls in a stable order.
  ++win->popup.con_count;

  struct nk_window* popup = win->popup.win;
  int is_open = popup && win->popup.type == NK_PANEL_CONTEXTUAL;
  // A menu closed by an item, by a press in its empty area or by a press
  // outside leaves no contextual popup behind, and then none of the
  // window's menus is open any more.
  if (!is_open) win->popup.active_con = 0;
  const struct nk_input* in = &ctx->input;
  const struct nk_mouse_button* right = &in->mouse.buttons[NK_BUTTON_RIGHT];
  // Opens on release of the right button, and only if both the press and the release were inside
  // trigger.
  int is_clicked = nk_input_is_mouse_hovering_rect(in, trigger) && nk_point_in(right->clicked_pos, trigger) &&
                   !right->down && right->clicked;
  // While menu 2 is open, calls 1 and 3 stop here.
  if (win->popup.active_con && win->popup.con_count != win->popup.active_con) return 0;
  // Goes on in two cases: a click opens a closed menu, or an open one continues without a click. A
  // right click on the trigger of an open menu stops carrying it on.
  if ((is_clicked && is_open) || (!is_clicked && !is_open)) return 0;

  win->popup.active_con = win->popup.con_count;
  struct nk_rect body;
  if (is_clicked) {
    body.x = in->mouse.pos.x;
    body.y = in->mouse.pos.y;
  } else {
    // An open menu stays where it was opened instead of following the mouse. popup is not null
    // here, because without a click only an open menu gets this far.
    body.x = popup->bounds.x;
    body.y = popup->bounds.y;
  }
  body.w = size.x;
  body.h = size.y;

  int ret = nk_nonblock_begin(ctx, flags | NK_WINDOW_NO_SCROLLBAR, body, nk_rect_make(0, 0, 0, 0),
                              NK_PANEL_CONTEXTUAL);
  if (ret) {
    // nk_nonblock_begin sets the type only when it creates the window. For a reused one it is set
    // here, or is_open would be false on the next frame.
    win->popup.type = NK_PANEL_CONTEXTUAL;
  } else {
    win->popup.active_con = 0;
    if (win->popup.win) win->popup.win->flags = 0;
  }
  return ret;
}

// Common start of the item functions. Returns 0 when there is nothing to draw, and then *in is not
// set; a null *in means the item is drawn but takes no input.
static int nk_contextual_site(struct nk_context* ctx, struct nk_rect* bounds, const struct nk_input** in) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  enum nk_widget_layout_states state = nk_widget_fitting(bounds, ctx, ctx->style.contextual_button.padding);
  if (!state) return 0;
  *in = (state == NK_WIDGET_ROM || (ctx->current->layout->flags & NK_WINDOW_ROM)) ? 0 : &ctx->input;
  return 1;
}

// A contextual item closes its menu when clicked.
static int nk_contextual_closes(struct nk_context* ctx, int clicked) {
  if (!clicked) return 0;
  nk_contextual_close(ctx);
  return 1;
}

// Returns 1 in the frame of the click and marks the menu for closing. The caller still finishes
// the menu with nk_contextual_end.
int nk_contextual_item_text(struct nk_context* ctx, const char* text, int len, nk_flags alignment) {
  struct nk_rect bounds;
  const struct nk_input* in;
  if (!nk_contextual_site(ctx, &bounds, &in)) return 0;
  const int clicked =
      nk_do_button_text(&ctx->last_widget_state, &ctx->current->buffer, bounds, text, len, alignment,
                        NK_BUTTON_DEFAULT, &ctx->style.contextual_button, in, ctx->style.font);
  return nk_contextual_closes(ctx, clicked);
}
int nk_contextual_item_label(struct nk_context* ctx, const char* label, nk_flags align) {
  return nk_contextual_item_text(ctx, label, nk_strlen(label), align);
}
int nk_contextual_item_image_text(struct nk_context* ctx, struct nk_image img, const char* text, int len,
                                  nk_flags align) {
  struct nk_rect bounds;
  const struct nk_input* in;
  if (!nk_contextual_site(ctx, &bounds, &in)) return 0;
  const int clicked =
      nk_do_button_text_image(&ctx->last_widget_state, &ctx->current->buffer, bounds, img, text, len, align,
                              NK_BUTTON_DEFAULT, &ctx->style.contextual_button, ctx->style.font, in);
  return nk_contextual_closes(ctx, clicked);
}
int nk_contextual_item_image_label(struct nk_context* ctx, struct nk_image img, const char* label,
                                   nk_flags align) {
  return nk_contextual_item_image_text(ctx, img, label, nk_strlen(label), align);
}
int nk_contextual_item_symbol_text(struct nk_context* ctx, enum nk_symbol_type symbol, const char* text,
                                   int len, nk_flags align) {
  struct nk_rect bounds;
  const struct nk_input* in;
  if (!nk_contextual_site(ctx, &bounds, &in)) return 0;
  const int clicked =
      nk_do_button_text_symbol(&ctx->last_widget_state, &ctx->current->buffer, bounds, symbol, text, len,
                               align, NK_BUTTON_DEFAULT, &ctx->style.contextual_button, ctx->style.font, in);
  return nk_contextual_closes(ctx, clicked);
}
int nk_contextual_item_symbol_label(struct nk_context* ctx, enum nk_symbol_type symbol, const char* text,
                                    nk_flags align) {
  return nk_contextual_item_symbol_text(ctx, symbol, text, nk_strlen(text), align);
}

void nk_contextual_close(struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  ctx->current->flags |= NK_WINDOW_HIDDEN;
}

void nk_contextual_end(struct nk_context* ctx) {
  if (!ctx || !ctx->current) return;
  struct nk_window* popup = ctx->current;
  struct nk_panel* panel = popup->layout;
  if (!panel) return;
  if (panel->flags & NK_WINDOW_DYNAMIC) {
    // A press in the empty area below the last row closes the menu.
    struct nk_rect body;
    // With bounds from y 100 to 300, at_y 150, a 25 high row, border 1, padding 4 and no footer,
    // the empty area starts at 180 and is 120 high.
    if (panel->at_y < (panel->bounds.y + panel->bounds.h)) {
      struct nk_vec2 padding = nk_panel_get_padding(&ctx->style, panel->type);
      body = panel->bounds;
      body.y = panel->at_y + panel->footer_height + panel->border + padding.y + panel->row.height;
      body.h = (panel->bounds.y + panel->bounds.h) - body.y;
    } else {
      body = nk_rect_make(0, 0, 0, 0);
    }
    int pressed = nk_input_is_mouse_pressed(&ctx->input, NK_BUTTON_LEFT);
    int in_body = nk_input_is_mouse_hovering_rect(&ctx->input, body);
    if (pressed && in_body) popup->flags |= NK_WINDOW_HIDDEN;
  }
  // Replaces the frame number set by nk_nonblock_begin, so a closed menu no longer counts as used
  // in this frame.
  if (popup->flags & NK_WINDOW_HIDDEN) popup->seq = 0;
  nk_popup_end(ctx);
}

/* --------------------------------------------------------------------------
 *  Tooltips
 * -------------------------------------------------------------------------- */

// v truncated toward zero, minus 1 for negative values; held to the int
// range like the differences below (a pointer at the end of the range).
static int nk_floor_int(float v) {
  int i = nk_ftoi(v);
  // 2.7 gives 2 and -0.5 gives -1; a whole negative number also moves down, so -2.0 gives -3.
  return v < 0 ? nk_add_clamped(i, -1) : i;
}
static int nk_sub_clamped(int a, int b) {
  // Subtracts in 64 bits: INT_MAX minus -1 would overflow an int, and here ends up held at
  // INT_MAX.
  const long long d = (long long)a - b;
  return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : (int)d;
}

int nk_tooltip_begin(struct nk_context* ctx, float width) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  const struct nk_input* in = &ctx->input;
  // A non-blocking popup already occupies the window's single popup slot, so no tooltip opens over
  // it.
  if (win->popup.win && ((unsigned)win->popup.type & (unsigned)NK_PANEL_SET_NONBLOCK)) return 0;
  int w = nk_ftoi(width);
  // Rounds up so that the text is not cut: 80.25 becomes 81 and 80.0 stays 80. The INT_MAX test
  // keeps the increment from overflowing.
  if (width > 0 && (float)w != width && w < INT_MAX) ++w;
  struct nk_rect bounds;
  bounds.w = (float)w;
  bounds.h = 16384.0f;
  // nk_popup_begin adds the clip corner again, so it is taken off here. With the mouse at 150 and
  // the clip at 100, this gives 51 and the tooltip lands at 151.
  bounds.x = (float)nk_sub_clamped(nk_floor_int(in->mouse.pos.x + 1), nk_ftoi(win->layout->clip.x));
  bounds.y = (float)nk_sub_clamped(nk_floor_int(in->mouse.pos.y + 1), nk_ftoi(win->layout->clip.y));
  int ret = nk_popup_begin(ctx, NK_POPUP_DYNAMIC, "__##Tooltip##__",
                           NK_WINDOW_NO_SCROLLBAR | NK_WINDOW_BORDER, bounds);
  if (ret) {
    // nk_popup_begin has just locked the parent's panel, but a tooltip must leave the widgets
    // under it usable.
    win->layout->flags &= ~(nk_flags)NK_WINDOW_ROM;
    ctx->current->layout->type = NK_PANEL_TOOLTIP;
  }
  win->popup.type = NK_PANEL_TOOLTIP;
  return ret;
}

// A tooltip lasts one frame: it is aged and hidden right away, and the caller has to open it again
// each frame. The sequence change must precede nk_popup_end, which makes the parent current.
void nk_tooltip_end(struct nk_context* ctx) {
  if (!ctx || !ctx->current) return;
  ctx->current->seq--;
  nk_popup_close(ctx);
  nk_popup_end(ctx);
}

void nk_tooltip(struct nk_context* ctx, const char* text) {
  if (!ctx || !ctx->current || !text || !ctx->current->layout) return;
  const struct nk_style* style = &ctx->style;
  if (!nk_font_usable(style->font)) return;
  struct nk_vec2 padding = style->window.padding;
  int text_len = nk_strlen(text);
  float text_width = style->font->width(style->font->userdata, style->font->height, text, text_len);
  // With padding 4, text 60 wide asks for a tooltip 76 wide.
  text_width += 4 * padding.x;
  float text_height = style->font->height + 2 * padding.y;
  if (nk_tooltip_begin(ctx, text_width)) {
    nk_layout_row_dynamic(ctx, text_height, 1);
    nk_text_colored(ctx, text, text_len, NK_TEXT_LEFT, style->text.color);
    nk_tooltip_end(ctx);
  }
}

// Formats as printf does; text longer than 255 bytes is cut.
void nk_tooltipf(struct nk_context* ctx, const char* fmt, ...) {
  if (!ctx || !fmt) return;
  char buf[256];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  buf[sizeof buf - 1] = 0;
  nk_tooltip(ctx, buf);
}
