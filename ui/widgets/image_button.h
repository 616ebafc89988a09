#pragma once
// Two more buttons of the menus: the image button, which shows one picture
// normally and another while hovered or focused, and the custom slider, a
// navigable slider with a frame-only selection box and step operations for
// the left and right actions.
#include "ui/widgets/button.h"
#include "ui/widgets/frame_box.h"

// The knob of every custom slider.
constexpr sprite_id slider_knob_sprite = 66;

struct ui_image_btn_widget : ui_btn_widget {
  ui_widget* normal_image = nullptr;  // child of the button
  ui_widget* hover_image = nullptr;   // child of the button; may be normal_image

  ~ui_image_btn_widget() override = default;
  void draw(nk_context* ctx) override;
  // Hover null: the normal picture in both states. The hit area is the
  // normal picture's rectangle (a swap replaces the previous one). A caller
  // that swaps the pictures removes the previous two children first.
  void set_images(ui_widget* normal, ui_widget* hover);
};

ui_image_btn_widget* make_image_btn(ui_widget* normal, ui_widget* hover);

struct ui_custom_slider_widget : ui_btn_widget {
  ui_select_box_widget* selector = nullptr;  // child of the slider

  ~ui_custom_slider_widget() override = default;
  void draw(nk_context* ctx) override;
  // The slider of `binding` on `track` with the knob sprite as the
  // background; the selector frames the button, made taller when the knob
  // is taller than the track.
  void init(const ui_slider_range& binding, ui_texture* track);
  // The slider background, or null.
  ui_slider_widget* slider() const;
};

ui_custom_slider_widget* make_custom_slider(const ui_slider_range& binding, ui_texture* track);

// Move the bound value by n steps, clamped to the slider's range; the bound
// variable changes at once. Nothing for a button without a bound value.
void slider_step_up(ui_custom_slider_widget* btn, u32 n);
void slider_step_down(ui_custom_slider_widget* btn, u32 n);
