// A confirmation dialog of the game widget set drawn by the real UI frame
// and renderer on Mesa's OpenGL ES (SDL's offscreen driver) with the
// fixture sprites and fonts: a window box with its backdrop, a question
// label, a focused "Yes" and an idle "No" confirm button, a menu button
// with the red selector and a pad glyph. Read back and compared
// with tests/golden/ui_confirm_dialog.png (a small tolerance per channel);
// KLVR_REGEN_GOLDEN=1 rewrites the golden file instead.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "klvr/base_dir.h"
#include "support/gl_screen.h"
#include "text/fonts.h"
#include "text/label_services.h"
#include "text/text_layout.h"
#include "ui/gl.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/menu_button.h"

namespace {

constexpr int screen_w = 480, screen_h = 270;
ui_valid_btn_widget* yes_btn = nullptr;
ui_main_btn_red_selector_widget* red_btn = nullptr;

void dialog_screen(screen_event* ev) {
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("dialog_screen");
  win->screen_id = 0;
  win->color = {30, 40, 60, 255};
  win->rect = {0, 0, screen_w, screen_h};
  ui_layout_space_widget* space = ui_layout_space_widget::create();
  space->rect = {0, 0, screen_w, screen_h};
  space->scale = 0.5f;     // laid out at twice the screen's size
  space->color_flags = 0;  // not the window's background colour
  ui_widget::add_child(win, space, ui_child_retain);

  ui_window_box_widget* box = ui_window_box_widget::create({0, 0, 640, 300});
  box->rect.x = 120;
  box->rect.y = 80;
  ui_widget::add_child(space, box, ui_child_retain);

  ui_label_widget* question = ui_label_widget::create("Quit the game?");
  question->font_size = 56;
  question->anchor = question->pivot = {0.5f, 0};
  question->rect.y = 50;
  ui_widget::add_child(box, question, ui_child_retain);

  yes_btn = make_valid_btn("Yes", 0, 0, 220, 70);
  yes_btn->anchor = {0.5f, 1};
  yes_btn->pivot = {1, 1};
  yes_btn->rect.x = -30;
  yes_btn->rect.y = -40;
  ui_widget::add_child(box, yes_btn, ui_child_retain);
  std::vector<ui_widget*> glyphs;
  add_pad_btn_glyph(glyph_sprite_a, yes_btn, glyph_left, glyphs, 0, 0);

  ui_valid_btn_widget* no = make_valid_btn("No", 0, 0, 220, 70);
  no->anchor = {0.5f, 1};
  no->pivot = {0, 1};
  no->rect.x = 30;
  no->rect.y = -40;
  ui_widget::add_child(box, no, ui_child_retain);

  red_btn = make_main_btn_red_selector("Delete", {0, 0, 400, 64});
  red_btn->rect.x = 100;
  red_btn->rect.y = 420;
  ui_widget::add_child(space, red_btn, ui_child_retain);

  // The screen marks its focused buttons every frame.
  win->on_frame = [] {
    yes_btn->state |= btn_state_pad_focus;
    red_btn->state |= btn_state_pad_focus;
  };
  ev->window = win;
}

class game_widgets_golden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl.open("game_widgets_golden", screen_w, screen_h); }
  void SetUp() override {
    NEED_OR_SKIP(gl.use(), "no OpenGL ES context: " << SDL_GetError());
  }
  static inline gl_test_window gl;
};

TEST_F(game_widgets_golden, confirm_dialog_matches_the_golden_image) {
  ui_sprites_reset();
  set_base_dir(FIXTURE_DATA "/");
  ui_init(gl.window);
  load_fonts();
  ASSERT_FALSE(loaded_fonts().empty());
  text_install_label_services();
  ui_set_screen_handler(0, dialog_screen);
  ui_start(gl.window);
  // Pointer away from every button: only the pad focus shows selectors.
  const std::vector<u8> top = draw_ui_frames(3, screen_w, screen_h);
  const u32 yes_state = yes_btn->state, yes_selector = yes_btn->selector->visible;
  ui_shutdown();
  ui_set_screen_handler(0, nullptr);
  ui_set_text_services(nullptr);
  free_fonts();
  ui_sprites_reset();
  texture_cache_clear();
  set_base_dir("");
  EXPECT_TRUE(yes_state & btn_state_hover);
  EXPECT_EQ(yes_selector, 1);

  expect_golden_screen("ui_confirm_dialog.png", top, screen_w, screen_h);
}

}  // namespace
