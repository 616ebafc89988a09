// Language setting, system language, edition and the per-language tables.
#include "shell/language_setting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/gpu/vram.h"
#include "emu/hle/game_tables.h"
#include "shell/paths.h"

namespace {

// The desktop backend's system language for this program: Japanese. Set
// before any test asks, since the answer is kept for the whole run.
const bool g_system_japanese = (setenv("KLVR_LANGUAGE", "ja", 1), true);

// Values 0 to 5 map to themselves, 20 maps to 3 and 22 to 2. The other sampled values, negative
// ones and both integer extremes included, fall back to 1, so the result can index a per-language
// table.
TEST(LanguageMap, SystemIndexToLanguage) {
  struct row {
    i32 index;
    i32 language;
  } rows[] = {{0, 0},  {1, 1},  {2, 2},  {3, 3},  {4, 4},  {5, 5},  {6, 1},       {13, 1},
              {19, 1}, {20, 3}, {21, 1}, {22, 2}, {23, 1}, {-1, 1}, {INT_MIN, 1}, {INT_MAX, 1}};
  for (const row& r : rows) EXPECT_EQ(map_system_language(r.index), r.language) << r.index;
}

TEST(Language, SettingMinusOneFollowsAJapaneseSystemIntoTheJapaneseEdition) {
  ASSERT_TRUE(g_system_japanese);
  // Starting from language 3 puts the edition flag at 0, so the later switch to 1 is a change that
  // setting -1 must cause.
  EXPECT_EQ(set_language(3), 3);
  EXPECT_EQ(is_jp_edition, 0);
  EXPECT_STREQ(get_pack_prefix(), "pack/eu/");

  // The return value is the language in effect, while the stored setting stays -1: here the system
  // supplies 0.
  EXPECT_EQ(set_language(-1), 0);
  EXPECT_EQ(get_language_setting(), -1);
  EXPECT_EQ(get_language(), 0);
  EXPECT_EQ(is_jp_edition, 1);
  EXPECT_STREQ(get_pack_prefix(), "pack/jp/");

  EXPECT_EQ(set_language(0), 0);
  EXPECT_EQ(is_jp_edition, 1);
  EXPECT_EQ(set_language(5), 5);
  EXPECT_EQ(is_jp_edition, 0);
}

TEST(Language, SettingOutsideTheTablesFollowsTheSystem) {
  // 6 is the first value past languages 0 to 5. Language 4 is set before each try, so a rejected
  // value that merely kept the previous language would show up as 4 instead of 0.
  for (i32 n : {6, 9, -2, INT_MIN}) {
    set_language(4);
    EXPECT_EQ(set_language(n), 0) << n;
    EXPECT_EQ(get_language_setting(), -1) << n;
  }
}

TEST(Language, StoredSettingLeavesTheEditionUntilUpdated) {
  set_language(1);
  store_language_setting(0);
  EXPECT_EQ(is_jp_edition, 0);
  // Storing changes only the setting. This call derives the edition from it and returns the
  // language in effect, 0.
  EXPECT_EQ(update_edition(), 0);
  EXPECT_EQ(is_jp_edition, 1);
}

TEST(Language, SystemLanguageIsAskedOncePerRun) {
  EXPECT_EQ(get_system_language(), 0);
  setenv("KLVR_LANGUAGE", "fr", 1);
  EXPECT_EQ(get_system_language(), 0);
  setenv("KLVR_LANGUAGE", "ja", 1);
}

// The area names come from the game-tables file's "area_name" table.
TEST(ShellText, SlotsInTheEffectiveLanguage) {
  clear_game_tables();
  // A row's id is language * 80 + slot: slot 7 is 1 * 80 + 7 = 87 in language 1 and 2 * 80 + 7 =
  // 167 in language 2. Language 3 would need row 247, which is absent.
  parse_game_tables("area_name 167 Ch\xC3\xA2teau\narea_name 87 Castle\n", "test");
  std::string s = "stale";
  set_language(2);
  EXPECT_TRUE(get_shell_text(7, s));
  EXPECT_EQ(s, "Ch\xC3\xA2teau");
  set_language(1);
  EXPECT_TRUE(get_shell_text(7, s));
  EXPECT_EQ(s, "Castle");
  set_language(3);
  // A valid slot without a row still returns true, and the old contents of the string are replaced
  // by an empty text.
  EXPECT_TRUE(get_shell_text(7, s));
  EXPECT_EQ(s, "");

  s = "stale";
  // 79 is the last slot of a language. The result reports whether the slot is in range, not
  // whether it has text, and a refused slot also clears the string.
  EXPECT_TRUE(get_shell_text(79, s));
  EXPECT_EQ(s, "");
  s = "stale";
  EXPECT_FALSE(get_shell_text(80, s));
  EXPECT_EQ(s, "");
  EXPECT_FALSE(get_shell_text(-1, s));
  // The tables and the language are global, so both are put back for the tests that follow.
  clear_game_tables();
  set_language(-1);
}

// The fixture data names the 30 areas of every language, slot 65 as 7.
TEST(ShellText, FixtureDataNamesEveryArea) {
  clear_game_tables();
  ASSERT_TRUE(load_game_tables(KLVR_BINARY_DIR "/fixture-data/assets/tables/game_tables.txt"));
  for (i32 lang = 0; lang < language_count; ++lang) {
    set_language(lang);
    std::string seven, name;
    get_shell_text(7, seven);
    for (i32 n = 0; n < 80; ++n) {
      // 14 + 15 + 1 slots make up the 30 areas; every other slot must be empty.
      const bool area = n <= 13 || (n >= 31 && n <= 45) || n == 65;
      ASSERT_TRUE(get_shell_text(n, name));
      EXPECT_EQ(!name.empty(), area) << "language " << lang << " slot " << n;
    }
    get_shell_text(65, name);
    EXPECT_EQ(name, seven) << "language " << lang;
  }
  clear_game_tables();
  set_language(-1);
}

class ConditionLabel : public testing::Test {
 protected:
  // This runs once for the suite, not before each test, so guest memory keeps what earlier rows
  // and tests wrote.
  static void SetUpTestSuite() { mips_reset(guest_static_scratchpad(), guest_static_ram()); }
};

// The rows fix the order of precedence: items 167 and 168 in either order together with 89, then
// status bit 0x80, then 0x4000, then 0x8000, else the good label. So 0xC000, which has the last
// two bits set, gives POISON, and 0xFFFF3F7F, which has every bit but those three, gives GOOD.
TEST_F(ConditionLabel, FromStatusWordAndEquipment) {
  struct row {
    const char* name;
    i32 language;  // Japanese selects the Japanese edition's addresses
    u32 status;
    i32 e0, e1, e2;
    const char* label;
  } rows[] = {
      {"good", 1, 0, 0, 0, 0, "GOOD"},
      {"stone", 1, 0x80, 0, 0, 0, "STONE"},
      {"stone before poison", 1, 0x4080, 0, 0, 0, "STONE"},
      {"poison", 1, 0x4000, 0, 0, 0, "POISON"},
      {"poison before curse", 1, 0xC000, 0, 0, 0, "POISON"},
      {"curse", 1, 0x8000, 0, 0, 0, "CURSE"},
      {"other bits", 1, 0xFFFF3F7F, 0, 0, 0, "GOOD"},
      {"both items and 89", 1, 0, 168, 167, 89, "TAVRET"},
      {"both items swapped", 1, 0, 167, 168, 89, "TAVRET"},
      {"items win over stone", 1, 0x80, 168, 167, 89, "TAVRET"},
      {"one item twice", 1, 0, 168, 168, 89, "GOOD"},
      {"not 89", 1, 0, 168, 167, 88, "GOOD"},
      {"French stone", 2, 0x80, 0, 0, 0, "PIERRRE"},
      {"Spanish curse", 3, 0x8000, 0, 0, 0, "MALDICI\xC3\x93N"},
      {"German good", 4, 0, 0, 0, 0, "UNVERS."},
      {"Italian poison", 5, 0x4000, 0, 0, 0, "INFETTO"},
      {"Japanese items", 0, 0, 167, 168, 89, "\xE3\x81\x9F\xE3\x81\x86\xE3\x82\x8C\xE3\x81\xA8"},
      {"Japanese stone", 0, 0x80, 0, 0, 0, "STONE"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both editions' words are zeroed, so no row can pass on values left by an earlier one.
    for (guest_addr w : {0x091CF38Cu, 0x0916107Cu}) guest_write32(w, 0);
    for (guest_addr p : {0x091CF400u, 0x091610F0u})
      for (u32 off : {668u, 672u, 680u}) guest_write32(p + off, 0);
    // The language must be set first, because by_edition picks its address by the current edition.
    set_language(r.language);
    guest_addr w = by_edition<guest_addr>(0x0916107Cu, 0x091CF38Cu);
    guest_addr p = by_edition<guest_addr>(0x091610F0u, 0x091CF400u);
    guest_write32(w, r.status);
    guest_write32(p + 668, static_cast<u32>(r.e0));
    guest_write32(p + 672, static_cast<u32>(r.e1));
    guest_write32(p + 680, static_cast<u32>(r.e2));
    std::string s;
    condition_label(s);
    EXPECT_EQ(s, r.label);
  }
}

TEST_F(ConditionLabel, ReadsOnlyTheCurrentEditionsAddresses) {
  set_language(1);
  guest_write32(0x091CF38Cu, 0);
  guest_write32(0x0916107Cu, 0x80);  // the Japanese edition's word
  std::string s;
  condition_label(s);
  EXPECT_EQ(s, "GOOD");
  // No guest memory changes between the two calls; the edition switch alone turns GOOD into STONE.
  set_language(0);
  condition_label(s);
  EXPECT_EQ(s, "STONE");
}

}  // namespace
