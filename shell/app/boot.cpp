/*
 * Boots the guest game and shuts it down again. init_game resets the CPU and guest memory, writes
 * the start-up values, loads the main program, overwrites some of its functions with the assembled
 * patches, then runs the guest from its title entry until a temporary hook stops it. The event
 * hooks go in after that run, and the guest is left ready to go on from the stop address. The
 * order matters: later writes land inside areas that earlier steps clear or load. leave_game ends
 * the subsystems before the next boot.
 */
#include "shell/app/boot.h"

#include <cstdio>
#include <cstring>

#include "audio/audio_output.h"
#include "emu/cpu/assembler.h"
#include "emu/hle/asset_paths.h"
#include "emu/hle/files.h"
#include "emu/hle/game_tables.h"
#include "emu/gpu/gpu.h"
#include "emu/cpu/hooks.h"
#include "emu/cpu/mips_cpu.h"
#include "emu/hle/overlay.h"
#include "emu/hle/packs.h"
#include "emu/hle/syscalls.h"
#include "shell/language.h"
#include "shell/paths.h"
#include "overlays/overlays.h"
#include "screens/ui_text.h"
#include "shell/achievements/achievements.h"
#include "shell/controls/input.h"
#include "shell/play/play_events.h"
#include "shell/saves/saves.h"
#include "shell/play/spell_shortcuts.h"

const u32 boot_settings_block[21] = {
    0x01010201u, 0x01010221u, 0x01010231u, 0x01810201u, 0x01010201u, 0x01010201u, 0x01010201u,
    0x01010201u, 0x01010001u, 0x01010021u, 0x01810001u, 0x01810021u, 0x01810221u, 0x01010221u,
    0x01810221u, 0x01810221u, 0x01010101u, 0,           0,           0,           0};

// The instruction after each jal or jr sits in the delay slot and runs before the target does, so
// lines cannot be reordered freely. The first routine returns 0x08900000 in R2, and the others
// keep the state at +$A8 (low word) and +$AC (high word). The second list has 14 lines and ends at
// 0x0890B91C + 56 = 0x0890B954, exactly where the third begins, so a line added there would be
// overwritten. In the third, sltiu yields the carry: a low word that wraps to 0 after the + 1 adds
// 1 to the high word.
const std::vector<code_patch>& boot_code_patches() {
  static const std::vector<code_patch> lists = {
      // The base address of the small native state block at the start of RAM.
      {0x0890916Cu, {"jr      R31", "lui     R2, $0890"}},
      // Seeds the 64-bit random state with the argument and a zero high word.
      {0x0890B91Cu,
       {"addiu   R29, R29, -$10", "sw      R31, $0008(R29)", "sw      R17, $0004(R29)",
        "addu    R17, R0, R0", "sw      R16, $0000(R29)", "jal     $0890916C", "addu    R16, R4, R0",
        "sw      R16, $00A8(R2)", "sw      R17, $00AC(R2)", "lw      R31, $0008(R29)",
        "lw      R17, $0004(R29)", "lw      R16, $0000(R29)", "jr      R31",
        "addiu   R29, R29, $10"}},
      // state := state x 0x5851F42D4C957F2D + 1; the new high word, bit 31 cleared.
      {0x0890B954u,
       {"addiu   R29, R29, -$10", "sw      R31, $0004(R29)", "jal     $0890916C",
        "sw      R16, $0000(R29)", "jal     $0890916C", "addu    R16, R2, R0",
        "lw      R6, $00A8(R2)", "lw      R7, $00AC(R2)", "lui     R4, $4C95",
        "ori     R4, R4, $7F2D", "lui     R5, $5851", "ori     R5, R5, $F42D", "mult    R6, R5",
        "mflo    R8", "multu   R6, R4", "mfhi    R3", "mflo    R2", "mult    R7, R4",
        "addu    R8, R8, R3", "addiu   R2, R2, 1", "sltiu   R6, R2, 1", "mflo    R4",
        "addu    R3, R8, R4", "addu    R3, R3, R6", "sw      R2, $00A8(R16)", "jal     $0890916C",
        "sw      R3, $00AC(R16)", "lw      R3, $00AC(R2)", "lw      R2, $00A8(R2)",
        "lw      R31, $0004(R29)", "lw      R16, $0000(R29)", "srl     R2, R3, 0",
        "ins     R2, R0, 31, 1", "jr      R31", "addiu   R29, R29, $10"}},
  };
  return lists;
}

namespace {

void put32(guest_addr a, u32 v) { guest_write32(a, v); }

// Lowers the guest SP by (length + 4) rounded down to 4 and copies the text
// with its terminating zero there; returns the new SP.
guest_addr push_prefix(const char* text) {
  const u32 len = static_cast<u32>(std::strlen(text));
  // The rounding always leaves room for the terminating zero: 3 characters take 4 bytes, 4 take 8.
  // SP stays lowered, so guest code run later pushes its frames below the text instead of over it.
  const guest_addr sp = mips_get_reg(MIPS_SP) - ((len + 4) & ~3u);
  if (u8* p = guest_span(sp, len + 1)) std::memcpy(p, text, len + 1);
  mips_set_reg(MIPS_SP, sp);
  return sp;
}

void fill(guest_addr a, u8 value, u32 size) {
  if (u8* p = guest_span(a, size)) std::memset(p, value, size);
}

void write_code_patches() {
  for (const code_patch& p : boot_code_patches())
    for (size_t k = 0; k < p.lines.size(); ++k) {
      // A line that cannot be assembled is only reported; the address comes from the line's index,
      // so the lines after it still land in their own places.
      const guest_addr a = p.address + static_cast<u32>(4 * k);
      if (mips_assemble_at(a, p.lines[k].c_str()) < 0)
        std::printf("WARNING: boot patch at %08X: cannot assemble \"%s\"\n", a, p.lines[k].c_str());
    }
}

void write_boot_block(i32 language) {
  const guest_addr b = boot_addr::block();
  // The two words below the block are written only outside the Japanese edition; there they keep
  // the zeros of the cleared work area.
  if (!is_jp_edition) {
    put32(b - 8, static_cast<u32>(language));
    put32(b - 4, 1);
  }
  put32(b + 0, by_edition<u32>(0x2000u, 0x4000u));
  put32(b + 4, by_edition<u32>(0x4000u, 0x2000u));
  put32(b + 8, static_cast<u32>(language));
  put32(b + 0x14, is_jp_edition ? 0 : 1);
  put32(b + 0xC, push_prefix(get_pack_prefix()));
  put32(b + 0x10, push_prefix(get_sound_prefix()));
}

}  // namespace

int boot_stop_hook() {
  mips_set_reg(MIPS_PC, 0);
  return 1;
}

// load_achievements looks up service identifiers in the game tables to post the unlocks again, so
// the tables must be loaded before this runs.
void reset_play_state() {
  corner_message_reset();
  save_prompt_reset();
  credits_reset();
  dialogue_reset();
  caption_reset();
  item_popup_reset();
  reset_spell_requests();
  oyaji_reset();
  load_achievements();
  reset_touch_controls();
}

void init_game() {
  const i32 language = get_language();
  // This comes before any boot_addr call, because those addresses are chosen by edition.
  update_edition();
  ui_text_set_language(language);
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  // The work area contains the boot block, the cleared pair and the field map (in one edition it
  // spans 0x089A9470 to 0x090CC600, with the block at 0x08B3DC90), so clearing it any later would
  // wipe them.
  fill(boot_addr::work_area(), 0, boot_addr::work_area_size());

  write_boot_block(language);
  gpu_library_call(35);  // Init256ClutTable: the colour-table cache emptied
  put32(boot_addr::block() - 0xC, 0);
  put32(boot_addr::cleared_pair(), 0);
  put32(boot_addr::cleared_pair() + 4, 0);

  // The entry addresses of the replaced functions and the modules come with
  // the game data; they are read afresh for every boot.
  load_game_tables(get_base_dir() + "assets/tables/game_tables.txt");
  set_asset_base_dir(get_base_dir());
  set_asset_language_source(get_language);
  init_pack_slots();
  audio_start();
  gpu_reset();
  reset_overlay_slots();
  load_overlay(0, 0, 0);  // the main program (LoadOverlayProgram(0))
  load_saves();
  install_syscalls();

  for (u32 i = 0; i < 21; ++i) put32(boot_addr::settings() + 4 * i, boot_settings_block[i]);
  // The three ranges adjoin, for example 0x089406D4 + 15720 = 0x0894443C, and form one run of
  // 112084 bytes of 0xFF.
  fill(boot_addr::fill0(), 0xFF, boot_addr::fill0_size);
  fill(boot_addr::fill1(), 0xFF, boot_addr::fill1_size);
  fill(boot_addr::fill2(), 0xFF, boot_addr::fill2_size);
  load_file_to_guest("f_map.bin", boot_addr::field_map(), 0, boot_addr::field_map_max);
  // The patches go over the main program's code, so they must follow load_overlay, which would
  // otherwise replace them.
  write_code_patches();
  reset_play_state();

  // The game's start-up code, from its title entry up to the boot stop.
  const guest_addr stop = boot_addr::boot_stop();
  mips_set_reg(MIPS_PC, boot_addr::title_entry());
  mips_add_hook(stop, boot_stop_hook, 0);
  mips_run();
  // The hook has to go before the guest resumes at this same address, or it would stop the guest
  // there again. Setting PC back to the stop address undoes the 0 that the hook left in it.
  mips_remove_hook(stop, 0);
  mips_set_reg(MIPS_PC, stop);

  // Installed only now, so that none of these callbacks fires while the start-up code runs.
  install_game_event_hooks();
  corner_message_init();
  save_prompt_install_hooks();
  credits_install_hooks();
  dialogue_install_hooks();
  caption_install_hooks();
  item_popup_install_hooks();
  install_spell_hooks();
  oyaji_install_hooks();
  install_achievement_hooks();
  process_joysticks();
}

// term_achievements writes the unlock mask to its file here, and the load_achievements of the next
// boot reads it back.
void leave_game() {
  term_memory_card();
  audio_stop();
  term_overlay_slots();
  term_pack_slots();
  save_prompt_shutdown();
  credits_shutdown();
  item_popup_shutdown();
  oyaji_shutdown();
  term_achievements();
  mips_term();
  ui_text_shutdown();
}
