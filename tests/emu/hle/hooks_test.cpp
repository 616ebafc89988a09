// Native hooks: BREAK words, overlay gating, callbacks, removal, listing.
#include "emu/hle/hooks.h"
#include "emu/cpu_fixture.h"
#include "support/stdout_capture.h"

void standin_set_slot_overlay(u32 slot, i32 overlay);  // tests/emu/hle/overlay_test_seam.cpp

namespace {

// Slot 2 of the other edition starts at 0x09237680.
constexpr guest_addr k_slot2 = 0x09237700u;

struct hooks_fixture : ::testing::Test {
  void SetUp() override {
    fresh_cpu();
    for (u32 s = 1; s <= 6; ++s) standin_set_slot_overlay(s, -1);
  }
  void TearDown() override {
    for (u32 s = 1; s <= 6; ++s) standin_set_slot_overlay(s, -1);
  }
};

int g_calls = 0;
int observe() {
  ++g_calls;
  return 0;
}

using Hooks = hooks_fixture;

TEST_F(Hooks, BreakWordsCarryTheHookIndex) {
  guest_write32(k_code_base, 0x24020001u);
  guest_write32(k_code_base + 4, 0x24020002u);
  EXPECT_EQ(mips_add_hook(k_code_base, observe, -1), 1u);
  EXPECT_EQ(mips_add_hook(k_code_base + 4, observe, -1), 2u);
  EXPECT_EQ(guest_read32(k_code_base), 0x0000004Du);
  EXPECT_EQ(guest_read32(k_code_base + 4), 0x0000008Du);
  ASSERT_EQ(mips_cpu.hooks.size(), 2u);
  EXPECT_EQ(mips_cpu.hooks[0].saved_word, 0x24020001u);
}

TEST_F(Hooks, OverlayGatedHookIsWrittenOnlyWhileItsOverlayIsLoaded) {
  guest_write32(k_slot2, 0x11111111u);
  standin_set_slot_overlay(2, 55);
  mips_add_hook(k_slot2, observe, 53);
  EXPECT_EQ(guest_read32(k_slot2), 0x11111111u);
  std::vector<hook_word> list;
  mips_list_hooks(0, list);
  EXPECT_TRUE(list.empty());
  mips_list_hooks(1, list);
  EXPECT_TRUE(list.empty());  // its overlay is not the slot's

  // Overlay 53 arrives: its code is there, the loader reinstalls.
  standin_set_slot_overlay(2, 53);
  guest_write32(k_slot2, 0x22222222u);
  mips_reinstall_hooks(k_slot2 & ~0xFFFu, 0x1000);
  EXPECT_EQ(guest_read32(k_slot2), 0x0000004Du);
  mips_list_hooks(0, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].address, k_slot2);
  EXPECT_EQ(list[0].saved_word, 0x22222222u);

  // Overlay 55 again: the hook is no longer written, and no longer listed
  // as written even though it still holds a saved word.
  standin_set_slot_overlay(2, 55);
  guest_write32(k_slot2, 0x33333333u);
  mips_reinstall_hooks(k_slot2 & ~0xFFFu, 0x1000);
  EXPECT_EQ(guest_read32(k_slot2), 0x33333333u);
  mips_list_hooks(0, list);
  EXPECT_TRUE(list.empty());
}

TEST_F(Hooks, TwoHooksForDifferentOverlaysOnlyTheLoadedOneIsWritten) {
  guest_write32(k_slot2, 0x11111111u);
  standin_set_slot_overlay(2, 5);
  mips_add_hook(k_slot2, observe, 4);
  mips_add_hook(k_slot2, observe, 5);
  EXPECT_EQ(mips_cpu.hooks.size(), 2u);
  EXPECT_EQ(guest_read32(k_slot2), hook_break_word(2));
}

TEST_F(Hooks, DuplicateAndConflictingHooksAreRefused) {
  guest_write32(k_code_base, 0x24020001u);
  test_output::stdout_capture printed;
  mips_add_hook(k_code_base, observe, -1);
  EXPECT_EQ(mips_add_hook(k_code_base, observe, -1), 0u);
  std::string out = printed.take();
  EXPECT_EQ(out, "skipping hook...\n");

  // A second live hook at a written address would save a BREAK word.
  guest_write32(k_slot2, 0x11111111u);
  standin_set_slot_overlay(2, 7);
  mips_add_hook(k_slot2, observe, -1);
  test_output::stdout_capture conflict;
  EXPECT_EQ(mips_add_hook(k_slot2, observe, 7), 0u);
  out = conflict.take();
  EXPECT_EQ(out.rfind("WARNING: ", 0), 0u) << out;
  EXPECT_EQ(mips_cpu.hooks.size(), 2u);
  mips_remove_hook(k_slot2, -1);
  EXPECT_EQ(guest_read32(k_slot2), 0x11111111u);
}

TEST_F(Hooks, HooksOutsideRamOrInNoSlotAreNeverWritten) {
  const u32 before = guest_read32(0x00010000u);
  mips_add_hook(0x00010000u, observe, -1);  // scratchpad
  mips_add_hook(0, observe, 9);             // address 0, slot 0
  mips_add_hook(0x08A00000u, observe, 0);   // below slot 1 with an overlay
  mips_add_hook(0x08A00002u, observe, -1);  // not a word
  EXPECT_EQ(guest_read32(0x00010000u), before);
  EXPECT_EQ(guest_read32(0x08A00000u), 0x0000000Du);
  std::vector<hook_word> list;
  mips_list_hooks(0, list);
  EXPECT_TRUE(list.empty());
  mips_list_hooks(1, list);  // slot 0 holds no overlay: the two of overlay -1
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].address, 0x00010000u);
  EXPECT_EQ(list[1].address, 0x08A00002u);
  mips_reinstall_hooks(0, 0xFFFFFFFFu);
  EXPECT_EQ(guest_read32(0x08A00000u), 0x0000000Du);
}

// Which list a hook is in: the written ones (any overlay, -1 included: the
// snapshot puts their words back), or, not written, those whose overlay is
// the one their slot holds.
TEST_F(Hooks, ListingFollowsTheSlotsOverlay) {
  struct row {
    const char* name;
    void (*setup)();  // adds one hook at k_slot2
    bool written, waiting;
  };
  const row rows[] = {
      {"overlay -1, slot empty: written", [] { mips_add_hook(k_slot2, observe, -1); }, true, false},
      {"overlay -1 in a slot that holds 7: written",
       [] {
         standin_set_slot_overlay(2, 7);
         mips_add_hook(k_slot2, observe, -1);
       },
       true, false},
      {"overlay 7 loaded: written",
       [] {
         standin_set_slot_overlay(2, 7);
         mips_add_hook(k_slot2, observe, 7);
       },
       true, false},
      {"overlay 53 while the slot holds 55",
       [] {
         standin_set_slot_overlay(2, 55);
         mips_add_hook(k_slot2, observe, 53);
       },
       false, false},
      {"overlay 53, slot empty", [] { mips_add_hook(k_slot2, observe, 53); }, false, false},
      {"overlay 53 just loaded, not reinstalled yet",
       [] {
         mips_add_hook(k_slot2, observe, 53);
         standin_set_slot_overlay(2, 53);
       },
       false, true},
      {"overlay -1 overwritten by overlay 7's code",
       [] {
         mips_add_hook(k_slot2, observe, -1);
         standin_set_slot_overlay(2, 7);
         guest_write32(k_slot2, 0x22222222u);
       },
       false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh_cpu();
    for (u32 s = 1; s <= 6; ++s) standin_set_slot_overlay(s, -1);
    guest_write32(k_slot2, 0x11111111u);
    r.setup();
    ASSERT_EQ(mips_cpu.hooks.size(), 1u);
    std::vector<hook_word> written, waiting;
    mips_list_hooks(0, written);
    mips_list_hooks(1, waiting);
    EXPECT_EQ(written.size(), r.written ? 1u : 0u);
    EXPECT_EQ(waiting.size(), r.waiting ? 1u : 0u);
    if (r.written) {
      EXPECT_EQ(written[0].saved_word, 0x11111111u);
    }
  }
}

TEST_F(Hooks, ObservingCallbackLeavesTheSameStateAsNoHook) {
  const std::vector<std::string> code = {"addiu r2, r0, 1", "addiu r2, r2, 10", "sll r3, r2, 2",
                                         "sw r3, 0(r29)",   "jr r31",           "noop"};
  assemble_snippet(code);
  mips_set_reg(MIPS_SP, 0x09200000u);
  mips_call(k_code_base);
  cpu_context plain;
  mips_save_context(plain);
  const u32 stored = guest_read32(0x09200000u);

  fresh_cpu();
  assemble_snippet(code);
  mips_set_reg(MIPS_SP, 0x09200000u);
  mips_add_hook(k_code_base + 8, observe, -1);
  g_calls = 0;
  mips_call(k_code_base);
  EXPECT_EQ(g_calls, 1);
  cpu_context hooked;
  mips_save_context(hooked);
  EXPECT_EQ(std::memcmp(plain.gpr, hooked.gpr, sizeof plain.gpr), 0);
  EXPECT_EQ(plain.hi, hooked.hi);
  EXPECT_EQ(plain.lo, hooked.lo);
  // (pc is not compared: it records the last SYSCALL or hook site.)
  EXPECT_EQ(guest_read32(0x09200000u), stored);

  mips_remove_hook(k_code_base + 8, -1);
  EXPECT_EQ(guest_read32(k_code_base + 8), 0x00021880u);  // sll r3, r2, 2
  EXPECT_TRUE(mips_cpu.hooks.empty());
  mips_remove_hook(k_code_base + 8, -1);  // unknown: no change
}

TEST_F(Hooks, BreakOfARemovedHookEndsTheRunWithAnError) {
  guest_write32(k_code_base, 0x03E00008u);  // jr r31
  guest_write32(k_code_base + 4, 0);
  mips_add_hook(k_code_base, observe, -1);
  // The word stays a BREAK of a hook that is gone.
  mips_cpu.hooks.clear();
  test_output::stdout_capture printed;
  mips_call(k_code_base);
  std::string out = printed.take();
  EXPECT_TRUE(mips_faulted());
  EXPECT_EQ(out.rfind("ERROR: ", 0), 0u) << out;
}

}  // namespace
