// Tree nodes: collapsible header rows; while a node is open the widgets
// after it are indented until the matching pop.
#include "gui/nk_internal.h"

// The state is a 32-bit value: anything but 1 reads as closed.
static int nk_tree_state_base(struct nk_context* ctx, enum nk_tree_type type, const struct nk_image* img,
                              const char* title, int* state) {
  // A missing window, layout or state counts as a closed node: nothing is drawn, and the 0 tells
  // the caller to skip the children and the pop.
  if (!ctx || !ctx->current || !ctx->current->layout || !state) return 0;
  if (!nk_font_usable(ctx->style.font)) return 0;
  struct nk_window* win = ctx->current;
  struct nk_panel* layout = win->layout;
  struct nk_command_buffer* out = &win->buffer;
  const struct nk_style* style = &ctx->style;
  const float f = style->font->height;

  // With a font height of 14 and a vertical padding of 4 the header row is 14 + 2 * 4 = 22 high.
  float row_height = f + 2 * style->tab.padding.y;
  // The minimum row height is changed for this one row and reset straight after, or the rows the
  // caller lays out next would inherit the header's minimum.
  nk_layout_set_min_row_height(ctx, row_height);
  nk_layout_row_dynamic(ctx, row_height, 1);
  nk_layout_reset_min_row_height(ctx);

  struct nk_rect header;
  enum nk_widget_layout_states widget_state = nk_widget(&header, ctx);

  struct nk_text_style text;
  if (type == NK_TREE_TAB) {
    const struct nk_style_item* background = &style->tab.background;
    if (background->type == NK_STYLE_ITEM_IMAGE) {
      nk_draw_image(out, header, &background->data.image, nk_white);
      // Zero alpha, because the image has no single colour that the text could name as its
      // background.
      text.background = nk_rgba(0, 0, 0, 0);
    } else {
      text.background = background->data.color;
      // The border is a full rectangle in the border colour, then a smaller one over it. What
      // stays visible is a frame as wide as tab.border.
      nk_fill_rect(out, header, 0, style->tab.border_color);
      nk_fill_rect(out, nk_shrink(header, style->tab.border), style->tab.rounding, background->data.color);
    }
  } else {
    text.background = style->window.background;
  }

  // The header gets input just when the pointer is over its visible part and the panel is not
  // read-only. In the other cases a null input goes to the button logic.
  const struct nk_input* in =
      (widget_state == NK_WIDGET_VALID && !(layout->flags & NK_WINDOW_ROM)) ? &ctx->input : 0;
  nk_flags ws = 0;
  // The toggle comes before the drawing below, so symbol, style and return value already show the
  // new state in the frame of the click. A stored 0 becomes 1, 1 becomes 0, and an odd value such
  // as 7 counts as closed and becomes 1.
  if (nk_button_behavior(&ws, header, in, NK_BUTTON_DEFAULT))
    *state = (*state == (int)NK_MAXIMIZED) ? (int)NK_MINIMIZED : (int)NK_MAXIMIZED;

  enum nk_symbol_type symbol;
  const struct nk_style_button* button;
  if (*state == (int)NK_MAXIMIZED) {
    symbol = style->tab.sym_maximize;
    button = type == NK_TREE_TAB ? &style->tab.tab_maximize_button : &style->tab.node_maximize_button;
  } else {
    symbol = style->tab.sym_minimize;
    button = type == NK_TREE_TAB ? &style->tab.tab_minimize_button : &style->tab.node_minimize_button;
  }
  struct nk_rect sym;
  sym.w = sym.h = f;
  sym.y = header.y + style->tab.padding.y;
  sym.x = header.x + style->tab.padding.x;
  nk_flags dummy = 0;
  // The symbol is passed no input, since the whole header row is the click target. A second input
  // here could toggle the node twice.
  nk_do_button_symbol(&dummy, out, sym, symbol, NK_BUTTON_DEFAULT, button, 0, style->font);

  if (img) {
    // The image reuses the symbol's rectangle, moved right. The label position below is computed
    // from sym, so the text follows whichever of the two was placed last.
    sym.x = sym.x + sym.w + 4 * style->window.spacing.x;
    nk_draw_image(out, sym, img, nk_white);
    sym.w = f + style->tab.spacing.x;
  }

  header.w = NK_MAX(header.w, sym.w + style->window.spacing.x);
  struct nk_rect label;
  label.x = sym.x + sym.w + style->window.spacing.x;
  label.y = sym.y;
  label.w = header.w - (sym.w + style->window.spacing.y + style->tab.indent);
  label.h = f;
  text.text = style->tab.text;
  text.padding = nk_v2(0, 0);
  nk_widget_text(out, label, title, nk_strlen(title), &text, NK_TEXT_LEFT, style->font);

  // Only an open node changes the layout, which is why a pop may follow only a push that returned
  // 1.
  if (*state == (int)NK_MAXIMIZED) {
    // Children start one indent right of the header. The horizontal scroll offset is added to the
    // header's x when the panel has one.
    layout->at_x = header.x + (layout->offset_x ? (float)*layout->offset_x : 0.0f) + style->tab.indent;
    layout->bounds.w = NK_MAX(layout->bounds.w, style->tab.indent);
    // With a width of 200, an indent of 20 and a padding of 4, the children get 176. The pop adds
    // the same 24 back.
    layout->bounds.w -= (style->tab.indent + style->window.padding.x);
    layout->row.tree_depth++;
    return 1;
  }
  return 0;
}

// Keeps the open or closed state in the window's value table, so the caller needs no variable of
// its own. The value goes through a local int to nk_tree_state_base and is stored again
// afterwards.
static int nk_tree_base(struct nk_context* ctx, enum nk_tree_type type, const struct nk_image* img,
                        const char* title, enum nk_collapse_states initial_state, const char* hash, int len,
                        int line) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_window* win = ctx->current;
  // The line number seeds the hash, so equal titles pushed from different lines keep separate
  // states. Nodes pushed in a loop share one line and need distinct hash text or titles, or they
  // open and close together.
  nk_hash tree_hash = hash ? nk_murmur_hash(hash, len, (nk_hash)line)
                           : nk_murmur_hash(title, nk_strlen(title), (nk_hash)line);
  nk_uint* state = nk_find_value(win, tree_hash);
  if (!state) {
    // initial_state counts only when the entry is first created; later frames use the stored
    // value. If no entry can be added, no header is drawn.
    state = nk_add_value(ctx, win, tree_hash, 0);
    if (!state) return 0;
    *state = (nk_uint)initial_state;
  }
  int value = (int)*state;
  int ret = nk_tree_state_base(ctx, type, img, title, &value);
  *state = (nk_uint)value;
  return ret;
}

// The caller owns the state here, and no hash is involved. The result is written back even when
// nothing was clicked.
int nk_tree_state_push(struct nk_context* ctx, enum nk_tree_type type, const char* title,
                       enum nk_collapse_states* state) {
  if (!state) return 0;
  // Read and written as the 32-bit value it is (a caller may hold any).
  int value;
  memcpy(&value, state, sizeof value);
  int ret = nk_tree_state_base(ctx, type, 0, title, &value);
  memcpy(state, &value, sizeof value);
  return ret;
}
// Same as nk_tree_state_push, with an image before the label. The image is a by-value parameter,
// so its address is good for the duration of the call.
int nk_tree_state_image_push(struct nk_context* ctx, enum nk_tree_type type, struct nk_image img,
                             const char* title, enum nk_collapse_states* state) {
  if (!state) return 0;
  int value;
  memcpy(&value, state, sizeof value);
  int ret = nk_tree_state_base(ctx, type, &img, title, &value);
  memcpy(state, &value, sizeof value);
  return ret;
}
int nk_tree_push_hashed(struct nk_context* ctx, enum nk_tree_type type, const char* title,
                        enum nk_collapse_states initial_state, const char* hash, int len, int line) {
  return nk_tree_base(ctx, type, 0, title, initial_state, hash, len, line);
}
// The seed plays the part that line has in nk_tree_push_hashed.
int nk_tree_image_push_hashed(struct nk_context* ctx, enum nk_tree_type type, struct nk_image img,
                              const char* title, enum nk_collapse_states initial_state, const char* hash,
                              int len, int seed) {
  return nk_tree_base(ctx, type, &img, title, initial_state, hash, len, seed);
}

// Undoes the indent and width change of one open node. Calling it after a push that returned 0
// would move the following widgets left and make tree_depth too small.
void nk_tree_state_pop(struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout) return;
  struct nk_panel* layout = ctx->current->layout;
  layout->at_x -= ctx->style.tab.indent + ctx->style.window.padding.x;
  layout->bounds.w += ctx->style.tab.indent + ctx->style.window.padding.x;
  layout->row.tree_depth--;
}
// Both push families change the layout through nk_tree_state_base, so one pop serves them both.
void nk_tree_pop(struct nk_context* ctx) { nk_tree_state_pop(ctx); }
