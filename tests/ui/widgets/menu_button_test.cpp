// The framed buttons with the generated fixture sprites: the selector
// shown only while hovered or focused, the red selector, where the menu,
// thin and confirm buttons stand, a long confirm text shrunk and centred.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/image_button.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

TEST_F(game_widgets, selector_shows_only_while_hovered_or_focused) {
  f32 value = 0.5f;
  const struct {
    const char* name;
    ui_btn_widget* (*make)(f32* v);
    nk_color fill;  // the selector's fill; alpha 0: none
  } rows[] = {
      {"menu",
       [](f32*) -> ui_btn_widget* {
         return make_main_btn("Start", {0, 0, 300, 60});
       },
       {255, 255, 255, 20}},
      {"red",
       [](f32*) -> ui_btn_widget* {
         return make_main_btn_red_selector("Start", {0, 0, 300, 60});
       },
       {255, 0, 0, 60}},
      {"confirm",
       [](f32*) -> ui_btn_widget* { return make_valid_btn("Yes", 0, 0, 200, 50); },
       {255, 255, 255, 20}},
      {"slider",
       [](f32* v) -> ui_btn_widget* {
         return make_custom_slider({0, 1, 0.1f, v}, ui_get_sprite(62));
       },
       {0, 0, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_btn_widget* b = r.make(&value);
    b->rect.x = b->rect.y = 100;  // away from the idle pointer
    ui_widget* root = keep(b);
    const auto selector_fill = [&](const std::vector<gui_frame::record>& d) { return has_fill(d, r.fill); };
    gui.input(5, 5, false);
    auto drawn = gui.frame(root);
    EXPECT_FALSE(b->state & btn_state_hover);
    if (r.fill.a) {
      EXPECT_FALSE(selector_fill(drawn));
    }
    const size_t idle_images = count(drawn, NK_COMMAND_IMAGE);
    // The pointer over it.
    gui.input(b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2, false);
    drawn = gui.frame(root);
    EXPECT_TRUE(b->state & btn_state_hover);
    if (r.fill.a) {
      EXPECT_TRUE(selector_fill(drawn));
    }
    EXPECT_EQ(count(drawn, NK_COMMAND_IMAGE), idle_images + 4);
    // Pad focus with the pointer away.
    gui.input(5, 5, false);
    b->state |= btn_state_pad_focus;
    drawn = gui.frame(root);
    if (r.fill.a) {
      EXPECT_TRUE(selector_fill(drawn));
    }
    EXPECT_EQ(count(drawn, NK_COMMAND_IMAGE), idle_images + 4);
    // Focus gone: hidden again.
    drawn = gui.frame(root);
    EXPECT_EQ(count(drawn, NK_COMMAND_IMAGE), idle_images);
    ui_release(root);
  }
}

TEST_F(game_widgets, red_selector_corners_are_red) {
  ui_main_btn_red_selector_widget* b = make_main_btn_red_selector("Start", {0, 0, 300, 60});
  b->state |= btn_state_pad_focus;
  ui_widget* root = keep(b);
  const auto drawn = gui.frame(root);
  size_t red = 0;
  for (const auto& r : gui_frame::of_type(drawn, NK_COMMAND_IMAGE)) {
    const nk_color c = r.as<nk_command_image>().col;
    if (c.r == 255 && c.g == 0 && c.b == 0) ++red;
  }
  EXPECT_EQ(red, 4u);
  ui_release(root);
}

// The button takes its frame's rectangle: at the origin, whatever x and y
// it was made with, and as large as the content with the frame around it.
TEST_F(game_widgets, framed_buttons_take_the_rectangle_of_their_frame) {
  ui_main_btn_widget* menu = make_main_btn("A", {40, 30, 300, 60});
  ui_main_btn_thin_widget* thin = make_main_btn_thin("A");
  ui_valid_btn_widget* confirm = make_valid_btn("A", 10, 20, 200, 50);
  const struct {
    const char* name;
    const ui_btn_widget* btn;
    const ui_label_widget* label;
    f32 x, y, w, h;  // the button's rectangle: the frame around the content
    f32 label_w, label_h;
  } rows[] = {
      {"menu", menu, menu->label, 0, 0, 328, 88, 300, 60},
      {"thin", thin, thin->label, 0, 0, 411, 84, 383, 56},
      {"confirm", confirm, confirm->label, 0, 0, 224, 74, 200, 50},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.btn->rect.x, r.x);
    EXPECT_EQ(r.btn->rect.y, r.y);
    EXPECT_EQ(r.btn->rect.w, r.w);
    EXPECT_EQ(r.btn->rect.h, r.h);
    EXPECT_EQ(r.label->max_size.x, r.label_w);
    EXPECT_EQ(r.label->max_size.y, r.label_h);
    EXPECT_EQ(r.label->parent, r.btn->background);
  }
}

// A text layer that measures 10 units per character at size 10.
struct fixed_text {
  static inline f32 size = 0;
  static int select(const char*, i32) { return 1; }
  static void set_size(f32 h) { size = h; }
  static f32 ascent() { return 0; }
  static void measure(const std::vector<u32>& cps, f32* w, f32* h) {
    *w = size * static_cast<f32>(cps.size());
    *h = cps.empty() ? 0 : size;
  }
  static void draw(ui_widget*, const std::vector<u32>&, nk_color, f32, f32) {}
  static void decode(const char* text, std::vector<u32>& out) {
    out.clear();
    for (const char* p = text; *p; ++p) out.push_back(static_cast<u8>(*p));
  }
  static const char* font() { return "EnGothic"; }
};

TEST_F(game_widgets, long_button_text_shrinks_and_stays_centred) {
  const ui_text_services t = {fixed_text::select,
                              fixed_text::set_size,
                              fixed_text::ascent,
                              fixed_text::measure,
                              fixed_text::draw,
                              fixed_text::decode,
                              nullptr,
                              fixed_text::font};
  ui_set_text_services(&t);
  const struct {
    const char* text;
    f32 drawn_size;
  } rows[] = {{"Yes", 50}, {"A much longer text", 200.0f / (18 * 50) * 50}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    ui_valid_btn_widget* b = make_valid_btn(r.text, 100, 100, 200, 50);
    ui_widget* root = keep(b);
    gui.frame(root);
    EXPECT_FLOAT_EQ(b->label->drawn_font_size, r.drawn_size);
    const struct nk_rect l = b->label->bounds, f = b->bounds;
    EXPECT_FLOAT_EQ(l.x + l.w / 2, f.x + f.w / 2);
    EXPECT_FLOAT_EQ(l.y + l.h / 2, f.y + f.h / 2);
    ui_release(root);
  }
  ui_set_text_services(nullptr);
}

}  // namespace
