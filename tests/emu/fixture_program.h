#pragma once
// The fixture game's main program started the way game-run starts it: the
// module at its own load address (bss zeroed) in the slot of the main
// program, the game tables and system calls of the fixture data, the
// render-replacement hooks, the services the core's tests install (with
// the corner-box capture, which hides the game's corner box as the text
// overlays do), and PC at the first word of its text with RA = 0. Each
// mips_run then runs one frame.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "emu/core_services.h"
#include "emu/game/render_replace.h"
#include "emu/game/text_capture_recorder.h"
#include "emu/gfx_fixture.h"
#include "emu/gpu/gpu.h"
#include "emu/gpu/vram.h"
#include "emu/hle/game_tables.h"
#include "emu/hle/module_image.h"
#include "emu/hle/overlay.h"
#include "emu/hle/syscalls.h"
#include "klvr/base_dir.h"
#include "support/files.h"

#ifdef FIXTURE_DATA
inline constexpr guest_addr fixture_status_addr =
    0x090FF000u;  // magic, failures, first failure, checks, frames

inline bool start_fixture_game(bool jp) {
  gfx_reset();
  is_jp_edition = jp ? 1 : 0;
  mips_reset(guest_static_scratchpad(), guest_static_ram());
  const std::vector<u8> file =
      test_files::read_file(std::string(FIXTURE_DATA) + "/assets/pspbin/" + edition_folder(jp) + "/qor.bin");
  const guest_addr text = place_module_image(file);
  if (!text) return false;

  set_base_dir(std::string(FIXTURE_DATA) + "/");  // the modules it loads
  if (!load_game_tables(std::string(FIXTURE_DATA) + "/assets/tables/game_tables.txt")) return false;
  install_syscalls();
  install_core_services();
  text_capture_log();
  set_slot_overlay(1, 0);
  render_replace_install_hooks();
  clut_cache_empty();
  gpu_reset();
  mips_set_reg(MIPS_RA, 0);
  mips_set_reg(MIPS_PC, text);
  return true;
}

// Undoes what start_fixture_game set outside the machine.
inline void stop_fixture_game() {
  clear_game_tables();
  set_base_dir("");
  reset_overlay_slots();
}
#endif
