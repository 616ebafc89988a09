// Buttons on a GUI context of the test's own: taps, the disabled button,
// the hit margin and pad focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/button.h"
#include "ui/widgets/widget_fixtures.h"

namespace {

// Drives one button through whole frames: each step sets the pointer with gui.input, runs
// gui.frame, then reads the button's state bits and the log its callbacks write to. Input has to
// come before the frame that should see it, and a tap takes two frames, one with the pointer down
// and one with it up.
TEST_F(widgets, button_tap_fires_press_then_click) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({100, 100, 100, 40}, &log);
  ui_widget* root = keep(b);
  gui.input(150, 120, true);
  gui.frame(root);
  EXPECT_EQ(b->state & (btn_state_hover | btn_state_pressed), btn_state_hover | btn_state_pressed);
  gui.input(150, 120, false);
  gui.frame(root);
  EXPECT_TRUE(b->state & btn_state_clicked);
  EXPECT_EQ(log, (std::vector<std::string>{"press", "click"}));
  // Only a click callback: nothing in the press frame.
  log.clear();
  // A missing callback is allowed: the press is skipped and the click still arrives.
  b->on_press = nullptr;
  gui.input(150, 120, true);
  gui.frame(root);
  EXPECT_TRUE(log.empty());
  gui.input(150, 120, false);
  gui.frame(root);
  EXPECT_EQ(log, std::vector<std::string>{"click"});
  ui_release(root);
}

// Disabling silences the callbacks but not the state bits, so a screen can still see the press.
// The frame also leaves the colour at alpha 128.
TEST_F(widgets, disabled_button_reports_states_and_fires_nothing) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({0, 0, 100, 40}, &log);
  b->enabled = 0;
  ui_widget* root = keep(b);
  gui.input(10, 10, true);
  gui.frame(root);
  EXPECT_TRUE(b->state & btn_state_pressed);
  EXPECT_EQ(b->color.a, 128);
  gui.input(10, 10, false);
  gui.frame(root);
  EXPECT_TRUE(log.empty());
  ui_release(root);
}

TEST_F(widgets, hit_margin_extends_the_hit_rectangle) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({100, 100, 100, 40}, &log);
  b->hit_margin = {10, 5};
  ui_widget* root = keep(b);
  const struct {
    f32 x, y;
    bool hovered;
  } rows[] = {{90, 120, true}, {89, 120, false}, {209, 120, true}, {210, 120, false},
              {150, 95, true}, {150, 94, false}, {150, 144, true}, {150, 145, false}};
  for (const auto& r : rows) {
    gui.input(r.x, r.y, false);
    gui.frame(root);
    EXPECT_EQ((b->state & btn_state_hover) != 0, r.hovered) << r.x << "," << r.y;
  }
  ui_release(root);
}

TEST_F(widgets, pad_focus_hovers_without_the_pointer) {
  std::vector<std::string> log;
  ui_btn_widget* b = button_at({100, 100, 100, 40}, &log);
  ui_widget* root = keep(b);
  gui.input(500, 500, false);
  gui.frame(root);
  EXPECT_EQ(b->state, btn_state_out);
  b->state |= btn_state_pad_focus;
  gui.frame(root);
  // The comparison is exact: the frame has consumed the focus bit, so the screen must set it again
  // before every frame.
  EXPECT_EQ(b->state, btn_state_kept | btn_state_hover | btn_state_entered);
  gui.frame(root);  // the screen did not set the bit again
  EXPECT_EQ(b->state, btn_state_kept | btn_state_out);
  // With the hit test off, even requested focus gives no state at all.
  b->hit_test = 0;
  b->state |= btn_state_pad_focus;
  gui.frame(root);
  EXPECT_EQ(b->state, 0u);
  ui_release(root);
}

}  // namespace
