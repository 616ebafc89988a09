// The game-event hooks over guest memory: registers in, effect out; post
// calls 229 and 230; the skip-frames counter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/services/audio_calls.h"
#include "emu/services/play_hooks.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "shell/slot_seam.h"
#include "support/stdout_capture.h"

namespace {

// Calls the hooks as plain functions on zeroed guest memory, after setting the registers and words
// they read, then checks registers, memory and counters. Calls that leave the hooks land in stub
// host and music tables, and those of interest are logged in g_calls, so their order can be
// compared. The fixture tests run once per edition. The skip-frame counter and snapshot_requested
// outlive a test, so they are reset around it. Two plain tests at the end check stage and colour
// functions over whole ranges.
std::vector<std::string> g_calls;

void record_caption() { g_calls.push_back("caption_hide"); }
void record_popup() { g_calls.push_back("item_popup_hide"); }
void nothing() {}
void no_text(const char*) {}
int not_suspended() { return 0; }
// The table is filled by position, so the order counts: only the fourth and fifth entries record
// anything.
const play_host_service k_host = {nothing,      nothing, nothing,      record_caption,
                                  record_popup, no_text, not_suspended};

// The channel number becomes part of the logged text, so a call for channel 0 differs from one for
// channel 1.
i32 music_call(const char* what, i32 ch) {
  g_calls.push_back(std::string(what) + std::to_string(ch));
  return 0;
}
i32 pause_at3(i32 ch) { return music_call("PauseAT3 ", ch); }
i32 resume_at3(i32 ch) { return music_call("ResumeAT3 ", ch); }
// Built at compile time so that the static_assert below can stop the build when a field is left
// unset.
constexpr music_service music_with_pause() {
  music_service m{};
  m.PlayAT3 = [](i32, const char*, i32, u32, guest_addr, u32) { return 0; };
  m.StopAT3 = [](i32, i32) { return 0; };
  m.PauseAT3 = pause_at3;
  m.ResumeAT3 = resume_at3;
  m.GetStatusAT3 = [](i32) { return 0; };
  m.StopAllAT3 = [] {};
  m.CallbackPlayerAT3 = [] {};
  m.AT3_SetFinish = [](i32) {};
  m.AT3_SetClearAll = [] {};
  m.atrac3_set_volume = [](i32) {};
  return m;
}
constexpr music_service k_music = music_with_pause();
static_assert(every_field_set(k_music));

guest_addr a(edition_addr e) { return game_addr(e); }
constexpr guest_addr k_obj = 0x09000000u;
constexpr guest_addr k_linked = 0x09001000u;

// Each call with true takes one frame and the loop ends when none is left, so the counter is then
// 0.
void drain_skip_frames() {
  while (consume_skip_frame(true)) {
  }
}

class play_hooks : public testing::TestWithParam<u8> {
 protected:
  // The edition is chosen first, before the hooks go in and before a test looks up an address. The
  // tables in place are saved before the stubs replace them, so that TearDown can put them back.
  void SetUp() override {
    is_jp_edition = GetParam();
    install_play_hooks();
    saved_host = installed_play_host_service();
    saved_music = installed_music_service();
    set_play_host_service(&k_host);
    set_music_service(&k_music);
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    // Any word a test does not write therefore reads as 0, which the "nothing written" checks
    // depend on.
    std::memset(guest_span(guest_ram_start, guest_ram_size), 0, guest_ram_size);
    mips_set_reg(MIPS_SP, guest_ram_end - 0x100);
    g_calls.clear();
    snapshot_requested = 0;
    drain_skip_frames();
  }
  void TearDown() override {
    set_play_host_service(saved_host);
    set_music_service(saved_music);
    drain_skip_frames();
    is_jp_edition = 0;
  }
  // Records are 56 bytes apart, so entity(3) starts 168 bytes into the table.
  static guest_addr entity(u32 i) { return a(game::entity_table) + 56 * i; }
  const play_host_service* saved_host = nullptr;
  const music_service* saved_music = nullptr;
};

TEST_P(play_hooks, ReturnsAndRegisters) {
  struct reg_case {
    const char* name;
    int (*hook)();
    int result;
    bool pc_to_ra;
    i32 reg;  // a register set to -1, or -1 for none
    bool v0_zero;
  };
  const reg_case cases[] = {
      {"return zero", hook_return_zero, 1, true, -1, true},
      {"skip routine", hook_skip_routine, 1, true, -1, false},
      {"skip routine 2", hook_skip_routine2, 1, true, -1, false},
      {"s1 := -1", hook_set_s1_minus1, 0, false, 17, false},
      {"s0 := -1", hook_set_s0_minus1, 0, false, 16, false},
  };
  for (const reg_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every register gets a distinct value, so an unwanted change shows. A result of 1 goes with
    // PC moved to RA, which skips the guest routine; a result of 0 leaves PC where it was.
    mips_set_reg(MIPS_PC, 0x09100000u);
    mips_set_reg(MIPS_RA, 0x09100400u);
    mips_set_reg(MIPS_V0, 77);
    mips_set_reg(16, 5);
    mips_set_reg(17, 6);
    EXPECT_EQ(c.hook(), c.result);
    EXPECT_EQ(mips_get_reg(MIPS_PC), c.pc_to_ra ? 0x09100400u : 0x09100000u);
    EXPECT_EQ(mips_get_reg(MIPS_V0), c.v0_zero ? 0u : 77u);
    EXPECT_EQ(mips_get_reg(16), c.reg == 16 ? 0xFFFFFFFFu : 5u);
    EXPECT_EQ(mips_get_reg(17), c.reg == 17 ? 0xFFFFFFFFu : 6u);
  }
}

TEST_P(play_hooks, PaletteShiftOncePerStateChange) {
  const guest_addr obj = a(game::player_object);
  // The word at +100 is the index of the entity record to shift, here 3; that record's first word
  // points to the linked one.
  guest_write32(obj + 100, 3);
  const guest_addr e = entity(3);
  guest_write32(e, k_linked);
  for (guest_addr r : {e, k_linked}) {
    guest_write8(r + 41, 10);
    // 254 and 0xFFFE make the shift wrap: 254 + 3 gives 1 in a byte, and 0xFFFE + 3 gives 1 in a
    // halfword.
    guest_write8(r + 53, 254);
    guest_write16(r + 38, 100);
    guest_write16(r + 50, 0xFFFE);
  }
  auto expect_shifts = [&](guest_addr r, int n) {
    EXPECT_EQ(guest_read8(r + 41), static_cast<u8>(10 + 3 * n));
    EXPECT_EQ(guest_read8(r + 53), static_cast<u8>(254 + 3 * n));
    EXPECT_EQ(guest_read16(r + 38), static_cast<u16>(100 + 3 * n));
    EXPECT_EQ(guest_read16(r + 50), static_cast<u16>(0xFFFE + 3 * n));
  };
  // State 2 shifts nothing. Only a change into state 1 does, so the state has to leave 1 before a
  // second shift can happen.
  guest_write16(obj + 44, 2);
  EXPECT_EQ(hook_player_palette_shift(), 0);
  expect_shifts(e, 0);
  guest_write16(obj + 44, 1);
  hook_player_palette_shift();
  hook_player_palette_shift();  // same state: nothing more
  expect_shifts(e, 1);
  expect_shifts(k_linked, 1);
  guest_write16(obj + 44, 0);
  hook_player_palette_shift();
  guest_write16(obj + 44, 1);
  hook_player_palette_shift();
  expect_shifts(e, 2);
  expect_shifts(k_linked, 2);

  // A zero or stray linked pointer, or an index outside the table: that
  // step is skipped.
  for (u32 linked : {0u, 0x12345678u, guest_ram_end - 8}) {
    // The last pointer lies inside RAM, but fields as far as +53 would run past its end. Three
    // rounds take e from 2 shifts to 5, while k_linked stays at 2.
    guest_write32(e, linked);
    guest_write16(obj + 44, 0);
    hook_player_palette_shift();
    guest_write16(obj + 44, 1);
    hook_player_palette_shift();
  }
  expect_shifts(e, 5);
  expect_shifts(k_linked, 2);
  for (i32 index : {-1, 1280, 0x7FFFFFFF}) {
    guest_write32(obj + 100, static_cast<u32>(index));
    guest_write16(obj + 44, 0);
    hook_player_palette_shift();
    guest_write16(obj + 44, 1);
    hook_player_palette_shift();
  }
  expect_shifts(e, 5);
  // The hook remembers the last state between calls, so the test leaves it at 0 for whichever run
  // comes next.
  guest_write16(obj + 44, 0);
  hook_player_palette_shift();
}

TEST_P(play_hooks, PostFilterMan) {
  const guest_addr obj = a(game::player_object);
  // The word at +476 picks the entity whose halfwords at +24 and +48 become 256.
  guest_write32(obj + 476, 7);
  post_filter_man();
  EXPECT_EQ(guest_read16(entity(7) + 24), 256u);
  EXPECT_EQ(guest_read16(entity(7) + 48), 256u);
  for (i32 index : {-7, 1280, 100000}) {
    guest_write32(obj + 476, static_cast<u32>(index));
    post_filter_man();  // nothing outside the table
  }
  // Memory began as zeros, so a bad index that was clamped to 0 would show up here.
  EXPECT_EQ(guest_read16(entity(0) + 24), 0u);

  // The hook adds the post call only while the flag is 0.
  mips_set_reg(MIPS_RA, 0x09100400u);
  guest_write16(a(game::post_filter_flag), 1);
  EXPECT_EQ(hook_add_post_filter_man(), 0);
  EXPECT_EQ(mips_get_reg(MIPS_RA), 0x09100400u);
  guest_write16(a(game::post_filter_flag), 0);
  EXPECT_EQ(hook_add_post_filter_man(), 0);
  // RA now points to a stub, so the guest routine returns through it; the word at +16 keeps the
  // real return address.
  const guest_addr stub = mips_get_reg(MIPS_RA);
  EXPECT_NE(stub, 0x09100400u);
  EXPECT_EQ(guest_read32(stub + 16), 0x09100400u);  // the caller's RA, put back by the stub
}

TEST_P(play_hooks, PostGameAsksForASnapshot) {
  struct post_case {
    const char* name;
    i32 entry_step;  // the menu step when hook 13 passed
    i32 step_now;
    i32 stage;
    bool hidden;
    bool snapshot;
  };
  // The popups are hidden when the step went from 0 or 3 to 1. A snapshot is asked for in the same
  // cases, except from 0 on stages 36 to 52; coming from 3, stage 40 still gets one.
  const post_case cases[] = {
      {"from 3, on a boss stage", 3, 1, 40, true, true},
      {"from 0, on a boss stage", 0, 1, 40, true, false},
      {"from 0, on the last boss stage", 0, 1, 52, true, false},
      {"from 0, on a plain stage", 0, 1, 35, true, true},
      {"from 0, no stage", 0, 1, -1, true, true},
      {"from another step", 5, 1, 10, false, false},
      {"not at step 1 now", 3, 2, 10, false, false},
  };
  for (const post_case& c : cases) {
    SCOPED_TRACE(c.name);
    g_calls.clear();
    snapshot_requested = 0;
    test_set_slot_overlay(2, c.stage);
    guest_write32(a(game::menu_step), static_cast<u32>(c.entry_step));
    // This call has to see the entry step, because the same guest word is overwritten before
    // post_game() runs.
    EXPECT_EQ(hook_add_post_game(), 0);
    guest_write32(a(game::menu_step), static_cast<u32>(c.step_now));
    post_game();
    EXPECT_EQ(g_calls, c.hidden ? (std::vector<std::string>{"caption_hide", "item_popup_hide"})
                                : std::vector<std::string>{});
    EXPECT_EQ(snapshot_requested, c.snapshot ? 1 : 0);
  }
  // The stage slot is not part of guest memory, so it is emptied by hand.
  test_set_slot_overlay(2, -1);
}

TEST_P(play_hooks, PauseStateByMenuRequest) {
  struct pause_case {
    const char* name;
    i32 request;
    i32 request_after;
    i32 skip_frames;
    std::vector<std::string> music;
  };
  // A pause request of 1 is rewritten to 98, while 100 and 16 stay as they are.
  const pause_case cases[] = {
      {"resume", 100, 100, 5, {"ResumeAT3 0", "ResumeAT3 1"}},
      {"pause", 1, 98, 15, {"PauseAT3 0", "PauseAT3 1"}},
      {"other", 16, 16, 0, {}},
  };
  for (const pause_case& c : cases) {
    SCOPED_TRACE(c.name);
    g_calls.clear();
    drain_skip_frames();
    guest_write32(a(game::menu_request), static_cast<u32>(c.request));
    EXPECT_EQ(hook_pause_state(), 0);
    EXPECT_EQ(static_cast<i32>(guest_read32(a(game::menu_request))), c.request_after);
    EXPECT_EQ(g_calls, c.music);
    // Emptying the counter is also how its value is read.
    i32 n = 0;
    while (consume_skip_frame(true)) ++n;
    EXPECT_EQ(n, c.skip_frames);
  }
}

TEST_P(play_hooks, TouchLayoutAndSavedShortcuts) {
  set_touch_layout(0);
  mips_set_reg(MIPS_A0, k_obj);
  // The halfword at +44 decides: 5 leaves the layout at 0, and 4 further down sets it to 1.
  guest_write16(k_obj + 44, 5);
  EXPECT_EQ(hook_touch_layout_object(), 0);
  EXPECT_EQ(get_touch_layout(false), 0);
  // Neither address can be read as an object, so the hook must return 0 and leave the layout
  // alone.
  for (guest_addr stray : {0u, 0x00001234u}) {
    mips_set_reg(MIPS_A0, stray);
    EXPECT_EQ(hook_touch_layout_object(), 0);
    EXPECT_EQ(get_touch_layout(false), 0);
  }
  mips_set_reg(MIPS_A0, k_obj);
  guest_write16(k_obj + 44, 4);
  hook_touch_layout_object();
  EXPECT_EQ(get_touch_layout(false), 1);

  // These differ from the saved values 2 and 6, so a null object that changes nothing can be told
  // from a real restore.
  set_active_form(1);
  set_active_spell(3);
  guest_write32(k_obj + 4564, 2);
  guest_write32(k_obj + 4568, 6);
  mips_set_reg(MIPS_A0, 0);
  EXPECT_EQ(hook_apply_saved_shortcuts(), 0);
  EXPECT_EQ(get_active_form(), 1);
  mips_set_reg(MIPS_A0, k_obj);
  EXPECT_EQ(hook_apply_saved_shortcuts(), 0);
  EXPECT_EQ(get_active_form(), 2);
  EXPECT_EQ(get_active_spell(0), 6);
}

TEST_P(play_hooks, FrameHookClockAndSkipFrames) {
  // As a signed word this is -1; in game state 2 the hook prints the warning and puts the clock
  // back to 0.
  guest_write32(a(game::time_attack_clock), 0xFFFFFFFFu);
  guest_write32(a(game::game_state), 2);
  test_output::stdout_capture printed;
  EXPECT_EQ(game_frame_hook(), 0);
  EXPECT_EQ(printed.take(), "WARNING: Time-attack clock stuck!\n");
  EXPECT_EQ(guest_read32(a(game::time_attack_clock)), 0u);

  request_skip_frames(3);
  // Requests keep the larger count and do not add up: 3 then 2 leaves 3, not 5.
  request_skip_frames(2);  // never lowers
  EXPECT_TRUE(consume_skip_frame(false));
  EXPECT_TRUE(consume_skip_frame(false));  // not taken
  i32 n = 0;
  while (consume_skip_frame(true)) ++n;
  EXPECT_EQ(n, 3);
  // A negative request leaves the empty counter empty.
  request_skip_frames(-4);
  EXPECT_FALSE(consume_skip_frame(true));
}

TEST(play_stages, NoSnapshotStagesAre36To52) {
  // The range crosses both edges: 35 and 53 are outside, 36 and 52 inside, and -1 stands for no
  // stage.
  for (i32 s = -1; s < 60; ++s) EXPECT_EQ(no_snapshot_stage(s), s >= 36 && s <= 52) << s;
}

TEST(play_colours, ColourBlockRows) {
  for (u32 row = 0; row < 64; ++row) {
    // Three bands of 13, 13 and 12 rows hold colours in every column; the other 26 rows must be
    // zero throughout.
    const bool used = (row >= 2 && row <= 14) || (row >= 17 && row <= 29) || (row >= 33 && row <= 44);
    for (u32 col = 0; col < 64; ++col) ASSERT_EQ(new_game_colour(row, col) != 0, used) << row << "," << col;
  }
}

// The parameter is copied into is_jp_edition, so 1 runs the tests as "jp" and 0 as "other".
INSTANTIATE_TEST_SUITE_P(editions, play_hooks, testing::Values(u8{0}, u8{1}),
                         [](const auto& info) { return info.param ? "jp" : "other"; });

}  // namespace
