// The save prompt: the hooks (open, close, the blanked text and the hidden
// window, which return from the game's function at once), the kinds the
// touch controls see, the button and message rectangles per language, the
// highlighted button with a controller, and the touch answers.
#include <array>
#include <cmath>

#include "emu/gpu/vram.h"
#include "overlays/overlay_kit.h"
#include "overlays/overlays.h"
#include "overlays/root/overlay_root.h"
#include "overlays/save_prompt/save_prompt.h"
#include "shell/controls/input.h"
#include "shell/player.h"

namespace {

class save_prompt : public overlay_test {
 protected:
  void SetUp() override {
    overlay_test::SetUp();
    save_prompt_reset();
    set_joystick_mode(false);
  }
  void TearDown() override {
    save_prompt_reset();
    store_language_setting(-1);
    overlay_test::TearDown();
  }
  static void open(i32 kind) {
    mips_set_reg(MIPS_A0, static_cast<u32>(kind));
    EXPECT_EQ(save_prompt_open(), 0);
  }
  static void result(u32 v) { guest_write32(game_addr(game::save_prompt::result_word), v); }
  static void cursor(u32 v) { guest_write32(game_addr(game::save_prompt::cursor_word), v); }
};

TEST_F(save_prompt, KindsForTheTouchControls) {
  struct row {
    i32 kind;
    u32 result;
    i32 touch;
  };
  const row rows[] = {{save_prompt_overwrite, 0, 1}, {save_prompt_save, 0, 2}, {save_prompt_message, 0, 3},
                      {save_prompt_message, 10, 5},  {save_prompt_none, 0, 0}, {7, 0, 0}};
  for (const row& r : rows) {
    result(r.result);
    open(r.kind);
    EXPECT_EQ(save_prompt_kind(), r.touch) << r.kind << " " << r.result;
  }
}

TEST_F(save_prompt, OpenAndCloseSetTheTouchLayout) {
  set_touch_layout(0);
  open(save_prompt_save);
  EXPECT_EQ(get_touch_layout(false), 6);
  struct row {
    u32 phase;
    bool layout6;
  };
  for (const row& r : {row{1, false}, row{2, true}, row{8, true}, row{9, false}}) {
    set_touch_layout(0);
    open(save_prompt_save);
    set_touch_layout(0);
    guest_write32(game_addr(game::save_prompt::phase_word), r.phase);
    EXPECT_EQ(save_prompt_close(), 0);
    EXPECT_EQ(save_prompt_current(), save_prompt_none);
    EXPECT_EQ(get_touch_layout(false), r.layout6 ? 6 : 0) << r.phase;
  }
}

TEST_F(save_prompt, BlankAndHideReturnAtOnce) {
  mips_set_reg(MIPS_RA, 0x08A01234u);
  *vram_pixel_ptr(10, 256) = 0x7FFF;
  *vram_pixel_ptr(10, 303) = 0x7FFF;
  *vram_pixel_ptr(10, 304) = 0x7FFF;
  *vram_pixel_ptr(64, 256) = 0x7FFF;
  EXPECT_EQ(save_prompt_blank_text(), 1);
  EXPECT_EQ(mips_get_reg(MIPS_PC), 0x08A01234u);
  EXPECT_EQ(*vram_pixel_ptr(10, 256), 0);
  EXPECT_EQ(*vram_pixel_ptr(10, 303), 0);
  EXPECT_EQ(*vram_pixel_ptr(10, 304), 0x7FFF);  // below the prompt's rows
  EXPECT_EQ(*vram_pixel_ptr(64, 256), 0x7FFF);  // right of the 64 pixels

  const guest_addr w = game_window_record(5);
  for (guest_addr a1 : {w, guest_addr{0}, guest_addr{0x09300000u - 2}}) {
    mips_set_reg(MIPS_PC, 0);
    mips_set_reg(MIPS_A1, a1);
    EXPECT_EQ(save_prompt_hide_window(), 1);
    EXPECT_EQ(mips_get_reg(MIPS_PC), 0x08A01234u);
  }
  EXPECT_EQ(game_window_s16(w, game_window_layout::mark), 8);
}

// Button rectangles follow the wider of Yes and No (10 units a character
// at scale 1.1 is 11 units here); the message frame the widest message.
TEST_F(save_prompt, RectanglesPerLanguage) {
  struct row {
    i32 language;
    std::array<i32, 4> yes;
  };
  // en: "Yes" 33 -> t = (33 + 8) * 0.55 = 22.55; de: "Nein" 44 -> 28.6; ja:
  // "いいえ", three fallback glyphs, as wide as "Yes"; it: "Sì" and "No" 22
  // -> 16.5.
  const row rows[] = {
      {1, {57, 87, 102, 111}}, {4, {51, 87, 108, 111}}, {0, {57, 87, 102, 111}}, {5, {63, 87, 96, 111}}};
  for (const row& r : rows) {
    store_language_setting(r.language);
    open(save_prompt_save);
    ui_widget t;
    draw_save_prompt(&t);
    const i32* y = save_prompt_yes_rect();
    const i32* n = save_prompt_no_rect();
    EXPECT_EQ((std::array<i32, 4>{y[0], y[1], y[2], y[3]}), r.yes) << r.language;
    EXPECT_EQ((std::array<i32, 4>{n[0], n[1], n[2], n[3]}),
              (std::array<i32, 4>{r.yes[0] + 96, 87, r.yes[2] + 96, 111}))
        << r.language;
  }
}

TEST_F(save_prompt, TextsPlacedByKindAndEdition) {
  struct row {
    u8 jp;
    i32 kind;
    u32 result;
    std::vector<std::pair<f32, f32>> starts;  // left and top of each text, in drawing order
  };
  // Centred texts: "Wish to save?" is 13 characters, 143 units at 1.1.
  const row rows[] = {
      {0, save_prompt_save, 0, {{128 - 71.5f, 49}, {80 - 16.5f, 87}, {176 - 11, 87}}},
      {1, save_prompt_save, 0, {{128 - 71.5f, 52}, {80 - 16.5f, 90}, {176 - 11, 90}}},
      {0, save_prompt_message, 0, {{128 - 60.5f, 49}}},                   // "Data saved."
      {0, save_prompt_message, 10, {{128 - 82.5f, 49}, {128 - 77, 66}}},  // the two no-space lines
  };
  for (const row& r : rows) {
    is_jp_edition = r.jp;
    store_language_setting(1);
    result(r.result);
    open(r.kind);
    overlay_kit::quads.clear();
    ui_widget t;
    draw_save_prompt(&t);
    std::vector<std::pair<f32, f32>> starts;
    for (size_t i = 0; i < overlay_kit::quads.size(); ++i)
      if (i == 0 || qy(i) != qy(i - 1) || std::fabs(qx(i) - qx(i - 1) - 11) > 0.01f)
        starts.push_back({qx(i), qy(i)});
    ASSERT_EQ(starts.size(), r.starts.size()) << r.kind << " " << r.result;
    for (size_t i = 0; i < starts.size(); ++i) {
      EXPECT_NEAR(starts[i].first, r.starts[i].first, 0.01) << i;
      EXPECT_NEAR(starts[i].second, r.starts[i].second, 0.01) << i;
    }
    for (const overlay_kit::quad& q : overlay_kit::quads) EXPECT_EQ(q.colour.r, 0xF7);
  }
}

TEST_F(save_prompt, ButtonRectInScreenPixelsAndChoices) {
  // A 512 x 414 game rectangle at (100, 50) inside a screen from (20, 10).
  const i32 window[4] = {100, 50, 612, 434}, screen[4] = {20, 10, 700, 500};
  fit_game_viewport(window, screen, 160, 256, 240);
  store_language_setting(1);
  open(save_prompt_save);
  ui_widget t;
  draw_save_prompt(&t);
  std::array<i32, 4> out{};
  save_prompt_button_rect(14, out.data());
  const i32* g = get_game_rect();
  const f32 sx = (g[2] - g[0]) / 256.0f, sy = (g[3] - g[1]) / 207.0f;
  EXPECT_EQ(out, (std::array<i32, 4>{
                     g[0] + static_cast<i32>(sx * 57) - 20, g[1] + static_cast<i32>(sy * 67) - 10,
                     g[0] + static_cast<i32>(sx * 102) - 20, g[1] + static_cast<i32>(sy * 91) - 10}));
  std::array<i32, 4> same = {-1, -2, -3, -4};
  save_prompt_button_rect(16, same.data());
  EXPECT_EQ(same, (std::array<i32, 4>{-1, -2, -3, -4}));

  struct row {
    i32 element;
    u32 cursor;
  };
  for (const row& r : {row{14, 0}, row{15, 1}, row{16, 7}, row{13, 7}}) {
    cursor(7);
    save_prompt_choose(r.element);
    EXPECT_EQ(guest_read32(game_addr(game::save_prompt::cursor_word)), r.cursor) << r.element;
  }
}

}  // namespace
