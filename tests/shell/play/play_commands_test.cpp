// The play commands on the fixture game: a new game, loading a card save
// through the game's own title menu, continuing the snapshot, and the
// queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/gpu/vram.h"
#include "emu/hle/hooks.h"
#include "emu/hle/overlay.h"
#include "emu/services/play_hooks.h"
#include "shell/language_setting.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "shell/saves/memory_card.h"
#include "shell/saves/snapshot.h"
#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"
#include "ui/fake_gl.h"
#include "ui/screen_manager.h"

namespace {

namespace fs = std::filesystem;

// The fixture game's menu status block.
constexpr guest_addr k_play_status = 0x090FF100u;
constexpr u32 k_menu_steps = 4, k_loaded_slot = 8, k_new_games = 12, k_frame_events = 16;
constexpr u32 k_new_game_calls = 20, k_new_game_args = 24;
constexpr u32 k_save_marker = 0x45564153u;

// The new-game routines in the order they were called, with a0.
std::vector<std::pair<u32, u32>> g_routines;
u32 g_name_flag_at_boot = 0;

template <u32 N>
int record_routine() {
  g_routines.emplace_back(N, mips_get_reg(MIPS_A0));
  if (N == 1) return 0;  // the fixture's own routine runs: it starts play
  mips_set_reg(MIPS_PC, mips_get_reg(MIPS_RA));
  return 1;
}
constexpr hook_callback k_recorders[6] = {record_routine<0>, record_routine<1>, record_routine<2>,
                                          record_routine<3>, record_routine<4>, record_routine<5>};

const play_host_service* g_real_host = nullptr;

// The real boot, then the recorders over the routines and a name flag
// left by an earlier play.
void init_and_record() {
  g_real_host->init_game();
  for (u32 i = 0; i < 6; ++i) mips_add_hook(game_addr(game::new_game_routines[i]), k_recorders[i], -1);
  guest_write32(game_addr(game::name_flag), g_name_flag_at_boot);
}
void leave() { g_real_host->leave_game(); }
void reset() { g_real_host->reset_play_state(); }
void nothing() {}
void no_text(const char*) {}
int not_suspended() { return 0; }
const play_host_service k_recording_host = {leave,   init_and_record, reset,        nothing,
                                            nothing, no_text,         not_suspended};

// The real host that notes, at every leave, the menu steps the guest took.
std::vector<u32> g_steps_at_leave;
void leave_noting_steps() {
  g_steps_at_leave.push_back(guest_read32(0x090FF100u + 4));
  g_real_host->leave_game();
}
void init() { g_real_host->init_game(); }
const play_host_service k_noting_host = {leave_noting_steps, init, reset, nothing, nothing, no_text,
                                         not_suspended};

// The real host whose first boot of a command leaves a bad word at the
// start of the third new-game routine, after the module that holds it is
// loaded (the word is put in place by a hook on the second routine).
u32 g_failing_word = 0;
bool g_fail_next = false;
int put_failing_word() {
  if (g_fail_next) guest_write32(game_addr(game::new_game_routines[2]), g_failing_word);
  g_fail_next = false;
  return 0;
}
void init_failing() {
  g_real_host->init_game();
  g_fail_next = true;
  mips_add_hook(game_addr(game::new_game_routines[1]), put_failing_word, -1);
}
const play_host_service k_failing_host = {leave,   init_failing, reset,        nothing,
                                          nothing, no_text,      not_suspended};

// The real host whose boot has the game start a track at its first menu
// step, as the music player records one (the fixture game plays none):
// once, until the test clears the flag.
bool g_track_started = false;
int start_track_on_step() {
  if (!g_track_started) snapshot_set_bgm(0, "/load_step.ogg", 1, 0, 0);
  g_track_started = true;
  return 0;
}
void init_with_music() {
  g_real_host->init_game();
  mips_add_hook(game_addr(game::boot_stop), start_track_on_step, -1);
}
const play_host_service k_music_host = {leave,   init_with_music, reset,        nothing,
                                        nothing, no_text,         not_suspended};

class play_commands : public shell_data_dir, public testing::WithParamInterface<i32> {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    fs::create_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", data + "/assets");
    install_app_services();
    g_real_host = installed_play_host_service();
    ASSERT_NE(g_real_host, nullptr);
    set_language(GetParam());
    init_game();
    while (consume_skip_frame(true)) {
    }
  }
  void TearDown() override {
    if (root.empty()) return;
    set_play_host_service(g_real_host);
    while (queued_play_commands()) run_play_commands();
    leave_game();
    {
      fake_gl::scope gl;
      ui_shutdown();  // the main menu a refused load switched to
    }
    set_language(-1);
    while (consume_skip_frame(true)) {
    }
    shell_data_dir::TearDown();
  }

  static i32 word(edition_addr e) { return static_cast<i32>(guest_read32(game_addr(e))); }
  static u32 play_status(u32 offset) { return guest_read32(k_play_status + offset); }

  // A card save in slot n: the fixture game's own, or another game's.
  static void put_card_save(u32 n, bool fixture_save) {
    u8* card = card_image();
    std::snprintf(reinterpret_cast<char*>(card + n * card_name_size), card_name_size, "SAVE-%u", n);
    const u32 first = fixture_save ? k_save_marker : 0x12345678u;
    std::memcpy(card + card_blocks_offset + n * card_block_size, &first, 4);
    ASSERT_EQ(ProcSaveLoad(3), 1);
  }
};

TEST_P(play_commands, LoadReachesPlayThroughTheTitleMenuInAFrame) {
  put_card_save(3, true);
  queue_load_game(3);
  ASSERT_EQ(queued_play_commands(), 1u);
  // The next guest frame passes the game event, whose hook carries the
  // command out: the game reboots and its menu is steered into play.
  mips_run();
  ASSERT_FALSE(mips_faulted());
  EXPECT_EQ(queued_play_commands(), 0u);
  EXPECT_EQ(word(game::game_state), 2);
  EXPECT_EQ(word(game::load_slot), 3);
  EXPECT_EQ(static_cast<i32>(play_status(k_loaded_slot)), 3);
  // Sub-states 1 to 6, then steps 48, 51 and 260, then play.
  EXPECT_EQ(play_status(k_menu_steps), 9u);
  // The same run went on through the five skipped frames into the one
  // shown.
  EXPECT_FALSE(consume_skip_frame(false));
  EXPECT_EQ(play_status(k_frame_events), 6u);
  mips_run();
  EXPECT_FALSE(mips_faulted());
  EXPECT_EQ(play_status(k_frame_events), 7u);
  EXPECT_EQ(word(game::game_state), 2);
}

TEST_P(play_commands, LoadsThatCannotStart) {
  struct load_case {
    const char* name;
    i32 slot;
    bool rebooted;
    const char* error;
  };
  put_card_save(4, false);
  // A suspended game that a load which fails must not lose.
  take_snapshot();
  ASSERT_TRUE(write_snapshot());
  set_play_host_service(&k_noting_host);
  const load_case cases[] = {
      {"empty slot", 5, false, "ERROR: card save 5 cannot be loaded"},
      {"slot -1", -1, false, "ERROR: card save -1 cannot be loaded"},
      {"slot 15", 15, false, "ERROR: card save 15 cannot be loaded"},
      {"a save the game never plays", 4, true, "ERROR: card save 4 did not reach play after 4096 steps"},
  };
  for (const load_case& c : cases) {
    SCOPED_TRACE(c.name);
    g_steps_at_leave.clear();
    queue_load_game(c.slot);
    test_output::stdout_capture printed;
    const int r = run_play_commands();
    const std::string out = printed.take();
    EXPECT_EQ(r, c.rebooted ? 1 : 0);
    EXPECT_NE(out.find(c.error), std::string::npos) << out;
    EXPECT_EQ(queued_play_commands(), 0u);
    EXPECT_FALSE(mips_faulted());
    if (c.rebooted) {
      // The steps ran to the limit without play, then the guest was booted
      // again: as at start-up, it goes on into its frames from the boot
      // stop, where a title menu left half-way would never give the frame
      // back.
      EXPECT_EQ(g_steps_at_leave, (std::vector<u32>{0, load_step_limit}));
      EXPECT_EQ(play_status(k_menu_steps), 0u);
      EXPECT_EQ(static_cast<i32>(play_status(k_loaded_slot)), -1);
      EXPECT_EQ(mips_get_reg(MIPS_PC), game_addr(game::boot_stop));
      EXPECT_FALSE(consume_skip_frame(false));
      mips_run();
      EXPECT_FALSE(mips_faulted());
      EXPECT_EQ(play_status(k_frame_events), 1u);
    }
    EXPECT_TRUE(snapshot_valid());
  }
}

// A new game with the fixture's own routines (the main program's and those
// of stage module 1, which the new game loads): all six run in order, play
// starts, and the guest holds the name entered.
TEST_P(play_commands, NewGameRunsTheGameRoutinesIntoPlay) {
  queue_new_game(2, "dorwin");
  test_output::stdout_capture printed;
  ASSERT_EQ(run_play_commands(), 1);
  const std::string out = printed.take();
  ASSERT_FALSE(mips_faulted());
  EXPECT_EQ(out.find("ERROR: "), std::string::npos) << out;
  EXPECT_EQ(play_status(k_new_game_calls), 0x123456u);
  EXPECT_EQ(play_status(k_new_game_args) & 0xFFu, 0x05u);  // a0 0 and 5 for the last two
  EXPECT_EQ(word(game::game_state), 2);
  EXPECT_EQ(play_status(k_new_games), 1u);
  const u8* name = guest_span(game_addr(game::player_name), 12);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::memcmp(name, "dorwin\0\0\0\0\0\0", 12), 0);
  // The next frame is one of play.
  mips_run();
  EXPECT_FALSE(mips_faulted());
  EXPECT_EQ(play_status(k_frame_events), 1u);
}

// The main menu as a plain window, for the commands that go back to it.
void plain_main_menu(screen_event* ev) {
  if (ev->type != screen_event_enter) return;
  ui_window_widget* w = ui_window_widget::create("Main Screen");
  w->screen_id = ui_screen_main_menu;
  w->on_frame = [] {};
  ev->window = w;
}

// A new-game routine that is not there (BREAK 0, unfilled memory) or that
// faults ends the command with an "ERROR: " line and the main menu; the
// process goes on, and the guest is booted again with no fault left.
TEST_P(play_commands, NewGameWhoseRoutineFailsGoesBackToTheMainMenu) {
  struct failure_case {
    const char* name;
    u32 word;  // written over the first word of the third routine
  };
  const failure_case cases[] = {
      {"BREAK 0", 0x0000000Du}, {"a load outside guest memory", 0x8C000000u},  // lw zero, 0(zero)
  };
  const ui_screen_handler menu = ui_screen_handler_at(ui_screen_main_menu);
  ui_set_screen_handler(ui_screen_main_menu, plain_main_menu);
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    g_failing_word = c.word;
    set_play_host_service(&k_failing_host);
    queue_new_game(0, "elsin");
    test_output::stdout_capture printed;
    EXPECT_EQ(run_play_commands(), 1);
    const std::string out = printed.take();
    set_play_host_service(g_real_host);
    char want[64];
    std::snprintf(want, sizeof want, "ERROR: new game routine 2 at %08X failed",
                  game_addr(game::new_game_routines[2]));
    EXPECT_NE(out.find(want), std::string::npos) << out;
    EXPECT_FALSE(mips_faulted());
    EXPECT_EQ(mips_get_reg(MIPS_PC), game_addr(game::boot_stop));
    EXPECT_EQ(play_status(k_new_games), 0u);
    const ui_window_widget* screen = ui_pending_screen() ? ui_pending_screen() : ui_current_screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->screen_id, ui_screen_main_menu);
  }
  ui_set_screen_handler(ui_screen_main_menu, menu);
}

TEST_P(play_commands, NewGame) {
  struct new_game_case {
    const char* name;
    i32 character;
    const char* entered;
    u32 name_flag;
    i32 mode;
    u8 bytes[12];
    u32 flag_after;
  };
  const new_game_case cases[] = {
      {"main character, long name", 0, "Tavrelian", 0, 31, {'T', 'a', 'v', 'r', 'e', 'l', 'i', 'a'}, 0},
      {"second, exactly 8", 1, "ABCDEFGH", 5, 65, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 2},
      {"third, short", 2, "Al", 1, 65, {'A', 'l'}, 2},
  };
  set_play_host_service(&k_recording_host);
  for (const new_game_case& c : cases) {
    SCOPED_TRACE(c.name);
    g_routines.clear();
    g_name_flag_at_boot = c.name_flag;
    queue_new_game(c.character, c.entered);
    ASSERT_EQ(run_play_commands(), 1);
    ASSERT_FALSE(mips_faulted());
    EXPECT_EQ(entered_name(), c.entered);
    const u8* name = guest_span(game_addr(game::player_name), 12);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::memcmp(name, c.bytes, 12), 0);
    EXPECT_EQ(static_cast<u32>(word(game::name_flag)), c.flag_after);
    EXPECT_EQ(word(game::character), c.character);
    EXPECT_EQ(word(game::game_mode), c.mode);
    EXPECT_EQ(word(game::new_game_word_a), 0);
    EXPECT_EQ(word(game::new_game_word_b), -1);
    EXPECT_EQ(get_slot_overlay(2), 1);
    const std::vector<std::pair<u32, u32>> order = {{0, g_routines.empty() ? 0 : g_routines[0].second},
                                                    {1, g_routines.size() > 1 ? g_routines[1].second : 0},
                                                    {2, g_routines.size() > 2 ? g_routines[2].second : 0},
                                                    {3, g_routines.size() > 3 ? g_routines[3].second : 0},
                                                    {4, 0},
                                                    {5, 5}};
    EXPECT_EQ(g_routines, order);
    // The fixture's second routine started play in the mode given.
    EXPECT_EQ(word(game::game_state), 2);
    EXPECT_EQ(play_status(k_new_games), 1u);
    // The colour block in video memory.
    for (u32 row = 0; row < 64; ++row) {
      const u16* p = vram_pixel_ptr(768, 256 + static_cast<i32>(row));
      ASSERT_NE(p, nullptr);
      for (u32 col = 0; col < 64; ++col) ASSERT_EQ(p[col], new_game_colour(row, col)) << row << "," << col;
    }
    EXPECT_NE(new_game_colour(2, 0), 0u);
  }
}

// A load forgets the snapshot before the game boots, and keeps its file
// until play is reached: a track the game starts on a load step is in the
// snapshot taken once it plays, and a load that never plays leaves the
// file, and the snapshot read from it, as they were.
TEST_P(play_commands, ALoadKeepsWhatTheGameRecordsOnItsWayAndTheFileWhenItFails) {
  struct load_case {
    const char* name;
    bool fixture_save;  // else the game never reaches play with it
  };
  const load_case cases[] = {{"a load that plays", true}, {"a load that never plays", false}};
  for (const load_case& c : cases) {
    SCOPED_TRACE(c.name);
    set_play_host_service(g_real_host);
    put_card_save(3, c.fixture_save);
    snapshot_set_bgm(0, "/before.ogg", 1, 0, 0);
    if (u8* sound = guest_span(game_addr(game::sound_state), 0x30)) std::memset(sound, 0, 0x30);
    take_snapshot();
    ASSERT_TRUE(write_snapshot());
    const std::vector<u8> before = read_file(snapshot_file_path());
    ASSERT_FALSE(before.empty());
    set_play_host_service(&k_music_host);
    g_track_started = false;
    queue_load_game(3);
    test_output::stdout_capture printed;
    mips_run();  // the load, then the frames into play or from the boot stop
    printed.take();
    ASSERT_FALSE(mips_faulted());
    EXPECT_TRUE(g_track_started);
    if (c.fixture_save) {
      // The stage's first room asked for a snapshot in the frames that ran.
      ASSERT_EQ(word(game::game_state), 2);
      ASSERT_TRUE(snapshot_valid());
      EXPECT_STREQ(current_bgm(0).name, "/load_step.ogg");
      ASSERT_TRUE(write_snapshot());
      const std::vector<u8> file = read_file(snapshot_file_path());
      ASSERT_GE(file.size(), 424u);
      EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 252), "/load_step.ogg");
    } else {
      EXPECT_TRUE(read_file(snapshot_file_path()) == before);
      EXPECT_TRUE(snapshot_in_file());
      EXPECT_STREQ(current_bgm(0).name, "/before.ogg");
    }
    while (consume_skip_frame(true)) {
    }
  }
}

TEST_P(play_commands, OnlyTheFirstQueuedCommandRuns) {
  set_play_host_service(&k_recording_host);
  queue_new_game(0, "First");
  queue_new_game(1, "Second");
  EXPECT_EQ(queued_play_commands(), 2u);
  EXPECT_EQ(run_play_commands(), 1);
  EXPECT_EQ(queued_play_commands(), 0u);
  EXPECT_EQ(entered_name(), "First");
  EXPECT_EQ(word(game::character), 0);
  EXPECT_EQ(run_play_commands(), 0);
}

TEST_P(play_commands, ContinueRestoresTheSnapshot) {
  const guest_addr w = game_addr(game::progress) + 64;
  guest_write32(w, 0xC0FFEEu);
  // The fixture game keeps no sound state to bring back.
  if (u8* sound = guest_span(game_addr(game::sound_state), 0x30)) std::memset(sound, 0, 0x30);
  take_snapshot();
  ASSERT_TRUE(write_snapshot());
  guest_write32(w, 1);
  queue_continue();
  ASSERT_EQ(run_play_commands(), 1);
  ASSERT_FALSE(mips_faulted());
  EXPECT_EQ(guest_read32(w), 0xC0FFEEu);
  EXPECT_TRUE(consume_skip_frame(false));
}

TEST_P(play_commands, TheFourteenHooksAreInstalled) {
  const std::vector<mips_hook>& hooks = mips_cpu.hooks;  // written or not
  for (edition_addr e :
       {game::hook_return_zero_at, game::hook_set_minus1_at, game::hook_palette_shift_at,
        game::hook_post_filter_man_at, game::hook_skip_routine_at, game::hook_pause_state_at,
        game::hook_game_frame_at, game::hook_skip_routine2_at, game::hook_touch_layout_at,
        game::hook_post_game_at, game::hook_saved_shortcuts_at, game::clear_sprite_entries_fn,
        game::render_sprite_entries_fn, game::render_tile_layer_fn}) {
    const guest_addr a = game_addr(e);
    EXPECT_TRUE(std::any_of(hooks.begin(), hooks.end(), [a](const mips_hook& h) { return h.address == a; }))
        << std::hex << a;
  }
}

INSTANTIATE_TEST_SUITE_P(editions, play_commands, testing::Values(1, 0),
                         [](const auto& info) { return info.param == 0 ? "jp" : "other"; });

}  // namespace
