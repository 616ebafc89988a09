// The HUD elements' places and sprites, their visibility per touch layout
// and fades, the mode indicator and the dialog frames.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "shell/controls/input.h"
#include "shell/hud/hud.h"
#include "shell/hud/hud_draw.h"
#include "shell/player.h"
#include "shell/shell_fixture.h"
#include "shell/viewport.h"
#include "ui/hud_sprites.h"
#include "ui/texture_bucket.h"

namespace {

using rect = std::array<i32, 4>;

// A screen of 320 x 232 at 160 dpi: the controls scale is exactly 1 (the
// d-pad is half the height), so every size is the sprite's own.
void fit_unit_screen(i32 x = 0, i32 y = 0) {
  // x and y move the corner but not the size, so the scale stays 1 wherever the screen lies.
  const i32 r[4] = {x, y, x + 320, y + 232};
  fit_game_viewport(r, r, 160, 256, 240);
}

rect element_rect(i32 e, i32 flags, bool relative = true) {
  rect r;
  hud_element_rect(e, flags, relative, r.data());
  return r;
}

TEST(HudElements, PlacesAtScaleOne) {
  fit_unit_screen();
  ASSERT_FLOAT_EQ(get_controls_scale(), 1.0f);
  // The radial slots of element 8 are placed relative to the active form: with form 1 active, slot
  // 1 falls on the button itself. Another form would shift the expected places of slots 0x41 and
  // 0x42.
  set_active_form(1);
  struct row {
    const char* name;
    i32 element, flags;
    rect r;
  };
  // Places follow from sprite sizes and neighbours. Jump is 64 wide and high, so it starts at 320
  // - 64 = 256 and 232 - 64 = 168. Attack is 48 wide and ends where jump begins: 256 - 48 = 208.
  // Backdash ends at jump's top: 168 - 48 = 120. The up arrow is centred on the 116 wide d-pad:
  // (116 - 48) / 2 = 34. Elements without a place give a rectangle of zeros.
  const row rows[] = {
      {"d-pad base: bottom-left", 0, 0, {0, 116, 116, 232}},
      {"d-pad up", 0, 1, {34, 116, 82, 164}},
      {"d-pad right", 0, 2, {68, 150, 116, 198}},
      {"d-pad down", 0, 4, {34, 184, 82, 232}},
      {"d-pad left", 0, 8, {0, 150, 48, 198}},
      {"d-pad two directions: no sprite", 0, 3, {0, 0, 0, 0}},
      {"map right of the d-pad", 1, 0, {132, 196, 164, 228}},
      {"pause top centre", 2, 0, {136, 0, 184, 32}},
      {"jump bottom-right", 3, 0, {256, 168, 320, 232}},
      {"connector", 4, 0, {32, 48, 64, 96}},
      {"attack left of jump", 5, 0, {208, 184, 256, 232}},
      {"arm up and left of jump", 6, 0, {224, 136, 272, 184}},
      {"backdash above jump", 7, 0, {272, 120, 320, 168}},
      {"transformation", 8, 1, {283, 79, 315, 111}},
      {"transformation, second radial slot", 8, 0x42, {273, 42, 305, 74}},
      {"transformation, active form's slot is the button", 8, 0x41, {283, 79, 315, 111}},
      {"spell", 9, 0, {5, 79, 37, 111}},
      {"spell, third radial slot", 9, 0x43, {25, 5, 57, 37}},
      {"form choice background", 10, 0, {246, 42, 315, 111}},
      {"spell choice background", 11, 0, {5, 5, 111, 111}},
      {"left shoulder", 12, 0, {0, 72, 48, 120}},
      {"right shoulder above backdash", 13, 0, {272, 72, 320, 120}},
      {"controller icon centred", 17, 0, {64, 20, 256, 212}},
      {"whole screen", 19, 0, {0, 0, 320, 232}},
      {"unused", 21, 0, {0, 0, 0, 0}},
      {"pseudo-touch", 37, 0, {0, 0, 0, 0}},
      {"enemy list previous page", 34, 0, {0, 126, 48, 222}},
      {"enemy list next page", 35, 0, {272, 126, 320, 222}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(element_rect(r.element, r.flags), r.r);
  }
}

TEST(HudElements, ScreenCornerAddedUnlessRelative) {
  fit_unit_screen(10, 20);
  // The two results differ by the corner alone: 256 + 10 = 266 and 168 + 20 = 188.
  EXPECT_EQ(element_rect(3, 0, true), (rect{256, 168, 320, 232}));
  EXPECT_EQ(element_rect(3, 0, false), (rect{266, 188, 330, 252}));
}

TEST(HudElements, SpritesAndVariants) {
  struct row {
    const char* name;
    i32 element, flags;
    rect r;
  };
  // The meaning of the flags depends on the element. For a button, 2 means pressed and moves the
  // source up by its height: 160 - 64 = 96. For elements 8 and 9 the low bits are a form or spell
  // number that picks the column, and 0x80 picks the lit row 32 texels higher. So flags 3 on
  // element 8 give form 3, unpressed and unlit, one column right of form 2.
  const row rows[] = {
      {"jump", 3, 0, {0, 160, 64, 224}},
      {"jump pressed: one height up", 3, 2, {0, 96, 64, 160}},
      {"pause pressed", 2, 2, {96, 96, 144, 128}},
      {"d-pad up pressed: moved by the width", 0, 0x11, {0, 0, 48, 48}},
      {"d-pad base ignores other bits", 0, 0x20, {198, 102, 314, 218}},
      {"form 2", 8, 2, {128, 192, 160, 224}},
      {"form 2 lit", 8, 0x82, {128, 160, 160, 192}},
      {"form ignores state bit 2", 8, 3, {160, 192, 192, 224}},
      {"spell 3", 9, 3, {96, 256, 128, 288}},
      {"spell 3 lit", 9, 0x83, {96, 224, 128, 256}},
      {"quantity plus", 31, 0, {458, 224, 490, 256}},
      {"touch mode icon", 18, 0, {192, 288, 384, 480}},
      {"no sprite", 14, 0, {0, 0, 0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    rect s;
    hud_element_sprite(r.element, r.flags, s.data());
    EXPECT_EQ(s, r.r);
  }
}

// A fake of the overlays' answers.
i32 g_prompt = 0, g_list = -1, g_monster = 0;
// Lambdas without captures convert to plain function pointers, so they can take their answers only
// from globals. A test changes those between calls without setting the service again.
const hud_overlay_service k_overlay = {
    [] { return g_prompt; },
    nullptr,
    [] { return g_list; },
    [] { return g_monster; },
    nullptr,
    nullptr,
    nullptr,
};

// Each call is also one fade step, for the shown elements as well as the hidden ones, so the
// number and order of calls matter to a test that reads fades.
std::vector<i32> shown(i32 layout) {
  std::vector<i32> v;
  hud_update_visibility(layout, v);
  return v;
}

TEST(HudVisibility, LayoutByElement) {
  set_hud_overlay_service(&k_overlay);
  // Starts from reset guest memory, so state written by an earlier test cannot change which
  // elements are shown.
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  ASSERT_TRUE(guest_write32(game_addr(game::game_state), 0));
  struct row {
    const char* name;
    i32 layout, prompt, list, monster;
    std::vector<i32> elements;
  };
  // Outside play: character -1, so the character predicates say no; slot
  // 2 holds no overlay, so the map is shown.
  const row rows[] = {
      {"layout 0 hides all", 0, 0, -1, 0, {}},
      {"layout 1 hides all", 1, 0, -1, 0, {}},
      {"layout 2: pause only", 2, 0, -1, 0, {2}},
      {"layout 3: screen as start", 3, 0, -1, 0, {19}},
      {"layout 4: the play controls", 4, 0, -1, 0, {0, 1, 2, 3, 5, 6, 7}},
      {"layout 5: screen as start", 5, 0, -1, 0, {19}},
      {"layout 6, yes/no prompt", 6, 1, -1, 0, {14, 15}},
      {"layout 6, tap-anywhere prompt", 6, 5, -1, 0, {16}},
      {"layout 6, no prompt", 6, 0, -1, 0, {}},
      {"layout 7: screen as start", 7, 0, -1, 0, {19}},
      {"layout 8, shop main menu", 8, 0, 0, 0, {23, 24, 25, 26, 27, 28, 36}},
      {"layout 8, quantity list", 8, 0, 1, 0, {30, 31, 32, 33, 36}},
      {"layout 8, enemy list first page", 8, 0, 5, 0, {35, 36}},
      {"layout 8, enemy list last page", 8, 0, 5, 146, {34, 36}},
      {"layout 8, other list", 8, 0, 6, 0, {32, 33, 36}},
      {"layout 9: screen as select", 9, 0, -1, 0, {20}},
      {"layout 10: none", 10, 0, -1, 0, {}},
      {"layout -1: none", -1, 0, -1, 0, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The fake reads these when asked, so they must be set before shown() runs.
    g_prompt = r.prompt, g_list = r.list, g_monster = r.monster;
    EXPECT_EQ(shown(r.layout), r.elements);
  }
  // With no service the prompt and list cannot be asked for, and layout 8 falls back to the
  // element that needs neither.
  set_hud_overlay_service(nullptr);
  EXPECT_EQ(shown(8), (std::vector<i32>{36})) << "no overlays: only the back area";
  // The calls above moved the fades, which outlive this test.
  hud_reset_elements();
}

TEST(HudVisibility, FadeSteps) {
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  // Fades outlive a test, so the first step is known to start from 0.
  hud_reset_elements();
  shown(4);
  EXPECT_FLOAT_EQ(hud_element_fade(3), 0.05f);
  // With the call above, 31 steps of 0.05 would reach 1.55 without the clamp.
  for (int i = 0; i < 30; ++i) shown(4);
  EXPECT_FLOAT_EQ(hud_element_fade(3), 1.0f) << "clamped at 1";
  shown(0);
  EXPECT_FLOAT_EQ(hud_element_fade(3), 0.95f);
  shown(3);
  EXPECT_FLOAT_EQ(hud_element_fade(19), 0.0f) << "a row without fades gives 0 while shown";
  EXPECT_FLOAT_EQ(hud_element_fade(4), 0.0f) << "no row";
  // Pause was at 1 and has been hidden for two calls, one in layout 0 and one in layout 3: 1 - 2 x
  // 0.05 = 0.9.
  EXPECT_FLOAT_EQ(hud_element_fade(2), 0.9f) << "pause hidden in layouts 0 and 3";
  for (int i = 0; i < 30; ++i) shown(0);
  EXPECT_FLOAT_EQ(hud_element_fade(3), 0.0f) << "clamped at 0";
  hud_reset_elements();
}

TEST(HudDrawing, ModeIndicatorFrames) {
  set_joystick_mode(false);
  while (hud_mode_indicator_state() != 0) draw_game_hud(nullptr);
  // An indicator left running by an earlier test has been drawn to its end by now, so the counts
  // below start at its first frame.
  hud_start_mode_indicator();
  int rising = 0, full = 0, falling = 0, frames = 0;
  f32 last = 0;
  while (true) {
    draw_game_hud(nullptr);
    // Checked after the draw and before counting, so the last step, which draws nothing, is not
    // counted as falling.
    if (hud_mode_indicator_state() == 0) break;
    const f32 a = hud_mode_indicator_alpha();
    // A frame counts as full only if the one before it was full as well. The frame that first
    // reaches 1 therefore counts as rising, and is the third of the 3 expected.
    if (a >= 1.0f && last >= 1.0f)
      ++full;
    else if (a > last)
      ++rising;
    else
      ++falling;
    last = a;
    // Ends the test if the indicator does not finish. A normal run counts 3 + 29 + 44 = 76 frames.
    ASSERT_LT(++frames, 200);
  }
  EXPECT_EQ(rising, 3) << "fades in over 3 frames";
  EXPECT_EQ(full, 29) << "then 29 frames at full alpha";
  EXPECT_EQ(falling, 44) << "then fades out; the 45th step reaches 0 and draws nothing";
  EXPECT_FLOAT_EQ(hud_mode_indicator_alpha(), 0.0f);
}

// The sheets loaded from a data folder without them: every entry empty,
// but the indices are the ones a load hands out.
class hud_sheets : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    // Clears what earlier tests left, so the list holds just the bucket of the load that follows.
    bucket_reset();
    game_ui_assets(0);
  }
  void TearDown() override {
    // The set is freed before the base class takes down its data folder.
    game_ui_assets(1);
    bucket_reset();
    shell_data_dir::TearDown();
  }
};

TEST_F(hud_sheets, IndicesFromTheLoadAndFreed) {
  ASSERT_EQ(bucket_list().size(), 1u);
  EXPECT_EQ(bucket_list()[0].name, "game_bucket");
  // The four sheets and entry 0, which is why a sheet's index is its number plus one and 0 can
  // stand for none.
  EXPECT_EQ(bucket_list()[0].textures.size(), 5u);
  for (i32 s = 0; s < 4; ++s) EXPECT_EQ(game_sheet_index(s), static_cast<u32>(s + 1)) << "entry 0 means none";
  EXPECT_EQ(game_sheet_index(4), 0u);
  EXPECT_EQ(game_sheet_index(-1), 0u);
  game_ui_assets(0);
  EXPECT_EQ(bucket_list().size(), 1u) << "a second load replaces the set";
  // Modes 2 and 3 leave the loaded set as it is; mode 1 below frees it, after which the indices
  // give 0 again.
  game_ui_assets(2);
  game_ui_assets(3);
  EXPECT_EQ(bucket_list().size(), 1u);
  game_ui_assets(1);
  EXPECT_TRUE(bucket_list().empty());
  EXPECT_EQ(game_sheet_index(0), 0u);
}

TEST_F(hud_sheets, DialogFramePiecesPerStyle) {
  // A 512 x 414 game rectangle: two pixels per game unit on both axes.
  const i32 window[4] = {0, 0, 552, 414};
  fit_game_viewport(window, window, 160, 256, 240);
  ASSERT_EQ((rect{get_game_rect()[0], get_game_rect()[1], get_game_rect()[2], get_game_rect()[3]}),
            (rect{0, 0, 552, 414}));
  struct row {
    i32 style;
    std::array<u8, 4> inside;
    size_t pieces;
    i32 column;  // the style's column of pieces
  };
  // Styles 0 to 2 have a frame of eight pieces, styles 3 and 4 one of six. Styles 1 and 2 share a
  // column of pieces and differ in the colour of the inside.
  const row rows[] = {
      {0, {0, 128, 128, 128}, 8, 48}, {1, {0, 128, 128, 128}, 8, 96},  {2, {128, 0, 0, 128}, 8, 96},
      {3, {0, 128, 0, 128}, 6, 144},  {4, {0, 128, 128, 128}, 6, 144},
  };
  const i32 r[4] = {40, 60, 100, 120};
  // Pixels per game unit: 552 / 256 = 2.15625 across and 2 down. The expected places below are
  // game units times these.
  const f32 ex = 552.0f / 256, ey = 2.0f;
  for (const row& w : rows) {
    SCOPED_TRACE(w.style);
    ui_widget* parent = ui_widget::create();
    draw_dialog_frame(parent, r, w.style);
    // Must hold before the children are indexed. The one extra child is the inside, which comes
    // first.
    ASSERT_EQ(parent->children.size(), w.pieces + 1);
    auto* inside = static_cast<hud_image_widget*>(parent->children[0]);
    EXPECT_EQ((std::array<u8, 4>{inside->tint.r, inside->tint.g, inside->tint.b, inside->tint.a}), w.inside);
    EXPECT_FLOAT_EQ(inside->img.region[0], 16);
    EXPECT_FLOAT_EQ(inside->rect.x, 40 * ex);
    // The frame's y is moved up by 20 game units: 60 - 20 = 40.
    EXPECT_FLOAT_EQ(inside->rect.y, 40 * ey);
    EXPECT_FLOAT_EQ(inside->rect.w, 60 * ex);
    // First piece: the bottom-left corner (0, 2); last: the top edge (1, 0).
    auto* first = static_cast<hud_image_widget*>(parent->children[1]);
    EXPECT_FLOAT_EQ(first->img.region[0], static_cast<f32>(w.column));
    EXPECT_FLOAT_EQ(first->img.region[1], 32);
    EXPECT_FLOAT_EQ(first->rect.x, 32 * ex);
    // Corner pieces reach 8 units beyond the rectangle: the left side is 40 - 8 = 32 and the
    // bottom is 120 - 20 + 8 = 108.
    EXPECT_FLOAT_EQ(first->rect.y + first->rect.h, 108 * ey);
    EXPECT_EQ(first->tint.a, 255);
    auto* last = static_cast<hud_image_widget*>(parent->children.back());
    EXPECT_FLOAT_EQ(last->img.region[0], static_cast<f32>(w.column + 16));
    EXPECT_FLOAT_EQ(last->img.region[1], 0);
    EXPECT_FLOAT_EQ(last->rect.x, 48 * ex);
    // The top edge fills the gap between two corners that each cover 8 units of the width: 60 - 16
    // = 44, from 48 to 92.
    EXPECT_FLOAT_EQ(last->rect.w, 44 * ex);
    EXPECT_FLOAT_EQ(last->rect.y, 32 * ey);
    for (ui_widget* c : parent->children)
      EXPECT_EQ(static_cast<hud_image_widget*>(c)->entry, 4u) << "dialogs sheet";
    // Releases this style's widgets; parent and its children must not be used after it.
    ui_drain_autorelease_pool();
  }
  ui_widget* parent = ui_widget::create();
  draw_dialog_frame(parent, r, 5);
  // An unknown style adds no inside either, not just no frame.
  EXPECT_TRUE(parent->children.empty()) << "no style 5";
  ui_drain_autorelease_pool();
}

}  // namespace
