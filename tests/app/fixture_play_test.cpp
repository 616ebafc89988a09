// The fixture game in play, as the pad words of the touch buttons and a
// controller reach it: the attack buttons swing a blade for a few frames,
// backdash slides the character back, for each of the three characters;
// select writes the play to the card, into the slot it came from; a user
// file's fault is said once through the plays of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "shell/achievements/achievements.h"
#include "shell/language_setting.h"
#include "shell/play/play_events.h"
#include "shell/saves/card_saves.h"
#include "shell/saves/memory_card.h"
#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

// The stage's status block (fixtures/game/stage.c), by word.
constexpr guest_addr k_stage = 0x090FF200u;
enum stage_word : u32 {
  st_playing = 1,
  st_x = 2,
  st_y = 3,
  st_attacks = 9,
  st_attack_frames = 10,
  st_backdashes = 11,
  st_backdash_frames = 12,
  st_facing = 13,
};
i32 stage(stage_word w) { return static_cast<i32>(guest_read32(k_stage + 4 * w)); }

class fixture_play : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    fs::create_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", data + "/assets");
    install_app_services();
    set_language(1);
  }
  void TearDown() override {
    while (queued_play_commands() > 0) run_play_commands();
    leave_game();
    while (consume_skip_frame(true)) {
    }
    set_language(-1);
    shell_data_dir::TearDown();
  }
  // A new game as the character, in play on the floor in the middle of
  // the first room, facing right.
  static void new_game(i32 character, const char* name) {
    init_game();
    queue_new_game(character, name);
    ASSERT_EQ(run_play_commands(), 1);
    frames({0, 0});
    ASSERT_EQ(stage(st_playing), 1);
  }
  // One guest frame per pad word.
  static void frames(const std::vector<u32>& pads) {
    for (u32 pad : pads) {
      set_pad_state(pad);
      mips_run();
    }
    set_pad_state(0);
    ASSERT_FALSE(mips_faulted());
  }
};

std::vector<u32> held(u32 pad, u32 n) { return std::vector<u32>(n, pad); }
std::vector<u32> operator+(std::vector<u32> a, const std::vector<u32>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(fixture_play, AttackSwingsForAFewFramesAndBackdashSlidesBack) {
  struct row {
    const char* what;
    i32 character;
    std::vector<u32> pads;
    i32 attacks, backdashes;
    i32 dx;      // where the character ends, from where it stood
    bool jumps;  // in the air after the last pad word
  };
  const row rows[] = {
      {"right attack", 0, {0x8000}, 1, 0, 0, false},
      {"left attack", 0, {0x2000}, 1, 0, 0, false},
      {"an attack held swings once", 0, held(0x8000, 30), 1, 0, 0, false},
      {"a second press after the swing", 0, held(0x8000, 2) + held(0, 12) + held(0x8000, 1), 2, 0, 0, false},
      {"the main character's backdash", 0, {0x1000}, 0, 1, -40, false},
      {"backdash after walking left slides right", 0, held(0x80, 10) + held(0, 1) + held(0x1000, 1), 0, 1, -30 + 40,
       false},
      {"the main character jumps with down held", 0, {0x40, 0x4040}, 0, 0, 0, true},
      {"the second character's backdash: down, then jump", 1, {0x40, 0x4040}, 0, 1, -40, false},
      {"the second character's third button attacks", 1, {0x1000}, 1, 0, 0, false},
      {"the third character's backdash", 2, {0x40, 0x4040}, 0, 1, -40, false},
      {"the third character's left attack", 2, {0x2000}, 1, 0, 0, false},
  };
  const char* names[3] = {"tavrel", "dorwin", "elsin"};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    new_game(r.character, names[r.character]);
    const i32 x = stage(st_x), y = stage(st_y);
    frames(r.pads);
    EXPECT_EQ(stage(st_y) < y, r.jumps);
    frames(held(0, 24));  // every swing, slide and jump over
    EXPECT_EQ(stage(st_attacks), r.attacks);
    EXPECT_EQ(stage(st_backdashes), r.backdashes);
    EXPECT_EQ(stage(st_attack_frames), 0);
    EXPECT_EQ(stage(st_backdash_frames), 0);
    EXPECT_EQ(stage(st_x) - x, r.dx);
    EXPECT_EQ(stage(st_y), y);
    leave_game();
  }
}

// The swing lasts twelve frames: four with the blade raised and the
// character lit, then eight with it held out in front.
TEST_F(fixture_play, TheSwingLastsTwelveFrames) {
  new_game(0, "tavrel");
  frames({0x8000});
  EXPECT_EQ(stage(st_attack_frames), 12);
  frames(held(0, 11));
  EXPECT_EQ(stage(st_attack_frames), 1);
  frames({0});
  EXPECT_EQ(stage(st_attack_frames), 0);
}

// A save renamed and copied on the list: loading the copy plays under the
// new name, and the play's next save goes back into the copy's slot, not
// the first free one and not the original's.
TEST_F(fixture_play, ALoadedSavePlaysUnderItsListNameAndSavesBackIntoItsSlot) {
  new_game(0, "anna");
  frames({0x1});
  save_slot_header h;
  ASSERT_TRUE(card_save_header(0, &h));
  EXPECT_EQ(h.name, "anna");
  ASSERT_TRUE(rename_card_save(0, "zoe"));
  ASSERT_TRUE(copy_card_save(0));
  ASSERT_TRUE(persist_card_change());
  leave_game();

  init_game();
  queue_load_game(1);
  ASSERT_EQ(run_play_commands(), 1);
  frames({0, 0});
  ASSERT_EQ(stage(st_playing), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(guest_ptr(game_addr(game::player_name))), "zoe");
  guest_write32(game_addr(game::player_record) + game::record_gold, 77);
  frames({0x1});
  ASSERT_TRUE(card_save_header(1, &h));
  EXPECT_EQ(h.name, "zoe");
  EXPECT_EQ(h.gold, 77);
  ASSERT_TRUE(card_save_header(0, &h));
  EXPECT_EQ(h.name, "zoe");
  EXPECT_EQ(h.gold, 0);
  EXPECT_FALSE(card_slot_holds_save(2));
}

// A user file's fault is said once a run: a short achievements file, which
// every boot and every play command read, gives its line once through two
// new games started and left.
TEST_F(fixture_play, AShortAchievementsFileIsSaidOnceInARun) {
  const std::string path = achievements_file_path();
  write_file(path, {0x08, 0, 0});
  test_output::stdout_capture printed;
  for (int game = 0; game < 2; ++game) {
    new_game(0, "tavrel");
    leave_game();
  }
  const std::string out = printed.take();
  const std::string line = "WARNING: the achievements file \"" + path +
                           "\" is 3 bytes, not 8: its bytes are read as the low bytes of the mask\n";
  size_t said = 0;
  for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++said;
  EXPECT_EQ(said, 1u) << out;
  EXPECT_EQ(achievement_mask(), u64{1} << 3);
}

}  // namespace
