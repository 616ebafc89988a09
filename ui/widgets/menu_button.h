#pragma once
// The framed text buttons of the menus: the menu button (a wide frame with
// a tiled fill) and the confirm button (a smaller frame for Yes, No, Back
// and the like). The frame is the button's background; it carries a
// white selection box, shown while the button is hovered or focused, and a
// centred label that shrinks a long text to fit the button.
#include <string>

#include "ui/widgets/button.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/label.h"

// The fill sprites the creators use.
constexpr sprite_id main_btn_fill_sprite = 44;
constexpr sprite_id valid_btn_fill_sprite = 53;

// The two button frames as sprite parts (the fill is the creator's).
const frame_style_sprites& main_btn_frame();
const frame_style_sprites& valid_btn_frame();

struct ui_main_btn_flex_widget : ui_btn_widget {
  ui_select_box_white_widget* selector = nullptr;  // child of the background
  ui_label_widget* label = nullptr;                // child of the background

  ~ui_main_btn_flex_widget() override = default;
  void draw(nk_context* ctx) override;
  // A menu-button frame of `rect` (the button is placed at its x, y) with
  // `fill` tiled inside, the selector and the label of `text`.
  void init(const struct nk_rect& rect, const std::string& text, ui_texture* fill);
};

struct ui_main_btn_widget : ui_main_btn_flex_widget {
  ~ui_main_btn_widget() override = default;
};
struct ui_main_btn_red_selector_widget : ui_main_btn_flex_widget {
  ~ui_main_btn_red_selector_widget() override = default;
};
struct ui_main_btn_thin_widget : ui_main_btn_flex_widget {
  ~ui_main_btn_thin_widget() override = default;
};

struct ui_valid_btn_flex_widget : ui_btn_widget {
  ui_select_box_white_widget* selector = nullptr;  // child of the background
  ui_label_widget* label = nullptr;                // child of the background

  ~ui_valid_btn_flex_widget() override = default;
  void draw(nk_context* ctx) override;
  // The same with the confirm-button frame.
  void init(const struct nk_rect& rect, const std::string& text, ui_texture* fill);
};

struct ui_valid_btn_widget : ui_valid_btn_flex_widget {
  ~ui_valid_btn_widget() override = default;
};

// The creators; each returns its button autoreleased.
ui_main_btn_widget* make_main_btn(const std::string& text, const struct nk_rect& rect);
// Red corner brackets and a red fill of alpha 60 in place of the white ones.
ui_main_btn_red_selector_widget* make_main_btn_red_selector(const std::string& text,
                                                            const struct nk_rect& rect);
// Always 383 x 56 at (0, 0); the caller moves it.
ui_main_btn_thin_widget* make_main_btn_thin(const std::string& text);
ui_valid_btn_widget* make_valid_btn(const std::string& text, f32 x, f32 y, f32 w, f32 h);
