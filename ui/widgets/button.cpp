/*
 * Turns the GUI pointer into state bits during `update` and into at most one callback at the end
 * of `draw`, so the update has to come first in each frame. All buttons share one input context
 * override. The background hangs on the button by a counted pointer outside `children`, so drawing
 * and releasing it are handled here.
 */
#include "ui/widgets/button.h"

#include "ui/screen_manager.h"

namespace {

nk_context* input_ctx = nullptr;

// Right and bottom edges are excluded, so two buttons that touch never both claim the shared edge.
bool inside(const struct nk_vec2& p, f32 l, f32 t, f32 r, f32 b) {
  return p.x >= l && p.x < r && p.y >= t && p.y < b;
}

}  // namespace

void ui_btn_widget::set_input_context(nk_context* ctx) { input_ctx = ctx; }
nk_context* ui_btn_widget::input_context() { return input_ctx; }

ui_btn_widget::~ui_btn_widget() {
  if (background) {
    // The background may outlive the button through another count, so its back pointer is cleared
    // first.
    if (background->parent == this) background->parent = nullptr;
    ui_release_child(background);
  }
}

void ui_btn_widget::set_background(ui_widget* bg) {
  background = bg;
  if (!bg) return;
  bg->parent = this;
  ui_retain(bg);
  rect = {bg->rect.x, bg->rect.y, bg->rect.w * bg->scale, bg->rect.h * bg->scale};
}

void ui_btn_widget::set_neighbours(ui_btn_widget* u, ui_btn_widget* d, ui_btn_widget* l, ui_btn_widget* r) {
  up = u;
  down = d;
  left = l;
  right = r;
}

ui_btn_widget* ui_btn_widget::create(ui_widget* bg) {
  auto* b = ui_new<ui_btn_widget>();
  b->set_background(bg);
  return b;
}

void ui_btn_widget::update() {
  // Must precede the base update, which derives the effective colour from `color`.
  color = enabled ? enabled_color : disabled_color;
  ui_widget::update();
  if (!hit_test) {
    state = 0;
    return;
  }
  nk_context* ctx = input_ctx ? input_ctx : ui_nk_context();
  const struct nk_rect at = ui_panel_rect(ctx, bounds);
  // The margin widens both sides: 100 wide with margin 10 gives l = x - 10 and r = l + 120 = x +
  // 110.
  const f32 l = at.x - hit_margin.x, t = at.y - hit_margin.y;
  const f32 r = l + bounds.w + 2 * hit_margin.x, b = t + bounds.h + 2 * hit_margin.y;
  bool hovered = false;
  if (state & btn_state_pad_focus) {
    // This assignment consumes the focus bit, so the screen has to set it again before each
    // update. No press, hold or click bit is set on this path.
    state = btn_state_kept | btn_state_hover;
    hovered = true;
  } else {
    state = (state & btn_state_kept) | btn_state_out;
    if (ctx && !ctx->input.mouse.dragging) {
      const struct nk_vec2 pos = ctx->input.mouse.pos;
      bool in_panel = true;
      // Parts of the button scrolled out of the panel's clip must not react.
      if (ctx->current && ctx->current->layout) {
        const struct nk_rect c = ctx->current->layout->clip;
        in_panel = inside(pos, c.x, c.y, c.x + c.w, c.y + c.h);
      }
      if (in_panel && inside(pos, l, t, r, b)) {
        hovered = true;
        state = btn_state_kept | btn_state_hover;
        const nk_mouse_button& left_btn = ctx->input.mouse.buttons[NK_BUTTON_LEFT];
        // `clicked` marks a change of the button in this frame: with `down` it is a press, without
        // it a release.
        if (left_btn.down && left_btn.clicked)
          state |= btn_state_pressed;
        else if (left_btn.down)
          state |= btn_state_held;
        else if (left_btn.clicked)
          state |= btn_state_clicked;
      }
    }
  }
  if (ctx) {
    const bool prev_in = inside(ctx->input.mouse.prev, l, t, r, b);
    if (hovered)
      state |= prev_in ? btn_state_prev_inside : btn_state_entered;
    else if (prev_in)
      state |= btn_state_prev_inside;
    // Zeroing the movement keeps code that reads it later in the frame from also moving something
    // under a pressed button.
    if (state & (btn_state_pressed | btn_state_held | btn_state_clicked)) ctx->input.mouse.delta = {0, 0};
  }
}

void ui_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (background && background->visible) ui_widget::update_and_draw(background, ctx);
  draw_children(ctx);
  if (!enabled) return;
  // Callbacks run last because they may take the button out of the tree; nothing of the button is
  // touched afterwards.
  if (on_press && (state & btn_state_pressed))
    on_press();
  else if (on_hold && (state & btn_state_held))
    on_hold();
  else if (on_click && (state & btn_state_clicked))
    on_click();
}
