// Menus: the menu bar at the top of a panel, menu headers, and the menu
// popup below its header (a non-blocking popup named by the identifier).
#include "gui/nk_internal.h"

// Gives the current panel only when its content is shown. Both menu bar calls go through this
// test, so on a hidden or minimized panel they leave the layout alone.
static struct nk_panel* nk_menu_panel(struct nk_context* ctx) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  struct nk_panel* layout = ctx->current->layout;
  if (layout->flags & (NK_WINDOW_HIDDEN | NK_WINDOW_MINIMIZED)) return 0;
  return layout;
}

// Must be paired with nk_menubar_end, which needs the position and the scroll offsets stored here.
void nk_menubar_begin(struct nk_context* ctx) {
  struct nk_panel* layout = nk_menu_panel(ctx);
  if (!layout) return;
  layout->menu.x = layout->at_x;
  // The next row starts at at_y plus the height of the row before it, so this is the top edge of
  // the bar.
  layout->menu.y = layout->at_y + layout->row.height;
  layout->menu.w = layout->bounds.w;
  layout->menu.offset.x = layout->offset_x ? *layout->offset_x : 0;
  layout->menu.offset.y = layout->offset_y ? *layout->offset_y : 0;
  // With the vertical offset at zero, the rows of the bar are laid out unscrolled. The saved value
  // goes back in nk_menubar_end; without that the panel would lose its scroll position every
  // frame.
  if (layout->offset_y) *layout->offset_y = 0;
}

void nk_menubar_end(struct nk_context* ctx) {
  struct nk_panel* layout = nk_menu_panel(ctx);
  if (!layout) return;
  struct nk_command_buffer* out = &ctx->current->buffer;
  // at_y has moved on with each row since nk_menubar_begin, so the difference is the height of the
  // rows before the last one; the last row's own height is added in d.
  layout->menu.h = layout->at_y - layout->menu.y;
  // Example: menu.y and at_y 108, spacing 4 and row height 29 give d = 33. A body at y 100 then
  // starts at 133 and is 33 shorter, so its bottom edge stays where it was.
  float d = layout->menu.h + ctx->style.window.spacing.y + layout->row.height;
  layout->bounds.y += d;
  layout->bounds.h -= d;
  if (layout->offset_x) *layout->offset_x = layout->menu.offset.x;
  if (layout->offset_y) *layout->offset_y = layout->menu.offset.y;
  // Taking off the row height cancels the addition made when the next row starts, so that row
  // begins exactly at the new bounds.y (133 - 29 + 29 in the example above).
  layout->at_y = layout->bounds.y - layout->row.height;
  // From here on the clip starts below the bar, so scrolled content cannot be drawn over it.
  layout->clip.y = layout->bounds.y;
  layout->clip.h = layout->bounds.h;
  nk_push_scissor(out, layout->clip);
}

// id_len: the bytes of id that name the menu (a title given with its length
// need not end with a zero byte).
static int nk_menu_begin(struct nk_context* ctx, struct nk_window* win, const char* id, int id_len,
                         int is_clicked, struct nk_rect header, struct nk_vec2 size) {
  // The name depends only on the id bytes and the menu type. Two menus in one window with the same
  // id would both match the open popup, so ids must differ within a window.
  nk_hash hash = nk_murmur_hash(id, id_len, NK_PANEL_MENU);
  int is_open = win->popup.win != 0;
  int is_active = is_open && win->popup.name == hash && win->popup.type == NK_PANEL_MENU;
  // An open menu passes without a click, which keeps it up from frame to frame. A closed one needs
  // a click and no other popup open in this window: while another popup is up, the click is
  // ignored.
  if (!is_active && (is_open || !is_clicked)) return 0;
  // The popup hangs from the bottom edge of the header: a header at y 10 with height 20 puts the
  // body at y 30. Its width comes from size, not from the header.
  struct nk_rect body = nk_rect_make(header.x, header.y + header.h, size.x, size.y);
  if (!nk_nonblock_begin(ctx, NK_WINDOW_NO_SCROLLBAR, body, header, NK_PANEL_MENU)) return 0;
  // Recorded only once the popup has begun, so that the next frame recognizes this menu as the
  // open one. After a failed begin the old record stays.
  win->popup.type = NK_PANEL_MENU;
  win->popup.name = hash;
  return 1;
}

// What every header form needs before it draws its button: the owning window, the space reserved
// for the header, and the input, which is null when the header must not react.
struct nk_menu_site {
  struct nk_window* win;
  struct nk_rect header;
  const struct nk_input* in;
};

// panel_rom: the read-only test looks at the panel's flags (else the window's).
static int nk_menu_site(struct nk_context* ctx, struct nk_menu_site* s, int panel_rom) {
  if (!ctx || !ctx->current || !ctx->current->layout) return 0;
  s->win = ctx->current;
  // Reserves the header's place in the row. A zero state means there is nothing to draw, and the
  // menu then reports itself closed.
  enum nk_widget_layout_states state = nk_widget(&s->header, ctx);
  if (!state) return 0;
  // nk_panel_begin copies the window's flags to the panel and nk_panel_end copies them back, so
  // the two sets can differ in between.
  nk_flags flags = panel_rom ? s->win->layout->flags : s->win->flags;
  // With null input the button is still drawn but cannot be clicked; a menu that is already open
  // stays open.
  s->in = (state == NK_WIDGET_VALID && !(flags & NK_WINDOW_ROM)) ? &ctx->input : 0;
  return 1;
}

// Returns 1 while the menu is open; the caller then adds its items and calls nk_menu_end. After a
// 0 there is no popup to end.
int nk_menu_begin_text(struct nk_context* ctx, const char* title, int len, nk_flags align,
                       struct nk_vec2 size) {
  struct nk_menu_site s;
  if (!nk_menu_site(ctx, &s, 0)) return 0;
  int clicked = nk_do_button_text(&ctx->last_widget_state, &s.win->buffer, s.header, title, len, align,
                                  NK_BUTTON_DEFAULT, &ctx->style.menu_button, s.in, ctx->style.font);
  return nk_menu_begin(ctx, s.win, title, len, clicked, s.header, size);
}
int nk_menu_begin_label(struct nk_context* ctx, const char* text, nk_flags align, struct nk_vec2 size) {
  return nk_menu_begin_text(ctx, text, nk_strlen(text), align, size);
}
// id is never drawn here; it only names the popup, so it should stay the same from frame to frame.
int nk_menu_begin_image(struct nk_context* ctx, const char* id, struct nk_image img, struct nk_vec2 size) {
  struct nk_menu_site s;
  if (!nk_menu_site(ctx, &s, 1)) return 0;
  int clicked = nk_do_button_image(&ctx->last_widget_state, &s.win->buffer, s.header, img, NK_BUTTON_DEFAULT,
                                   &ctx->style.menu_button, s.in);
  return nk_menu_begin(ctx, s.win, id, nk_strlen(id), clicked, s.header, size);
}
int nk_menu_begin_symbol(struct nk_context* ctx, const char* id, enum nk_symbol_type sym,
                         struct nk_vec2 size) {
  struct nk_menu_site s;
  if (!nk_menu_site(ctx, &s, 1)) return 0;
  int clicked = nk_do_button_symbol(&ctx->last_widget_state, &s.win->buffer, s.header, sym, NK_BUTTON_DEFAULT,
                                    &ctx->style.menu_button, s.in, ctx->style.font);
  return nk_menu_begin(ctx, s.win, id, nk_strlen(id), clicked, s.header, size);
}
int nk_menu_begin_image_text(struct nk_context* ctx, const char* title, int len, nk_flags align,
                             struct nk_image img, struct nk_vec2 size) {
  struct nk_menu_site s;
  if (!nk_menu_site(ctx, &s, 1)) return 0;
  int clicked =
      nk_do_button_text_image(&ctx->last_widget_state, &s.win->buffer, s.header, img, title, len, align,
                              NK_BUTTON_DEFAULT, &ctx->style.menu_button, ctx->style.font, s.in);
  return nk_menu_begin(ctx, s.win, title, len, clicked, s.header, size);
}
int nk_menu_begin_image_label(struct nk_context* ctx, const char* title, nk_flags align, struct nk_image img,
                              struct nk_vec2 size) {
  return nk_menu_begin_image_text(ctx, title, nk_strlen(title), align, img, size);
}
int nk_menu_begin_symbol_text(struct nk_context* ctx, const char* title, int len, nk_flags align,
                              enum nk_symbol_type sym, struct nk_vec2 size) {
  struct nk_menu_site s;
  if (!nk_menu_site(ctx, &s, 1)) return 0;
  int clicked =
      nk_do_button_text_symbol(&ctx->last_widget_state, &s.win->buffer, s.header, sym, title, len, align,
                               NK_BUTTON_DEFAULT, &ctx->style.menu_button, ctx->style.font, s.in);
  return nk_menu_begin(ctx, s.win, title, len, clicked, s.header, size);
}
int nk_menu_begin_symbol_label(struct nk_context* ctx, const char* title, nk_flags align,
                               enum nk_symbol_type sym, struct nk_vec2 size) {
  return nk_menu_begin_symbol_text(ctx, title, nk_strlen(title), align, sym, size);
}

// Menu items are contextual items under another name: both live in a non-blocking popup, so
// closing and ending are shared as well.
int nk_menu_item_text(struct nk_context* ctx, const char* title, int len, nk_flags align) {
  return nk_contextual_item_text(ctx, title, len, align);
}
int nk_menu_item_label(struct nk_context* ctx, const char* label, nk_flags align) {
  return nk_contextual_item_label(ctx, label, align);
}
int nk_menu_item_image_label(struct nk_context* ctx, struct nk_image img, const char* label, nk_flags align) {
  return nk_contextual_item_image_label(ctx, img, label, align);
}
int nk_menu_item_image_text(struct nk_context* ctx, struct nk_image img, const char* text, int len,
                            nk_flags align) {
  return nk_contextual_item_image_text(ctx, img, text, len, align);
}
int nk_menu_item_symbol_text(struct nk_context* ctx, enum nk_symbol_type sym, const char* text, int len,
                             nk_flags align) {
  return nk_contextual_item_symbol_text(ctx, sym, text, len, align);
}
int nk_menu_item_symbol_label(struct nk_context* ctx, enum nk_symbol_type sym, const char* label,
                              nk_flags align) {
  return nk_contextual_item_symbol_label(ctx, sym, label, align);
}
void nk_menu_close(struct nk_context* ctx) { nk_contextual_close(ctx); }
void nk_menu_end(struct nk_context* ctx) { nk_contextual_end(ctx); }
