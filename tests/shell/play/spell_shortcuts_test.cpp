// Spell shortcuts: availability over the guest's words, requests, and the
// hooks that cast.
#include <gtest/gtest.h>

#include <string>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/hle/hooks.h"
#include "shell/controls/touch_controls.h"
#include "shell/play/spell_shortcuts.h"
#include "shell/player.h"
#include "support/stdout_capture.h"

namespace {

// Checks which spells can be cast, when a cast may be requested and what the hooks do with a
// request, once per edition. The tests write guest words such as character, form, MP, flags and
// learned codes, then ask the shell code what follows from them. An accepted request sets a bit in
// a shared mask; the matching hook, called directly here, takes that bit, writes a command word
// and adds pad bits. The edition has to be chosen before an address is looked up, and the request
// mask, macro queue and touch layout are reset before each test.
class spells : public testing::TestWithParam<u8> {
 protected:
  void SetUp() override {
    is_jp_edition = GetParam();
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    for (edition_addr a : {game::game_state, game::game_mode, game::character, game::form, game::player_block,
                           game::player_state, game::player_flags, game::active_familiar, game::command_pad,
                           game::command_pad_glide})
      guest_write32(game_addr(a), 0);
    // Zeroes bytes 0 to 0x2A3 of the player record, which include the relic bytes and the learned
    // codes from byte 30 on, so a test starts with nothing owned.
    for (u32 i = 0; i < 0x2A4; i += 4) guest_write32(player() + i, 0);
    guest_write32(game_addr(game::game_state), 2);
    // Outside the Japanese edition the cost table is found through this pointer word, so it is
    // aimed at the address where set_cost writes.
    guest_write32(game::spell_table_pointer_other, 0x09000000u);
    macro_queue().clear();
    note_macro_kinds();
    reset_spell_requests();
    // Layout 4 is normal play, the layout in which request_spell accepts a request.
    set_touch_layout(4);
  }
  void TearDown() override {
    macro_queue().clear();
    note_macro_kinds();
    is_jp_edition = 0;
  }
  static guest_addr player() { return game_addr(game::player_record); }
  // Table entries are 28 bytes long with the MP cost in byte 12, so the cost of entry 4 is at
  // offset 28 * 4 + 12 = 124. The Japanese table has a fixed address.
  static void set_cost(i32 entry, u8 cost) {
    const guest_addr table = is_jp_edition ? game::spell_table_jp : 0x09000000u;
    guest_write8(table + 28u * static_cast<u32>(entry) + 12, cost);
  }
};

// A learned code is 128 plus the spell's table entry: code 129 for spell 3 goes with entry 1, 132
// for spell 7 with entry 4 and 135 for spell 5 with entry 7. Those three entries all cost 5, so 5
// MP is just enough and 4 is refused.
TEST_P(spells, Usable) {
  struct row {
    const char* name;
    i32 character, spell;
    u8 learned;  // code put in byte 30 (0: none)
    i32 mp;
    u16 flags = 0;
    bool queued = false;
    i32 form = 0, familiar = 0;
    bool relic6 = false;
    bool usable;
  };
  const row rows[] = {
      {"known with MP enough", 0, 3, 129, 10, 0, false, 0, 0, false, true},
      {"not learned", 0, 3, 0, 10, 0, false, 0, 0, false, false},
      {"another spell's code", 0, 3, 128, 10, 0, false, 0, 0, false, false},
      {"MP short by one", 0, 3, 129, 4, 0, false, 0, 0, false, false},
      {"MP exactly the cost", 0, 3, 129, 5, 0, false, 0, 0, false, true},
      {"a flag bit skips the MP test", 0, 3, 129, 0, 0x40, false, 0, 0, false, true},
      {"flag bit 0x4000 too", 0, 3, 129, 0, 0x4000, false, 0, 0, false, true},
      {"an unrelated flag bit does not", 0, 3, 129, 0, 0x1, false, 0, 0, false, false},
      {"a queued spell macro skips the MP test", 0, 3, 129, 0, 0, true, 0, 0, false, true},
      {"blade twins needs familiar 5", 0, 5, 135, 10, 0, false, 0, 0, false, false},
      {"blade twins with familiar 5", 0, 5, 135, 10, 0, false, 0, 5, false, true},
      {"beast rush needs relic 6", 0, 7, 132, 10, 0, false, 2, 0, false, false},
      {"beast rush with relic 6", 0, 7, 132, 10, 0, false, 2, 0, true, true},
      {"beast rush's cost only as hound", 0, 7, 132, 0, 0, false, 0, 0, true, true},
      {"spell 9 is not the main character's", 0, 9, 0, 10, 0, false, 0, 0, false, false},
      {"the second character: every spell known", 1, 9, 0, 0, 0, false, 0, 0, false, true},
      {"the second character: no MP test", 1, 3, 0, 0, 0, false, 0, 0, false, true},
      {"the third character casts nothing", 2, 3, 129, 10, 0, false, 0, 0, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    guest_write32(game_addr(game::character), static_cast<u32>(r.character));
    // Forms: 1 hound as form word 4, crow as 1.
    guest_write32(game_addr(game::form), r.form == 2 ? 4u : 0u);
    // Only this one code byte is filled, so a row knows at most one spell; 128 here does not make
    // spell 3 known, because that needs 129.
    guest_write8(player() + 30, r.learned);
    guest_write32(player() + game::record_mp, static_cast<u32>(r.mp));
    guest_write16(game_addr(game::player_flags), r.flags);
    guest_write32(game_addr(game::active_familiar), static_cast<u32>(r.familiar));
    // Relic 6 counts as on through bit 1, hence the value 2.
    guest_write8(player() + 6, r.relic6 ? 2 : 0);
    set_cost(1, 5);
    set_cost(4, 5);
    set_cost(7, 5);
    macro_queue().clear();
    if (r.queued) queue_macro("spell-quadwisp", {{0x40, nullptr}});
    // Runs after the queue has its final content for the row, also when it is empty, so a macro
    // queued by an earlier row does not keep the MP test switched off.
    note_macro_kinds();
    EXPECT_EQ(spell_usable(r.spell), r.usable);
  }
}

// The second character knows spell 9 and has no MP test, which leaves the touch layout as the one
// thing that decides between the rows.
TEST_P(spells, RequestOnlyInNormalPlay) {
  guest_write32(game_addr(game::character), 1);
  const std::pair<i32, bool> layouts[] = {{4, true}, {-1, false}, {1, false}, {5, false}, {8, false}};
  for (auto [layout, ok] : layouts) {
    reset_spell_requests();
    set_touch_layout(layout);
    EXPECT_EQ(request_spell(9), ok) << layout;
    // The mask holds one bit per spell number, so spell 9 gives 1 << 9 = 0x200. A refused request
    // leaves the mask at zero.
    EXPECT_EQ(spell_requests(), ok ? 1u << 9 : 0u);
  }
}

// Forms 1, 2 and 3 depend on relic bytes 7, 4 and 0. A relic is on when bit 1 is set: 2 and 3
// pass, 1 does not. Form numbers outside 1 to 3 and relic numbers outside the list answer false.
TEST_P(spells, FormsAndRelics) {
  guest_write32(game_addr(game::character), 0);
  guest_write8(player() + 7, 2);  // haze's relic
  guest_write8(player() + 4, 3);  // hound's, with another bit
  guest_write8(player() + 0, 1);  // crow's: bit 0 is not "on"
  EXPECT_TRUE(form_available(1));
  EXPECT_TRUE(form_available(2));
  EXPECT_FALSE(form_available(3));
  EXPECT_FALSE(form_available(0));
  EXPECT_FALSE(form_available(4));
  // Player state 32 blocks a change of form even with the relic on, while state 40 below lets it
  // through again.
  guest_write16(game_addr(game::player_state), 32);
  EXPECT_FALSE(form_available(1));
  EXPECT_TRUE(player_state_blocks_form());
  guest_write16(game_addr(game::player_state), 40);
  EXPECT_TRUE(form_available(1));
  EXPECT_FALSE(relic_active(18));
  EXPECT_FALSE(relic_active(-1));
  guest_write32(game_addr(game::character), 1);
  EXPECT_FALSE(form_available(1));
}

// What one hook must do: the overlay it is registered for, the word it puts at its command
// address, the bits it adds to the pad word and the exact line it prints. The glide column selects
// the second pad word.
struct hook_row {
  const char* name;
  i32 spell;
  game::spell_hook_addr addr;
  u32 command;
  u32 bits;
  bool glide;
  i32 overlay;
  const char* line;
};

const hook_row k_hook_rows[] = {
    {"shade drain", 1, game::spell_hook_shade_drain, 0x140005, 0x8000, false, 0, "cast shade-drain\n"},
    {"quad wisp", 2, game::spell_hook_quad_wisp, 0x140007, 0x8000, false, 0, "cast quad-wisp\n"},
    {"call wisp", 3, game::spell_hook_call_wisp, 0x140004, 0x8000, false, 0, "cast call-wisp\n"},
    {"life siphon", 4, game::spell_hook_life_siphon, 0x180007, 0x8000, false, 0, "cast life-siphon\n"},
    {"blade twins", 5, game::spell_hook_blade_twins, 0x140008, 0x8000, false, 0, "cast blade-twins\n"},
    {"ember burst", 6, game::spell_hook_ember_burst, 0x140004, 0x8000, false, 0, "cast ember-burst\n"},
    {"beast rush", 7, game::spell_hook_beast_rush, 0x100FF, 0xA000, false, 0, "cast beast-thrust\n"},
    {"glide strike", 8, game::spell_hook_glide_strike, 7, 0x4000, true, 0, "cast glide-strike\n"},
    {"ring dash", 9, game::spell_hook_ring_dash, 0x50003, 0x8000, false, 53, "cast ring-dash\n"},
};

// Returns the first registered hook at the address, or null if there is none, which the callers
// rule out with an assertion before using it.
const mips_hook* find_hook(guest_addr a) {
  for (const mips_hook& h : mips_cpu.hooks)
    if (h.address == a) return &h;
  return nullptr;
}

TEST_P(spells, HooksWriteOnlyWhenRequested) {
  install_spell_hooks();
  for (const hook_row& r : k_hook_rows) {
    SCOPED_TRACE(r.name);
    const mips_hook* h = find_hook(game_addr(r.addr.hook));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->overlay, r.overlay);
    const guest_addr command = game_addr(r.addr.command);
    const guest_addr pad = game_addr(r.glide ? game::command_pad_glide : game::command_pad);
    // Non-zero starting values make an unwanted write visible, and the 0x1 in the pad word later
    // shows that the hook keeps bits already set.
    guest_write32(command, 0x11);
    guest_write32(pad, 0x1);
    // Not requested: nothing written, nothing printed.
    test_output::stdout_capture printed;
    EXPECT_EQ(h->callback(), 0);
    EXPECT_EQ(printed.take(), "");
    EXPECT_EQ(guest_read32(command), 0x11u);
    EXPECT_EQ(guest_read32(pad), 0x1u);
    // Requested (by its bit): one cast, and the request is gone.
    reset_spell_requests();
    // Spell 9 is refused for the main character, so its row runs as the second one.
    guest_write32(game_addr(game::character), r.spell == 9 ? 1u : 0u);
    guest_write32(game_addr(game::player_flags), 0x40);  // usable without costs
    guest_write32(game_addr(game::active_familiar), 5);
    guest_write8(player() + 6, 2);
    // Puts the codes 128 to 135 in bytes 30 to 37, so every learned-code check passes. Familiar 5
    // and relic 6 above cover blade twins and beast rush.
    for (u32 b = 30; b <= 37; ++b) guest_write8(player() + b, static_cast<u8>(128 + b - 30));
    ASSERT_TRUE(request_spell(r.spell));
    test_output::stdout_capture requested;
    EXPECT_EQ(h->callback(), 0);
    EXPECT_EQ(requested.take(), r.line);
    EXPECT_EQ(guest_read32(command), r.command);
    // The bits are combined with the old word, not stored over it: for beast rush 0x1 | 0xA000 =
    // 0xA001.
    EXPECT_EQ(guest_read32(pad), 0x1u | r.bits);
    EXPECT_EQ(spell_requests(), 0u);
    // Another spell's request leaves this hook alone.
    ASSERT_TRUE(request_spell(r.spell == 1 ? 2 : 1) || r.spell == 9);
    guest_write32(command, 0x11);
    test_output::stdout_capture other_request;
    h->callback();
    EXPECT_EQ(other_request.take(), "");
    EXPECT_EQ(guest_read32(command), 0x11u);
    // Drops the other spell's request, which this hook did not take, so the next row's first call
    // again finds nothing requested.
    reset_spell_requests();
  }
}

// With 255 already in the command word the hook leaves command and pad as they are but still takes
// the request, so the cast is not held back for a later call.
TEST_P(spells, BladeTwinsAt255IsConsumedWithoutWriting) {
  install_spell_hooks();
  const mips_hook* h = find_hook(game_addr(game::spell_hook_blade_twins.hook));
  ASSERT_NE(h, nullptr);
  guest_write32(game_addr(game::character), 0);
  guest_write32(game_addr(game::player_flags), 0x40);
  guest_write32(game_addr(game::active_familiar), 5);
  guest_write8(player() + 30, 135);
  const guest_addr command = game_addr(game::spell_hook_blade_twins.command);
  guest_write16(command, 255);
  ASSERT_TRUE(request_spell(5));
  test_output::stdout_capture printed;
  h->callback();
  printed.take();
  EXPECT_EQ(guest_read32(command), 255u);
  EXPECT_EQ(guest_read32(game_addr(game::command_pad)), 0u);
  EXPECT_EQ(spell_requests(), 0u);
}

// The parameter becomes is_jp_edition in the set-up; the lambda gives each run a readable suffix
// in place of an index.
INSTANTIATE_TEST_SUITE_P(Editions, spells, testing::Values<u8>(0, 1),
                         [](const auto& info) { return info.param ? "Japanese" : "Other"; });

}  // namespace
