// Data packs: slot records, whole-file reads into the slot buffers and the
// sub-file look-ups of calls 191 to 223.
#include "emu/hle/packs.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "emu/game/game_addresses.h"
#include "emu/hle/files.h"
#include "emu/hle/syscall_args.h"
#include "klvr/base_dir.h"
#include "klvr/log.h"

namespace {

using clock_type = std::chrono::steady_clock;

// One row of k_kinds: what pack_read and the look-ups need to know of a pack kind that the guest's
// slot record does not tell them.
struct pack_kind_info {
  const char* name;
  // Takes the prefix text, then the letter where there is one, then the number: prefix "pack/jp/"
  // and number 3 give "pack/jp/stp03.bin", or "pack/jp/w1p03.bin" for w1p.
  const char* format;
  char letter;  // w0p and w1p: the character after "w"
  edition_addr buffer;
  u32 buffer_size;
};

// Indexed by pack_kind, so the rows must keep the order of the enum. plp and otp name the same
// buffer: reading one replaces the other's data.
constexpr pack_kind_info k_kinds[pack_kind_count] = {
    {"stp", "%sstp%02d.bin", 0, game::stp_buffer, 0x15C000u},
    {"w0p", "%sw%cp%02d.bin", '0', game::w0p_buffer, 0xB000u},
    {"w1p", "%sw%cp%02d.bin", '1', game::w1p_buffer, 0xB000u},
    {"tp", "%stp%02d.bin", 0, game::tp_buffer, 0x2C000u},
    {"plp", "%splp%01d.bin", 0, game::plp_otp_buffer, 0xA0000u},
    {"otp", "%sotp%01d.bin", 0, game::plp_otp_buffer, 0xA0000u},
};

// When each kind's last read ended. A steady clock never runs backwards, so once a read has
// returned, is_read_finish answers 1.
clock_type::time_point g_done[pack_kind_count];

// Signed, so that the empty mark 0xFFFFFFFF reads as -1 and compares directly with a pack number.
i32 slot_word(u32 kind, u32 offset) { return static_cast<i32>(guest_read32(pack_slot_addr(kind) + offset)); }
void set_slot_word(u32 kind, u32 offset, u32 v) { guest_write32(pack_slot_addr(kind) + offset, v); }

u32 is_read_finish(u32 kind) { return clock_type::now() >= g_done[kind] ? 1u : 0u; }

// Turns weapon pack 0 or 1 into pack_w0p or pack_w1p. w is unsigned, so a negative guest value is
// refused by the same test; kind is left unset then.
bool wxp_kind(u32 w, u32& kind) {
  if (w > 1) {
    log_warning_once("weapon pack %u does not exist (0 or 1); call ignored", w);
    return false;
  }
  kind = pack_w0p + w;
  return true;
}

// Sub-file n's offset (from byte 128) and size, read from whatever the
// slot's buffer holds (after a missing pack, the pack before it): the
// sub-file must lie inside the buffer. Nothing native is consulted, so a
// pack that comes back with the guest memory of a snapshot serves its
// sub-files as before, and so does a texture pack that the overlay loader
// put into the tp buffer.
bool subfile(u32 kind, u32 n, u32& offset, u32& size) {
  const guest_addr b = pack_buffer_addr(kind);
  const i32 loaded = slot_word(kind, pack_slot_loaded);
  // The last table entry is n = 14: its offset lies at byte 120 and its size at 124, which ends
  // exactly at the 128-byte header.
  if (n <= (pack_header_size - 16) / 8) {
    offset = guest_read32(b + 8 + 8 * n);
    size = guest_read32(b + 12 + 8 * n);
    // Summed in 64 bits, because the two words come from the file: offset 0xFFFFFFF0 and size 0x20
    // would wrap to an end of 0x90 in 32 bits and pass.
    const u64 end = u64{pack_header_size} + offset + size;
    if (end <= pack_buffer_size(kind)) return true;
  }
  log_warning_once("%s pack %d holds no sub-file %u inside its buffer of %u bytes", k_kinds[kind].name,
                   loaded, n, pack_buffer_size(kind));
  return false;
}

}  // namespace

guest_addr pack_slot_addr(u32 kind) { return game_addr(game::pack_slots) + pack_slot_size * kind; }
// k_kinds is indexed without a check here and in pack_buffer_size; callers make sure that kind is
// below pack_kind_count.
guest_addr pack_buffer_addr(u32 kind) { return game_addr(k_kinds[kind].buffer); }
u32 pack_buffer_size(u32 kind) { return k_kinds[kind].buffer_size; }
guest_addr pack_prefix_pointer_addr() { return game_addr(game::pack_prefix_pointer); }

void init_pack_slots() {
  for (u32 k = 0; k < pack_kind_count; ++k) {
    const guest_addr s = pack_slot_addr(k);
    guest_write32(s + pack_slot_kind, k);
    // With -1 in both number fields, a first request for pack 0 is not mistaken for one already
    // loaded or requested.
    for (u32 off : {pack_slot_loaded, pack_slot_requested, 40u, 44u}) guest_write32(s + off, 0xFFFFFFFFu);
    guest_write32(s + 16, 0);
    // The buffer's address and size are written for the guest's code; the functions here take
    // theirs from k_kinds and never read them back.
    guest_write32(s + pack_slot_buffer, pack_buffer_addr(k));
    guest_write32(s + pack_slot_buffer_size, pack_buffer_size(k));
  }
  guest_write32(game_addr(game::pack_boot_word), 0);
}

void term_pack_slots() {}

void pack_read(u32 kind, i32 number) {
  if (kind >= pack_kind_count) return;
  // plp and otp are read again each time: they share a buffer, so a slot's loaded number does not
  // show whether the other kind has overwritten it since.
  if (kind <= pack_tp && slot_word(kind, pack_slot_loaded) == number) return;
  const pack_kind_info& info = k_kinds[kind];
  const guest_addr slot = pack_slot_addr(kind);
  u8* name_field = guest_ptr(slot + pack_slot_name);
  // Clearing all 64 bytes leaves no tail of a longer earlier name, and an empty name when one of
  // the early returns below is taken.
  std::memset(name_field, 0, pack_slot_name_size);
  set_slot_word(kind, pack_slot_requested, static_cast<u32>(number));
  // Marked as not loaded before anything can fail, so an early return leaves -1 here and not the
  // number of the pack before.
  set_slot_word(kind, pack_slot_loaded, 0xFFFFFFFFu);
  set_slot_word(kind, pack_slot_last_kind, kind);

  const guest_addr prefix = guest_read32(pack_prefix_pointer_addr());
  // Proves that the prefix ends inside guest memory before snprintf walks it as a host string.
  const i32 prefix_len = charged_strlen(prefix);
  if (prefix_len < 0) {
    log_warning_once("pack prefix at guest address %08X is no string; %s pack %d not read", prefix, info.name,
                     number);
    return;
  }
  const char* p = reinterpret_cast<const char*>(guest_ptr(prefix));
  // Built in a host buffer first, so a name that is cut short never reaches the slot record.
  char name[pack_slot_name_size];
  const int len = info.letter ? std::snprintf(name, sizeof name, info.format, p, info.letter, number)
                              : std::snprintf(name, sizeof name, info.format, p, number);
  // snprintf returns the length the whole name would have had, so 64 or more means it was cut; 63
  // characters plus the terminator just fit.
  if (len <= 0 || len >= static_cast<int>(sizeof name)) {
    log_warning_once("name of %s pack %d does not fit its %u bytes; not read", info.name, number,
                     pack_slot_name_size);
    return;
  }
  std::memcpy(name_field, name, static_cast<size_t>(len) + 1);

  u32 file_size = 0;
  const u32 got = load_file_to_guest(name, pack_buffer_addr(kind), 0, info.buffer_size, &file_size);
  if (file_size > info.buffer_size)
    log_warning_once("%s has %u bytes, its buffer %u; the rest is not read", log_quoted(name).c_str(),
                     file_size, info.buffer_size);
  g_done[kind] = clock_type::now();
  // The number counts as loaded even when the file was missing or short, so
  // a game that waits for it goes on; the buffer keeps what it held.
  set_slot_word(kind, pack_slot_loaded, static_cast<u32>(number));
  // A count of 0 gets no warning here; only a file that gave some bytes, but fewer than 128, is
  // reported as short.
  if (got > 0 && got < pack_header_size) log_warning_once("%s is shorter than a pack header", log_quoted(name).c_str());
}

// The kind is tested first, so subfile never indexes k_kinds out of range, and offset is used only
// after subfile has set it. An offset of 0x800 gives buffer + 0x880.
guest_addr pack_subfile_addr(u32 kind, u32 n) {
  u32 offset, size;
  if (kind >= pack_kind_count || !subfile(kind, n, offset, size)) return 0;
  return pack_buffer_addr(kind) + pack_header_size + offset;
}

u32 pack_subfile_size(u32 kind, u32 n) {
  u32 offset, size;
  if (kind >= pack_kind_count || !subfile(kind, n, offset, size)) return 0;
  return size;
}

guest_addr stp_subfile_addr(u32 n) { return pack_subfile_addr(pack_stp, n); }
u32 stp_subfile_size(u32 n) { return pack_subfile_size(pack_stp, n); }
guest_addr plp_subfile_addr(u32 n) { return pack_subfile_addr(pack_plp, n); }
u32 plp_subfile_size(u32 n) { return pack_subfile_size(pack_plp, n); }
guest_addr tp_subfile_addr(u32 n) { return pack_subfile_addr(pack_tp, n); }
u32 tp_subfile_size(u32 n) { return pack_subfile_size(pack_tp, n); }

const pack_subfile_accessor sound_bank_packs[4] = {
    {stp_subfile_addr, stp_subfile_size},
    {plp_subfile_addr, plp_subfile_size},
    {plp_subfile_addr, plp_subfile_size},
    {tp_subfile_addr, tp_subfile_size},
};

// Works beside pack_read: the name comes from the edition and not from the guest's prefix text,
// and neither the tp slot record nor its finish time is touched. tp_subfile_addr then finds the
// new pack's sub-files, as it looks only at the buffer.
u32 load_texture_pack(u32 n) {
  char name[32];
  std::snprintf(name, sizeof name, "pack/%s/tp%02u.bin", edition_folder(is_jp_edition), n);
  u32 file_size = 0;
  const u32 got =
      load_file_to_guest(name, pack_buffer_addr(pack_tp), 0, pack_buffer_size(pack_tp), &file_size);
  if (file_size > pack_buffer_size(pack_tp))
    log_warning_once("\"%s\" has %u bytes, its buffer %u; the rest is not read", name, file_size,
                     pack_buffer_size(pack_tp));
  return got;
}

namespace pack_call {

namespace {

i32 number(const syscall_args& a) { return a.i(0); }

// The weapon-pack kind of a0 (0 or 1), reported and false for any other.
bool wxp(const syscall_args& a, u32& kind) { return wxp_kind(a.v[0], kind); }

}  // namespace

u32 Stp_Read(const syscall_args& a) {
  // Tests the requested number, while pack_read makes its own test against the loaded one.
  if (slot_word(pack_stp, pack_slot_requested) != number(a)) pack_read(pack_stp, number(a));
  return 0;
}
// A read has ended by the time Stp_Read returns, so there is nothing left to abort.
u32 Stp_Abort(const syscall_args&) { return 0; }
u32 Stp_IsReadFinish(const syscall_args&) { return is_read_finish(pack_stp); }
u32 Stp_GetPtr_PsOverRay(const syscall_args&) { return stp_subfile_addr(0); }
u32 Stp_GetPtr_Spk(const syscall_args&) { return stp_subfile_addr(1); }
u32 Stp_GetPtr_Font(const syscall_args&) { return stp_subfile_addr(2); }
u32 Stp_GetPtr_PspOverRay(const syscall_args&) { return stp_subfile_addr(3); }
u32 Stp_GetSize_PspOverRay(const syscall_args&) { return stp_subfile_size(3); }

u32 Wxp_Read(const syscall_args& a) {
  // After wxp succeeds, w holds the pack kind (1 or 2), not the weapon number from a0.
  u32 w;
  if (wxp(a, w)) pack_read(w, a.i(1));
  return 0;
}
u32 Wxp_IsReadFinish(const syscall_args& a) {
  u32 w;
  // A bad weapon number gives 0, the same answer as a read that has not finished.
  return wxp(a, w) ? is_read_finish(w) : 0;
}
u32 Wxp_GetPtr_PsOverRay(const syscall_args& a) {
  u32 w;
  return wxp(a, w) ? pack_subfile_addr(w, 0) : 0;
}
u32 Wxp_GetPtr_Font(const syscall_args& a) {
  u32 w;
  return wxp(a, w) ? pack_subfile_addr(w, 1) : 0;
}
u32 Wxp_GetPtr_PspOverRay(const syscall_args& a) {
  u32 w;
  return wxp(a, w) ? pack_subfile_addr(w, 2) : 0;
}
u32 Wxp_GetSize_PspOverRay(const syscall_args& a) {
  u32 w;
  return wxp(a, w) ? pack_subfile_size(w, 2) : 0;
}

u32 Tp_Read(const syscall_args& a) {
  pack_read(pack_tp, number(a));
  return 0;
}
u32 Tp_IsReadFinish(const syscall_args&) { return is_read_finish(pack_tp); }
u32 Tp_GetPtr_PsOverRay(const syscall_args&) { return tp_subfile_addr(0); }
u32 Tp_GetPtr_Spk(const syscall_args&) { return tp_subfile_addr(1); }
u32 Tp_GetPtr_Font(const syscall_args&) { return tp_subfile_addr(2); }
u32 Tp_GetPtr_PspOverRay(const syscall_args&) { return tp_subfile_addr(3); }
u32 Tp_GetSize_PspOverRay(const syscall_args&) { return tp_subfile_size(3); }

u32 Plp_Read(const syscall_args& a) {
  pack_read(pack_plp, number(a));
  return 0;
}
u32 Plp_IsReadFinish(const syscall_args&) { return is_read_finish(pack_plp); }
// The plp sub-files lie in another order than those of stp and tp: font 0, Spk 1, PspOverRay 2,
// Spk2 3.
u32 Plp_GetPtr_Spk(const syscall_args&) { return plp_subfile_addr(1); }
u32 Plp_GetPtr_Spk2(const syscall_args&) { return plp_subfile_addr(3); }
u32 Plp_GetPtr_Font(const syscall_args&) { return plp_subfile_addr(0); }
u32 Plp_GetPtr_PspOverRay(const syscall_args&) { return plp_subfile_addr(2); }
u32 Plp_GetSize_PspOverRay(const syscall_args&) { return plp_subfile_size(2); }

u32 Otp_Read(const syscall_args& a) {
  pack_read(pack_otp, number(a));
  return 0;
}
u32 Otp_IsReadFinish(const syscall_args&) { return is_read_finish(pack_otp); }
u32 Otp_GetPtr_Font(const syscall_args&) { return pack_subfile_addr(pack_otp, 0); }

u32 Backread_GetBGMPtr(const syscall_args&) { return game_addr(game::bgm_backread_buffer); }
u32 Backread_GetBGMSize(const syscall_args&) { return 0; }

}  // namespace pack_call
