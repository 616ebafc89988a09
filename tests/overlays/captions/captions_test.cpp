// Caption, corner message and item popup: caption lines and positions, the
// corner box capture with its sides and timeline (wait, scroll, wait, back)
// and the box by input, and the item texts per language.
#include <string>

#include "emu/hle/syscalls.h"
#include "overlays/captions/captions.h"
#include "overlays/overlay_kit.h"
#include "overlays/overlays.h"
#include "shell/controls/input.h"

namespace {

constexpr guest_addr k_record = 0x08A00000u, k_text = 0x08A01000u;

class captions : public overlay_test {
 protected:
  void SetUp() override {
    overlay_test::SetUp();
    caption_reset();
    corner_message_reset();
    item_popup_reset();
    set_joystick_mode(false);
    mips_set_reg(MIPS_SP, 0x09200000u);
    guest_write32(game_addr(game::corner_close_word), 0);
  }
  void TearDown() override {
    store_language_setting(-1);
    set_joystick_mode(false);
    overlay_test::TearDown();
  }
  static void record(i16 state, i32 window) {
    guest_write16(k_record + 44, static_cast<u16>(state));
    guest_write32(k_record + 100, static_cast<u32>(window));
    mips_set_reg(MIPS_A0, k_record);
  }
  static void window_corner(i32 w, i16 x, i16 y) {
    guest_write16(game_window_record(w) + 12, static_cast<u16>(x));
    guest_write16(game_window_record(w) + 14, static_cast<u16>(y));
  }
};

TEST_F(captions, CaptionLinesAndPlaces) {
  struct row {
    const char* text;
    std::string line0, line1;
    f32 y0, y1;  // tops drawn; y1 < 0: one line
  };
  const row rows[] = {
      {"hall", "hall", "", 96, -1},
      {"great\x01hall", "great", "hall", 94, 112},
      {"a\x01"
       "b\x01"
       "c",
       "a", "bc", 94, 112},  // a second break: the rest stays on line 1
  };
  for (const row& r : rows) {
    caption_reset();
    std::string s = r.text;
    for (size_t i = 0; i <= s.size(); ++i)
      guest_write8(k_text + static_cast<u32>(i), i < s.size() ? s[i] : 0);
    guest_write32(k_record + 124, k_text);
    window_corner(40, 30, 100);
    record(2, 40);
    EXPECT_EQ(caption_on_show(), 0);
    post_t_moji();
    record(4, 40);
    caption_on_show();
    guest_write16(k_record + 44, 1);  // the window opens
    post_t_moji();
    const caption_view v = caption_state();
    EXPECT_TRUE(v.captured && v.shown);
    EXPECT_EQ(v.lines[0], r.line0);
    EXPECT_EQ(v.lines[1], r.line1);
    overlay_kit::quads.clear();
    ui_widget t;
    draw_caption(&t);
    ASSERT_FALSE(overlay_kit::quads.empty());
    EXPECT_FLOAT_EQ(qx(0), 30);
    EXPECT_FLOAT_EQ(qy(0), r.y0) << r.text;
    if (r.y1 >= 0) {
      EXPECT_FLOAT_EQ(qy(overlay_kit::quads.size() - 1), r.y1) << r.text;
    }
  }
  // The window closes: both flags drop; caption_hide does the same.
  record(4, 40);
  caption_on_show();
  guest_write16(k_record + 44, 0);
  post_t_moji();
  EXPECT_FALSE(caption_state().captured || caption_state().shown);
  // A window number outside the table shows nothing.
  record(4, 4000);
  caption_on_show();
  guest_write16(k_record + 44, 1);
  post_t_moji();
  EXPECT_FALSE(caption_state().shown);
}

class corner : public captions {
 protected:
  // The game's corner box: window 9, a shaded quad on the bottom line.
  static void box(i16 x0, i16 x1, u16 mark = 17) {
    const guest_addr r = game_window_record(9);
    guest_write8(r + 11, 3);
    guest_write16(r + 54, mark);
    const i16 xs[4] = {x0, x1, x0, x1}, ys[4] = {208, 208, 223, 223};
    for (u32 c = 0; c < 4; ++c) {
      guest_write16(r + 12 + 12 * c, static_cast<u16>(xs[c]));
      guest_write16(r + 14 + 12 * c, static_cast<u16>(ys[c]));
    }
    guest_write32(r, 0);
    guest_write32(game_addr(game::corner_window_number), 9);
  }
  // A glyph chain four records down from the box: n glyphs 'A' 8 apart.
  static void text(i32 n) {
    const guest_addr r = game_window_record(9);
    guest_addr a = r;
    for (i32 k = 0; k < 3; ++k) {
      const guest_addr next = 0x08A02000u + 64 * static_cast<u32>(k);
      guest_write32(a, next);
      a = next;
    }
    for (i32 i = 0; i < n; ++i) {
      const guest_addr g = 0x08A03000u + 32 * static_cast<u32>(i);
      guest_write32(a, g);
      a = g;
      guest_write16(g + 12, static_cast<u16>(8 * i));
      guest_write8(g + 16, 0), guest_write8(g + 17, 8);  // 0x10 'A'
    }
    guest_write32(a, 0);
  }
};

TEST_F(corner, CaptureBySideAndShape) {
  struct row {
    const char* name;
    i16 x0, x1;
    u16 mark;
    i32 side;
    bool visible, hidden;
  };
  const row rows[] = {
      {"left box", 7, 100, 17, 3, true, true},
      {"right box", 100, 244, 17, 2, true, true},
      {"neither edge", 8, 243, 17, 0, false, false},
      {"another mark", 7, 100, 16, 0, false, false},
  };
  for (const row& r : rows) {
    corner_message_reset();
    box(r.x0, r.x1, r.mark);
    corner_message_capture();
    EXPECT_EQ(corner_message_state().side, r.side) << r.name;
    EXPECT_EQ(corner_message_state().visible, r.visible) << r.name;
    EXPECT_EQ(game_window_s16(game_window_record(9), 54) == 8, r.hidden) << r.name;
  }
  // Hidden by an earlier capture: shown again in each frame; the close word
  // forgets it; a negative or too large number does nothing.
  box(7, 100, 8);
  corner_message_capture();
  EXPECT_TRUE(corner_message_state().visible);
  guest_write32(game_addr(game::corner_close_word), 1);
  EXPECT_EQ(corner_message_check(5u), 5u);
  EXPECT_FALSE(corner_message_state().visible);
  EXPECT_EQ(corner_message_state().side, 0);
  for (u32 bad : {0xFFFFFFFFu, 1280u}) {
    guest_write32(game_addr(game::corner_window_number), bad);
    EXPECT_EQ(corner_message_capture(9u), 9u);
    EXPECT_FALSE(corner_message_state().visible);
  }
}

TEST_F(corner, BoxWidthAndScrollTimeline) {
  // At scale 0.75 a glyph is 7.5 units: 5 glyphs 37.5 wide, 2 glyphs 15
  // (boxed at 20), 16 glyphs 120 (scrolls over 22).
  struct row {
    i32 glyphs;
    f32 box, range;
  };
  for (const row& r : {row{5, 37.5f, 0}, row{2, 20, 0}, row{16, 86, 22}}) {
    corner_message_reset();
    box(7, 100);
    text(r.glyphs);
    corner_message_capture();
    EXPECT_EQ(*corner_message_state().text, std::string(static_cast<size_t>(r.glyphs), 'A'));
    EXPECT_FLOAT_EQ(corner_message_state().box_width, r.box);
    EXPECT_FLOAT_EQ(corner_message_state().scroll_range, r.range);
  }
  // The timeline: 30 frames' wait, 88 steps of 0.25 to the end, 20 frames'
  // wait, back.
  ui_widget t;
  std::vector<f32> offsets;
  for (i32 f = 0; f < 30 + 88 + 20 + 4; ++f) {
    guest_write16(game_window_record(9) + 54, 8);
    corner_message_capture();  // re-armed each frame while the game keeps its box
    draw_corner_message(&t);
    offsets.push_back(corner_message_state().offset);
    EXPECT_FALSE(corner_message_state().visible);
  }
  EXPECT_FLOAT_EQ(offsets[29], 0);
  EXPECT_FLOAT_EQ(offsets[30], 0.25f);
  EXPECT_FLOAT_EQ(offsets[30 + 87], 22);
  // The step past the end sets it back to 22, then 20 frames' wait.
  EXPECT_FLOAT_EQ(offsets[30 + 88], 22);
  EXPECT_FLOAT_EQ(offsets[30 + 88 + 20], 22);
  EXPECT_FLOAT_EQ(offsets[30 + 88 + 21], 21.75f);
}

TEST_F(corner, BoxFollowsTheInput) {
  struct row {
    bool pad;
    i16 x0, x1;
    std::array<i32, 4> rect;
  };
  // An empty text: the box is 20 units wide.
  const row rows[] = {
      {false, 7, 100, {214, 26, 246, 42}},  // touch: top right whatever the side
      {false, 100, 244, {214, 26, 246, 42}},
      {true, 7, 100, {10, 206, 42, 222}},      // controller, left
      {true, 100, 244, {214, 206, 246, 222}},  // controller, right
  };
  for (const row& r : rows) {
    corner_message_reset();
    set_joystick_mode(r.pad);
    box(r.x0, r.x1);
    text(0);
    corner_message_capture();
    std::array<i32, 4> got{};
    corner_message_box(got.data());
    EXPECT_EQ(got, r.rect) << r.pad << " " << r.x0;
  }
}

TEST_F(captions, ItemTextsPerLanguage) {
  struct row {
    i32 language;
    const char* text;
  };
  const row rows[] = {{0, "dagger\xE3\x82\x92\xE5\x85\xA5\xE6\x89\x8B\xE3\x81\x97\xE3\x81\x9F"},
                      {1, "Obtained dagger"},
                      {2, "Obtenu dagger"},
                      {3, "Tienes dagger"},
                      {4, "Erhalten dagger"},
                      {5, "Ottenuto dagger"}};
  // Item 3 (bit 15 of the id is ignored): entry 3 of the table names it.
  const guest_addr table = 0x08A04000u, name = 0x08A05000u;
  guest_write32(game_addr(game::item_entries_pointer), table);
  guest_write32(table + 16 * 3, name);
  const char* dagger = "dagger";
  for (u32 i = 0; i <= 6; ++i) guest_write8(name + i, static_cast<u8>(dagger[i]));
  for (const row& r : rows) {
    store_language_setting(r.language);
    guest_write16(k_record + 48, 0x8003);
    record(6, 41);
    EXPECT_EQ(item_popup_on_show(), 0);
    post_item_m3();
    EXPECT_EQ(*item_popup_state().text, r.text);
  }
  // Shown once the window is up, centred at 128 and 5 above its corner.
  window_corner(41, 60, 120);
  record(9, 41);
  item_popup_on_show();
  post_item_m3();
  EXPECT_TRUE(item_popup_state().shown);
  EXPECT_FLOAT_EQ(item_popup_state().y, 115);
  overlay_kit::quads.clear();
  ui_widget t;
  draw_item_popup(&t);
  ASSERT_FALSE(overlay_kit::quads.empty());
  const f32 w = 11.0f * 15;  // "Ottenuto dagger" at scale 1.1
  EXPECT_FLOAT_EQ(qx(0), 128 - w / 2);
  item_popup_hide();
  EXPECT_FALSE(item_popup_state().visible || item_popup_state().shown);
  // An item table outside guest memory leaves the text as it was.
  guest_write32(game_addr(game::item_entries_pointer), 0x00000010u);
  record(6, 41);
  item_popup_on_show();
  post_item_m3();
  EXPECT_EQ(*item_popup_state().text, "Ottenuto dagger");
}

}  // namespace
