// Opening text and credits roll: the list sizes per language, the speed
// that lets the whole text pass in the divisor's calls, the scroll, the
// lines drawn (centred, only those on the picture, only in a frame whose
// touch layout is 7), and the hooks at the scroll routines of the fixture
// stage modules of both editions.
#include <vector>

#include "emu/asset_fixture.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/overlay.h"
#include "klvr/base_dir.h"
#include "overlays/credits/credits.h"
#include "overlays/overlay_kit.h"
#include "overlays/overlays.h"
#include "shell/player.h"

namespace {

constexpr guest_addr k_record = 0x08A00000u;

class credits : public overlay_test {
 protected:
  void TearDown() override {
    store_language_setting(-1);
    reset_overlay_slots();
    clear_game_tables();
    set_base_dir("");
    overlay_test::TearDown();
  }
  static void frame(i16 state) {
    guest_write16(k_record + 44, static_cast<u16>(state));
    mips_set_reg(MIPS_A0, k_record);
    EXPECT_EQ(credits_on_frame(), 0);
  }
};

TEST_F(credits, ListSizes) {
  const size_t opening[6] = {46, 45, 59, 59, 64, 58};
  for (i32 l = 0; l < 6; ++l) EXPECT_EQ(opening_text_lines(l).size(), opening[l]) << l;
  EXPECT_EQ(credits_roll_lines(0).size(), 105u);
  for (i32 l = 1; l < 6; ++l) {
    EXPECT_EQ(credits_roll_lines(l).size(), 106u) << l;
    EXPECT_EQ(&credits_roll_lines(l), &credits_roll_lines(1)) << l;  // one list shared
  }
  EXPECT_NE(opening_text_lines(0), opening_text_lines(1));  // a variant of the English text
}

// FNV-1a over the lines, each ended by a line feed: the lists' exact
// contents, blank lines included.
u64 lines_hash(const std::vector<std::string>& lines) {
  u64 h = 0xCBF29CE484222325ull;
  for (const std::string& line : lines)
    for (const char c : line + "\n") h = (h ^ static_cast<u8>(c)) * 0x100000001B3ull;
  return h;
}

TEST_F(credits, ListContents) {
  const u64 opening[6] = {10986978112794778336ull, 7167020378501925806ull,  12628056474634246936ull,
                          13730191899772873242ull, 15263955834927495654ull, 15969192152245063342ull};
  for (i32 l = 0; l < 6; ++l) EXPECT_EQ(lines_hash(opening_text_lines(l)), opening[l]) << l;
  EXPECT_EQ(lines_hash(credits_roll_lines(0)), 3820446470323670427ull);
  EXPECT_EQ(lines_hash(credits_roll_lines(1)), 2375613704180567395ull);
}

TEST_F(credits, SpeedFormulaByModule) {
  struct row {
    i32 module, language;
    f32 speed;
  };
  const row rows[] = {
      {2, 1, (248 + 22 * 45) / 5280.0f},  // the opening text, English
      {2, 4, (248 + 22 * 64) / 5280.0f},
      {1, 1, (248 + 22 * 106) / 16200.0f},  // the credits roll
      {1, 0, (248 + 22 * 105) / 16200.0f},
  };
  for (const row& r : rows) {
    set_slot_overlay(2, r.module);
    store_language_setting(r.language);
    frame(0);
    EXPECT_FLOAT_EQ(credits_state().y, 248);
    EXPECT_FLOAT_EQ(credits_state().pitch, 22);
    EXPECT_FLOAT_EQ(credits_state().speed, r.speed) << r.module << " " << r.language;
    frame(1);
    frame(1);
    EXPECT_FLOAT_EQ(credits_state().y, 248 - 2 * r.speed);
    EXPECT_EQ(get_touch_layout(false), 7);
  }
  // Any other module starts nothing: the scroll goes on as it was.
  set_slot_overlay(2, 9);
  const f32 y = credits_state().y;
  frame(0);
  EXPECT_FLOAT_EQ(credits_state().y, y);
}

TEST_F(credits, VisibleLines) {
  set_slot_overlay(2, 2);
  store_language_setting(1);
  frame(0);
  // Move the top line to y -30: line 0 is above -22, lines from 13 on are
  // at 256 and below.
  const f32 speed = credits_state().speed;
  const i32 steps = static_cast<i32>((248 + 30) / speed);
  for (i32 k = 0; k < steps; ++k) frame(1);
  const f32 top = credits_state().y;
  ASSERT_LT(top, -22);
  ASSERT_GT(top, -44);
  overlay_kit::quads.clear();
  ui_widget t;
  draw_credits(&t);
  const std::vector<std::string>& lines = opening_text_lines(1);
  // Each line's characters are one quad each here (ASCII), the first line's
  // left edge at 128 minus half its width (12 units a glyph at 1.2).
  size_t ascii = 0;
  for (size_t i = 1; i < lines.size() && top + 22.0f * i < 240; ++i) {
    std::vector<u32> cps;
    utf8_to_codepoints(lines[i].c_str(), cps);
    ascii += cps.size();
  }
  EXPECT_EQ(overlay_kit::quads.size(), ascii);
  ASSERT_FALSE(overlay_kit::quads.empty());
  size_t i0 = 1;
  while (lines[i0].empty()) ++i0;
  std::vector<u32> first;
  utf8_to_codepoints(lines[i0].c_str(), first);
  EXPECT_NEAR(qx(0), 128 - 12.0f * first.size() / 2, 0.001);
  EXPECT_NEAR(qy(0), top + 22.0f * i0, 0.001);
  for (const overlay_kit::quad& q : overlay_kit::quads) {
    EXPECT_EQ(q.colour.r, 0xF7);
    EXPECT_TRUE(q.clipped);
  }
  // Another touch layout in this frame: nothing drawn, the state kept.
  set_touch_layout(4);
  overlay_kit::quads.clear();
  draw_credits(&t);
  EXPECT_TRUE(overlay_kit::quads.empty());
  EXPECT_FLOAT_EQ(credits_state().y, top);
  // The start: y 248 is below the picture.
  frame(0);
  overlay_kit::quads.clear();
  draw_credits(&t);
  EXPECT_TRUE(overlay_kit::quads.empty());
}

// The fixture's stage modules, loaded from their files, carry the scroll
// routine at the hook site of each edition: the game's calls run the hook
// (the first starts the scroll, the routine then moves the record's state
// to 1) and the next ones scroll.
TEST_F(credits, FixtureStageModulesScrollThroughTheHook) {
  if (!fixture_file_exists(k_fixture_base, "pspbin/jp/sel.bin")) GTEST_SKIP() << "no fixture data";
  set_base_dir(k_fixture_base);
  ASSERT_TRUE(load_game_tables(k_fixture_base + "assets/tables/game_tables.txt"));
  struct row {
    const char* what;
    bool jp;
    i32 module;
    guest_addr routine;
    f32 speed;
  };
  const row rows[] = {
      {"opening text, other edition", false, 2, 0x09242FF8u, (248 + 22 * 45) / 5280.0f},
      {"opening text, Japanese edition", true, 2, 0x091D0BC8u, (248 + 22 * 46) / 5280.0f},
      {"credits roll, other edition", false, 1, 0x09247958u, (248 + 22 * 106) / 16200.0f},
      {"credits roll, Japanese edition", true, 1, 0x091D4C28u, (248 + 22 * 105) / 16200.0f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    is_jp_edition = r.jp ? 1 : 0;
    store_language_setting(r.jp ? 0 : 1);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    reset_overlay_slots();
    credits_install_hooks();
    ASSERT_TRUE(load_overlay(r.module, 0, 0));
    guest_write16(k_record + 44, 0);
    set_touch_layout(-1);
    for (int call = 0; call < 3; ++call) {
      mips_set_reg(MIPS_A0, k_record);
      ASSERT_TRUE(mips_call(r.routine)) << call;
    }
    EXPECT_EQ(guest_read16(k_record + 44), 1u) << "the routine ran after the hook";
    EXPECT_EQ(get_touch_layout(false), 7);
    EXPECT_FLOAT_EQ(credits_state().speed, r.speed);
    EXPECT_FLOAT_EQ(credits_state().y, 248 - 2 * r.speed);
  }
}

}  // namespace
