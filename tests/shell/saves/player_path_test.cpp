// The whole path as a player takes it, on the fixture game: a snapshot in
// play, a save on the card after it, the application ended and started
// again, continue: the game resumes at the snapshot's frame and the newer
// save is still on the card.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "shell/language_setting.h"
#include "shell/saves/card_saves.h"
#include "shell/saves/saves.h"
#include "shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr guest_addr k_status = 0x090FF000u;  // the fixture game's status block
u32 status_word(u32 offset) { return guest_read32(k_status + offset); }
u32 frames() { return status_word(16); }
u32 failures() { return status_word(4); }

class player_path : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    fs::create_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", data + "/assets");
    install_app_services();
    set_language(1);
  }
  void TearDown() override {
    leave_game();
    discard_snapshot();
    set_language(-1);
    shell_data_dir::TearDown();
  }
  static void run_frames(u32 n, u32 pad = 0) {
    set_pad_state(pad);
    for (u32 i = 0; i < n; ++i) mips_run();
    set_pad_state(0);
  }
};

TEST_F(player_path, SaveBackgroundEndContinue) {
  init_game();
  EXPECT_EQ(status_word(24), 0u);  // nothing to load from a fresh card
  run_frames(10);
  ASSERT_EQ(frames(), 10u);
  // The fixture game has none of the game's sound state (S1 to S6): idle.
  std::memset(guest_span(0x092375A0u, 0x30), 0, 0x30);
  take_snapshot();                // the game asks for a snapshot
  ASSERT_TRUE(write_snapshot());  // sent to the background
  run_frames(5);
  run_frames(1, 0x1);  // select: the game saves at frame 16
  ASSERT_EQ(status_word(20), 1u);
  run_frames(3);
  ASSERT_EQ(failures(), 0u);
  leave_game();  // the application ends

  init_game();  // and starts again
  EXPECT_EQ(status_word(24), 1u);
  EXPECT_EQ(status_word(28), 16u);
  ASSERT_TRUE(snapshot_valid());
  ASSERT_TRUE(restore_snapshot());  // continue
  EXPECT_EQ(frames(), 10u);
  EXPECT_EQ(status_word(20), 0u);                       // the game state of frame 10
  EXPECT_GE(PsSearchCardFile(card_slot_file_name(0).c_str()), 0);  // the newer save is still there
  run_frames(4);
  EXPECT_EQ(frames(), 14u);
  EXPECT_EQ(failures(), 0u) << "first failed check " << status_word(8);
  leave_game();

  // The card file written at the end still holds the save.
  init_game();
  EXPECT_EQ(status_word(24), 1u);
  EXPECT_EQ(status_word(28), 16u);
}

}  // namespace
