// Layout: row starts of every kind, the next-rectangle rule, layout spaces
// and their conversions, templates and spacing.
#include "gui/nk_internal.h"

// Turns a row description into widget rectangles. A row start moves the panel past the previous
// row and records the new row's kind, height and columns; each widget then takes the next
// rectangle, and a full row repeats itself when another widget is asked for. All of it works on
// the row state in the current window's panel, where an index and a running offset mark the next
// slot. Rows filled by pushes need each width or rectangle set before its widget is placed, and a
// template has to be ended before use.
static struct nk_panel* nk_current_panel(const struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  return ctx->current->layout;
}

static float nk_offset_of(const nk_uint* p) { return p ? (float)*p : 0.0f; }

void nk_layout_set_min_row_height(struct nk_context* ctx, float height) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (layout) layout->row.min_height = height;
}

float nk_layout_ratio_from_pixel(struct nk_context* ctx, float pixel_width) {
  struct nk_panel* layout = nk_current_panel(ctx);
  // Written as a negated comparison so that a NaN width is refused along with zero and negative
  // ones.
  if (!layout || !(layout->bounds.w > 0)) return 0;
  float r = pixel_width / layout->bounds.w;
  return NK_CLAMP(0.0f, r, 1.0f);
}

void nk_panel_layout(const struct nk_context* ctx, struct nk_window* win, float height, int cols) {
  if (!ctx || !win || !win->layout) return;
  struct nk_panel* layout = win->layout;
  const struct nk_style* style = &ctx->style;
  struct nk_vec2 spacing = style->window.spacing;
  layout->row.index = 0;
  // Must come before the height is replaced: the row position moves by the height of the row being
  // left. At 100 with an old height of 34, the new row starts at 134.
  layout->at_y += layout->row.height;
  layout->row.columns = cols;
  // A height of exactly 0 asks for the panel's minimum row height.
  if (height == 0.0f) height = NK_MAX(height, layout->row.min_height);
  // The stored height includes the gap below the row: 30 with spacing 4 is kept as 34. Code that
  // needs the widget height takes the spacing off again.
  layout->row.height = height + spacing.y;
  layout->row.item_offset = 0;
  // A dynamic panel paints its background row by row. The strip starts one unit higher and is one
  // unit taller, so it overlaps the row above and still ends at this row's bottom.
  if (layout->flags & NK_WINDOW_DYNAMIC) {
    struct nk_rect bg =
        nk_rect_make(win->bounds.x, layout->at_y - 1.0f, win->bounds.w, layout->row.height + 1.0f);
    nk_fill_rect(&win->buffer, bg, 0, style->window.background);
  }
}

// A new row of the given kind with nothing placed in it yet.
static void nk_row_layout(struct nk_context* ctx, enum nk_panel_row_layout_type type, float height, int cols,
                          float width) {
  if (!nk_current_panel(ctx)) return;
  struct nk_window* win = ctx->current;
  nk_panel_layout(ctx, win, height, cols);
  struct nk_row_layout* row = &win->layout->row;
  row->type = type;
  // Drops the caller's array from an earlier nk_layout_row.
  row->ratio = 0;
  row->filled = 0;
  row->item_offset = 0;
  row->item_width = width;
}

void nk_layout_row_dynamic(struct nk_context* ctx, float height, int cols) {
  nk_row_layout(ctx, NK_LAYOUT_DYNAMIC_FIXED, height, cols, 0);
}
void nk_layout_row_static(struct nk_context* ctx, float height, int item_width, int cols) {
  nk_row_layout(ctx, NK_LAYOUT_STATIC_FIXED, height, cols, (float)item_width);
}

void nk_layout_row_begin(struct nk_context* ctx, enum nk_layout_format fmt, float row_height, int cols) {
  nk_row_layout(ctx, fmt == NK_DYNAMIC ? NK_LAYOUT_DYNAMIC_ROW : NK_LAYOUT_STATIC_ROW, row_height, cols, 0);
}

void nk_layout_row_push(struct nk_context* ctx, float value) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return;
  struct nk_row_layout* row = &layout->row;
  if (row->type == NK_LAYOUT_STATIC_ROW) {
    row->item_width = value;
  } else if (row->type == NK_LAYOUT_DYNAMIC_ROW) {
    // A share that would take the row past its full width is ignored, and the width of the
    // previous push stays in force.
    if (row->filled + value > 1.0f) return;
    // Zero or less takes what is left: with 0.6 filled, the item gets 0.4. The filled share grows
    // when a widget is placed, not here.
    row->item_width = value > 0.0f ? NK_CLAMP(0.0f, value, 1.0f) : 1.0f - row->filled;
  }
}

void nk_layout_row_end(struct nk_context* ctx) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return;
  if (layout->row.type != NK_LAYOUT_STATIC_ROW && layout->row.type != NK_LAYOUT_DYNAMIC_ROW) return;
  layout->row.item_width = 0;
  layout->row.item_offset = 0;
}

void nk_layout_row(struct nk_context* ctx, enum nk_layout_format fmt, float height, int cols,
                   const float* ratio) {
  if (!nk_current_panel(ctx) || !ratio) return;
  struct nk_window* win = ctx->current;
  nk_panel_layout(ctx, win, height, cols);
  struct nk_row_layout* row = &win->layout->row;
  // The array is kept by pointer, not copied, so it has to stay valid for as long as widgets are
  // placed in this row or its automatic repeats.
  row->ratio = ratio;
  if (fmt == NK_DYNAMIC) {
    float r = 0;
    int n_undef = 0;
    for (int i = 0; i < cols; ++i) {
      if (ratio[i] < 0.0f)
        n_undef++;
      else
        r += ratio[i];
    }
    // Negative entries split what the others leave: for 0.2, -1, -1 the rest is 0.8 and each of
    // the two gets 0.4.
    float f = NK_MIN(1.0f - r, 1.0f);
    row->type = NK_LAYOUT_DYNAMIC;
    row->item_width = (n_undef > 0 && f > 0.0f) ? f / (float)n_undef : 0.0f;
  } else {
    // Here the entries are widths, not shares, and are used as they stand.
    row->type = NK_LAYOUT_STATIC;
    row->item_width = 0;
  }
  row->item_offset = 0;
  row->filled = 0;
}

void nk_layout_row_template_begin(struct nk_context* ctx, float height) {
  if (!nk_current_panel(ctx)) return;
  nk_row_layout(ctx, NK_LAYOUT_TEMPLATE, height, 1, 0);
  struct nk_row_layout* row = &ctx->current->layout->row;
  row->columns = 0;  // counted by the pushes
  row->item_height = 0;
  nk_zero(&row->item, sizeof(row->item));
}

// The sign carries the kind of column until the template ends: zero or more is a fixed width,
// below -1 a variable column with that minimum, and anything from -1 up to 0 a dynamic one. Pushes
// past the column limit are ignored.
static void nk_template_push(struct nk_context* ctx, float value) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return;
  struct nk_row_layout* row = &layout->row;
  if (row->type != NK_LAYOUT_TEMPLATE) return;
  if (row->columns >= NK_MAX_LAYOUT_ROW_TEMPLATE_COLUMNS) return;
  row->templates[row->columns++] = value;
}
void nk_layout_row_template_push_dynamic(struct nk_context* ctx) { nk_template_push(ctx, -1.0f); }
void nk_layout_row_template_push_variable(struct nk_context* ctx, float min_width) {
  nk_template_push(ctx, -min_width);
}
void nk_layout_row_template_push_static(struct nk_context* ctx, float width) { nk_template_push(ctx, width); }

static float nk_usable_space(const struct nk_style* style, enum nk_panel_type type, float total_space,
                             int columns) {
  struct nk_vec2 spacing = style->window.spacing;
  struct nk_vec2 padding = nk_panel_get_padding(style, type);
  // Takes off the padding on both sides and the gaps between columns: 200 wide, padding 4, spacing
  // 4 and 3 columns leave 200 - 8 - 8 = 184. One column or fewer has no gap.
  return total_space - 2 * padding.x - spacing.x * (float)(NK_MAX(columns, 1) - 1);
}

// Replaces the signed entries with final widths. Take a fixed 100, a variable 50 and a dynamic
// column. In a space of 300, the 200 left over is split into 100 each, which covers the minimum of
// 50. In a space of 180, the split gives only 40, so the variable column gets its 50 and the
// dynamic one the remaining 30.
void nk_layout_row_template_end(struct nk_context* ctx) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return;
  struct nk_row_layout* row = &layout->row;
  if (row->type != NK_LAYOUT_TEMPLATE || row->columns < 1) return;
  int variable_count = 0, dynamic_count = 0;
  float total_fixed = 0, min_fixed = 0, max_variable = 0;
  for (int i = 0; i < row->columns; ++i) {
    float t = row->templates[i];
    if (t >= 0.0f) {
      total_fixed += t;
      min_fixed += t;
    } else if (t < -1.0f) {
      total_fixed += -t;
      max_variable = NK_MAX(max_variable, -t);
      variable_count++;
    } else {
      dynamic_count++;
      variable_count++;
    }
  }
  // With fixed columns only, the entries are already final, and the division below would have a
  // zero count.
  if (!variable_count) return;
  float space = nk_usable_space(&ctx->style, layout->type, layout->bounds.w, row->columns);
  float var_width = NK_MAX(space - min_fixed, 0.0f) / (float)variable_count;
  int enough = var_width >= max_variable;
  // The second split takes the variable minimums off first and shares the rest among dynamic
  // columns alone.
  if (!enough) var_width = dynamic_count ? NK_MAX(space - total_fixed, 0.0f) / (float)dynamic_count : 0.0f;
  for (int i = 0; i < row->columns; ++i) {
    float* t = &row->templates[i];
    if (*t >= 0.0f) continue;
    if (*t < -1.0f && !enough)
      *t = -*t;
    else
      *t = var_width;
  }
}

void nk_layout_space_begin(struct nk_context* ctx, enum nk_layout_format fmt, float height,
                           int widget_count) {
  nk_row_layout(ctx, fmt == NK_STATIC ? NK_LAYOUT_STATIC_FREE : NK_LAYOUT_DYNAMIC_FREE, height, widget_count,
                0);
}

void nk_layout_space_push(struct nk_context* ctx, struct nk_rect rect) {
  struct nk_panel* layout = nk_current_panel(ctx);
  // For a dynamic space the rectangle is in fractions of the panel width and row height, for a
  // static one in plain units. It stays in force until the next push.
  if (layout) layout->row.item = rect;
}

void nk_layout_space_end(struct nk_context* ctx) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return;
  layout->row.item_width = 0;
  layout->row.item_height = 0;
  layout->row.item_offset = 0;
  nk_zero(&layout->row.item, sizeof(layout->row.item));
}

// The bounds and conversion helpers give zeros outside a window.
struct nk_rect nk_layout_space_bounds(struct nk_context* ctx) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return nk_rect_make(0, 0, 0, 0);
  return nk_rect_make(layout->clip.x, layout->clip.y, layout->clip.w, layout->row.height);
}

struct nk_rect nk_layout_widget_bounds(struct nk_context* ctx) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return nk_rect_make(0, 0, 0, 0);
  // The width is what remains to the right of the current position, and the height still includes
  // the row spacing.
  return nk_rect_make(layout->at_x, layout->at_y,
                      layout->bounds.w - NK_MAX(layout->at_x - layout->bounds.x, 0.0f), layout->row.height);
}

struct nk_vec2 nk_layout_space_to_screen(struct nk_context* ctx, struct nk_vec2 ret) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return nk_v2(0, 0);
  // Scrolling moves content back: with the panel at 10 and an offset of 30, local x 50 lands at 10
  // + 50 - 30 = 30. The conversion to local undoes this.
  ret.x += layout->at_x - nk_offset_of(layout->offset_x);
  ret.y += layout->at_y - nk_offset_of(layout->offset_y);
  return ret;
}

struct nk_vec2 nk_layout_space_to_local(struct nk_context* ctx, struct nk_vec2 ret) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return nk_v2(0, 0);
  ret.x += -layout->at_x + nk_offset_of(layout->offset_x);
  ret.y += -layout->at_y + nk_offset_of(layout->offset_y);
  return ret;
}

struct nk_rect nk_layout_space_rect_to_screen(struct nk_context* ctx, struct nk_rect ret) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return nk_rect_make(0, 0, 0, 0);
  // Only the position is converted; width and height stay as they are.
  ret.x += layout->at_x - nk_offset_of(layout->offset_x);
  ret.y += layout->at_y - nk_offset_of(layout->offset_y);
  return ret;
}

struct nk_rect nk_layout_space_rect_to_local(struct nk_context* ctx, struct nk_rect ret) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return nk_rect_make(0, 0, 0, 0);
  ret.x += -layout->at_x + nk_offset_of(layout->offset_x);
  ret.y += -layout->at_y + nk_offset_of(layout->offset_y);
  return ret;
}

// Computes the rectangle of the slot at the row's index. With modify 0 the panel is left
// unchanged, as peeking needs; with 1 the running offset and the content's right edge move on. The
// index is left to the caller to advance.
void nk_layout_widget_space(struct nk_rect* bounds, const struct nk_context* ctx, struct nk_window* win,
                            int modify) {
  if (!bounds || !ctx || !win || !win->layout) return;
  struct nk_panel* layout = win->layout;
  const struct nk_style* style = &ctx->style;
  struct nk_row_layout* row = &layout->row;
  struct nk_vec2 spacing = style->window.spacing;
  struct nk_vec2 padding = nk_panel_get_padding(style, layout->type);
  float panel_space = nk_usable_space(style, layout->type, layout->bounds.w, row->columns);
  float off_x = nk_offset_of(layout->offset_x);
  float off_y = nk_offset_of(layout->offset_y);
  float item_offset = 0, item_width = 0, item_spacing = 0;
  int i = row->index;

  switch (row->type) {
    case NK_LAYOUT_DYNAMIC_FIXED:
      // For a usable 400 and 4 columns, each is 100 wide, and index 2 with spacing 4 starts at 200
      // + 8.
      item_width = NK_MAX(1.0f, panel_space) / (float)row->columns;
      item_offset = (float)i * item_width;
      item_spacing = (float)i * spacing.x;
      break;
    case NK_LAYOUT_DYNAMIC_ROW:
      item_width = row->item_width * panel_space;
      item_offset = row->item_offset;
      item_spacing = 0;
      if (modify) {
        // This kind adds the gap into the running offset, since its index is put back to 0 and
        // cannot count gaps. Placing widgets alone therefore does not wrap a row of two or more
        // columns.
        row->item_offset += item_width + spacing.x;
        row->filled += row->item_width;
        row->index = 0;
      }
      break;
    case NK_LAYOUT_DYNAMIC_FREE:
      // The free kinds return early: their rectangles get no padding, spacing or column offset.
      bounds->x = layout->at_x + layout->bounds.w * row->item.x - off_x;
      bounds->y = layout->at_y + row->height * row->item.y - off_y;
      bounds->w = layout->bounds.w * row->item.w;
      bounds->h = row->height * row->item.h;
      return;
    case NK_LAYOUT_DYNAMIC: {
      // A negative entry takes the equal share worked out when the row was started.
      float ratio = row->ratio[i] < 0 ? row->item_width : row->ratio[i];
      item_spacing = (float)i * spacing.x;
      item_width = ratio * panel_space;
      item_offset = row->item_offset;
      if (modify) {
        // Holds widths only; the gaps come from the index, so adding spacing here would count it
        // twice.
        row->item_offset += item_width;
        row->filled += ratio;
      }
    } break;
    case NK_LAYOUT_STATIC_FIXED:
      item_width = row->item_width;
      item_offset = (float)i * item_width;
      item_spacing = (float)i * spacing.x;
      break;
    case NK_LAYOUT_STATIC_ROW:
      item_width = row->item_width;
      item_offset = row->item_offset;
      item_spacing = (float)i * spacing.x;
      if (modify) row->item_offset += item_width;
      break;
    case NK_LAYOUT_STATIC_FREE:
      bounds->x = layout->at_x + row->item.x;
      bounds->w = row->item.w;
      // Compared before the scroll offset is taken off, so the content's right edge does not
      // depend on how far it is scrolled.
      if (modify && bounds->x + bounds->w > layout->max_x) layout->max_x = bounds->x + bounds->w;
      bounds->x -= off_x;
      bounds->y = layout->at_y + row->item.y - off_y;
      bounds->h = row->item.h;
      return;
    case NK_LAYOUT_STATIC:
      item_spacing = (float)i * spacing.x;
      item_width = row->ratio[i];
      item_offset = row->item_offset;
      if (modify) row->item_offset += item_width;
      break;
    case NK_LAYOUT_TEMPLATE:
      // The index can go past the template array, for instance after a large nk_spacing, and then
      // gives a width of 0.
      item_width = (i >= 0 && i < NK_MAX_LAYOUT_ROW_TEMPLATE_COLUMNS) ? row->templates[i] : 0.0f;
      item_offset = row->item_offset;
      item_spacing = (float)i * spacing.x;
      if (modify) row->item_offset += item_width;
      break;
    default: break;
  }

  bounds->w = item_width;
  bounds->h = row->height - spacing.y;
  bounds->y = layout->at_y - off_y;
  bounds->x = layout->at_x + item_offset + item_spacing + padding.x;
  if (modify && bounds->x + bounds->w > layout->max_x) layout->max_x = bounds->x + bounds->w;
  bounds->x -= off_x;
}

void nk_panel_alloc_row(const struct nk_context* ctx, struct nk_window* win) {
  if (!ctx || !win || !win->layout) return;
  struct nk_panel* layout = win->layout;
  struct nk_vec2 spacing = ctx->style.window.spacing;
  // The spacing is taken off because nk_panel_layout adds it again; otherwise each repeated row
  // would be taller than the one before.
  float row_height = layout->row.height - spacing.y;
  nk_panel_layout(ctx, win, row_height, layout->row.columns);
}

void nk_panel_alloc_space(struct nk_rect* bounds, const struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout || !bounds) return;
  struct nk_window* win = ctx->current;
  struct nk_panel* layout = win->layout;
  // The wrap waits until another widget needs room, so a row that is exactly full does not leave
  // an empty row after it.
  if (layout->row.index >= layout->row.columns) nk_panel_alloc_row(ctx, win);
  nk_layout_widget_space(bounds, ctx, win, 1);
  // Advanced last, because the rectangle is computed from the old index.
  layout->row.index++;
}

void nk_layout_peek(struct nk_rect* bounds, struct nk_context* ctx) {
  if (!nk_current_panel(ctx) || !bounds) return;
  struct nk_window* win = ctx->current;
  struct nk_panel* layout = win->layout;
  float y = layout->at_y;
  int index = layout->row.index;
  // Imitates a wrap by moving only the position and index. Beginning a real row would change the
  // panel and could paint a background.
  if (layout->row.index >= layout->row.columns) {
    layout->at_y += layout->row.height;
    layout->row.index = 0;
  }
  nk_layout_widget_space(bounds, ctx, win, 0);
  // The imitated wrap did not reset the running offset as a real one does, so it is taken off here
  // to put the rectangle at the row's start.
  if (!layout->row.index) bounds->x -= layout->row.item_offset;
  layout->at_y = y;
  layout->row.index = index;
}

// Rows and rectangles past this many lie far outside any panel: the rest of
// a larger skip only moves the row position on, in one step.
static const long long NK_SPACING_STEPS = 1 << 16;

// count rows begun, as many row starts would.
static void nk_spacing_rows(struct nk_context* ctx, struct nk_window* win, long long count) {
  struct nk_panel* layout = win->layout;
  for (long long i = 0; i < NK_MIN(count, NK_SPACING_STEPS); ++i) nk_panel_alloc_row(ctx, win);
  if (count > NK_SPACING_STEPS) {
    // Moves by the same height that each real row start would have added.
    layout->at_y += (float)(count - NK_SPACING_STEPS) * layout->row.height;
    layout->row.index = 0;
  }
}

void nk_spacing(struct nk_context* ctx, int cols) {
  struct nk_panel* layout = nk_current_panel(ctx);
  if (!layout) return;
  struct nk_window* win = ctx->current;
  // The quotient in 64 bits: INT_MIN by a column count of -1 does not fit in
  // an int.
  const long long columns = layout->row.columns;
  // With 3 columns at index 2, skipping 5 gives 7: two rows are begun and the index ends at 1.
  const long long n = nk_add_clamped(layout->row.index, cols);
  const long long rows = columns ? n / columns : 0;
  long long index = n - rows * columns;
  long long skip = cols;
  if (rows) {
    if (rows > 0) nk_spacing_rows(ctx, win, rows);
    // Starting rows reset the offset, so only the slots skipped in the last row still have to be
    // placed.
    skip = index;
  }
  // Fixed kinds work out x from the index alone. The others keep a running offset, which moves
  // only when rectangles are really taken.
  if (layout->row.type != NK_LAYOUT_DYNAMIC_FIXED && layout->row.type != NK_LAYOUT_STATIC_FIXED) {
    struct nk_rect none;
    for (long long i = 0; i < NK_MIN(skip, NK_SPACING_STEPS); ++i) nk_panel_alloc_space(&none, ctx);
    // A row without columns begins a row for every rectangle.
    if (skip > NK_SPACING_STEPS && columns <= 0) nk_spacing_rows(ctx, win, skip - NK_SPACING_STEPS);
  }
  // Set last, since taking rectangles changes the index too.
  layout->row.index = (int)NK_CLAMP((long long)INT_MIN, index, (long long)INT_MAX);
}
