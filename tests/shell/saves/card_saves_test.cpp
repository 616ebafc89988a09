// The card's saves as the save list edits them, on a card image in guest
// memory: the save header read from a block, compaction, copy, delete and
// rename as byte tables, and the card write after an edit. A card is
// written as one character per slot: '.' nothing, a letter a save whose
// block is tagged with it, 'e' a used entry over an empty block, 'b' a
// free entry over a block that still holds a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "klvr/le.h"
#include "shell/saves/card_saves.h"
#include "shell/saves/snapshot.h"
#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"

namespace {

// Tests the edits of a memory card by building a small card, running an edit and reading the card
// back as a string. put_card fills the image from a layout string, card_layout turns the image
// into one again, and expect_clean_card checks what the string cannot show, such as entry names
// and whole blocks. All of them work on the single image behind card_image(), so each test first
// puts the card it needs there. Copy and delete are tried on a compacted card, which is why their
// tests call compact_card_saves(0) before the edit. The last test also covers the card file on
// disk.
u8* entry(i32 slot) { return card_image() + card_name_size * slot; }
// Blocks lie one after another from card_blocks_offset, apart from the directory entries. A slot's
// entry and block can therefore disagree, which is what the 'e' and 'b' letters stand for. The
// slot is not checked here and must be 0 to 14.
u8* block(i32 slot) { return card_image() + card_blocks_offset + card_block_size * slot; }
// Reads up to the first NUL, so it suits the directory entries, whose names end in one.
std::string text_at(const u8* p) { return reinterpret_cast<const char*>(p); }

// Writes only the tagged bytes and relies on put_card having zeroed the rest of the block, which
// also ends the one-letter names.
void put_block(i32 slot, char tag) {
  u8* b = block(slot);
  // The tag is at both ends of the block, so a copy that stops short leaves ends that differ.
  b[0] = b[card_block_size - 1] = static_cast<u8>(tag);
  b[save_header_offset] = static_cast<u8>(tag);  // the name: one letter
  b[save_name_copy_offset] = static_cast<u8>(tag);
}

void put_card(const std::string& layout) {
  // Clears the card left by an earlier row; slots beyond the end of the layout string stay free
  // and empty.
  std::memset(card_image(), 0, card_image_size);
  for (i32 i = 0; i < static_cast<i32>(layout.size()); ++i) {
    const char c = layout[i];
    if (c == '.') continue;
    // The old name is one that no slot's file name matches, so a check can tell whether an edit
    // has renamed the entry.
    if (c != 'b') std::strcpy(reinterpret_cast<char*>(entry(i)), "SOME-OLD-NAME");
    // The block under a free entry gets the tag 'z', a letter the layouts do not use, so it would
    // show up if an edit took it for a save.
    if (c != 'e') put_block(i, c == 'b' ? 'z' : c);
  }
}

// The card as a layout string, trailing free slots cut.
std::string card_layout() {
  std::string out;
  for (i32 i = 0; i < card_slot_count; ++i) {
    // An entry is used when its first byte is set, and a block holds a save when its name is not
    // empty.
    const bool used = entry(i)[0] != 0, held = block(i)[save_header_offset] != 0;
    out += used && held ? static_cast<char>(block(i)[0]) : used ? 'e' : held ? 'b' : '.';
  }
  // On a card with only free slots find_last_not_of returns npos, and npos + 1 wraps to 0, so the
  // result is the empty string.
  return out.substr(0, out.find_last_not_of('.') + 1);
}

// Every save's entry holds its own slot's card file name, every free
// entry and every block without a save is zero, and each copied block is
// whole.
void expect_clean_card() {
  for (i32 i = 0; i < card_slot_count; ++i) {
    SCOPED_TRACE(i);
    const u8* b = block(i);
    if (card_slot_holds_save(i)) {
      EXPECT_EQ(text_at(entry(i)), card_slot_file_name(i));
      // The first byte, the last byte and the name copy carry the same tag if the block was moved
      // as a whole.
      EXPECT_EQ(b[0], b[card_block_size - 1]);
      EXPECT_EQ(b[0], b[save_name_copy_offset]);
    } else {
      EXPECT_EQ(entry(i)[0], 0);
    }
  }
}

// Gives each test a data directory from the base class, a fresh guest memory and an empty card
// without a file. The snapshot is discarded before and after, so none passes from one test to the
// next.
class card_saves : public shell_data_dir {
 protected:
  void SetUp() override {
    // The base class goes first because loading the card below looks for its file in the data
    // directory.
    shell_data_dir::SetUp();
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    is_jp_edition = 0;
    discard_snapshot();
    load_memory_card();  // no card file yet: an empty card that may be written
  }
  void TearDown() override {
    discard_snapshot();
    shell_data_dir::TearDown();
  }
  // Copies the whole card, so a test can compare every byte before and after an edit.
  static std::vector<u8> image() { return std::vector<u8>(card_image(), card_image() + card_image_size); }
};

// The slot number is written with two digits, so slot 0 ends in 00 and every name has 16 + 2 = 18
// characters.
TEST_F(card_saves, CardFileNamesCarryTheSlotNumber) {
  EXPECT_EQ(card_slot_file_name(0), "BIQRTA-51740VELK00");
  EXPECT_EQ(card_slot_file_name(14), "BIQRTA-51740VELK14");
  EXPECT_EQ(card_slot_file_name(3).size(), 18u);
}

TEST_F(card_saves, TheSaveHeaderIsReadFromItsBlock) {
  std::memset(card_image(), 0, card_image_size);
  u8* h = block(4) + save_header_offset;
  // Seven bytes are the six letters and the closing NUL.
  std::memcpy(h, "tavrel", 7);
  // Offsets are counted from the start of the header, after the twelve name bytes. Each field has
  // its own value, so reading from the wrong offset shows.
  const struct {
    u32 at;
    u32 value;
  } words[] = {{12, 27}, {16, static_cast<u32>(-5)}, {20, 12}, {24, 3}, {28, 59}, {32, 7}};
  for (const auto& w : words) klvr::store_le32(h + w.at, w.value);
  // Stored as 0xFFFD and has to come back as -3, so place is read as a signed 16-bit number, while
  // 0xFFFF in the next field must come back as 65535.
  klvr::store_le16(h + 40, static_cast<u16>(-3));
  klvr::store_le16(h + 42, 0xFFFF);  // rooms are unsigned

  save_slot_header got;
  // The directory is all zero here, so slot 4's entry is free and the header is still read: the
  // call depends on the block and not on the entry.
  ASSERT_TRUE(card_save_header(4, &got));
  EXPECT_EQ(got.name, "tavrel");
  EXPECT_EQ(got.level, 27);
  EXPECT_EQ(got.gold, -5);
  EXPECT_EQ(got.hours, 12);
  EXPECT_EQ(got.minutes, 3);
  EXPECT_EQ(got.seconds, 59);
  EXPECT_EQ(got.area, 7);
  EXPECT_EQ(got.place, -3);
  EXPECT_EQ(got.rooms, 0xFFFF);

  for (i32 slot : {-1, 15}) EXPECT_FALSE(card_save_header(slot, &got)) << slot;
}

// The name field has twelve bytes and needs no NUL when full. The two letters after the twelfth
// byte in the second row belong to the next field and must not appear in the name.
TEST_F(card_saves, TheHeaderNameStopsAtItsNulOrItsTwelveBytes) {
  const struct row {
    const char* name;
    std::vector<u8> field;  // the bytes from the header's start
    std::string want;
  } rows[] = {
      {"short name", {'a', 'n', 'n', 'a', 0, 'x'}, "anna"},
      {"no NUL in twelve bytes",
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'A', 'A'},
       "abcdefghijkl"},
      {"bytes above 127 stay as they are", {'a', 0xE9, 0xFF, 0}, "a\xE9\xFF"},
      {"empty", {0, 'x'}, ""},
  };
  for (const row& r : rows) {
    // The reader takes a pointer to any block, so a block outside the card will do.
    std::vector<u8> b(card_block_size, 0);
    std::memcpy(b.data() + save_header_offset, r.field.data(), r.field.size());
    EXPECT_EQ(read_save_slot_header(b.data()).name, r.want) << r.name;
  }
}

// A slot is a save only if its entry is used and its block has a name. A used entry alone is a
// file, and a free entry makes the slot free whatever the block holds. Slots outside 0 to 14
// answer free, so callers need no range check of their own.
TEST_F(card_saves, WhatASlotHolds) {
  using k = card_slot_kind;
  put_card("Aeb");
  const struct row {
    const char* name;
    i32 slot;
    k want;
  } rows[] = {
      {"entry and name", 0, k::save},
      {"used entry over a block without a name", 1, k::file},
      {"free entry over a block that holds a save", 2, k::free},
      {"free entry over an empty block", 3, k::free},
      {"slot -1", -1, k::free},
      {"slot 15", 15, k::free},
  };
  for (const row& r : rows) {
    EXPECT_EQ(card_slot_contents(r.slot), r.want) << r.name;
    EXPECT_EQ(card_slot_holds_save(r.slot), r.want == k::save) << r.name;
  }
}

// Saves from the given slot on move down in order. With ".A..B" and first slot 2, slots 0 and 1
// stay as they are and B moves from 4 to 2, which gives ".AB". A first slot outside 0 to 14
// changes nothing.
TEST_F(card_saves, CompactionPacksTheSavesInOrder) {
  struct row {
    const char* name;
    const char* before;
    i32 first;
    const char* after;
  } rows[] = {
      {"packed card keeps its saves", "ABC", 0, "ABC"},
      {"gaps close up", ".A..B.C", 0, "ABC"},
      {"used entry over an empty block is cleared", "AeB", 0, "AB"},
      {"block without an entry is free", "bA", 0, "A"},
      {"only used entries over empty blocks", "eee", 0, ""},
      {"slots below the first stay as they are", ".A..B", 2, ".AB"},
      {"first slot 14 of a packed card", "ABCDEFGHIJKLMNO", 14, "ABCDEFGHIJKLMNO"},
      {"first past the last slot changes nothing", ".A", 15, ".A"},
      {"negative first changes nothing", ".A", -1, ".A"},
      {"full card", "ABCDEFGHIJKLMNO", 0, "ABCDEFGHIJKLMNO"},
      {"last slot moves down", "..............A", 0, "A"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put_card(r.before);
    compact_card_saves(r.first);
    EXPECT_EQ(card_layout(), r.after);
    // Compaction from a later slot leaves the entries below it with their old names, so only a run
    // from slot 0 can give a clean card.
    if (r.first == 0) expect_clean_card();
  }
}

// B is already in its place, yet its entry gets the name for slot 1: renaming does not depend on a
// save having moved. Slot 0 is below the first slot and keeps its name.
TEST_F(card_saves, CompactionRenamesEveryEntryFromTheFirstSlot) {
  put_card("AB");
  compact_card_saves(1);
  EXPECT_EQ(text_at(entry(0)), "SOME-OLD-NAME");
  EXPECT_EQ(text_at(entry(1)), card_slot_file_name(1));
}

// One edit of a slot on a compacted card: whether it is done, the card's
// layout after it, and no entry above the last save carrying a name.
struct slot_edit_row {
  const char* name;
  const char* before;
  i32 slot;
  bool done;
  const char* after;
};
// Takes the edit as a function, so the rows say only which slot is edited and what is left.
// Compacting first replaces the old entry names, without which the clean-card check would fail
// even for a refused edit.
void expect_slot_edits(bool (*edit)(i32 slot), std::initializer_list<slot_edit_row> rows) {
  for (const slot_edit_row& r : rows) {
    SCOPED_TRACE(r.name);
    put_card(r.before);
    compact_card_saves(0);
    EXPECT_EQ(edit(r.slot), r.done);
    EXPECT_EQ(card_layout(), r.after);
    expect_clean_card();
  }
}

// Counts real saves only; used entries over empty blocks do not add to it.
i32 saves_on_card() {
  i32 n = 0;
  for (i32 i = 0; i < card_slot_count; ++i) n += card_slot_holds_save(i) ? 1 : 0;
  return n;
}

// A copy names every entry above it, also over the empty blocks behind the
// last save: the list still shows one save more, and the next compaction
// leaves the clean card.
TEST_F(card_saves, CopyPutsTheCopyBehindItsSaveAndNamesEveryEntryAbove) {
  const struct row {
    const char* name;
    const char* before;
    i32 slot;
    bool done;
    const char* after;      // the card right after the copy
    const char* compacted;  // and after the next compaction
  } rows[] = {
      {"slot 3 of 6", "ABCDEF", 3, true, "ABCDDEFeeeeeeee", "ABCDDEF"},
      {"slot 5 of 6", "ABCDEF", 5, true, "ABCDEFFeeeeeeee", "ABCDEFF"},
      {"slot 13 of 14", "ABCDEFGHIJKLMN", 13, true, "ABCDEFGHIJKLMNN", "ABCDEFGHIJKLMNN"},
      {"slot 0 of 1", "A", 0, true, "AAeeeeeeeeeeeee", "AA"},
      {"slot 0 of 14", "ABCDEFGHIJKLMN", 0, true, "AABCDEFGHIJKLMN", "AABCDEFGHIJKLMN"},
      {"a block still held under a free entry moves up empty", "Ab", 0, true, "AAeeeeeeeeeeeee", "AA"},
      {"full card", "ABCDEFGHIJKLMNO", 4, false, "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
      {"slot without a save", "AB", 2, false, "AB", "AB"},
      {"slot out of range", "AB", 15, false, "AB", "AB"},
      {"negative slot", "AB", -1, false, "AB", "AB"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put_card(r.before);
    compact_card_saves(0);
    // Counted after compaction, so the later comparison sees only the effect of the copy.
    const i32 saves = saves_on_card();
    EXPECT_EQ(copy_card_save(r.slot), r.done);
    EXPECT_EQ(card_layout(), r.after);
    EXPECT_EQ(saves_on_card(), saves + (r.done ? 1 : 0));
    for (i32 i = 0; i < card_slot_count; ++i) {
      SCOPED_TRACE(i);
      // After a copy of slot 3 in "ABCDEF" the copy is in slot 4, E and F move to 5 and 6, and
      // slots 7 to 14 are eight named entries over empty blocks, hence the eight 'e' letters.
      if (card_slot_holds_save(i) || (r.done && i > r.slot)) {
        EXPECT_EQ(text_at(entry(i)), card_slot_file_name(i));
      }
      if (!card_slot_holds_save(i)) {
        // A block that is not a save must have no name, even where the copy has named its entry.
        EXPECT_EQ(block(i)[save_header_offset], 0);
      }
    }
    compact_card_saves(0);
    EXPECT_EQ(card_layout(), r.compacted);
    expect_clean_card();
  }
}

// Slots 0 to 3 include the copied save itself, which must stay unchanged as well.
TEST_F(card_saves, CopyOfSlot3Of6LeavesTheSlotsBelowByteForByte) {
  put_card("ABCDEF");
  compact_card_saves(0);
  // Built with an explicit length because the entries and blocks contain zero bytes, where a plain
  // C string would end.
  std::string below(reinterpret_cast<const char*>(card_image()), card_name_size * 4);
  std::string blocks(reinterpret_cast<const char*>(block(0)), card_block_size * 4);
  ASSERT_TRUE(copy_card_save(3));
  EXPECT_EQ(std::memcmp(card_image(), below.data(), below.size()), 0);
  EXPECT_EQ(std::memcmp(block(0), blocks.data(), blocks.size()), 0);
  EXPECT_EQ(std::memcmp(block(4), block(3), card_block_size), 0);
  const std::vector<u8> empty(card_block_size, 0);
  // Six saves and the copy fill slots 0 to 6, so the blocks from 7 on must be zero throughout and
  // not just without a name.
  for (i32 i = 7; i < card_slot_count; ++i)
    EXPECT_EQ(std::memcmp(block(i), empty.data(), card_block_size), 0) << i;
}

// Deleting also closes the gap: slot 1 of a full card leaves fourteen saves in the old order. A
// slot out of range is refused and the card stays as it was.
TEST_F(card_saves, DeleteClearsTheSlotAndPacksTheRest) {
  expect_slot_edits(delete_card_save, {
                                          {"slot 0", "ABC", 0, true, "BC"},
                                          {"the only save", "A", 0, true, ""},
                                          {"the last save", "ABC", 2, true, "AB"},
                                          {"slot 14 of 15", "ABCDEFGHIJKLMNO", 14, true, "ABCDEFGHIJKLMN"},
                                          {"slot 1 of 15", "ABCDEFGHIJKLMNO", 1, true, "ACDEFGHIJKLMNO"},
                                          {"out of range", "AB", 15, false, "AB"},
                                          {"negative slot", "AB", -1, false, "AB"},
                                      });
}

// The expected card is built by hand and compared byte for byte, so a write anywhere else fails
// the test. The card is not compacted, and the old entry names have to survive the rename too.
TEST_F(card_saves, RenameWritesBothNameFieldsAndNothingElse) {
  struct row {
    const char* name;
    i32 slot;
    std::string new_name;
    bool done;
    std::string stored;  // in both fields; "" where nothing is written
  } rows[] = {
      {"a short name", 1, "anna", true, "anna"},
      {"eight characters", 1, "tavrel  ", true, "tavrel  "},
      {"longer names are cut at eight", 1, "abcdefghijk", true, "abcdefgh"},
      {"out of range", 15, "anna", false, ""},
      {"negative slot", -1, "anna", false, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put_card("ABC");
    // Filling the old name completely shows whether the rest of the field is cleared: after "anna"
    // the remaining bytes must be zero, with no 'q' left.
    std::memset(block(1) + save_header_offset, 'q', save_name_size);  // no NUL in the old name
    std::memset(block(1) + save_name_copy_offset, 'q', save_name_size);
    std::vector<u8> want = image();
    EXPECT_EQ(rename_card_save(r.slot, r.new_name), r.done);
    if (r.done) {
      const size_t base = card_blocks_offset + card_block_size * static_cast<u32>(r.slot);
      for (u32 field : {save_header_offset, save_name_copy_offset}) {
        // Both fields are zeroed over their full length before the name goes in, since a shorter
        // name is padded with zeros. For a refused row nothing is changed here, so the card must
        // equal the image taken before the call.
        std::fill_n(want.begin() + base + field, save_name_size, 0);
        std::copy(r.stored.begin(), r.stored.end(), want.begin() + base + field);
      }
    }
    EXPECT_EQ(image(), want);
  }
}

// Fills everything from card_link_offset to the end with 0x5A and runs all four edits in a row:
// ".AeB" becomes "AB", the copy makes "AAB", the delete "AB", and the rename changes only names.
// None of them may touch the filled part.
TEST_F(card_saves, NothingOutsideTheDirectoryAndBlocksChanges) {
  put_card(".AeB");
  u8* tail = card_image() + card_link_offset;
  std::memset(tail, 0x5A, card_image_size - card_link_offset);
  compact_card_saves(0);
  ASSERT_TRUE(copy_card_save(0));
  ASSERT_TRUE(delete_card_save(1));
  ASSERT_TRUE(rename_card_save(0, "anna"));
  // Stops at the first changed byte instead of reporting each one.
  for (u32 k = 0; k < card_image_size - card_link_offset; ++k) ASSERT_EQ(tail[k], 0x5A) << k;
}

TEST_F(card_saves, AFailedWriteKeepsTheEditUntilAWriteSucceeds) {
  put_card("ABC");
  // A first successful write gives a known file, which must later be seen to survive the failed
  // one.
  ASSERT_TRUE(persist_card_change());
  const std::vector<u8> file = read_file(card_file_path());
  ASSERT_EQ(file, image());

  // The safe write's temporary file cannot be made.
  std::filesystem::create_directory(card_file_path() + ".tmp");
  ASSERT_TRUE(delete_card_save(0));
  const std::vector<u8> edited = image();
  test_output::stdout_capture printed;
  EXPECT_FALSE(persist_card_change());
  const std::string log = printed.take();
  // Searches for the message inside the output, so other printed lines do not matter.
  EXPECT_NE(log.find("ERROR: cannot write the memory card \"" + card_file_path() +
                     "\"; the change is kept until a write succeeds"),
            std::string::npos)
      << log;
  // After the failure the file still has the old three saves, while the image in memory keeps the
  // edit.
  EXPECT_EQ(read_file(card_file_path()), file);
  EXPECT_EQ(image(), edited);
  EXPECT_EQ(card_layout(), "BC");

  std::filesystem::remove(card_file_path() + ".tmp");
  // No edit is made in between, so this shows that the change kept in memory is what a later call
  // writes.
  EXPECT_TRUE(persist_card_change());
  EXPECT_EQ(read_file(card_file_path()), edited);
}

}  // namespace
