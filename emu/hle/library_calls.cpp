// String and memory functions on guest memory, the guest formatter, pad,
// vertical blank, font address and pointer-table calls.
//
// Every guest address and length is checked against its memory region;
// a call given a bad one does nothing and logs a "WARNING: " line.
#include "emu/hle/library_calls.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "emu/cpu/mips_cpu.h"

u32 frame_counter = 0;

namespace {

u32 reg(u32 i) { return mips_cpu.gpr[i]; }
void set_v0(u32 v) { mips_cpu.gpr[MIPS_V0] = v; }

void bad(const char* call, const char* what, guest_addr a) {
  std::printf("WARNING: %s: %s at guest address %08X (pc %08X); call ignored\n", call, what, a,
              mips_cpu.pc);
}

// A guest string: its host bytes and length, or false when no NUL ends it
// inside its region.
bool guest_string(const char* call, guest_addr a, const u8*& p, u32& len) {
  i32 n = guest_strlen(a);
  if (n < 0) {
    bad(call, "string outside guest memory or without its end", a);
    return false;
  }
  p = guest_ptr(a);
  len = static_cast<u32>(n);
  return true;
}

u8* guest_dest(const char* call, guest_addr a, u32 len) {
  u8* p = guest_span(a, len);
  if (!p) bad(call, "destination leaves guest memory", a);
  return p;
}

// The guest formatter: one argument per conversion from a2 on; the six
// argument registers a2, a3, t0 to t3 first, then the words the caller
// left at SP, SP + 4, ... (where the calling convention puts them).
bool guest_format(std::string& out) {
  const u8* fmt;
  u32 flen;
  if (!guest_string("sprintf", reg(MIPS_A1), fmt, flen)) return false;
  u32 next = 0;
  auto arg = [&](u32& v) {
    u32 i = next++;
    if (i < 6) {
      v = reg(MIPS_A2 + i);
      return true;
    }
    guest_addr a = reg(MIPS_SP) + 4 * (i - 6);
    bool ok;
    v = guest_read32(a, &ok);
    if (!ok) bad("sprintf", "argument outside guest memory", a);
    return ok;
  };
  for (u32 i = 0; i < flen; ++i) {
    const char c = static_cast<char>(fmt[i]);
    if (c != '%') {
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
    auto pad_to = [&](size_t digits) {
      if (width > digits) out.append(width - digits, fill);
    };
    u32 v;
    char digits[16];
    switch (conv) {
      case '%': out += '%'; break;
      case 'c':
        if (!arg(v)) return false;
        out += static_cast<char>(v & 0xFF);
        break;
      case 'd':
      case 'u': {
        if (!arg(v)) return false;
        const bool neg = conv == 'd' && static_cast<i32>(v) < 0;
        const u32 mag = neg ? 0u - v : v;
        int n = std::snprintf(digits, sizeof digits, "%u", mag);
        size_t counted = static_cast<size_t>(n);
        if (flag == '+') {
          out += neg ? '-' : '+';
          ++counted;  // the sign counts toward the width only with '+'
        } else if (neg) {
          out += '-';
        }
        pad_to(counted);
        out.append(digits, static_cast<size_t>(n));
        break;
      }
      case 'x':
      case 'X': {
        if (!arg(v)) return false;
        int n = std::snprintf(digits, sizeof digits, conv == 'x' ? "%x" : "%X", v);
        pad_to(static_cast<size_t>(n));
        out.append(digits, static_cast<size_t>(n));
        break;
      }
      case 's': {
        if (!arg(v)) return false;
        const u8* s;
        u32 slen;
        if (!guest_string("sprintf", v, s, slen)) return false;
        out.append(reinterpret_cast<const char*>(s), slen);
        break;
      }
      default: break;  // nothing written, no argument used
    }
  }
  return true;
}

void call_sprintf() {
  std::string out;
  const guest_addr dst = reg(MIPS_A0);
  if (!guest_format(out)) {
    set_v0(0xFFFFFFFFu);
    return;
  }
  u8* p = guest_dest("sprintf", dst, static_cast<u32>(out.size()) + 1);
  if (!p) {
    set_v0(0xFFFFFFFFu);
    return;
  }
  std::memcpy(p, out.data(), out.size());
  p[out.size()] = 0;
  set_v0(static_cast<u32>(out.size()));
}

void call_memcpy() {
  const guest_addr d = reg(MIPS_A0), s = reg(MIPS_A1);
  const u32 n = reg(MIPS_A2);
  set_v0(d);
  u8* dp = guest_dest("memcpy", d, n);
  if (!dp) return;
  const u8* sp = guest_span(s, n);
  if (!sp) return bad("memcpy", "source leaves guest memory", s);
  if (dp <= sp || sp + n <= dp) {
    std::memmove(dp, sp, n);  // no overlap, or one a forward copy reads before it writes
  } else {
    for (u32 i = 0; i < n; ++i) dp[i] = sp[i];  // forward byte copy over its own output
  }
}

void call_memset() {
  const guest_addr d = reg(MIPS_A0);
  const u32 n = reg(MIPS_A2);
  set_v0(d);
  if (u8* p = guest_dest("memset", d, n)) std::memset(p, static_cast<int>(reg(MIPS_A1) & 0xFF), n);
}

void call_strcat() {
  const guest_addr d = reg(MIPS_A0);
  set_v0(d);
  const u8 *dp, *sp;
  u32 dl, sl;
  if (!guest_string("strcat", d, dp, dl) || !guest_string("strcat", reg(MIPS_A1), sp, sl)) return;
  if (guest_room(d) - dl < sl + 1) return bad("strcat", "result leaves guest memory", d);
  std::memmove(guest_ptr(d) + dl, sp, sl + 1);
}

void call_strcpy() {
  const guest_addr d = reg(MIPS_A0);
  set_v0(d);
  const u8* sp;
  u32 sl;
  if (!guest_string("strcpy", reg(MIPS_A1), sp, sl)) return;
  if (u8* dp = guest_dest("strcpy", d, sl + 1)) std::memmove(dp, sp, sl + 1);
}

void call_strcmp() {
  const u8 *a, *b;
  u32 al, bl;
  if (!guest_string("strcmp", reg(MIPS_A0), a, al) || !guest_string("strcmp", reg(MIPS_A1), b, bl)) {
    set_v0(0);
    return;
  }
  const u32 n = (al < bl ? al : bl) + 1;  // the shorter string's NUL decides
  for (u32 i = 0; i < n; ++i) {
    if (a[i] != b[i]) {
      set_v0(static_cast<u32>(static_cast<i32>(a[i]) - static_cast<i32>(b[i])));
      return;
    }
  }
  set_v0(0);
}

void call_strlen() {
  const u8* p;
  u32 n;
  set_v0(guest_string("strlen", reg(MIPS_A0), p, n) ? n : 0);
}

void call_strlwr() {
  const guest_addr a = reg(MIPS_A0);
  set_v0(a);
  const u8* p;
  u32 n;
  if (!guest_string("strlwr", a, p, n)) return;
  u8* w = guest_ptr(a);
  for (u32 i = 0; i < n; ++i)
    if (w[i] >= 'A' && w[i] <= 'Z') w[i] = static_cast<u8>(w[i] + ('a' - 'A'));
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

guest_addr vblank_word() { return by_edition<guest_addr>(0x08C5F764u, 0x08C63B24u); }

// Every word becomes (word & 0xFFFFF) + the edition's base.
void convert_table(const char* call, guest_addr table, u32 count) {
  if (static_cast<u64>(count) * 4 > guest_room(table))
    return bad(call, "table leaves guest memory", table);
  const u32 base = by_edition(0x08CA9880u, 0x08CADC40u);
  u8* p = guest_ptr(table);
  for (u32 i = 0; i < count; ++i)
    klvr::store_le32(p + 4 * i, (klvr::load_le32(p + 4 * i) & 0xFFFFFu) + base);
}

void call_enemy_tables() {
  const guest_addr at[2] = {by_edition(0x08C67878u, 0x08C6BC38u), by_edition(0x08C67874u, 0x08C6BC34u)};
  for (guest_addr a : at) {
    const guest_addr table = guest_read32(a);
    if (table) convert_table("EnemySetTablesAddressConv", table, 53);  // 0: not set up yet
  }
}

}  // namespace

u32 read_pad_filtered() {
  u32 pad = get_pad_state();
  pad = filter_pair(pad, 0xA0u, g_lr_alone);  // Left 0x80, Right 0x20
  pad = filter_pair(pad, 0x50u, g_ud_alone);  // Up 0x10, Down 0x40
  return pad;
}

u32 Krom2RawAdd(u32 code) {
  const u32 c = code & 0xFFFF;
  const u32 hi = c >> 8, lo = c & 0xFF;
  u32 base;
  if (c >= 0x8140 && c <= 0x84BE) base = by_edition(0x089406D4u, 0x089467C4u);
  else if (c >= 0x8540 && c <= 0x8796) base = by_edition(0x08959FB4u, 0x089600A4u);
  else if (c >= 0x889F && c <= 0x9872) base = by_edition(0x0894443Cu, 0x0894A52Cu);
  else return 0xFFFFFFFFu;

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

bool small_library_call(u32 n) {
  switch (n) {
    case 1:
    case 2: {  // abs, labs
      const u32 v = reg(MIPS_A0);
      set_v0(static_cast<i32>(v) < 0 ? 0u - v : v);
      return true;
    }
    case 3: call_memcpy(); return true;
    case 4: call_memset(); return true;
    case 5: call_sprintf(); return true;
    case 6: call_strcat(); return true;
    case 7: call_strcmp(); return true;
    case 8: call_strcpy(); return true;
    case 9: call_strlen(); return true;
    case 10: call_strlwr(); return true;
    case 26:
    case 27: set_v0(read_pad_filtered()); return true;  // psp_inkey, psp_inkey_ex
    case 69: case 72: case 80: case 85: case 87: set_v0(0); return true;
    case 92: case 93: set_v0(2); return true;  // CdControl, CdSync
    case 70: case 71: case 73: case 74: case 75: case 76: case 77: case 78: case 79:
    case 81: case 82: case 83: case 84: case 86: case 88: case 94:
      return true;  // no effect
    case 89: guest_write32(vblank_word(), 0); return true;              // GsInitVcount
    case 90: guest_write32(vblank_word(), frame_counter); return true;  // GsClearVcount
    case 91: set_v0((frame_counter - guest_read32(vblank_word())) * 256 + 256); return true;
    case 98: set_v0(Krom2RawAdd(reg(MIPS_A0))); return true;
    case 164: {  // ConvAddressTablePS
      const i32 count = static_cast<i32>(reg(MIPS_A1));
      if (count > 0) convert_table("ConvAddressTablePS", reg(MIPS_A0), static_cast<u32>(count));
      return true;
    }
    case 165: call_enemy_tables(); return true;
    default: return false;
  }
}
