// Achievements over guest memory: the unlock rules, the per-frame checks
// and their thresholds, the hooks, posting to the service, and the mask
// file.
#include "shell/achievements/achievements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/hle/game_tables.h"
#include "platform/desktop.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "shell/shell_fixture.h"
#include "shell/slot_seam.h"
#include "support/stdout_capture.h"

namespace {

// Drives the achievement code by writing game values into guest memory and then looking at three
// results: the unlock mask, the calls recorded by the desktop platform and the info texts
// collected here. A play host made of small functions stands in for the real one, so a test can
// choose whether play is suspended. The fixture puts guest memory, game tables, mask and
// recordings into a known state before each test. Later tests follow the mask through its file,
// where the calls posted during a load and the printed warnings are checked as well.
std::vector<std::string> g_info;
// Returned by the host's suspended(); a test sets it to 1 to hold the per-frame checks back.
int g_suspended = 0;

void nothing() {}
void record_info(const char* t) { g_info.emplace_back(t); }
int suspended() { return g_suspended; }
const play_host_service k_host = {nothing, nothing, nothing, nothing, nothing, record_info, suspended};

// The call the platform is expected to record for one achievement. The service id comes from the
// loaded game tables, so it must be called while the fixture's rows are in place.
std::string posted(i32 n) { return "postAchievement(" + achievement_service_id(n) + ", false)"; }

class achievements : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    // The installed host is global, so the one found here is put back in TearDown.
    saved_host = installed_play_host_service();
    set_play_host_service(&k_host);
    clear_guest();
    clear_game_tables();
    std::string rows;
    // Ids 0 to 34 get a service id, except 22, whose id then reads as empty.
    for (i32 n = 0; n < 35; ++n)
      if (n != 22)
        rows += "achievement_id " + std::to_string(n) + " TESTACHIEVEMENT" + std::to_string(100 + n) + "\n";
    // Mixes the marks that are replaced with some that must survive: the first "%s" and the "%%"
    // are converted, while "%d" and the second "%s" are kept as text.
    rows += "achievement_text 2 ACHIEVEMENT: %s meets %d%% of Twinshade %s.\n";
    parse_game_tables(rows, "test");
    // State 2 with character 0 is what the per-frame checks ask for. A test that wants them held
    // back changes one of these values.
    guest_write32(game_addr(game::game_state), 2);
    guest_write32(game_addr(game::game_mode), 0);
    guest_write32(game_addr(game::character), 0);
    test_set_slot_overlay(2, -1);
    // Hook 0 sets this flag besides the mask, so it is cleared apart from it.
    st0_done_clear();
    set_achievement_mask(0);
    g_info.clear();
    g_suspended = 0;
    // Cleared last, so that a test counts only the calls it causes itself.
    desktop_platform_clear_calls();
  }
  void TearDown() override {
    set_play_host_service(saved_host);
    clear_game_tables();
    shell_data_dir::TearDown();
  }
  static void clear_guest() {
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    std::memset(guest_span(guest_ram_start, guest_ram_size), 0, guest_ram_size);
  }
  // The address depends on is_jp_edition at the time of the call, so the edition must be set
  // first. The id must have a rule, since the pointer is not checked; a rule without an address
  // gives 0.
  static guest_addr rule_addr(i32 id) {
    const achievement_rule* r = find_achievement_rule(id);
    return by_edition(r->addr);
  }
  static guest_addr record() { return game_addr(game::player_record); }
  const play_host_service* saved_host = nullptr;
};

struct unlock_case {
  const char* name;
  i32 id;
  bool forced;
  // Ignored for a rule without an address, such as that of achievement 4.
  i32 value;  // written at the rule's address when it has one
  i32 stage;  // slot 2's overlay
  bool unlocked;
};

// Forcing skips the comparison with guest memory but not the stage: achievement 27 stays locked on
// stage 10 even when forced. An id without a rule, 22, 99 or -1, stays locked whatever is asked.
TEST_F(achievements, UnlockRules) {
  const unlock_case cases[] = {
      {"value right", 1, false, 1, -1, true},
      {"value wrong", 1, false, 2, -1, false},
      {"value wrong but forced", 1, true, 2, -1, true},
      {"no address, not forced", 4, false, -1, -1, false},
      {"no address, forced", 4, true, 0, -1, true},
      {"stage right", 27, false, 7, 22, true},
      {"stage wrong", 27, false, 7, 10, false},
      {"stage wrong, also forced", 27, true, 7, 10, false},
      {"final fight on its stage", 28, true, 0, 50, true},
      {"no rule", 22, true, 0, -1, false},
      {"out of range", 99, true, 0, -1, false},
      {"negative", -1, true, 0, -1, false},
  };
  // Each edition has its own rule addresses, so all the cases run once for either.
  for (u8 jp : {0, 1}) {
    is_jp_edition = jp;
    for (const unlock_case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (jp ? " (jp)" : ""));
      // An unlocked achievement answers true without a look at its rule, so a bit left from the
      // case before would hide a wrong answer.
      set_achievement_mask(0);
      desktop_platform_clear_calls();
      // The rule is tested before rule_addr is called, which would follow a null pointer for ids
      // such as 99.
      if (const achievement_rule* r = find_achievement_rule(c.id); r && rule_addr(c.id))
        guest_write32(rule_addr(c.id), static_cast<u32>(c.value));
      test_set_slot_overlay(2, c.stage);
      test_output::stdout_capture printed;
      EXPECT_EQ(unlock_achievement(c.id, c.forced), c.unlocked);
      const std::string out = printed.take();
      const bool known = find_achievement_rule(c.id) != nullptr;
      // The warning is for ids without a rule alone; a known achievement whose value or stage is
      // wrong is refused silently.
      EXPECT_EQ(out.find("WARNING: Unknown achievement (" + std::to_string(c.id) + ")") != std::string::npos,
                !known);
      EXPECT_EQ(achievement_mask() != 0, c.unlocked);
      EXPECT_EQ(desktop_platform_calls().size(), c.unlocked ? 1u : 0u);
      if (c.unlocked) {
        EXPECT_EQ(desktop_platform_calls()[0], posted(c.id));
        // Asked again without force, even an achievement that was won only by force answers true,
        // and nothing is posted a second time.
        EXPECT_TRUE(unlock_achievement(c.id, false));  // already unlocked
        EXPECT_EQ(desktop_platform_calls().size(), 1u);
      }
    }
  }
  // SetUp does not set the edition, so it has to be put back for the tests that follow.
  is_jp_edition = 0;
}

TEST_F(achievements, TextsNameTheCharacterAndKeepOtherPercentSigns) {
  EXPECT_EQ(achievement_text(1, "Tavrel"), "ACHIEVEMENT: Tavrel defeats Brennik.");
  // This text holds a fixed name, so the name passed in does not appear.
  EXPECT_EQ(achievement_text(0, "Tavrel"), "ACHIEVEMENT: Dorwin defeats Morvath.");
  // From the game tables: one "%s" filled, "%%" a percent sign, anything
  // else kept as it is.
  EXPECT_EQ(achievement_text(2, "Elsin"), "ACHIEVEMENT: Elsin meets %d% of Twinshade %s.");
  EXPECT_EQ(achievement_text(3, "Elsin"), "");  // no row
  EXPECT_EQ(achievement_service_id(22), "");
  EXPECT_EQ(achievement_service_id(5), "TESTACHIEVEMENT105");
  ASSERT_TRUE(unlock_achievement(1, true));
  // An unlock shows its text through the host's info call, here caught by record_info.
  ASSERT_EQ(g_info.size(), 1u);
  EXPECT_EQ(g_info[0], "ACHIEVEMENT: Tavrel defeats Brennik.");
}

TEST_F(achievements, ProgressBitsFromTheHighestDownForcedOrNot) {
  // Achievements 1 and 6 get the values their rules want, so both can be won without force.
  guest_write32(rule_addr(1), 1);
  guest_write32(rule_addr(6), 29);
  // 4 has no address; 22 has no rule and is never tried.
  const u32 progress = (1u << 1) | (1u << 4) | (1u << 6) | (1u << 22) | (1u << 30);
  test_output::stdout_capture printed;
  check_achievements(progress, false);
  EXPECT_EQ(printed.take().find("WARNING"), std::string::npos);
  EXPECT_EQ(achievement_mask(), (u64{1} << 1) | (u64{1} << 6));
  // Posted from the highest bit down: 6 before 1.
  EXPECT_EQ(desktop_platform_calls(), (std::vector<std::string>{posted(6), posted(1)}));
  ASSERT_EQ(g_info.size(), 2u);
  EXPECT_EQ(g_info[0], "ACHIEVEMENT: Tavrel defeats Tzerak and Vumbel.");
  // Force wins 4, which has no address to compare. 1 and 6 are already in the mask and stay there.
  check_achievements(progress, true);  // after a load: 4 is won too
  EXPECT_EQ(achievement_mask(), (u64{1} << 1) | (u64{1} << 4) | (u64{1} << 6));
}

struct total_case {
  const char* name;
  u32 offset;  // into the player record, or 0 for a word of its own
  guest_addr word;
  u32 value;
  // Bytes written, 4 or 1. A flag is written as a single byte so that its neighbours keep their
  // zeros.
  u32 width;
  u64 unlocked;
};

TEST_F(achievements, TotalsAndFlags) {
  // 64 bits wide because achievements 32 and 33 do not fit in a 32-bit mask.
  const auto bit = [](i32 n) { return u64{1} << n; };
  const total_case cases[] = {
      {"gold just short", 652, 0, 99999, 4, 0},
      {"gold enough", 652, 0, 100000, 4, bit(30)},
      {"gold negative", 652, 0, 0x80000000u, 4, 0},
      {"enemies just short", 656, 0, 1999, 4, 0},
      {"enemies enough", 656, 0, 2000, 4, bit(29)},
      {"rooms 941", 0, game_addr(game::room_counter), 941, 4, 0},
      {"rooms 942", 0, game_addr(game::room_counter), 942, 4, bit(32)},
      {"rooms 1889", 0, game_addr(game::room_counter), 1889, 4, bit(32)},
      {"rooms 1890", 0, game_addr(game::room_counter), 1890, 4, bit(32) | bit(33)},
      {"flag B", 0, game_addr(game::flag_byte_b), 1, 1, bit(5)},
      {"flag F bit 3", 0, game_addr(game::flag_byte_f), 0x08, 1, bit(25)},
      {"flag F bit 7", 0, game_addr(game::flag_byte_f), 0x80, 1, bit(26)},
      {"flag F other bits", 0, game_addr(game::flag_byte_f), 0x77, 1, 0},
  };
  for (const total_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Values of the case before would otherwise still count: 1890 rooms left in memory would
    // unlock 32 and 33 again. The clearing also wipes the game state, which is why it is written
    // anew.
    clear_guest();
    guest_write32(game_addr(game::game_state), 2);
    set_achievement_mask(0);
    const guest_addr a = c.offset ? record() + c.offset : c.word;
    if (c.width == 4)
      guest_write32(a, c.value);
    else
      guest_write8(a, static_cast<u8>(c.value));
    // No progress bits are passed, so whatever is unlocked comes from the totals and flags.
    check_achievements(0, false);
    EXPECT_EQ(achievement_mask(), c.unlocked);
  }
  // The seven relics: six are not enough.
  clear_guest();
  guest_write32(game_addr(game::game_state), 2);
  set_achievement_mask(0);
  for (u32 i = 0; i < 6; ++i) guest_write8(record() + 18 + i, 1);
  check_achievements(0, false);
  EXPECT_EQ(achievement_mask(), 0u);
  // The relics are the seven bytes at 18 to 24 of the record. The last one is set to 3 to show
  // that a value other than 1 counts as owned.
  guest_write8(record() + 24, 3);
  check_achievements(0, false);
  EXPECT_EQ(achievement_mask(), bit(31));
}

TEST_F(achievements, ChecksWaitWhileSuspendedOrAsAnotherCharacterButHooksDoNot) {
  // The mask rounds the address down to a word boundary and the write sets every flag byte in that
  // word. A check that ran in spite of being held back would therefore win flag achievements as
  // well as the forced 4.
  guest_write32(game_addr(game::flag_byte_b) & ~3u, 0xFFFFFFFFu);
  g_suspended = 1;
  check_achievements(1u << 4, true);
  EXPECT_EQ(achievement_mask(), 0u);
  g_suspended = 0;
  guest_write32(game_addr(game::character), 1);
  check_achievements(1u << 4, true);
  EXPECT_EQ(achievement_mask(), 0u);
  // The character goes back to 0 here, so the game state alone is what holds the check back.
  guest_write32(game_addr(game::game_state), 3);  // outside play
  guest_write32(game_addr(game::character), 0);
  check_achievements(1u << 4, true);
  EXPECT_EQ(achievement_mask(), 0u);

  // Achievement 0 is won with the second character, through its hook.
  guest_write32(game_addr(game::game_state), 2);
  // Character 1 stops the per-frame checks, as shown above, but the hook unlocks all the same.
  guest_write32(game_addr(game::character), 1);
  const guest_addr obj = 0x09000000u;
  mips_set_reg(MIPS_A0, obj);
  // The hooks read a 16-bit value 44 bytes into the object that register A0 points at. 5 is not
  // the value hook 0 waits for, 6 is.
  guest_write16(obj + 44, 5);
  EXPECT_EQ(hook_achievement_0(), 0);
  EXPECT_EQ(achievement_mask(), 0u);
  guest_write16(obj + 44, 6);
  EXPECT_EQ(hook_achievement_0(), 0);
  EXPECT_EQ(achievement_mask(), 1u);
  EXPECT_TRUE(st0_done());
}

TEST_F(achievements, HooksReadTheObjectInA0) {
  struct hook_case {
    const char* name;
    int (*hook)();
    i32 id;
    // The value at offset 44 that wins the achievement.
    u16 value;
  };
  const hook_case hooks[] = {
      {"0", hook_achievement_0, 0, 6},
      {"23", hook_achievement_23, 23, 19},
      {"24", hook_achievement_24, 24, 12},
      {"4", hook_achievement_4, 4, 8},
  };
  const guest_addr obj = 0x09000100u;
  for (const hook_case& h : hooks) {
    SCOPED_TRACE(h.name);
    set_achievement_mask(0);
    mips_set_reg(MIPS_A0, obj);
    // One more than the wanted value must not count: the hooks compare for equality, not for a
    // minimum.
    guest_write16(obj + 44, static_cast<u16>(h.value + 1));
    EXPECT_EQ(h.hook(), 0);
    EXPECT_EQ(achievement_mask(), 0u);
    // Pointers the hooks must bear without unlocking anything: null, an address out of range, and
    // one whose field at offset 44 would start exactly at the end of guest RAM.
    for (guest_addr stray : {0u, 0x12345678u, guest_ram_end - 44}) {
      mips_set_reg(MIPS_A0, stray);
      EXPECT_EQ(h.hook(), 0);
    }
    EXPECT_EQ(achievement_mask(), 0u);
    // The stray pointers replaced A0, so it must point at the object again.
    mips_set_reg(MIPS_A0, obj);
    guest_write16(obj + 44, h.value);
    EXPECT_EQ(h.hook(), 0);
    EXPECT_EQ(achievement_mask(), u64{1} << h.id);
  }
}

TEST_F(achievements, MaskFileRoundTripAndRepostAtBoot) {
  set_achievement_mask((u64{1} << 34) | (u64{1} << 3) | 1u);
  save_achievements();
  const std::vector<u8> bytes = read_file(achievements_file_path());
  // Eight bytes, lowest first. Bits 0 and 3 make 0x09 in the first byte, and bit 34 is bit 2 of
  // the fifth byte, 0x04.
  EXPECT_EQ(bytes, (std::vector<u8>{0x09, 0, 0, 0, 0x04, 0, 0, 0}));
  EXPECT_EQ(achievements_file_path(), data + "/snapshots/klvr_achievements.data");
  // Emptied so that the bits checked after the load can only come from the file.
  set_achievement_mask(0);
  desktop_platform_clear_calls();
  load_achievements();
  EXPECT_EQ(achievement_mask(), (u64{1} << 34) | (u64{1} << 3) | 1u);
  // A load posts from the lowest bit up, the reverse of the order in which progress bits are
  // tried.
  EXPECT_EQ(desktop_platform_calls(), (std::vector<std::string>{posted(0), posted(3), posted(34)}));
}

// Every set bit from 0 to 34 is posted at a boot, in increasing order:
// 22, which has no rule, with its empty service id as well.
TEST_F(achievements, EveryBitOfTheFileIsPostedAtBootTwentyTwoToo) {
  write_file(achievements_file_path(), {0x08, 0, 0x40, 0, 0x04, 0, 0, 0});  // 3, 22 and 34
  load_achievements();
  EXPECT_EQ(achievement_mask(), (u64{1} << 34) | (u64{1} << 22) | (u64{1} << 3));
  EXPECT_EQ(desktop_platform_calls(),
            (std::vector<std::string>{posted(3), "postAchievement(, false)", posted(34)}));
  save_achievements();
  // Bit 22, the 0x40 in the third byte, survives the load and is written back.
  EXPECT_EQ(read_file(achievements_file_path()), (std::vector<u8>{0x08, 0, 0x40, 0, 0x04, 0, 0, 0}));
}

// An unlock won in play is never lost to a reload (every play command
// reloads the file): it is on file at once, and a reload of a file that
// lacks it keeps it. A mask of another save folder is not carried over.
TEST_F(achievements, UnlocksSurviveAReloadAndAQuit) {
  write_file(achievements_file_path(), {0x08, 0, 0, 0, 0, 0, 0, 0});  // 3
  load_achievements();
  ASSERT_TRUE(unlock_achievement(30, true));
  // Nothing has called save_achievements here: the unlock wrote the file itself. Bit 30 is bit 6
  // of the fourth byte, 0x40.
  EXPECT_EQ(read_file(achievements_file_path()), (std::vector<u8>{0x08, 0, 0, 0x40, 0, 0, 0, 0}));
  // The file lost the unlock (an older copy put back): the reload keeps it,
  // and the next write stores it again.
  write_file(achievements_file_path(), {0x08, 0, 0, 0, 0, 0, 0, 0});
  load_achievements();
  // The reload joins the file's bit 3 with the unlock won in this run.
  EXPECT_EQ(achievement_mask(), (u64{1} << 30) | (u64{1} << 3));
  save_achievements();
  EXPECT_EQ(read_file(achievements_file_path()), (std::vector<u8>{0x08, 0, 0, 0x40, 0, 0, 0, 0}));

  const std::string other = root + "/other";
  std::filesystem::create_directories(other + "/snapshots");
  // The new folder has no mask file, and the unlock of 30 belongs to the old one, so the mask must
  // come out empty.
  use_storage(other);
  load_achievements();
  EXPECT_EQ(achievement_mask(), 0u);
}

// The "WARNING: " lines of a text, each with its line end.
std::string warning_lines(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    // Steps from line to line and tests only the start of each, so a "WARNING: " in the middle of
    // a line is not taken. A last line without a line end runs to the end of the text.
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.compare(at, 9, "WARNING: ") == 0) out += text.substr(at, end - at);
    at = end;
  }
  return out;
}

// What is wrong with the file is said once in a run, however many loads
// read it (every boot and every play command loads it): the same stray
// bits or the same size found again say nothing. Other stray bits, and the
// file of another save folder, are said.
TEST_F(achievements, AFileFaultIsSaidOnceOverItsLoads) {
  const auto size_line = [](const std::string& path, const char* size) {
    return "WARNING: the achievements file \"" + path + "\" is " + size +
           " bytes, not 8: its first 8 bytes are read\n";
  };
  const auto stray_line = [](const char* bits) {
    return std::string("WARNING: achievements file: bits ") + bits + " belong to no achievement; dropped\n";
  };
  // The eighth byte 0x80 sets bit 63, which no achievement has. The ninth byte adds nothing to the
  // mask and only makes the size wrong.
  const std::vector<u8> stray = {0x01, 0, 0, 0, 0x00, 0x00, 0x00, 0x80, 0xEE};
  // Bit 62 in place of bit 63, with the same size of 9 bytes: in the same folder only the stray
  // bits are news.
  const std::vector<u8> other_stray = {0x01, 0, 0, 0, 0x00, 0x00, 0x00, 0x40, 0xEE};
  const std::string other = root + "/other";
  std::filesystem::create_directories(other + "/snapshots");
  // The steps build on each other and must run in this order. Their wanted texts are put together
  // before the first one runs, while the first folder is still in use, so the path in the other
  // folder is spelled out.
  struct step {
    const char* name;
    std::function<void()> arrange;
    std::string warnings;
  } steps[] = {
      {"the first load", [&] { write_file(achievements_file_path(), stray); },
       size_line(achievements_file_path(), "9") + stray_line("0x8000000000000000")},
      {"a second load", [] {}, ""},
      {"other stray bits", [&] { write_file(achievements_file_path(), other_stray); },
       stray_line("0x4000000000000000")},
      {"another save folder",
       [&] {
         use_storage(other);
         write_file(achievements_file_path(), other_stray);
       },
       size_line(other + "/snapshots/klvr_achievements.data", "9") + stray_line("0x4000000000000000")},
      {"a load there again", [] {}, ""},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    // Done before the capture starts, so that only what the load prints is compared.
    s.arrange();
    test_output::stdout_capture printed;
    load_achievements();
    EXPECT_EQ(warning_lines(printed.take()), s.warnings);
    // Bit 0 is the one real achievement in these files; any other bit would be a stray one let
    // through.
    EXPECT_EQ(achievement_mask() & ~u64{1}, 0u);
  }
}

TEST_F(achievements, DamagedOrMissingFiles) {
  // A file of another size than 8 bytes is read all the same, and said so.
  const std::string size_line = "WARNING: the achievements file \"" + achievements_file_path() + "\" is ";
  const std::string low = " bytes, not 8: its bytes are read as the low bytes of the mask\n";
  struct file_case {
    const char* name;
    std::vector<u8> bytes;
    u64 mask;
    std::string warnings;
  };
  // Bytes count from the low end: {0x02, 0x01} is 0x0102. In the last case 0xF8 leaves bits 32 to
  // 34 clear and sets 35 to 39, and the three bytes after it set 40 to 63. Together they are the
  // dropped 0xFFFFFFF800000000, while bits 0 and 22 remain as 0x400001.
  const file_case cases[] = {
      {"empty", {}, 0, size_line + "0" + low},
      {"short: the low bytes", {0x02, 0x01}, 0x0102, size_line + "2" + low},
      {"long: the first eight", {1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, 1,
       size_line + "10 bytes, not 8: its first 8 bytes are read\n"},
      {"exactly eight", {0x01, 0x02, 0, 0, 0, 0, 0, 0}, 0x0201, ""},
      {"bits without an achievement dropped, 22 kept", {0x01, 0x00, 0x40, 0, 0xF8, 0xFF, 0xFF, 0xFF},
       0x400001, "WARNING: achievements file: bits 0xFFFFFFF800000000 belong to no achievement; dropped\n"},
  };
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(achievements_file_path(), c.bytes);
    // Every bit is set beforehand to show that a load replaces the mask. Bits set this way are not
    // kept as an unlock won in play would be.
    set_achievement_mask(~u64{0});
    test_output::stdout_capture printed;
    load_achievements();
    EXPECT_EQ(warning_lines(printed.take()), c.warnings);
    EXPECT_EQ(achievement_mask(), c.mask);
  }
  std::filesystem::remove(achievements_file_path());
  set_achievement_mask(5);
  desktop_platform_clear_calls();
  // A missing file counts as no achievements: the 5 set before is gone and nothing is posted.
  load_achievements();
  EXPECT_EQ(achievement_mask(), 0u);
  EXPECT_TRUE(desktop_platform_calls().empty());

  // A file that cannot be written is reported, with the reason.
  std::filesystem::remove_all(data + "/snapshots");
  set_achievement_mask(7);
  test_output::stdout_capture printed;
  EXPECT_FALSE(save_achievements());
  EXPECT_EQ(printed.take(), "ERROR: the achievements file \"" + achievements_file_path() +
                                "\" could not be written: No such file or directory\n");
  // The failed save must not have made the folder or the file after all.
  EXPECT_FALSE(std::filesystem::exists(achievements_file_path()));
}

}  // namespace
