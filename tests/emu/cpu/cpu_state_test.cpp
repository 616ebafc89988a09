// CPU record: reset, register access, contexts, the guest stack, pointers.
#include <cstring>

#include "emu/cpu_fixture.h"

namespace {

// Checks the guest CPU record and guest memory through the accessors that tests and emulator
// share. The CPU and the RAM are one global state, so each test first puts it into a known
// condition, with fresh_cpu or a direct mips_reset, then writes through one accessor and reads
// back through another or from mips_cpu itself. Expected values are literal guest addresses: RAM
// runs from 0x08900000 up to, not including, 0x09300000, and the scratchpad holds 0x4000 bytes
// from 0x00010000.
TEST(Reset, StateAfterReset) {
  // Stale values go in first, so the zeros read below can only come from the reset.
  mips_cpu.gpr[5] = 1;
  mips_cpu.fpr[3] = 2;
  mips_cpu.pad_state = 0x10;
  fresh_cpu();
  for (u32 i = 0; i < MIPS_REG_COUNT; ++i) {
    if (i == MIPS_SP)
      EXPECT_EQ(mips_get_reg(i), 0x09300000u);
    else
      EXPECT_EQ(mips_get_reg(i), 0u) << i;
  }
  EXPECT_EQ(mips_cpu.next_hook_index, 1u);
  EXPECT_TRUE(mips_cpu.hooks.empty());
  EXPECT_EQ(get_pad_state(), 0u);
  EXPECT_EQ(guest_read32(0x08900000u), 0x0000000Du);
  EXPECT_EQ(guest_read32(0x092FFFFCu), 0x0000000Du);
  EXPECT_EQ(guest_read32(0x08B42080u), 0u);  // video memory, other edition
  EXPECT_EQ(guest_read32(0x08B42080u + 0x132000u - 4), 0u);
  EXPECT_EQ(guest_read32(0x08B42080u + 0x132000u), 0x0000000Du);
  // This is where the Japanese edition's video memory starts, 0x43C0 bytes below the range cleared
  // here, so it must still hold BREAK 0.
  EXPECT_EQ(guest_read32(0x08B3DCC0u), 0x0000000Du);  // not cleared in this edition
  EXPECT_EQ(guest_read32(0x00010000u), 0u);
}

// The CPU reset alone clears the edition's video memory and the 0x32000
// bytes after it; every other RAM word is BREAK 0, over RAM written before.
TEST(Reset, ClearsTheEditionsVideoMemoryAndNothingElse) {
  struct row {
    const char* what;
    u8 jp;
    guest_addr vram;
  } rows[] = {
      {"Japanese edition", 1, 0x08B3DCC0u},
      {"other edition", 0, 0x08B42080u},
  };
  for (const row& r : rows) {
    // A word the reset skipped would read 0x5A5A5A5A, which is neither 0 nor BREAK 0 and so is
    // counted on either side of the boundary.
    std::memset(guest_static_ram(), 0x5A, guest_ram_size);
    is_jp_edition = r.jp;
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    // Counting gives one failure per edition instead of one for each of some 2.6 million words.
    u32 nonzero = 0, not_break = 0;
    for (guest_addr a = guest_ram_start; a < guest_ram_end; a += 4) {
      const bool cleared = a >= r.vram && a < r.vram + 0x132000u;
      const u32 w = guest_read32(a);
      if (cleared && w != 0) ++nonzero;
      if (!cleared && w != 0x0000000Du) ++not_break;
    }
    EXPECT_EQ(nonzero, 0u) << r.what;
    EXPECT_EQ(not_break, 0u) << r.what;
    EXPECT_EQ(guest_read32(r.vram - 4), 0x0000000Du) << r.what;
    EXPECT_EQ(guest_read32(r.vram + 0x132000u), 0x0000000Du) << r.what;
  }
  // The edition flag is global and outlives this test.
  is_jp_edition = 0;
}

TEST(Registers, SpecialIndices) {
  fresh_cpu();
  mips_set_reg(MIPS_FPU_COND, 7);
  EXPECT_EQ(mips_get_reg(MIPS_FPU_COND), 1u);
  // Index 68 names no register: the write is dropped and the read gives 0.
  mips_set_reg(68, 5);
  EXPECT_EQ(mips_get_reg(68), 0u);
  mips_set_reg(MIPS_F0, 0x3F800000u);
  float f;
  std::memcpy(&f, &mips_cpu.fpr[0], 4);
  EXPECT_EQ(f, 1.0f);
  mips_set_reg(MIPS_HI, 3);
  mips_set_reg(MIPS_LO, 4);
  mips_set_reg(MIPS_PC, 0x08900010u);
  EXPECT_EQ(mips_cpu.hi, 3u);
  EXPECT_EQ(mips_cpu.lo, 4u);
  EXPECT_EQ(mips_cpu.pc, 0x08900010u);
}

TEST(Registers, ByName) {
  fresh_cpu();
  EXPECT_TRUE(mips_set_reg_by_name("R31", 9));
  EXPECT_TRUE(mips_set_reg_by_name("hi", 8));
  EXPECT_TRUE(mips_set_reg_by_name("Pc", 0x08900000u));
  EXPECT_FALSE(mips_set_reg_by_name("r32", 1));
  EXPECT_FALSE(mips_set_reg_by_name("r3 ", 1));
  EXPECT_EQ(mips_get_reg(31), 9u);
  EXPECT_EQ(mips_get_reg(MIPS_HI), 8u);
  EXPECT_EQ(mips_get_reg(MIPS_PC), 0x08900000u);
  EXPECT_EQ(mips_get_reg(3), 0u);
}

TEST(Context, SaveAndRestoreRoundTrip) {
  fresh_cpu();
  // i * 3 + 1 is nonzero and different for each index, so a skipped or swapped register shows.
  // Register 0 is stored like the others and reads back 1; the condition flag keeps only 0 or 1.
  for (u32 i = 0; i < MIPS_REG_COUNT; ++i) mips_set_reg(i, i * 3 + 1);
  cpu_context ctx;
  mips_save_context(ctx);
  for (u32 i = 0; i < MIPS_REG_COUNT; ++i) mips_set_reg(i, 0);
  mips_restore_context(ctx);
  for (u32 i = 0; i < MIPS_REG_COUNT; ++i)
    EXPECT_EQ(mips_get_reg(i), i == MIPS_FPU_COND ? 1u : i * 3 + 1) << i;
}

TEST(Stack, AllocAndFree) {
  fresh_cpu();
  mips_set_reg(MIPS_SP, 0x092FFF00u);
  // 0x14 bytes below 0x092FFF00 is 0x092FFEEC: the size is not rounded up for alignment, so the
  // free must be given the same size.
  EXPECT_EQ(mips_stack_alloc(20), 0x092FFEECu);
  EXPECT_EQ(mips_get_reg(MIPS_SP), 0x092FFEECu);
  mips_stack_free(20);
  EXPECT_EQ(mips_get_reg(MIPS_SP), 0x092FFF00u);
}

TEST(GuestMemory, RegionsAndChecks) {
  fresh_cpu();
  EXPECT_EQ(guest_ptr(0x08900000u), guest_static_ram());
  EXPECT_EQ(guest_ptr(0x00010000u), guest_static_scratchpad());
  // A range may end exactly at its region's end, but its start must lie inside even when the
  // length is 0. In the last row start plus length wraps to 0x08900000 in 32 bits, so comparing
  // that sum with the end would wrongly accept it.
  struct row {
    guest_addr a;
    u32 len;
    bool ok;
  } rows[] = {
      {0, 1, false},
      {0x08900000u, 4, true},
      {0x088FFFFFu, 1, false},
      {0x092FFFFCu, 4, true},
      {0x092FFFFDu, 4, false},
      {0x09300000u, 0, false},
      {0x00010000u, 0x4000, true},
      {0x00010000u, 0x4001, false},
      {0x00013FFFu, 1, true},
      {0x0000FFFFu, 1, false},
      {0x08900000u, 0xA00000u, true},
      {0x08900001u, 0xFFFFFFFFu, false},
  };
  for (auto& r : rows) EXPECT_EQ(guest_range_ok(r.a, r.len), r.ok) << std::hex << r.a << " " << r.len;
  EXPECT_EQ(guest_span(0, 4), nullptr);
  EXPECT_EQ(guest_strlen(0x092FFFFCu), 1);  // 0D 00 00 00
  guest_write32(0x092FFFFCu, 0x41414141u);
  EXPECT_EQ(guest_strlen(0x092FFFFCu), -1);  // no 0 before the end of RAM
  guest_write8(0x092FFFFFu, 0);
  EXPECT_EQ(guest_strlen(0x092FFFFCu), 3);
  EXPECT_EQ(guest_mem_end() - guest_mem_begin(), static_cast<long>(guest_block_size));
  // The pointer one past the block still counts as contained; the next one does not.
  EXPECT_EQ(guest_mem_contains(guest_mem_end()), 1);
  EXPECT_EQ(guest_mem_contains(guest_mem_end() + 1), 0);
}

}  // namespace
