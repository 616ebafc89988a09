// The style: the default style built from the 28-entry colour table, style
// items, cursors, fonts and the push/pop stacks.
#include "gui/nk_internal.h"

// Fills the style part of a context from a table of colours, and changes single style values for a
// while and puts them back. nk_style_from_table runs one helper per widget group, and each helper
// clears its own section before writing colours, sizes and symbols. Some sections are copied from
// finished ones, so the order of the helpers and of the copies within them matters. Font and
// cursor pointers sit in the same style but are set by their own functions. The push functions
// save a field's address and old value on one stack per value type in ctx->stacks, and the
// matching pop writes the last saved value back.
static const struct nk_color nk_default_color_style[NK_COLOR_COUNT] = {
    {175, 175, 175, 255}, {45, 45, 45, 255},    {40, 40, 40, 255},    {65, 65, 65, 255},
    {50, 50, 50, 255},    {40, 40, 40, 255},    {35, 35, 35, 255},    {100, 100, 100, 255},
    {120, 120, 120, 255}, {45, 45, 45, 255},    {45, 45, 45, 255},    {35, 35, 35, 255},
    {38, 38, 38, 255},    {100, 100, 100, 255}, {120, 120, 120, 255}, {150, 150, 150, 255},
    {38, 38, 38, 255},    {38, 38, 38, 255},    {175, 175, 175, 255}, {45, 45, 45, 255},
    {120, 120, 120, 255}, {45, 45, 45, 255},    {255, 0, 0, 255},     {40, 40, 40, 255},
    {100, 100, 100, 255}, {120, 120, 120, 255}, {150, 150, 150, 255}, {40, 40, 40, 255},
};

// Indexed directly by the colour's enum value, so the order has to follow the enum and the default
// table above. A slot added to the enum without a string here would be a null pointer, since
// missing initializers become null.
static const char* const nk_color_names[NK_COLOR_COUNT] = {
    "NK_COLOR_TEXT",
    "NK_COLOR_WINDOW",
    "NK_COLOR_HEADER",
    "NK_COLOR_BORDER",
    "NK_COLOR_BUTTON",
    "NK_COLOR_BUTTON_HOVER",
    "NK_COLOR_BUTTON_ACTIVE",
    "NK_COLOR_TOGGLE",
    "NK_COLOR_TOGGLE_HOVER",
    "NK_COLOR_TOGGLE_CURSOR",
    "NK_COLOR_SELECT",
    "NK_COLOR_SELECT_ACTIVE",
    "NK_COLOR_SLIDER",
    "NK_COLOR_SLIDER_CURSOR",
    "NK_COLOR_SLIDER_CURSOR_HOVER",
    "NK_COLOR_SLIDER_CURSOR_ACTIVE",
    "NK_COLOR_PROPERTY",
    "NK_COLOR_EDIT",
    "NK_COLOR_EDIT_CURSOR",
    "NK_COLOR_COMBO",
    "NK_COLOR_CHART",
    "NK_COLOR_CHART_COLOR",
    "NK_COLOR_CHART_COLOR_HIGHLIGHT",
    "NK_COLOR_SCROLLBAR",
    "NK_COLOR_SCROLLBAR_CURSOR",
    "NK_COLOR_SCROLLBAR_CURSOR_HOVER",
    "NK_COLOR_SCROLLBAR_CURSOR_ACTIVE",
    "NK_COLOR_TAB_HEADER",
};

const char* nk_style_get_color_by_name(enum nk_style_colors c) {
  // The cast to int makes the lower check work whether the enum is signed or not. NK_COLOR_COUNT
  // itself is refused as well, being one past the last name.
  if ((int)c < 0 || (int)c >= NK_COLOR_COUNT) return 0;
  return nk_color_names[c];
}

// The item is zeroed first, so whatever the image does not cover holds zero instead of stack
// contents. The type field tells a reader which member of data was written.
struct nk_style_item nk_style_item_image(struct nk_image img) {
  struct nk_style_item i;
  nk_zero_struct(i);
  i.type = NK_STYLE_ITEM_IMAGE;
  i.data.image = img;
  return i;
}

struct nk_style_item nk_style_item_color(struct nk_color col) {
  struct nk_style_item i;
  nk_zero_struct(i);
  i.type = NK_STYLE_ITEM_COLOR;
  i.data.color = col;
  return i;
}

// A hidden item is an ordinary colour item with alpha 0, not a type of its own, so code that tests
// only the type sees NK_STYLE_ITEM_COLOR.
struct nk_style_item nk_style_item_hide(void) {
  struct nk_color none = {0, 0, 0, 0};
  return nk_style_item_color(none);
}

static struct nk_vec2 v2(float x, float y) { return nk_v2(x, y); }
static struct nk_color rgba(int r, int g, int b, int a) { return nk_rgba(r, g, b, a); }
static const struct nk_color nk_clear_color = {0, 0, 0, 0};

// The normal, hover and active variants of one group of fields: `prefix` is
// the part of the field name before the state ("text_", "cursor_", or none).
#define NK_STATES(s, prefix, n, h, a) \
  ((s)->prefix##normal = (n), (s)->prefix##hover = (h), (s)->prefix##active = (a))
// An empty prefix writes the bare fields: NK_SAME_STATES(button, , x) sets button->normal,
// button->hover and button->active. The value is pasted three times and therefore evaluated three
// times, so it must have no side effects.
#define NK_SAME_STATES(s, prefix, v) NK_STATES(s, prefix, v, v, v)

// A button with centred text of one colour t in every state, no image or
// touch padding, and everything else as given.
static void nk_style_button_set(struct nk_style_button* button, struct nk_color normal, struct nk_color hover,
                                struct nk_color active, struct nk_color border_color,
                                struct nk_color text_background, struct nk_color t, float border,
                                float rounding, struct nk_vec2 padding) {
  // Clearing the whole struct means that a field not named below ends up zero, and nothing from an
  // earlier style survives a rebuild.
  nk_zero(button, sizeof(*button));
  // The three backgrounds are style items, which can also hold an image, while the text_ variants
  // further down are plain colours.
  NK_STATES(button, , nk_style_item_color(normal), nk_style_item_color(hover), nk_style_item_color(active));
  button->border_color = border_color;
  button->text_background = text_background;
  NK_SAME_STATES(button, text_, t);
  button->text_alignment = NK_TEXT_CENTERED;
  button->border = border;
  button->rounding = rounding;
  button->padding = padding;
  button->image_padding = v2(0, 0);
  button->touch_padding = v2(0, 0);
}

// Button of one colour in every state, with no border and no rounding.
static void nk_style_plain_button(struct nk_style_button* button, struct nk_color item, struct nk_color t,
                                  struct nk_vec2 padding) {
  // The item colour also serves as text background, so the label blends with the button. With the
  // same colour in all three states the button does not change under the pointer or when pressed.
  nk_style_button_set(button, item, item, item, nk_clear_color, item, t, 0.0f, 0.0f, padding);
}

// The increment and decrement buttons of sliders and scrollbars.
static void nk_style_arrow_button(struct nk_style_button* button) {
  // These greys are constants and not read from the table, so a custom table leaves the arrow
  // buttons as they are. The border and text values equal the BORDER and TEXT entries of the
  // default table (65 and 175).
  nk_style_button_set(button, rgba(40, 40, 40, 255), rgba(42, 42, 42, 255), rgba(44, 44, 44, 255),
                      rgba(65, 65, 65, 255), rgba(40, 40, 40, 255), rgba(175, 175, 175, 255), 1.0f, 0.0f,
                      v2(4.0f, 4.0f));
}

// The colours an edit field takes from the table: its background from slot
// `background`, the text and cursor in TEXT, the text under cursor or
// selection in EDIT.
static void nk_style_edit_colours(struct nk_style_edit* edit, const struct nk_color* table,
                                  enum nk_style_colors background, struct nk_color border_color) {
  // The text under cursor and selection comes from EDIT whatever the background slot is. For the
  // property's edit field, whose background is PROPERTY, the two agree in the default table (both
  // 38) but can differ in a custom one.
  const struct nk_color text = table[NK_COLOR_TEXT], under = table[NK_COLOR_EDIT];
  nk_zero(edit, sizeof(*edit));
  NK_SAME_STATES(edit, , nk_style_item_color(table[background]));
  edit->border_color = border_color;
  NK_SAME_STATES(edit, text_, text);
  edit->cursor_normal = edit->cursor_hover = text;
  // A selection swaps the colours: its background takes the text colour and its text the EDIT
  // colour, which keeps selected text readable as long as those two contrast.
  edit->selected_normal = edit->selected_hover = text;
  edit->cursor_text_normal = edit->cursor_text_hover = under;
  edit->selected_text_normal = edit->selected_text_hover = under;
}

// Both macros read a variable called table, so they work only in functions that have one. C(TEXT)
// becomes table[NK_COLOR_TEXT], a plain colour; I(TEXT) wraps the same entry as a style item. The
// kind of field decides which one is needed.
#define C(name) table[NK_COLOR_##name]
#define I(name) nk_style_item_color(table[NK_COLOR_##name])

// The push buttons: plain, contextual-menu items and menu-bar titles.
static void nk_style_init_buttons(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_button* button = &style->button;
  // This button must be complete before the two below, which start as copies of it and replace
  // only what differs.
  nk_style_button_set(button, C(BUTTON), C(BUTTON_HOVER), C(BUTTON_ACTIVE), C(BORDER), C(BUTTON), C(TEXT),
                      1.0f, 4.0f, v2(2.0f, 2.0f));

  // contextual button
  button = &style->contextual_button;
  *button = style->button;
  // Only the resting state takes the window colour; hover and active keep the button colours from
  // the copy. In the default table an item rests at 45, the same as the window, and goes to 40
  // under the pointer and 35 when active.
  button->normal = I(WINDOW);
  button->border_color = C(WINDOW);
  button->text_background = C(WINDOW);
  button->border = 0.0f;
  button->rounding = 0.0f;

  // menu button
  button = &style->menu_button;
  *button = style->button;
  // Unlike the contextual button, all three states take the window colour, so a menu title keeps
  // one background throughout.
  NK_SAME_STATES(button, , I(WINDOW));
  button->border_color = C(WINDOW);
  button->text_background = C(WINDOW);
  button->border = 0.0f;
  button->rounding = 1.0f;
}

// Check boxes and option buttons.
static void nk_style_init_toggles(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_toggle* toggle = &style->checkbox;
  nk_zero(toggle, sizeof(*toggle));
  // The table has no separate active colour for toggles, so the active state reuses TOGGLE_HOVER.
  NK_STATES(toggle, , I(TOGGLE), I(TOGGLE_HOVER), I(TOGGLE_HOVER));
  toggle->cursor_normal = toggle->cursor_hover = I(TOGGLE_CURSOR);
  toggle->border_color = nk_clear_color;
  toggle->text_background = C(WINDOW);
  NK_SAME_STATES(toggle, text_, C(TEXT));
  toggle->text_alignment = 0;
  toggle->padding = v2(2.0f, 2.0f);
  toggle->touch_padding = v2(0, 0);
  toggle->spacing = 4;
  toggle->border = 0.0f;
  // Option buttons are a copy of the finished check box with one more pixel of padding. A field
  // set above this line reaches both; one set on the check box below it would not.
  style->option = *toggle;
  style->option.padding = v2(3.0f, 3.0f);
}

// Selectable labels.
static void nk_style_init_selectable(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_selectable* select = &style->selectable;
  nk_zero(select, sizeof(*select));
  // The six backgrounds differ only between the plain fields and the _active ones (45 against 35
  // in the default table), not between normal, hover and pressed.
  select->normal = select->hover = select->pressed = I(SELECT);
  select->normal_active = select->hover_active = select->pressed_active = I(SELECT_ACTIVE);
  select->text_normal = select->text_hover = select->text_pressed = C(TEXT);
  select->text_normal_active = select->text_hover_active = select->text_pressed_active = C(TEXT);
  select->text_background = nk_clear_color;
  select->text_alignment = 0;
  select->rounding = 0.0f;
  select->padding = v2(2.0f, 2.0f);
  select->touch_padding = v2(0, 0);
  select->image_padding = v2(0, 0);
}

// Sliders and their step buttons.
static void nk_style_init_slider(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_slider* slider = &style->slider;
  nk_zero(slider, sizeof(*slider));
  // The slider's own background is transparent; its visible colours come from the bar_ and cursor_
  // fields.
  NK_SAME_STATES(slider, , nk_style_item_hide());
  slider->border_color = nk_clear_color;
  NK_SAME_STATES(slider, bar_, C(SLIDER));
  slider->bar_filled = C(SLIDER_CURSOR);
  NK_STATES(slider, cursor_, I(SLIDER_CURSOR), I(SLIDER_CURSOR_HOVER), I(SLIDER_CURSOR_ACTIVE));
  slider->inc_symbol = NK_SYMBOL_TRIANGLE_RIGHT;
  slider->dec_symbol = NK_SYMBOL_TRIANGLE_LEFT;
  slider->cursor_size = v2(16, 16);
  slider->padding = v2(2, 2);
  slider->spacing = v2(2, 2);
  // The buttons are off, yet their symbols and styles are filled in, so they have a complete style
  // if this flag is set later.
  slider->show_buttons = 0;
  slider->bar_height = 8;
  slider->rounding = 0;
  slider->border = 0;
  nk_style_arrow_button(&slider->inc_button);
  // Widens the 4 pixels of the shared arrow button to 8. It has to happen before the copy on the
  // next line for both buttons to match.
  slider->inc_button.padding = v2(8.0f, 8.0f);
  slider->dec_button = slider->inc_button;
}

// Progress bars.
static void nk_style_init_progress(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_progress* prog = &style->progress;
  nk_zero(prog, sizeof(*prog));
  // Progress bars have no slots of their own: changing the SLIDER entries of a table recolours
  // them together with the sliders.
  NK_SAME_STATES(prog, , I(SLIDER));
  NK_STATES(prog, cursor_, I(SLIDER_CURSOR), I(SLIDER_CURSOR_HOVER), I(SLIDER_CURSOR_ACTIVE));
  prog->border_color = nk_clear_color;
  prog->cursor_border_color = nk_clear_color;
  prog->padding = v2(4, 4);
  prog->rounding = 0;
  prog->border = 0;
  prog->cursor_rounding = 0;
  prog->cursor_border = 0;
}

// Both scrollbars alike.
static void nk_style_init_scrollbars(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_scrollbar* scroll = &style->scrollh;
  nk_zero(scroll, sizeof(*scroll));
  NK_SAME_STATES(scroll, , I(SCROLLBAR));
  NK_STATES(scroll, cursor_, I(SCROLLBAR_CURSOR), I(SCROLLBAR_CURSOR_HOVER), I(SCROLLBAR_CURSOR_ACTIVE));
  scroll->dec_symbol = NK_SYMBOL_CIRCLE_SOLID;
  scroll->inc_symbol = NK_SYMBOL_CIRCLE_SOLID;
  scroll->border_color = C(SCROLLBAR);
  scroll->cursor_border_color = C(SCROLLBAR);
  scroll->padding = v2(0, 0);
  scroll->show_buttons = 0;
  scroll->border = 0;
  scroll->rounding = 0;
  scroll->border_cursor = 0;
  scroll->rounding_cursor = 0;
  nk_style_arrow_button(&scroll->inc_button);
  scroll->dec_button = scroll->inc_button;
  // Copied last, buttons included, so every setting above applies to both directions. The two are
  // separate structs from here on.
  style->scrollv = style->scrollh;
}

// Edit fields, with the vertical scrollbar for multi-line text.
static void nk_style_init_edit(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_edit* edit = &style->edit;
  // This call zeroes the whole edit style, so the sizes and the scrollbar must be set after it.
  nk_style_edit_colours(edit, table, NK_COLOR_EDIT, C(BORDER));
  edit->scrollbar_size = v2(10, 10);
  // Copied by value: a later change to style->scrollv does not reach the scrollbar of edit fields.
  edit->scrollbar = style->scrollv;
  edit->padding = v2(4, 4);
  edit->row_padding = 2;
  edit->cursor_size = 4;
  edit->border = 1;
  edit->rounding = 0;
}

// Property fields: their step buttons and their own edit field.
static void nk_style_init_property(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_property* property = &style->property;
  nk_zero(property, sizeof(*property));
  NK_SAME_STATES(property, , I(PROPERTY));
  property->border_color = C(BORDER);
  NK_SAME_STATES(property, label_, C(TEXT));
  property->sym_left = NK_SYMBOL_TRIANGLE_LEFT;
  property->sym_right = NK_SYMBOL_TRIANGLE_RIGHT;
  property->padding = v2(4, 4);
  property->border = 1;
  property->rounding = 10;
  // The step buttons use the property's own colour and no border, so that only their symbols stand
  // out from the field.
  nk_style_plain_button(&property->dec_button, C(PROPERTY), C(TEXT), v2(0, 0));
  property->inc_button = property->dec_button;

  struct nk_style_edit* edit = &property->edit;
  // The scrollbar, scrollbar_size and row_padding of this edit field are not set and stay zero
  // from the clearing in the helper.
  nk_style_edit_colours(edit, table, NK_COLOR_PROPERTY, nk_clear_color);
  edit->padding = v2(0, 0);
  edit->cursor_size = 8;
  edit->border = 0;
  edit->rounding = 0;
}

// Charts.
static void nk_style_init_chart(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_chart* chart = &style->chart;
  nk_zero(chart, sizeof(*chart));
  chart->background = I(CHART);
  chart->border_color = C(BORDER);
  // The highlight is the one entry of the default table that is not a grey: pure red, against 45
  // for the ordinary chart colour.
  chart->selected_color = C(CHART_COLOR_HIGHLIGHT);
  chart->color = C(CHART_COLOR);
  chart->padding = v2(4, 4);
  chart->border = 0;
  chart->rounding = 0;
}

// Combo boxes.
static void nk_style_init_combo(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_combo* combo = &style->combo;
  nk_zero(combo, sizeof(*combo));
  NK_SAME_STATES(combo, , I(COMBO));
  combo->border_color = C(BORDER);
  NK_SAME_STATES(combo, label_, C(TEXT));
  // The state macros only assign, so they serve for symbols as well as for colours and style
  // items.
  NK_SAME_STATES(combo, sym_, NK_SYMBOL_TRIANGLE_DOWN);
  combo->content_padding = v2(4, 4);
  combo->button_padding = v2(0, 4);
  combo->spacing = v2(4, 0);
  combo->border = 1;
  combo->rounding = 0;
  nk_style_plain_button(&combo->button, C(COMBO), C(TEXT), v2(2.0f, 2.0f));
}

// Tree tabs and nodes with their collapse buttons.
static void nk_style_init_tab(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_tab* tab = &style->tab;
  nk_zero(tab, sizeof(*tab));
  tab->background = I(TAB_HEADER);
  tab->border_color = C(BORDER);
  tab->text = C(TEXT);
  tab->sym_minimize = NK_SYMBOL_TRIANGLE_RIGHT;
  tab->sym_maximize = NK_SYMBOL_TRIANGLE_DOWN;
  tab->padding = v2(4, 4);
  tab->spacing = v2(4, 4);
  tab->indent = 10.0f;
  tab->border = 1;
  tab->rounding = 0;
  nk_style_plain_button(&tab->tab_minimize_button, C(TAB_HEADER), C(TEXT), v2(2.0f, 2.0f));
  tab->tab_maximize_button = tab->tab_minimize_button;
  nk_style_plain_button(&tab->node_minimize_button, C(WINDOW), C(TEXT), v2(2.0f, 2.0f));
  // Replaces the WINDOW colour the helper put here, and does so before the copy below so that both
  // node buttons get it.
  tab->node_minimize_button.text_background = C(TAB_HEADER);
  tab->node_maximize_button = tab->node_minimize_button;
}

// Windows and their headers.
static void nk_style_init_window(struct nk_style* style, const struct nk_color* table) {
  struct nk_style_window* win = &style->window;
  // The header is a member of this struct, so one clearing covers both. It must stay ahead of the
  // header settings.
  nk_zero(win, sizeof(*win));
  struct nk_style_window_header* header = &win->header;
  header->align = NK_HEADER_RIGHT;
  header->close_symbol = NK_SYMBOL_X;
  header->minimize_symbol = NK_SYMBOL_MINUS;
  header->maximize_symbol = NK_SYMBOL_PLUS;
  NK_SAME_STATES(header, , I(HEADER));
  NK_SAME_STATES(header, label_, C(TEXT));
  header->label_padding = v2(4, 4);
  header->padding = v2(4, 4);
  header->spacing = v2(0, 0);
  nk_style_plain_button(&header->close_button, C(HEADER), C(TEXT), v2(0.0f, 0.0f));
  header->minimize_button = header->close_button;

  // Every kind of window has a border of colour BORDER, one pixel wide
  // (the plain window's two), and the same padding.
  win->background = C(WINDOW);
  // The background above is a plain colour, this one a style item that could hold an image; both
  // start from the same WINDOW entry.
  win->fixed_background = I(WINDOW);
  win->border_color = win->popup_border_color = win->combo_border_color = win->contextual_border_color =
      win->menu_border_color = win->group_border_color = win->tooltip_border_color = C(BORDER);
  win->scaler = I(TEXT);
  win->rounding = 0.0f;
  win->spacing = v2(4, 4);
  win->scrollbar_size = v2(10, 10);
  win->min_size = v2(64, 64);
  win->combo_border = win->contextual_border = win->menu_border = win->group_border = win->tooltip_border =
      win->popup_border = 1.0f;
  win->border = 2.0f;
  // Counted twice, above and below, in nk_layout_reset_min_row_height: 8 here adds 16 to the
  // smallest row height.
  win->min_row_height_padding = 8;
  win->padding = win->group_padding = win->popup_padding = win->combo_padding = win->contextual_padding =
      win->menu_padding = win->tooltip_padding = v2(4, 4);
}

// A null table selects the default one; any other must have all NK_COLOR_COUNT entries. The
// colours are copied, so the table is not needed after the call. Font, cursors and the push stacks
// are left alone. A push still pending when this runs would, on its pop, write a value of the old
// style over the new one, so rebuild with the stacks empty.
void nk_style_from_table(struct nk_context* ctx, const struct nk_color* table) {
  if (!ctx) return;
  struct nk_style* style = &ctx->style;
  table = table ? table : nk_default_color_style;
  style->text.color = C(TEXT);
  style->text.padding = v2(0, 0);
  nk_style_init_buttons(style, table);
  nk_style_init_toggles(style, table);
  nk_style_init_selectable(style, table);
  nk_style_init_slider(style, table);
  nk_style_init_progress(style, table);
  nk_style_init_scrollbars(style, table);
  nk_style_init_edit(style, table);  // after the scrollbars, which it copies
  nk_style_init_property(style, table);
  nk_style_init_chart(style, table);
  nk_style_init_combo(style, table);
  nk_style_init_tab(style, table);
  nk_style_init_window(style, table);
}
#undef C
#undef I

#undef NK_STATES
#undef NK_SAME_STATES

void nk_style_default(struct nk_context* ctx) { nk_style_from_table(ctx, 0); }

/* Fonts and cursors */
void nk_layout_reset_min_row_height(struct nk_context* ctx) {
  // The result is stored in the row layout of the current window, so without one that has a layout
  // there is nothing to update.
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  struct nk_row_layout* row = &ctx->current->layout->row;
  const struct nk_style* s = &ctx->style;
  // Font height plus text padding and row padding, each counted twice. A font of height 14 with
  // the default style gives 14 + 0 + 16 = 30; without a font the result is 16.
  row->min_height = s->font ? s->font->height : 0.0f;
  row->min_height += s->text.padding.y * 2;
  row->min_height += s->window.min_row_height_padding * 2;
}

// Sets the base font. Only the pointer is kept, so the font must outlive its use by the context.
// Emptying the font stack drops pending font pushes: their old values are not restored, and a
// later nk_style_pop_font returns 0 unless something was pushed since. Inside a window the minimum
// row height is recomputed at once, because it depends on the font height.
void nk_style_set_font(struct nk_context* ctx, const struct nk_user_font* font) {
  if (!ctx) return;
  ctx->style.font = font;
  ctx->stacks.fonts.head = 0;
  if (ctx->current) nk_layout_reset_min_row_height(ctx);
}

static int nk_cursor_slot_ok(enum nk_style_cursor c) { return (int)c >= 0 && c < NK_CURSOR_COUNT; }

// Returns 0 and keeps the active cursor when the slot is out of range or has no cursor loaded.
// Visibility is not changed here. While no cursor is active, nk_build falls back to the
// NK_CURSOR_ARROW slot.
int nk_style_set_cursor(struct nk_context* ctx, enum nk_style_cursor c) {
  if (!ctx || !nk_cursor_slot_ok(c)) return 0;
  if (!ctx->style.cursors[c]) return 0;
  ctx->style.cursor_active = ctx->style.cursors[c];
  return 1;
}

// The flag alone draws nothing: nk_build also needs an active cursor and a mouse that is not
// grabbed.
void nk_style_show_cursor(struct nk_context* ctx) {
  if (ctx) ctx->style.cursor_visible = 1;
}
void nk_style_hide_cursor(struct nk_context* ctx) {
  if (ctx) ctx->style.cursor_visible = 0;
}

// Stores the pointer, so the cursor must stay alive while it is in use. A null cursor empties the
// slot. cursor_active is not refreshed: if it came from this slot it still points to the previous
// cursor until nk_style_set_cursor is called again.
void nk_style_load_cursor(struct nk_context* ctx, enum nk_style_cursor c, const struct nk_cursor* cursor) {
  if (!ctx || !nk_cursor_slot_ok(c)) return;
  ctx->style.cursors[c] = cursor;
}

// The array must hold NK_CURSOR_COUNT cursors in enum order and stay in place, since each slot
// points into it. Unlike loading a single cursor, this also turns the cursor on.
void nk_style_load_all_cursors(struct nk_context* ctx, struct nk_cursor* cursors) {
  if (!ctx || !cursors) return;
  for (int i = 0; i < NK_CURSOR_COUNT; ++i) ctx->style.cursors[i] = &cursors[i];
  ctx->style.cursor_visible = 1;
}

/* Push and pop: each entry keeps the field's address and its old value. */
#define NK_STYLE_PUSH(stack, addr, value)                   \
  do {                                                      \
    if (!ctx) return 0;                                     \
    if ((stack).head >= NK_LEN((stack).elements)) return 0; \
    (stack).elements[(stack).head].address = (addr);        \
    (stack).elements[(stack).head].old_value = *(addr);     \
    (stack).head++;                                         \
    *(addr) = (value);                                      \
    return 1;                                               \
  } while (0)

// Restores in reverse order of the pushes: a field at 1 that was pushed to 2 and then to 3 goes
// back to 2, then to 1. The write goes through the saved address, so the field must still exist at
// that point. Testing head before lowering it keeps an empty stack at 0. The macro contains the
// return statements of the function that uses it.
#define NK_STYLE_POP(stack)                                                             \
  do {                                                                                  \
    if (!ctx) return 0;                                                                 \
    if ((stack).head < 1) return 0;                                                     \
    (stack).head--;                                                                     \
    *(stack).elements[(stack).head].address = (stack).elements[(stack).head].old_value; \
    return 1;                                                                           \
  } while (0)

// Returns 1 when the value was saved and replaced. A 0 means that nothing changed, also when the
// stack is full, and must not be paired with a pop: that pop would undo an earlier push instead.
int nk_style_push_style_item(struct nk_context* ctx, struct nk_style_item* address,
                             struct nk_style_item value) {
  if (!address) return 0;
  // A null ctx is accepted although ctx->stacks is named here, because the macro tests ctx before
  // its first use of the stack.
  NK_STYLE_PUSH(ctx->stacks.style_items, address, value);
}
int nk_style_push_float(struct nk_context* ctx, float* address, float value) {
  // The macro reads the old value through the address without testing it, so null has to be turned
  // away first.
  if (!address) return 0;
  NK_STYLE_PUSH(ctx->stacks.floats, address, value);
}
int nk_style_push_vec2(struct nk_context* ctx, struct nk_vec2* address, struct nk_vec2 value) {
  if (!address) return 0;
  NK_STYLE_PUSH(ctx->stacks.vectors, address, value);
}
// Replaces the whole flag word; bits that should stay set must be part of value.
int nk_style_push_flags(struct nk_context* ctx, nk_flags* address, nk_flags value) {
  if (!address) return 0;
  NK_STYLE_PUSH(ctx->stacks.flags, address, value);
}
// For plain colour fields such as text_normal or border_color. Backgrounds like a button's normal
// are style items and go through nk_style_push_style_item.
int nk_style_push_color(struct nk_context* ctx, struct nk_color* address, struct nk_color value) {
  if (!address) return 0;
  NK_STYLE_PUSH(ctx->stacks.colors, address, value);
}
// The field is fixed here, so ctx is tested before its address is formed. Unlike
// nk_style_set_font, this keeps the font stack and does not recompute the minimum row height of
// the current window.
int nk_style_push_font(struct nk_context* ctx, const struct nk_user_font* font) {
  if (!ctx) return 0;
  nk_user_font_ptr* address = &ctx->style.font;
  NK_STYLE_PUSH(ctx->stacks.fonts, address, font);
}

// Each value type has its own stack, so pushes and pops need to nest only among values of the same
// type. With nothing pushed the result is 0 and the style is unchanged.
int nk_style_pop_style_item(struct nk_context* ctx) { NK_STYLE_POP(ctx->stacks.style_items); }
int nk_style_pop_float(struct nk_context* ctx) { NK_STYLE_POP(ctx->stacks.floats); }
int nk_style_pop_vec2(struct nk_context* ctx) { NK_STYLE_POP(ctx->stacks.vectors); }
int nk_style_pop_flags(struct nk_context* ctx) { NK_STYLE_POP(ctx->stacks.flags); }
int nk_style_pop_color(struct nk_context* ctx) { NK_STYLE_POP(ctx->stacks.colors); }
// Puts the font pointer back but leaves the row height alone; a caller that needs it to match
// calls nk_layout_reset_min_row_height.
int nk_style_pop_font(struct nk_context* ctx) { NK_STYLE_POP(ctx->stacks.fonts); }
