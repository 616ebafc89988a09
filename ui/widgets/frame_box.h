#pragma once
// The framed panels and focus marks of the menus, assembled from sprite
// parts on the nine-slice box: the selection box (four corner brackets
// around an optional fill) that focused buttons show, the window box with
// its darkened backdrop, and three composite windows made of several boxes
// (a panel with a footer, a header-middle-footer window, a top separator).
#include "ui/widgets/box.h"

// The frame styles of the boxes: which sprite parts `ui_box_widget::build`
// gets, and their offsets.
enum frame_style : i32 {
  frame_window = 0,          // W: closed window
  frame_window_open_bottom,  // A: window without its lower edge
  frame_header,              // H: header with a tiled fill
  frame_middle,              // M: the side edges only
  frame_footer,              // F: footer with a tiled fill
  frame_separator,           // S: the top line of a window
  frame_selector,            // four corner brackets
  frame_style_count,
};

// One style's parts as sprite ids and offsets; id -1: no part.
struct frame_sprite {
  sprite_id id;
  f32 dx, dy;
};
struct frame_style_sprites {
  sprite_id fill;  // -1: none
  // Top-left, top-right, bottom-right, bottom-left corner; top, right,
  // bottom, left edge.
  frame_sprite tl, tr, br, bl, te, re, be, le;
};
const frame_style_sprites& frame_style_table(frame_style style);

// Builds `box` around `content` with the parts of `style`.
void build_frame(ui_box_widget* box, ui_widget* content, frame_style style);
// The darkened backdrop under a window frame: a black rectangle of alpha
// 150, 4 units larger than the box's fill part, added after the fill
// picture.
void add_frame_backdrop(ui_box_widget* box);

struct ui_select_box_widget : ui_box_widget {
  // The content: a filled rectangle in the box's colour, or a plain widget
  // when that colour is all zero (frame only). Held by the content layer.
  ui_widget* fill_rect = nullptr;

  ~ui_select_box_widget() override = default;
  // Content of `rect`'s size, then the selector frame around it.
  void init(const struct nk_rect& rect, nk_color colour);
};

// The white selection box of the buttons.
struct ui_select_box_white_widget : ui_select_box_widget {
  ~ui_select_box_white_widget() override = default;
};

struct ui_window_box_widget : ui_box_widget {
  ~ui_window_box_widget() override = default;
  // A window frame around an empty content of `rect`'s size, with its
  // backdrop.
  static ui_window_box_widget* create(const struct nk_rect& rect);
  // After the content layer has been resized: lays the frame out again and
  // fits the backdrop to the new size.
  void refit();
};

// The boxes of the composites are not children: each one's parent is set
// for positioning and the composite draws them itself.
struct ui_footer_window_box_widget : ui_widget {
  ui_box_widget* top_box = nullptr;     // counted
  ui_box_widget* footer_box = nullptr;  // counted

  ~ui_footer_window_box_widget() override;
  void draw(nk_context* ctx) override;
  static ui_footer_window_box_widget* create(const struct nk_rect& top, const struct nk_rect& footer);
};

struct ui_full_window_box_widget : ui_widget {
  ui_box_widget* middle_box = nullptr;  // counted
  ui_box_widget* header_box = nullptr;  // counted
  ui_box_widget* footer_box = nullptr;  // counted

  ~ui_full_window_box_widget() override;
  void draw(nk_context* ctx) override;
  static ui_full_window_box_widget* create(const struct nk_rect& middle, const struct nk_rect& header,
                                           const struct nk_rect& footer);
};

struct ui_top_separator_window_box_widget : ui_widget {
  ui_box_widget* separator_box = nullptr;  // counted

  ~ui_top_separator_window_box_widget() override;
  void draw(nk_context* ctx) override;
  static ui_top_separator_window_box_widget* create(const struct nk_rect& rect);
};
