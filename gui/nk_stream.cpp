// The frame's command stream: linking every window's record chain (then
// the popups' and the overlay's) into one walk in drawing order.
#include "gui/nk_internal.h"

static struct nk_command* nk_record_at(struct nk_context* ctx, nk_size offset) {
  return (struct nk_command*)((char*)ctx->memory.memory.ptr + offset);
}

// A window with records this frame (a single record counts: its chain is
// linked like any other, never left to memory order).
static int nk_window_takes_part(const struct nk_context* ctx, const struct nk_window* w) {
  return w->buffer.end != w->buffer.begin && !(w->flags & NK_WINDOW_HIDDEN) && w->seq == ctx->seq;
}

static void nk_build(struct nk_context* ctx) {
  // The mouse cursor image goes into the overlay buffer, drawn last.
  if (!ctx->style.cursor_active) ctx->style.cursor_active = ctx->style.cursors[NK_CURSOR_ARROW];
  if (ctx->style.cursor_active && !ctx->input.mouse.grabbed && ctx->style.cursor_visible) {
    const struct nk_cursor* cursor = ctx->style.cursor_active;
    struct nk_command_buffer* overlay = &ctx->overlay;
    overlay->base = &ctx->memory;
    overlay->use_clipping = NK_CLIPPING_OFF;
    overlay->clip = nk_null_rect;
    overlay->begin = overlay->end = overlay->last = ctx->memory.allocated;
    struct nk_rect r = {ctx->input.mouse.pos.x - cursor->offset.x, ctx->input.mouse.pos.y - cursor->offset.y,
                        cursor->size.x, cursor->size.y};
    struct nk_color white = {255, 255, 255, 255};
    nk_draw_image(overlay, r, &cursor->img, white);
    overlay->end = ctx->memory.allocated;
  }

  // Windows, back to front.
  struct nk_command* cont = 0;
  for (struct nk_window* it = ctx->begin; it; it = it->next) {
    if (!nk_window_takes_part(ctx, it)) continue;
    struct nk_command* cmd = nk_record_at(ctx, it->buffer.last);
    struct nk_window* next = it->next;
    while (next && !nk_window_takes_part(ctx, next)) next = next->next;
    if (next) cmd->next = next->buffer.begin;
    cont = cmd;
  }

  // Popups after all windows.
  for (struct nk_window* it = ctx->begin; it; it = it->next) {
    struct nk_popup_buffer* buf = &it->popup.buf;
    if (!buf->active) continue;
    if (cont) {
      cont->next = buf->begin;
      cont = nk_record_at(ctx, buf->last);
    }
    buf->active = 0;
  }

  if (cont) {
    if (ctx->overlay.end != ctx->overlay.begin)
      cont->next = ctx->overlay.begin;
    else
      cont->next = ctx->memory.allocated;
  }
}

const struct nk_command* nk__begin(struct nk_context* ctx) {
  if (!ctx || !ctx->count) return 0;
  if (!ctx->build) {
    nk_build(ctx);
    ctx->build = 1;
  }
  struct nk_window* iter = ctx->begin;
  while (iter && !nk_window_takes_part(ctx, iter)) iter = iter->next;
  if (!iter) return 0;
  return nk_record_at(ctx, iter->buffer.begin);
}

const struct nk_command* nk__next(struct nk_context* ctx, const struct nk_command* cmd) {
  if (!ctx || !cmd || !ctx->count) return 0;
  if (cmd->next >= ctx->memory.allocated) return 0;
  return nk_record_at(ctx, cmd->next);
}
