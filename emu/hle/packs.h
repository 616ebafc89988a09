#pragma once
// Data packs: one file holds several sub-files (code modules, sound banks,
// fonts) behind a small offset table. A read brings the whole file at once
// into its slot's fixed buffer in guest memory; the six slot records live
// in guest memory too, where the game's code reads them.
//
// Pack file: a 128-byte header whose u32 at 8 + 8n is the offset of
// sub-file n counted from byte 128, and whose u32 at 12 + 8n is its size;
// the other header bytes are the game's. Sub-file data from byte 128 on.
#include "emu/cpu/guest_memory.h"

struct syscall_args;

enum pack_kind : u32 { pack_stp, pack_w0p, pack_w1p, pack_tp, pack_plp, pack_otp, pack_kind_count };

inline constexpr u32 pack_header_size = 128;
inline constexpr u32 pack_slot_size = 116;
// Offsets in a pack slot record.
inline constexpr u32 pack_slot_last_kind = 4;
inline constexpr u32 pack_slot_loaded = 8;
inline constexpr u32 pack_slot_requested = 12;
inline constexpr u32 pack_slot_buffer = 20;
inline constexpr u32 pack_slot_buffer_size = 24;
inline constexpr u32 pack_slot_kind = 48;
inline constexpr u32 pack_slot_name = 52;
inline constexpr u32 pack_slot_name_size = 64;

// Guest addresses of the edition in use.
guest_addr pack_slot_addr(u32 kind);
guest_addr pack_buffer_addr(u32 kind);
u32 pack_buffer_size(u32 kind);
// Where the boot sequence stores the guest address of the pack prefix text
// ("pack/jp/" or "pack/eu/").
guest_addr pack_prefix_pointer_addr();

// Writes the six slot records (boot).
void init_pack_slots();
// The pack step of leaving the game: nothing.
void term_pack_slots();

// Reads pack number of a kind into its buffer (kinds 0 to 3 only when it
// is not the one loaded). The read stops at the end of the buffer; a pack
// that is missing or short still becomes the slot's loaded number, with the
// buffer holding what the read left there.
void pack_read(u32 kind, i32 number);

// Guest address and size of sub-file n of the pack in a kind's buffer: 0
// (with a "WARNING: " line) when the buffer's table gives no such sub-file
// inside the buffer.
guest_addr pack_subfile_addr(u32 kind, u32 n);
u32 pack_subfile_size(u32 kind, u32 n);

// The accessors of the sound-bank loader.
guest_addr stp_subfile_addr(u32 n);
u32 stp_subfile_size(u32 n);
guest_addr plp_subfile_addr(u32 n);
u32 plp_subfile_size(u32 n);
guest_addr tp_subfile_addr(u32 n);
u32 tp_subfile_size(u32 n);
struct pack_subfile_accessor {
  guest_addr (*addr)(u32 n);
  u32 (*size)(u32 n);
};
// stp, plp, plp again, tp.
extern const pack_subfile_accessor sound_bank_packs[4];

// The texture pack of magic module number n ("pack/jp/tpNN.bin" or
// "pack/eu/tpNN.bin" by the edition) into the tp buffer, no further than
// its end; the count read.
u32 load_texture_pack(u32 n);

// The data-pack calls 191 to 223, named as the calls. Read calls take the
// pack number in a0 (Wxp_ calls: the weapon pack 0 or 1 in a0, the number
// in a1) and start the read at once; the look-ups give a sub-file's guest
// address or size, 0 when there is none. The rows of the calls with a
// result store it in v0.
namespace pack_call {
u32 Stp_Read(const syscall_args& a);
u32 Stp_Abort(const syscall_args& a);
u32 Stp_IsReadFinish(const syscall_args& a);
u32 Stp_GetPtr_PsOverRay(const syscall_args& a);
u32 Stp_GetPtr_Spk(const syscall_args& a);
u32 Stp_GetPtr_Font(const syscall_args& a);
u32 Stp_GetPtr_PspOverRay(const syscall_args& a);
u32 Stp_GetSize_PspOverRay(const syscall_args& a);
u32 Wxp_Read(const syscall_args& a);
u32 Wxp_IsReadFinish(const syscall_args& a);
u32 Wxp_GetPtr_PsOverRay(const syscall_args& a);
u32 Wxp_GetPtr_Font(const syscall_args& a);
u32 Wxp_GetPtr_PspOverRay(const syscall_args& a);
u32 Wxp_GetSize_PspOverRay(const syscall_args& a);
u32 Tp_Read(const syscall_args& a);
u32 Tp_IsReadFinish(const syscall_args& a);
u32 Tp_GetPtr_PsOverRay(const syscall_args& a);
u32 Tp_GetPtr_Spk(const syscall_args& a);
u32 Tp_GetPtr_Font(const syscall_args& a);
u32 Tp_GetPtr_PspOverRay(const syscall_args& a);
u32 Tp_GetSize_PspOverRay(const syscall_args& a);
u32 Plp_Read(const syscall_args& a);
u32 Plp_IsReadFinish(const syscall_args& a);
u32 Plp_GetPtr_Spk(const syscall_args& a);
u32 Plp_GetPtr_Spk2(const syscall_args& a);
u32 Plp_GetPtr_Font(const syscall_args& a);
u32 Plp_GetPtr_PspOverRay(const syscall_args& a);
u32 Plp_GetSize_PspOverRay(const syscall_args& a);
u32 Otp_Read(const syscall_args& a);
u32 Otp_IsReadFinish(const syscall_args& a);
u32 Otp_GetPtr_Font(const syscall_args& a);
u32 Backread_GetBGMPtr(const syscall_args& a);
u32 Backread_GetBGMSize(const syscall_args& a);  // always 0
}  // namespace pack_call
