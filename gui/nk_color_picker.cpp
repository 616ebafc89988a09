// Colour picker: a saturation/value square, a hue bar and an optional alpha
// bar over a caller's nk_colorf.
#include "gui/nk_internal.h"

// Lets the user edit a colour by pressing or dragging on a square and one or two bars, then draws
// them with markers at the current values. Each frame the caller's colour is converted to HSV,
// changed according to the pointer and written back if something moved; no HSV copy survives
// between frames. Drawing comes after the input step and reads the updated colour, so the markers
// follow the pointer in the same frame. The entry point lays out the parts and decides whether
// input counts at all.
static int nk_color_picker_behavior(nk_flags* state, const struct nk_rect* bounds,
                                    const struct nk_rect* matrix, const struct nk_rect* shown_matrix,
                                    const struct nk_rect* hue_bar, const struct nk_rect* alpha_bar,
                                    struct nk_colorf* color, const struct nk_input* in) {
  float hsva[4];
  int value_changed = 0, hsv_changed = 0;
  nk_colorf_hsva_fv(hsva, *color);
  // A press that began on the square (its part in view) keeps steering it
  // while the button is held, also with the pointer outside (clamped to the
  // square's edges).
  int in_square = nk_button_behavior(state, *matrix, in, NK_BUTTON_REPEATER);
  if (nk_input_has_mouse_click_down_in_rect(in, NK_BUTTON_LEFT, *shown_matrix, 1)) in_square = 1;
  if (in_square) {
    // Dividing by the width less one lets the last pixel reach full saturation: in a square 200
    // wide, an offset of 199 gives 199 / 199 = 1. Offsets beyond either edge are clamped to 0 or
    // 1.
    hsva[1] = nk_saturate((in->mouse.pos.x - matrix->x) / (matrix->w - 1));
    // Screen y grows downwards while value grows upwards, hence the inversion.
    hsva[2] = 1.0f - nk_saturate((in->mouse.pos.y - matrix->y) / (matrix->h - 1));
    value_changed = hsv_changed = 1;
  }
  if (nk_button_behavior(state, *hue_bar, in, NK_BUTTON_REPEATER)) {
    hsva[0] = nk_saturate((in->mouse.pos.y - hue_bar->y) / (hue_bar->h - 1));
    value_changed = hsv_changed = 1;
  }
  // Moving alpha leaves hsv_changed alone, so red, green and blue keep their exact values instead
  // of going through HSV and back.
  if (alpha_bar && nk_button_behavior(state, *alpha_bar, in, NK_BUTTON_REPEATER)) {
    hsva[3] = 1.0f - nk_saturate((in->mouse.pos.y - alpha_bar->y) / (alpha_bar->h - 1));
    value_changed = 1;
  }
  // The button checks above have each written to state, so it is reset and then set again from
  // what really changed.
  nk_widget_state_reset(state);
  if (hsv_changed) {
    *color = nk_hsva_colorfv(hsva);
    *state = NK_WIDGET_STATE_ACTIVE;
  }
  if (value_changed) {
    color->a = hsva[3];
    *state = NK_WIDGET_STATE_ACTIVE;
  }
  if (in && nk_input_is_mouse_hovering_rect(in, *bounds)) *state = NK_WIDGET_STATE_HOVERED;
  if ((*state & NK_WIDGET_STATE_HOVER) && !nk_input_is_mouse_prev_hovering_rect(in, *bounds))
    *state |= NK_WIDGET_STATE_ENTERED;
  else if (in && nk_input_is_mouse_prev_hovering_rect(in, *bounds))
    *state |= NK_WIDGET_STATE_LEFT;
  return value_changed;
}

static void nk_draw_color_picker(struct nk_command_buffer* out, const struct nk_rect* matrix,
                                 const struct nk_rect* hue_bar, const struct nk_rect* alpha_bar,
                                 struct nk_colorf col) {
  static const struct nk_color black = {0, 0, 0, 255};
  static const struct nk_color white = {255, 255, 255, 255};
  static const struct nk_color black_trans = {0, 0, 0, 0};
  const float crosshair_size = 7.0f;
  float hsva[4];
  nk_colorf_hsva_fv(hsva, col);
  // Seven stops for six bands: red stands at both ends, so the bar closes the hue circle and
  // hue_colors[i + 1] stays inside the array.
  const struct nk_color hue_colors[] = {{255, 0, 0, 255},   {255, 255, 0, 255}, {0, 255, 0, 255},
                                        {0, 255, 255, 255}, {0, 0, 255, 255},   {255, 0, 255, 255},
                                        {255, 0, 0, 255}};
  for (int i = 0; i < 6; ++i) {
    nk_fill_rect_multi_color(out,
                             nk_rect_make(hue_bar->x, hue_bar->y + (float)i * (hue_bar->h / 6.0f) + 0.5f,
                                          hue_bar->w, (hue_bar->h / 6.0f) + 0.5f),
                             hue_colors[i], hue_colors[i], hue_colors[i + 1], hue_colors[i + 1]);
  }
  // The square's height can be used for the marker because nk_color_pick gives the bars the same
  // height.
  float line_y = nk_trunc(hue_bar->y + hsva[0] * matrix->h + 0.5f);
  nk_stroke_line(out, hue_bar->x - 1, line_y, hue_bar->x + hue_bar->w + 2, line_y, 1, nk_rgb(255, 255, 255));
  if (alpha_bar) {
    float alpha = nk_saturate(col.a);
    line_y = nk_trunc(alpha_bar->y + (1.0f - alpha) * matrix->h + 0.5f);
    nk_fill_rect_multi_color(out, *alpha_bar, white, white, black, black);
    nk_stroke_line(out, alpha_bar->x - 1, line_y, alpha_bar->x + alpha_bar->w + 2, line_y, 1,
                   nk_rgb(255, 255, 255));
  }
  // The current hue at full saturation and value. The first pass fades from white to it for
  // saturation, and the second lays transparent to black over that for value.
  struct nk_color temp = nk_hsv_f(hsva[0], 1.0f, 1.0f);
  nk_fill_rect_multi_color(out, *matrix, white, temp, temp, white);
  nk_fill_rect_multi_color(out, *matrix, black_trans, black_trans, black, black);

  struct nk_vec2 p;
  p.x = nk_trunc(matrix->x + hsva[1] * matrix->w);
  p.y = nk_trunc(matrix->y + (1.0f - hsva[2]) * matrix->h);
  // The four arms stop short of the centre, so the chosen colour stays visible in the middle of
  // the crosshair.
  nk_stroke_line(out, p.x - crosshair_size, p.y, p.x - 2, p.y, 1.0f, white);
  nk_stroke_line(out, p.x + crosshair_size + 1, p.y, p.x + 3, p.y, 1.0f, white);
  nk_stroke_line(out, p.x, p.y + crosshair_size + 1, p.x, p.y + 3, 1.0f, white);
  nk_stroke_line(out, p.x, p.y - crosshair_size, p.x, p.y - 2, 1.0f, white);
}

// Returns nonzero when the user changed the colour in this frame. The colour is left alone when
// the widget is not visible or the font cannot be used.
int nk_color_pick(struct nk_context* ctx, struct nk_colorf* color, enum nk_color_format fmt) {
  if (!ctx || !ctx->current || !ctx->current->layout || !color) return 0;
  struct nk_window* win = ctx->current;
  const struct nk_style* config = &ctx->style;
  struct nk_rect bounds;
  enum nk_widget_layout_states state = nk_widget(&bounds, ctx);
  if (!state) return 0;
  if (!nk_font_usable(config->font)) return 0;
  const float bar_w = config->font->height;
  struct nk_rect matrix = bounds, hue_bar, alpha_bar;
  // Room for two bars is taken off whatever the format, so the square is the same size with and
  // without alpha: 200 wide with a font height of 14 leaves 172.
  matrix.w -= 2 * bar_w;
  // The part of the square in view: a press on a part scrolled out of the
  // panel landed on whatever is drawn there, not on the square.
  struct nk_rect shown_matrix;
  nk_unify(&shown_matrix, &win->layout->clip, matrix.x, matrix.y, matrix.x + matrix.w, matrix.y + matrix.h);
  // With the pointer off the widget it takes no input, except to go on
  // with a drag that began on the square.
  const struct nk_input* in = &ctx->input;
  if (win->layout->flags & NK_WINDOW_ROM) in = 0;
  if (state == NK_WIDGET_ROM && !nk_input_has_mouse_click_down_in_rect(in, NK_BUTTON_LEFT, shown_matrix, 1))
    in = 0;
  hue_bar = nk_rect_make(matrix.x + matrix.w, bounds.y, bar_w, matrix.h);
  alpha_bar = nk_rect_make(hue_bar.x + bar_w, bounds.y, bar_w, matrix.h);
  // A null pointer turns the alpha bar off for both input and drawing; the colour's own alpha then
  // passes through unchanged.
  const struct nk_rect* alpha = fmt == NK_RGBA ? &alpha_bar : 0;
  int ret = nk_color_picker_behavior(&ctx->last_widget_state, &bounds, &matrix, &shown_matrix, &hue_bar,
                                     alpha, color, in);
  nk_draw_color_picker(&win->buffer, &matrix, &hue_bar, alpha, *color);
  return ret;
}

// Works on a copy and returns it, so the caller gets its own colour back when nothing was changed
// or shown.
struct nk_colorf nk_color_picker(struct nk_context* ctx, struct nk_colorf color, enum nk_color_format fmt) {
  nk_color_pick(ctx, &color, fmt);
  return color;
}
