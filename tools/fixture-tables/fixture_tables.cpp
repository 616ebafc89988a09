// fixture-tables: lays out the fixture game's library stubs.
//
//   fixture-tables OUT_DIR TABLES_FILE [ROWS_FILE...]
//
// Every replaced library function gets an entry address (the system-call
// layer writes its SYSCALL word there, which returns to the caller by
// itself): the program's built-in addresses where it has them, otherwise
// addresses chosen here, different in the two editions. Writes
//   OUT_DIR/stubs.S           one section ".stub.NAME" per function (a
//                             "jr ra" stub, for programs that carry them)
//   OUT_DIR/jp.ld, eu.ld      linker scripts of the fixture game: each
//                             function's name at its edition's address,
//                             the title entry, the boot stop and the
//                             hooked render routines at theirs, the
//                             game's code, status block and data
//   TABLES_FILE               the game-tables rows "syscall N JP OTHER",
//                             then the rows of each ROWS_FILE (the other
//                             fixtures' tables, such as the module entries)
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "emu/game/game_addresses.h"
#include "emu/game/render_replace.h"
#include "emu/hle/syscalls.h"
#include "overlays/save_prompt/save_prompt.h"

namespace {

// The program lies at the base of the main program's slot in each edition
// (above the work areas, which the boot fills before it loads the
// program); the library stubs below it are left to the system calls.
constexpr u32 k_load_jp = 0x090CC600u;       // module header, Japanese edition
constexpr u32 k_load_eu = 0x090DC980u;       // other edition
constexpr u32 k_status = 0x090FF000u;        // the status block the tests read
constexpr u32 k_play_status = 0x090FF100u;   // the menu state machine's status
constexpr u32 k_stage_status = 0x090FF200u;  // the stage's status
constexpr u32 k_code = 0x09104000u;          // the game's own code and constants
constexpr u32 k_data = 0x09140000u;          // its data
constexpr u32 k_string_stubs = 0x08906AF0u;  // 1 to 10, the same in both editions
constexpr u32 k_other_jp = 0x08934000u;      // the rest, Japanese edition
constexpr u32 k_other_eu = 0x08938000u;      // the rest, other edition

// Code the application finds at fixed addresses: the title entry and the
// boot stop, and the game's render routines that it hooks. Each lives in a
// section of its own, placed at its edition's address.
struct fixed_code {
  const char* section;
  guest_addr (*address)();
};
const fixed_code k_fixed[] = {
    {".title_entry", [] { return game_addr(game::title_entry); }},
    {".boot_stop", [] { return game_addr(game::boot_stop); }},
    {".hook.clear_sprite_entries", clear_sprite_entries_addr},
    {".hook.render_sprite_entries", render_sprite_entries_addr},
    {".hook.render_tile_layer", render_tile_layer_addr},
    // The routines the menus run after changing the equipment or relics.
    {".menu.status", [] { return game_addr(game::status_routine); }},
    {".menu.update0", [] { return game_addr(game::update_routines[0]); }},
    {".menu.update1", [] { return game_addr(game::update_routines[1]); }},
    {".menu.update2", [] { return game_addr(game::update_routines[2]); }},
    {".menu.dismiss", [] { return game_addr(game::dismiss_familiar_routine); }},
    {".menu.summon0", [] { return game_addr(game::summon_familiar_routines[0]); }},
    {".menu.summon1", [] { return game_addr(game::summon_familiar_routines[1]); }},
    {".menu.window0", [] { return game_addr(game::window_routines[0]); }},
    {".menu.window1", [] { return game_addr(game::window_routines[1]); }},
    {".menu.window2", [] { return game_addr(game::window_routines[2]); }},
    {".hook.game_frame", [] { return game_addr(game::hook_game_frame_at); }},
    {".fixed.new_game_start", [] { return game_addr(game::new_game_routines[1]); }},
    {".fixed.new_game_setup", [] { return game_addr(game::new_game_routines[4]); }},
    // The stage's pause and room routines, which the application hooks.
    {".stage.pause", [] { return game_addr(game::hook_pause_state_at); }},
    {".stage.room", [] { return game_addr(game::hook_post_game_at); }},
    // The save prompt's routines, which the scenes call.
    {".scene.save_blank_text", [] { return game_addr(game::save_prompt::blank_text); }},
    {".scene.save_hide_window", [] { return game_addr(game::save_prompt::hide_window); }},
    {".scene.save_close", [] { return game_addr(game::save_prompt::close); }},
    {".scene.save_open", [] { return game_addr(game::save_prompt::open); }},
};

struct stub {
  u32 n;
  const char* name;
  u32 jp, eu;
};

bool write_file(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

std::string hex(u32 v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", v);
  return b;
}

std::string linker_script(const std::vector<stub>& stubs, bool jp) {
  struct place {
    u32 addr;
    std::string what;
  };
  std::vector<place> places;
  places.push_back({k_code, "*(.text .text.*) *(.rodata .rodata.*)"});
  is_jp_edition = jp ? 1 : 0;
  for (const fixed_code& c : k_fixed)
    places.push_back({c.address(), std::string("KEEP(*(") + c.section + "))"});
  places.push_back({k_status, "KEEP(*(.fixture_status))"});
  places.push_back({k_play_status, "KEEP(*(.fixture_play_status))"});
  places.push_back({k_stage_status, "KEEP(*(.fixture_stage_status))"});
  std::sort(places.begin(), places.end(), [](const place& a, const place& b) { return a.addr < b.addr; });
  std::string t = "/* Generated by fixture-tables: the fixture game, ";
  t += jp ? "Japanese" : "other";
  t += " edition. */\nENTRY(_start)\n";
  // The stubs are only addresses: the system-call layer writes each one's
  // SYSCALL word there, and it returns to the caller by itself.
  for (const stub& s : stubs) t += std::string(s.name) + " = " + hex(jp ? s.jp : s.eu) + ";\n";
  const u32 load = jp ? k_load_jp : k_load_eu;
  t += "SECTIONS\n{\n  . = " + hex(load) + " + 64;\n  .text : {\n";
  t += "    KEEP(*(.text.start))\n";
  // Inside an output section '.' is the offset from the section's start.
  for (const place& p : places)
    t += "    . = " + hex(p.addr) + " - " + hex(load + 64) + ";\n    " + p.what + "\n";
  t += "    . = ALIGN(16);\n  }\n";
  t += "  .data " + hex(k_data) + " : {\n    *(.data .data.*) *(.sdata .sdata.*)\n    *(.note.*)\n";
  t += "    . = ALIGN(16);\n  }\n";
  t += "  .bss : { *(.sbss .sbss.*) *(.bss .bss.*) *(COMMON) . = ALIGN(16); }\n";
  t += "  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) "
       "*(.mdebug.*) *(.gcc_compiled_long32) }\n}\n";
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fixture-tables OUT_DIR TABLES_FILE [ROWS_FILE...]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<stub> stubs;
  u32 k = 0;
  for (u32 n = 1; n <= syscall_count; ++n) {
    const syscall_entry& e = syscall_table[n - 1];
    if (n == 14 || n >= 226) continue;  // no entry: written at run time
    stub s{n, e.name, e.entry.jp, e.entry.other};
    if (!s.jp) {
      if (n <= 10) {
        s.jp = s.eu = k_string_stubs + 16 * (n - 1);
      } else {
        s.jp = k_other_jp + 16 * k;
        s.eu = k_other_eu + 16 * k;
        ++k;
      }
    }
    stubs.push_back(s);
  }

  std::string asm_text =
      "# Generated by fixture-tables: one stub per replaced library function.\n"
      "\t.set noreorder\n";
  std::string tables =
      "# Game tables of the fixture game (generated by fixture-tables).\n"
      "# syscall N JP OTHER: entry of system call N in the Japanese and the other\n"
      "# edition's main program.\n";
  for (const stub& s : stubs) {
    asm_text += std::string("\t.section .stub.") + s.name + ",\"ax\",@progbits\n\t.globl " + s.name +
                "\n\t.type " + s.name + ", @function\n" + s.name + ":\n\tjr\t$ra\n\tnop\n";
    char row[128];
    std::snprintf(row, sizeof row, "syscall %u 0x%08X 0x%08X  # %s\n", s.n, s.jp, s.eu, s.name);
    tables += row;
  }
  for (int i = 3; i < argc; ++i) {
    FILE* f = std::fopen(argv[i], "rb");
    if (!f) {
      std::fprintf(stderr, "fixture-tables: cannot read %s\n", argv[i]);
      return 1;
    }
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) tables.append(buf, got);
    const bool read_error = std::ferror(f) != 0;
    std::fclose(f);
    if (read_error) {
      std::fprintf(stderr, "fixture-tables: cannot read %s\n", argv[i]);
      return 1;
    }
  }
  if (!write_file(dir + "/stubs.S", asm_text) || !write_file(dir + "/jp.ld", linker_script(stubs, true)) ||
      !write_file(dir + "/eu.ld", linker_script(stubs, false)) || !write_file(argv[2], tables)) {
    std::fprintf(stderr, "fixture-tables: cannot write the output files\n");
    return 1;
  }
  return 0;
}
