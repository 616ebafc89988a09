// Scripted fingers and keys through the pump: the pad word the guest gets
// in each frame.
#include "shell/controls/input_fixture.h"
#include "shell/hud/hud.h"

namespace {

// Pixels on the 1024 x 512 screen that apply() divides by. y grows downward, so a negative dy in
// dpad() points up.
struct point {
  i32 x, y;
};

// One finger action or the back key ('k').
struct act {
  char kind;  // 'd' down, 'm' motion, 'u' up, 'k' back key
  i64 id;
  point at;
};

// The acts are pushed together before a single pump, and pad is the word read after it. An empty
// list is a frame without new events, which shows what a held finger or a queued step still gives.
struct frame {
  std::vector<act> acts;
  u32 pad;
};

class touch : public input_test {
 protected:
  void SetUp() override {
    input_test::SetUp();
    guest_write32(game_addr(game::character), 0);
  }

  // The place is asked for with the screen corner added, because finger events carry screen
  // positions. The flags pick a part of the element, such as 0x42 for the second radial slot.
  static point centre(i32 element, i32 flags = 0) {
    i32 r[4];
    hud_element_rect(element, flags, false, r);
    return {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2};
  }
  static point dpad(i32 dx, i32 dy) {
    const point c = centre(0);
    return {c.x + dx, c.y + dy};
  }
  static point nowhere() { return {512, 300}; }

  static void apply(const act& a) {
    SDL_Event e{};
    if (a.kind == 'k') {
      // The back key is sent as its release alone, with no key-down before it; id and at are not
      // read for it.
      e.type = SDL_KEYUP;
      e.key.keysym.sym = SDLK_AC_BACK;
    } else {
      e.type = a.kind == 'd' ? SDL_FINGERDOWN : a.kind == 'm' ? SDL_FINGERMOTION : SDL_FINGERUP;
      e.tfinger.fingerId = a.id;
      // Half a pixel puts the fraction in the middle of its pixel: x 100 becomes 100.5 / 1024, so
      // a small rounding error cannot carry it into pixel 99. DpadRecordKeptFirst compares exact
      // pixels.
      e.tfinger.x = (static_cast<f32>(a.at.x) + 0.5f) / 1024.0f;
      e.tfinger.y = (static_cast<f32>(a.at.y) + 0.5f) / 512.0f;
    }
    push(e);
  }
  // A down and an up in one list reach the same pump, which is how the tests below make a tap
  // within one frame.
  static u32 run(const std::vector<act>& acts) {
    for (const act& a : acts) apply(a);
    pump_game_input();
    return get_pad_state();
  }
  static void play(const std::vector<frame>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
      const u32 pad = run(frames[i].acts);
      EXPECT_EQ(pad, frames[i].pad) << "frame " << i;
    }
  }
  static void idle(int n) {
    for (int i = 0; i < n; ++i) run({});
  }
};

TEST_F(touch, PadWordPerFrame) {
  const point jump = centre(3), pause = centre(2), off = nowhere();
  struct scenario {
    const char* name;
    std::vector<frame> frames;
  };
  // The d-pad bits are 0x10 up, 0x20 right, 0x40 down and 0x80 left. The angle rows sit on both
  // sides of a sector edge: atan(76/100) is 37.2 degrees and gives right, atan(77/100) is 37.6 and
  // gives right and up. The dead zone goes by axis, not by distance: (32, 32) lies 45 pixels out
  // and gives nothing, while (33, 0) gives right.
  const scenario rows[] = {
      {"a tap on jump", {{{{'d', 1, jump}}, 0x4000}, {{{'u', 1, jump}}, 0}}},
      {"held jump every frame", {{{{'d', 1, jump}}, 0x4000}, {{}, 0x4000}, {{{'u', 1, jump}}, 0}}},
      {"d-pad below 37.5 degrees is right", {{{{'d', 1, dpad(100, -76)}}, 0x20}, {{{'u', 1, {}}}, 0}}},
      {"d-pad above 37.5 degrees is right-up", {{{{'d', 1, dpad(100, -77)}}, 0x30}, {{{'u', 1, {}}}, 0}}},
      {"d-pad up-left", {{{{'d', 1, dpad(-60, -100)}}, 0x90}, {{{'u', 1, {}}}, 0}}},
      {"d-pad straight down", {{{{'d', 1, dpad(0, 100)}}, 0x40}, {{{'u', 1, {}}}, 0}}},
      {"d-pad below 217.5 degrees is left", {{{{'d', 1, dpad(-100, 76)}}, 0x80}, {{{'u', 1, {}}}, 0}}},
      {"d-pad dead zone, out of it and back",
       {{{{'d', 1, dpad(32, 32)}}, 0},
        {{{'m', 1, dpad(33, 0)}}, 0x20},
        {{{'m', 1, dpad(-32, -32)}}, 0},
        {{{'u', 1, {}}}, 0}}},
      {"d-pad and jump together",
       {{{{'d', 1, dpad(0, -100)}, {'d', 2, jump}}, 0x4010}, {{{'u', 1, {}}}, 0x4000}, {{{'u', 2, {}}}, 0}}},
      {"sliding off and on a button",
       {{{{'d', 1, jump}}, 0x4000},
        {{{'m', 1, off}}, 0},
        {{{'m', 1, jump}}, 0x4000},
        {{{'m', 1, off}}, 0},
        {{{'u', 1, off}}, 0},
        {{}, 0}}},
      {"pause released on it", {{{{'d', 1, pause}}, 0}, {{{'u', 1, pause}}, 0x8}, {{}, 0}}},
      {"pause released outside",
       {{{{'d', 1, pause}}, 0}, {{{'m', 1, off}}, 0}, {{{'u', 1, off}}, 0}, {{}, 0}}},
      {"a finger that starts on nothing",
       {{{{'d', 1, off}}, 0}, {{{'m', 1, jump}}, 0}, {{{'u', 1, jump}}, 0}}},
      {"the back key with pause shown", {{{{'k', 0, {}}}, 0x8}, {{}, 0}}},
      {"the left arm", {{{{'d', 1, centre(6)}}, 0x2000}, {{{'u', 1, {}}}, 0}}},
      {"the main character's backdash", {{{{'d', 1, centre(7)}}, 0x1000}, {{{'u', 1, {}}}, 0}}},
  };
  for (const scenario& s : rows) {
    SCOPED_TRACE(s.name);
    play(s.frames);
    // The rows share one fixture, so a finger or macro left behind would change the pad words of
    // the next row.
    EXPECT_TRUE(touch_points().empty());
    EXPECT_TRUE(macro_queue().empty());
  }
}

TEST_F(touch, BackKeyWithoutPauseShown) {
  set_touch_layout(1);  // pause (element 2) is shown in layouts 2 and 4 only
  play({{{{'k', 0, {}}}, 0}, {{}, 0}});
  set_touch_layout(4);
  play({{{{'k', 0, {}}}, 0x8}});
}

TEST_F(touch, DpadRecordKeptFirst) {
  // Jump goes down first, yet the d-pad's record is expected at index 0.
  run({{'d', 1, centre(3)}, {'d', 2, dpad(0, 100)}});
  ASSERT_EQ(touch_points().size(), 2u);
  EXPECT_EQ(touch_points()[0].element, 0);
  const point p = dpad(0, 100);
  EXPECT_EQ(touch_points()[0].x, p.x);
  EXPECT_EQ(touch_points()[0].y, p.y);
  // 0x10 for pressed plus 4 for down.
  EXPECT_EQ(touch_points()[0].state, 0x14);
  // A button whose state changes on a motion goes to the end.
  run({{'d', 3, centre(5)}, {'m', 1, nowhere()}});
  EXPECT_EQ(touch_points()[0].element, 0);
  EXPECT_EQ(touch_points()[1].element, 5);
  EXPECT_EQ(touch_points()[2].element, 3);
  EXPECT_EQ(touch_points()[2].state, 0);
}

TEST_F(touch, BackdashOfTheOtherCharacters) {
  for (i32 who : {1, 2}) {
    SCOPED_TRACE(who);
    guest_write32(game_addr(game::character), static_cast<u32>(who));
    const point b = centre(7);
    // These characters get two steps, down and then down with jump. The second step comes even
    // when the finger lifts in that frame.
    play({{{{'d', 1, b}}, 0x40}, {{{'u', 1, b}}, 0x4040}, {{}, 0}});
    // A held finger keeps the second step going, up to and including the frame of its release.
    play({{{{'d', 1, b}}, 0x40}, {{}, 0x4040}, {{}, 0x4040}, {{{'u', 1, b}}, 0x4040}, {{}, 0}});
  }
}

class touch_forms : public touch {
 protected:
  void SetUp() override {
    touch::SetUp();
    for (u32 relic : {0u, 4u, 7u}) guest_write8(game_addr(game::player_record) + relic, 2);
  }
  static void tap(point p) { run({{'d', 9, p}, {'u', 9, p}}); }
};

TEST_F(touch_forms, SecondTapTakesBackAHeldHaze) {
  guest_write8(game_addr(game::player_record) + 8, 2);  // relic 8 holds the haze step
  set_active_form(1);
  const point f = centre(8);
  // The step stays in the pad word after the finger has gone, until the second tap removes it from
  // the queue in its own frame.
  play({{{{'d', 1, f}, {'u', 1, f}}, 0x300}, {{}, 0x300}, {{}, 0x300}});
  ASSERT_EQ(macro_queue().size(), 1u);
  EXPECT_STREQ(macro_queue()[0].name, "FORM-haze");
  play({{{{'d', 1, f}, {'u', 1, f}}, 0}, {{}, 0}});
  EXPECT_TRUE(macro_queue().empty());
}

TEST_F(touch_forms, FormStepWaitsAtMostTwelveFrames) {
  guest_write16(game_addr(game::player_state), 0);  // crow needs state 5
  // The countdown is read before the tap instead of assuming 12, so the expected length follows
  // its starting value. With n = 12 the tap's own frame and 11 loop passes give 0x200, and the
  // next frame gives 0.
  const i32 n = form_countdown();
  tap(centre(8));
  EXPECT_EQ(get_pad_state(), 0x200u);
  for (i32 i = 1; i < n; ++i) EXPECT_EQ(run({}), 0x200u) << i;
  EXPECT_EQ(run({}), 0u);
  EXPECT_EQ(form_countdown(), 12);
  // In a state that allows it the step goes at once.
  guest_write16(game_addr(game::player_state), 5);
  tap(centre(8));
  EXPECT_EQ(get_pad_state(), 0x200u);
  EXPECT_EQ(run({}), 0u);
}

TEST_F(touch_forms, NoFormWhenBlocked) {
  struct row {
    const char* name;
    u32 block;
    u16 state;
  };
  // The first row uses state 5, which the crow accepts, so the block word alone must stop it.
  // Unlike state 0 above, which makes the step wait, these rows must queue nothing.
  const row rows[] = {{"guest block word", 1, 5}, {"player state 14", 0, 14}, {"player state 33", 0, 33}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    guest_write32(game_addr(game::player_block), r.block);
    guest_write16(game_addr(game::player_state), r.state);
    tap(centre(8));
    EXPECT_EQ(get_pad_state(), 0u);
    EXPECT_TRUE(macro_queue().empty());
  }
}

TEST_F(touch_forms, LongPressChoosesAForm) {
  guest_write16(game_addr(game::player_state), 24);  // hound's state
  const point f = centre(8);
  run({{'d', 1, f}});
  // The down frame and 21 idle ones make 22 passes, still a short press; the next pass sets 0x40.
  idle(21);
  EXPECT_EQ(touch_element_state(8) & 0x40, 0);
  idle(1);
  EXPECT_EQ(touch_element_state(8), 0x80 | 3 | 0x40);  // lit current form, long press
  const point hound = centre(8, 0x42);
  run({{'m', 1, hound}});
  // 0x40 for the long press plus 2 for the slot under the finger; the lit bit 0x80 is gone.
  EXPECT_EQ(touch_points()[0].state, 66);
  EXPECT_EQ(run({{'u', 1, hound}}), 0x100u);
  EXPECT_EQ(get_active_form(), 2);
  EXPECT_EQ(run({}), 0u);
}

TEST_F(touch_forms, ResetWithAFingerDownGivesNoInstantLongPress) {
  const point f = centre(8);
  // These passes give the finger a stamp well above the restarted count, so the count is still
  // below it during the five passes after the reset.
  idle(40);
  run({{'d', 1, f}});
  reset_touch_controls();  // the pass count goes back to 1 below the finger's stamps
  idle(5);
  EXPECT_EQ(touch_element_state(8) & 0x40, 0);
  // Together with the five before, 22 passes after the reset: the finger survives it and its press
  // is timed anew.
  idle(17);
  EXPECT_EQ(touch_element_state(8) & 0x40, 0x40);
}

class touch_spells : public touch {
 protected:
  void SetUp() override {
    touch::SetUp();
    const guest_addr p = game_addr(game::player_record);
    guest_write8(p + 30, 129);  // call wisp learned
    guest_write32(p + game::record_mp, 50);
    guest_write32(game::spell_table_pointer_other, 0x09000000u);
    // The state call wisp needs, so its step goes at once unless a test overwrites it.
    guest_write16(game_addr(game::player_state), 2);
  }
};

TEST_F(touch_spells, TapCastsTheActiveSpell) {
  const point s = centre(9);
  EXPECT_EQ(run({{'d', 1, s}, {'u', 1, s}}), 0x40u);
  // The request is a bit mask indexed by spell number, so spell 3 sets bit 3.
  EXPECT_EQ(spell_requests(), 1u << 3);
  EXPECT_EQ(pending_spell(), 3);
  EXPECT_EQ(run({}), 0u);
}

TEST_F(touch_spells, SpellStepWaitsAtMostSixFrames) {
  guest_write16(game_addr(game::player_state), 0);  // call wisp needs state 2
  const i32 n = spell_countdown();
  const point s = centre(9);
  EXPECT_EQ(run({{'d', 1, s}, {'u', 1, s}}), 0x40u);
  for (i32 i = 1; i < n; ++i) EXPECT_EQ(run({}), 0x40u) << i;
  EXPECT_EQ(run({}), 0u);
  // A step that runs out of time raises no request, and the countdown is back at its full value.
  EXPECT_EQ(spell_requests(), 0u);
  EXPECT_EQ(spell_countdown(), 6);
}

TEST_F(touch_spells, LongPressChoosesASpell) {
  const point s = centre(9);
  run({{'d', 1, s}});
  idle(22);
  EXPECT_EQ(touch_element_state(9) & 0x40, 0x40);
  const point third = centre(9, 0x43);  // slot 2: the spell after the next
  run({{'m', 1, third}, {'u', 1, third}});
  EXPECT_EQ(get_active_spell(0), 5);
  // Choosing a spell queues no cast, whereas choosing a form above sends its step on release.
  EXPECT_TRUE(macro_queue().empty());
}

TEST_F(touch_spells, SubweaponWithUpHeld) {
  const guest_addr p = game_addr(game::player_record);
  guest_write32(p + game::record_sub_weapon, 2);
  guest_write32(p + game::record_hearts, 5);
  // Entry 2 of a table of 20-byte records; the halfword at offset 2 is set to 3. Five hearts cover
  // that and give state 2, two hearts do not and give state 1.
  guest_write16(game_addr(game::sub_weapons_main) + 2 * 20 + 2, 3);
  run({{'d', 1, dpad(-60, -100)}, {'d', 2, centre(6)}});
  EXPECT_EQ(subweapon_combo_state(true, false), 2);
  guest_write32(p + game::record_hearts, 2);
  EXPECT_EQ(subweapon_combo_state(true, false), 1);
  EXPECT_TRUE(attack_touch_active(true, false));
  EXPECT_FALSE(attack_touch_active(false, true));
  // Finger 2 stays on the arm, so the direction alone makes the difference. Up-left counted as up
  // before.
  run({{'m', 1, dpad(0, 100)}});  // down: no sub-weapon
  EXPECT_EQ(subweapon_combo_state(true, false), 0);
}

}  // namespace
