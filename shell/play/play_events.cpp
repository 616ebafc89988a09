// Play commands, the game-event hooks, post calls 229 and 230 and the
// skip-frames counter.
#include "shell/play/play_events.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "emu/cpu/mips_cpu.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/game/game_records.h"
#include "emu/game/game_rules.h"
#include "emu/game/game_states.h"
#include "emu/game/render_replace.h"
#include "emu/gpu/vram.h"
#include "emu/hle/hooks.h"
#include "emu/hle/overlay.h"
#include "emu/hle/syscalls.h"
#include "emu/services/audio_calls.h"
#include "emu/services/play_hooks.h"
#include "klvr/log.h"
#include "shell/achievements/achievements.h"
#include "shell/player.h"
#include "shell/saves/card_saves.h"
#include "shell/saves/memory_card.h"
#include "shell/saves/snapshot.h"
#include "ui/screen_manager.h"

u8 snapshot_requested = 0;

namespace {

// Commands still queued when the program ends (a run closed before the
// game screen's first frame) go with it, their names freed.
struct command_queue : std::vector<play_command> {
  ~command_queue() {
    for (play_command& c : *this) std::free(c.name);
  }
};
// No state seen yet: the first one the palette hook meets counts as a change.
constexpr u16 k_no_palette_state = 0xFFFF;

// The unit's state. The boot's reset_game_events forgets the palette
// hook's last state and install_game_event_hooks the post-game entry
// state; the host, the queue, the entered name and the skip-frames
// counter are kept. (snapshot_requested, which post_game sets and the
// frame hook takes, is the header's.)
struct play_events_state {
  const play_host_service* host = nullptr;
  command_queue queue;
  std::string entered_name;
  i32 skip_frames = 0;
  i32 post_game_entry_state = -1;
  u16 last_palette_state = k_no_palette_state;
};
play_events_state g_events;

constexpr u32 k_entity_size = 56;
constexpr u32 k_entity_count = sprite_entry_count;  // the table shares the sprite entries' records
constexpr u32 k_object_entity = 100;                // i32 entity index of the palette shift
constexpr u32 k_object_filter_entity = 476;         // i32 entity index of the post filter

guest_addr addr(edition_addr a) { return game_addr(a); }
i32 read_i32(edition_addr a) { return static_cast<i32>(guest_read32(addr(a))); }
void write_i32(edition_addr a, i32 v) { guest_write32(addr(a), static_cast<u32>(v)); }

void host_caption_hide() {
  if (g_events.host) g_events.host->caption_hide();
}
void host_item_popup_hide() {
  if (g_events.host) g_events.host->item_popup_hide();
}

// --- the skip-frames counter, for the frame step ----------------------------

bool take_skip_frame(bool take) {
  if (g_events.skip_frames <= 0) {
    g_events.skip_frames = 0;
    return false;
  }
  if (take) --g_events.skip_frames;
  return true;
}

void raise_skip_frames(i32 n) { g_events.skip_frames = std::max(g_events.skip_frames, n); }

constexpr play_hooks_service k_play_hooks = {.consume_skip_frame = take_skip_frame,
                                             .request_skip_frames = raise_skip_frames,
                                             KLVR_PLAY_HOOK_CALLS(KLVR_CALL_ENTRY)};
static_assert(every_field_set(k_play_hooks));

// --- commands ---------------------------------------------------------------

void queue(play_command c) {
  g_events.queue.push_back(c);
  if (g_events.host) g_events.host->reset_play_state();
}

void drop(play_command& c) {
  std::free(c.name);
  c.name = nullptr;
}

void back_to_main_menu() { ui_switch_screen(ui_screen_main_menu); }

// A play command's guest routine that reaches BREAK 0 (code that is not
// loaded) ends its run as a guest fault with an "ERROR: " line, instead of
// ending the process: the command fails and the application goes on.
void break0_fails_the_run() {}

bool call_play_routine(guest_addr routine) {
  const break0_handler previous = mips_get_break0_handler();
  mips_set_break0_handler(break0_fails_the_run);
  const bool ok = mips_call(routine);
  mips_set_break0_handler(previous);
  return ok;
}

// A play command that failed: the guest is booted again as at start-up
// (which also clears a fault of the failed run), so that it goes on from
// the boot stop as it would after a plain boot, and the main menu opens.
void fail_back_to_main_menu() {
  g_events.host->leave_game();
  g_events.host->init_game();
  back_to_main_menu();
}

void run_continue() {
  g_events.host->leave_game();
  g_events.host->init_game();
  raise_skip_frames(5);
  restore_snapshot();
  check_achievements(guest_read32(addr(game::progress)), true);
}

void run_load(i32 slot) {
  g_events.host->leave_game();
  // The snapshot is forgotten before the boot, so that what the loading
  // game records on its way into play (the music it starts, a snapshot)
  // is its own; its file stays until play is reached.
  begin_snapshot_discard();
  g_events.host->init_game();
  write_i32(game::game_state, game_state_title_menu);
  write_i32(game::game_sub_state, 0);
  const guest_addr step_fn = addr(game::boot_stop);
  // The guest goes on from where the boot left it once play is reached.
  const u32 resume_pc = mips_get_reg(MIPS_PC);
  bool in_play = false;
  for (u32 calls = 0; calls < load_step_limit; ++calls) {
    if (!call_play_routine(step_fn)) break;
    if (read_i32(game::game_state) == game_state_title_menu && read_i32(game::game_sub_state) == 6) {
      switch (read_i32(game::menu_step)) {
        case 260: write_i32(game::game_sub_state, 7); break;
        case 51:
          write_i32(game::load_slot, slot);
          write_i32(game::menu_step, 256);
          break;
        case 2: write_i32(game::menu_step, 48); break;
        default: break;
      }
    }
    if (read_i32(game::game_state) == game_state_play) {
      in_play = true;
      break;
    }
  }
  mips_set_reg(MIPS_PC, resume_pc);
  if (!in_play) {
    // The game's title menu is left where the steps took it, which need
    // not be a state that ever gives the frame back: the guest is booted
    // again. The snapshot is kept, as it is not replaced by a play: the
    // boot reads its file again.
    if (mips_faulted())
      log_error("card save %d did not reach play: the game's menu step failed", slot);
    else
      log_error("card save %d did not reach play after %u steps", slot, load_step_limit);
    g_events.host->leave_game();
    end_snapshot_discard(false);
    g_events.host->init_game();
    back_to_main_menu();
    return;
  }
  end_snapshot_discard(true);
  raise_skip_frames(5);
  check_achievements(guest_read32(addr(game::progress)), true);
}

void run_new_game(i32 character, char* name) {
  g_events.host->leave_game();
  g_events.host->init_game();
  write_i32(game::game_state, game_state_title_menu);
  write_i32(game::game_sub_state, 0);
  load_overlay(module_sel, 0, 0);
  for (u32 row = 0; row < new_game_colour_rows; ++row) {
    u16* p = vram_pixel_ptr(new_game_colour_x, new_game_colour_y + static_cast<i32>(row));
    if (!p) continue;
    for (u32 col = 0; col < new_game_colour_columns; ++col) {
      const u16 v = new_game_colour(row, col);
      std::memcpy(p + col, &v, sizeof v);
    }
  }
  g_events.entered_name = name ? name : "";
  std::free(name);
  write_i32(game::name_flag, read_i32(game::name_flag) != 0 ? 2 : 0);
  if (u8* p = guest_span(addr(game::player_name), save_name_size)) {
    std::memset(p, 0, save_name_size);
    std::strncpy(reinterpret_cast<char*>(p), g_events.entered_name.c_str(), save_name_max_length);
  }
  write_i32(game::character, character);
  write_i32(game::game_mode, character == 0 ? game_mode_start_character_0 : game_mode_start_other);
  write_i32(game::new_game_word_a, 0);
  write_i32(game::new_game_word_b, -1);
  write_i32(game::game_sub_state, 0);

  cpu_context ctx;
  mips_save_context(ctx);
  for (u32 i = 0; i < 6; ++i) {
    if (i == 4) mips_set_reg(MIPS_A0, 0);
    if (i == 5) mips_set_reg(MIPS_A0, 5);
    const guest_addr routine = addr(game::new_game_routines[i]);
    if (!call_play_routine(routine)) {
      log_error("new game routine %u at %08X failed", i, routine);
      fail_back_to_main_menu();
      return;
    }
  }
  mips_restore_context(ctx);
}

void set_pc_to_ra() { mips_set_reg(MIPS_PC, mips_get_reg(MIPS_RA)); }

// Entity record `index` of the table, or 0 when the index is outside it.
guest_addr entity_record(i32 index) {
  if (index < 0 || static_cast<u32>(index) >= k_entity_count) return 0;
  const guest_addr e = addr(game::entity_table) + k_entity_size * static_cast<u32>(index);
  return guest_span(e, k_entity_size) ? e : 0;
}

// Raises the four colour fields of an entity record by 3.
void shift_palette(guest_addr e) {
  for (u32 off : {41u, 53u}) guest_write8(e + off, static_cast<u8>(guest_read8(e + off) + 3));
  for (u32 off : {38u, 50u}) guest_write16(e + off, static_cast<u16>(guest_read16(e + off) + 3));
}

// The guest object in a0 and its state word; false for a pointer that
// does not reach it.
bool object_state(u16& state) {
  const guest_addr a0 = mips_get_reg(MIPS_A0);
  if (a0 == 0 || !guest_span(a0 + game::object_state, 2)) return false;
  state = guest_read16(a0 + game::object_state);
  return true;
}

}  // namespace

void install_play_hooks() { set_play_hooks_service(&k_play_hooks); }

void set_play_host_service(const play_host_service* service) { g_events.host = service; }
const play_host_service* installed_play_host_service() { return g_events.host; }

void queue_new_game(i32 character, const char* name) {
  const char* n = name ? name : "";
  const size_t len = std::strlen(n);
  char* copy = static_cast<char*>(std::malloc(len + 1));
  if (copy) std::memcpy(copy, n, len + 1);
  queue({play_new_game, character, copy});
}
void queue_load_game(i32 slot) { queue({play_load_game, slot, nullptr}); }
void queue_continue() { queue({play_continue, 0, nullptr}); }
size_t queued_play_commands() { return g_events.queue.size(); }
const play_command* queued_play_command(size_t k) {
  return k < g_events.queue.size() ? &g_events.queue[k] : nullptr;
}
const std::string& entered_name() { return g_events.entered_name; }

int run_play_commands() {
  if (g_events.queue.empty()) return 0;
  play_command c = g_events.queue.front();
  for (size_t i = 1; i < g_events.queue.size(); ++i) drop(g_events.queue[i]);
  g_events.queue.clear();
  if (!g_events.host) {
    log_warning("play command %d dropped: no boot installed", c.kind);
    drop(c);
    return 0;
  }
  switch (c.kind) {
    case play_continue: run_continue(); break;
    case play_load_game:
      if (card_slot_contents(c.argument) == card_slot_kind::free) {
        log_error("card save %d cannot be loaded", c.argument);
        back_to_main_menu();
        return 0;
      }
      run_load(c.argument);
      break;
    case play_new_game:
      run_new_game(c.argument, c.name);
      c.name = nullptr;
      break;
    default: break;
  }
  drop(c);
  return 1;
}

u16 new_game_colour(u32 row, u32 column) {
  const bool used = (row >= 2 && row <= 14) || (row >= 17 && row <= 29) || (row >= 33 && row <= 44);
  if (!used || row >= new_game_colour_rows || column >= new_game_colour_columns) return 0;
  // Shades of the three colour ramps, one per band of rows, never 0.
  const u32 level = (column * 31u) / (new_game_colour_columns - 1);
  const u32 band = row <= 14 ? 0 : row <= 29 ? 1 : 2;
  return static_cast<u16>(0x8000u | (level << (5 * band)) | (row & 1u));
}

bool no_snapshot_stage(i32 overlay) { return is_boss_stage(overlay); }

// --- hooks --------------------------------------------------------------------

int game_frame_hook() {
  if (read_i32(game::time_attack_clock) < 0) {
    write_i32(game::time_attack_clock, 0);
    log_warning_once("Time-attack clock stuck!");
  }
  if (snapshot_requested) {
    take_snapshot();
    snapshot_requested = 0;
  }
  if (run_play_commands() == 1) return 1;
  if (game_returns_to_title()) {
    // The snapshot is on file before the main menu is built, so that its
    // Continue is there from its first frame.
    write_snapshot();
    ui_switch_screen(ui_screen_main_menu);
  } else if (read_i32(game::game_state) == game_state_play && read_i32(game::game_sub_state) == 3 &&
             read_i32(game::menu_step) == 2 && read_i32(game::menu_request) == 16) {
    cpu_context ctx;
    mips_save_context(ctx);
    mips_set_reg(MIPS_A0, 256);
    if (mips_call(addr(game::pause_routine))) mips_call(addr(game::new_game_routines[1]));
    mips_restore_context(ctx);
    write_i32(game::menu_request, 3);
    ui_open_pause_screen();
  }
  return 0;
}

int hook_return_zero() {
  set_pc_to_ra();
  mips_set_reg(MIPS_V0, 0);
  return 1;
}

int hook_set_s1_minus1() {
  mips_set_reg(17, 0xFFFFFFFFu);
  return 0;
}

int hook_set_s0_minus1() {
  mips_set_reg(16, 0xFFFFFFFFu);
  return 0;
}

int hook_player_palette_shift() {
  const guest_addr obj = addr(game::player_object);
  const u16 s = guest_read16(obj + game::object_state);
  if (s == g_events.last_palette_state) return 0;
  if (s == 1) {
    if (const guest_addr e = entity_record(static_cast<i32>(guest_read32(obj + k_object_entity)))) {
      shift_palette(e);
      const guest_addr linked = guest_read32(e);
      if (linked != 0 && guest_span(linked, k_entity_size)) shift_palette(linked);
    }
  }
  g_events.last_palette_state = s;
  return 0;
}

int hook_add_post_filter_man() {
  if (guest_read16(addr(game::post_filter_flag)) == 0) add_post_syscall(230);
  return 0;
}

int hook_skip_routine() {
  set_pc_to_ra();
  return 1;
}

int hook_pause_state() {
  const music_service* music = installed_music_service();
  switch (read_i32(game::menu_request)) {
    case 100:
      raise_skip_frames(5);
      if (music) music->ResumeAT3(0), music->ResumeAT3(1);
      break;
    case 1:
      if (music) music->PauseAT3(0), music->PauseAT3(1);
      write_i32(game::menu_request, 98);
      raise_skip_frames(15);
      ui_open_pause_screen();
      break;
    default: break;
  }
  return 0;
}

int hook_skip_routine2() {
  set_pc_to_ra();
  return 1;
}

int hook_touch_layout_object() {
  u16 s;
  if (object_state(s) && s != 5) set_touch_layout(1);
  return 0;
}

int hook_add_post_game() {
  g_events.post_game_entry_state = read_i32(game::menu_step);
  add_post_syscall(229);
  return 0;
}

int hook_apply_saved_shortcuts() {
  const guest_addr a0 = mips_get_reg(MIPS_A0);
  if (a0 == 0 || !guest_span(a0 + game::save_record_form, 8)) return 0;
  set_active_form(static_cast<i32>(guest_read32(a0 + game::save_record_form)));
  set_active_spell(static_cast<i32>(guest_read32(a0 + game::save_record_spell)));
  return 0;
}

void post_game() {
  if (read_i32(game::menu_step) != 1) return;
  if (g_events.post_game_entry_state == 3) {
    host_caption_hide();
    host_item_popup_hide();
    snapshot_requested = 1;
  } else if (g_events.post_game_entry_state == 0) {
    host_caption_hide();
    host_item_popup_hide();
    if (!no_snapshot_stage(current_stage_module())) snapshot_requested = 1;
  }
}

void post_filter_man() {
  const i32 index = static_cast<i32>(guest_read32(addr(game::player_object) + k_object_filter_entity));
  if (const guest_addr e = entity_record(index)) {
    guest_write16(e + 24, 256);
    guest_write16(e + 48, 256);
  }
}

void reset_game_events() { g_events.last_palette_state = k_no_palette_state; }

void install_game_event_hooks() {
  render_replace_install_hooks();  // hooks 1 to 3
  mips_add_hook(addr(game::hook_return_zero_at), hook_return_zero, module_qor);
  mips_add_hook(addr(game::hook_set_minus1_at), is_jp_edition ? hook_set_s0_minus1 : hook_set_s1_minus1, module_vyk);
  mips_add_hook(addr(game::hook_palette_shift_at), hook_player_palette_shift, module_sel);
  mips_add_hook(addr(game::hook_post_filter_man_at), hook_add_post_filter_man, module_sel);
  mips_add_hook(addr(game::hook_skip_routine_at), hook_skip_routine, module_qor);
  mips_add_hook(addr(game::hook_pause_state_at), hook_pause_state, module_qor);
  mips_add_hook(addr(game::hook_game_frame_at), game_frame_hook, module_qor);
  mips_add_hook(addr(game::hook_skip_routine2_at), hook_skip_routine2, module_qor);
  mips_add_hook(addr(game::hook_touch_layout_at), hook_touch_layout_object, module_no3);
  mips_add_hook(addr(game::hook_post_game_at), hook_add_post_game, module_qor);
  mips_add_hook(addr(game::hook_saved_shortcuts_at), hook_apply_saved_shortcuts, module_qor);
  g_events.post_game_entry_state = -1;
}
