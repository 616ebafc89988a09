// Code patches of the main program and of a few modules, run by the
// overlay loader right after each load.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "emu/cpu/assembler.h"
#include "emu/game/game_addresses.h"
#include "emu/game/game_modules.h"
#include "emu/hle/overlay.h"
#include "emu/hle/syscall_args.h"
#include "klvr/log.h"

namespace {

void (*g_st0_done_clear)() = nullptr;

// One instruction, the same in both editions, at its two addresses.
struct code_patch {
  edition_addr at;
  const char* text;
};

// One instruction whose registers differ between the editions.
struct code_patch_pair {
  edition_addr at;
  const char* jp_text;
  const char* other_text;
};

void assemble(const code_patch& p) { mips_assemble_at(game_addr(p.at), p.text); }
void assemble(const code_patch_pair& p) {
  mips_assemble_at(game_addr(p.at), is_jp_edition ? p.jp_text : p.other_text);
}

// Overwrites the first occurrence of text in guest RAM with replacement
// and its terminator. The bytes looked through count as the guest's work
// (a guest can load the main program again and again).
void replace_in_ram(const char* text, const char* replacement) {
  const size_t n = std::strlen(text);
  u8* ram = guest_ptr(guest_ram_start);
  u8* hit = static_cast<u8*>(memmem(ram, guest_ram_size, text, n));
  charge_bytes(hit ? static_cast<u64>(hit - ram) + n : guest_ram_size);
  if (!hit) {
    log_warning_once("main program: \"%s\" not found", text);
    return;
  }
  std::memcpy(hit, replacement, std::strlen(replacement) + 1);
}

}  // namespace

void set_st0_done_clear(void (*clear)()) { g_st0_done_clear = clear; }

void patch_main_program(i32) {
  replace_in_ram("disc0:/PSP_GAME/USRDIR/res/ps/%sPS_BGM/%s", "%sps_bgm/%s");
  replace_in_ram("disc0:/PSP_GAME/USRDIR/res/ps/%sXA/%s", "%sxa/%s");
}

void patch_sel(i32) {
  static constexpr code_patch k[] = {
      {{.jp = 0x091D4DC0u, .other = 0x09247B6Cu}, "noop"},
      {{.jp = 0x091D52BCu, .other = 0x09248094u}, "noop"},
      {{.jp = 0x091D231Cu, .other = 0x09243EC0u}, "slti R1, R3, -$10"},
      {{.jp = 0x091D26E4u, .other = 0x0924430Cu}, "slti R1, R3, -$10"},
      {{.jp = 0x091D28CCu, .other = 0x09244550u}, "slti R3, R3, -$10"},
  };
  for (const code_patch& p : k) assemble(p);
}

void patch_st0(i32) {
  static constexpr code_patch k[] = {
      {{.jp = 0x091D19A0u, .other = 0x092432B4u}, "noop"},
      {{.jp = 0x091D1D58u, .other = 0x09243748u}, "noop"},
  };
  for (const code_patch& p : k) assemble(p);
  if (g_st0_done_clear) g_st0_done_clear();
}

void patch_lib(i32) {
  // Bytes 14 to 61 of the table turn left by one halfword: the halfword
  // at 14 ends at 60.
  u8* table = guest_ptr(game_addr(game::lib_shift_table));
  std::rotate(table + 14, table + 16, table + 62);
  static constexpr code_patch_pair k[] = {
      {{.jp = 0x091ED008u, .other = 0x0926C634u}, "slti    R1, R2, $16", "slti    R1, R3, $16"},
      {{.jp = 0x091ED0C4u, .other = 0x0926C760u}, "slti    R1, R2, $16", "slti    R1, R3, $16"},
      {{.jp = 0x091ED0F0u, .other = 0x0926C7A0u}, "slti    R1, R2, $17", "slti    R1, R3, $17"},
      {{.jp = 0x091ED0FCu, .other = 0x0926C7ACu}, "addiu   R2, R0, $16", "addiu   R4, R0, $16"},
      {{.jp = 0x091ED264u, .other = 0x0926C9E4u}, "slti    R1, R2, $16", "slti    R1, R3, $16"},
  };
  for (const code_patch_pair& p : k) assemble(p);
}

void patch_no3(i32) {
  if (get_slot_previous(stage_slot) == module_st0) std::memset(guest_ptr(game_addr(game::no3_cleared_words)), 0, 8);
}

void patch_tt(i32 index) {
  // Japanese edition only: one word per module index 56 to 62.
  static constexpr guest_addr k_jp[7] = {0x09260034u, 0x0925EA84u, 0x09264D6Cu, 0x09263ACCu,
                                         0x0926401Cu, 0x09264D7Cu, 0x09263884u};
  if (!is_jp_edition || index < module_tt_000 || index > module_tt_006) return;
  mips_assemble_at(k_jp[index - module_tt_000], ".word -1");
}
