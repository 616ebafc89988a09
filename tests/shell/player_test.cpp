// Player and touch-layout queries over the game-state words.
#include <gtest/gtest.h>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "screens/screens_init.h"
#include "shell/player.h"
#include "shell/slot_seam.h"
#include "support/stdout_capture.h"
#include "ui/fake_gl.h"
#include "ui/screen_manager.h"

namespace {

using namespace game;

// The game-state words of the edition in use.
guest_addr game_state() { return game_addr(game::game_state); }
// Like its neighbours, this looks the address up on every call. A constant would keep the address
// of one edition, while is_jp_edition changes between the runs.
guest_addr game_mode() { return game_addr(game::game_mode); }
guest_addr character() { return game_addr(game::character); }
guest_addr form() { return game_addr(game::form); }
guest_addr layout_a() { return game_addr(game::layout_a); }
guest_addr layout_b() { return game_addr(game::layout_b); }
guest_addr stage_no3() { return game_addr(game::stage_no3); }
guest_addr stage_bo6() { return game_addr(game::stage_bo6); }
// Base address of the player record; the record_ offsets are added to it to reach the sub-weapon
// and hand items.
guest_addr player_record() { return game_addr(game::player_record); }
guest_addr block() { return game_addr(game::player_block); }

// Runs the queries on zeroed game words with game state 2, which counts as in play, no overlay in
// slot 2 and st0 not done. A test changes just the words it is about.
class player_queries : public testing::TestWithParam<u8> {
 protected:
  void SetUp() override {
    // Comes first because the address helpers used below depend on it.
    is_jp_edition = GetParam();
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    for (guest_addr a : {game_state(), game_mode(), character(), form(), block(), layout_a(), layout_b(),
                         stage_no3(), stage_bo6(), player_record() + record_sub_weapon,
                         player_record() + record_hand0, player_record() + record_hand1})
      guest_write32(a, 0);
    guest_write32(game_state(), 2);
    test_set_slot_overlay(2, -1);
    st0_done_clear();
  }
  void TearDown() override {
    // Only a test that called on_game_screen has a UI to end, and the shutdown needs the fake GL
    // in place just as the start did.
    if (ui_started) {
      fake_gl::scope gl;
      ui_shutdown();
    }
    is_jp_edition = 0;
  }
  // The UI on the game screen, for this test only (the tear-down ends it).
  void on_game_screen() {
    fake_gl::scope gl;
    ui_init(nullptr);
    // Set straight after ui_init, so the tear-down ends the UI even if a later step here fails.
    ui_started = true;
    screens_init();
    ui_start(nullptr);
    // The switch is only asked for here and takes effect in the next ui_frame, so the check for
    // menus has to come after that frame.
    ui_switch_screen(10);
    ui_frame();  // the game screen becomes current here
    ASSERT_FALSE(ui_in_menus());
  }
  bool ui_started = false;
  static void put(guest_addr a, i32 v) { guest_write32(a, static_cast<u32>(v)); }
};

// One set of inputs for the touch layout: the overlay in slot 2, the game words and the st0 flag,
// followed by the layout expected from them.
struct layout_case {
  const char* name;
  i32 slot2;
  i32 state = 2, a = 0, b = 0, no3 = 0, bo6 = 0, block = 0;
  bool st0 = false;
  i32 layout;
};

// The stage overlay is looked at first, and some stages decide by a word of their own. Otherwise
// layout word A, when set, gives 5 and wins over word B, where 20 gives 9 and 10 gives 1. With
// neither set the result is 4, normal play.
TEST_P(player_queries, TouchLayoutDecisions) {
  on_game_screen();
  const layout_case cases[] = {
      {"no stage overlay", -1, 2, 0, 0, 0, 0, 0, false, 1},
      {"sel by game state 1", 1, 1, 0, 0, 0, 0, 0, false, 3},
      {"sel by game state 6", 1, 6, 0, 0, 0, 0, 0, false, 1},
      {"sel with game state 12", 1, 12, 0, 0, 0, 0, 0, false, 3},
      {"st0 done", 2, 2, 0, 0, 0, 0, 0, true, 1},
      {"st0 not done: normal play", 2, 2, 0, 0, 0, 0, 0, false, 4},
      {"no3 word 0", 13, 2, 0, 0, 0, 0, 0, false, 1},
      {"no3 word set: layout word A", 13, 2, 1, 0, 1, 0, 0, false, 5},
      {"bo4 with the block word", 40, 2, 0, 0, 0, 0, 1, false, 2},
      {"bo4 without it", 40, 2, 0, 0, 0, 0, 0, false, 4},
      {"bo6 word 2", 42, 2, 0, 0, 0, 2, 0, false, 1},
      {"bo6 word 1: layout word B 20", 42, 2, 0, 20, 0, 1, 0, false, 9},
      {"other stage, layout word B 10", 7, 2, 0, 10, 0, 0, 0, false, 1},
      {"other stage, layout word A wins over B", 7, 2, 3, 10, 0, 0, 0, false, 5},
  };
  for (const layout_case& c : cases) {
    SCOPED_TRACE(c.name);
    test_set_slot_overlay(2, c.slot2);
    put(game_state(), c.state);
    put(layout_a(), c.a);
    put(layout_b(), c.b);
    put(stage_no3(), c.no3);
    put(stage_bo6(), c.bo6);
    put(block(), c.block);
    c.st0 ? st0_done_set() : st0_done_clear();
    // -1 marks the layout as not known, which makes the next query with true compute it. Without
    // this the previous row's answer would be returned.
    set_touch_layout(-1);
    EXPECT_EQ(get_touch_layout(false), -1);  // not computed without asking
    EXPECT_EQ(get_touch_layout(true), c.layout);
    // Changes an input after the layout was computed; the same answer must come back, since a
    // known layout is not worked out again.
    put(layout_a(), 9);  // kept for the rest of the frame
    EXPECT_EQ(get_touch_layout(true), c.layout);
  }
  set_touch_layout(6);  // a hook's fixed layout is not recomputed
  EXPECT_EQ(get_touch_layout(true), 6);
}

// Form words map to form values as 1 to 3, 2 to 1 and 4 to 2, and other words give 0. Only the low
// bits count: 0x1C is binary 11100, whose low three bits are 4, so it is hound. Outside play the
// character is -1, and only character 0 has a form.
TEST_P(player_queries, CharacterAndForm) {
  struct row {
    const char* name;
    i32 state, mode, who, form;
    i32 character, form_value;
    const char* who_name;
  };
  const row rows[] = {
      {"outside play", 1, 0, 0, 1, -1, 0, "<?>"},
      {"main character untransformed", 2, 0, 0, 0, 0, 0, "Tavrel"},
      {"form 1 is crow (3)", 2, 0, 0, 1, 0, 3, "Tavrel"},
      {"form 2 is haze (1)", 2, 0, 0, 2, 0, 1, "Tavrel"},
      {"form 3 is none", 2, 0, 0, 3, 0, 0, "Tavrel"},
      {"form 4 is hound (2), high bits ignored", 2, 0, 0, 0x1C, 0, 2, "Tavrel"},
      {"form 5 is none", 2, 0, 0, 5, 0, 0, "Tavrel"},
      {"game mode 31 counts as character 1", 2, 31, 0, 1, 1, 0, "Dorwin"},
      {"character 2 has no form", 2, 0, 2, 1, 2, 0, "Elsin"},
      {"an unknown character", 2, 0, 7, 1, 7, 0, "<?>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put(game_state(), r.state);
    put(game_mode(), r.mode);
    put(character(), r.who);
    put(form(), r.form);
    EXPECT_EQ(get_player_character(), r.character);
    EXPECT_EQ(player_form_value(), r.form_value);
    EXPECT_STREQ(player_character_name(), r.who_name);
    EXPECT_EQ(in_play(), r.state == 2);
  }
}

// Sub-weapon icons are the sub-weapon number plus a base. For character 1 the bases are 255 and
// 511, so number 3 gives 258 and 514. For character 2 they are 265 and 521, so number 2 gives 267
// and 523. The main character shows the same icon in both hands, 255 + 4 = 259. An icon of -1
// means nothing to show.
TEST_P(player_queries, HandItemIcons) {
  struct row {
    const char* name;
    i32 mode, who, form, sub, hand0, hand1;
    bool with_sub;
    i32 icon0, icon1;
  };
  const row rows[] = {
      {"main character: the hand items", 0, 0, 0, 0, 12, 41, false, 12, 41},
      {"main character with a sub-weapon", 0, 0, 0, 4, 12, 41, true, 259, 259},
      {"main character, sub-weapon asked, none held", 0, 0, 0, 0, 12, 41, true, 12, -1},
      {"main character as haze", 0, 0, 2, 0, 12, 41, false, -1, -1},
      {"main character as hound", 0, 0, 4, 0, 12, 41, false, 172, -1},
      {"main character as crow, relic off", 0, 0, 1, 0, 12, 41, false, -1, -1},
      {"character 1 with a sub-weapon", 0, 1, 0, 3, 0, 0, true, 258, 514},
      {"character 1 without", 0, 1, 0, 0, 0, 0, true, 170, -1},
      {"game mode 31", 31, 0, 0, 9, 0, 0, true, 264, 520},
      {"character 2 with a sub-weapon", 0, 2, 0, 2, 0, 0, true, 267, 523},
      {"character 2, none: hand 1 still", 0, 2, 0, 0, 0, 0, true, 169, 521},
      {"character 2 without asking", 0, 2, 0, 2, 0, 0, false, 169, 169},
      {"another character", 0, 5, 0, 0, 0, 0, false, -1, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put(game_mode(), r.mode);
    put(character(), r.who);
    put(form(), r.form);
    put(player_record() + record_sub_weapon, r.sub);
    put(player_record() + record_hand0, r.hand0);
    put(player_record() + record_hand1, r.hand1);
    // Both hands are asked with the same flag, because a held sub-weapon replaces both of the main
    // character's hand items, while asking without holding one empties only hand 1.
    EXPECT_EQ(hand0_item_icon(r.with_sub), r.icon0);
    EXPECT_EQ(hand1_item_icon(r.with_sub), r.icon1);
  }
  put(game_state(), 0);
  EXPECT_EQ(hand0_item_icon(false), -1);
}

// These settings are kept by the shell and not read from guest words, so the test needs neither
// the fixture nor a run per edition.
TEST(PlayerSettings, FormClampAndSpells) {
  // The active form is clamped to 1 to 3, so 7 becomes 3 and -5 becomes 1. The setter returns 1
  // for clamped values too.
  const std::pair<i32, i32> forms[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-5, 1}};
  for (auto [in, out] : forms) {
    EXPECT_EQ(set_active_form(in), 1);
    EXPECT_EQ(get_active_form(), out) << in;
  }
  test_output::stdout_capture printed;
  // Spell 0 is not accepted as the active spell: spell 3 is stored in its place and a warning is
  // printed.
  EXPECT_EQ(set_active_spell(0), 1);
  EXPECT_EQ(printed.take(), "WARNING: Forcing a default active spell (Call Wisp).\n");
  EXPECT_EQ(get_active_spell(0), 3);
  set_active_spell(5);
  EXPECT_EQ(get_active_spell(0), 5);
  // The chosen spell applies to form 0 only. Form 2 answers 7 and form 3 answers 8 whatever was
  // chosen, and form 1 has no spell and answers 0.
  EXPECT_EQ(get_active_spell(2), 7);
  EXPECT_EQ(get_active_spell(3), 8);
  EXPECT_EQ(get_active_spell(1), 0);
  // The setting outlives this test, so it is put back to the default, spell 3.
  set_active_spell(3);
}

// Runs each player_queries test once per edition, with the parameter copied to is_jp_edition in
// the set-up.
INSTANTIATE_TEST_SUITE_P(Editions, player_queries, testing::Values<u8>(0, 1),
                         [](const auto& info) { return info.param ? "Japanese" : "Other"; });

}  // namespace
