/*
 * Draws buttons whose look follows the hover bit: each draw first sets which child widgets are
 * visible and then calls the base button's draw. The image button uses an empty widget as its
 * background, to serve as the hit area, while the slider button's background is the slider itself,
 * which slider() hands to the step functions.
 */
#include "ui/widgets/image_button.h"

#include <algorithm>

// Image button.

void ui_image_btn_widget::set_images(ui_widget* normal, ui_widget* hover) {
  normal_image = normal;
  hover_image = hover ? hover : normal;
  if (normal) ui_widget::add_child(this, normal, ui_child_retain);
  if (hover_image && hover_image != normal) ui_widget::add_child(this, hover_image, ui_child_retain);
  ui_widget* hit = ui_widget::create();
  if (normal) hit->rect = normal->rect;
  // A swap replaces the hit area made for the previous pictures.
  if (ui_widget* old = background) {
    background = nullptr;
    if (old->parent == this) old->parent = nullptr;
    ui_release_child(old);
  }
  set_background(hit);
}

void ui_image_btn_widget::draw(nk_context* ctx) {
  if (!visible) return;
  // A shared picture must skip this: the second assignment would win and hide it whenever the
  // button is not hovered.
  if (normal_image && hover_image && normal_image != hover_image) {
    const bool hovered = state & btn_state_hover;
    normal_image->visible = hovered ? 0 : 1;
    hover_image->visible = hovered ? 1 : 0;
  }
  ui_btn_widget::draw(ctx);
}

ui_image_btn_widget* make_image_btn(ui_widget* normal, ui_widget* hover) {
  auto* b = ui_new<ui_image_btn_widget>();
  b->set_images(normal, hover);
  return b;
}

// Custom slider.

void ui_custom_slider_widget::init(const ui_slider_range& binding, ui_texture* track) {
  // A sprite of the table: a record, never null.
  ui_texture* knob = ui_get_sprite(slider_knob_sprite);
  ui_slider_widget* s = ui_slider_widget::create(binding, track, knob);
  set_background(s);
  struct nk_rect r = rect;
  const f32 track_h = track ? track->region.h : 0.0f;
  const f32 knob_h = knob->region.h;
  // A knob 36 high on a track 20 high adds 16 to the frame; a track taller than the knob adds
  // nothing.
  r.h += std::max(0.0f, knob_h - track_h);
  selector = ui_new<ui_select_box_widget>();
  selector->init(r, {0, 0, 0, 0});
  selector->anchor = selector->pivot = {0.5f, 0.5f};
  ui_widget::add_child(s, selector, ui_child_retain);
}

ui_slider_widget* ui_custom_slider_widget::slider() const {
  // The cast below is valid only for a slider, so the kind is tested first and callers have to
  // handle null.
  if (!background || background->kind != ui_kind_slider) return nullptr;
  return static_cast<ui_slider_widget*>(background);
}

void ui_custom_slider_widget::draw(nk_context* ctx) {
  if (!visible) return;
  if (selector) selector->visible = (state & btn_state_hover) ? 1 : 0;
  ui_btn_widget::draw(ctx);
}

ui_custom_slider_widget* make_custom_slider(const ui_slider_range& binding, ui_texture* track) {
  auto* b = ui_new<ui_custom_slider_widget>();
  b->init(binding, track);
  return b;
}

// From 0.9 with step 0.25, n 1 and max 1, the sum 1.15 is cut to 1. Only the upper end is clamped,
// which relies on step not being negative.
void slider_step_up(ui_custom_slider_widget* btn, u32 n) {
  ui_slider_widget* s = btn ? btn->slider() : nullptr;
  if (!s || !s->value) return;
  *s->value = std::min(*s->value + s->step * static_cast<f32>(n), s->max);
}

void slider_step_down(ui_custom_slider_widget* btn, u32 n) {
  ui_slider_widget* s = btn ? btn->slider() : nullptr;
  if (!s || !s->value) return;
  *s->value = std::max(*s->value - s->step * static_cast<f32>(n), s->min);
}
