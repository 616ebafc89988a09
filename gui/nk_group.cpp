// Groups: scrolling sub-panels placed in a row like a widget, with their
// offsets in the enclosing window's value tables; list views over them.
#include <math.h>

#include "gui/nk_internal.h"

// Places a scrolling sub-panel in the next layout slot of the current window and later closes it.
// Begin starts the panel through a temporary window record and links it in front of the window's
// layout, so groups can nest; end unlinks it and hands the command buffer back. Scroll offsets
// live outside the panel and are reached by pointer. A list view holds its vertical offset at 0
// while open and restores it when it ends.
int nk_group_scrolled_offset_begin(struct nk_context* ctx, nk_uint* x_offset, nk_uint* y_offset,
                                   const char* title, nk_flags flags) {
  if (!ctx || !ctx->current || !ctx->current->layout || !x_offset || !y_offset) return 0;
  struct nk_window* win = ctx->current;
  struct nk_rect bounds;
  nk_panel_alloc_space(&bounds, ctx);
  const struct nk_rect* c = &win->layout->clip;
  // The slot is already taken here, so a group out of view still uses its place in the row; 0
  // means no content and no end call.
  if (!nk_rects_overlap(*c, bounds) && !(flags & NK_WINDOW_MOVABLE)) return 0;
  if (win->flags & NK_WINDOW_ROM) flags |= NK_WINDOW_ROM;

  // A window record stands for the group while its panel begins.
  struct nk_window panel;
  nk_zero(&panel, sizeof(panel));
  panel.bounds = bounds;
  panel.flags = flags;
  panel.scrollbar.x = *x_offset;
  panel.scrollbar.y = *y_offset;
  panel.buffer = win->buffer;
  panel.layout = nk_create_panel(ctx);
  if (!panel.layout) return 0;
  // The record has to be current while the panel begins. The command buffer travels in it by value
  // and is copied back below, or what was written meanwhile would be lost.
  ctx->current = &panel;
  nk_panel_begin(ctx, (flags & NK_WINDOW_TITLE) ? title : 0, NK_PANEL_GROUP);

  win->buffer = panel.buffer;
  win->buffer.clip = panel.layout->clip;
  panel.layout->offset_x = x_offset;
  panel.layout->offset_y = y_offset;
  panel.layout->parent = win->layout;
  win->layout = panel.layout;
  ctx->current = win;
  nk_flags f = panel.layout->flags;
  // Such a group is ended at once and the flag itself returned, so only a return of 1 calls for an
  // end.
  if (f & (NK_WINDOW_CLOSED | NK_WINDOW_MINIMIZED)) {
    nk_group_scrolled_end(ctx);
    return (f & NK_WINDOW_CLOSED) ? NK_WINDOW_CLOSED : NK_WINDOW_MINIMIZED;
  }
  return 1;
}

int nk_group_scrolled_begin(struct nk_context* ctx, struct nk_scroll* scroll, const char* title,
                            nk_flags flags) {
  if (!scroll) return 0;
  return nk_group_scrolled_offset_begin(ctx, &scroll->x, &scroll->y, title, flags);
}

void nk_group_scrolled_end(struct nk_context* ctx) {
  if (!ctx || !ctx->current) return;
  struct nk_window* win = ctx->current;
  struct nk_panel* g = win->layout;
  if (!g || !g->parent) return;  // not inside a group
  struct nk_panel* parent = g->parent;
  const struct nk_style* style = &ctx->style;
  struct nk_vec2 panel_padding = style->window.group_padding;

  // The group's outer rectangle rebuilt from its panel.
  struct nk_window pan;
  nk_zero(&pan, sizeof(pan));
  pan.bounds.y = g->bounds.y - (g->header_height + g->menu.h);
  // With inner x 10, width 100, padding 4 and border 1, x becomes 10 - 4 - 1 = 5 and the width 100
  // + 8 + 2 = 110, before any scrollbar is added.
  pan.bounds.x = g->bounds.x - panel_padding.x;
  pan.bounds.w = g->bounds.w + 2 * panel_padding.x;
  pan.bounds.h = g->bounds.h + g->header_height + g->menu.h;
  if (g->flags & NK_WINDOW_BORDER) {
    pan.bounds.x -= g->border;
    pan.bounds.y -= g->border;
    pan.bounds.w += 2 * g->border;
    pan.bounds.h += 2 * g->border;
  }
  if (!(g->flags & NK_WINDOW_NO_SCROLLBAR)) {
    pan.bounds.w += style->window.scrollbar_size.x;
    pan.bounds.h += style->window.scrollbar_size.y;
  }
  pan.scrollbar.x = g->offset_x ? *g->offset_x : 0;
  pan.scrollbar.y = g->offset_y ? *g->offset_y : 0;
  pan.flags = g->flags;
  pan.buffer = win->buffer;
  pan.layout = g;
  pan.parent = win;
  ctx->current = &pan;

  struct nk_rect clip;
  nk_unify(&clip, &parent->clip, pan.bounds.x, pan.bounds.y, pan.bounds.x + pan.bounds.w,
           pan.bounds.y + pan.bounds.h + panel_padding.x);
  nk_push_scissor(&pan.buffer, clip);
  nk_end(ctx);

  win->buffer = pan.buffer;
  // Without the parent's clip put back, later widgets of the window would still be cut to the
  // group.
  nk_push_scissor(&win->buffer, parent->clip);
  ctx->current = win;
  win->layout = parent;
}

void nk_group_end(struct nk_context* ctx) { nk_group_scrolled_end(ctx); }

// The group's two offset slots, found or created together with 0.
static int nk_group_offsets(struct nk_context* ctx, struct nk_window* win, const char* name, nk_uint** x,
                            nk_uint** y) {
  // x is kept under the hash and y under the hash plus 1, so groups of one name in one window
  // share a scroll position.
  nk_hash id = nk_murmur_hash(name, nk_strlen(name), NK_PANEL_GROUP);
  *x = nk_find_value(win, id);
  if (!*x) {
    *x = nk_add_value(ctx, win, id, 0);
    *y = nk_add_value(ctx, win, id + 1, 0);
    if (!*x || !*y) return 0;
    **x = 0;
    **y = 0;
    return 1;
  }
  *y = nk_find_value(win, id + 1);
  // A frame whose second add failed left x alone: give y its slot now.
  if (!*y) *y = nk_add_value(ctx, win, id + 1, 0);
  return *y != 0;
}

int nk_group_begin_titled(struct nk_context* ctx, const char* name, const char* title, nk_flags flags) {
  if (!ctx || !ctx->current || !ctx->current->layout || !name) return 0;
  nk_uint *x, *y;
  if (!nk_group_offsets(ctx, ctx->current, name, &x, &y)) return 0;
  return nk_group_scrolled_offset_begin(ctx, x, y, title, flags);
}

int nk_group_begin(struct nk_context* ctx, const char* title, nk_flags flags) {
  return nk_group_begin_titled(ctx, title, title, flags);
}

// Finds the rows in view so that the caller adds only those. Row height 20 with spacing 4 gives
// 24; at offset 120 the first row is 120 / 24 = 5, and a clip height of 100 shows ceil(4.17) = 5
// rows, so end is 10.
int nk_list_view_begin(struct nk_context* ctx, struct nk_list_view* view, const char* title, nk_flags flags,
                       int row_height, int row_count) {
  if (!ctx || !view || !title || !ctx->current || !ctx->current->layout) return 0;
  int spacing_y = nk_ftoi(ctx->style.window.spacing.y);
  // Sums and products held to the int range: a row height or count near
  // its end must not wrap round to the other end.
  if (spacing_y > 0) row_height = nk_add_clamped(row_height, spacing_y);
  nk_uint *x, *y;
  if (!nk_group_offsets(ctx, ctx->current, title, &x, &y)) return 0;
  view->scroll_value = *y;
  view->scroll_pointer = y;
  *y = 0;
  int result = nk_group_scrolled_offset_begin(ctx, x, y, title, flags);
  // Multiplied in 64 bits, then clamped: 30000 times 100000 would overflow an int. An empty list
  // still counts as one row high.
  const long long total = (long long)row_height * NK_MAX(row_count, 1);
  view->total_height = (int)NK_CLAMP((long long)INT_MIN, total, (long long)INT_MAX);
  view->ctx = ctx;
  view->begin = view->end = view->count = 0;
  if (result != 1) {
    // Not open (no end follows): the zeroed offset is put back.
    *y += view->scroll_value;
    return result;
  }
  // Rows of no height show nothing.
  if (row_height > 0) {
    const struct nk_panel* layout = ctx->current->layout;
    float first = (float)view->scroll_value / (float)row_height;
    view->begin = first > 0 ? nk_ftoi(first) : 0;
    view->count = NK_MAX(nk_ftoi(ceilf(layout->clip.h / (float)row_height)), 0);
    view->end = nk_add_clamped(view->begin, view->count);
  }
  return result;
}

void nk_list_view_end(struct nk_list_view* view) {
  if (!view || !view->ctx) return;
  struct nk_context* ctx = view->ctx;
  if (!ctx->current || !ctx->current->layout) return;
  struct nk_panel* layout = ctx->current->layout;
  // Puts the row position where it would be had every row been added, so the group ends with the
  // full content height.
  layout->at_y = layout->bounds.y + (float)view->total_height;
  *view->scroll_pointer = *view->scroll_pointer + view->scroll_value;
  nk_group_end(ctx);
}
