// Charts: up to four series of values drawn as connected points or columns
// inside one widget rectangle, reporting the hovered or clicked point.
#include <math.h>

#include "gui/nk_internal.h"

// Turns values pushed one at a time into draw commands in the current window's buffer, and tells
// the caller whether the mouse is over or clicking each one. Beginning a chart claims one widget
// rectangle, resets the chart state kept in the window's layout and sets up series 0; further
// series are added after that and share the same area. Each push draws one value at its series'
// running index, so values must arrive in order, and ending the chart clears the state. The plot
// functions run this whole sequence over an array or a callback, passing over the values once for
// the range and again to draw.
static void nk_chart_fill_slot(struct nk_chart_slot* slot, enum nk_chart_type type, struct nk_color color,
                               struct nk_color highlight, int count, float min_value, float max_value) {
  nk_zero(slot, sizeof(*slot));
  slot->type = type;
  slot->count = count;
  slot->color = color;
  slot->highlight = highlight;
  slot->min = NK_MIN(min_value, max_value);
  slot->max = NK_MAX(min_value, max_value);
  slot->range = slot->max - slot->min;
}

int nk_chart_begin_colored(struct nk_context* ctx, enum nk_chart_type type, struct nk_color color,
                           struct nk_color highlight, int count, float min_value, float max_value) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  struct nk_chart* chart = &win->layout->chart;
  const struct nk_style_chart* style = &ctx->style.chart;
  struct nk_rect bounds = {0, 0, 0, 0};
  enum nk_widget_layout_states state = nk_widget(&bounds, ctx);
  // Cleared before the visibility check, so a push right after a failed begin finds slot at 0 and
  // is rejected instead of drawing into the previous chart's area.
  nk_zero(chart, sizeof(*chart));
  if (!state) return 0;
  chart->x = bounds.x + style->padding.x;
  chart->y = bounds.y + style->padding.y;
  // The floor of twice the padding keeps a narrow widget from giving a negative size: with a
  // padding of 4, a widget 10 wide gives max(2, 8) = 8.
  chart->w = NK_MAX(bounds.w - 2 * style->padding.x, 2 * style->padding.x);
  chart->h = NK_MAX(bounds.h - 2 * style->padding.y, 2 * style->padding.y);
  nk_chart_fill_slot(&chart->slots[0], type, color, highlight, count, min_value, max_value);
  // slot is both the number of series in use and the index the next added series will take.
  chart->slot = 1;

  const struct nk_style_item* background = &style->background;
  if (background->type == NK_STYLE_ITEM_IMAGE) {
    nk_draw_image(&win->buffer, bounds, &background->data.image, nk_white);
  } else {
    // The border is a full rectangle in the border colour; the background, shrunk by the border
    // width, then covers all but its rim.
    nk_fill_rect(&win->buffer, bounds, style->rounding, style->border_color);
    nk_fill_rect(&win->buffer, nk_shrink(bounds, style->border), style->rounding, background->data.color);
  }
  return 1;
}

int nk_chart_begin(struct nk_context* ctx, enum nk_chart_type type, int count, float min_value,
                   float max_value) {
  if (!ctx) return 0;
  return nk_chart_begin_colored(ctx, type, ctx->style.chart.color, ctx->style.chart.selected_color, count,
                                min_value, max_value);
}

// Adds a series to the chart already begun, over the same area but with its own range, count and
// running index. Once NK_CHART_MAX_SLOT series exist the call is ignored, and pushes to the index
// it would have had return 0.
void nk_chart_add_slot_colored(struct nk_context* ctx, enum nk_chart_type type, struct nk_color color,
                               struct nk_color highlight, int count, float min_value, float max_value) {
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  struct nk_chart* chart = &ctx->current->layout->chart;
  if (chart->slot >= NK_CHART_MAX_SLOT || chart->slot < 0) return;
  nk_chart_fill_slot(&chart->slots[chart->slot++], type, color, highlight, count, min_value, max_value);
}

void nk_chart_add_slot(struct nk_context* ctx, enum nk_chart_type type, int count, float min_value,
                       float max_value) {
  if (!ctx) return;
  nk_chart_add_slot_colored(ctx, type, ctx->style.chart.color, ctx->style.chart.selected_color, count,
                            min_value, max_value);
}

static int nk_chart_left_pressed(const struct nk_input* in) {
  return in && in->mouse.buttons[NK_BUTTON_LEFT].down && in->mouse.buttons[NK_BUTTON_LEFT].clicked;
}
static int nk_chart_left_released(const struct nk_input* in) {
  return in && !in->mouse.buttons[NK_BUTTON_LEFT].down && in->mouse.buttons[NK_BUTTON_LEFT].clicked;
}

// Draws one value as a small square joined to the previous one by a line. The first value of a
// series has nothing to join, so it only places its square and sets the start of the first
// segment.
static nk_flags nk_chart_push_line(struct nk_context* ctx, struct nk_window* win, struct nk_chart* g,
                                   float value, int slot) {
  struct nk_chart_slot* s = &g->slots[slot];
  struct nk_panel* layout = win->layout;
  // A read-only window gets a null input, which turns off hovering, clicks and the highlight while
  // the drawing stays the same.
  const struct nk_input* in = (layout->flags & NK_WINDOW_ROM) ? 0 : &ctx->input;
  struct nk_command_buffer* out = &win->buffer;
  nk_flags ret = 0;
  // The width is divided by the count, not by the gaps between points, so the last point lies one
  // step short of the right edge: 4 values over a width of 100 fall at 0, 25, 50 and 75.
  float step = g->w / (float)s->count;
  // ratio is 0 at the minimum and 1 at the maximum. Since y grows downwards it is taken off the
  // bottom edge: 5 in a range of 0 to 10, with y 10 and height 50, lands at 60 - 25 = 35.
  float ratio = (value - s->min) / (s->max - s->min);
  struct nk_color color = s->color;
  if (s->index == 0) {
    s->last.x = g->x;
    s->last.y = (g->y + g->h) - ratio * g->h;
    struct nk_rect bounds = nk_rect_make(s->last.x - 2, s->last.y - 2, 4, 4);
    if (in && nk_inbox(in->mouse.pos.x, in->mouse.pos.y, s->last.x - 3, s->last.y - 3, 6, 6)) {
      ret = nk_input_is_mouse_hovering_rect(in, bounds) ? NK_CHART_HOVERING : 0;
      if (nk_chart_left_pressed(in)) ret |= NK_CHART_CLICKED;
      color = s->highlight;
    }
    nk_fill_rect(out, bounds, 0, color);
    s->index += 1;
    return ret;
  }
  struct nk_vec2 cur;
  cur.x = g->x + step * (float)s->index;
  cur.y = (g->y + g->h) - ratio * g->h;
  nk_stroke_line(out, s->last.x, s->last.y, cur.x, cur.y, 1.0f, color);
  struct nk_rect bounds = nk_rect_make(cur.x - 2, cur.y - 2, 4, 4);
  // The mouse is tested against a 6 by 6 area around the 4 by 4 square, which makes the point
  // easier to hit.
  if (in && nk_inbox(in->mouse.pos.x, in->mouse.pos.y, cur.x - 3, cur.y - 3, 6, 6)) {
    ret = NK_CHART_HOVERING;
    if (nk_chart_left_released(in)) ret |= NK_CHART_CLICKED;
    color = s->highlight;
  }
  nk_fill_rect(out, bounds, 0, color);
  // This point becomes the start of the next segment, so it may be stored only after the line
  // above has used the old one.
  s->last = cur;
  s->index++;
  return ret;
}

static nk_flags nk_chart_push_column(struct nk_context* ctx, struct nk_window* win, struct nk_chart* g,
                                     float value, int slot) {
  struct nk_chart_slot* s = &g->slots[slot];
  struct nk_panel* layout = win->layout;
  const struct nk_input* in = (layout->flags & NK_WINDOW_ROM) ? 0 : &ctx->input;
  struct nk_command_buffer* out = &win->buffer;
  nk_flags ret = 0;
  // Values beyond the announced count are dropped, as their columns would fall to the right of the
  // area.
  if (s->index >= s->count) return 0;
  struct nk_rect item;
  float ratio;
  // Leaves one pixel between columns: 5 values over a width of 100 give (100 - 4) / 5 = 19.2 each,
  // and column 2 starts at 2 * 19.2 + 2 = 40.4.
  item.w = (g->w - (float)(s->count - 1)) / (float)s->count;
  // Columns stand on the zero line, or on the edge of the area nearest to
  // it when the range leaves zero out; a value past the range ends at the
  // area's edge, so no column leaves the chart.
  value = NK_CLAMP(s->min, value, s->max);
  if (s->min > 0) {
    item.h = g->h * ((value - s->min) / s->range);
    item.y = (g->y + g->h) - item.h;
  } else if (s->max < 0) {
    item.h = g->h * ((s->max - value) / s->range);
    item.y = g->y;
  } else if (value >= 0) {
    // For a range of -10 to 30 and a height of 80, the zero line lies 60 below the top. A value of
    // 10 is 20 tall and starts at 80 - 80 * 0.5 = 40, so it ends on that line.
    item.h = g->h * fabsf(value / s->range);
    ratio = (value + fabsf(s->min)) / fabsf(s->range);
    item.y = (g->y + g->h) - g->h * ratio;
  } else {
    // A negative value hangs from the zero line. In the same range, -5 is 10 tall; its lower end
    // is at 80 * 0.875 = 70, and taking off the height puts its top at 60.
    item.h = g->h * fabsf(value / s->range);
    ratio = (value - s->max) / s->range;
    item.y = g->y + (g->h * fabsf(ratio)) - item.h;
  }
  item.x = g->x + ((float)s->index * item.w);
  item.x = item.x + ((float)s->index);
  struct nk_color color = s->color;
  if (in && nk_input_is_mouse_hovering_rect(in, item)) {
    ret = NK_CHART_HOVERING;
    if (nk_chart_left_released(in)) ret |= NK_CHART_CLICKED;
    color = s->highlight;
  }
  nk_fill_rect(out, item, 0, color);
  s->index += 1;
  return ret;
}

// Draws the next value of the given series and returns the hover and click flags for it. A series
// that has not been set up yet gives 0.
nk_flags nk_chart_push_slot(struct nk_context* ctx, float value, int slot) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_chart* g = &ctx->current->layout->chart;
  if (slot < 0 || slot >= NK_CHART_MAX_SLOT || slot >= g->slot) return 0;
  const struct nk_chart_slot* s = &g->slots[slot];
  // A series with no values or no range has nowhere to put a point.
  if (s->count <= 0 || !(s->range > 0)) return 0;
  switch (s->type) {
    case NK_CHART_LINES: return nk_chart_push_line(ctx, ctx->current, g, value, slot);
    case NK_CHART_COLUMN: return nk_chart_push_column(ctx, ctx->current, g, value, slot);
    default: return 0;
  }
}

nk_flags nk_chart_push(struct nk_context* ctx, float value) { return nk_chart_push_slot(ctx, value, 0); }

void nk_chart_end(struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  nk_zero(&ctx->current->layout->chart, sizeof(ctx->current->layout->chart));
}

void nk_plot(struct nk_context* ctx, enum nk_chart_type type, const float* values, int count, int offset) {
  // The last index, offset + count - 1, must be an int.
  if (!ctx || !values || count <= 0 || offset < 0 || offset > INT_MAX - (count - 1)) return;
  // The range starts from the first value rather than 0, so it fits the data exactly. If all
  // values are equal the range is 0, every push is refused and just the background shows.
  float min_value = values[offset], max_value = values[offset];
  for (int i = 0; i < count; ++i) {
    min_value = NK_MIN(values[i + offset], min_value);
    max_value = NK_MAX(values[i + offset], max_value);
  }
  if (nk_chart_begin(ctx, type, count, min_value, max_value)) {
    for (int i = 0; i < count; ++i) nk_chart_push(ctx, values[i + offset]);
    nk_chart_end(ctx);
  }
}

// The callback runs once for the starting value, then count times for the range and, if the chart
// is visible, count times more to draw. It must return the same value for the same index
// throughout, or points will not fit the range.
void nk_plot_function(struct nk_context* ctx, enum nk_chart_type type, void* userdata,
                      float (*value_getter)(void* user, int index), int count, int offset) {
  if (!ctx || !value_getter || count <= 0 || offset > INT_MAX - (count - 1)) return;
  float min_value = value_getter(userdata, offset), max_value = min_value;
  for (int i = 0; i < count; ++i) {
    float value = value_getter(userdata, i + offset);
    min_value = NK_MIN(value, min_value);
    max_value = NK_MAX(value, max_value);
  }
  if (nk_chart_begin(ctx, type, count, min_value, max_value)) {
    for (int i = 0; i < count; ++i) nk_chart_push(ctx, value_getter(userdata, i + offset));
    nk_chart_end(ctx);
  }
}
