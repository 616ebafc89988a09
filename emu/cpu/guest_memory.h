#pragma once
// Guest address space: 10 MB of RAM at 0x08900000 and 16 KB of scratchpad at
// 0x00010000, held in one host block (scratchpad first, then RAM).
//
// guest_ptr() is the one way native code turns a guest address into a host
// pointer. Every address and length that comes from the guest program or
// from a file is checked first with guest_span() / guest_range_ok(); a
// check that fails makes the caller do nothing and report failure.
#include <cstring>

#include "klvr/le.h"
#include "klvr/types.h"

using guest_addr = u32;

inline constexpr guest_addr guest_ram_start = 0x08900000u;
inline constexpr u32 guest_ram_size = 0xA00000u;
inline constexpr guest_addr guest_ram_end = guest_ram_start + guest_ram_size;  // 0x09300000
inline constexpr guest_addr guest_scratchpad_start = 0x00010000u;
inline constexpr u32 guest_scratchpad_size = 0x4000u;
inline constexpr guest_addr guest_scratchpad_end = guest_scratchpad_start + guest_scratchpad_size;
inline constexpr u32 guest_ram_slack = 16;
inline constexpr u32 guest_block_size = guest_scratchpad_size + guest_ram_size;  // 0xA04000

// Host base pointers: [0] RAM buffer - 0x08900000, [1] scratchpad - 0x10000.
// Kept as integers so that the subtraction never forms an out-of-object
// pointer.
extern uintptr_t guest_bases[2];

// Edition flag: 1 for the Japanese binaries and memory layout, 0 otherwise.
extern u8 is_jp_edition;

template <typename T>
constexpr T by_edition(T jp, T other) {
  return is_jp_edition ? jp : other;
}

// A value of each edition, for tables of per-edition addresses and values.
// Rows name the members, {.jp = ..., .other = ...} ({} for none in
// either): the compiler refuses the names in the other order, so a row
// cannot swap them unseen.
template <typename T>
struct edition_pair {
  T jp;
  T other;
};
using edition_addr = edition_pair<guest_addr>;

// The pair's value in the edition in use.
template <typename T>
constexpr T by_edition(const edition_pair<T>& p) {
  return by_edition(p.jp, p.other);
}

// The console's video memory lies in guest RAM, at an address of each
// edition. The CPU reset sets guest_vram_reset_bytes from there to zero:
// video memory and the game's own data that follows it.
inline constexpr edition_addr guest_vram{.jp = 0x08B3DCC0u, .other = 0x08B42080u};
inline constexpr u32 guest_vram_reset_bytes = 0x132000u;

// The static block behind both regions (scratchpad then RAM), with a guard
// word after the end of RAM that the interpreter recognises.
u8* guest_static_scratchpad();
u8* guest_static_ram();

// Unchecked translation, exactly the console rule: addresses below RAM use
// the scratchpad base. Only for addresses already checked.
inline u8* guest_ptr(guest_addr a) { return reinterpret_cast<u8*>(guest_bases[a < guest_ram_start] + a); }

// True when [a, a + len) lies wholly inside RAM or wholly inside the
// scratchpad. Address 0 is never valid; len 0 is valid at any valid address.
inline bool guest_range_ok(guest_addr a, u32 len) {
  u32 r = a - guest_ram_start;
  if (r < guest_ram_size) return len <= guest_ram_size - r;
  u32 s = a - guest_scratchpad_start;
  if (s < guest_scratchpad_size) return len <= guest_scratchpad_size - s;
  return false;
}

// True when a is word-aligned and [a, a + len) lies wholly inside RAM,
// where guest code lives (hook words, system-call words, stubs).
inline bool guest_ram_words_ok(guest_addr a, u32 len) {
  return (a & 3) == 0 && a >= guest_ram_start && guest_range_ok(a, len);
}

// Checked translation: the host pointer of [a, a + len), or nullptr.
inline u8* guest_span(guest_addr a, u32 len) { return guest_range_ok(a, len) ? guest_ptr(a) : nullptr; }

// Bytes from a to the end of its region (0 when a is in neither).
inline u32 guest_room(guest_addr a) {
  u32 r = a - guest_ram_start;
  if (r < guest_ram_size) return guest_ram_size - r;
  u32 s = a - guest_scratchpad_start;
  if (s < guest_scratchpad_size) return guest_scratchpad_size - s;
  return 0;
}

// Checked little-endian accessors for native code. Reads of a bad address
// give 0 and return false through ok when given.
inline u32 guest_read32(guest_addr a, bool* ok = nullptr) {
  u8* p = guest_span(a, 4);
  if (ok) *ok = p != nullptr;
  return p ? klvr::load_le32(p) : 0;
}
inline u16 guest_read16(guest_addr a, bool* ok = nullptr) {
  u8* p = guest_span(a, 2);
  if (ok) *ok = p != nullptr;
  return p ? klvr::load_le16(p) : 0;
}
inline u8 guest_read8(guest_addr a, bool* ok = nullptr) {
  u8* p = guest_span(a, 1);
  if (ok) *ok = p != nullptr;
  return p ? *p : 0;
}
inline bool guest_write32(guest_addr a, u32 v) {
  u8* p = guest_span(a, 4);
  if (p) klvr::store_le32(p, v);
  return p != nullptr;
}
inline bool guest_write16(guest_addr a, u16 v) {
  u8* p = guest_span(a, 2);
  if (p) klvr::store_le16(p, v);
  return p != nullptr;
}
inline bool guest_write8(guest_addr a, u8 v) {
  u8* p = guest_span(a, 1);
  if (p) *p = v;
  return p != nullptr;
}

// Bounded string length of a guest string: the count of bytes before the
// terminating 0, or -1 when no 0 lies inside the string's region.
inline i32 guest_strlen(guest_addr a) {
  u32 room = guest_room(a);
  if (room == 0) return -1;
  const u8* p = guest_ptr(a);
  const void* z = std::memchr(p, 0, room);
  return z ? static_cast<i32>(static_cast<const u8*>(z) - p) : -1;
}

// Start and end (one past) of the whole host block.
u8* guest_mem_begin();
u8* guest_mem_end();
int guest_mem_contains(const void* p);
