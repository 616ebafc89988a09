// The memory card against its image and "klvr.sav": the card calls, the
// area save, ProcSaveLoad's modes, a failed write, and the boot's card half.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "klvr/safe_write.h"
#include "shell/player.h"
#include "shell/saves/saves.h"
#include "shell/shell_fixture.h"
#include "support/killed_writer.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

class memory_card : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    discard_snapshot();
  }

  // A card with "ALPHA" at 0 and "GAMMA" at 2 (1 free), the area save
  // linked to 2, in the image and in the file.
  void make_card() {
    format_memory_card();
    std::vector<u8> a(100, 0xA1), g(100, 0xC3);
    ASSERT_EQ(PsWriteCardFile(a.data(), "ALPHA", 100, 0), 100);
    ASSERT_EQ(PsWriteCardFile(a.data(), "BETA", 100, 0), 100);
    ASSERT_EQ(PsWriteCardFile(g.data(), "GAMMA", 100, 0), 100);
    ASSERT_EQ(PsDeleteCardFile("BETA", 0), 0);
    PsRestoreAreaSave(2);
    ASSERT_EQ(ProcSaveLoad(3), 1);
  }
  std::vector<u8> image() const { return std::vector<u8>(card_image(), card_image() + card_image_size); }
  std::vector<u8> card_file() const { return read_file(card_file_path()); }
  static std::string name(u32 k) { return reinterpret_cast<const char*>(card_image() + 21 * k); }
  static const u8* block(u32 k) { return card_image() + 315 + 8192 * k; }
  // What the save list does on a delete: the image edited, no card call.
  static void name_at_zero_cleared() { card_image()[0] = 0; }
};

TEST_F(memory_card, OperationsAgainstImageAndFile) {
  struct row {
    const char* what;
    std::function<i32()> op;
    i32 result;
    i32 link;             // the area-save link afterwards
    bool file_follows;    // the file equals the image afterwards
    bool file_untouched;  // the file is as make_card left it
    std::function<bool()> check;
  };
  static std::vector<u8> dest;
  const std::vector<u8> data(300, 0x5A);
  const row rows[] = {
      {"a new name takes the lowest free index",
       [&] { return PsWriteCardFile(data.data(), "DELTA", 300, 0); }, 300, 2, true, false,
       [] { return name(1) == "DELTA" && block(1)[299] == 0x5A && block(1)[300] == 0; }},
      {"an existing name is replaced in place", [&] { return PsWriteCardFile(data.data(), "GAMMA", 300, 0); },
       300, 2, true, false, [] { return name(2) == "GAMMA" && block(2)[0] == 0x5A && name(1).empty(); }},
      {"write with the flag drops any link", [&] { return PsWriteCardFile(data.data(), "ALPHA", 300, 1); },
       300, -2, true, false, [] { return true; }},
      {"delete with the flag and the matching link", [] { return PsDeleteCardFile("GAMMA", 1); }, 0, -2, true,
       false, [] { return name(2).empty() && block(2)[0] == 0 && block(2)[99] == 0; }},
      {"delete with the flag and another link keeps it", [] { return PsDeleteCardFile("ALPHA", 1); }, 0, 2,
       true, false, [] { return name(0).empty(); }},
      {"delete of a missing name", [] { return PsDeleteCardFile("NOPE", 1); }, -1, 2, true, true,
       [] { return true; }},
      {"a missing read leaves the destination untouched",
       [] {
         dest.assign(64, 0xEE);
         return PsReadCardFile(dest.data(), "NOPE", 64);
       },
       -1, 2, true, true, [] { return dest == std::vector<u8>(64, 0xEE); }},
      {"a read copies the length asked for",
       [] {
         dest.assign(120, 0xEE);
         return PsReadCardFile(dest.data(), "GAMMA", 110);
       },
       110, 2, true, true,
       [] { return dest[0] == 0xC3 && dest[99] == 0xC3 && dest[100] == 0 && dest[110] == 0xEE; }},
      {"search and free blocks", [] { return PsSearchCardFile("GAMMA") * 100 + PsGetCardFreeBlocks(); }, 213,
       2, true, true, [] { return PsSearchCardFile("GAMM") == -1 && find_free_card_file() == 1; }},
      {"a name longer than 20 characters is refused",
       [&] { return PsWriteCardFile(data.data(), "ABCDEFGHIJKLMNOPQRSTU", 10, 0); }, -1, 2, true, true,
       [] { return name(1).empty(); }},
      {"a name of 20 characters fits",
       [&] { return PsWriteCardFile(data.data(), "ABCDEFGHIJKLMNOPQRST", 10, 0); }, 10, 2, true, false,
       [] { return name(1) == "ABCDEFGHIJKLMNOPQRST" && card_image()[21 + 20] == 0; }},
      {"data longer than a block is refused",
       [] {
         std::vector<u8> big(8193, 1);
         return PsWriteCardFile(big.data(), "BIG", 8193, 0);
       },
       -1, 2, true, true, [] { return name(1).empty() && block(2)[8191] == 0; }},
      {"a read longer than a block is refused",
       [] {
         dest.assign(8193, 0xEE);
         return PsReadCardFile(dest.data(), "GAMMA", 8193);
       },
       -1, 2, true, true, [] { return dest[0] == 0xEE; }},
      {"area-save data longer than its block is refused",
       [] {
         std::vector<u8> big(8193, 1);
         return PsWriteAreaSave(big.data(), 8193, 5);
       },
       -1, 2, false, true, [] { return card_image()[card_image_size - 1] == 0; }},
      {"the area-save calls leave the file alone",
       [] { return PsDeleteAreaSave() * 10 + PsGetAreaSaveLinkTarget(); }, 18, -2, false, true,
       [] { return true; }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    make_card();
    const std::vector<u8> file_before = card_file();
    EXPECT_EQ(r.op(), r.result);
    EXPECT_EQ(PsGetAreaSaveLinkTarget(), r.link);
    if (r.file_follows) {
      EXPECT_EQ(card_file(), image());
    }
    if (r.file_untouched) {
      EXPECT_EQ(card_file(), file_before);
    }
    EXPECT_TRUE(r.check());
  }
}

TEST_F(memory_card, ModesOtherThanSaveAndLoadTouchNoFile) {
  make_card();
  const auto stamp = fs::last_write_time(card_file_path());
  const std::vector<u8> before = card_file();
  for (i32 mode : {0, 1, 2, 5, -1, 6}) {
    std::memset(card_image(), 0x77, 64);
    EXPECT_EQ(ProcSaveLoad(mode), 0) << mode;
    EXPECT_EQ(card_image()[0], 0x77) << mode;
  }
  EXPECT_EQ(card_file(), before);
  EXPECT_EQ(fs::last_write_time(card_file_path()), stamp);
}

TEST_F(memory_card, FailedWriteKeepsOldFileAndImage) {
  make_card();
  const std::vector<u8> file_before = card_file();
  const std::vector<u8> image_before = image();
  // The helper's temporary file cannot be made: every write fails.
  fs::create_directory(card_file_path() + ".tmp");
  const std::vector<u8> data(50, 0x11);
  EXPECT_EQ(PsWriteCardFile(data.data(), "DELTA", 50, 1), -1);
  EXPECT_EQ(image(), image_before);
  EXPECT_EQ(PsDeleteCardFile("ALPHA", 1), -1);
  EXPECT_EQ(image(), image_before);
  EXPECT_EQ(ProcSaveLoad(3), 0);
  EXPECT_EQ(card_file(), file_before);
}

TEST_F(memory_card, LoadReadsOnlyAWholeFile) {
  make_card();
  const std::vector<u8> saved = image();
  struct row {
    const char* what;
    size_t size;  // bytes of the saved image kept in the file, or ~0 for no file
    bool loaded;
  };
  const row rows[] = {{"whole file", card_image_size, true},
                      {"short file", card_image_size - 1, false},
                      {"empty file", 0, false},
                      {"no file", ~size_t{0}, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove(card_file_path());
    if (r.size != ~size_t{0})
      write_file(card_file_path(), std::vector<u8>(saved.begin(), saved.begin() + r.size));
    std::memset(card_image(), 0x66, card_image_size);
    EXPECT_EQ(ProcSaveLoad(4), r.loaded ? 1 : 0);
    if (r.loaded) {
      EXPECT_EQ(image(), saved);
    } else {
      EXPECT_EQ(card_image()[0], 0x66);  // left as it was
    }
  }
}

// The boot's card: a whole file is the card; a file of any other size is
// kept aside, never written over, and the new card holds every save whose
// data block the file holds whole.
TEST_F(memory_card, BootKeepsACardFileOfTheWrongSizeAsideAndWhatCanBeRead) {
  format_memory_card();
  const std::vector<u8> a(8192, 0xA1), b(8192, 0xB2);
  ASSERT_EQ(PsWriteCardFile(a.data(), "ALPHA", 8192, 0), 8192);
  ASSERT_EQ(PsWriteCardFile(b.data(), "BETA", 8192, 0), 8192);
  PsRestoreAreaSave(1);
  ASSERT_EQ(ProcSaveLoad(3), 1);
  const std::vector<u8> saved = card_file();
  const std::string path = card_file_path();
  const std::string aside = path + ".damaged";

  using names = std::vector<std::string>;
  struct row {
    const char* what;
    size_t size;  // bytes of the saved card in the file (~0: no file; more: zeros follow)
    names kept;   // slots 0 and 1 afterwards
    i32 link;
  };
  const size_t whole = card_image_size;
  const row rows[] = {
      {"whole", whole, {"ALPHA", "BETA"}, 1},
      {"no file: an all-zero card", ~size_t{0}, {"", ""}, 0},
      {"one byte short", whole - 1, {"ALPHA", "BETA"}, -2},
      {"half", whole / 2, {"ALPHA", "BETA"}, -2},
      {"empty", 0, {"", ""}, -2},
      {"the directory only", 315, {"", ""}, -2},
      {"the directory and two whole saves", 315 + 2 * 8192, {"ALPHA", "BETA"}, -2},
      {"the directory, a whole save and part of one", 315 + 8192 + 100, {"ALPHA", ""}, -2},
      {"seven bytes too long", whole + 7, {"ALPHA", "BETA"}, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove(path);
    fs::remove(aside);
    std::vector<u8> file;
    if (r.size != ~size_t{0}) {
      file.assign(saved.begin(), saved.begin() + std::min(r.size, saved.size()));
      file.resize(r.size, 0);
      write_file(path, file);
    }
    const bool damaged = r.size != whole && r.size != ~size_t{0};
    test_output::stdout_capture printed;
    load_memory_card();
    const std::string out = printed.take();
    EXPECT_EQ(names({name(0), name(1)}), r.kept);
    EXPECT_EQ(PsGetCardFreeBlocks(), 15 - !r.kept[0].empty() - !r.kept[1].empty());
    if (!r.kept[0].empty()) {
      EXPECT_EQ(block(0)[8191], 0xA1);
    }
    if (!r.kept[1].empty()) {
      EXPECT_EQ(block(1)[0], 0xB2);
    }
    EXPECT_EQ(PsGetAreaSaveLinkTarget(), r.link);
    if (!damaged) {
      EXPECT_EQ(out, "");
      EXPECT_FALSE(fs::exists(aside));
      continue;
    }
    EXPECT_EQ(out, "ERROR: the card file \"" + path + "\" has " + std::to_string(r.size) +
                       " bytes, a card has 131391: kept as \"" + aside + "\"; " +
                       std::to_string(!r.kept[0].empty() + !r.kept[1].empty()) +
                       " save files read from it into a new card\n");
    EXPECT_EQ(read_file(aside), file);
    EXPECT_EQ(card_file(), image());  // the new card, written at once

    // A new game's save goes to the new card, beside what was kept; the
    // damaged file stays as it was.
    const std::vector<u8> n(100, 0x4E);
    ASSERT_EQ(PsWriteCardFile(n.data(), "NEWGAME", 100, 0), 100);
    const std::vector<u8> after = card_file();
    ASSERT_EQ(after.size(), card_image_size);
    EXPECT_EQ(PsSearchCardFile("NEWGAME"), r.kept[0].empty() ? 0 : r.kept[1].empty() ? 1 : 2);
    EXPECT_EQ(PsSearchCardFile("ALPHA"), r.kept[0].empty() ? -1 : 0);
    EXPECT_EQ(PsSearchCardFile("BETA"), r.kept[1].empty() ? -1 : 1);
    EXPECT_EQ(read_file(aside), file);
  }

  // A second damaged file never replaces the first one kept aside.
  write_file(path, std::vector<u8>(10, 0x33));
  test_output::stdout_capture printed;
  load_memory_card();
  EXPECT_NE(printed.take().find("kept as \"" + aside + ".2\""), std::string::npos);
  EXPECT_EQ(read_file(aside).size(), whole + 7);
  EXPECT_EQ(read_file(aside + ".2"), std::vector<u8>(10, 0x33));
}

TEST_F(memory_card, ADamagedCardFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  // Every name it could be kept under is taken.
  write_file(card_file_path() + ".damaged", {});
  for (int n = 2; n < 1000; ++n) write_file(card_file_path() + ".damaged." + std::to_string(n), {});
  const std::vector<u8> damaged(5000, 0x21);
  write_file(card_file_path(), damaged);
  test_output::stdout_capture printed;
  load_memory_card();
  EXPECT_EQ(printed.take(),
            "ERROR: the card file \"" + card_file_path() +
                "\" has 5000 bytes, a card has 131391 and cannot be moved aside: the card is not saved\n");
  const std::vector<u8> data(10, 1);
  EXPECT_EQ(PsWriteCardFile(data.data(), "NEWGAME", 10, 0), -1);
  EXPECT_EQ(ProcSaveLoad(3), 0);
  EXPECT_EQ(card_file(), damaged);
  // The next boot with a whole card saves again.
  fs::remove(card_file_path());
  load_memory_card();
  EXPECT_EQ(PsWriteCardFile(data.data(), "NEWGAME", 10, 0), 10);
}

// A card that the game was left with unwritten is the next boot's card,
// for that card file only; once a write succeeds the file is the card again.
TEST_F(memory_card, TheNextBootTakesTheCardALeaveCouldNotWrite) {
  make_card();
  const std::vector<u8> file = card_file();
  fs::create_directory(card_file_path() + ".tmp");  // every write fails
  name_at_zero_cleared();
  const std::vector<u8> edited = image();
  term_memory_card();
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  load_memory_card();
  EXPECT_EQ(image(), edited);
  EXPECT_EQ(card_file(), file);

  // Taken once: a boot without a leave in between reads the file.
  load_memory_card();
  EXPECT_EQ(image(), file);

  // Not for the card file of another save folder.
  std::memcpy(card_image(), edited.data(), card_image_size);
  term_memory_card();
  const std::string other = root + "/other";
  fs::create_directories(other + "/snapshots");
  use_storage(other);
  load_memory_card();
  EXPECT_EQ(PsGetCardFreeBlocks(), 15);
  use_storage(data);

  // Written at last: the file is the card.
  std::memcpy(card_image(), edited.data(), card_image_size);
  term_memory_card();
  fs::remove(card_file_path() + ".tmp");
  term_memory_card();
  EXPECT_EQ(card_file(), edited);
  std::vector<u8> changed = edited;
  changed[5] ^= 1;
  write_file(card_file_path(), changed);
  load_memory_card();
  EXPECT_EQ(image(), changed);
}

// The boot's mend of a damaged card killed at any moment: the damaged file
// is still in place (to be mended at the next boot), or the new card is in
// place and a whole copy of the damaged file is kept aside; never a boot
// without the card file.
TEST_F(memory_card, KilledDamagedCardMendLeavesTheDamagedCardOrBothFiles) {
  format_memory_card();
  const std::vector<u8> a(8192, 0xA1), b(8192, 0xB2);
  ASSERT_EQ(PsWriteCardFile(a.data(), "ALPHA", 8192, 0), 8192);
  ASSERT_EQ(PsWriteCardFile(b.data(), "BETA", 8192, 0), 8192);
  const std::string path = card_file_path();
  const std::vector<u8> whole = card_file();
  const std::vector<u8> damaged(whole.begin(), whole.begin() + 315 + 2 * 8192 + 50);
  const auto put_damaged = [&] {
    safe_write_file(path, damaged.data(), damaged.size());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data + "/snapshots", ec))
      if (e.path().filename().string().rfind("klvr.sav.damaged", 0) == 0) fs::remove(e.path(), ec);
  };
  put_damaged();
  test_output::stdout_capture printed;
  load_memory_card();
  printed.take();
  const std::vector<u8> mended = card_file();
  ASSERT_EQ(mended.size(), card_image_size);
  ASSERT_EQ(PsSearchCardFile("BETA"), 1);
  killed_writer::kill_rounds(
      58, 200, 20,
      [&](u32 n) {
        if (n == 0) (void)std::freopen("/dev/null", "w", stdout);  // the child's lines are not the test's
        put_damaged();
        load_memory_card();
      },
      [&](int round) {
        const std::vector<u8> c = card_file();
        if (c == damaged) return;
        ASSERT_EQ(c, mended) << "round " << round << ", " << c.size() << " bytes";
        bool kept = false;
        for (const auto& e : fs::directory_iterator(data + "/snapshots")) {
          const std::string n = e.path().filename().string();
          kept |= n.rfind("klvr.sav.damaged", 0) == 0 && e.path().extension() != ".tmp" &&
                  read_file(e.path()) == damaged;
        }
        ASSERT_TRUE(kept) << "round " << round << ": the new card without the damaged one kept aside";
      });
}

TEST_F(memory_card, AreaSaveKeepsFormAndSpell) {
  format_memory_card();
  std::vector<u8> area(5000, 0x42);
  set_active_form(2);
  set_active_spell(5);
  EXPECT_EQ(PsWriteAreaSave(area.data(), 5000, 3), 5000);
  EXPECT_EQ(PsGetAreaSaveLinkTarget(), 3);
  const u8* a = card_image() + card_area_offset;
  EXPECT_EQ(klvr::load_le32(a + 4564), 2u);
  EXPECT_EQ(klvr::load_le32(a + 4568), 5u);
  EXPECT_EQ(a[4999], 0x42);
  EXPECT_EQ(card_image()[card_image_size - 1], 0);

  set_active_form(3);
  set_active_spell(1);
  std::vector<u8> back(5000, 0);
  EXPECT_EQ(PsReadAreaSave(back.data(), 5000), 5000);
  EXPECT_EQ(get_active_form(), 2);
  EXPECT_EQ(get_active_spell(0), 5);
  EXPECT_EQ(back[0], 0x42);
  EXPECT_EQ(klvr::load_le32(back.data() + 4564), 2u);
}

}  // namespace
