// Overlay loader on the fixture modules: loads from files and from guest
// memory, slot records, bss, entry calls, hooks, the patch functions, and
// modules that must change nothing.
#include <fstream>

#include "emu/asset_fixture.h"
#include "emu/cpu_fixture.h"
#include "emu/hle/files.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/hooks.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "emu/hle/syscalls.h"
#include "klvr/base_dir.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

// Each fixture module's entry writes its data word plus its bss words
// (zero after a load) here, at word index.
constexpr guest_addr k_marks = 0x08B00000u;
constexpr guest_addr k_prefix_text = 0x08B10000u;
// Tests that load from guest memory put the module image here, well below the slot bases, so the
// copy into the slot does not overlap its source.
constexpr guest_addr k_image = 0x08A80000u;

// The data word a fixture module carries, with its overlay index in the low bits: tag(59) is
// 0x4D44003B.
u32 tag(i32 index) { return 0x4D440000u | static_cast<u32>(index); }
// One word per overlay index, so the mark of the last module, 180, lies at k_marks + 0x2D0.
u32 mark(i32 index) { return guest_read32(k_marks + 4 * static_cast<u32>(index)); }

// Counts calls of the function given to set_st0_done_clear. boot() sets it back to zero, so a test
// can expect exactly one call per edition.
int g_st0_clears = 0;
void count_st0_clear() { ++g_st0_clears; }
// Counts runs of the break 0 handler. No test here expects one, so TearDown fails the test if
// guest code hit such a break.
int g_break0 = 0;
void on_break0() { ++g_break0; }

struct overlay_fixture : ::testing::Test {
  void SetUp() override {
    if (!fixture_file_exists(k_fixture_base, "pspbin/jp/sel.bin")) GTEST_SKIP() << "no fixture data";
    fresh_cpu();
    mips_set_break0_handler(on_break0);
    g_break0 = 0;
    g_st0_clears = 0;
    set_st0_done_clear(count_st0_clear);
    set_base_dir(k_fixture_base);
    // Some entry addresses come from these tables, that of module 9 for one, so they must be in
    // place before a load.
    ASSERT_TRUE(load_game_tables(k_fixture_base + "assets/tables/game_tables.txt"));
  }
  // GoogleTest runs this after a skipped SetUp or a failed body as well. The slots, tables,
  // callbacks and base directory are process-wide, so what stays set here would reach the next
  // test.
  void TearDown() override {
    reset_overlay_slots();
    clear_game_tables();
    set_st0_done_clear(nullptr);
    set_base_dir("");
    mips_set_break0_handler(nullptr);
    EXPECT_EQ(g_break0, 0);
  }
  // The parts of a boot the loader leans on.
  void boot(bool jp) {
    // The edition is chosen before the rest because guest addresses depend on it: slot 2 starts at
    // 0x091C9380 in one edition and at 0x09237680 in the other.
    is_jp_edition = jp ? 1 : 0;
    g_st0_clears = 0;
    // These 256 words cover the marks of all indices up to 180. Without the clear, a mark left by
    // the first edition's pass could satisfy the second.
    std::memset(guest_ptr(k_marks), 0, 0x400);
    reset_overlay_slots();
    init_pack_slots();
    const char* p = jp ? "pack/jp/" : "pack/eu/";
    // The extra byte copies the closing zero, since the prefix is read from guest memory as a C
    // string.
    std::memcpy(guest_ptr(k_prefix_text), p, std::strlen(p) + 1);
    guest_write32(pack_prefix_pointer_addr(), k_prefix_text);
  }
  // A module's file image copied into guest memory; its length.
  u32 image_in_guest(const char* name, guest_addr at) {
    // The folder follows the edition set last, so boot() has to come before this call.
    const std::string rel = std::string("pspbin/") + (is_jp_edition ? "jp/" : "eu/") + name + ".bin";
    return load_file_to_guest(rel.c_str(), at, 0, 0x7FFFFFFF);
  }
};

using Overlays = overlay_fixture;

TEST_F(Overlays, FileLoadFillsTheSlotZeroesBssAndRunsTheEntry) {
  for (bool jp : {true, false}) {
    boot(jp);
    const guest_addr base = slot_base_addr(2);
    EXPECT_EQ(base, jp ? 0x091C9380u : 0x09237680u);
    // Fills the slot with nonzero bytes first, so that a load that forgets to clear the bss leaves
    // 0xAA behind and fails the checks below.
    std::memset(guest_ptr(base), 0xAA, 0x1000);
    ASSERT_TRUE(load_overlay(1, 0, 0));
    EXPECT_EQ(get_slot_overlay(2), 1);
    EXPECT_EQ(get_slot_previous(2), -1);
    overlay_slot_info info;
    get_slot_info(2, info);
    EXPECT_EQ(guest_read32(base + 8), base) << "the header is in guest memory";
    EXPECT_EQ(info.text_start, base + 64);
    EXPECT_EQ(info.text_size, guest_read32(base + 12));
    EXPECT_EQ(info.data_start, info.text_start + info.text_size);
    EXPECT_EQ(info.data_size, guest_read32(base + 16));
    EXPECT_EQ(info.bss_start, info.data_start + info.data_size);
    EXPECT_EQ(info.bss_size, guest_read32(base + 20));
    // A load from a file leaves both source fields zero; only a load from guest memory records an
    // address and a length.
    EXPECT_EQ(info.source, 0u);
    EXPECT_EQ(info.source_length, 0u);
    // The entry adds its bss words to its data word, so a single nonzero bss word would make the
    // mark differ from the tag.
    EXPECT_EQ(mark(1), tag(1)) << "entry ran over a zeroed bss";
    // The entry leaves a word of its own at the start of the bss, which is why the check for zero
    // bytes starts at offset 4.
    EXPECT_EQ(guest_read32(info.bss_start), 0x454E0001u);
    for (u32 i = 4; i < info.bss_size; ++i) EXPECT_EQ(guest_read8(info.bss_start + i), 0) << i;
  }
}

TEST_F(Overlays, StageFromMemoryFollowsTheStageFromItsFile) {
  for (bool jp : {true, false}) {
    boot(jp);
    const guest_addr no3_word = by_edition(0x0917EF90u, 0x091ED2A0u);
    // Module 1 goes in first so that the slot has a predecessor to remember when module 2 arrives
    // from memory.
    ASSERT_TRUE(load_overlay(1, 0, 0));
    const u32 len = image_in_guest("st0", k_image);
    ASSERT_GT(len, 64u);
    ASSERT_TRUE(load_overlay(2, k_image, len));
    EXPECT_EQ(get_slot_previous(2), 1);
    EXPECT_EQ(get_slot_overlay(2), 2);
    overlay_slot_info info;
    get_slot_info(2, info);
    EXPECT_EQ(info.source, k_image);
    EXPECT_EQ(info.source_length, len);
    EXPECT_EQ(info.text_start, slot_base_addr(2) + 64);
    EXPECT_EQ(mark(2), tag(2));
    EXPECT_EQ(g_st0_clears, 1);

    // "no3" after "st0" clears its eight bytes; after itself it does not.
    guest_write32(no3_word, 0xFFFFFFFFu);
    guest_write32(no3_word + 4, 0xFFFFFFFFu);
    ASSERT_TRUE(load_overlay(13, 0, 0));
    EXPECT_EQ(guest_read32(no3_word), 0u);
    EXPECT_EQ(guest_read32(no3_word + 4), 0u);
    EXPECT_EQ(mark(13), tag(13));
    // The word is set to ones again because the load before cleared it. The slot now holds module
    // 13 itself, so this load must leave the ones alone.
    guest_write32(no3_word, 0xFFFFFFFFu);
    ASSERT_TRUE(load_overlay(13, 0, 0));
    EXPECT_EQ(guest_read32(no3_word), 0xFFFFFFFFu);
    EXPECT_EQ(get_slot_previous(2), 13);
  }
}

// The last row puts a second module into slot 4, which is what makes 56 the previous module there
// at the end. The other rows each use a slot for the first time since boot().
TEST_F(Overlays, EachSlotTakesItsModules) {
  struct {
    i32 index;
    u32 slot;
  } rows[] = {{53, 3}, {56, 4}, {63, 5}, {122, 6}, {59, 4}};
  for (bool jp : {true, false}) {
    boot(jp);
    for (const auto& r : rows) {
      ASSERT_TRUE(load_overlay(r.index, 0, 0)) << r.index;
      EXPECT_EQ(get_slot_overlay(r.slot), r.index);
      EXPECT_EQ(slot_of_address(slot_base_addr(r.slot) + 64), r.slot);
      EXPECT_EQ(mark(r.index), tag(r.index)) << r.index;
    }
    EXPECT_EQ(get_slot_previous(4), 56);
  }
}

TEST_F(Overlays, AModuleWithoutEntryRunsNoGuestCode) {
  boot(true);
  EXPECT_EQ(overlay_entry_address(54), 0u);
  EXPECT_EQ(overlay_entry_address(9), 0x091C93C0u) << "from the game tables";
  EXPECT_EQ(overlay_entry_address(1), 0x091C9400u) << "built in";
  // An unchanged instruction count proves that the load ran no guest code at all, which a missing
  // mark alone would not show.
  const u64 before = mips_cpu.insn_count;
  ASSERT_TRUE(load_overlay(54, 0, 0));
  EXPECT_EQ(mips_cpu.insn_count, before);
  EXPECT_EQ(mark(54), 0u);
  EXPECT_EQ(get_slot_overlay(3), 54);
  // Module 9's address is found only through the game tables, so it turns to 0 once they are
  // cleared.
  clear_game_tables();
  EXPECT_EQ(overlay_entry_address(9), 0u);
}

int hook_callback_noop() { return 0; }

TEST_F(Overlays, HooksFollowTheirSlots) {
  boot(false);
  ASSERT_TRUE(load_overlay(53, 0, 0));
  const guest_addr at = slot_base_addr(3) + 64 + 8;
  const u32 vyk_word = guest_read32(at);
  // The hook belongs to module 54 while 53 fills the slot, so adding it must not touch the word in
  // memory. It is written when 54 is loaded and is gone once 53 is loaded over it.
  const u32 index = mips_add_hook(at, hook_callback_noop, 54);
  ASSERT_NE(index, 0u);
  EXPECT_EQ(guest_read32(at), vyk_word);
  ASSERT_TRUE(load_overlay(54, 0, 0));
  EXPECT_EQ(guest_read32(at), hook_break_word(index));
  ASSERT_TRUE(load_overlay(53, 0, 0));
  EXPECT_EQ(guest_read32(at), vyk_word);
  std::vector<hook_word> live;
  mips_list_hooks(0, live);
  EXPECT_TRUE(live.empty());
}

TEST_F(Overlays, MemoryImageIsCopiedAsByMemmove) {
  boot(true);
  const guest_addr base = slot_base_addr(2);
  // "no3" after no stage: its load patches nothing inside its image ("sel"
  // has code patches in its text).
  const std::vector<u8> file = test_files::read_file(k_fixture_base + "assets/pspbin/jp/no3.bin");
  ASSERT_GT(file.size(), 64u);
  // The image starts 16 bytes above its destination, so source and destination share nearly all
  // their bytes. A copy that reads a source byte after overwriting it would damage the module.
  const u32 len = image_in_guest("no3", base + 0x10);  // overlaps the slot base
  ASSERT_EQ(len, file.size());
  ASSERT_TRUE(load_overlay(13, base + 0x10, len));
  // The comparison uses the bytes read from disk because the move overwrites the source image. It
  // covers header, text and data and stops before the bss, which the entry writes to.
  EXPECT_EQ(std::memcmp(guest_ptr(base), file.data(), 64 + guest_read32(base + 12) + guest_read32(base + 16)),
            0);
  EXPECT_EQ(mark(13), tag(13));
}

TEST_F(Overlays, MagicModulesFromMemoryBringTheirTexturePacks) {
  for (bool jp : {true, false}) {
    boot(jp);
    const guest_addr tp = jp ? 0x08F90500u : 0x08FA08C0u;
    // The word that patch_tt sets for module 59 in the jp edition. The marker value written next
    // shows whether the load patched it; in the other edition the marker must survive.
    const guest_addr tt3_patch = 0x09263ACCu;
    guest_write32(tt3_patch, 0x12345678u);
    const u32 len = image_in_guest("tt_003", k_image);
    ASSERT_TRUE(load_overlay(59, k_image, len));
    // The pack number counts from the first magic module: 59 - 56 = 3, hence tp03. The byte read
    // is the first one after the pack's 128-byte header.
    EXPECT_EQ(guest_read8(tp + 128), 0xA3) << "pack/xx/tp03.bin";
    EXPECT_EQ(guest_read32(tt3_patch), jp ? 0xFFFFFFFFu : 0x12345678u);
    EXPECT_EQ(mark(59), tag(59));
    EXPECT_EQ(tp_subfile_size(0), 0x400u);
  }
}

TEST_F(Overlays, TheFixtureGameLoadsAsOverlayZero) {
  if (!fixture_file_exists(k_fixture_base, "pspbin/jp/qor.bin")) GTEST_SKIP() << "no fixture game";
  for (bool jp : {true, false}) {
    boot(jp);
    test_output::stdout_capture printed;
    const bool loaded = load_overlay(0, 0, 0);
    printed.take();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(get_slot_overlay(1), 0);
    overlay_slot_info info;
    get_slot_info(1, info);
    EXPECT_EQ(info.text_start, slot_base_addr(1) + 64);  // the program lies at its slot
    // The calls are installed after the program is loaded, and each listed function address must
    // then hold the system call word of its number.
    install_syscalls();
    EXPECT_EQ(guest_read32(by_edition(0x090E3AC8u, 0x090F5520u)), syscall_word(225));
    EXPECT_EQ(guest_read32(by_edition(0x08925E80u, 0x0892A1ECu)), syscall_word(167));
  }
}

// A small main program of these tests (the fixture game loads no stage).
TEST_F(Overlays, TheMainProgramLoadsStagesByItsSystemCalls) {
  if (!fixture_file_exists(k_mini_main_base, "pspbin/jp/qor.bin")) GTEST_SKIP() << "no small main program";
  for (bool jp : {true, false}) {
    boot(jp);
    // The small main program has a base directory of its own. The stages it loads are in the usual
    // fixtures, so the directory is switched back before guest code runs.
    set_base_dir(k_mini_main_base);
    ASSERT_TRUE(load_overlay(0, 0, 0));
    EXPECT_EQ(get_slot_overlay(1), 0);
    install_syscalls();
    const guest_addr e167 = jp ? 0x08925E80u : 0x0892A1ECu;
    const guest_addr e191 = jp ? 0x0892DE14u : 0x08932AD4u;
    EXPECT_EQ(guest_read32(e167), syscall_word(167));
    EXPECT_EQ(guest_read32(e191), syscall_word(191));
    overlay_slot_info main_info;
    get_slot_info(1, main_info);
    // The data starts with the short relative path, in the form patch_main_program gives the sound
    // paths.
    EXPECT_STREQ(reinterpret_cast<const char*>(guest_ptr(main_info.data_start)), "%sps_bgm/%s");

    set_base_dir(k_fixture_base);
    // Runs guest code that starts eight instructions after the entry of call 191. That code itself
    // loads stage 1 and then stage 2, as the marks and the slot's previous module show.
    mips_call(e191 + 0x20);  // main_test
    EXPECT_EQ(mark(0), 0x51u);
    EXPECT_EQ(mark(1), tag(1));
    EXPECT_EQ(mark(2), tag(2));
    EXPECT_EQ(get_slot_previous(2), 1);
    EXPECT_EQ(get_slot_overlay(2), 2);
    overlay_slot_info info;
    get_slot_info(2, info);
    // Stage 2 did not come from its own file: the recorded source is sub-file 3 of the stp pack,
    // and the pack loaded at that time is number 3.
    EXPECT_EQ(info.source, stp_subfile_addr(3));
    EXPECT_EQ(info.source_length, stp_subfile_size(3));
    EXPECT_EQ(guest_read32(pack_slot_addr(pack_stp) + pack_slot_loaded), 3u);
  }
}

struct bad_module {
  const char* what;
  i32 index;
  u32 load_slot;  // the slot whose base is the header's load address
  // Sizes as the header states them. They need not agree with file_size, and that mismatch is what
  // some rows test.
  u32 text, data, bss;
  u32 file_size;  // bytes written (the header's first bytes when below 64)
};

TEST_F(Overlays, BrokenModulesChangeNothing) {
  const test_files::scratch_dir dir("assets");
  const std::string scratch = dir.dir() + "/";
  boot(true);
  // In the second row the header asks for 0x110 bytes of text and data but the file holds 0x40
  // after the header. In the last, 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, so a check on the wrapped
  // sum would take the module for a tiny one.
  const bad_module rows[] = {
      {"header cut short", 3, 2, 0x40, 0, 0, 20},
      {"text cut short", 4, 2, 0x100, 0x10, 0, 64 + 0x40},
      {"bss past the end of RAM", 6, 2, 0x40, 0, 0x01000000, 64 + 0x40},
      {"sizes that wrap around", 7, 2, 0xFFFFFFF0u, 0x20, 0, 64 + 0x40},
  };
  for (const bad_module& r : rows) {
    // The buffer has at least 64 bytes so that the header fields can be stored within it. The
    // resize below then cuts it to the row's length; at 20 bytes the bss size at offset 20 is
    // lost.
    std::vector<u8> bytes(std::max<u32>(64, r.file_size), 0);
    klvr::store_le32(&bytes[8], slot_base_addr(r.load_slot));
    klvr::store_le32(&bytes[12], r.text);
    klvr::store_le32(&bytes[16], r.data);
    klvr::store_le32(&bytes[20], r.bss);
    bytes.resize(r.file_size);
    write_scratch_file(scratch, std::string("assets/pspbin/jp/") + overlay_name(r.index) + ".bin", bytes);
  }
  set_base_dir(scratch);
  // A good module is loaded from the same directory first, so the slot holds something that a
  // refused load could damage.
  write_scratch_file(scratch, "assets/pspbin/jp/sel.bin",
                     test_files::read_file(k_fixture_base + "assets/pspbin/jp/sel.bin"));
  ASSERT_TRUE(load_overlay(1, 0, 0));
  overlay_slot_info before;
  get_slot_info(2, before);
  const u32 first_word = guest_read32(before.text_start);
  const u64 insns = mips_cpu.insn_count;

  // Checks that a refused load left the slot's module numbers, its record and its first text word
  // as they were, and that no guest instruction ran.
  auto unchanged = [&](const char* what) {
    EXPECT_EQ(get_slot_overlay(2), 1) << what;
    EXPECT_EQ(get_slot_previous(2), -1) << what;
    overlay_slot_info now;
    get_slot_info(2, now);
    EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0) << what;
    EXPECT_EQ(guest_read32(before.text_start), first_word) << what;
    EXPECT_EQ(mips_cpu.insn_count, insns) << what;
  };
  test_output::stdout_capture printed;
  for (const bad_module& r : rows) {
    EXPECT_FALSE(load_overlay(r.index, 0, 0)) << r.what;
    unchanged(r.what);
  }
  // No file was written for module 8, whose name is dre; the message checked at the end must give
  // its whole path.
  EXPECT_FALSE(load_overlay(8, 0, 0)) << "no file";
  unchanged("no file");
  // The table ends at index 180, so 181 and -1 are the nearest indices outside it.
  EXPECT_FALSE(load_overlay(181, 0, 0));
  EXPECT_FALSE(load_overlay(-1, 0, 0));
  EXPECT_FALSE(load_overlay(2, 0x00100000u, 0x100)) << "source outside guest memory";
  EXPECT_FALSE(load_overlay(2, k_image, 32)) << "shorter than a header";
  EXPECT_FALSE(load_overlay(2, k_image, 0x00200000u)) << "past the end of RAM from the slot's base";
  unchanged("bad memory loads");
  const std::string out = printed.take();
  EXPECT_NE(out.find("Missing file: \"" + scratch + "assets/pspbin/jp/dre.bin\""), std::string::npos) << out;
}

// A module may run past the next slot's base (that slot unused) as long as
// it stays in guest RAM; only leaving RAM is refused.
TEST_F(Overlays, ModulesMayRunPastTheNextSlotsBase) {
  const test_files::scratch_dir dir("assets");
  const std::string scratch = dir.dir() + "/";
  struct row {
    const char* what;
    i32 index;
    bool from_memory;
    u32 load_slot;      // the slot whose base is the header's load address
    i32 past_next;      // where the text ends, from the next slot's base (the end of RAM after the last)
    i32 bss_past_next;  // where the bss ends, the same way
    bool loads;
  };
  const row rows[] = {
      {"file: load address in the next slot", 5, false, 3, 0x40, 0x80, true},
      {"file: text across the next slot's base", 6, false, 2, 0x40, 0x80, true},
      {"file: bss across the next slot's base", 7, false, 2, -0x40, 0x100, true},
      {"memory: image across the next slot's base", 3, true, 2, 0x40, 0x80, true},
      {"file: the last slot's bss to the end of RAM", 180, false, 6, -0x100, 0, true},
      {"file: the last slot's bss one byte past RAM", 180, false, 6, -0x100, 1, false},
  };
  for (bool jp : {true, false}) {
    boot(jp);
    for (const row& r : rows) {
      SCOPED_TRACE(std::string(jp ? "jp " : "other ") + r.what);
      // The slot comes from the module's index, not from the header's load address. In the first
      // row module 5 loads at slot 3's base but is still recorded in slot 2.
      const u32 slot = static_cast<u32>(slot_of_overlay(r.index));
      const guest_addr load = slot_base_addr(r.load_slot);
      // The last slot has no next base, so the end of guest RAM takes its place.
      const u64 next = r.load_slot == overlay_slot_count ? guest_ram_end : slot_base_addr(r.load_slot + 1);
      // A negative past_next wraps in the 64-bit unsigned sum, and the cast to 32 bits gives the
      // right size. With -0x40 the text ends 0x40 bytes before the next base.
      const u32 text = static_cast<u32>(next + r.past_next - load - 64);
      // This comes down to bss_past_next - past_next: 0x100 + 0x40 = 0x140 in the third row. In
      // the last row it is 0x101, one byte more than RAM has room for.
      const u32 bss = static_cast<u32>(next + r.bss_past_next - load - 64 - text);
      std::vector<u8> bytes(64 + text, 0);
      klvr::store_le32(&bytes[8], load);
      klvr::store_le32(&bytes[12], text);
      klvr::store_le32(&bytes[20], bss);
      klvr::store_le32(&bytes[64 + text - 4], 0x4C415354u);  // the last text word
      const guest_addr bss_start = load + 64 + text;
      // Skipped for the refused row, whose bss runs past guest RAM, so the fill would write
      // outside it too.
      if (r.loads) std::memset(guest_ptr(bss_start), 0xAA, bss);
      test_output::stdout_capture printed;
      if (r.from_memory) {
        std::memcpy(guest_ptr(k_image), bytes.data(), bytes.size());
        EXPECT_EQ(load_overlay(r.index, k_image, static_cast<u32>(bytes.size())), r.loads);
      } else {
        write_scratch_file(scratch, std::string("assets/pspbin/") + (jp ? "jp/" : "eu/") + overlay_name(r.index) +
                                        ".bin",
                           bytes);
        set_base_dir(scratch);
        EXPECT_EQ(load_overlay(r.index, 0, 0), r.loads);
        set_base_dir(k_fixture_base);
      }
      const std::string out = printed.take();
      if (!r.loads) {
        EXPECT_NE(out.find("does not fit guest RAM"), std::string::npos) << out;
        continue;
      }
      // Running past the next slot's base must not even print a warning.
      EXPECT_EQ(out, "");
      EXPECT_EQ(get_slot_overlay(slot), r.index);
      overlay_slot_info info;
      get_slot_info(slot, info);
      EXPECT_EQ(info.text_start, load + 64);
      EXPECT_EQ(info.bss_start, bss_start);
      EXPECT_EQ(info.bss_size, bss);
      // From memory the image goes to the slot's base, which is the load
      // address in this row.
      EXPECT_EQ(guest_read32(load + 64 + text - 4), 0x4C415354u);
      // Stepping by words reaches the whole bss, because its size is a multiple of four in each
      // row that loads.
      for (u32 i = 0; i < bss; i += 4) ASSERT_EQ(guest_read32(bss_start + i), 0u) << i;
    }
  }
}

// A magic module from memory: its texture pack is read first, so a source
// inside the tp buffer is copied as that pack leaves it, not as an older
// pack in the buffer had it.
TEST_F(Overlays, AMagicModuleFromMemoryIsCopiedAfterItsTexturePack) {
  const test_files::scratch_dir dir("assets");
  const std::string scratch = dir.dir() + "/";
  for (bool jp : {true, false}) {
    boot(jp);
    const std::string ed = jp ? "jp" : "eu";
    // The module as the texture pack holds it, after the pack's 128 bytes.
    const std::vector<u8> module = test_files::read_file(k_fixture_base + "assets/pspbin/" + ed + "/tt_003.bin");
    ASSERT_GT(module.size(), 64u);
    std::vector<u8> pack(128, 0);
    // Sub-file n has its offset at 8 + 8n and its size at 12 + 8n. Only the size of sub-file 3 is
    // set; its offset stays 0, so the module starts right after the 128 header bytes.
    klvr::store_le32(&pack[12 + 8 * 3], static_cast<u32>(module.size()));
    pack.insert(pack.end(), module.begin(), module.end());
    write_scratch_file(scratch, "assets/pack/" + ed + "/tp03.bin", pack);
    // An older pack left another build of the module there: the same code
    // with another data word.
    std::vector<u8> older = module;
    // The data follows the 64-byte header and the text, whose size is at offset 12. Its first word
    // is the tag that the entry copies to the mark.
    const u32 data_start = 64 + klvr::load_le32(&module[12]);
    ASSERT_EQ(klvr::load_le32(&older[data_start]), tag(59));
    klvr::store_le32(&older[data_start], 0x0BAD0000u);
    const guest_addr source = pack_buffer_addr(pack_tp) + 128;
    std::memcpy(guest_ptr(source), older.data(), older.size());

    set_base_dir(scratch);
    ASSERT_TRUE(load_overlay(59, source, static_cast<u32>(module.size())));
    set_base_dir(k_fixture_base);
    // Had the module been copied before the pack was read, the mark would come from 0x0BAD0000
    // instead of the tag.
    EXPECT_EQ(mark(59), tag(59));
    EXPECT_EQ(std::memcmp(guest_ptr(slot_base_addr(4) + 64), module.data() + 64, module.size() - 64), 0);
  }
}

TEST_F(Overlays, AStaticInitializerListIsReportedNotRun) {
  const test_files::scratch_dir dir("assets");
  const std::string scratch = dir.dir() + "/";
  boot(true);
  std::vector<u8> bytes = test_files::read_file(k_fixture_base + "assets/pspbin/jp/sel.bin");
  ASSERT_GT(bytes.size(), 64u);
  // Header words 24 and 28 get two addresses eight bytes apart. The loader must print a message
  // about them, yet the load succeeds and the entry still leaves its mark.
  klvr::store_le32(&bytes[24], 0x091C9400u);
  klvr::store_le32(&bytes[28], 0x091C9408u);
  write_scratch_file(scratch, "assets/pspbin/jp/sel.bin", bytes);
  set_base_dir(scratch);
  test_output::stdout_capture printed;
  EXPECT_TRUE(load_overlay(1, 0, 0));
  const std::string out = printed.take();
  EXPECT_NE(out.find("static initializer"), std::string::npos);
  EXPECT_EQ(mark(1), tag(1));
}

// Patch functions: every word they write equals its text assembled there.
struct patch_row {
  bool jp;
  // Called with the row's index, since patch_tt picks its address by module.
  overlay_patch_fn fn;
  i32 index;
  guest_addr at;
  const char* text;
};

const patch_row k_patches[] = {
    {true, patch_sel, 1, 0x091D4DC0u, "noop"},
    {true, patch_sel, 1, 0x091D52BCu, "noop"},
    {true, patch_sel, 1, 0x091D231Cu, "slti R1, R3, -$10"},
    {true, patch_sel, 1, 0x091D26E4u, "slti R1, R3, -$10"},
    {true, patch_sel, 1, 0x091D28CCu, "slti R3, R3, -$10"},
    {false, patch_sel, 1, 0x09247B6Cu, "noop"},
    {false, patch_sel, 1, 0x09248094u, "noop"},
    {false, patch_sel, 1, 0x09243EC0u, "slti R1, R3, -$10"},
    {false, patch_sel, 1, 0x0924430Cu, "slti R1, R3, -$10"},
    {false, patch_sel, 1, 0x09244550u, "slti R3, R3, -$10"},
    {true, patch_st0, 2, 0x091D19A0u, "noop"},
    {true, patch_st0, 2, 0x091D1D58u, "noop"},
    {false, patch_st0, 2, 0x092432B4u, "noop"},
    {false, patch_st0, 2, 0x09243748u, "noop"},
    {true, patch_lib, 9, 0x091ED008u, "slti    R1, R2, $16"},
    {true, patch_lib, 9, 0x091ED0C4u, "slti    R1, R2, $16"},
    {true, patch_lib, 9, 0x091ED0F0u, "slti    R1, R2, $17"},
    {true, patch_lib, 9, 0x091ED0FCu, "addiu   R2, R0, $16"},
    {true, patch_lib, 9, 0x091ED264u, "slti    R1, R2, $16"},
    {false, patch_lib, 9, 0x0926C634u, "slti    R1, R3, $16"},
    {false, patch_lib, 9, 0x0926C760u, "slti    R1, R3, $16"},
    {false, patch_lib, 9, 0x0926C7A0u, "slti    R1, R3, $17"},
    {false, patch_lib, 9, 0x0926C7ACu, "addiu   R4, R0, $16"},
    {false, patch_lib, 9, 0x0926C9E4u, "slti    R1, R3, $16"},
    {true, patch_tt, 56, 0x09260034u, ".word -1"},
    {true, patch_tt, 57, 0x0925EA84u, ".word -1"},
    {true, patch_tt, 58, 0x09264D6Cu, ".word -1"},
    {true, patch_tt, 59, 0x09263ACCu, ".word -1"},
    {true, patch_tt, 60, 0x0926401Cu, ".word -1"},
    {true, patch_tt, 61, 0x09264D7Cu, ".word -1"},
    {true, patch_tt, 62, 0x09263884u, ".word -1"},
};

TEST_F(Overlays, PatchWordsEqualTheirAssembledTexts) {
  for (const patch_row& r : k_patches) {
    boot(r.jp);
    // The marker differs from the patch words, so a function that writes nothing at this address
    // fails the comparison.
    guest_write32(r.at, 0x12345678u);
    r.fn(r.index);
    u8 want[4];
    // Assembles the text for the row's own address into a host buffer, without touching guest
    // memory; one instruction or word gives 4 bytes.
    ASSERT_EQ(mips_assemble(mips_cpu, r.text, mips_code_ptr{r.at, want}), 4) << r.text;
    EXPECT_EQ(guest_read32(r.at), klvr::load_le32(want)) << overlay_name(r.index) << " " << r.text;
  }
  // The other edition's magic modules get no patch.
  boot(false);
  for (const patch_row& r : k_patches) {
    if (r.fn != patch_tt) continue;
    guest_write32(r.at, 0x12345678u);
    patch_tt(r.index);
    EXPECT_EQ(guest_read32(r.at), 0x12345678u);
  }
}

TEST_F(Overlays, LibTableTurnsLeftByOneHalfword) {
  for (bool jp : {true, false}) {
    boot(jp);
    const guest_addr table = jp ? 0x0921A1C0u : 0x092A4D08u;
    // Each byte gets a value of its own, 0x40 plus its place, so the result tells where it came
    // from.
    for (u32 i = 0; i < 64; ++i) guest_write8(table + i, static_cast<u8>(0x40 + i));
    patch_lib(9);
    for (u32 i = 0; i < 64; ++i) {
      u32 from = i;
      // Only bytes 14 to 61 turn. Byte 14 takes byte 16 and becomes 0x50, while bytes 60 and 61
      // take the old bytes 14 and 15. Bytes 0 to 13, 62 and 63 stay.
      if (i >= 14 && i < 60)
        from = i + 2;
      else if (i == 60 || i == 61)
        from = i - 46;
      EXPECT_EQ(guest_read8(table + i), 0x40 + from) << "byte " << i;
    }
  }
}

TEST_F(Overlays, MainProgramPatchMakesTheSoundPathsRelative) {
  boot(true);
  const char* bgm = "disc0:/PSP_GAME/USRDIR/res/ps/%sPS_BGM/%s";
  const char* xa = "disc0:/PSP_GAME/USRDIR/res/ps/%sXA/%s";
  // The strings lie at odd addresses, and the patch is not told where they are, so it has to find
  // them at any alignment.
  std::memcpy(guest_ptr(0x08C00001u), bgm, std::strlen(bgm) + 1);
  std::memcpy(guest_ptr(0x08D00003u), xa, std::strlen(xa) + 1);
  patch_main_program(0);
  EXPECT_EQ(std::memcmp(guest_ptr(0x08C00001u), "%sps_bgm/%s\0", 12), 0);
  // The new path takes 11 characters and a zero. The rest of the old text must stay, which shows
  // that the patch wrote no more than those 12 bytes.
  EXPECT_EQ(std::memcmp(guest_ptr(0x08C00001u + 12), bgm + 12, std::strlen(bgm) - 12), 0);
  EXPECT_EQ(std::memcmp(guest_ptr(0x08D00003u), "%sxa/%s\0", 8), 0);
}

TEST(OverlayTable, NamesSlotsAndIndices) {
  struct {
    i32 index;
    const char* name;
    i32 slot;
  } rows[] = {{0, "qor", 1},      {1, "sel", 2},      {52, "rbo8", 2},    {53, "vyk", 3},
              {55, "elsin", 3},   {56, "tt_000", 4},  {62, "tt_006", 4},  {63, "w0_000", 5},
              {121, "w0_058", 5}, {122, "w1_000", 6}, {180, "w1_058", 6}, {181, "<none>", -1}};
  for (const auto& r : rows) {
    EXPECT_STREQ(overlay_name(r.index), r.name);
    EXPECT_EQ(slot_of_overlay(r.index), r.slot) << r.name;
    // Index 181 lies past the table. The look-up functions have an answer for it, but reading
    // overlay_table there would go out of bounds.
    if (r.index <= 180) {
      EXPECT_EQ(overlay_table[r.index].index, static_cast<u64>(r.index));
    }
  }
  EXPECT_STREQ(slot_name(4), "magic");
  EXPECT_STREQ(slot_name(1), "qor");
  // This test does not use the fixture, so it sets the edition itself; the addresses below are
  // those of the non-jp layout. The first is one byte below slot 1's base and counts as slot 0.
  is_jp_edition = 0;
  EXPECT_EQ(slot_of_address(0x090DC97Fu), 0u);
  EXPECT_EQ(slot_of_address(0x090DC980u), 1u);
  EXPECT_EQ(slot_of_address(0x092F6C00u), 6u);
  EXPECT_EQ(slot_base_addr(7), 0u);
}

TEST(OverlaySlots, SnapshotRecordsRoundTrip) {
  reset_overlay_slots();
  // The values run in pairs of start and size for text, data and bss, then the source address and
  // its length. Each differs from the others, so swapped fields would show.
  overlay_slot_info info{0x09237700u, 0x100, 0x09237800u, 0x10, 0x09237810u, 0x20, 0x08A00000u, 0x150};
  set_slot_info(2, 7, info);
  overlay_slot_info out;
  get_slot_info(2, out);
  EXPECT_EQ(std::memcmp(&out, &info, sizeof out), 0);
  EXPECT_EQ(get_slot_overlay(2), 7);
  // Setting a record for another module moves the old one to previous, just as a load does.
  set_slot_info(2, 8, info);
  EXPECT_EQ(get_slot_previous(2), 7);
  get_slot_info(3, out);
  EXPECT_EQ(out.text_start, 0u);
  reset_overlay_slots();
  get_slot_info(2, out);
  EXPECT_EQ(out.text_start, 0u);
  EXPECT_EQ(get_slot_overlay(2), -1);
}

}  // namespace
