// The guest boot on the fixture game, in both editions: what init_game
// leaves in guest memory, the code patches, the first run up to the boot
// stop, and a reboot in the other edition after leave_game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/boot.h"
#include "audio/movie/movie_player.h"
#include "emu/cpu/assembler.h"
#include "emu/cpu/guest_memory.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/render_replace.h"
#include "emu/hle/hooks.h"
#include "emu/hle/overlay.h"
#include "emu/services/play_hooks.h"
#include "klvr/le.h"
#include "screens/save_slots/save_slots.h"
#include "screens/settings/settings_screen.h"
#include "shell/achievements/achievements.h"
#include "shell/controls/touch_controls.h"
#include "shell/hud/hud.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/paths.h"
#include "shell/play/play_events.h"
#include "shell/player.h"
#include "shell/saves/saves.h"
#include "shell/shell_fixture.h"
#include "support/stdout_capture.h"
#include "ui/widgets/slot_buttons.h"

namespace {

namespace fs = std::filesystem;

constexpr guest_addr k_status = 0x090FF000u;       // the fixture game's status block
constexpr guest_addr k_play_status = 0x090FF100u;  // its menu status: the loaded save at +8

class fixture_boot : public shell_data_dir {
 protected:
  void SetUp() override {
    shell_data_dir::SetUp();
    fs::create_symlink(fs::path(KLVR_BINARY_DIR) / "fixture-data" / "assets", data + "/assets");
    install_app_services();
  }
  void TearDown() override {
    if (root.empty()) return;
    while (queued_play_commands() > 0) run_play_commands();
    leave_game();
    while (consume_skip_frame(true)) {
    }
    set_language(-1);
    shell_data_dir::TearDown();
  }

  static std::string guest_text(guest_addr a) {
    const i32 n = guest_strlen(a);
    return n < 0 ? "<bad>" : std::string(reinterpret_cast<const char*>(guest_ptr(a)), static_cast<size_t>(n));
  }
  static bool all_bytes(guest_addr a, u32 n, u8 v) {
    const u8* p = guest_span(a, n);
    if (!p) return false;
    for (u32 i = 0; i < n; ++i)
      if (p[i] != v) return false;
    return true;
  }

  // Everything the boot leaves, for the edition of `language`.
  void expect_booted(i32 language) {
    const bool jp = language == 0;
    ASSERT_EQ(is_jp_edition, jp ? 1 : 0);
    ASSERT_FALSE(mips_faulted());
    const guest_addr b = jp ? 0x08B3DC90u : 0x08B42050u;
    EXPECT_EQ(game_addr(game::boot_block), b);

    // The boot block.
    EXPECT_EQ(guest_read32(b + 0), jp ? 0x2000u : 0x4000u);
    EXPECT_EQ(guest_read32(b + 4), jp ? 0x4000u : 0x2000u);
    EXPECT_EQ(guest_read32(b + 8), static_cast<u32>(language));
    EXPECT_EQ(guest_read32(b + 0x14), jp ? 0u : 1u);
    EXPECT_EQ(guest_read32(b - 8), jp ? 0u : static_cast<u32>(language));
    EXPECT_EQ(guest_read32(b - 4), jp ? 0u : 1u);
    EXPECT_EQ(guest_read32(b - 0xC), 0u);
    EXPECT_EQ(guest_read32(game_addr(game::cleared_pair)), 0u);
    EXPECT_EQ(guest_read32(game_addr(game::cleared_pair) + 4), 0u);

    // The prefixes on the guest stack; the start-up code returned to the
    // SP it was given.
    EXPECT_EQ(guest_read32(b + 0xC), 0x092FFFF4u);
    EXPECT_EQ(guest_read32(b + 0x10), 0x092FFFECu);
    EXPECT_EQ(guest_text(0x092FFFF4u), jp ? "pack/jp/" : "pack/eu/");
    EXPECT_EQ(guest_text(0x092FFFECu), "sound/");
    EXPECT_EQ(mips_get_reg(MIPS_SP), 0x092FFFECu);

    // The settings block and the three filled ranges (they meet end to end).
    for (u32 i = 0; i < 21; ++i)
      EXPECT_EQ(guest_read32(game_addr(game::settings_block) + 4 * i), boot_settings_block[i]) << i;
    EXPECT_TRUE(all_bytes(game_addr(game::font_fill0), game::font_fill0_size, 0xFF));
    EXPECT_TRUE(all_bytes(game_addr(game::font_fill1), game::font_fill1_size, 0xFF));
    EXPECT_TRUE(all_bytes(game_addr(game::font_fill2), game::font_fill2_size, 0xFF));
    EXPECT_EQ(game_addr(game::font_fill0), jp ? 0x089406D4u : 0x089467C4u);
    EXPECT_NE(guest_read8(game_addr(game::font_fill0) - 1), 0xFF);
    EXPECT_NE(guest_read8(game_addr(game::font_fill2) + game::font_fill2_size), 0xFF);

    // "f_map.bin" in place.
    const std::vector<u8> map = read_file(data + "/assets/f_map.bin");
    ASSERT_FALSE(map.empty());
    ASSERT_LE(map.size(), game::field_map_max);
    EXPECT_EQ(game_addr(game::field_map), jp ? 0x08D89880u : 0x08D8DC40u);
    EXPECT_EQ(std::memcmp(guest_span(game_addr(game::field_map), static_cast<u32>(map.size())), map.data(),
                          map.size()),
              0);

    // The first run stopped at the boot stop, its hook gone and the
    // program's own instruction (a jump into the frames) back in place.
    const guest_addr stop = jp ? 0x090E3E24u : 0x090F5E84u;
    EXPECT_EQ(mips_get_reg(MIPS_PC), stop);
    EXPECT_EQ(guest_read32(stop) >> 26, 2u);
    for (const mips_hook& h : mips_cpu.hooks) EXPECT_NE(h.address, stop);
    // The game's render routines that run natively are hooked, over the
    // program's own words.
    std::vector<hook_word> written;
    mips_list_hooks(0, written);
    for (guest_addr a :
         {clear_sprite_entries_addr(), render_sprite_entries_addr(), render_tile_layer_addr()}) {
      const bool found = std::any_of(written.begin(), written.end(), [a](const hook_word& h) {
        return h.address == a && h.saved_word == 0x03E00008u;  // the program's "jr ra"
      });
      EXPECT_TRUE(found) << std::hex << a;
    }

    // The fixture game's own checks of the boot block passed, and it set
    // its game-state words.
    EXPECT_EQ(guest_read32(k_status), 0x4D475846u);
    EXPECT_EQ(guest_read32(k_status + 4), 0u) << "first failed check " << guest_read32(k_status + 8);
    EXPECT_GT(guest_read32(k_status + 12), 0u);
    EXPECT_EQ(get_player_character(), 0);
    EXPECT_TRUE(in_play());
  }

  // A save of the fixture game in card slot n, as the save list shows it
  // (the player's name at its header) and the game loads it (its marker
  // word first); the card file is not written.
  static void put_fixture_save(u32 n, const char* player) {
    u8* card = card_image();
    const std::string file = card_slot_file_name(static_cast<i32>(n));
    std::memcpy(card + n * card_name_size, file.c_str(), file.size() + 1);
    u8* block = card + card_blocks_offset + n * card_block_size;
    std::memset(block, 0, card_block_size);
    klvr::store_le32(block, 0x45564153u);  // "SAVE"
    std::strncpy(reinterpret_cast<char*>(block + save_header_offset), player, save_name_size - 1);
  }
  static std::string save_name(u32 n) {
    const u8* block = card_image() + card_blocks_offset + n * card_block_size;
    return std::string(reinterpret_cast<const char*>(block + save_header_offset));
  }

  // Runs frames from the boot stop: one guest frame per run.
  static void run_frames(u32 n) {
    const u32 before = guest_read32(k_status + 16);
    for (u32 i = 0; i < n; ++i) mips_run();
    EXPECT_FALSE(mips_faulted());
    EXPECT_EQ(guest_read32(k_status + 16), before + n);
    EXPECT_EQ(guest_read32(k_status + 4), 0u) << "first failed check " << guest_read32(k_status + 8);
  }
};

TEST_F(fixture_boot, BothEditionsAndARebootInTheOther) {
  for (i32 language : {1, 0, 3}) {
    SCOPED_TRACE(language);
    leave_game();
    set_language(language);
    init_game();
    expect_booted(language);
    run_frames(3);
  }
}

// Every boot names the edition's main program as where the guest's code
// came from; the boot of a play command with a continue ahead names the
// snapshot, but only when one is held (a continue without one runs the
// booted program).
TEST_F(fixture_boot, EachBootNamesWhereTheGuestsCodeCameFrom) {
  set_language(1);
  init_game();
  const std::string program = "the program \"" + data + "/assets/pspbin/eu/qor.bin\"";
  EXPECT_EQ(main_program_path(), data + "/assets/pspbin/eu/qor.bin");
  EXPECT_EQ(mips_origin(), program);
  const play_host_service* host = installed_play_host_service();
  ASSERT_NE(host, nullptr);
  struct boot_case {
    const char* name;
    bool continue_ahead;
    bool snapshot_held;
    bool from_snapshot;
  };
  const boot_case cases[] = {
      {"a play command", false, true, false},
      {"a continue without a snapshot", true, false, false},
      {"a continue", true, true, true},
  };
  for (const boot_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.snapshot_held) {
      take_snapshot();
      ASSERT_TRUE(write_snapshot());
    } else {
      discard_snapshot();
    }
    set_continue_ahead(c.continue_ahead);
    host->leave_game();
    host->init_game();
    set_continue_ahead(false);
    EXPECT_EQ(play_from_snapshot(), c.from_snapshot);
    EXPECT_EQ(mips_origin(), c.from_snapshot ? "the snapshot \"" + snapshot_file_path() + "\"" : program);
  }
  // The next boot of its own names the program again.
  leave_game();
  init_game();
  EXPECT_FALSE(play_from_snapshot());
  EXPECT_EQ(mips_origin(), program);
  discard_snapshot();
}

// The settings screen's language change reaches this layer's boot through
// the play host: the guest leaves and boots again in the new edition, and
// the model's names are marked for decoding again.
TEST_F(fixture_boot, TheSettingsLanguageChangeBootsTheGuestInTheNewEdition) {
  set_language(1);
  init_game();
  expect_booted(1);
  const settings_steps& steps = settings_default_steps();
  pause_menu_model().names_stale = false;
  steps.mark_names_stale();
  steps.leave_game();
  steps.set_language(0);
  steps.discard_snapshot();
  steps.init_game();
  EXPECT_TRUE(pause_menu_model().names_stale);
  EXPECT_EQ(is_jp_edition, 1);
  expect_booted(0);
  run_frames(2);
}

// Each boot reads the menu model's item values from the tables of the game
// it booted: nothing the model held before (from an earlier boot, or in
// the other edition) survives. Item 12 is a sword in the fixture game.
TEST_F(fixture_boot, EachBootReadsTheMenuModelsItemValuesAfresh) {
  set_language(1);
  init_game();
  for (i32 language : {0, 1}) {
    SCOPED_TRACE(language);
    leave_game();
    for (model_entry& e : pause_menu_model().items) e.category = 0;
    set_language(language);
    init_game();
    EXPECT_NE(pause_menu_model().items[12].category, 0u);
  }
}

// A boot starts with no input macro queued from the play before it.
TEST_F(fixture_boot, ABootDropsTheQueuedMacros) {
  set_language(1);
  init_game();
  macro_queue().push_back({"pad-up", {{0x10, nullptr}, {0x10, nullptr}}, 1});
  leave_game();
  init_game();
  EXPECT_TRUE(macro_queue().empty());
}

// The per-play units' state as each one's interface shows it, what a play
// leaves in it, and what resets it: the per-play resets (which every boot
// and every queued play command runs), a boot alone (what a unit remembers
// of the guest run the boot replaces), or nothing (it outlives a play).
enum class reset_by { per_play, boot, nothing };
struct per_play_case {
  const char* unit;
  reset_by by;
  void (*dirty)();
  std::string (*look)();
};

// Whether the palette hook shifts the player's entity record when the
// player object's state turns 1: it does not when it saw 1 last.
std::string palette_hook_look() {
  const guest_addr obj = game_addr(game::player_object);
  const guest_addr entity = game_addr(game::entity_table) + 56 * 3;
  guest_write32(obj + 100, 3);
  guest_write32(entity, 0);  // no linked record
  const u8 before = guest_read8(entity + 41);
  guest_write16(obj + 44, 1);
  hook_player_palette_shift();
  return guest_read8(entity + 41) != before ? "shifts" : "does not shift";
}

const per_play_case k_per_play_cases[] = {
    // A continue and the game's own load set them; stage 0's module clears
    // the flag when it is loaded.
    {"player: form, spell, stage 0 done", reset_by::nothing,
     [] {
       set_active_form(1);
       set_active_spell(5);
       st0_done_set();
     },
     [] {
       return "form " + std::to_string(get_active_form()) + ", spell " + std::to_string(get_active_spell(0)) +
              (st0_done() ? ", stage 0 done" : "");
     }},
    {"game events: the palette hook's last state", reset_by::boot, [] { palette_hook_look(); },
     palette_hook_look},
    {"input macros: the queue", reset_by::boot,
     [] {
       macro_queue().push_back({"pad-up", {{0x10, nullptr}}, 1});
     },
     [] { return std::to_string(macro_queue().size()) + " queued"; }},
    {"touch controls: the HUD fades", reset_by::per_play,
     [] {
       std::vector<i32> shown;
       for (int i = 0; i < 4; ++i) hud_update_visibility(4, shown);
     },
     [] { return "d-pad fade " + std::to_string(hud_element_fade(hud_dpad)); }},
    {"achievements: the mask in memory", reset_by::per_play, [] { set_achievement_mask(0x5); },
     [] { return "mask " + std::to_string(achievement_mask()); }},
};

TEST_F(fixture_boot, ThePerPlayResetsAndTheBootResetWhatAPlayLeaves) {
  set_language(1);
  init_game();
  std::vector<std::string> booted, played;
  for (const per_play_case& c : k_per_play_cases) booted.push_back(c.look());
  for (size_t i = 0; i < std::size(k_per_play_cases); ++i) {
    const per_play_case& c = k_per_play_cases[i];
    c.dirty();
    played.push_back(c.look());
    EXPECT_NE(played[i], booted[i]) << c.unit << ": the play left nothing to reset";
  }
  // A queued play command.
  reset_play_state();
  for (size_t i = 0; i < std::size(k_per_play_cases); ++i) {
    const per_play_case& c = k_per_play_cases[i];
    EXPECT_EQ(c.look(), c.by == reset_by::per_play ? booted[i] : played[i]) << c.unit;
  }
  // The boot that carries it out (the achievements come back from their
  // file, which the leave wrote).
  leave_game();
  init_game();
  for (size_t i = 0; i < std::size(k_per_play_cases); ++i) {
    const per_play_case& c = k_per_play_cases[i];
    if (c.by == reset_by::per_play) continue;
    EXPECT_EQ(c.look(), c.by == reset_by::boot ? booted[i] : played[i]) << c.unit;
  }
}

// Loading a card save and continuing the snapshot go on with the form and
// spell shortcut the game had: the fixture game's load sets none of them,
// so the ones chosen before stay; the snapshot the game asks for as that
// play begins holds them, and a continue from it brings them back over
// other choices made since.
TEST_F(fixture_boot, LoadingASaveAndContinuingKeepTheGamesFormAndSpell) {
  set_language(1);
  init_game();
  put_fixture_save(0, "anna");
  ASSERT_EQ(ProcSaveLoad(3), 1);

  set_active_form(2);
  set_active_spell(5);
  queue_load_game(0);
  EXPECT_EQ(run_play_commands(), 1);
  ASSERT_TRUE(in_play());
  EXPECT_EQ(static_cast<i32>(guest_read32(k_play_status + 8)), 0);  // the save in slot 0 plays
  EXPECT_EQ(get_active_form(), 2);
  EXPECT_EQ(get_active_spell(0), 5);

  // The load dropped the old snapshot; the play's first frame takes the
  // game's own.
  ASSERT_FALSE(snapshot_valid());
  mips_run();
  ASSERT_TRUE(snapshot_valid());
  ASSERT_TRUE(write_snapshot());
  set_active_form(1);
  set_active_spell(6);
  queue_continue();
  EXPECT_EQ(run_play_commands(), 1);
  ASSERT_TRUE(in_play());
  EXPECT_EQ(get_active_form(), 2);
  EXPECT_EQ(get_active_spell(0), 5);
}

// A snapshot of the English edition whose structure is whole but whose RAM
// holds only branches to themselves (every other word): wherever the game
// goes on from it, it loops.
std::vector<u8> looping_snapshot() {
  constexpr u32 header = 424, head = 12, scratch = 0x4000, ram = 0xA00000;
  std::vector<u8> f(header + head + scratch + head + ram + head, 0);
  klvr::store_le32(&f[0], 0x6175746Fu);
  klvr::store_le32(&f[4], 0x00010000u);
  klvr::store_le32(&f[8], 1);
  for (u32 k = 0; k < 6; ++k) klvr::store_le32(&f[36 + 36 * k], 0xFFFFFFFFu);
  const u32 blocks[3][2] = {{0x00010000u, scratch}, {0x08900000u, ram}, {0, 0}};
  u32 at = header;
  for (const auto& [address, length] : blocks) {
    klvr::store_le32(&f[at], 0x626C6F63u);
    klvr::store_le32(&f[at + 4], address);
    klvr::store_le32(&f[at + 8], length);
    at += head;
    if (address == 0x08900000u)
      for (u32 i = 0; i < ram; i += 8) klvr::store_le32(&f[at + i], 0x1000FFFFu);  // beq r0, r0, itself
    at += length;
  }
  return f;
}

// A continue that faults, or runs past the step limit, before the game has
// given back its first frame sets the snapshot aside; a fault later in the
// play (after the game has saved, with this play's snapshot on file) is
// the play's own, and its snapshot stays to be continued.
TEST_F(fixture_boot, OnlyAContinueThatFailsBeforeItsFirstFrameSetsTheSnapshotAside) {
  set_language(1);
  init_game();
  struct end_case {
    const char* name;
    bool loops;      // the snapshot loops at once; else a fault comes later
    bool set_aside;  // the snapshot is set aside
  };
  const end_case cases[] = {
      {"a snapshot that loops before its first frame", true, true},
      {"a fault after the first frame and a save", false, false},
  };
  const std::string file = snapshot_file_path();
  for (const end_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.loops) {
      leave_game();
      write_file(file, looping_snapshot());
      init_game();
    } else {
      // The fixture game keeps no sound state to bring back.
      if (u8* sound = guest_span(game_addr(game::sound_state), 0x30)) std::memset(sound, 0, 0x30);
      take_snapshot();
      ASSERT_TRUE(write_snapshot());
    }
    ASSERT_TRUE(snapshot_in_file());
    mips_set_step_limit(20000000);
    queue_continue();
    test_output::stdout_capture printed;
    run_guest_frame();
    EXPECT_TRUE(play_from_snapshot());
    if (!c.loops) {
      ASSERT_FALSE(mips_faulted());
      take_snapshot();
      ASSERT_EQ(ProcSaveLoad(3), 1);  // the game saves: the card and this play's snapshot
      const guest_addr code = 0x08A00000u;
      ASSERT_EQ(mips_assemble_at(code, "lw      R8, $0000(R0)"), 4);
      mips_set_reg(MIPS_PC, code);
      mips_run();
    }
    const std::string out = printed.take();
    mips_set_step_limit(0);
    ASSERT_TRUE(mips_faulted()) << out;
    EXPECT_EQ(set_aside_snapshot_that_failed(), c.set_aside);
    EXPECT_EQ(fs::exists(file), !c.set_aside);
    EXPECT_EQ(fs::exists(file + ".damaged"), c.set_aside);
    fs::remove(file + ".damaged");
    leave_game();
    init_game();
  }
  discard_snapshot();
}

// A card file seven bytes too long that cannot be moved aside (every name
// it could be kept under is taken) is never written over, so the save
// list's delete stays in memory only: the load that follows plays the save
// the list showed in that slot, from the card as the list left it.
TEST_F(fixture_boot, AfterAFailedCardWriteTheLoadPlaysTheSaveTheListShows) {
  set_language(1);
  init_game();
  put_fixture_save(0, "anna");
  put_fixture_save(1, "bert");
  std::vector<u8> damaged(card_image(), card_image() + card_image_size);
  damaged.resize(card_image_size + 7, 0);
  leave_game();
  const std::string path = card_file_path();
  write_file(path, damaged);
  write_file(path + ".damaged", {});
  for (int n = 2; n < 1000; ++n) write_file(path + ".damaged." + std::to_string(n), {});
  test_output::stdout_capture printed;
  init_game();
  EXPECT_NE(printed.take().find("cannot be moved aside"), std::string::npos);
  ASSERT_EQ(save_name(0), "anna");

  test_output::stdout_capture quiet;
  delete_card_save(0);
  EXPECT_FALSE(persist_card_change());
  quiet.take();
  ASSERT_EQ(save_name(0), "bert");
  queue_load_game(0);
  EXPECT_EQ(run_play_commands(), 1);
  ASSERT_TRUE(in_play());
  EXPECT_EQ(static_cast<i32>(guest_read32(k_play_status + 8)), 0);
  EXPECT_EQ(save_name(0), "bert");
  EXPECT_EQ(PsSearchCardFile(card_slot_file_name(1).c_str()), -1);
  EXPECT_EQ(read_file(path), damaged);

  // Still so after a reboot in the other edition, where the card lies
  // elsewhere in guest memory.
  leave_game();
  set_language(0);
  init_game();
  EXPECT_EQ(save_name(0), "bert");
  EXPECT_EQ(read_file(path), damaged);
}

// Stage 0's module, once loaded and patched, clears the stage-0 flag that
// an earlier pass through it set (the touch layout reads it).
TEST_F(fixture_boot, StageZerosPatchesClearTheStageZeroFlag) {
  set_language(1);
  init_game();
  st0_done_set();
  patch_st0(2);
  EXPECT_FALSE(st0_done());
}

// The random-number patch against a 64-bit reference; the state block's
// base routine.
TEST_F(fixture_boot, CodePatchesRunAsWritten) {
  set_language(1);
  init_game();
  const cpu_context saved = [] {
    cpu_context c;
    mips_save_context(c);
    return c;
  }();
  mips_call(0x0890916Cu);
  EXPECT_EQ(mips_get_reg(MIPS_V0), 0x08900000u);

  for (u32 seed : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    mips_set_reg(MIPS_A0, seed);
    mips_call(0x0890B91Cu);
    EXPECT_EQ(guest_read32(0x089000A8u), seed);
    EXPECT_EQ(guest_read32(0x089000ACu), 0u);
    u64 state = seed;
    for (int i = 0; i < 50; ++i) {
      state = state * 0x5851F42D4C957F2Dull + 1;
      mips_call(0x0890B954u);
      ASSERT_EQ(mips_get_reg(MIPS_V0), static_cast<u32>(state >> 32) & 0x7FFFFFFFu) << i;
      ASSERT_EQ(guest_read32(0x089000A8u), static_cast<u32>(state)) << i;
      ASSERT_EQ(guest_read32(0x089000ACu), static_cast<u32>(state >> 32)) << i;
    }
  }
  EXPECT_FALSE(mips_faulted());
  mips_restore_context(saved);
  run_frames(2);
}

// A movie that is still playing when the game is left ends with it: the
// next boot's stack and return address are its own, and stay so through a
// movie it plays and skips.
TEST_F(fixture_boot, AMovieLeftPlayingEndsWithTheGame) {
  set_language(1);
  init_game();
  movie_set_first_frame_wait(5000);  // slow (sanitizer) builds
  PlayMovieFile(0, 0x8);
  ASSERT_TRUE(movie_playing());
  leave_game();
  EXPECT_FALSE(movie_playing());
  init_game();
  expect_booted(1);
  const guest_addr sp = mips_get_reg(MIPS_SP), ra = mips_get_reg(MIPS_RA);
  PlayMovieFile(1, 0x8);
  ASSERT_TRUE(movie_playing());
  set_pad_state(0x8);
  PlayingMovieFile();
  set_pad_state(0);
  movie_set_first_frame_wait(0);
  EXPECT_FALSE(movie_playing());
  EXPECT_EQ(mips_get_reg(MIPS_SP), sp);
  EXPECT_EQ(mips_get_reg(MIPS_RA), ra);
  run_frames(2);
}

}  // namespace
