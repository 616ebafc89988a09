#pragma once
// Boot of the guest game and its counterpart: init_game brings the game
// from nothing to the point after its title entry where the frame loop
// takes over; leave_game runs before every reboot.
#include "emu/cpu/guest_memory.h"

// The 21 words of the initial settings block.
extern const u32 boot_settings_block[21];

void init_game();
void leave_game();
// The per-play resets (also run by init_game).
void reset_play_state();
// Hook callback of the boot-stop address: PC := 0, returns 1.
int boot_stop_hook();
