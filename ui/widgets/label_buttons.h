#pragma once
// Small buttons that show a text or a tick and mark the hovered one with a
// selection box: the text-only button and the tab button, checkboxes with
// the box on the left, the framed checkbox of the settings, and a button
// around any content widget.
#include <string>

#include "ui/widgets/button.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/label.h"
#include "ui/widgets/menu_button.h"

inline constexpr sprite_id sprite_check_checked = 24;
inline constexpr sprite_id sprite_check_unchecked = 25;

// A text as the button: its label is the background and hit area, in the
// hovered font while hovered.
struct ui_label_btn_widget : ui_btn_widget {
  ui_select_box_widget* select_box = nullptr;  // child, frame only
  ui_label_widget* label = nullptr;            // the background
  std::string normal_font = "EnGothic-TitleNormal";
  std::string hovered_font = "EnGothic-TitleSelected";

  void draw(nk_context* ctx) override;
  // The label fits the text into `fit`'s size; the button takes `rect`'s
  // size at position 0.
  void init(const struct nk_rect& rect, const std::string& text, const struct nk_rect& fit);
  static ui_label_btn_widget* create(const struct nk_rect& rect, const std::string& text,
                                     const struct nk_rect& fit);
};

// A tab: keeps the hovered font while selected.
struct ui_select_label_btn_widget : ui_label_btn_widget {
  u8 selected = 0;

  void draw(nk_context* ctx) override;
  static ui_select_label_btn_widget* create(const struct nk_rect& rect, const std::string& text,
                                            const struct nk_rect& fit);
};

// A tick on the left of any content widget.
struct ui_checkbox_left_widget : ui_btn_widget {
  ui_select_box_widget* select_box = nullptr;
  ui_widget* content = nullptr;
  ui_image_widget* checked_image = nullptr;
  ui_image_widget* unchecked_image = nullptr;
  u8 checked = 0;

  void draw(nk_context* ctx) override;
  void init(ui_widget* content);
};

struct ui_label_checkbox_left_widget : ui_checkbox_left_widget {
  ui_label_widget* label = nullptr;  // the content

  static ui_label_checkbox_left_widget* create(const std::string& text, const struct nk_rect& rect);
};

// The framed checkbox: a click toggles it.
struct ui_checkbox_widget : ui_main_btn_flex_widget {
  ui_image_widget* tick = nullptr;
  u8 checked = 0;

  void init(const struct nk_rect& rect, const std::string& text);
  void check();
  void uncheck();
};

ui_checkbox_widget* make_checkbox(const std::string& text, bool checked, const struct nk_rect& rect);

// A button around a content widget; the box it shows when hovered stays
// until its owner hides it.
struct ui_select_widget : ui_btn_widget {
  ui_select_box_widget* select_box = nullptr;
  ui_widget* content = nullptr;  // the background

  void draw(nk_context* ctx) override;
  static ui_select_widget* create(ui_widget* content);
};
