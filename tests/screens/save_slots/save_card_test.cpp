// The save slots screen's card edits on a card image in guest memory:
// compaction, copy and delete, as byte tables. A card is written as one
// character per slot: '.' nothing, a letter a save whose block is tagged
// with it, 'e' a used entry over an empty block, 'b' a free entry over a
// block that still holds a save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "screens/save_slots/save_slots.h"
#include "shell/saves/memory_card.h"
#include "ui/widgets/slot_buttons.h"

namespace {

u8* entry(i32 slot) { return card_image() + card_name_size * slot; }
u8* block(i32 slot) { return card_image() + card_blocks_offset + card_block_size * slot; }

// The tag goes to the first byte, the last byte and byte 1124, so expect_clean_card can tell a
// wholly copied block from a partly copied one. The byte at save_header_offset is the one
// card_layout reads to decide that the block holds a save.
void put_block(i32 slot, char tag) {
  u8* b = block(slot);
  b[0] = b[card_block_size - 1] = static_cast<u8>(tag);
  b[save_header_offset] = static_cast<u8>(tag);  // the name: one letter
  b[1124] = static_cast<u8>(tag);
}

// The layout may have at most card_slot_count characters, since the loop writes one slot for each.
// For ".AeB", slot 0 stays zero, slots 1 and 3 get an entry and a block, and slot 2 gets only an
// entry.
void put_card(const std::string& layout) {
  std::memset(card_image(), 0, card_image_size);
  for (i32 i = 0; i < static_cast<i32>(layout.size()); ++i) {
    const char c = layout[i];
    if (c == '.') continue;
    // The name matches no card file name, so an entry that was not renamed shows up.
    if (c != 'b') std::strcpy(reinterpret_cast<char*>(entry(i)), "SOME-OLD-NAME");
    // The 'z' tag occurs in no expected layout, so a leftover block wrongly taken for a save is
    // visible.
    if (c != 'e') put_block(i, c == 'b' ? 'z' : c);
  }
}

// The card as a layout string, trailing free slots cut.
std::string card_layout() {
  std::string out;
  for (i32 i = 0; i < card_slot_count; ++i) {
    const bool used = entry(i)[0] != 0, held = block(i)[save_header_offset] != 0;
    out += used && held ? static_cast<char>(block(i)[0]) : used ? 'e' : held ? 'b' : '.';
  }
  // On an empty card find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
  // empty string.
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
      // The name depends on the slot, so a save that moves without being renamed fails here.
      EXPECT_STREQ(reinterpret_cast<const char*>(entry(i)), card_slot_file_name(i).c_str());
      EXPECT_EQ(b[0], b[card_block_size - 1]);
      EXPECT_EQ(b[0], b[1124]);
    } else {
      EXPECT_EQ(entry(i)[0], 0);
    }
  }
}

class save_card : public ::testing::Test {
 protected:
  void SetUp() override {
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    // This flag lives outside the fixture object, so a value set by another test would otherwise
    // carry over.
    is_jp_edition = 0;
  }
};

TEST_F(save_card, CardFileNamesCarryTheSlotNumber) {
  EXPECT_EQ(card_slot_file_name(0), "BIQRTA-51740VELK00");
  EXPECT_EQ(card_slot_file_name(14), "BIQRTA-51740VELK14");
  // The slot number is padded to two digits: 16 characters of prefix plus "03" make 18.
  EXPECT_EQ(card_slot_file_name(3).size(), 18u);
}

TEST_F(save_card, CompactionPacksTheSavesInOrder) {
  struct row {
    const char* name;
    const char* before;
    // Compaction starts at this slot. With 2, ".A..B" keeps its gap at slot 0 and only B moves,
    // from slot 4 to slot 2.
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
    // With any other first slot, some saves keep the old name from put_card, which
    // expect_clean_card would reject.
    if (r.first == 0) expect_clean_card();
  }
}

// The card is already packed, so this shows that an entry is renamed even when its save does not
// move.
TEST_F(save_card, CompactionRenamesEveryEntryFromTheFirstSlot) {
  put_card("AB");
  compact_card_saves(1);
  EXPECT_STREQ(reinterpret_cast<const char*>(entry(0)), "SOME-OLD-NAME");
  EXPECT_STREQ(reinterpret_cast<const char*>(entry(1)), card_slot_file_name(1).c_str());
}

TEST_F(save_card, CopyPutsTheCopyBehindItsSaveAndNamesOnlySaves) {
  struct row {
    const char* name;
    const char* before;
    i32 slot;
    bool done;
    const char* after;
  } rows[] = {
      {"slot 3 of 6", "ABCDEF", 3, true, "ABCDDEF"},
      {"slot 13 of 14", "ABCDEFGHIJKLMN", 13, true, "ABCDEFGHIJKLMNN"},
      {"slot 0 of 1", "A", 0, true, "AA"},
      {"slot 0 of 14", "ABCDEFGHIJKLMN", 0, true, "AABCDEFGHIJKLMN"},
      {"full card", "ABCDEFGHIJKLMNO", 4, false, "ABCDEFGHIJKLMNO"},
      {"slot without a save", "AB", 2, false, "AB"},
      {"slot out of range", "AB", 15, false, "AB"},
      {"negative slot", "AB", -1, false, "AB"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put_card(r.before);
    // This also replaces the old names, so expect_clean_card holds for the rows where the copy is
    // refused.
    compact_card_saves(0);
    EXPECT_EQ(copy_card_save(r.slot), r.done);
    EXPECT_EQ(card_layout(), r.after);
    // No entry above the last save carries a name.
    expect_clean_card();
  }
}

TEST_F(save_card, CopyOfSlot3Of6LeavesTheSlotsBelowByteForByte) {
  put_card("ABCDEF");
  compact_card_saves(0);
  // Four entries and four blocks cover slots 0 to 3, the copied save included. The explicit length
  // keeps zero bytes from ending the string.
  std::string below(reinterpret_cast<const char*>(card_image()), card_name_size * 4);
  std::string blocks(reinterpret_cast<const char*>(block(0)), card_block_size * 4);
  ASSERT_TRUE(copy_card_save(3));
  EXPECT_EQ(std::memcmp(card_image(), below.data(), below.size()), 0);
  EXPECT_EQ(std::memcmp(block(0), blocks.data(), blocks.size()), 0);
  EXPECT_EQ(std::memcmp(block(4), block(3), card_block_size), 0);
  // Six saves and the copy fill slots 0 to 6, so slot 7 is the first free one.
  for (i32 i = 7; i < card_slot_count; ++i) EXPECT_EQ(entry(i)[0], 0) << i;
}

TEST_F(save_card, DeleteClearsTheSlotAndPacksTheRest) {
  struct row {
    const char* name;
    const char* before;
    i32 slot;
    const char* after;
  } rows[] = {
      {"slot 0", "ABC", 0, "BC"},
      {"the only save", "A", 0, ""},
      {"the last save", "ABC", 2, "AB"},
      {"slot 14 of 15", "ABCDEFGHIJKLMNO", 14, "ABCDEFGHIJKLMN"},
      {"slot 1 of 15", "ABCDEFGHIJKLMNO", 1, "ACDEFGHIJKLMNO"},
      {"out of range", "AB", 15, "AB"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    put_card(r.before);
    compact_card_saves(0);
    delete_card_save(r.slot);
    EXPECT_EQ(card_layout(), r.after);
    expect_clean_card();
  }
}

TEST_F(save_card, NothingOutsideTheDirectoryAndBlocksChanges) {
  put_card(".AeB");
  u8* tail = card_image() + card_link_offset;
  // The fill must follow put_card, which zeroes the whole image.
  std::memset(tail, 0x5A, card_image_size - card_link_offset);
  // The layout goes from ".AeB" to "AB", then "AAB" after the copy and "AB" again after the
  // delete, so all three edits move or clear slots.
  compact_card_saves(0);
  ASSERT_TRUE(copy_card_save(0));
  delete_card_save(1);
  for (u32 k = 0; k < card_image_size - card_link_offset; ++k) ASSERT_EQ(tail[k], 0x5A) << k;
}

}  // namespace
