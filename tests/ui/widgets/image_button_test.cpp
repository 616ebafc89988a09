// The image button (one picture at a time, a swap takes the new hit area)
// and the custom slider (steps stop at the range ends, the selector covers
// a taller knob, the fixture tracks and knob in proportion).
#include <gtest/gtest.h>

#include "ui/widgets/image_button.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// Builds image buttons and sliders from fixture sprites and checks their sizes, children and
// values. The two button tests also run frames, holding the root from keep() to ui_release(),
// because the choice of picture is made during a frame. The slider tests need no frame: the step
// functions write at once through the bound pointer to a local float. The last test compares only
// the sizes of the sprites themselves.
TEST_F(game_widgets, image_button_shows_one_picture_at_a_time) {
  ui_image_widget* normal = ui_image_widget::create(ui_get_sprite(13));
  ui_image_widget* hover = ui_image_widget::create(ui_get_sprite(14));
  ui_image_btn_widget* two = make_image_btn(normal, hover);
  EXPECT_EQ(two->children.size(), 2u);
  EXPECT_EQ(two->rect.w, normal->rect.w);
  EXPECT_EQ(two->rect.h, normal->rect.h);
  ui_image_widget* only = ui_image_widget::create(ui_get_sprite(13));
  ui_image_btn_widget* one = make_image_btn(only, nullptr);
  EXPECT_EQ(one->children.size(), 1u);
  // Without a hover picture the normal one takes both parts, so the button has one child and does
  // not go blank under focus.
  EXPECT_EQ(one->hover_image, only);
  one->rect.x = 400;
  ui_widget* root = keep(two);
  ui_widget::add_child(root, one, ui_child_retain);
  // The flag is set for the second pass and never cleared by the test. The third pass therefore
  // shows that pad focus lasts one frame and has to be set again for the next.
  for (bool hovered : {false, true, false}) {
    SCOPED_TRACE(hovered);
    if (hovered) {
      two->state |= btn_state_pad_focus;
      one->state |= btn_state_pad_focus;
    }
    // The pointer is kept away from the buttons, so the hover picture can only come from the flag.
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
  ui_drain_autorelease_pool();
  // The old picture is taken out before set_images() adds the new one, which leaves the single
  // child expected below.
  ui_widget::remove_child(b, first);
  ui_image_widget* wide = ui_image_widget::create(ui_get_sprite(175));
  // A width set by hand shows that the button takes its size from the image widget's rect and not
  // from the sprite.
  wide->rect.w = 300;
  b->set_images(wide, nullptr);
  EXPECT_EQ(b->rect.w, 300);
  EXPECT_EQ(b->background->rect.w, 300);
  EXPECT_EQ(b->children.size(), 1u);
  gui.frame(root);
  ui_release(root);  // the sanitizer build reports a hit area left behind
}

TEST_F(game_widgets, slider_steps_stop_at_the_range_ends) {
  // With a step of 0.1, 0.95 would reach 1.05 and stops at 1, and 0.05 would reach -0.05 and stops
  // at 0. Zero steps leave the value alone.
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
    EXPECT_FLOAT_EQ(value, r.want) << r.start << (r.up ? " up " : " down ") << r.n;
  }
  // No bound value: nothing happens.
  ui_custom_slider_widget* unbound = make_custom_slider({0, 1, 0.1f, nullptr}, ui_get_sprite(62));
  // There is no value to compare here; the calls only have to return, with no bound value and with
  // no slider at all.
  slider_step_up(unbound, 1);
  slider_step_down(nullptr, 1);
}

TEST_F(game_widgets, slider_selector_covers_a_taller_knob) {
  const ui_texture* knob = ui_get_sprite(slider_knob_sprite);
  // A copy, so that changing the height leaves the shared sprite as it is.
  ui_texture track = *ui_get_sprite(62);
  f32 value = 0;
  // The extra height is the knob's height minus the track's, but not below 0: a track 10 lower
  // than the knob gives 10, an equal or higher one gives 0. The slider's own rect keeps the
  // track's height in each row.
  const struct {
    f32 track_h;
    f32 extra;
  } rows[] = {{knob->region.h - 10, 10}, {knob->region.h, 0}, {knob->region.h + 7, 0}};
  for (const auto& r : rows) {
    track.region.h = r.track_h;
    ui_custom_slider_widget* s = make_custom_slider({0, 1, 0.1f, &value}, &track);
    EXPECT_EQ(s->rect.h, r.track_h);
    EXPECT_EQ(s->selector->fill_rect->rect.h, s->rect.h + r.extra) << r.track_h;
    EXPECT_EQ(s->selector->fill_rect->rect.w, s->rect.w);
    EXPECT_EQ(s->selector->parent, s->background);
  }
}

TEST_F(frame_pictures, slider_tracks_and_knob_in_proportion) {
  const ui_texture* knob = ui_get_sprite(66);
  ASSERT_NE(knob, nullptr);
  for (sprite_id id : {62, 63, 64, 65}) {
    const ui_texture* t = ui_get_sprite(id);
    ASSERT_NE(t, nullptr);
    EXPECT_GE(t->region.w, 8 * knob->region.w) << id << ": room for the knob to travel";
    // A knob taller than its track is the case in which the selector has to grow.
    EXPECT_GT(knob->region.h, t->region.h) << id;
  }
}

}  // namespace
