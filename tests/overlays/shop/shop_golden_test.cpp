// The shop and library windows drawn with the fixture's fonts by the real
// UI frame and renderer on Mesa's OpenGL ES (SDL's offscreen driver), read
// back and compared with their golden pictures: the shop's item list with
// the purchase window, the main menu box, and the library's enemy page
// with its picture from video memory. KLVR_REGEN_GOLDEN=1 rewrites them.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "emu/gpu/vram.h"
#include "klvr/base_dir.h"
#include "overlays/shop/shop_fixture.h"
#include "shell/controls/input.h"
#include "support/gl_screen.h"
#include "ui/gl.h"
#include "ui/screen_manager.h"
#include "ui/texture.h"
#include "ui/texture_bucket.h"
#include "ui/widgets/core.h"

namespace {

using namespace shop_fixture;

constexpr int screen_w = 512, screen_h = 384;

std::function<void()> g_state;  // sets the windows up again before each draw

void shop_screen(screen_event* ev) {
  if (ev->type != screen_event_enter) return;
  ui_window_widget* win = ui_window_widget::create("shop_screen");
  win->screen_id = 0;
  win->color = {20, 20, 30, 255};
  win->rect = {0, 0, screen_w, screen_h};
  // The overlays' target as the game screen has it: a layer that the
  // window's colour does not tint.
  ui_layer_widget* layer = ui_layer_widget::create(1);
  layer->color_flags = 0;
  ui_widget::add_child(win, layer, ui_child_retain);
  win->on_frame = [layer] {
    ui_widget::clear_children(layer);
    if (g_state) g_state();
    draw_oyaji_menus(layer);
  };
  ev->window = win;
}

class shop_golden : public bare_guest {
 protected:
  static void SetUpTestSuite() { gl.open("shop_golden", screen_w, screen_h); }
  void SetUp() override {
    NEED_OR_SKIP(gl.use(), "no OpenGL ES context: " << SDL_GetError());
    start(false, 1);
    const i32 r[4] = {0, 0, screen_w, screen_h};
    fit_game_viewport(r, r, 160, 256, 240);
    set_joystick_mode(false);
    ui_init(gl.window);
    set_base_dir(KLVR_BINARY_DIR "/fixture-data/");
    bucket_reset();
    oyaji_install_hooks();
    load_fonts();
  }
  void TearDown() override {
    if (!gl.context) return;
    g_state = nullptr;
    free_fonts();
    oyaji_shutdown();
    bucket_reset();
    texture_cache_clear();
    set_base_dir("");
    bare_guest::TearDown();
  }
  std::vector<u8> draw() {
    ui_set_screen_handler(0, shop_screen);
    ui_start(gl.window);
    std::vector<u8> top = draw_ui_frames(2, screen_w, screen_h);
    ui_shutdown();
    ui_set_screen_handler(0, nullptr);
    return top;
  }
  static inline gl_test_window gl;
};

// Opens a window as the game's hook, post call and page function would.
void open_window(i32 window, int (*hook)(), i16 state, f32 opening) {
  const guest_addr r = record_of(window);
  guest_write16(r + 44, static_cast<u16>(state));
  mips_set_reg(MIPS_SP, k_stack);
  mips_set_reg(MIPS_A0, r);
  hook();
  if (window == oyaji_menu)
    post_oyaji_menu();
  else
    post_oyaji_window(window);
  oyaji().windows[window].visible = 1;
  oyaji().windows[window].opening = opening;
}

TEST_F(shop_golden, ItemListWithThePurchaseWindow) {
  // Three stock rows: two weapons and a sold-out one; the cursor on row 1.
  const guest_addr items = k_free;
  guest_write32(0x09237650u, items);
  put_bytes(k_free + 0x1000, uv("Short Sword"));
  put_bytes(k_free + 0x1020, uv("Long Sword"));
  put_bytes(k_free + 0x1040, uv("Axe"));
  put_bytes(k_free + 0x1060, "A long blade.");
  const u32 ids[3] = {1, 2, 3};
  const i32 prices[3] = {300, 12345, 80};
  const i32 quantities[3] = {1, 2, 0};
  for (u32 i = 0; i < 3; ++i) {
    guest_write32(items + 52 * ids[i], k_free + 0x1000 + 0x20 * i);
    guest_write32(items + 52 * ids[i] + 4, k_free + 0x1060);
    guest_write16(0x092A5D40u + 8 * i, 0);
    guest_write16(0x092A5D40u + 8 * i + 2, static_cast<u16>(ids[i]));
    guest_write32(0x092A5D40u + 8 * i + 4, static_cast<u32>(prices[i]));
    guest_write32(0x092A60D0u + 4 * i, static_cast<u32>(quantities[i]));
    guest_write32(0x092A5FD0u + 4 * i, 5);
  }
  guest_write32(0x091CF68Cu, 1234567);  // gold
  // The status function: right attack = right hand + 10.
  const guest_addr p = game_addr(game::player_record);
  assemble(game_addr(game::status_routine),
           {"lui r8, " + hex16(p >> 16), "ori r8, r8, " + hex16(p), "lw r9, 668(r8)", "addiu r9, r9, 10",
            "sw r9, 696(r8)", "jr r31", "noop"});
  guest_write32(p + 668, 1);
  guest_write32(p + 696, 11);
  guest_write32(p + 700, 4);
  guest_write32(p + 704, 9);
  guest_write16(record_of(oyaji_item_list) + 128, 1);
  g_state = [] {
    open_window(
        oyaji_item_list, [] { return oyaji_on_window_hook(oyaji_item_list); }, 3, 1.0f);
    open_window(
        oyaji_purchase, [] { return oyaji_on_window_hook(oyaji_purchase); }, 3, 1.0f);
  };
  const std::vector<u8> top = draw();
  EXPECT_EQ(oyaji_list_kind(), oyaji_list_items);
  expect_golden_screen("shop_item_list.png", top, screen_w, screen_h);
}

TEST_F(shop_golden, MainMenuBox) {
  const guest_addr r = record_of(oyaji_menu);
  guest_write32(r + 100, 30);
  // Game window 35 holds the box: corners top left, top right, bottom left,
  // bottom right.
  const guest_addr g = by_edition(0x091617E8u, 0x091CFAF8u) + 56 * 35;
  const i16 corners[4][2] = {{148, 44}, {236, 44}, {148, 150}, {236, 150}};
  for (u32 c = 0; c < 4; ++c) {
    guest_write16(g + 12 + 12 * c, static_cast<u16>(corners[c][0]));
    guest_write16(g + 14 + 12 * c, static_cast<u16>(corners[c][1]));
  }
  g_state = [] { open_window(oyaji_menu, oyaji_on_menu, 5, 1.0f); };
  oyaji().pending_touch = -1;
  expect_golden_screen("shop_main_menu.png", draw(), screen_w, screen_h);
}

TEST_F(shop_golden, LibraryEnemyPage) {
  guest_write32(0x091CF7CCu, k_free + 0x1000);
  guest_write16(0x09298988u + 2 * 4, 2);
  const guest_addr e = k_free + 0x1000 + 40 * 2;
  put_bytes(k_free + 0x3000, uv("Giant Bat"));
  guest_write32(e, k_free + 0x3000);
  guest_write16(e + 4, 240);
  guest_write16(e + 14, 1u << 12 | 1u << 15);
  guest_write16(e + 18, 1u << 5);
  guest_write16(e + 22, 12);
  guest_write16(e + 24, 480);
  guest_write16(e + 28, 3);
  assemble(0x092696F8u, {"lui r2, " + hex16((k_free + 0x3100) >> 16), "ori r2, r2, " + hex16(k_free + 0x3100),
                         "jr r31", "noop"});
  put_bytes(k_free + 0x3100, uv("Potion"));
  put_bytes(k_free + 0x3200, "It hunts at night.");
  put_bytes(k_free + 0x3300, "Weak to light.");
  guest_write32(0x092A5F48u, k_free + 0x3400);
  guest_write32(0x092A5F40u, k_free + 0x3500);
  guest_write32(k_free + 0x3400 + 4 * 4, k_free + 0x3200);
  guest_write32(k_free + 0x3500 + 4 * 4, k_free + 0x3300);
  // The picture: colour bands in video memory.
  for (i32 y = 0; y < 112; ++y)
    for (i32 x = 0; x < 96; ++x)
      *vram_pixel_ptr(32 + x, 256 + y) = static_cast<u16>((x / 3) | (y / 4) << 5 | ((x + y) / 7 % 32) << 10);
  guest_write16(record_of(oyaji_enemy_page) + 48, 1);
  mips_set_reg(MIPS_SP, k_stack);
  mips_set_reg(MIPS_A0, record_of(oyaji_enemy_page));
  oyaji_on_window_hook(oyaji_enemy_page);
  mips_set_reg(MIPS_SP, k_stack);
  mips_set_reg(MIPS_A0, 4);
  oyaji_on_read_monster();
  post_read_monster();
  EXPECT_EQ(oyaji().page.name, "Giant Bat");
  g_state = [] {
    open_window(
        oyaji_enemy_page, [] { return oyaji_on_window_hook(oyaji_enemy_page); }, 3, 1.0f);
  };
  const std::vector<u8> top = draw();
  EXPECT_EQ(oyaji_list_kind(), oyaji_list_enemy);
  expect_golden_screen("library_enemy_page.png", top, screen_w, screen_h);
}

}  // namespace
