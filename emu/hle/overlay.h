#pragma once
// Overlay loader: the main program and 180 modules (stages, player
// programs, magic and weapon code) share six areas of guest RAM, the
// overlay slots 1 to 6. A load reads a module from its file, or copies it
// from guest memory where the game has read it from a data pack, zeroes
// its bss, records what the slot holds, patches the module's code, writes
// the module's hooks and calls its entry function.
//
// Module file ("pspbin/jp/NAME.bin" or "pspbin/eu/NAME.bin"): the 64-byte
// header (u32 load address at 8, text, data and bss sizes at 12, 16, 20,
// static-initializer list begin and end at 24 and 28), then text and data.
// The header is copied to the load address; text follows it.
#include "emu/cpu/guest_memory.h"

struct syscall_args;

inline constexpr i32 overlay_count = 181;
inline constexpr u32 overlay_slot_count = 6;
inline constexpr u32 overlay_header_size = 64;

using overlay_patch_fn = void (*)(i32 index);

struct overlay_entry {
  u64 index;
  const char* name;
  overlay_patch_fn patch;  // run right after each load, or nullptr
  edition_addr entry;      // entry function in each edition (0: none)
};

// Records 0 to 180. The entry addresses the program knows itself are in
// it; the others come from the game tables ("overlay_entry N JP OTHER").
extern const overlay_entry overlay_table[overlay_count];

// What a slot holds; the suspend snapshot stores it as it is.
struct overlay_slot_info {
  u32 text_start;  // load address + 64
  u32 text_size;
  u32 data_start;  // text start + text size
  u32 data_size;
  u32 bss_start;  // data start + data size
  u32 bss_size;
  u32 source;         // guest address copied from, 0 for a file
  u32 source_length;  // 0 for a file
};
static_assert(sizeof(overlay_slot_info) == 32);

// Loads overlay index into its slot: from its module file when source is
// 0, else from length bytes of guest memory at source (system calls 166
// and 167). A bad index, a missing or short module, or a module that would
// leave guest RAM is reported and changes nothing, except that a magic
// module from memory whose header is bad has had its texture pack read
// first; returns false.
bool load_overlay(i32 index, guest_addr source, u32 length);

// The two overlay calls: 166 loads overlay a0 from a2 bytes of guest memory
// at a1, 167 loads overlay a0 from its module file (load_overlay). v0 is
// left as it is.
namespace overlay_call {
u32 LoadOverlayProgramOnMemmory(const syscall_args& a);
u32 LoadOverlayProgram(const syscall_args& a);
}  // namespace overlay_call

// Entry function of the overlay in the edition in use, 0 for none.
guest_addr overlay_entry_address(i32 index);

// All six slots empty, their records zero (boot).
void reset_overlay_slots();
// The overlay step of leaving the game: nothing.
void term_overlay_slots();

// Current overlay index of slot 1 to 6, -1 when empty (or no such slot).
i32 get_slot_overlay(u32 slot);
// The index that was current before the last load into the slot.
i32 get_slot_previous(u32 slot);
// The slot (1 to 6) whose area holds the address; 0 below slot 1's base.
u32 slot_of_address(guest_addr a);
// The slot of an overlay index, -1 for an index outside 0 to 180.
i32 slot_of_overlay(i32 index);
// The slot's base for the effective language's edition, 0 for no slot.
guest_addr slot_base_addr(u32 slot);
// previous = current, current = index, without loading.
void set_slot_overlay(u32 slot, i32 index);
// Copies the slot's record (all zero when the slot is empty or unknown).
void get_slot_info(u32 slot, overlay_slot_info& out);
// previous = current, current = index, and the record stored, without
// loading (the snapshot restore).
void set_slot_info(u32 slot, i32 index, const overlay_slot_info& info);
const char* slot_name(u32 slot);
// "<none>" for an index outside 0 to 180.
const char* overlay_name(i32 index);

// The patch functions run after a load of their modules.
void patch_main_program(i32 index);
void patch_sel(i32 index);
void patch_st0(i32 index);
void patch_lib(i32 index);
void patch_no3(i32 index);
void patch_tt(i32 index);

// What patch_st0 runs after its code patches: the shell's st0_done_clear.
void set_st0_done_clear(void (*clear)());
