#pragma once
// Small display widgets of the menus: the pad-button glyph placed beside a
// button, the title logo of the edition that goes with the UI language, an
// image that cycles through a run of sprites, and a label that cycles
// through texts with fade-in, hold and fade-out.
#include <string>
#include <vector>

#include "ui/widgets/core.h"
#include "ui/widgets/label.h"

// The glyphs of the A to R pad buttons; A and B swap in the Japanese
// edition.
enum : sprite_id {
  glyph_sprite_a = 17,
  glyph_sprite_b = 18,
  glyph_sprite_x = 19,
  glyph_sprite_y = 20,
  glyph_sprite_l = 21,
  glyph_sprite_r = 22,
};
constexpr sprite_id logo_sprite_other = 9;
constexpr sprite_id logo_sprite_jp = 10;

// Sides of `add_pad_btn_glyph`.
enum glyph_side : i32 {
  glyph_left = 0,   // left of the parent, vertically centred
  glyph_right = 1,  // right of the parent, vertically centred
  glyph_below = 2,  // under the parent's lower edge, raised by 30
};

// Adds the glyph picture of `sprite` to `parent` (retained) on `side` (any
// other value: the picture's own rectangle), moved by (dx, dy), and appends
// it to `list`. Returns the picture.
ui_image_widget* add_pad_btn_glyph(sprite_id sprite, ui_widget* parent, i32 side,
                                   std::vector<ui_widget*>& list, f32 dx, f32 dy);

struct ui_logo_image : ui_image_widget {
  ~ui_logo_image() override = default;
};

// The logo of the edition of the effective UI language.
ui_logo_image* make_logo_image();

struct ui_animated_icon : ui_image_widget {
  i32 frame_count = 0;
  i32 ticks_per_frame = 0;
  i32 tick = 0;
  i32 frame = 0;
  i32 first_sprite = -1;
  i32 sprite_step = 0;

  ~ui_animated_icon() override = default;
  // Shows the current frame's sprite (keeping the widget's size), then
  // advances one tick.
  void update() override;
};

// Sprites first, first + step, ... (count of them), each for `period`
// updates; period 0 keeps the first.
ui_animated_icon* make_animated_icon(i32 first, i32 step, i32 count, i32 period);

struct ad_entry {
  std::string text;  // UTF-8
  u32 hold = 0;      // frames at full alpha; 0: held for good
  u32 fade = 0;      // frames of each fade
};

// Phases of the carousel.
enum ad_phase : i32 {
  ad_idle = 0,
  ad_fading_in = 1,
  ad_holding = 2,
  ad_fading_out = 3,
};

struct ui_ad_label_widget : ui_label_widget {
  i32 phase = ad_fading_in;
  std::vector<ad_entry> entries;
  u32 index = 0;
  u32 hold_count = 0;
  u32 fade_count = 0;

  ~ui_ad_label_widget() override = default;
  // One step of the fade timeline, then the label's layout step.
  void update() override;
  void add_text(const ad_entry& entry);
  // Back to the first entry, fading in from alpha 0.
  void restart();
  static ui_ad_label_widget* create();
};
