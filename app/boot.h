#pragma once
// Boot of the guest game and its counterpart: init_game brings the game
// from nothing to the point after its title entry where the frame loop
// takes over; leave_game runs before every reboot.
#include <string>

#include "emu/cpu/guest_memory.h"

// The 21 words of the initial settings block.
extern const u32 boot_settings_block[21];

void init_game();
void leave_game();
// The per-play resets (also run by init_game).
void reset_play_state();
// The boot's read of "f_map.bin" into the guest, at most the field map's
// 0x8000 bytes: a missing file is reported by the file layer; an empty one,
// or one larger than the field map (of which the first 0x8000 bytes are
// read), gives a "WARNING: " line.
void load_field_map();
// Hook callback of the boot-stop address: PC := 0, returns 1.
int boot_stop_hook();
// Installs what this layer answers for those below: the play host (the
// play commands reboot the guest and hide the text overlays through it)
// and the stage-0 flag's clear after stage 0's patches.
void install_boot_services();

// The edition's main program under the data folder, the file the boot
// loads as overlay 0.
std::string main_program_path();
// Where the guest's code came from, for the end of a guest that faults
// or never gives the frame back: every boot names the main program; the
// boot of a play command run while a continue is ahead (set by the frame
// loop around the guest's frame) names the snapshot when one is held.
void set_continue_ahead(bool ahead);
// True after a boot whose play came from the snapshot.
bool play_from_snapshot();
// The guest's frame as the frame loop runs it (mips_run): the play command
// the frame carries out (the first queued one) tells the boot whether a
// continue is ahead, and a frame given back without a fault or a stop ends
// the time in which a continued snapshot can be blamed for a fault.
void run_guest_frame();
// For the end of a run whose guest faulted (or ran past the step limit):
// when its play came from the snapshot and had not yet given back its
// first frame after the restore, the snapshot is set aside (see
// set_snapshot_aside) and true returned; a later fault is the play's own,
// and the snapshot (by then the play's own too) stays.
bool set_aside_snapshot_that_failed();
