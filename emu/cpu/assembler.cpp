// One-line MIPS assembler: MIPS32 with the console CPU's additions.
//
// Syntax: a mnemonic, then its operands separated by commas, spaces or tabs.
// Registers are "r0".."r31" or their ABI names, float registers "f0".."f31"
// (any case). Numbers are decimal, or hexadecimal after "$", with an
// optional sign in front ("-$10" is -16). Branch and jump targets are
// absolute addresses. A line whose operand is out of range is refused.
#include "emu/cpu/assembler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace {

// Operand kinds. A format packs up to five of them in 5-bit fields from the
// low bits, ended by op_end.
enum operand_kind : u32 {
  op_rd = 0,       // general register, bits 11-15
  op_rt = 1,       // general register, bits 16-20
  op_rs = 2,       // general register, bits 21-25
  op_fd = 3,       // float register, bits 6-10
  op_fs = 4,       // float register, bits 11-15
  op_ft = 5,       // float register, bits 16-20
  op_mem = 6,      // offset "(" register ")": offset in bits 0-15, register in rs
  op_shift = 7,    // 0 to 31, bits 6-10
  op_simm = 8,     // -32768 to 32767, bits 0-15
  op_uimm = 9,     // up to 0xFFFF (a small negative number gives its low 16 bits)
  op_code = 10,    // below 0x100000, bits 6-25
  op_jump = 11,    // absolute target in the 256 MB region of the address
  op_branch = 12,  // absolute target within a signed 16-bit word offset
  op_ins = 13,     // position, size: position in bits 6-10, position + size - 1 in 11-15
  op_ext = 14,     // position, size: position in bits 6-10, size - 1 in 11-15
  op_rd_rt = 15,   // general register written to both rd and rt (clz, clo)
  op_word = 16,    // the whole word
  op_end = 17,
};

constexpr u32 fmt(std::initializer_list<u32> kinds) {
  u32 f = 0;
  u32 shift = 0;
  for (u32 k : kinds) {
    f |= k << shift;
    shift += 5;
  }
  return f | (op_end << shift);
}

struct mnemonic {
  std::string_view name;
  u32 word;    // template with every operand field zero
  u32 format;  // packed operand kinds
};

constexpr u32 special(u32 funct) { return funct; }
constexpr u32 regimm(u32 rt) { return (1u << 26) | (rt << 16); }
constexpr u32 primary(u32 op) { return op << 26; }
constexpr u32 special2(u32 funct) { return (28u << 26) | funct; }
constexpr u32 special3(u32 funct) { return (31u << 26) | funct; }
constexpr u32 bshfl(u32 sa) { return special3(0x20) | (sa << 6); }

// Entries of one mnemonic are tried in the order they appear here.
constexpr mnemonic mnemonic_source[] = {
    // three registers rd, rs, rt
    {"add", special(0x20), fmt({op_rd, op_rs, op_rt})},
    {"addu", special(0x21), fmt({op_rd, op_rs, op_rt})},
    {"and", special(0x24), fmt({op_rd, op_rs, op_rt})},
    {"max", special(0x2C), fmt({op_rd, op_rs, op_rt})},
    {"min", special(0x2D), fmt({op_rd, op_rs, op_rt})},
    {"movn", special(0x0B), fmt({op_rd, op_rs, op_rt})},
    {"movz", special(0x0A), fmt({op_rd, op_rs, op_rt})},
    {"nor", special(0x27), fmt({op_rd, op_rs, op_rt})},
    {"or", special(0x25), fmt({op_rd, op_rs, op_rt})},
    {"slt", special(0x2A), fmt({op_rd, op_rs, op_rt})},
    {"sltu", special(0x2B), fmt({op_rd, op_rs, op_rt})},
    {"sub", special(0x22), fmt({op_rd, op_rs, op_rt})},
    {"subu", special(0x23), fmt({op_rd, op_rs, op_rt})},
    {"xor", special(0x26), fmt({op_rd, op_rs, op_rt})},
    // shifts by a register: rd, rt, rs
    {"sllv", special(0x04), fmt({op_rd, op_rt, op_rs})},
    {"srav", special(0x07), fmt({op_rd, op_rt, op_rs})},
    {"srlv", special(0x06), fmt({op_rd, op_rt, op_rs})},
    {"rotrv", special(0x06) | (1u << 6), fmt({op_rd, op_rt, op_rs})},
    // shifts by a constant: rd, rt, amount
    {"sll", special(0x00), fmt({op_rd, op_rt, op_shift})},
    {"sra", special(0x03), fmt({op_rd, op_rt, op_shift})},
    {"srl", special(0x02), fmt({op_rd, op_rt, op_shift})},
    {"rotr", special(0x02) | (1u << 21), fmt({op_rd, op_rt, op_shift})},
    // rd, rt
    {"seb", bshfl(16), fmt({op_rd, op_rt})},
    {"seh", bshfl(24), fmt({op_rd, op_rt})},
    {"wsbh", bshfl(2), fmt({op_rd, op_rt})},
    {"wsbw", bshfl(3), fmt({op_rd, op_rt})},
    {"bitrev", bshfl(20), fmt({op_rd, op_rt})},
    // rd, rs
    {"clo", special2(0x21), fmt({op_rd_rt, op_rs})},
    {"clz", special2(0x20), fmt({op_rd_rt, op_rs})},
    // rs, rt
    {"div", special(0x1A), fmt({op_rs, op_rt})},
    {"divu", special(0x1B), fmt({op_rs, op_rt})},
    {"mult", special(0x18), fmt({op_rs, op_rt})},
    {"multu", special(0x19), fmt({op_rs, op_rt})},
    {"madd", special2(0x00), fmt({op_rs, op_rt})},
    {"maddu", special2(0x01), fmt({op_rs, op_rt})},
    {"msub", special2(0x04), fmt({op_rs, op_rt})},
    {"msubu", special2(0x05), fmt({op_rs, op_rt})},
    {"teq", special(0x34), fmt({op_rs, op_rt})},
    {"tge", special(0x30), fmt({op_rs, op_rt})},
    {"tgeu", special(0x31), fmt({op_rs, op_rt})},
    {"tlt", special(0x32), fmt({op_rs, op_rt})},
    {"tltu", special(0x33), fmt({op_rs, op_rt})},
    {"tne", special(0x36), fmt({op_rs, op_rt})},
    // immediates
    {"addi", primary(8), fmt({op_rt, op_rs, op_simm})},
    {"addiu", primary(9), fmt({op_rt, op_rs, op_simm})},
    {"slti", primary(10), fmt({op_rt, op_rs, op_simm})},
    {"sltiu", primary(11), fmt({op_rt, op_rs, op_simm})},
    {"andi", primary(12), fmt({op_rt, op_rs, op_uimm})},
    {"ori", primary(13), fmt({op_rt, op_rs, op_uimm})},
    {"xori", primary(14), fmt({op_rt, op_rs, op_uimm})},
    {"lui", primary(15), fmt({op_rt, op_uimm})},
    // loads and stores
    {"lb", primary(32), fmt({op_rt, op_mem})},
    {"lbu", primary(36), fmt({op_rt, op_mem})},
    {"lh", primary(33), fmt({op_rt, op_mem})},
    {"lhu", primary(37), fmt({op_rt, op_mem})},
    {"lw", primary(35), fmt({op_rt, op_mem})},
    {"lwl", primary(34), fmt({op_rt, op_mem})},
    {"lwr", primary(38), fmt({op_rt, op_mem})},
    {"ll", primary(48), fmt({op_rt, op_mem})},
    {"sb", primary(40), fmt({op_rt, op_mem})},
    {"sh", primary(41), fmt({op_rt, op_mem})},
    {"sw", primary(43), fmt({op_rt, op_mem})},
    {"swl", primary(42), fmt({op_rt, op_mem})},
    {"swr", primary(46), fmt({op_rt, op_mem})},
    {"sc", primary(56), fmt({op_rt, op_mem})},
    {"lwc1", primary(49), fmt({op_ft, op_mem})},
    {"swc1", primary(57), fmt({op_ft, op_mem})},
    {"synci", regimm(31), fmt({op_mem})},
    {"cache", primary(47), fmt({op_mem})},
    // branches
    {"beq", primary(4), fmt({op_rs, op_rt, op_branch})},
    {"bne", primary(5), fmt({op_rs, op_rt, op_branch})},
    {"beql", primary(20), fmt({op_rs, op_rt, op_branch})},
    {"bnel", primary(21), fmt({op_rs, op_rt, op_branch})},
    {"bgez", regimm(1), fmt({op_rs, op_branch})},
    {"bgezl", regimm(3), fmt({op_rs, op_branch})},
    {"bgtz", primary(7), fmt({op_rs, op_branch})},
    {"bgtzl", primary(23), fmt({op_rs, op_branch})},
    {"blez", primary(6), fmt({op_rs, op_branch})},
    {"blezl", primary(22), fmt({op_rs, op_branch})},
    {"bltz", regimm(0), fmt({op_rs, op_branch})},
    {"bltzl", regimm(2), fmt({op_rs, op_branch})},
    {"bgezal", regimm(17), fmt({op_rs, op_branch})},
    {"bgezall", regimm(19), fmt({op_rs, op_branch})},
    {"bltzal", regimm(16), fmt({op_rs, op_branch})},
    {"bltzall", regimm(18), fmt({op_rs, op_branch})},
    {"bal", regimm(17), fmt({op_branch})},
    // jumps
    {"j", primary(2), fmt({op_jump})},
    {"jal", primary(3), fmt({op_jump})},
    {"jr", special(0x08), fmt({op_rs})},
    {"jalr", special(0x09) | (31u << 11), fmt({op_rs})},
    {"jalr", special(0x09), fmt({op_rd, op_rs})},
    {"mthi", special(0x11), fmt({op_rs})},
    {"mtlo", special(0x13), fmt({op_rs})},
    {"mfhi", special(0x10), fmt({op_rd})},
    {"mflo", special(0x12), fmt({op_rd})},
    // bit fields
    {"ext", special3(0x00), fmt({op_rt, op_rs, op_ext})},
    {"ins", special3(0x04), fmt({op_rt, op_rs, op_ins})},
    // no operand, codes, words
    {"noop", 0x00000000u, fmt({})},
    {"sync", special(0x0F), fmt({})},
    {"halt", 0x70000000u, fmt({})},
    {"mfic", 0xFFFFFFFFu, fmt({})},
    {"mtic", 0xFFFFFFFFu, fmt({})},
    {"break", special(0x0D), fmt({})},
    {"break", special(0x0D), fmt({op_code})},
    {"syscall", special(0x0C), fmt({})},
    {"syscall", special(0x0C), fmt({op_code})},
    {".word", 0x00000000u, fmt({op_word})},
};

constexpr size_t mnemonic_count = std::size(mnemonic_source);
constexpr size_t max_mnemonic = 7;

// Every mnemonic, grouped by length (the group of length n is
// [start[n], start[n + 1])), each group sorted by name; entries of one name
// keep their source order.
struct mnemonic_table {
  std::array<mnemonic, mnemonic_count> entries{};
  std::array<u16, max_mnemonic + 2> start{};
};

constexpr bool mnemonic_before(const mnemonic& a, const mnemonic& b) {
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

constexpr mnemonic_table build_mnemonic_table() {
  mnemonic_table t;
  for (size_t i = 0; i < mnemonic_count; ++i) t.entries[i] = mnemonic_source[i];
  // Insertion sort: stable, so a name's entries stay in source order.
  for (size_t i = 1; i < mnemonic_count; ++i) {
    mnemonic m = t.entries[i];
    size_t j = i;
    for (; j > 0 && mnemonic_before(m, t.entries[j - 1]); --j) t.entries[j] = t.entries[j - 1];
    t.entries[j] = m;
  }
  size_t k = 0;
  for (size_t len = 0; len <= max_mnemonic + 1; ++len) {
    while (k < mnemonic_count && t.entries[k].name.size() < len) ++k;
    t.start[len] = static_cast<u16>(k);
  }
  return t;
}

constexpr mnemonic_table mnemonics = build_mnemonic_table();

constexpr bool mnemonic_lengths_ok() {
  for (const mnemonic& m : mnemonic_source)
    if (m.name.empty() || m.name.size() > max_mnemonic) return false;
  return true;
}
static_assert(mnemonic_lengths_ok());

// Register names, sorted for binary search.
struct reg_name {
  char name[5];
  u8 number;
  constexpr std::string_view view() const { return std::string_view(name); }
};

template <size_t N>
constexpr std::array<reg_name, N> sorted_regs(std::array<reg_name, N> a) {
  std::sort(a.begin(), a.end(), [](const reg_name& x, const reg_name& y) { return x.view() < y.view(); });
  return a;
}

template <size_t N>
constexpr void numbered(std::array<reg_name, N>& a, size_t at, char prefix) {
  for (u8 i = 0; i < 32; ++i) {
    reg_name& r = a[at + i];
    r.name[0] = prefix;
    if (i < 10) {
      r.name[1] = static_cast<char>('0' + i);
    } else {
      r.name[1] = static_cast<char>('0' + i / 10);
      r.name[2] = static_cast<char>('0' + i % 10);
    }
    r.number = i;
  }
}

constexpr std::array<reg_name, 64> build_gpr_names() {
  std::array<reg_name, 64> a{};
  constexpr reg_name abi[32] = {
      {"zero", 0}, {"at", 1}, {"v0", 2}, {"v1", 3}, {"a0", 4}, {"a1", 5}, {"a2", 6}, {"a3", 7},
      {"t0", 8},   {"t1", 9}, {"t2", 10}, {"t3", 11}, {"t4", 12}, {"t5", 13}, {"t6", 14}, {"t7", 15},
      {"s0", 16},  {"s1", 17}, {"s2", 18}, {"s3", 19}, {"s4", 20}, {"s5", 21}, {"s6", 22}, {"s7", 23},
      {"t8", 24},  {"t9", 25}, {"k0", 26}, {"k1", 27}, {"gp", 28}, {"sp", 29}, {"fp", 30}, {"ra", 31},
  };
  for (size_t i = 0; i < 32; ++i) a[i] = abi[i];
  numbered(a, 32, 'r');
  return sorted_regs(a);
}

constexpr std::array<reg_name, 32> build_fpr_names() {
  std::array<reg_name, 32> a{};
  numbered(a, 0, 'f');
  return sorted_regs(a);
}

constexpr std::array<reg_name, 64> gpr_names = build_gpr_names();
constexpr std::array<reg_name, 32> fpr_names = build_fpr_names();

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A register token ends at a comma, ";", "(", ")", space, tab or the end.
bool parse_register(const char*& p, bool fpu, u32& number) {
  char buf[5];
  size_t n = 0;
  const char* s = p;
  for (; *s && *s != ',' && *s != ';' && *s != '(' && *s != ')' && !is_blank(*s); ++s) {
    if (n == 4) return false;
    buf[n++] = lower(*s);
  }
  const std::string_view key(buf, n);
  const reg_name* first = fpu ? fpr_names.data() : gpr_names.data();
  const reg_name* last = first + (fpu ? fpr_names.size() : gpr_names.size());
  const reg_name* it = std::lower_bound(first, last, key, [](const reg_name& r, std::string_view k) { return r.view() < k; });
  if (n == 0 || it == last || it->view() != key) return false;
  number = it->number;
  p = s;
  return true;
}

// [+|-][$]digits: decimal, or hexadecimal after "$"; taken modulo 2^32.
bool parse_number(const char*& p, u32& value) {
  const char* s = p;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  const bool hex = *s == '$';
  if (hex) ++s;
  u64 v = 0;
  int digits = 0;
  for (;; ++s, ++digits) {
    const char c = *s;
    u32 d;
    if (c >= '0' && c <= '9') {
      d = static_cast<u32>(c - '0');
    } else if (hex && lower(c) >= 'a' && lower(c) <= 'f') {
      d = static_cast<u32>(lower(c) - 'a' + 10);
    } else {
      break;
    }
    v = v * (hex ? 16 : 10) + d;
    if (v > 0xFFFFFFFFu) return false;
  }
  if (digits == 0) return false;
  value = negative ? 0u - static_cast<u32>(v) : static_cast<u32>(v);
  p = s;
  return true;
}

// A 16-bit field given signed or unsigned: -32768 to 0xFFFF.
bool fits_16(u32 v) {
  const i32 s = static_cast<i32>(v);
  return v <= 0xFFFFu || (s < 0 && s >= -0x8000);
}

void skip_separators(const char*& p) {
  while (*p == ',' || is_blank(*p)) ++p;
}

bool parse_operand(u32 kind, const char*& p, guest_addr address, u32& word) {
  u32 v = 0;
  switch (kind) {
    case op_rd:
    case op_rt:
    case op_rs:
    case op_rd_rt: {
      if (!parse_register(p, false, v)) return false;
      static constexpr u32 shift[] = {11, 16, 21};
      if (kind == op_rd_rt)
        word |= (v << 11) | (v << 16);
      else
        word |= v << shift[kind];
      return true;
    }
    case op_fd:
    case op_fs:
    case op_ft: {
      if (!parse_register(p, true, v)) return false;
      static constexpr u32 shift[] = {6, 11, 16};
      word |= v << shift[kind - op_fd];
      return true;
    }
    case op_mem: {
      u32 base = 0;
      if (!parse_number(p, v) || !fits_16(v)) return false;
      if (*p != '(') return false;
      ++p;
      if (!parse_register(p, false, base) || *p != ')') return false;
      ++p;
      word |= (v & 0xFFFFu) | (base << 21);
      return true;
    }
    case op_shift:
      if (!parse_number(p, v) || v > 31) return false;
      word |= v << 6;
      return true;
    case op_simm:
      if (!parse_number(p, v) || static_cast<i32>(v) < -0x8000 || static_cast<i32>(v) > 0x7FFF) return false;
      word |= v & 0xFFFFu;
      return true;
    case op_uimm:
      if (!parse_number(p, v) || !fits_16(v)) return false;
      word |= v & 0xFFFFu;
      return true;
    case op_code:
      if (!parse_number(p, v) || v >= 0x100000u) return false;
      word |= v << 6;
      return true;
    case op_jump:
      if (!parse_number(p, v) || (v & 3) != 0 || (v & 0xF0000000u) != (address & 0xF0000000u)) return false;
      word |= (v >> 2) & 0x03FFFFFFu;
      return true;
    case op_branch: {
      if (!parse_number(p, v) || (v & 3) != 0) return false;
      const i64 delta = static_cast<i64>(v) - static_cast<i64>(address) - 4;
      if ((delta & 3) != 0 || delta < -0x20000 || delta > 0x1FFFC) return false;
      word |= static_cast<u32>(delta >> 2) & 0xFFFFu;
      return true;
    }
    case op_ins:
    case op_ext: {
      u32 size = 0;
      if (!parse_number(p, v)) return false;
      skip_separators(p);
      if (!*p || !parse_number(p, size)) return false;
      if (v > 31 || size < 1 || size > 32 - v) return false;
      word |= (v << 6) | ((kind == op_ins ? v + size - 1 : size - 1) << 11);
      return true;
    }
    case op_word:
      if (!parse_number(p, v)) return false;
      word |= v;
      return true;
    default:
      return false;
  }
}

// The operands of one entry, in full: true and the word on success.
bool parse_entry(const mnemonic& m, const char* p, guest_addr address, u32& out) {
  u32 word = m.word;
  bool first = true;
  for (u32 f = m.format; (f & 31) != op_end; f >>= 5) {
    if (first) {
      while (is_blank(*p)) ++p;
    } else {
      skip_separators(p);
    }
    first = false;
    if (!*p || !parse_operand(f & 31, p, address, word)) return false;
  }
  while (is_blank(*p) || *p == ';') ++p;
  if (*p) return false;
  out = word;
  return true;
}

}  // namespace

int mips_assemble(MIPS_machine&, const char* text, mips_code_ptr target) {
  if (!text || !target.host) return -1;
  char name[max_mnemonic];
  size_t len = 0;
  const char* p = text;
  for (; *p && *p != ';' && !is_blank(*p); ++p) {
    if (len == max_mnemonic) return -1;
    name[len++] = lower(*p);
  }
  if (len == 0) return -1;
  const std::string_view key(name, len);
  const mnemonic* first = mnemonics.entries.data() + mnemonics.start[len];
  const mnemonic* last = mnemonics.entries.data() + mnemonics.start[len + 1];
  const mnemonic* it = std::lower_bound(first, last, key, [](const mnemonic& m, std::string_view k) { return m.name < k; });
  for (; it != last && it->name == key; ++it) {
    u32 word;
    if (parse_entry(*it, p, target.address, word)) {
      klvr::store_le32(target.host, word);
      return 4;
    }
  }
  return -1;
}

int mips_assemble_at(guest_addr address, const char* text) {
  const char* shown = text ? text : "";
  u8* host = guest_span(address, 4);
  if (!host) {
    std::printf("WARNING: cannot assemble \"%s\" at %08X: not a guest word\n", shown, address);
    return -1;
  }
  const int r = mips_assemble(mips_cpu, text, mips_code_ptr{address, host});
  if (r < 0) std::printf("WARNING: cannot assemble \"%s\" at %08X\n", shown, address);
  return r;
}
