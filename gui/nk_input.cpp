// Input: the three frame phases (begin, events, end) and the queries that
// widgets use. Key and button indexes outside their enums are ignored.
#include "gui/nk_internal.h"

// Collects one frame's mouse, key and text events in the context and answers questions about them.
// Begin clears the per-frame counts, the event calls then record changes, and widgets query the
// result until the next begin. A button or key keeps two facts: its current state, which lasts
// across frames, and the number of state changes this frame. The queries combine the two to tell a
// press, a release and a hold apart.
static int nk_key_ok(int key) { return key >= 0 && key < NK_KEY_MAX; }
static int nk_button_ok(int id) { return id >= 0 && id < NK_BUTTON_MAX; }

void nk_input_begin(struct nk_context* ctx) {
  if (!ctx) return;
  struct nk_input* in = &ctx->input;
  for (int i = 0; i < NK_BUTTON_MAX; ++i) in->mouse.buttons[i].clicked = 0;
  in->keyboard.text_len = 0;
  in->mouse.scroll_delta = nk_v2(0, 0);
  // Saved before any event arrives, so movement is measured from where the pointer stood when the
  // frame began.
  in->mouse.prev = in->mouse.pos;
  in->mouse.delta = nk_v2(0, 0);
  for (int i = 0; i < NK_KEY_MAX; i++) in->keyboard.keys[i].clicked = 0;
}

void nk_input_end(struct nk_context* ctx) {
  if (!ctx) return;
  struct nk_mouse* m = &ctx->input.mouse;
  // Grab and ungrab requests last one frame; the grabbed state itself lasts until an ungrab
  // request.
  if (m->grab) m->grab = 0;
  if (m->ungrab) {
    m->grabbed = 0;
    m->ungrab = 0;
    m->grab = 0;
  }
  m->drag_hold = 0;
  if (m->drag_release) {
    m->dragging = 0;
    m->drag_release = 0;
  }
}

void nk_input_motion(struct nk_context* ctx, int x, int y) {
  if (!ctx) return;
  struct nk_mouse* m = &ctx->input.mouse;
  m->pos = nk_v2((float)x, (float)y);
  // Measured from the frame's start, not the last event: from x 10, moves to 14 and then 20 leave
  // a delta of 10.
  m->delta = nk_v2(m->pos.x - m->prev.x, m->pos.y - m->prev.y);
}

void nk_input_key(struct nk_context* ctx, enum nk_keys key, int down) {
  if (!ctx || !nk_key_ok(key)) return;
  struct nk_key* k = &ctx->input.keyboard.keys[key];
  // Only a change of state counts, so repeated down events for a held key add nothing.
  if (k->down != down) k->clicked++;
  k->down = down;
}

void nk_input_button(struct nk_context* ctx, enum nk_buttons id, int x, int y, int down) {
  if (!ctx || !nk_button_ok(id)) return;
  struct nk_mouse_button* btn = &ctx->input.mouse.buttons[id];
  if (btn->down == down) return;
  // Set on release as well as on press, so after a release the rectangle queries test where the
  // button came up.
  btn->clicked_pos = nk_v2((float)x, (float)y);
  btn->press_pos = btn->clicked_pos;
  btn->down = down;
  btn->clicked++;
}

void nk_input_scroll(struct nk_context* ctx, struct nk_vec2 val) {
  if (!ctx) return;
  // Summed, so several wheel events in one frame all count.
  ctx->input.mouse.scroll_delta.x += val.x;
  ctx->input.mouse.scroll_delta.y += val.y;
}

void nk_input_glyph(struct nk_context* ctx, const nk_glyph glyph) {
  if (!ctx || !glyph) return;
  struct nk_keyboard* kb = &ctx->input.keyboard;
  nk_rune unicode;
  int len = nk_utf_decode(glyph, &unicode, NK_UTF_SIZE);
  // A glyph that does not fit is dropped whole rather than cut, and the strict comparison leaves
  // at least one byte of the text buffer unused.
  if (len && kb->text_len + len < NK_INPUT_MAX)
    kb->text_len += nk_utf_encode(unicode, &kb->text[kb->text_len], NK_INPUT_MAX - kb->text_len);
}

void nk_input_char(struct nk_context* ctx, char c) {
  nk_glyph glyph = {c, 0, 0, 0};
  nk_input_glyph(ctx, glyph);
}

void nk_input_unicode(struct nk_context* ctx, nk_rune unicode) {
  nk_glyph rune = {0, 0, 0, 0};
  nk_utf_encode(unicode, rune, NK_UTF_SIZE);
  nk_input_glyph(ctx, rune);
}

static int nk_in_rect(struct nk_vec2 p, struct nk_rect r) { return nk_inbox(p.x, p.y, r.x, r.y, r.w, r.h); }

int nk_input_has_mouse_click(const struct nk_input* i, enum nk_buttons id) {
  if (!i || !nk_button_ok(id)) return 0;
  const struct nk_mouse_button* btn = &i->mouse.buttons[id];
  return btn->clicked && !btn->down;
}

int nk_input_has_mouse_click_in_rect(const struct nk_input* i, enum nk_buttons id, struct nk_rect b) {
  if (!i || !nk_button_ok(id)) return 0;
  // Tests only the position of the last state change, which outlasts the frame, so a click from an
  // earlier frame still matches.
  return nk_in_rect(i->mouse.buttons[id].clicked_pos, b);
}

int nk_input_has_mouse_click_down_in_rect(const struct nk_input* i, enum nk_buttons id, struct nk_rect b,
                                          int down) {
  if (!i || !nk_button_ok(id)) return 0;
  const struct nk_mouse_button* btn = &i->mouse.buttons[id];
  // The state is compared by equality, so down must be the same value that was given to
  // nk_input_button. No change in this frame is needed.
  return nk_in_rect(btn->clicked_pos, b) && btn->down == down;
}

int nk_input_is_mouse_click_in_rect(const struct nk_input* i, enum nk_buttons id, struct nk_rect b) {
  if (!i || !nk_button_ok(id)) return 0;
  const struct nk_mouse_button* btn = &i->mouse.buttons[id];
  return nk_in_rect(btn->clicked_pos, b) && !btn->down && btn->clicked;
}

int nk_input_is_mouse_click_down_in_rect(const struct nk_input* i, enum nk_buttons id, struct nk_rect b,
                                         int down) {
  if (!i || !nk_button_ok(id)) return 0;
  const struct nk_mouse_button* btn = &i->mouse.buttons[id];
  return nk_in_rect(btn->clicked_pos, b) && btn->down == down && btn->clicked;
}

int nk_input_any_mouse_click_in_rect(const struct nk_input* in, struct nk_rect b) {
  for (int i = 0; i < NK_BUTTON_MAX; ++i)
    if (nk_input_is_mouse_click_in_rect(in, (enum nk_buttons)i, b)) return 1;
  return 0;
}

int nk_input_is_mouse_hovering_rect(const struct nk_input* i, struct nk_rect rect) {
  if (!i) return 0;
  return nk_in_rect(i->mouse.pos, rect);
}

int nk_input_is_mouse_prev_hovering_rect(const struct nk_input* i, struct nk_rect rect) {
  if (!i) return 0;
  return nk_in_rect(i->mouse.prev, rect);
}

int nk_input_mouse_clicked(const struct nk_input* i, enum nk_buttons id, struct nk_rect rect) {
  if (!i) return 0;
  // Both points must lie inside: the pointer's present position and the place of the release.
  if (!nk_input_is_mouse_hovering_rect(i, rect)) return 0;
  return nk_input_is_mouse_click_in_rect(i, id, rect);
}

int nk_input_is_mouse_down(const struct nk_input* i, enum nk_buttons id) {
  if (!i || !nk_button_ok(id)) return 0;
  return i->mouse.buttons[id].down;
}

int nk_input_is_mouse_pressed(const struct nk_input* i, enum nk_buttons id) {
  if (!i || !nk_button_ok(id)) return 0;
  const struct nk_mouse_button* b = &i->mouse.buttons[id];
  // A button pressed and let go within one frame counts as released, not as pressed; the key query
  // below treats that case differently.
  return b->down && b->clicked;
}

int nk_input_is_mouse_released(const struct nk_input* i, enum nk_buttons id) {
  if (!i || !nk_button_ok(id)) return 0;
  const struct nk_mouse_button* b = &i->mouse.buttons[id];
  return !b->down && b->clicked;
}

int nk_input_is_key_pressed(const struct nk_input* i, enum nk_keys key) {
  if (!i || !nk_key_ok(key)) return 0;
  const struct nk_key* k = &i->keyboard.keys[key];
  // Two changes in one frame hide a press from the final state: a quick tap ends with down 0 and
  // clicked 2 and still counts as pressed.
  return (k->down && k->clicked) || (!k->down && k->clicked >= 2);
}

int nk_input_is_key_released(const struct nk_input* i, enum nk_keys key) {
  if (!i || !nk_key_ok(key)) return 0;
  const struct nk_key* k = &i->keyboard.keys[key];
  // The mirror case: a held key let go and pressed again ends with down 1 and clicked 2, and
  // counts as released too.
  return (!k->down && k->clicked) || (k->down && k->clicked >= 2);
}

int nk_input_is_key_down(const struct nk_input* i, enum nk_keys key) {
  if (!i || !nk_key_ok(key)) return 0;
  return i->keyboard.keys[key].down;
}
