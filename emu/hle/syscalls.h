#pragma once
// The system-call layer: the 240 console-library functions of the game
// that native code replaces.
//
// How a call runs:
//  1. install_syscalls() writes the SYSCALL word of call n (syscall_word)
//     at the entry of the guest function it replaces, in the edition in
//     use. The calls marked syscall_run_time_stub have no entry: their word
//     is written into a stub at run time (add_post_syscall, or the movie
//     player's stub for PlayingMovieFile).
//  2. The interpreter meets the word and calls syscall_dispatch(n).
//  3. The dispatcher reads row n of syscall_table, and nothing else: the
//     row's cost is charged toward the step limit (mips_charge); the
//     service that answers the call must be installed (else the call does
//     nothing but log one "WARNING: " line, once per call number); the
//     pointer arguments of the row's form are checked and turned into host
//     pointers (a bad one: the call does nothing, and a call with a result
//     gets -1); the handler runs, charging its variable work; its result
//     is stored by the row's rule, and the log lines the call wrote are
//     charged (mips_line_charge).
//  4. A row marked syscall_ends_frame then takes the frame step: the frame
//     counter grows, and the guest run yields unless a skip frame is
//     pending. It does so whatever happened before.
//
// Handlers live with what they emulate, in a namespace each, named as
// the calls are: library_call:: (library_calls.h), pack_call:: (packs.h),
// overlay_call:: (overlay.h), file_call:: (files.h), and the calls that
// other subsystems answer through the interfaces of emu/services/:
// card_call::, movie_call::, music_call::, sound_call::, play_call:: and
// text_call:: (service_calls.h), and gpu_call:: (emu/gpu/gpu_calls.h) and
// gte_call:: (emu/gte/gte_calls.h) for the graphics calls 28 to 68 and 95
// to 97 and the geometry calls 99 to 163.
//
// Changing a call means changing its row (syscall_table.cpp) and its
// handler, nothing else: the dispatcher knows no call numbers. A call that
// another subsystem answers is one row of its table's list in
// emu/services/ (KLVR_CARD_CALLS and the others, emu/services/call_list.h),
// which makes the table's field, the handler and the row. The calls that
// have no effect here share syscall_no_effect.
//
// Where the pieces are:
//   syscall_args.h     the argument registers, checked pointers, helpers
//   syscall_table.cpp  the 240 rows
//   syscalls.cpp       installation, the dispatcher, the frame step, post calls
//   service_calls.h    the calls answered through emu/services/
#include "emu/cpu/mips_types.h"
#include "emu/hle/syscall_args.h"

inline constexpr u32 syscall_count = 240;

// Which pointer arguments the dispatcher checks before the handler runs.
enum class syscall_form : u8 {
  ints,                  // integers only: nothing checked
  str_a0,                // a0 a string
  str_a1,                // a1 a string
  buf_a0_len_a1,         // a0 a buffer of a1 bytes
  buf_a0_len_a2_str_a1,  // a0 a buffer of a2 bytes, a1 a string
  buf_a0_24,             // a0 a buffer of 24 bytes
  buf_a0_4,              // a0 a buffer of at least 4 bytes
};

// What becomes of a handler's result.
enum class syscall_result : u8 {
  none,    // dropped: v0 keeps what it held
  store,   // stored in v0
  sext16,  // its low 16 bits, sign-extended, stored in v0
};

// Who answers a call: the emulation core itself, or the subsystem behind
// one of the interface tables of emu/services/.
enum class syscall_service : u8 {
  core,
  card,           // card_service (emu/services/card.h)
  movie,          // movie_service (emu/services/audio_calls.h)
  music,          // music_service
  sound_effects,  // sound_effect_service
  play_hooks,     // play_hooks_service (emu/services/play_hooks.h)
  text_overlays,  // text_overlay_service (emu/services/text_calls.h)
  shop_windows,   // shop_window_service
};

enum syscall_flag : u8 {
  syscall_run_time_stub = 1,  // no entry address: the word goes into a stub at run time
  syscall_ends_frame = 2,     // the frame step follows the handler
};

// One call, all that the layer knows of it.
struct syscall_entry {
  i32 number;          // 1 to 240, the SYSCALL code
  edition_addr entry;  // entry in each edition's program (0: none)
  const char* name;    // the replaced function's name
  syscall_handler handler;
  // What every call costs the host before its variable work (the bytes,
  // files and lines its handler charges, syscall_args.h), in instructions
  // (mips_charge); at least syscall_base_cost.
  u32 cost;
  syscall_form form = syscall_form::ints;
  syscall_result result = syscall_result::none;
  syscall_service service = syscall_service::core;
  u8 flags = 0;  // syscall_flag bits
};

// 240 rows in number order, then {0, {}, "<error>"}. The entry addresses
// are the ones the program knows itself; the others come from the game
// tables ("syscall N JP OTHER").
extern const syscall_entry syscall_table[syscall_count + 1];

// Row n, or the "<error>" row for n outside 1 to 240.
inline const syscall_entry& syscall_row(u32 n) {
  return syscall_table[n - 1 < syscall_count ? n - 1 : syscall_count];
}
inline const char* syscall_name(u32 n) { return syscall_row(n).name; }

inline constexpr u32 syscall_word(u32 n) { return (n << 6) | 0x0Cu; }

// Entry address of call n in the edition in use: the built-in one, else
// the game tables' row; 0 for none (always 0 for the run-time stubs). A
// row a run-time stub has is reported in the pass given (one of its own
// when none is).
class data_file_lines;
guest_addr syscall_entry_address(u32 n);
guest_addr syscall_entry_address(u32 n, data_file_lines& report);

// Writes the SYSCALL word of every call with an entry address in the
// edition in use, and makes syscall_dispatch the interpreter's handler.
void install_syscalls();

// Runs call n (steps 3 and 4 above); bit 0 of the result asks the
// interpreter to yield. A number outside 1 to 240 does nothing.
int syscall_dispatch(u32 n);
// For tests: forgets which calls were reported without their service, so
// that each is reported again.
void reset_syscall_reports();

// Makes call n run when the guest function now being entered returns: a
// 20-byte stub on the guest stack takes the function's return.
void add_post_syscall(u32 n);

// The arguments of call n from the guest registers, checked by its row's
// form: ok is false (with one "WARNING: " line) when a pointer argument
// is bad.
syscall_args syscall_marshal(u32 n);
// The result rule of call n's row.
inline syscall_result syscall_result_rule(u32 n) { return syscall_row(n).result; }
// Stores a result by the rule of call n.
void syscall_store_result(u32 n, u32 result);

// The handler of the calls that do nothing on this system (v0 kept).
u32 syscall_no_effect(const syscall_args& a);
