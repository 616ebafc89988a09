// Combo boxes: a header that shows the current choice and an arrow; a click
// opens a non-blocking popup below it. A combo is named by its position
// among the window's combos in the frame.
#include "gui/nk_internal.h"

// Draws a combo's header, opens a popup beneath it when clicked, and offers ready-made combos that
// fill the popup from an array, a separated string or a callback. Every begin variant follows the
// same path: lay out the header and read the mouse, draw the content and the button, then ask
// whether the popup is open. A nonzero result means the caller must add its items and call the end
// function; on 0 it must do neither. Which combo is open is remembered in the window's popup
// record by its running number and type.
static int nk_combo_begin(struct nk_context* ctx, struct nk_window* win, struct nk_vec2 size, int is_clicked,
                          struct nk_rect header) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_rect body;
  body.x = header.x;
  body.w = size.x;
  // Moves the popup up by one border width, so its top edge overlaps the bottom of the header
  // instead of drawing a second line below it.
  body.y = header.y + header.h - ctx->style.window.combo_border;
  body.h = size.y;
  // The number is taken before any early return, so closed combos count too. The name stays valid
  // as long as the same combos come in the same order each frame; one more in front shifts all
  // those after it.
  nk_hash hash = win->popup.combo_count++;
  struct nk_window* popup = win->popup.win;
  int is_open = popup != 0;
  int is_active = popup && win->popup.name == hash && win->popup.type == NK_PANEL_COMBO;
  // A combo that does not own the popup goes on only if no popup is open and its header was
  // clicked. While another popup is open, a click here opens nothing.
  if (!is_active && (is_open || !is_clicked)) return 0;
  struct nk_rect close_rect = (is_clicked && is_open) ? nk_rect_make(0, 0, 0, 0) : header;
  if (!nk_nonblock_begin(ctx, 0, body, close_rect, NK_PANEL_COMBO)) return 0;
  // The owner is recorded only after the popup has begun, and this is what the is_active test
  // matches in the following frames.
  win->popup.type = NK_PANEL_COMBO;
  win->popup.name = hash;
  return 1;
}

// The header: behaviour, background and colours shared by every kind.
struct nk_combo_header {
  struct nk_window* win;
  struct nk_rect header;
  // Null when the window or the widget is read-only; the header is then drawn but does not react.
  const struct nk_input* in;
  int is_clicked;
  const struct nk_style_item* background;
  struct nk_color text_color, symbol_color;
  // Colours and padding for the label. Its background is also used behind a symbol in the header.
  struct nk_text_style text;
  enum nk_symbol_type sym;
  // button is the square at the right end, and content is the smaller area inside it that holds
  // the arrow.
  struct nk_rect button, content;
};

// Claims the widget, reads the mouse, draws the background and fills h for the steps that follow.
// On 0 the header is not fully filled and must not be used. vertical_button_pad selects which of
// the two button paddings sets the gap at the right.
static int nk_combo_header_begin(struct nk_context* ctx, struct nk_combo_header* h, int vertical_button_pad) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  h->win = ctx->current;
  const struct nk_style* style = &ctx->style;
  enum nk_widget_layout_states s = nk_widget(&h->header, ctx);
  if (s == NK_WIDGET_INVALID) return 0;
  h->in = (h->win->layout->flags & NK_WINDOW_ROM || s == NK_WIDGET_ROM) ? 0 : &ctx->input;
  h->is_clicked = nk_button_behavior(&ctx->last_widget_state, h->header, h->in, NK_BUTTON_DEFAULT);
  nk_flags state = ctx->last_widget_state;
  // Active is tested before hover, so a header that is both takes the active colours. The arrow
  // symbol below is chosen the other way round, hover first.
  if (state & NK_WIDGET_STATE_ACTIVED) {
    h->background = &style->combo.active;
    h->text_color = style->combo.label_active;
    h->symbol_color = style->combo.symbol_active;
  } else if (state & NK_WIDGET_STATE_HOVER) {
    h->background = &style->combo.hover;
    h->text_color = style->combo.label_hover;
    h->symbol_color = style->combo.symbol_hover;
  } else {
    h->background = &style->combo.normal;
    h->text_color = style->combo.label_normal;
    h->symbol_color = style->combo.symbol_normal;
  }
  struct nk_command_buffer* out = &h->win->buffer;
  if (h->background->type == NK_STYLE_ITEM_IMAGE) {
    // An image has no single colour to put behind the text, so the text background is made
    // transparent.
    h->text.background = nk_rgba(0, 0, 0, 0);
    nk_draw_image(out, h->header, &h->background->data.image, nk_white);
  } else {
    h->text.background = h->background->data.color;
    nk_fill_rect(out, h->header, style->combo.rounding, h->background->data.color);
    nk_stroke_rect(out, h->header, style->combo.rounding, style->combo.border, style->combo.border_color);
  }
  h->text.padding = nk_v2(0, 0);
  h->text.text = h->text_color;
  if (state & NK_WIDGET_STATE_HOVER)
    h->sym = style->combo.sym_hover;
  else if (h->is_clicked)
    h->sym = style->combo.sym_active;
  else
    h->sym = style->combo.sym_normal;
  const struct nk_vec2 bp = style->combo.button_padding;
  // The button is a square whose side is the header height less the vertical padding. A header at
  // x 10, 200 wide and 30 high, with padding (2, 4), gives a side of 22 and an x of 180 - 2 = 178,
  // or 176 with vertical_button_pad set.
  h->button.w = h->header.h - 2 * bp.y;
  h->button.x = (h->header.x + h->header.w - h->header.h) - (vertical_button_pad ? bp.y : bp.x);
  h->button.y = h->header.y + bp.y;
  h->button.h = h->button.w;
  h->content.x = h->button.x + style->combo.button.padding.x;
  h->content.y = h->button.y + style->combo.button.padding.y;
  h->content.w = h->button.w - 2 * style->combo.button.padding.x;
  h->content.h = h->button.h - 2 * style->combo.button.padding.y;
  return 1;
}

// Uses the widget state that nk_combo_header_begin left in the context, so it must run before
// another widget overwrites it. That is why the callers draw the button before they begin the
// popup.
static void nk_combo_draw_button(struct nk_context* ctx, struct nk_combo_header* h) {
  const struct nk_style_button* b = &ctx->style.combo.button;
  nk_flags state = ctx->last_widget_state;
  const struct nk_style_item* bg = nk_draw_button(&h->win->buffer, &h->button, state, b);
  // A button with an image background has no colour of its own to put behind the symbol, so the
  // style's text background stands in.
  struct nk_color background = bg->type == NK_STYLE_ITEM_COLOR ? bg->data.color : b->text_background;
  struct nk_color foreground = (state & NK_WIDGET_STATE_HOVER)     ? b->text_hover
                               : (state & NK_WIDGET_STATE_ACTIVED) ? b->text_active
                                                                   : b->text_normal;
  nk_draw_symbol(&h->win->buffer, h->sym, h->content, background, foreground, 1.0f, ctx->style.font);
}

// Combo whose header shows len bytes of text. The header is drawn on every visible frame; the
// return value only tells whether the popup is open and waits for items.
int nk_combo_begin_text(struct nk_context* ctx, const char* selected, int len, struct nk_vec2 size) {
  if (!ctx || !selected) return 0;
  struct nk_combo_header h;
  if (!nk_combo_header_begin(ctx, &h, 0)) return 0;
  const struct nk_style_combo* c = &ctx->style.combo;
  struct nk_rect label;
  label.x = h.header.x + c->content_padding.x;
  label.y = h.header.y + c->content_padding.y;
  // The label ends one content padding and one spacing before the button, so long text does not
  // run under the arrow.
  label.w = h.button.x - (c->content_padding.x + c->spacing.x) - label.x;
  label.h = h.header.h - 2 * c->content_padding.y;
  nk_widget_text(&h.win->buffer, label, selected, len, &h.text, NK_TEXT_LEFT, ctx->style.font);
  nk_combo_draw_button(ctx, &h);
  return nk_combo_begin(ctx, h.win, size, h.is_clicked, h.header);
}
int nk_combo_begin_label(struct nk_context* ctx, const char* selected, struct nk_vec2 size) {
  return nk_combo_begin_text(ctx, selected, nk_strlen(selected), size);
}

// Shows a colour swatch in place of text. It is inset by twice the content padding above and
// below: a header 30 high with a padding of 4 leaves a swatch 14 high.
int nk_combo_begin_color(struct nk_context* ctx, struct nk_color color, struct nk_vec2 size) {
  struct nk_combo_header h;
  if (!nk_combo_header_begin(ctx, &h, 0)) return 0;
  const struct nk_style_combo* c = &ctx->style.combo;
  struct nk_rect bounds;
  bounds.h = h.header.h - 4 * c->content_padding.y;
  bounds.y = h.header.y + 2 * c->content_padding.y;
  bounds.x = h.header.x + 2 * c->content_padding.x;
  bounds.w = (h.button.x - (c->content_padding.x + c->spacing.x)) - bounds.x;
  nk_fill_rect(&h.win->buffer, bounds, 0, color);
  nk_combo_draw_button(ctx, &h);
  return nk_combo_begin(ctx, h.win, size, h.is_clicked, h.header);
}

// Symbol or image alone, filling the header left of the button.
static int nk_combo_begin_icon(struct nk_context* ctx, enum nk_symbol_type symbol, const struct nk_image* img,
                               struct nk_vec2 size) {
  struct nk_combo_header h;
  if (!nk_combo_header_begin(ctx, &h, 1)) return 0;
  const struct nk_style_combo* c = &ctx->style.combo;
  struct nk_rect bounds;
  bounds.h = h.header.h - 2 * c->content_padding.y;
  bounds.y = h.header.y + c->content_padding.y;
  bounds.x = h.header.x + c->content_padding.x;
  bounds.w = (h.button.x - c->content_padding.y) - bounds.x;
  // A non-null image wins over the symbol, so one function serves both kinds.
  if (img)
    nk_draw_image(&h.win->buffer, bounds, img, nk_white);
  else
    nk_draw_symbol(&h.win->buffer, symbol, bounds, h.text.background, h.symbol_color, 1.0f, ctx->style.font);
  nk_combo_draw_button(ctx, &h);
  return nk_combo_begin(ctx, h.win, size, h.is_clicked, h.header);
}

int nk_combo_begin_symbol(struct nk_context* ctx, enum nk_symbol_type symbol, struct nk_vec2 size) {
  return nk_combo_begin_icon(ctx, symbol, 0, size);
}

// The image pointer is set, so NK_SYMBOL_NONE is just a filler that is not drawn.
int nk_combo_begin_image(struct nk_context* ctx, struct nk_image img, struct nk_vec2 size) {
  return nk_combo_begin_icon(ctx, NK_SYMBOL_NONE, &img, size);
}

// Symbol or image in a square, then the text; the button is drawn first.
static int nk_combo_begin_icon_text(struct nk_context* ctx, const char* selected, int len,
                                    enum nk_symbol_type symbol, const struct nk_image* img,
                                    struct nk_vec2 size) {
  if (!ctx || !selected) return 0;
  struct nk_combo_header h;
  if (!nk_combo_header_begin(ctx, &h, 0)) return 0;
  const struct nk_style_combo* c = &ctx->style.combo;
  nk_combo_draw_button(ctx, &h);
  struct nk_rect icon;
  icon.x = h.header.x + c->content_padding.x;
  icon.y = h.header.y + c->content_padding.y;
  // The icon is as wide as it is high, whatever the proportions of the image.
  icon.w = icon.h = h.header.h - 2 * c->content_padding.y;
  if (img)
    nk_draw_image(&h.win->buffer, icon, img, nk_white);
  else
    nk_draw_symbol(&h.win->buffer, symbol, icon, h.text.background, h.symbol_color, 1.0f, ctx->style.font);
  struct nk_rect label;
  // The text starts after the icon, one spacing and one more padding: with header x 10, height 30,
  // padding 4 and spacing 5, the icon spans 14 to 36 and the label starts at 45.
  label.x = icon.x + icon.w + c->spacing.x + c->content_padding.x;
  label.y = h.header.y + c->content_padding.y;
  label.w = (h.button.x - c->content_padding.x) - label.x;
  label.h = h.header.h - 2 * c->content_padding.y;
  nk_widget_text(&h.win->buffer, label, selected, len, &h.text, NK_TEXT_LEFT, ctx->style.font);
  return nk_combo_begin(ctx, h.win, size, h.is_clicked, h.header);
}

int nk_combo_begin_symbol_text(struct nk_context* ctx, const char* selected, int len,
                               enum nk_symbol_type symbol, struct nk_vec2 size) {
  return nk_combo_begin_icon_text(ctx, selected, len, symbol, 0, size);
}
int nk_combo_begin_symbol_label(struct nk_context* ctx, const char* selected, enum nk_symbol_type type,
                                struct nk_vec2 size) {
  return nk_combo_begin_symbol_text(ctx, selected, nk_strlen(selected), type, size);
}
int nk_combo_begin_image_text(struct nk_context* ctx, const char* selected, int len, struct nk_image img,
                              struct nk_vec2 size) {
  return nk_combo_begin_icon_text(ctx, selected, len, NK_SYMBOL_NONE, &img, size);
}
int nk_combo_begin_image_label(struct nk_context* ctx, const char* selected, struct nk_image img,
                               struct nk_vec2 size) {
  return nk_combo_begin_image_text(ctx, selected, nk_strlen(selected), img, size);
}

// Combo items are contextual menu items under another name, so a change to those affects both. The
// ready-made combos take a nonzero result as this item having been chosen.
int nk_combo_item_label(struct nk_context* ctx, const char* label, nk_flags align) {
  return nk_contextual_item_text(ctx, label, nk_strlen(label), align);
}
int nk_combo_item_text(struct nk_context* ctx, const char* text, int len, nk_flags align) {
  return nk_contextual_item_text(ctx, text, len, align);
}
int nk_combo_item_image_label(struct nk_context* ctx, struct nk_image img, const char* text, nk_flags align) {
  return nk_contextual_item_image_text(ctx, img, text, nk_strlen(text), align);
}
int nk_combo_item_image_text(struct nk_context* ctx, struct nk_image img, const char* text, int len,
                             nk_flags align) {
  return nk_contextual_item_image_text(ctx, img, text, len, align);
}
int nk_combo_item_symbol_label(struct nk_context* ctx, enum nk_symbol_type sym, const char* label,
                               nk_flags align) {
  return nk_contextual_item_symbol_text(ctx, sym, label, nk_strlen(label), align);
}
int nk_combo_item_symbol_text(struct nk_context* ctx, enum nk_symbol_type sym, const char* text, int len,
                              nk_flags align) {
  return nk_contextual_item_symbol_text(ctx, sym, text, len, align);
}
// Call this only after a begin function returned nonzero, since it ends the popup which that call
// started.
void nk_combo_end(struct nk_context* ctx) { nk_contextual_end(ctx); }
// Hides whatever window is current, so it belongs between a combo's begin and end. It does not
// replace the end call.
void nk_combo_close(struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  ctx->current->flags |= NK_WINDOW_HIDDEN;
}

/* --------------------------------------------------------------------------
 *  Ready-made combos
 * -------------------------------------------------------------------------- */

static float nk_combo_popup_height(struct nk_context* ctx, int count, int item_height, float limit) {
  const struct nk_vec2 spacing = ctx->style.window.spacing;
  const struct nk_vec2 padding = nk_panel_get_padding(&ctx->style, ctx->current->layout->type);
  // Spacing and padding are cut to whole numbers before they are added up.
  const int sy = nk_ftoi(spacing.y), py = nk_ftoi(padding.y);
  // Rows, one spacing per row, two more spacings and the padding at both ends: 5 items of 20 with
  // spacing 4 and padding 6 need 100 + 20 + 8 + 12 = 140. The products are taken as floats, so a
  // large count does not overflow an int.
  float max_height =
      (float)count * (float)item_height + (float)count * (float)sy + (float)sy * 2 + (float)py * 2;
  return NK_MIN(limit, max_height);
}

// Shows the items of an array and returns the index chosen in this frame, or selected unchanged
// when nothing was chosen or the combo cannot be shown.
int nk_combo(struct nk_context* ctx, const char** items, int count, int selected, int item_height,
             struct nk_vec2 size) {
  if (!ctx || !items || !count || !ctx->current || !ctx->current->layout) return selected;
  // The caller's height is an upper limit; a short list gets a lower popup.
  size.y = nk_combo_popup_height(ctx, count, item_height, size.y);
  // An index outside the items shows an empty header.
  const char* header = (selected >= 0 && selected < count && items[selected]) ? items[selected] : "";
  if (nk_combo_begin_label(ctx, header, size)) {
    nk_layout_row_dynamic(ctx, (float)item_height, 1);
    // A null entry still makes an item, with empty text, so the item number stays equal to the
    // array index.
    for (int i = 0; i < count; ++i)
      if (nk_combo_item_label(ctx, items[i] ? items[i] : "", NK_TEXT_LEFT)) selected = i;
    nk_combo_end(ctx);
  }
  return selected;
}

// Piece i of a separated string: its start and byte length; an empty piece
// once the terminator is reached.
static const char* nk_combo_piece(const char* items, int separator, int index, int count, int* len) {
  const char* p = items;
  for (int i = 0; i < index; ++i) {
    while (*p && *p != separator) ++p;
    // With an ordinary separator the terminator means there are no more pieces. With a zero
    // separator it merely ends one piece, and count says whether another follows: in "A\0B\0C"
    // with count 3, index 2 steps over two terminators and lands on C.
    if (!*p && !(separator == 0 && i + 1 < count)) {
      *len = 0;
      return p;
    }
    ++p;
  }
  // The piece is not copied or terminated, so its length has to travel with the pointer.
  const char* e = p;
  while (*e && *e != separator) ++e;
  *len = (int)(e - p);
  return p;
}

// Like nk_combo, but the items are pieces of one string. If the string runs out before count
// pieces, the list ends early; with a zero separator it must really hold count terminated pieces,
// because nothing else stops the walk.
int nk_combo_separator(struct nk_context* ctx, const char* items, int separator, int selected, int count,
                       int item_height, struct nk_vec2 size) {
  if (!ctx || !items || !ctx->current || !ctx->current->layout) return selected;
  size.y = nk_combo_popup_height(ctx, count, item_height, size.y);
  int length = 0;
  // An index outside the pieces keeps the length at 0, which shows an empty header.
  const char* current = items;
  if (count > 0 && selected >= 0 && selected < count)
    current = nk_combo_piece(items, separator, selected, count, &length);
  if (nk_combo_begin_text(ctx, current, length, size)) {
    nk_layout_row_dynamic(ctx, (float)item_height, 1);
    // The list is walked once from the start, each piece beginning where the previous one ended,
    // instead of searching from the front for every item.
    const char* iter = items;
    for (int i = 0; i < count; ++i) {
      const char* end = iter;
      while (*end && *end != separator) ++end;
      if (nk_combo_item_text(ctx, iter, (int)(end - iter), NK_TEXT_LEFT)) selected = i;
      // The terminator of the whole string ends the pieces (a zero separator
      // ends at every piece, so the count decides there).
      if (!*end && separator != 0) break;
      iter = end + 1;
    }
    nk_combo_end(ctx);
  }
  return selected;
}

// Takes items laid out one after another, each with its own terminator, such as "One\0Two\0" with
// a count of 2.
int nk_combo_string(struct nk_context* ctx, const char* items, int selected, int count, int item_height,
                    struct nk_vec2 size) {
  return nk_combo_separator(ctx, items, '\0', selected, count, item_height, size);
}

// Asks the callback for each text when it is needed: for the selected index whenever the combo is
// submitted, and for every index only while the popup is open.
int nk_combo_callback(struct nk_context* ctx, void (*item_getter)(void*, int, const char**), void* userdata,
                      int selected, int count, int item_height, struct nk_vec2 size) {
  if (!ctx || !item_getter || !ctx->current || !ctx->current->layout) return selected;
  size.y = nk_combo_popup_height(ctx, count, item_height, size.y);
  const char* item = "";
  if (selected >= 0 && selected < count) item_getter(userdata, selected, &item);
  if (!item) item = "";
  if (nk_combo_begin_label(ctx, item, size)) {
    nk_layout_row_dynamic(ctx, (float)item_height, 1);
    for (int i = 0; i < count; ++i) {
      // Set before the call, so a callback that writes nothing gives an empty item; a null written
      // by it is replaced just below.
      const char* text = "";
      item_getter(userdata, i, &text);
      if (nk_combo_item_label(ctx, text ? text : "", NK_TEXT_LEFT)) selected = i;
    }
    nk_combo_end(ctx);
  }
  return selected;
}

// This and the three functions after it update the caller's index in place. With a null selected
// they do nothing at all, so not even the header is drawn.
void nk_combobox(struct nk_context* ctx, const char** items, int count, int* selected, int item_height,
                 struct nk_vec2 size) {
  if (selected) *selected = nk_combo(ctx, items, count, *selected, item_height, size);
}
void nk_combobox_string(struct nk_context* ctx, const char* items, int* selected, int count, int item_height,
                        struct nk_vec2 size) {
  if (selected) *selected = nk_combo_string(ctx, items, *selected, count, item_height, size);
}
void nk_combobox_separator(struct nk_context* ctx, const char* items, int separator, int* selected, int count,
                           int item_height, struct nk_vec2 size) {
  if (selected) *selected = nk_combo_separator(ctx, items, separator, *selected, count, item_height, size);
}
void nk_combobox_callback(struct nk_context* ctx, void (*item_getter)(void*, int, const char**),
                          void* userdata, int* selected, int count, int item_height, struct nk_vec2 size) {
  if (selected)
    *selected = nk_combo_callback(ctx, item_getter, userdata, *selected, count, item_height, size);
}
