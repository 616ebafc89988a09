// Window queries: the current window's bounds, content region and focus,
// hovering over any window, and operations on windows found by name.
#include "gui/nk_internal.h"

// Gives null both for a missing context and for a context with no current window, so the bounds
// getters below need one test and fall back to zeros.
static const struct nk_window* nk_cur(const struct nk_context* ctx) { return ctx ? ctx->current : 0; }

struct nk_rect nk_window_get_bounds(const struct nk_context* ctx) {
  const struct nk_window* w = nk_cur(ctx);
  return w ? w->bounds : nk_rect_make(0, 0, 0, 0);
}
struct nk_vec2 nk_window_get_position(const struct nk_context* ctx) {
  const struct nk_window* w = nk_cur(ctx);
  return w ? nk_v2(w->bounds.x, w->bounds.y) : nk_v2(0, 0);
}
struct nk_vec2 nk_window_get_size(const struct nk_context* ctx) {
  const struct nk_window* w = nk_cur(ctx);
  return w ? nk_v2(w->bounds.w, w->bounds.h) : nk_v2(0, 0);
}
float nk_window_get_width(const struct nk_context* ctx) {
  const struct nk_window* w = nk_cur(ctx);
  return w ? w->bounds.w : 0;
}
float nk_window_get_height(const struct nk_context* ctx) {
  const struct nk_window* w = nk_cur(ctx);
  return w ? w->bounds.h : 0;
}

// Hands out the window's own panel pointer, not a copy. It is null when there is no current
// window, and may also be null when there is one, which the content getters below rely on testing.
struct nk_panel* nk_window_get_panel(struct nk_context* ctx) {
  return ctx && ctx->current ? ctx->current->layout : 0;
}
// The buffer is a member of the window, so the pointer refers into the window itself and must not
// outlive it.
struct nk_command_buffer* nk_window_get_canvas(struct nk_context* ctx) {
  return ctx && ctx->current ? &ctx->current->buffer : 0;
}

// The content getters also give zeros while the window has no panel.
struct nk_rect nk_window_get_content_region(struct nk_context* ctx) {
  struct nk_panel* p = nk_window_get_panel(ctx);
  return p ? p->clip : nk_rect_make(0, 0, 0, 0);
}
struct nk_vec2 nk_window_get_content_region_min(struct nk_context* ctx) {
  struct nk_panel* p = nk_window_get_panel(ctx);
  return p ? nk_v2(p->clip.x, p->clip.y) : nk_v2(0, 0);
}
// This is the far corner in the same coordinates as the clip, not a size: a clip at x 10 that is
// 200 wide gives 210.
struct nk_vec2 nk_window_get_content_region_max(struct nk_context* ctx) {
  struct nk_panel* p = nk_window_get_panel(ctx);
  return p ? nk_v2(p->clip.x + p->clip.w, p->clip.y + p->clip.h) : nk_v2(0, 0);
}
struct nk_vec2 nk_window_get_content_region_size(struct nk_context* ctx) {
  struct nk_panel* p = nk_window_get_panel(ctx);
  return p ? nk_v2(p->clip.w, p->clip.h) : nk_v2(0, 0);
}

// The test for a current window comes before the comparison, because otherwise a null current
// would equal a null active and count as focus.
int nk_window_has_focus(const struct nk_context* ctx) {
  return ctx && ctx->current && ctx->current == ctx->active;
}

int nk_window_is_hovered(struct nk_context* ctx) {
  if (!ctx || !ctx->current) return 0;
  if (ctx->current->flags & NK_WINDOW_HIDDEN) return 0;
  return nk_input_is_mouse_hovering_rect(&ctx->input, ctx->current->bounds);
}

// Walks the window list from its first entry and stops at the first hit, so it tells that some
// window is under the mouse but not which one.
int nk_window_is_any_hovered(struct nk_context* ctx) {
  if (!ctx) return 0;
  for (struct nk_window* it = ctx->begin; it; it = it->next) {
    // A hidden window stays in the list with its bounds, so without this skip it would still catch
    // the mouse.
    if (it->flags & NK_WINDOW_HIDDEN) continue;
    // An open popup has bounds of its own that can reach outside its owner, so it is tested
    // separately.
    if (it->popup.active && it->popup.win &&
        nk_input_is_mouse_hovering_rect(&ctx->input, it->popup.win->bounds))
      return 1;
    struct nk_rect r = it->bounds;
    // Minimizing leaves the stored height alone, so the hit area is cut down to the header here.
    // With a font height of 14 and a vertical padding of 4 it is 22 high.
    if (it->flags & NK_WINDOW_MINIMIZED)
      r.h = nk_font_height(&ctx->style) + 2 * ctx->style.window.header.padding.y;
    if (nk_input_is_mouse_hovering_rect(&ctx->input, r)) return 1;
  }
  return 0;
}

// Counts as active as soon as the mouse is over any window that isn't hidden, even over an empty
// part of it. The second half looks only at the state left by the last widget, so the answer
// depends on when in the frame it is asked.
int nk_item_is_any_active(struct nk_context* ctx) {
  if (!ctx) return 0;
  return nk_window_is_any_hovered(ctx) || (ctx->last_widget_state & NK_WIDGET_STATE_MODIFIED) != 0;
}

// Common lookup for the functions below that take a name. A null context or name gives null, the
// same as an unknown name, so those callers test only the result.
struct nk_window* nk_window_find(struct nk_context* ctx, const char* name) {
  if (!ctx || !name) return 0;
  // The name is passed along with its hash, since different names can share a hash.
  nk_hash hash = nk_murmur_hash(name, nk_strlen(name), 64);
  return nk_find_window(ctx, hash, name);
}

// Returns the flag bit itself, so compare the result with zero and not with 1. An unknown name
// counts as not collapsed.
int nk_window_is_collapsed(struct nk_context* ctx, const char* name) {
  struct nk_window* w = nk_window_find(ctx, name);
  return w ? (int)(w->flags & NK_WINDOW_MINIMIZED) : 0;
}
// An unknown name counts as closed, so a window that was never created and one that was closed
// look alike here.
int nk_window_is_closed(struct nk_context* ctx, const char* name) {
  struct nk_window* w = nk_window_find(ctx, name);
  return w ? (int)(w->flags & NK_WINDOW_CLOSED) : 1;
}
int nk_window_is_hidden(struct nk_context* ctx, const char* name) {
  struct nk_window* w = nk_window_find(ctx, name);
  return w ? (int)(w->flags & NK_WINDOW_HIDDEN) : 1;
}
// The null test matters when nothing is active: a failed lookup would otherwise equal the null
// active pointer.
int nk_window_is_active(struct nk_context* ctx, const char* name) {
  struct nk_window* w = nk_window_find(ctx, name);
  return w ? w == ctx->active : 0;
}

// Only marks the window and frees nothing. The current window is refused, and the hidden bit is
// set too so that the hover tests pass over it at once.
void nk_window_close(struct nk_context* ctx, const char* name) {
  struct nk_window* w = nk_window_find(ctx, name);
  if (!w || w == ctx->current) return;
  w->flags |= NK_WINDOW_HIDDEN | NK_WINDOW_CLOSED;
}

void nk_window_set_bounds(struct nk_context* ctx, const char* name, struct nk_rect bounds) {
  struct nk_window* w = nk_window_find(ctx, name);
  if (w) w->bounds = bounds;
}
void nk_window_set_position(struct nk_context* ctx, const char* name, struct nk_vec2 pos) {
  struct nk_window* w = nk_window_find(ctx, name);
  if (!w) return;
  w->bounds.x = pos.x;
  w->bounds.y = pos.y;
}
void nk_window_set_size(struct nk_context* ctx, const char* name, struct nk_vec2 size) {
  struct nk_window* w = nk_window_find(ctx, name);
  if (!w) return;
  w->bounds.w = size.x;
  w->bounds.h = size.y;
}

// Touches only the flag and keeps the bounds, so expanding brings back the old height. Any state
// other than NK_MINIMIZED expands.
void nk_window_collapse(struct nk_context* ctx, const char* name, enum nk_collapse_states c) {
  struct nk_window* w = nk_window_find(ctx, name);
  if (!w) return;
  if (c == NK_MINIMIZED)
    w->flags |= NK_WINDOW_MINIMIZED;
  else
    w->flags &= ~(nk_flags)NK_WINDOW_MINIMIZED;
}
void nk_window_collapse_if(struct nk_context* ctx, const char* name, enum nk_collapse_states c, int cond) {
  if (cond) nk_window_collapse(ctx, name, c);
}

// Changes only the hidden bit; the closed bit stays as it was.
void nk_window_show(struct nk_context* ctx, const char* name, enum nk_show_states s) {
  struct nk_window* w = nk_window_find(ctx, name);
  if (!w) return;
  if (s == NK_HIDDEN)
    w->flags |= NK_WINDOW_HIDDEN;
  else
    w->flags &= ~(nk_flags)NK_WINDOW_HIDDEN;
}
void nk_window_show_if(struct nk_context* ctx, const char* name, enum nk_show_states s, int cond) {
  if (cond) nk_window_show(ctx, name, s);
}

// Moves the window to the back end of the list and makes it active. An unknown name leaves the
// list alone but clears the active window.
void nk_window_set_focus(struct nk_context* ctx, const char* name) {
  if (!ctx) return;
  struct nk_window* w = nk_window_find(ctx, name);
  if (w && ctx->end != w) {
    // The window has to leave the list before it is inserted again, or it would be linked in two
    // places. A window already at the end skips both steps.
    nk_remove_window(ctx, w);
    nk_insert_window(ctx, w, NK_INSERT_BACK);
  }
  ctx->active = w;
}
