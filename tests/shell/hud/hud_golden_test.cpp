// The touch controls drawn from the fixture's in-game sheets by the real UI
// frame and renderer on Mesa's OpenGL ES (SDL's offscreen driver), read
// back and compared with tests/golden/hud_controls.png (a small tolerance
// per channel). Every cell of the sheets has a colour of its own, so a
// sprite from the wrong sheet or the wrong cell changes the picture.
// KLVR_REGEN_GOLDEN=1 rewrites the golden file instead.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "shell/controls/input.h"
#include "shell/hud/hud.h"
#include "shell/hud/hud_draw.h"
#include "shell/shell_fixture.h"
#include "shell/viewport.h"
#include "support/gl_screen.h"
#include "support/test_images.h"
#include "ui/gl.h"
#include "ui/image.h"
#include "ui/screen_manager.h"
#include "ui/texture.h"
#include "ui/texture_bucket.h"

namespace {

constexpr int screen_w = 320, screen_h = 232;

void hud_screen(screen_event* ev) {
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("hud_screen");
  win->screen_id = 0;
  win->color = {20, 20, 30, 255};
  win->rect = {0, 0, screen_w, screen_h};
  draw_hud_elements(win);  // retained: drawn in every frame
  win->on_frame = [] {};
  ev->window = win;
}

class hud_golden : public shell_data_dir {
 protected:
  static void SetUpTestSuite() { gl.open("hud_golden", screen_w, screen_h); }
  void SetUp() override {
    NEED_OR_SKIP(gl.use(), "no OpenGL ES context: " << SDL_GetError());
    shell_data_dir::SetUp();
  }
  static inline gl_test_window gl;
};

TEST_F(hud_golden, ControlsFromTheFixtureSheets) {
  ui_init(gl.window);
  use_storage(KLVR_BINARY_DIR "/fixture-data");
  bucket_reset();
  game_ui_assets(0);
  ASSERT_EQ(game_sheet_index(0), 1u);
  // Outside play, layout 4: the d-pad, map, pause, jump, attack and
  // backdash buttons, fully faded in.
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  ASSERT_TRUE(guest_write32(game_addr(game::game_state), 0));
  set_joystick_mode(false);
  const i32 r[4] = {0, 0, screen_w, screen_h};
  fit_game_viewport(r, r, 160, 256, 240);
  hud_reset_elements();
  std::vector<i32> shown;
  for (int i = 0; i < 20; ++i) hud_update_visibility(4, shown);
  ASSERT_FLOAT_EQ(hud_element_fade(3), 1.0f);
  ui_set_screen_handler(0, hud_screen);
  ui_start(gl.window);
  const std::vector<u8> top = draw_ui_frames(2, screen_w, screen_h);
  ui_shutdown();
  ui_set_screen_handler(0, nullptr);
  game_ui_assets(1);
  bucket_reset();
  texture_cache_clear();
  hud_reset_elements();

  const screen_pixels shot{top, screen_w};
  // The jump button's centre shows the controls sheet's jump button: its
  // green face under a white chevron, so green leads and the texel is lit.
  const u8* jump = shot.at(288, 200);
  EXPECT_GE(jump[1], jump[0]) << "green tells the jump button";
  EXPECT_GE(jump[1], jump[2]);
  EXPECT_GT(jump[1], 150);

  expect_golden_screen("hud_controls.png", top, screen_w, screen_h);
}

}  // namespace
