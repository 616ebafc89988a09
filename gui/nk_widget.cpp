// nk_widget: the next rectangle of the current row and its visibility
// class; the next-widget queries.
#include "gui/nk_internal.h"

// Hands each widget its rectangle and tells it whether it is out of view, visible without the
// pointer, or under the pointer. nk_widget takes the slot from the row, and nk_widget_fitting
// builds on it to stretch the rectangle over the padding. The remaining functions only peek at the
// next slot, so they must be called before the widget they ask about.
enum nk_widget_layout_states nk_widget(struct nk_rect* bounds, const struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout || !bounds) return NK_WIDGET_INVALID;
  // Space is taken before the visibility test, so a clipped widget still uses its slot and the
  // ones after it keep their places.
  nk_panel_alloc_space(bounds, ctx);
  const struct nk_panel* layout = ctx->current->layout;
  const struct nk_input* in = &ctx->input;

  // The rectangle goes back with its fractions; only the test truncates.
  struct nk_rect c = layout->clip;
  c.x = nk_trunc(c.x);
  c.y = nk_trunc(c.y);
  c.w = nk_trunc(c.w);
  c.h = nk_trunc(c.h);
  struct nk_rect b;
  b.x = nk_trunc(bounds->x);
  b.y = nk_trunc(bounds->y);
  b.w = nk_trunc(bounds->w);
  b.h = nk_trunc(bounds->h);
  // The comparisons are strict, so a widget that just touches the clip edge is not INVALID.
  if (c.x + c.w < b.x || b.x + b.w < c.x || c.y + c.h < b.y || b.y + b.h < c.y) return NK_WIDGET_INVALID;

  struct nk_rect v;
  v.x = NK_MAX(c.x, b.x);
  // Only the part inside the clip reacts to the pointer. With a clip from 0 to 100 and a widget at
  // 80 of width 50, v.w is 100 - 80 = 20. The clamp keeps the size from going negative.
  v.w = NK_MAX(NK_MIN(c.x + c.w, b.x + b.w) - v.x, 0.0f);
  v.y = NK_MAX(c.y, b.y);
  v.h = NK_MAX(NK_MIN(c.y + c.h, b.y + b.h) - v.y, 0.0f);
  if (!nk_point_in(in->mouse.pos, v)) return NK_WIDGET_ROM;
  return NK_WIDGET_VALID;
}

enum nk_widget_layout_states nk_widget_fitting(struct nk_rect* bounds, struct nk_context* ctx,
                                               struct nk_vec2 item_padding) {
  if (!ctx || !ctx->current || !ctx->current->layout || !bounds) return NK_WIDGET_INVALID;
  // Must come before row.index is read: taking the slot advances it, so the first column is seen
  // as 1 and the last as row.columns. The state belongs to the rectangle before it is stretched.
  enum nk_widget_layout_states state = nk_widget(bounds, ctx);
  const struct nk_panel* layout = ctx->current->layout;
  struct nk_vec2 panel_padding = nk_panel_get_padding(&ctx->style, layout->type);
  if (layout->row.index == 1) {
    bounds->w += panel_padding.x;
    bounds->x -= panel_padding.x;
  } else {
    bounds->x -= item_padding.x;
  }
  // A single column is both first and last. At x 10 and width 100 with a panel padding of 4 it
  // becomes x 6 and width 108, so it reaches over the padding on both sides.
  if (layout->row.index == layout->row.columns)
    bounds->w += panel_padding.x;
  else
    bounds->w += item_padding.x;
  return state;
}

// Without a current window the result is an empty rectangle at the origin, so position, size,
// width and height built on it are zero too.
struct nk_rect nk_widget_bounds(struct nk_context* ctx) {
  struct nk_rect bounds = {0, 0, 0, 0};
  if (!ctx || !ctx->current) return bounds;
  nk_layout_peek(&bounds, ctx);
  return bounds;
}
struct nk_vec2 nk_widget_position(struct nk_context* ctx) {
  struct nk_rect b = nk_widget_bounds(ctx);
  return nk_v2(b.x, b.y);
}
struct nk_vec2 nk_widget_size(struct nk_context* ctx) {
  struct nk_rect b = nk_widget_bounds(ctx);
  return nk_v2(b.w, b.h);
}
float nk_widget_width(struct nk_context* ctx) { return nk_widget_bounds(ctx).w; }
float nk_widget_height(struct nk_context* ctx) { return nk_widget_bounds(ctx).h; }

// The peeked rectangle of the next widget, when it can take input at all.
static int nk_widget_peek_active(struct nk_context* ctx, struct nk_rect* b) {
  // Widgets outside the active window do not answer the hover and click queries. On this early
  // return b is left unset, so callers must test the result first.
  if (!ctx || !ctx->current || !ctx->current->layout || ctx->active != ctx->current) return 0;
  struct nk_rect c = ctx->current->layout->clip;
  c.x = nk_trunc(c.x);
  c.y = nk_trunc(c.y);
  c.w = nk_trunc(c.w);
  c.h = nk_trunc(c.h);
  nk_layout_peek(b, ctx);
  // A rectangle that lies only partly inside the clip still counts.
  if (b->y + b->h < c.y || b->y > c.y + c.h || b->x > c.x + c.w || b->x + b->w < c.x) return 0;
  return 1;
}

int nk_widget_is_hovered(struct nk_context* ctx) {
  struct nk_rect b;
  if (!nk_widget_peek_active(ctx, &b)) return 0;
  return nk_input_is_mouse_hovering_rect(&ctx->input, b);
}

int nk_widget_is_mouse_clicked(struct nk_context* ctx, enum nk_buttons btn) {
  struct nk_rect b;
  if (!nk_widget_peek_active(ctx, &b)) return 0;
  return nk_input_mouse_clicked(&ctx->input, btn, b);
}

int nk_widget_has_mouse_click_down(struct nk_context* ctx, enum nk_buttons btn, int down) {
  struct nk_rect b;
  if (!nk_widget_peek_active(ctx, &b)) return 0;
  return nk_input_has_mouse_click_down_in_rect(&ctx->input, btn, b, down);
}
