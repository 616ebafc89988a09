#include "app/boot.h"

#include <cstdio>
#include <cstring>

#include "audio/audio_output.h"
#include "emu/cpu/assembler.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/game/boot_patches.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/game/pad_bits.h"
#include "emu/gpu/gpu.h"
#include "emu/gpu/gpu_calls.h"
#include "emu/gpu/vram.h"
#include "emu/hle/asset_paths.h"
#include "emu/hle/files.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/hooks.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "emu/hle/syscalls.h"
#include "klvr/base_dir.h"
#include "klvr/game_file.h"
#include "klvr/log.h"
#include "overlays/overlays.h"
#include "screens/ui_text.h"
#include "shell/achievements/achievements.h"
#include "shell/controls/input.h"
#include "shell/controls/touch_controls.h"
#include "shell/language_setting.h"
#include "shell/menu_model/game_state_model.h"
#include "shell/paths.h"
#include "shell/play/play_events.h"
#include "shell/play/spell_shortcuts.h"
#include "shell/player.h"
#include "shell/saves/saves.h"
#include "text/text_codes.h"

const u32 boot_settings_block[21] = {
    0x01010201u, 0x01010221u, 0x01010231u, 0x01810201u, 0x01010201u, 0x01010201u, 0x01010201u,
    0x01010201u, 0x01010001u, 0x01010021u, 0x01810001u, 0x01810021u, 0x01810221u, 0x01010221u,
    0x01810221u, 0x01810221u, 0x01010101u, 0,           0,           0,           0};

namespace {

void put32(guest_addr a, u32 v) { guest_write32(a, v); }

// Lowers the guest SP by (length + 4) rounded down to 4 and copies the text
// with its terminating zero there; returns the new SP.
guest_addr push_prefix(const char* text) {
  const u32 len = static_cast<u32>(std::strlen(text));
  const guest_addr sp = mips_get_reg(MIPS_SP) - ((len + 4) & ~3u);
  if (u8* p = guest_span(sp, len + 1)) std::memcpy(p, text, len + 1);
  mips_set_reg(MIPS_SP, sp);
  return sp;
}

void fill(guest_addr a, u8 value, u32 size) {
  if (u8* p = guest_span(a, size)) std::memset(p, value, size);
}

void write_boot_block(i32 language) {
  const guest_addr b = game_addr(game::boot_block);
  if (!is_jp_edition) {
    put32(b - 8, static_cast<u32>(language));
    put32(b - 4, 1);
  }
  put32(b + 0, by_edition(pad_confirm));
  put32(b + 4, by_edition(pad_back));
  put32(b + 8, static_cast<u32>(language));
  put32(b + 0x14, is_jp_edition ? 0 : 1);
  put32(b + 0xC, push_prefix(get_pack_prefix()));
  put32(b + 0x10, push_prefix(get_sound_prefix()));
}

}  // namespace

namespace {

// The boot's state. Each boot forgets `run`, what it knew of the run it
// replaces; `continue_ahead` is set around a frame's guest run and read by
// the boot that a play command makes inside it.
struct boot_state {
  bool continue_ahead = false;
  struct {
    bool from_snapshot = false;
    // A play from the snapshot that has not yet given back its first frame.
    bool snapshot_unproven = false;
  } run;
};
boot_state g_boot;

// The boot of a play command: a continue that follows puts the snapshot
// into the guest just booted, so that its code comes from the snapshot.
void init_game_for_play() {
  init_game();
  if (g_boot.continue_ahead && snapshot_valid()) {
    g_boot.run.from_snapshot = true;
    g_boot.run.snapshot_unproven = true;
    mips_set_origin("the snapshot \"" + snapshot_file_path() + "\"");
  }
}

// The play commands reboot the guest through this layer and hide the text
// overlays through it.
const play_host_service k_play_host = {
    .leave_game = leave_game,
    .init_game = init_game_for_play,
    .reset_play_state = reset_play_state,
    .caption_hide = caption_hide,
    .item_popup_hide = item_popup_hide,
    .set_info_text = set_info_text,
    .achievements_suspended = achievements_suspended,
};

// The steps of init_game that run resets, in the boot's order; each runs
// where it must. The guest's first, before the boot writes guest memory:
// the CPU reset fills it and sets the stack pointer the boot block's
// prefixes go below. The services' once the boot block is written and
// before the main program loads: the pack slots lie in the work area the
// boot clears, and the program goes into the emptied overlay slots. The
// play's last, after the code patches and just before the start-up run.
enum class boot_step { guest, services, play };

void reset_guest() { mips_reset(guest_static_scratchpad(), guest_static_ram()); }
void forget_run() { g_boot.run = {}; }
// The colour-table cache emptied (the graphics library's own boot call):
// it touches only that cache, which nothing the boot does before the
// services' step reads or writes.
void empty_clut_cache() { gpu_call::Init256ClutTable(); }

// Every unit that a boot resets or that keeps state over a play: the boot
// step its resets run at, its per-play reset, what only a boot resets, its
// hooks into the booted game and its end of a run (null where it has
// none), walked in this order. The per-play resets run at every boot and
// when a menu queues a play command. A boot also forgets what a unit
// remembers of the guest run it replaces: the palette hook's last player
// state (else the next run's first state 1 on the selection screen would
// go without its palette shift when the last run ended in it) and the
// input macros still queued (else a held form or spell macro would press
// its buttons into the new game's first frames). The game events' state
// is their own, which no other reset reads or writes, so their reset may
// run ahead of the play's others. The active form and spell outlive a
// play: a continue or the game's own load sets them from the save. The
// services' ends run in leave_game, the card first. State that outlives a
// play (the window and its viewport, the configuration, the loaded fonts
// and textures, the installed service tables, the menus' own records) has
// its owner elsewhere and is not here.
struct play_unit {
  boot_step step;
  void (*reset)();
  void (*boot_reset)();
  void (*install)();
  void (*shutdown)();
};
constexpr play_unit k_play_units[] = {
    // step, reset, boot_reset, install, shutdown
    {boot_step::guest, nullptr, reset_guest, nullptr, nullptr},
    {boot_step::guest, nullptr, forget_run, nullptr, nullptr},
    {boot_step::services, nullptr, empty_clut_cache, nullptr, nullptr},
    {boot_step::services, nullptr, init_pack_slots, nullptr, nullptr},
    {boot_step::services, nullptr, audio_start, nullptr, nullptr},
    {boot_step::services, nullptr, gpu_reset, nullptr, nullptr},
    {boot_step::services, nullptr, reset_overlay_slots, nullptr, nullptr},
    {boot_step::play, nullptr, reset_game_events, install_game_event_hooks, nullptr},
    {boot_step::play, corner_message_reset, nullptr, corner_message_init, nullptr},
    {boot_step::play, save_prompt_reset, nullptr, save_prompt_install_hooks, save_prompt_shutdown},
    {boot_step::play, credits_reset, nullptr, credits_install_hooks, credits_shutdown},
    {boot_step::play, dialogue_reset, nullptr, dialogue_install_hooks, nullptr},
    {boot_step::play, caption_reset, nullptr, caption_install_hooks, nullptr},
    {boot_step::play, item_popup_reset, nullptr, item_popup_install_hooks, item_popup_shutdown},
    {boot_step::play, reset_spell_requests, nullptr, install_spell_hooks, nullptr},
    {boot_step::play, oyaji_reset, nullptr, oyaji_install_hooks, oyaji_shutdown},
    {boot_step::play, load_achievements, nullptr, install_achievement_hooks, term_achievements},
    {boot_step::play, reset_touch_controls, nullptr, nullptr, nullptr},
    {boot_step::play, nullptr, reset_input_macros, nullptr, nullptr},
};

// A boot's resets of one step, row by row.
void run_boot_resets(boot_step step) {
  for (const play_unit& u : k_play_units) {
    if (u.step != step) continue;
    if (u.reset) u.reset();
    if (u.boot_reset) u.boot_reset();
  }
}

}  // namespace

void load_field_map() {
  u32 size = 0;
  load_file_to_guest("f_map.bin", game_addr(game::field_map), 0, game::field_map_max, &size);
  if (size > game::field_map_max)
    log_warning("the field map \"f_map.bin\" is %u bytes, more than the %u it may hold: only its first %u are read",
                size, game::field_map_max, game::field_map_max);
  else if (size == 0 && game_file_exists(map_asset_path("f_map.bin")))
    log_warning("the field map \"f_map.bin\" is empty: nothing is read");
}

int boot_stop_hook() {
  mips_set_reg(MIPS_PC, 0);
  return 1;
}

std::string main_program_path() {
  return asset_path(std::string("pspbin/") + edition_folder(is_jp_edition) + "/qor.bin");
}

void set_continue_ahead(bool ahead) { g_boot.continue_ahead = ahead; }
bool play_from_snapshot() { return g_boot.run.from_snapshot; }

void run_guest_frame() {
  const play_command* next = queued_play_command(0);
  set_continue_ahead(next && next->kind == play_continue);
  mips_run();
  set_continue_ahead(false);
  if (!mips_faulted() && !mips_stopped()) g_boot.run.snapshot_unproven = false;
}

bool set_aside_snapshot_that_failed() {
  if (!mips_faulted() || !g_boot.run.snapshot_unproven) return false;
  g_boot.run.snapshot_unproven = false;
  set_snapshot_aside();
  return true;
}

void install_boot_services() {
  set_play_host_service(&k_play_host);
  // Loading and patching stage 0's module clears the shell's stage-0 flag.
  set_st0_done_clear(st0_done_clear);
}

void reset_play_state() {
  for (const play_unit& u : k_play_units)
    if (u.reset) u.reset();
}

void init_game() {
  const i32 language = get_language();
  update_edition();
  ui_text_set_language(language);
  run_boot_resets(boot_step::guest);
  mips_set_origin("the program \"" + main_program_path() + "\"");
  fill(game_addr(game::work_area), 0, game_value(game::work_area_size));

  write_boot_block(language);
  put32(game_addr(game::boot_block) - 0xC, 0);
  put32(game_addr(game::cleared_pair), 0);
  put32(game_addr(game::cleared_pair) + 4, 0);

  // The entry addresses of the replaced functions and the modules come with
  // the game data; they are read afresh for every boot.
  load_game_tables(asset_path("tables/game_tables.txt"));
  text_codes_load_game_tables();
  set_asset_language_source(get_language);
  run_boot_resets(boot_step::services);
  load_overlay(module_qor, 0, 0);  // the main program (LoadOverlayProgram(0))
  load_saves();
  install_syscalls();

  for (u32 i = 0; i < 21; ++i) put32(game_addr(game::settings_block) + 4 * i, boot_settings_block[i]);
  fill(game_addr(game::font_fill0), 0xFF, game::font_fill0_size);
  fill(game_addr(game::font_fill1), 0xFF, game::font_fill1_size);
  fill(game_addr(game::font_fill2), 0xFF, game::font_fill2_size);
  load_field_map();
  write_boot_code_patches();
  run_boot_resets(boot_step::play);

  // The game's start-up code, from its title entry up to the boot stop.
  const guest_addr stop = game_addr(game::boot_stop);
  mips_set_reg(MIPS_PC, game_addr(game::title_entry));
  mips_add_hook(stop, boot_stop_hook, 0);
  mips_run();
  mips_remove_hook(stop, 0);
  mips_set_reg(MIPS_PC, stop);
  // The menu model's item, equipment and spell values come from the
  // tables of the game just booted (another edition keeps them elsewhere).
  game_state_model_init(pause_menu_model());

  for (const play_unit& u : k_play_units)
    if (u.install) u.install();
  process_joysticks();
}

void leave_game() {
  term_memory_card();
  audio_stop();
  term_overlay_slots();
  term_pack_slots();
  for (const play_unit& u : k_play_units)
    if (u.shutdown) u.shutdown();
  mips_term();
  ui_text_shutdown();
}
