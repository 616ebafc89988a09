#pragma once
// Boot of the guest game and its counterpart: init_game brings the game
// from nothing to the point after its title entry where the frame loop
// takes over; leave_game runs before every reboot.
#include <string>
#include <vector>

#include "emu/cpu/guest_memory.h"

// Guest code written over the loaded program at every boot: line k is
// assembled at address + 4k.
struct code_patch {
  guest_addr address;
  std::vector<std::string> lines;
};
// The three lists in the order they are written (the same in both
// editions).
const std::vector<code_patch>& boot_code_patches();

// Guest addresses of the boot, for the edition in use.
namespace boot_addr {
inline guest_addr block() { return by_edition<guest_addr>(0x08B3DC90u, 0x08B42050u); }
inline guest_addr work_area() { return by_edition<guest_addr>(0x089A9470u, 0x089AD830u); }
inline u32 work_area_size() { return by_edition<u32>(0x723190u, 0x72F150u); }
inline guest_addr cleared_pair() { return by_edition<guest_addr>(0x08C5ED14u, 0x08C630D4u); }
inline guest_addr settings() { return by_edition<guest_addr>(0x091263A0u, 0x091609A8u); }
inline guest_addr fill0() { return by_edition<guest_addr>(0x089406D4u, 0x089467C4u); }
inline guest_addr fill1() { return by_edition<guest_addr>(0x0894443Cu, 0x0894A52Cu); }
inline guest_addr fill2() { return by_edition<guest_addr>(0x08959FB4u, 0x089600A4u); }
inline constexpr u32 fill0_size = 15720, fill1_size = 88952, fill2_size = 7412;
inline guest_addr field_map() { return by_edition<guest_addr>(0x08D89880u, 0x08D8DC40u); }
inline constexpr u32 field_map_max = 0x8000;
inline guest_addr title_entry() { return by_edition<guest_addr>(0x090E3B08u, 0x090F5B58u); }
inline guest_addr boot_stop() { return by_edition<guest_addr>(0x090E3E24u, 0x090F5E84u); }
// The guest's progress word that the frame loop hands to the achievements.
inline guest_addr progress() { return by_edition<guest_addr>(0x09160CB4u, 0x091CEFC4u); }
}  // namespace boot_addr

// The 21 words of the initial settings block.
extern const u32 boot_settings_block[21];

void init_game();
void leave_game();
// The per-play resets (also run by init_game).
void reset_play_state();
// Hook callback of the boot-stop address: PC := 0, returns 1.
int boot_stop_hook();
