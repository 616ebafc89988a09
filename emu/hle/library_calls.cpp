// String and memory functions on guest memory, the guest formatter, pad,
// vertical blank, font address and pointer-table calls.
//
// Every guest address and length is checked against its memory region;
// a call given a bad one does nothing and logs a "WARNING: " line.
#include "emu/hle/library_calls.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "emu/game/game_addresses.h"
#include "emu/game/pad_bits.h"
#include "emu/hle/syscall_args.h"
#include "klvr/log.h"

u32 frame_counter = 0;

namespace {

// The guest formatter: one argument per conversion from a2 on; the six
// argument registers a2, a3, t0 to t3 first, then the words the caller
// left at SP, SP + 4, ... (where the calling convention puts them).
// The formatted text goes into out, which may hold at most cap characters:
// a text that would grow past it ends the formatting at once (too_long),
// before the host buffer grows past the guest's own room.
enum class format_result { ok, bad_argument, too_long };

format_result guest_format(arg_check& chk, guest_addr format, size_t cap, std::string& out) {
  const char* f = chk.str(format);
  if (!f) return format_result::bad_argument;
  const u8* fmt = reinterpret_cast<const u8*>(f);
  const u32 flen = static_cast<u32>(std::strlen(f));
  auto room = [&](size_t n) { return n <= cap - out.size(); };
  u32 next = 2;
  auto next_arg = [&](u32& v) { return chk.word(next++, v); };
  for (u32 i = 0; i < flen; ++i) {
    const char c = static_cast<char>(fmt[i]);
    if (c != '%') {
      if (!room(1)) return format_result::too_long;
      out += c;
      continue;
    }
    if (++i >= flen) break;
    char flag = 0;
    if (fmt[i] == ' ' || fmt[i] == '0' || fmt[i] == '+') {
      flag = static_cast<char>(fmt[i]);
      if (++i >= flen) break;
    }
    u32 width = 0;
    while (i < flen && fmt[i] >= '0' && fmt[i] <= '9') {
      if (width < 1000) width = width * 10 + (fmt[i] - '0');
      ++i;
    }
    if (i >= flen) break;
    const char fill = flag == '0' ? '0' : ' ';
    const char conv = static_cast<char>(fmt[i]);
    // The sign (when there is one), the padding to the width and the
    // digits, or nothing when they do not fit.
    auto put_number = [&](char sign, const char* digits, size_t n, size_t counted) {
      const size_t pad = width > counted ? width - counted : 0;
      if (!room((sign ? 1 : 0) + pad + n)) return false;
      if (sign) out += sign;
      out.append(pad, fill);
      out.append(digits, n);
      return true;
    };
    u32 v;
    char digits[16];
    switch (conv) {
      case '%':
        if (!room(1)) return format_result::too_long;
        out += '%';
        break;
      case 'c':
        if (!next_arg(v)) return format_result::bad_argument;
        if (!room(1)) return format_result::too_long;
        out += static_cast<char>(v & 0xFF);
        break;
      case 'd':
      case 'u': {
        if (!next_arg(v)) return format_result::bad_argument;
        const bool neg = conv == 'd' && static_cast<i32>(v) < 0;
        const u32 mag = neg ? 0u - v : v;
        const size_t n = static_cast<size_t>(std::snprintf(digits, sizeof digits, "%u", mag));
        // The sign counts toward the width only with '+'.
        const char sign = flag == '+' ? (neg ? '-' : '+') : (neg ? '-' : 0);
        if (!put_number(sign, digits, n, flag == '+' ? n + 1 : n)) return format_result::too_long;
        break;
      }
      case 'x':
      case 'X': {
        if (!next_arg(v)) return format_result::bad_argument;
        const size_t n =
            static_cast<size_t>(std::snprintf(digits, sizeof digits, conv == 'x' ? "%x" : "%X", v));
        if (!put_number(0, digits, n, n)) return format_result::too_long;
        break;
      }
      case 's': {
        if (!next_arg(v)) return format_result::bad_argument;
        const char* str = chk.str(v);
        if (!str) return format_result::bad_argument;
        const size_t n = std::strlen(str);
        if (!room(n)) return format_result::too_long;
        out.append(str, n);
        break;
      }
      default: break;  // nothing written, no argument used
    }
  }
  return format_result::ok;
}

// Pad filter state: the bits of each pair last seen held alone.
u32 g_lr_alone = 0;
u32 g_ud_alone = 0;

u32 filter_pair(u32 pad, u32 pair, u32& alone) {
  const u32 bits = pad & pair;
  if (bits == pair) return pad & ~(alone ? alone : pair);
  alone = bits;
  return pad;
}

guest_addr vblank_word() { return game_addr(game::vblank_word); }

// Every word becomes (word & 0xFFFFF) + the edition's base.
void convert_table(u32 call, guest_addr table, u32 count) {
  arg_check chk(call);
  u8* p = chk(table, static_cast<u64>(count) * 4);
  if (!p) return;
  const u32 base = game_addr(game::address_table_base);
  for (u32 i = 0; i < count; ++i) klvr::store_le32(p + 4 * i, (klvr::load_le32(p + 4 * i) & 0xFFFFFu) + base);
}

}  // namespace

namespace library_call {

u32 abs(const syscall_args& a) { return a.i(0) < 0 ? 0u - a.v[0] : a.v[0]; }

u32 memcpy(const syscall_args& a) {
  const guest_addr d = a.v[0], s = a.v[1];
  const u32 n = a.v[2];
  arg_check chk(a.call);
  u8* dp = chk(d, n);
  const u8* sp = dp ? chk(s, n) : nullptr;
  if (!chk.ok()) return d;
  if (dp <= sp || sp + n <= dp) {
    std::memmove(dp, sp, n);  // no overlap, or one a forward copy reads before it writes
  } else {
    for (u32 i = 0; i < n; ++i) dp[i] = sp[i];  // forward byte copy over its own output
  }
  return d;
}

u32 memset(const syscall_args& a) {
  const guest_addr d = a.v[0];
  const u32 n = a.v[2];
  arg_check chk(a.call);
  if (u8* p = chk(d, n)) std::memset(p, static_cast<int>(a.v[1] & 0xFF), n);
  return d;
}

u32 sprintf(const syscall_args& a) {
  // The text may take the destination's room, the bytes from a0 to the end
  // of its memory region, with its terminator: formatting stops there.
  const u32 room = guest_room(a.v[0]);
  arg_check chk(a.call);
  if (room == 0) {
    chk(a.v[0], 1);  // logs the bad destination
    return 0xFFFFFFFFu;
  }
  std::string out;
  switch (guest_format(chk, a.v[1], room - 1, out)) {
    case format_result::ok: break;
    case format_result::bad_argument: return 0xFFFFFFFFu;
    case format_result::too_long:
      log_warning_once(
          "sprintf (system call %u): the text does not fit the %u bytes from guest address "
          "%08X to the end of its memory (pc %08X); call ignored",
          a.call, room, a.v[0], mips_cpu.pc);
      return 0xFFFFFFFFu;
  }
  // The text and its terminator written count beside what was read.
  u8* p = guest_ptr(a.v[0]);
  std::memcpy(p, out.data(), out.size());
  p[out.size()] = 0;
  charge_bytes(out.size() + 1);
  return static_cast<u32>(out.size());
}

u32 strcat(const syscall_args& a) {
  const guest_addr d = a.v[0];
  arg_check chk(a.call);
  const char* dp = chk.str(d);
  const char* sp = dp ? chk.str(a.v[1]) : nullptr;
  if (!chk.ok()) return d;
  const u32 dl = static_cast<u32>(std::strlen(dp)), sl = static_cast<u32>(std::strlen(sp));
  if (u8* end = chk(d + dl, static_cast<u64>(sl) + 1)) std::memmove(end, sp, sl + 1);
  return d;
}

u32 strcmp(const syscall_args& a) {
  arg_check chk(a.call);
  const char* l = chk.str(a.v[0]);
  const char* r = l ? chk.str(a.v[1]) : nullptr;
  if (!chk.ok()) return 0xFFFFFFFFu;  // -1, never "equal"
  const u8* x = reinterpret_cast<const u8*>(l);
  const u8* y = reinterpret_cast<const u8*>(r);
  const size_t xl = std::strlen(l), yl = std::strlen(r);
  const size_t n = (xl < yl ? xl : yl) + 1;  // the shorter string's NUL decides
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return static_cast<u32>(static_cast<i32>(x[i]) - static_cast<i32>(y[i]));
  return 0;
}

u32 strcpy(const syscall_args& a) {
  const guest_addr d = a.v[0];
  arg_check chk(a.call);
  const char* sp = chk.str(a.v[1]);
  if (!sp) return d;
  const u32 sl = static_cast<u32>(std::strlen(sp));
  if (u8* dp = chk(d, static_cast<u64>(sl) + 1)) std::memmove(dp, sp, sl + 1);
  return d;
}

u32 strlen(const syscall_args& a) {
  arg_check chk(a.call);
  const char* p = chk.str(a.v[0]);
  return p ? static_cast<u32>(std::strlen(p)) : 0;
}

u32 strlwr(const syscall_args& a) {
  arg_check chk(a.call);
  if (const char* p = chk.str(a.v[0])) {
    u8* w = guest_ptr(a.v[0]);
    const size_t n = std::strlen(p);
    // Every byte stored back, lowered or not, so that the loop runs at the
    // speed of a copy; the bytes written count beside the bytes looked
    // through.
    for (size_t i = 0; i < n; ++i) {
      const u8 ch = w[i];
      w[i] = static_cast<u8>(static_cast<u32>(ch - 'A') < 26u ? ch + ('a' - 'A') : ch);
    }
    charge_bytes(n);
  }
  return a.v[0];
}

u32 psp_inkey(const syscall_args&) { return read_pad_filtered(); }
u32 returns_0(const syscall_args&) { return 0; }
u32 returns_2(const syscall_args&) { return 2; }

u32 GsInitVcount(const syscall_args&) {
  guest_write32(vblank_word(), 0);
  return 0;
}

u32 GsClearVcount(const syscall_args&) {
  guest_write32(vblank_word(), frame_counter);
  return 0;
}

u32 GsGetVcount(const syscall_args&) { return (frame_counter - guest_read32(vblank_word())) * 256 + 256; }

u32 Krom2RawAdd(const syscall_args& a) { return ::Krom2RawAdd(a.v[0]); }

u32 ConvAddressTablePS(const syscall_args& a) {
  if (a.i(1) > 0) convert_table(a.call, a.v[0], a.v[1]);
  return 0;
}

u32 EnemySetTablesAddressConv(const syscall_args& a) {
  for (edition_addr at : {game::enemy_table_pointer_0, game::enemy_table_pointer_1}) {
    const guest_addr table = guest_read32(game_addr(at));
    if (table) convert_table(a.call, table, 53);  // 0: not set up yet
  }
  return 0;
}

}  // namespace library_call

u32 read_pad_filtered() {
  u32 pad = get_pad_state();
  pad = filter_pair(pad, pad_left | pad_right, g_lr_alone);
  pad = filter_pair(pad, pad_up | pad_down, g_ud_alone);
  return pad;
}

u32 Krom2RawAdd(u32 code) {
  const u32 c = code & 0xFFFF;
  const u32 hi = c >> 8, lo = c & 0xFF;
  u32 base;
  if (c >= 0x8140 && c <= 0x84BE)
    base = game_addr(game::font_glyphs_8140);
  else if (c >= 0x8540 && c <= 0x8796)
    base = game_addr(game::font_glyphs_8540);
  else if (c >= 0x889F && c <= 0x9872)
    base = game_addr(game::font_glyphs_889f);
  else
    return 0xFFFFFFFFu;

  struct run {
    u8 hi, lo_first, lo_last;
    u16 first_index;
  };
  static constexpr run k_runs[] = {
      {0x81, 0x40, 0x7E, 0},   {0x81, 0x80, 0xAC, 63},  {0x81, 0xB8, 0xBF, 108}, {0x81, 0xC8, 0xCE, 116},
      {0x81, 0xDA, 0xE8, 123}, {0x81, 0xF0, 0xF7, 138}, {0x81, 0xFC, 0xFC, 146}, {0x82, 0x4F, 0x58, 147},
      {0x82, 0x60, 0x79, 157}, {0x82, 0x81, 0x9A, 183}, {0x82, 0x9F, 0xF1, 209}, {0x83, 0x40, 0x7E, 292},
      {0x83, 0x80, 0x96, 355}, {0x83, 0x9F, 0xB6, 378}, {0x83, 0xBF, 0xD6, 402}, {0x84, 0x40, 0x60, 426},
      {0x84, 0x70, 0x7E, 459}, {0x84, 0x80, 0x91, 474}, {0x84, 0x9F, 0xBE, 492}, {0x87, 0x40, 0x5A, 160},
      {0x87, 0x5C, 0x62, 187}, {0x87, 0x64, 0x96, 194},
  };
  for (const run& r : k_runs)
    if (hi == r.hi && lo >= r.lo_first && lo <= r.lo_last)
      return base + 30 * (r.first_index + (lo - r.lo_first));
  if (hi == 0x85 || hi == 0x86) return base + 30 * (c - 0x8540);
  if (hi >= 0x89 && hi <= 0x98 && lo >= 0x40 && lo <= 0x9E && lo != 0x7F) {
    // The run skips 0x7F, so the codes after it are one glyph lower;
    // 0x899E is then the glyph before 0x899F.
    u32 index = (lo - 0x40) - (lo >= 0x80 ? 1 : 0) + 94 * (2 * (hi - 0x89) + 1);
    return base + 30 * index;
  }
  if (hi >= 0x88 && hi <= 0x97 && lo >= 0x9F && lo <= 0xFC)
    return base + 30 * ((lo - 0x9F) + 94 * 2 * (hi - 0x88));
  return base;  // inside the range but no glyph
}
