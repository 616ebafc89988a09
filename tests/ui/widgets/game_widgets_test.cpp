// The game widget set on a GUI context of the test's own, with the
// generated fixture sprites: frame styles, the selection box of the menu,
// confirm, image and slider buttons, slider steps, pad glyphs, the logo,
// the animated icon, the text carousel and the main scroll group (its
// offset kept while its window is gone).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "klvr/base_dir.h"
#include "ui/fake_gl.h"
#include "ui/ui_frame_fixture.h"
#include "ui/ui_host.h"
#include "ui/widgets/frame_box.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/image_button.h"
#include "ui/widgets/main_scroll.h"
#include "ui/widgets/menu_button.h"

namespace {

// Builds widgets with their factory functions and checks them in two ways: the geometry and state
// a builder leaves behind, and the draw commands a frame produces. For the second way a test hangs
// the widget under a root with keep(), draws it with gui.frame(root), then counts or searches the
// returned records. The fixture owns what the widgets share globally: sprite table, base
// directory, input context, host and autorelease pool. SetUp() and TearDown() both drain the pool
// before they reset the sprites, so pooled widgets go before the pictures they were built with.
class game_widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_drain_autorelease_pool();
    ui_sprites_reset();
    set_base_dir(FIXTURE_DATA "/");
    // The buttons get a raw pointer into this fixture's own GUI context, so TearDown() has to take
    // it back before the fixture is destroyed.
    ui_btn_widget::set_input_context(&gui.ctx);
  }
  void TearDown() override {
    ui_btn_widget::set_input_context(nullptr);
    ui_drain_autorelease_pool();
    // Hosts registered by the tests are locals of a loop body; the global pointer must not carry
    // over into the next test.
    ui_set_host(nullptr);
    ui_sprites_reset();
    texture_cache_clear();
    set_base_dir("");
  }
  // A retained root holding `child`.
  ui_widget* keep(ui_widget* child) {
    // The test gets its own reference to the root, and every caller pairs it with ui_release(root)
    // once it has finished drawing.
    ui_widget* root = ui_widget::create();
    ui_retain(root);
    ui_widget::add_child(root, child, ui_child_retain);
    return root;
  }
  // Declared before gui, so it is constructed first and destroyed last: the GUI context lives
  // wholly inside the fake GL scope.
  fake_gl::scope gl;
  gui_frame gui;
};

// A bare widget with a size and no picture, so the images counted around it come from the frame
// alone.
ui_widget* content_of(f32 w, f32 h) {
  ui_widget* c = ui_widget::create();
  c->rect = {0, 0, w, h};
  return c;
}

size_t count(const std::vector<gui_frame::record>& all, u32 type) {
  return gui_frame::of_type(all, type).size();
}

// Compares all four channels exactly. Alpha matters here, because the selector fills and the
// backdrop are told apart by it. The type filter has to come first, since as<>() reads the record
// as a filled rectangle.
bool has_fill(const std::vector<gui_frame::record>& all, nk_color c) {
  for (const auto& r : gui_frame::of_type(all, NK_COMMAND_RECT_FILLED)) {
    const nk_color got = r.as<nk_command_rect_filled>().color;
    if (got.r == c.r && got.g == c.g && got.b == c.b && got.a == c.a) return true;
  }
  return false;
}

// Frame boxes.

TEST_F(game_widgets, frame_styles_grow_by_their_overhangs_and_draw_their_parts) {
  // The growth belongs to the style and not to the content: the window adds 60 x 28 to 400 x 200,
  // the middle only 28 x 0, the selector 16 x 16. The image count catches a piece that is missing
  // or drawn twice even when the size is right.
  const struct {
    frame_style style;
    f32 w, h;       // box size around a 400 x 200 content
    size_t images;  // parts with a picture
  } rows[] = {
      {frame_window, 460, 228, 8},   {frame_window_open_bottom, 444, 214, 5},
      {frame_header, 444, 237, 9},   {frame_middle, 428, 200, 2},
      {frame_footer, 444, 237, 9},   {frame_separator, 428, 223, 3},
      {frame_selector, 416, 216, 4},
  };
  for (const auto& r : rows) {
    auto* box = ui_new<ui_box_widget>();
    build_frame(box, content_of(400, 200), r.style);
    EXPECT_EQ(box->rect.w, r.w) << r.style;
    EXPECT_EQ(box->rect.h, r.h) << r.style;
    box->rect.x = box->rect.y = 100;
    ui_widget* root = keep(box);
    EXPECT_EQ(count(gui.frame(root), NK_COMMAND_IMAGE), r.images) << r.style;
    ui_release(root);
  }
}

TEST_F(game_widgets, window_box_backdrop_follows_a_refit) {
  ui_window_box_widget* box = ui_window_box_widget::create({0, 0, 300, 150});
  ASSERT_EQ(box->center_layer.children.size(), 2u);
  // The backdrop is found by its position among the children of center_layer, so a change in build
  // order breaks this test. It is 4 units larger than the content each way: 300 x 150 gives 304 x
  // 154.
  ui_widget* backdrop = box->center_layer.children[1];
  EXPECT_EQ(backdrop->kind, ui_kind_rect_fill);
  EXPECT_EQ(backdrop->rect.w, 304);
  EXPECT_EQ(backdrop->rect.h, 154);
  EXPECT_EQ(backdrop->color.a, 150);
  // The content size is changed directly, and refit() then carries it to the backdrop and the box.
  // The window growth of 60 x 28 applies again: 500 + 60 = 560 and 80 + 28 = 108.
  box->content_layer.rect.w = 500;
  box->content_layer.rect.h = 80;
  box->refit();
  EXPECT_EQ(backdrop->rect.w, 504);
  EXPECT_EQ(backdrop->rect.h, 84);
  EXPECT_EQ(box->rect.w, 560);
  EXPECT_EQ(box->rect.h, 108);
  ui_widget* root = keep(box);
  EXPECT_TRUE(has_fill(gui.frame(root), {0, 0, 0, 150}));
  ui_release(root);
}

TEST_F(game_widgets, selection_box_fill_only_with_a_colour) {
  auto* plain = ui_new<ui_select_box_widget>();
  // With alpha 0 the box still has a fill_rect, but as a plain widget that draws nothing, so code
  // that reads or sizes fill_rect needs no null check.
  plain->init({0, 0, 100, 40}, {0, 0, 0, 0});
  EXPECT_EQ(plain->fill_rect->kind, ui_kind_widget);
  auto* white = ui_new<ui_select_box_white_widget>();
  white->init({0, 0, 100, 40}, {255, 255, 255, 20});
  EXPECT_EQ(white->fill_rect->kind, ui_kind_rect_fill);
  for (ui_select_box_widget* box :
       {static_cast<ui_select_box_widget*>(plain), static_cast<ui_select_box_widget*>(white)}) {
    // Both kinds grow by the selector frame's 16 x 16 whether or not they are filled: 100 x 40
    // becomes 116 x 56.
    EXPECT_EQ(box->rect.w, 116);
    EXPECT_EQ(box->rect.h, 56);
  }
  ui_widget* a = keep(plain);
  const auto frame_only = gui.frame(a);
  EXPECT_EQ(count(frame_only, NK_COMMAND_IMAGE), 4u);
  EXPECT_EQ(count(frame_only, NK_COMMAND_RECT_FILLED), 0u);
  ui_widget* b = keep(white);
  EXPECT_TRUE(has_fill(gui.frame(b), {255, 255, 255, 20}));
  ui_release(a);
  ui_release(b);
}

TEST_F(game_widgets, composite_window_boxes_place_their_boxes) {
  ui_footer_window_box_widget* fw = ui_footer_window_box_widget::create({0, 0, 400, 200}, {0, 0, 200, 40});
  // Open-bottom top box 444 x 214; footer 244 x 77, 16 right of centre and
  // 10 above the top box's lower edge.
  EXPECT_EQ(fw->footer_box->rect.x, 16);
  EXPECT_EQ(fw->footer_box->rect.y, -10);
  // The footer does not widen the box: half of 244 plus the shift of 16 reaches 138 from the
  // centre, inside the top box's 222.
  EXPECT_EQ(fw->rect.w, 444);
  // The 10 units of overlap are taken off once: 214 + 77 - 10 = 281.
  EXPECT_EQ(fw->rect.h, -10 + 77 + 214);
  fw->rect.x = 50;
  fw->rect.y = 20;
  ui_widget* root = keep(fw);
  const auto drawn = gui.frame(root);
  EXPECT_EQ(count(drawn, NK_COMMAND_IMAGE), 5u + 9u);
  // rect holds the placement relative to the parent, while bounds is where the box was drawn, so
  // bounds is read only after gui.frame().
  const struct nk_rect top = fw->top_box->bounds, foot = fw->footer_box->bounds;
  EXPECT_EQ(foot.y, top.y + top.h - 10);
  // The centres are compared because the footer's x of 16 is a shift from the middle of the top
  // box, not from its left side.
  EXPECT_EQ(foot.x + foot.w / 2, top.x + top.w / 2 + 16);

  ui_full_window_box_widget* full =
      ui_full_window_box_widget::create({0, 0, 400, 200}, {0, 0, 400, 60}, {0, 0, 200, 40});
  // Header 444 x 97, middle 428 x 200, footer 244 x 77.
  EXPECT_EQ(full->rect.w, std::max(444.0f, 16 + 428 + 2 * 8.0f));
  // Both lower boxes overlap the one above by 10: 97 + 190 + 67 = 354.
  EXPECT_EQ(full->rect.h, 97 + (-10 + 200) + (-10 + 77));
  ui_widget* root2 = keep(full);
  EXPECT_EQ(count(gui.frame(root2), NK_COMMAND_IMAGE), 9u + 2u + 9u);
  EXPECT_EQ(full->middle_box->bounds.y, full->header_box->bounds.y + full->header_box->bounds.h - 10);
  EXPECT_EQ(full->middle_box->bounds.x, full->header_box->bounds.x + 16);

  ui_top_separator_window_box_widget* sep = ui_top_separator_window_box_widget::create({0, 0, 400, 10});
  // The growth is that of the separator frame style, 28 x 23, on a content of 400 x 10.
  EXPECT_EQ(sep->rect.w, 428);
  EXPECT_EQ(sep->rect.h, 33);
  // Hiding the outer box has to silence its frame pieces too, although their own visible flags are
  // not touched.
  sep->visible = 0;
  ui_widget* root3 = keep(sep);
  EXPECT_EQ(count(gui.frame(root3), NK_COMMAND_IMAGE), 0u);
  ui_release(root);
  ui_release(root2);
  ui_release(root3);
}

// Buttons with a selector.

TEST_F(game_widgets, selector_shows_only_while_hovered_or_focused) {
  // The slider row binds this value by pointer, so it is declared outside the loop and outlives
  // each slider.
  f32 value = 0.5f;
  const struct {
    const char* name;
    // The lambdas capture nothing and so convert to plain function pointers; the value is passed
    // as an argument, and only the slider uses it.
    ui_btn_widget* (*make)(f32* v);
    nk_color fill;  // the selector's fill; alpha 0: none
  } rows[] = {
      {"menu",
       [](f32*) -> ui_btn_widget* {
         return make_main_btn("Start", {100, 100, 300, 60});
       },
       {255, 255, 255, 20}},
      {"red",
       [](f32*) -> ui_btn_widget* {
         return make_main_btn_red_selector("Start", {100, 100, 300, 60});
       },
       {255, 0, 0, 60}},
      {"confirm",
       [](f32*) -> ui_btn_widget* { return make_valid_btn("Yes", 100, 100, 200, 50); },
       {255, 255, 255, 20}},
      {"slider",
       [](f32* v) -> ui_btn_widget* {
         ui_btn_widget* b = make_custom_slider({0, 1, 0.1f, v}, ui_get_sprite(62));
         b->rect.x = b->rect.y = 100;
         return b;
       },
       {0, 0, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ui_btn_widget* b = r.make(&value);
    ui_widget* root = keep(b);
    const auto selector_fill = [&](const std::vector<gui_frame::record>& d) { return has_fill(d, r.fill); };
    // The buttons stand at 100, 100, so a pointer at 5, 5 is outside each of them.
    gui.input(5, 5, false);
    auto drawn = gui.frame(root);
    EXPECT_FALSE(b->state & btn_state_hover);
    if (r.fill.a) {
      EXPECT_FALSE(selector_fill(drawn));
    }
    // Each kind of button draws its own number of pictures, so the idle count is the baseline and
    // the selector shows up as exactly 4 images more.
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
    // Pad focus lasts for a single drawn frame. Whoever moves the focus must set the flag again
    // before each frame; the next frame here does not, and the selector disappears.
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
  // Pad focus brings the selector up without any pointer input.
  b->state |= btn_state_pad_focus;
  ui_widget* root = keep(b);
  const auto drawn = gui.frame(root);
  size_t red = 0;
  for (const auto& r : gui_frame::of_type(drawn, NK_COMMAND_IMAGE)) {
    const nk_color c = r.as<nk_command_image>().col;
    // The tint is looked for among all the images of the button, so the count of 4 also shows that
    // the button's own frame pieces are not turned red.
    if (c.r == 255 && c.g == 0 && c.b == 0) ++red;
  }
  EXPECT_EQ(red, 4u);
  ui_release(root);
}

TEST_F(game_widgets, framed_buttons_stand_where_their_rectangle_says) {
  // The position passed in is the outer corner of the framed button, but the size is that of the
  // content: 300 x 60 becomes 328 x 88 while x and y stay 40, 30. None of the three is put under a
  // root; they are left to the pool that TearDown() drains.
  ui_main_btn_widget* menu = make_main_btn("A", {40, 30, 300, 60});
  // Takes no rectangle: the content size of 383 x 56 is built in, and the frame adds 28 each way.
  ui_main_btn_thin_widget* thin = make_main_btn_thin("A");
  ui_valid_btn_widget* confirm = make_valid_btn("A", 10, 20, 200, 50);
  const struct {
    const char* name;
    const ui_btn_widget* btn;
    const ui_label_widget* label;
    f32 x, y, w, h;  // the button's rectangle: the frame around the content
    f32 label_w, label_h;
  } rows[] = {
      {"menu", menu, menu->label, 40, 30, 328, 88, 300, 60},
      {"thin", thin, thin->label, 0, 0, 411, 84, 383, 56},
      {"confirm", confirm, confirm->label, 10, 20, 224, 74, 200, 50},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.btn->rect.x, r.x);
    EXPECT_EQ(r.btn->rect.y, r.y);
    EXPECT_EQ(r.btn->rect.w, r.w);
    EXPECT_EQ(r.btn->rect.h, r.h);
    EXPECT_EQ(r.label->max_size.x, r.label_w);
    EXPECT_EQ(r.label->max_size.y, r.label_h);
    // The label hangs under the background and not directly under the button, which matters to
    // code that walks the children.
    EXPECT_EQ(r.label->parent, r.btn->background);
  }
}

// A text layer that measures 10 units per character at size 10.
struct fixed_text {
  // Static because the text services are plain functions with no context argument: set_size()
  // leaves the height here and measure() reads it.
  static inline f32 size = 0;
  static int select(const char*, i32) { return 1; }
  static void set_size(f32 h) { size = h; }
  static f32 ascent() { return 0; }
  static void measure(const std::vector<u32>& cps, f32* w, f32* h) {
    *w = size * static_cast<f32>(cps.size());
    *h = cps.empty() ? 0 : size;
  }
  static void draw(ui_widget*, const std::vector<u32>&, nk_color, f32, f32) {}
  // One code point per byte, which is right only for the ASCII texts used in this test.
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
  // Registers a pointer to a local, so the reset at the end of the test must be reached. The loop
  // uses EXPECT only; a failing ASSERT would return early and leave the pointer dangling.
  ui_set_text_services(&t);
  // At size 50 "Yes" is 3 * 50 = 150 wide and fits into 200, so it keeps its size. The longer text
  // has 18 characters and would be 900 wide, so it is drawn at 200 / 900 * 50, about 11.1.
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
    // Centres are compared and not corners, since the label may be smaller than the content after
    // shrinking.
    EXPECT_FLOAT_EQ(l.x + l.w / 2, f.x + f.w / 2);
    EXPECT_FLOAT_EQ(l.y + l.h / 2, f.y + f.h / 2);
    ui_release(root);
  }
  ui_set_text_services(nullptr);
}

// Image button and slider.

TEST_F(game_widgets, image_button_shows_one_picture_at_a_time) {
  ui_image_widget* normal = ui_image_widget::create(ui_get_sprite(13));
  ui_image_widget* hover = ui_image_widget::create(ui_get_sprite(14));
  ui_image_btn_widget* two = make_image_btn(normal, hover);
  EXPECT_EQ(two->children.size(), 2u);
  // The button takes its size from the normal picture.
  EXPECT_EQ(two->rect.w, normal->rect.w);
  EXPECT_EQ(two->rect.h, normal->rect.h);
  ui_image_widget* only = ui_image_widget::create(ui_get_sprite(13));
  ui_image_btn_widget* one = make_image_btn(only, nullptr);
  EXPECT_EQ(one->children.size(), 1u);
  // Without a hover picture the normal one fills both roles. It is added as a child once, and the
  // switch between the two must not hide it.
  EXPECT_EQ(one->hover_image, only);
  one->rect.x = 400;
  ui_widget* root = keep(two);
  ui_widget::add_child(root, one, ui_child_retain);
  // The last round goes back to idle, to show that the normal picture returns once the focus has
  // lapsed.
  for (bool hovered : {false, true, false}) {
    SCOPED_TRACE(hovered);
    if (hovered) {
      two->state |= btn_state_pad_focus;
      one->state |= btn_state_pad_focus;
    }
    // The pointer stays clear of both buttons, so the pad focus alone decides which picture shows.
    gui.input(900, 500, false);
    gui.frame(root);
    EXPECT_EQ(normal->visible, hovered ? 0 : 1);
    EXPECT_EQ(hover->visible, hovered ? 1 : 0);
    EXPECT_EQ(only->visible, 1);
  }
  ui_release(root);
}

TEST_F(game_widgets, image_button_swap_takes_the_new_hit_area) {
  ui_image_widget* first = ui_image_widget::create(ui_get_sprite(13));
  ui_image_btn_widget* b = make_image_btn(first, nullptr);
  ui_widget* root = keep(b);
  gui.frame(root);
  // Drops the pool's references, leaving the tree as the owner; remove_child() may then free the
  // first picture, which is not used again below.
  ui_drain_autorelease_pool();
  ui_widget::remove_child(b, first);
  ui_image_widget* wide = ui_image_widget::create(ui_get_sprite(175));
  // A width of the test's own, so that the sizes checked next can come only from the new picture.
  wide->rect.w = 300;
  b->set_images(wide, nullptr);
  EXPECT_EQ(b->rect.w, 300);
  // The background has to follow along with the button's own rectangle, or the clickable area
  // would keep the old picture's size.
  EXPECT_EQ(b->background->rect.w, 300);
  EXPECT_EQ(b->children.size(), 1u);
  gui.frame(root);
  ui_release(root);  // the sanitizer build reports a hit area left behind
}

TEST_F(game_widgets, slider_steps_stop_at_the_range_ends) {
  // A step is 0.1 and n counts steps. A step that would pass an end lands on it: 0.95 up once
  // gives 1.0 and 0.05 down once gives 0. A count of 0 leaves the value alone.
  const struct {
    f32 start;
    bool up;
    u32 n;
    f32 want;
  } rows[] = {
      {0.5f, true, 1, 0.6f},  {0.5f, true, 3, 0.8f},   {0.95f, true, 1, 1.0f}, {1.0f, true, 1, 1.0f},
      {0.5f, false, 2, 0.3f}, {0.05f, false, 1, 0.0f}, {0.0f, false, 5, 0.0f}, {0.5f, true, 0, 0.5f},
  };
  for (const auto& r : rows) {
    f32 value = r.start;
    ui_custom_slider_widget* s = make_custom_slider({0, 1, 0.1f, &value}, ui_get_sprite(62));
    if (r.up)
      slider_step_up(s, r.n);
    else
      slider_step_down(s, r.n);
    // The float comparison allows for the rounding that builds up when 0.1 is added several times.
    EXPECT_FLOAT_EQ(value, r.want) << r.start << (r.up ? " up " : " down ") << r.n;
  }
  // No bound value: nothing happens.
  ui_custom_slider_widget* unbound = make_custom_slider({0, 1, 0.1f, nullptr}, ui_get_sprite(62));
  slider_step_up(unbound, 1);
  // A null slider is accepted too; the call only has to return.
  slider_step_down(nullptr, 1);
}

TEST_F(game_widgets, slider_selector_covers_a_taller_knob) {
  const ui_texture* knob = ui_get_sprite(slider_knob_sprite);
  // A copy, so that the height can be varied without changing the shared sprite table.
  ui_texture track = *ui_get_sprite(62);
  f32 value = 0;
  const struct {
    f32 track_h;
    // What the knob sticks out over the track, never negative: a track 10 lower than the knob
    // needs 10 more, one 7 higher needs none.
    f32 extra;
  } rows[] = {{knob->region.h - 10, 10}, {knob->region.h, 0}, {knob->region.h + 7, 0}};
  for (const auto& r : rows) {
    track.region.h = r.track_h;
    // Only the geometry is checked, and the slider is not drawn, so the altered height never
    // reaches the renderer.
    ui_custom_slider_widget* s = make_custom_slider({0, 1, 0.1f, &value}, &track);
    EXPECT_EQ(s->rect.h, r.track_h);
    EXPECT_EQ(s->selector->fill_rect->rect.h, s->rect.h + r.extra) << r.track_h;
    EXPECT_EQ(s->selector->fill_rect->rect.w, s->rect.w);
    EXPECT_EQ(s->selector->parent, s->background);
  }
}

// Glyphs, logo, icon, carousel.

i32 jp() { return 1; }
// The edition and language answers are free functions because ui_host holds plain function
// pointers.
i32 other() { return 0; }
i32 japanese() { return 0; }
i32 english() { return 1; }
i32 german() { return 4; }

TEST_F(game_widgets, pad_glyph_sprites_swap_in_the_japanese_edition) {
  // Only 17 and 18 trade places, in both directions; 19 stands for the glyphs that stay the same.
  const struct {
    i32 (*edition)();
    sprite_id asked, shown;
  } rows[] = {{other, 17, 17}, {other, 18, 18}, {jp, 17, 18}, {jp, 18, 17}, {jp, 19, 19}, {other, 19, 19}};
  for (const auto& r : rows) {
    // Value-initialised, so the callbacks not set here are null and this lookup can rely on
    // is_jp_edition alone.
    ui_host h{};
    h.is_jp_edition = r.edition;
    ui_set_host(&h);
    std::vector<ui_widget*> list;
    ui_image_widget* g = add_pad_btn_glyph(r.asked, ui_widget::create(), 0, list, 0, 0);
    EXPECT_EQ(g->image, ui_get_sprite(r.shown)) << r.edition() << " " << r.asked;
  }
}

TEST_F(game_widgets, pad_glyph_placed_by_side) {
  const struct {
    i32 side;
    struct nk_vec2 anchor, pivot;
    // Sides 0 and 1 move the glyph 10 units along x from dx: 3 - 10 = -7 and 3 + 10 = 13. Side 2
    // moves it 30 along y: 4 - 30 = -26. The value 7 stands for an unknown side, which keeps dx
    // and dy and a zero anchor and pivot.
    f32 x, y;  // rect position with dx 3, dy 4
  } rows[] = {
      {0, {0, 0.5f}, {1, 0.5f}, -7, 4},
      {1, {1, 0.5f}, {0, 0.5f}, 13, 4},
      {2, {0.5f, 1}, {0.5f, 0}, 3, -26},
      {7, {0, 0}, {0, 0}, 3, 4},
  };
  ui_widget* parent = ui_widget::create();
  std::vector<ui_widget*> list;
  for (const auto& r : rows) {
    ui_image_widget* g = add_pad_btn_glyph(21, parent, r.side, list, 3, 4);
    EXPECT_EQ(g->anchor.x, r.anchor.x) << r.side;
    EXPECT_EQ(g->anchor.y, r.anchor.y) << r.side;
    EXPECT_EQ(g->pivot.x, r.pivot.x) << r.side;
    EXPECT_EQ(g->pivot.y, r.pivot.y) << r.side;
    EXPECT_EQ(g->rect.x, r.x) << r.side;
    EXPECT_EQ(g->rect.y, r.y) << r.side;
    EXPECT_EQ(g->parent, parent);
    // Each glyph is recorded twice, as a child of the parent and at the end of the caller's list,
    // so that the caller can reach the glyphs later without searching the tree.
    EXPECT_EQ(list.back(), g);
  }
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(parent->children.size(), 4u);
}

TEST_F(game_widgets, logo_follows_the_ui_language) {
  // Language 0 gives the Japanese logo; 1 and 4 both give the other one, so a language without a
  // logo of its own falls back to sprite 9.
  const struct {
    i32 (*language)();
    sprite_id shown;
  } rows[] = {{japanese, 10}, {english, 9}, {german, 9}};
  for (const auto& r : rows) {
    ui_host h{};
    // is_jp_edition stays null in this host, so the logo has to be chosen by the language alone.
    h.get_language = r.language;
    ui_set_host(&h);
    ui_logo_image* logo = make_logo_image();
    EXPECT_EQ(logo->image, ui_get_sprite(r.shown));
    EXPECT_EQ(logo->rect.w, ui_get_sprite(r.shown)->region.w);
  }
  // Without a host the language goes with the edition.
  ui_set_host(nullptr);
  EXPECT_EQ(make_logo_image()->image, ui_get_sprite(9));
}

TEST_F(game_widgets, animated_icon_shows_each_sprite_for_its_period) {
  // The arguments are the first sprite, the step between sprites, how many there are and the
  // updates each one stays.
  ui_animated_icon* icon = make_animated_icon(73, 1, 5, 5);
  const struct nk_rect size = icon->rect;
  EXPECT_EQ(icon->image, ui_get_sprite(73));
  for (int update = 1; update <= 60; ++update) {
    icon->update();
    // The first update still shows the first sprite: updates 1 to 5 give 73, 6 to 10 give 74, and
    // update 26 is back at 73.
    const sprite_id want = 73 + ((update - 1) / 5) % 5;
    ASSERT_EQ(icon->image, ui_get_sprite(want)) << "update " << update;
    // The size is fixed when the icon is made, so a change of sprite must not shift the layout
    // around it.
    EXPECT_EQ(icon->rect.w, size.w);
  }
  // A period of 0 means no animation; it must not end up as a divisor.
  ui_animated_icon* still = make_animated_icon(73, 2, 5, 0);
  for (int update = 0; update < 12; ++update) still->update();
  EXPECT_EQ(still->image, ui_get_sprite(73));
  // Two sprites at a step of 2 and a period of 1 alternate on each update, 73 and 75, without
  // touching 74.
  ui_animated_icon* stepped = make_animated_icon(73, 2, 2, 1);
  const sprite_id seq[] = {73, 75, 73, 75};
  for (sprite_id want : seq) {
    stepped->update();
    EXPECT_EQ(stepped->image, ui_get_sprite(want));
  }
}

TEST_F(game_widgets, carousel_alpha_timeline) {
  ui_ad_label_widget* ad = ui_ad_label_widget::create();
  // Held for 240 updates, with fades of 60 on either side, so one round takes 360.
  ad->add_text({"hint", 240, 60});
  const struct {
    // While fading in, alpha is 255 * frame / 60 cut to a whole number: 4 at frame 1, 127 at 30,
    // 250 at 59. The phase changes on the update that completes a step, so frame 300 is already
    // fading out at full alpha. At 360 the only entry follows itself and starts again from 0.
    int frame;
    u8 alpha;
    i32 phase;
  } rows[] = {
      {1, 4, ad_fading_in},      {30, 127, ad_fading_in},   {59, 250, ad_fading_in},
      {60, 255, ad_holding},     {61, 255, ad_holding},     {299, 255, ad_holding},
      {300, 255, ad_fading_out}, {301, 250, ad_fading_out}, {330, 127, ad_fading_out},
      {359, 4, ad_fading_out},   {360, 0, ad_fading_in},    {361, 4, ad_fading_in},
      {420, 255, ad_holding},
  };
  // Keeps counting across the rows, so the rows must stay in ascending order of frame.
  int frame = 0;
  u8 last = 0;
  for (const auto& r : rows) {
    while (frame < r.frame) {
      ad->update();
      ++frame;
      // Monotonic within each fade.
      if (frame < 60) {
        // Strict growth holds because alpha moves by 4.25 per update, so cutting the fraction
        // never yields the same value twice.
        EXPECT_GT(ad->color.a, last) << frame;
      }
      if (frame > 300 && frame < 360) {
        EXPECT_LT(ad->color.a, last) << frame;
      }
      last = ad->color.a;
    }
    EXPECT_EQ(ad->color.a, r.alpha) << "frame " << r.frame;
    EXPECT_EQ(ad->phase, r.phase) << "frame " << r.frame;
    EXPECT_EQ(ad->text, "hint");
  }
}

TEST_F(game_widgets, carousel_entries_idle_and_restart) {
  ui_ad_label_widget* ad = ui_ad_label_widget::create();
  EXPECT_EQ(ad->phase, ad_fading_in);
  ad->update();
  // A new carousel starts in the fade-in phase and notices only on its first update that it has no
  // entries. Adding an entry then wakes it without a restart.
  EXPECT_EQ(ad->phase, ad_idle);
  EXPECT_EQ(ad->color.a, 0);
  EXPECT_EQ(ad->text, "");
  ad->add_text({"one", 2, 2});
  EXPECT_EQ(ad->phase, ad_fading_in);
  // Added while the first entry is running, which must not disturb it. A hold of 0 means that the
  // entry stays for good, so no third entry or wrap-around follows.
  ad->add_text({"two", 0, 1});
  // one: in 2, hold 2, out 2; two: in 1, held for good.
  const struct {
    // Update 6 ends the fade-out of "one" and switches the text on the same update, at alpha 0, so
    // the change of text is not visible.
    const char* text;
    i32 phase;
    u8 alpha;
  } frames[] = {
      {"one", ad_fading_in, 127},  {"one", ad_holding, 255},    {"one", ad_holding, 255},
      {"one", ad_fading_out, 255}, {"one", ad_fading_out, 127}, {"two", ad_fading_in, 0},
      {"two", ad_holding, 255},    {"two", ad_holding, 255},    {"two", ad_holding, 255},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    ad->update();
    EXPECT_EQ(ad->text, frames[i].text) << i;
    EXPECT_EQ(ad->phase, frames[i].phase) << i;
    EXPECT_EQ(ad->color.a, frames[i].alpha) << i;
  }
  // Takes effect at once, without waiting for an update.
  ad->restart();
  EXPECT_EQ(ad->index, 0u);
  EXPECT_EQ(ad->phase, ad_fading_in);
  EXPECT_EQ(ad->color.a, 0);
  EXPECT_EQ(ad->text, "one");
  // The list is emptied behind the carousel's back; restart() has to check for that before it
  // reads the first entry.
  ad->entries.clear();
  ad->restart();
  EXPECT_EQ(ad->phase, ad_idle);
  EXPECT_EQ(ad->text, "");
}

// Main scroll group.

struct scroll_case {
  // Retained by scroll_list() and released by the test; the group is held by the root and must not
  // be used after that release.
  ui_widget* root;
  ui_main_scroll_group_widget* group;
};

scroll_case scroll_list(f32 content_h, f32 group_h, f32 scale) {
  ui_layout_space_widget* list = ui_layout_space_widget::create();
  list->rect = {0, 0, 100, content_h};
  ui_rect_fill* stripe = ui_rect_fill::create({0, 0, 100, content_h});
  ui_widget::add_child(list, stripe, ui_child_retain);
  ui_main_scroll_group_widget* g = ui_main_scroll_group_widget::create("list", list);
  // The group's rectangle, like the content's, is in unscaled units; scale applies to both.
  g->rect = {10, 10, 100, group_h};
  g->scale = scale;
  ui_widget* root = ui_widget::create();
  ui_retain(root);
  ui_widget::add_child(root, g, ui_child_retain);
  return {root, g};
}

TEST_F(game_widgets, main_scroll_overflow_and_end) {
  // Overflow is the difference in height times the scale: (300 - 100) * 2 = 400. The end is
  // reached with 5 unscaled units or fewer left: 195 of 200 counts and 194 does not, and at scale
  // 2 the same border lies between 390 and 388 of 400.
  const struct {
    f32 content_h, group_h, scale;
    u32 request;  // unscaled
    u32 overflow, offset;
    bool at_end;
  } rows[] = {
      {100, 200, 1, 0, 0, 0, true},     // content shorter: nothing to scroll
      {200, 200, 1, 0, 0, 0, true},     // exactly as tall
      {300, 100, 1, 0, 200, 0, false},  // at the top
      {300, 100, 1, 195, 200, 195, true},  {300, 100, 1, 194, 200, 194, false},
      {300, 100, 2, 195, 400, 390, true},  // 10 pixels left at scale 2
      {300, 100, 2, 194, 400, 388, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.content_h << " " << r.group_h << " x" << r.scale << " @"
                                    << r.request);
    scroll_case c = scroll_list(r.content_h, r.group_h, r.scale);
    EXPECT_EQ(c.group->scroll_pos(), 0u);
    c.group->scroll_by(false, 0.5f);  // before the first draw: nothing
    // Requests are x and y in unscaled units and are applied by the next draw. All rows share one
    // GUI context and one group title, so the request is written even where it is 0.
    c.group->scroll_request[0] = 0;
    c.group->scroll_request[1] = r.request;
    gui.frame(c.root);
    EXPECT_EQ(c.group->overflow(), r.overflow);
    EXPECT_EQ(c.group->scroll_pos(), r.offset);
    EXPECT_EQ(c.group->at_end(), r.at_end);
    ui_release(c.root);
    ui_drain_autorelease_pool();
  }
}

TEST_F(game_widgets, main_scroll_offset_past_a_shrunk_content_is_the_end) {
  scroll_case c = scroll_list(300, 100, 1);
  c.group->scroll_request[0] = 0;
  c.group->scroll_request[1] = 150;
  gui.frame(c.root);
  ASSERT_EQ(c.group->scroll_pos(), 150u);
  // The list loses entries before the library has clamped the offset.
  c.group->content->rect.h = 150;
  // The stored offset of 150 is now beyond the overflow of 50. Both are unsigned, so a plain 50 -
  // 150 would wrap to a huge distance; at_end() has to allow for that.
  EXPECT_EQ(c.group->overflow(), 50u);
  EXPECT_TRUE(c.group->at_end());
  // The step starts from a position past the end, and the result is pulled back to 50 and not
  // pushed further.
  c.group->scroll_by(false, 0.05f);
  EXPECT_EQ(c.group->scroll_pos(), 50u);
  ui_release(c.root);
}

TEST_F(game_widgets, main_scroll_steps_stop_at_both_ends) {
  scroll_case c = scroll_list(1000, 100, 1);  // overflow 900, step 45
  gui.frame(c.root);
  u32 last = 0;
  // Twenty steps of 45 cover the 900, so the last five press against the end and must change
  // nothing.
  for (int i = 0; i < 25; ++i) {
    c.group->scroll_by(false, 0.05f);
    EXPECT_GE(c.group->scroll_pos(), last);
    EXPECT_LE(c.group->scroll_pos(), 900u);
    last = c.group->scroll_pos();
    // A draw between the steps shows that the offset written by scroll_by() survives the library's
    // own handling of the group.
    gui.frame(c.root);
    EXPECT_EQ(c.group->scroll_pos(), last) << "the library keeps the offset";
  }
  EXPECT_EQ(last, 900u);
  EXPECT_TRUE(c.group->at_end());
  for (int i = 0; i < 25; ++i) {
    c.group->scroll_by(true, 0.05f);
    EXPECT_LE(c.group->scroll_pos(), last);
    last = c.group->scroll_pos();
    gui.frame(c.root);
  }
  EXPECT_EQ(last, 0u);
  ui_release(c.root);
}

TEST_F(game_widgets, main_scroll_offset_survives_its_window_being_freed) {
  const struct {
    f32 scale;
    // The request times the scale, cut to whole pixels: 49 * 0.75 = 36.75 becomes 36.
    u32 request, offset;
  } rows[] = {{1, 250, 250}, {0.75f, 100, 75}, {0.75f, 49, 36}, {2, 77, 154}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "x" << r.scale << " @" << r.request);
    scroll_case c = scroll_list(1000, 100, r.scale);
    c.group->scroll_request[0] = 0;
    c.group->scroll_request[1] = r.request;
    gui.frame(c.root);
    ASSERT_EQ(c.group->scroll_pos(), r.offset);
    // Frames in which the window is not drawn (its screen is suspended):
    // the library frees the window and its value table.
    nk_clear(&gui.ctx);
    // nk_clear() frees the windows that were not begun since the clear before it, so two in a row
    // with no drawing between them are enough to lose this one.
    nk_clear(&gui.ctx);
    ASSERT_EQ(nk_window_find(&gui.ctx, "test"), nullptr);
    // The library's table is gone, so this answer has to come from the group's own copy. It must
    // match to the pixel, also where the scaled request was cut.
    EXPECT_EQ(c.group->scroll_pos(), r.offset);
    EXPECT_FALSE(c.group->at_end());
    // Back on screen: the offset is put back.
    gui.frame(c.root);
    // A new window would start at 0, so the group has to restore its offset in this very first
    // frame, with no new request from the test.
    EXPECT_EQ(c.group->scroll_pos(), r.offset);
    ui_release(c.root);
    ui_drain_autorelease_pool();
  }
}

}  // namespace
