// Windows: the window list (back to front), lookup by name, and
// nk_begin_titled with activation and stacking.
#include "gui/nk_internal.h"

// Keeps the windows in a doubly linked list whose end is the topmost one, and opens a window by
// name each frame. nk_begin_titled finds or creates the window, lets nk_window_activate settle
// focus and stacking, then starts its panel. ctx->active holds the focus, while NK_WINDOW_ROM
// marks windows that are read-only because another is in front. ctx->current must be empty on
// entry, so one window has to be ended before the next begins.
static int nk_window_listed(const struct nk_context* ctx, const struct nk_window* win) {
  for (const struct nk_window* it = ctx->begin; it; it = it->next)
    if (it == win) return 1;
  return 0;
}

void nk_insert_window(struct nk_context* ctx, struct nk_window* win, enum nk_window_insert_location loc) {
  // Linking a listed window twice would break the chain and the count. Raising a window therefore
  // takes a removal first, then an insertion.
  if (!ctx || !win || nk_window_listed(ctx, win)) return;
  if (!ctx->begin) {
    win->next = 0;
    win->prev = 0;
    ctx->begin = win;
    ctx->end = win;
    ctx->count = 1;
    return;
  }
  // NK_INSERT_BACK means the tail of the list, which is the front of the screen. The former top
  // window turns read-only and the new one takes the focus; inserting at the other end leaves the
  // focus alone.
  if (loc == NK_INSERT_BACK) {
    struct nk_window* end = ctx->end;
    end->flags |= NK_WINDOW_ROM;
    end->next = win;
    win->prev = end;
    win->next = 0;
    ctx->end = win;
    ctx->active = win;
  } else {
    ctx->begin->prev = win;
    win->next = ctx->begin;
    win->prev = 0;
    ctx->begin = win;
  }
  win->flags &= ~(nk_flags)NK_WINDOW_ROM;
  ctx->count++;
}

void nk_remove_window(struct nk_context* ctx, struct nk_window* win) {
  // An unlisted window has no neighbours, and unlinking it would clear begin and end.
  if (!ctx || !win || !nk_window_listed(ctx, win)) return;
  // Each side is relinked only where a neighbour exists; begin and end
  // follow when the window was at either end.
  if (win->prev)
    win->prev->next = win->next;
  else
    ctx->begin = win->next;
  if (win->next)
    win->next->prev = win->prev;
  else
    ctx->end = win->prev;
  // The focus falls to the new topmost window, which must become writable. Removing the last
  // window leaves active null.
  if (win == ctx->active || !ctx->active) {
    ctx->active = ctx->end;
    if (ctx->end) ctx->end->flags &= ~(nk_flags)NK_WINDOW_ROM;
  }
  win->next = 0;
  win->prev = 0;
  ctx->count--;
}

struct nk_window* nk_find_window(struct nk_context* ctx, nk_hash hash, const char* name) {
  if (!ctx || !name) return 0;
  for (struct nk_window* it = ctx->begin; it; it = it->next) {
    // The hash covers the full name, so two long names that are equal after cutting are still told
    // apart here.
    if (it->name != hash) continue;
    // Over the stored (possibly cut) name, ASCII letters in either case.
    int len = nk_strlen(it->name_string);
    if (nk_stricmpn(it->name_string, name, len) == 0) return it;
  }
  return 0;
}

// A font height of 14 with both paddings at 4 gives 14 + 8 + 8 = 30.
float nk_header_height(const struct nk_style* s) {
  return nk_font_height(s) + 2 * s->window.header.padding.y + 2 * s->window.header.label_padding.y;
}

// The rectangle a window is tested with: the header strip while minimized.
static struct nk_rect nk_window_test_rect(const struct nk_window* w, float h) {
  struct nk_rect r = w->bounds;
  if (w->flags & NK_WINDOW_MINIMIZED) r.h = h;
  return r;
}

static int nk_popup_overlaps(const struct nk_window* it, struct nk_rect r) {
  return it->popup.win && it->popup.active && !(it->flags & NK_WINDOW_HIDDEN) &&
         nk_rects_overlap(r, it->popup.win->bounds);
}

static void nk_window_activate(struct nk_context* ctx, struct nk_window* win) {
  const struct nk_input* in = &ctx->input;
  const struct nk_mouse_button* left = &in->mouse.buttons[NK_BUTTON_LEFT];
  float h = nk_header_height(&ctx->style);
  struct nk_rect wb = nk_window_test_rect(win, h);
  // True just in the frame the left button goes down, and judged by where the press happened.
  int inpanel = left->down == 1 && left->clicked && nk_point_in(left->clicked_pos, wb);
  int ishovered = nk_point_in(in->mouse.pos, wb);

  // iter is the window that stands in the way. It starts as win itself, meaning no search ran, and
  // becomes null when a search finds nothing above win.
  struct nk_window* iter = win;
  // Hovering is enough to raise a window, provided the button is up and no visible window or popup
  // above overlaps it.
  if (win != ctx->active && ishovered && !left->down) {
    for (iter = win->next; iter; iter = iter->next) {
      struct nk_rect ib = nk_window_test_rect(iter, h);
      if (nk_rects_overlap(wb, ib) && !(iter->flags & NK_WINDOW_HIDDEN)) break;
      if (nk_popup_overlaps(iter, wb)) break;
    }
  }
  // A press asks less than hovering: a window above blocks only if it lies under the pointer, so a
  // partly covered window can be clicked to the front. An open popup that overlaps win blocks in
  // either case.
  if (iter && inpanel && win != ctx->end) {
    for (iter = win->next; iter; iter = iter->next) {
      struct nk_rect ib = nk_window_test_rect(iter, h);
      if (nk_point_in(in->mouse.pos, ib) && !(iter->flags & NK_WINDOW_HIDDEN)) break;
      if (nk_popup_overlaps(iter, wb)) break;
    }
  }

  if (iter && !(win->flags & NK_WINDOW_ROM) && (win->flags & NK_WINDOW_BACKGROUND)) {
    // The order matters because iter can be win itself. The flag is set and then cleared again, so
    // the window stays writable; the other way round it would lock itself.
    win->flags |= NK_WINDOW_ROM;
    iter->flags &= ~(nk_flags)NK_WINDOW_ROM;
    ctx->active = iter;
    if (!(iter->flags & NK_WINDOW_BACKGROUND)) {
      nk_remove_window(ctx, iter);
      nk_insert_window(ctx, iter, NK_INSERT_BACK);
    }
  } else {
    // Nothing covers win, so it takes the focus. A background window gets it without leaving its
    // place in the list.
    if (!iter && ctx->end != win) {
      if (!(win->flags & NK_WINDOW_BACKGROUND)) {
        nk_remove_window(ctx, win);
        nk_insert_window(ctx, win, NK_INSERT_BACK);
      }
      win->flags &= ~(nk_flags)NK_WINDOW_ROM;
      ctx->active = win;
    }
    // Keeps the rule that a normal window below the top is read-only.
    if (ctx->end != win && !(win->flags & NK_WINDOW_BACKGROUND)) win->flags |= NK_WINDOW_ROM;
  }
}

// Equals 2047, bits 0 to 10. These are replaced by the caller's flags at each begin, while the
// higher bits of an existing window last from frame to frame.
enum { NK_WINDOW_CALLER_FLAGS = (1 << 11) - 1 };

// name identifies the window and title is what the panel shows, so the title may change while
// position and scrolling are kept.
int nk_begin_titled(struct nk_context* ctx, const char* name, const char* title, struct nk_rect bounds,
                    nk_flags flags) {
  if (!ctx || !name || !title || ctx->current) return 0;
  int name_len = nk_strlen(name);
  // The seed must stay constant, or the window would not be found again in the next frame.
  nk_hash hash = nk_murmur_hash(name, name_len, 64);
  struct nk_window* win = nk_find_window(ctx, hash, name);
  if (!win) {
    win = nk_create_window(ctx);
    if (!win) return 0;
    nk_insert_window(ctx, win, (flags & NK_WINDOW_BACKGROUND) ? NK_INSERT_FRONT : NK_INSERT_BACK);
    win->buffer.base = &ctx->memory;
    win->buffer.use_clipping = NK_CLIPPING_ON;
    win->buffer.clip = nk_null_rect;
    win->buffer.begin = win->buffer.end = win->buffer.last = ctx->memory.allocated;
    win->flags = flags;
    win->bounds = bounds;
    win->name = hash;
    // Leaves room for the terminating zero; longer names are cut.
    int n = NK_MIN(name_len, NK_WINDOW_MAX_NAME - 1);
    memcpy(win->name_string, name, (size_t)n);
    win->name_string[n] = 0;
    win->popup.win = 0;
    // Needed for a first or background window, since those insertions do not set the focus.
    if (!ctx->active) ctx->active = win;
  } else {
    win->flags &= ~(nk_flags)NK_WINDOW_CALLER_FLAGS;
    win->flags |= flags;
    // A movable or scalable window keeps its own bounds, and the caller's count only at creation.
    // Other windows follow the caller each frame.
    if (!(win->flags & (NK_WINDOW_MOVABLE | NK_WINDOW_SCALABLE))) win->bounds = bounds;
    win->seq = ctx->seq;
    // Focus only: the list's ends change through insertion and removal.
    if (!ctx->active && !(win->flags & NK_WINDOW_HIDDEN)) ctx->active = win;
  }
  if (win->flags & NK_WINDOW_HIDDEN) {
    // A hidden window still becomes current, so it needs its nk_end although 0 is returned. Its
    // null layout makes widget calls return early.
    ctx->current = win;
    win->layout = 0;
    return 0;
  }

  // Start of the window's records for this frame.
  win->buffer.begin = win->buffer.end = win->buffer.last = ctx->memory.allocated;
  win->buffer.clip = nk_null_rect;

  // Runs before the panel starts, so that focus and the read-only flag are settled by then.
  if (!(win->flags & NK_WINDOW_NO_INPUT)) nk_window_activate(ctx, win);

  win->layout = nk_create_panel(ctx);
  if (!win->layout) return 0;  // nothing current: the matching nk_end does nothing
  ctx->current = win;
  int ret = nk_panel_begin(ctx, title, NK_PANEL_WINDOW);
  // Pointers and not copies, so scrolling done through the panel is stored in the window.
  win->layout->offset_x = &win->scrollbar.x;
  win->layout->offset_y = &win->scrollbar.y;
  return ret;
}

// The title doubles as the name, so a title that changes between frames opens a different window.
int nk_begin(struct nk_context* ctx, const char* title, struct nk_rect bounds, nk_flags flags) {
  return nk_begin_titled(ctx, title, title, bounds, flags);
}
