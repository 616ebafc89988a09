// A save-slot list drawn by the real UI frame and renderer on Mesa's
// OpenGL ES (SDL's offscreen driver) with the fixture fonts and sprites:
// a selected save, an empty slot and a second save, stacked in a column.
// Read back and compared with tests/golden/save_slot_list.png (a small
// tolerance per channel); KLVR_REGEN_GOLDEN=1 rewrites the golden file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "klvr/base_dir.h"
#include "klvr/le.h"
#include "text/fonts.h"
#include "ui/gl.h"
#include "support/gl_screen.h"
#include "ui/screen_manager.h"
#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/widgets/containers.h"
#include "ui/widgets/game_services.h"
#include "ui/widgets/slot_buttons.h"

namespace {

constexpr int screen_w = 360, screen_h = 300;

const char* english(u32 id) {
  switch (id) {
    case 51: return "GOLD";
    case 54: return "TIME";
    case 95: return "Lvl";
    case 117: return "Name";
    case 118: return "Place";
    default: return "";
  }
}
// `out` is left as it was when the number is outside 0 to 2, so a caller has to go by the return
// value.
bool places(i32 n, std::string& out) {
  static const char* const names[] = {"Entrance", "Chapel", "Library"};
  if (n < 0 || n > 2) return false;
  out = names[n];
  return true;
}

// Builds a zeroed save block and fills in the header fields at fixed byte offsets from
// save_header_offset. Bytes 36 to 39 of the header are not written and stay zero.
std::vector<u8> save_block(const char* name, i32 level, i32 gold, i32 area, i16 place, u16 rooms) {
  std::vector<u8> b(save_block_size, 0);
  u8* h = b.data() + save_header_offset;
  // Copies the terminating zero too. The name has 12 bytes before the level begins, so at most 11
  // letters fit: a longer one would lose its end to the next store.
  std::memcpy(h, name, std::strlen(name) + 1);
  // Stored byte by byte in little-endian order whatever the host; the cast to unsigned keeps the
  // bit pattern of a negative value.
  klvr::store_le32(h + 12, static_cast<u32>(level));
  klvr::store_le32(h + 16, static_cast<u32>(gold));
  klvr::store_le32(h + 20, 3);
  klvr::store_le32(h + 24, 7);
  klvr::store_le32(h + 28, 42);
  klvr::store_le32(h + 32, static_cast<u32>(area));
  klvr::store_le16(h + 40, static_cast<u16>(place));
  klvr::store_le16(h + 42, rooms);
  return b;
}

// Kept at namespace scope and not resized, so pointers from data() stay valid while the list is on
// screen.
std::vector<u8> first_save = save_block("tavrel", 27, 15230, 2, 1, 471);
std::vector<u8> second_save = save_block("mira", 3, 90, 9, 2, 942);

void slot_list_screen(screen_event* ev) {
  // Only entering the screen builds a window, which is handed back through ev->window.
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("slot_list");
  win->screen_id = 0;
  win->color = {0, 0, 0, 255};
  win->rect = {0, 0, screen_w, screen_h};
  ui_layout_space_widget* space = ui_layout_space_widget::create();
  space->color_flags = 0;
  space->rect = win->rect;
  ui_widget::add_child(win, space, ui_child_retain);
  ui_col_container_widget* column = ui_col_container_widget::create({20, 20, 0, 0, 24}, 0);
  column->scale = 0.4f;
  ui_save_slot_btn_widget* a = ui_save_slot_btn_widget::create(first_save.data());
  // Gives the picture one highlighted slot next to two plain ones, without needing the pointer.
  a->selected = 1;
  column->add(a, {}, 9);
  column->add(ui_save_slot_btn_widget::create(nullptr), {}, 9);
  column->add(ui_save_slot_btn_widget::create(second_save.data()), {}, 9);
  ui_widget::add_child(space, column, ui_child_retain);
  win->on_frame = [] {};
  ev->window = win;
}

TEST(save_slot_golden, list_matches_the_golden_image) {
  // Static, so the window lives on until the program ends rather than closing with the test body.
  static gl_test_window gl;
  gl.open("save_slot_golden", screen_w, screen_h);
  // GTEST_SKIP returns from the test, and as nothing has been initialised yet no cleanup is
  // needed.
  if (!gl.use()) GTEST_SKIP() << "no OpenGL ES context: " << SDL_GetError();

  ui_init(gl.window);
  set_base_dir(KLVR_BINARY_DIR "/fixture-data/");
  load_fonts();
  ui_game_services g{};
  g.ui_text = english;
  g.get_shell_text = places;
  ui_set_game_services(&g);
  // Registered under 0, the same number the handler gives the window as screen_id, and before
  // ui_start().
  ui_set_screen_handler(0, slot_list_screen);
  ui_start(gl.window);
  // The pointer stays off the list: nothing is hovered.
  const std::vector<u8> top = draw_ui_frames(2, screen_w, screen_h);
  // Shut down before the fonts and textures are freed, as the widgets still refer to them until
  // then.
  ui_shutdown();
  ui_set_screen_handler(0, nullptr);
  ui_set_game_services(nullptr);
  free_fonts();
  ui_sprites_reset();
  texture_cache_clear();
  set_base_dir("");

  // Compared last: a mismatch then cannot keep the cleanup above from running.
  expect_golden_screen("save_slot_list.png", top, screen_w, screen_h);
}

}  // namespace
