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

#include "emu/cpu/mips_isa.h"
#include "klvr/log.h"

namespace {

using namespace mips_isa;

// Operand kinds. A format packs up to five of them in 5-bit fields from the
// low bits, ended by arg_end.
enum operand_kind : u32 {
  arg_rd = 0,       // general register, bits 11-15
  arg_rt = 1,       // general register, bits 16-20
  arg_rs = 2,       // general register, bits 21-25
  arg_fd = 3,       // float register, bits 6-10
  arg_fs = 4,       // float register, bits 11-15
  arg_ft = 5,       // float register, bits 16-20
  arg_mem = 6,      // offset "(" register ")": offset in bits 0-15, register in rs
  arg_shift = 7,    // 0 to 31, bits 6-10
  arg_simm = 8,     // -32768 to 32767, bits 0-15
  arg_uimm = 9,     // up to 0xFFFF (a negative number gives its low 16 bits)
  arg_code = 10,    // below 0x100000, bits 6-25
  arg_jump = 11,    // absolute target in the 256 MB region of the address
  arg_branch = 12,  // absolute target within a signed 16-bit word offset
  arg_ins = 13,     // position, size: position in bits 6-10, position + size - 1 in 11-15
  arg_ext = 14,     // position, size: position in bits 6-10, size - 1 in 11-15
  arg_rd_rt = 15,   // general register written to both rd and rt (clz, clo)
  arg_word = 16,    // the whole word
  arg_end = 17,
};

constexpr u32 fmt(std::initializer_list<u32> kinds) {
  u32 f = 0;
  u32 shift = 0;
  for (u32 k : kinds) {
    f |= k << shift;
    shift += 5;
  }
  return f | (arg_end << shift);
}

struct mnemonic {
  std::string_view name;
  u32 word;    // template with every operand field zero
  u32 format;  // packed operand kinds
};

// The console's MFIC and MTIC are not encoded: both give this word.
constexpr u32 unencoded_word = 0xFFFFFFFFu;

// Entries of one mnemonic are tried in the order they appear here.
constexpr mnemonic mnemonic_source[] = {
    // three registers rd, rs, rt
    {"add", special_word(funct_add), fmt({arg_rd, arg_rs, arg_rt})},
    {"addu", special_word(funct_addu), fmt({arg_rd, arg_rs, arg_rt})},
    {"and", special_word(funct_and), fmt({arg_rd, arg_rs, arg_rt})},
    {"max", special_word(funct_max), fmt({arg_rd, arg_rs, arg_rt})},
    {"min", special_word(funct_min), fmt({arg_rd, arg_rs, arg_rt})},
    {"movn", special_word(funct_movn), fmt({arg_rd, arg_rs, arg_rt})},
    {"movz", special_word(funct_movz), fmt({arg_rd, arg_rs, arg_rt})},
    {"nor", special_word(funct_nor), fmt({arg_rd, arg_rs, arg_rt})},
    {"or", special_word(funct_or), fmt({arg_rd, arg_rs, arg_rt})},
    {"slt", special_word(funct_slt), fmt({arg_rd, arg_rs, arg_rt})},
    {"sltu", special_word(funct_sltu), fmt({arg_rd, arg_rs, arg_rt})},
    {"sub", special_word(funct_sub), fmt({arg_rd, arg_rs, arg_rt})},
    {"subu", special_word(funct_subu), fmt({arg_rd, arg_rs, arg_rt})},
    {"xor", special_word(funct_xor), fmt({arg_rd, arg_rs, arg_rt})},
    // shifts by a register: rd, rt, rs
    {"sllv", special_word(funct_sllv), fmt({arg_rd, arg_rt, arg_rs})},
    {"srav", special_word(funct_srav), fmt({arg_rd, arg_rt, arg_rs})},
    {"srlv", special_word(funct_srlv), fmt({arg_rd, arg_rt, arg_rs})},
    {"rotrv", special_word(funct_srlv) | rotrv_bit, fmt({arg_rd, arg_rt, arg_rs})},
    // shifts by a constant: rd, rt, amount
    {"sll", special_word(funct_sll), fmt({arg_rd, arg_rt, arg_shift})},
    {"sra", special_word(funct_sra), fmt({arg_rd, arg_rt, arg_shift})},
    {"srl", special_word(funct_srl), fmt({arg_rd, arg_rt, arg_shift})},
    {"rotr", special_word(funct_srl) | rotr_bit, fmt({arg_rd, arg_rt, arg_shift})},
    // rd, rt
    {"seb", bshfl_word(bshfl_seb), fmt({arg_rd, arg_rt})},
    {"seh", bshfl_word(bshfl_seh), fmt({arg_rd, arg_rt})},
    {"wsbh", bshfl_word(bshfl_wsbh), fmt({arg_rd, arg_rt})},
    {"wsbw", bshfl_word(bshfl_wsbw), fmt({arg_rd, arg_rt})},
    {"bitrev", bshfl_word(bshfl_bitrev), fmt({arg_rd, arg_rt})},
    // rd, rs
    {"clo", special2_word(special2_clo), fmt({arg_rd_rt, arg_rs})},
    {"clz", special2_word(special2_clz), fmt({arg_rd_rt, arg_rs})},
    // rs, rt
    {"div", special_word(funct_div), fmt({arg_rs, arg_rt})},
    {"divu", special_word(funct_divu), fmt({arg_rs, arg_rt})},
    {"mult", special_word(funct_mult), fmt({arg_rs, arg_rt})},
    {"multu", special_word(funct_multu), fmt({arg_rs, arg_rt})},
    {"madd", special2_word(special2_madd), fmt({arg_rs, arg_rt})},
    {"maddu", special2_word(special2_maddu), fmt({arg_rs, arg_rt})},
    {"msub", special2_word(special2_msub), fmt({arg_rs, arg_rt})},
    {"msubu", special2_word(special2_msubu), fmt({arg_rs, arg_rt})},
    {"teq", special_word(funct_teq), fmt({arg_rs, arg_rt})},
    {"tge", special_word(funct_tge), fmt({arg_rs, arg_rt})},
    {"tgeu", special_word(funct_tgeu), fmt({arg_rs, arg_rt})},
    {"tlt", special_word(funct_tlt), fmt({arg_rs, arg_rt})},
    {"tltu", special_word(funct_tltu), fmt({arg_rs, arg_rt})},
    {"tne", special_word(funct_tne), fmt({arg_rs, arg_rt})},
    // immediates
    {"addi", primary_word(op_addi), fmt({arg_rt, arg_rs, arg_simm})},
    {"addiu", primary_word(op_addiu), fmt({arg_rt, arg_rs, arg_simm})},
    {"slti", primary_word(op_slti), fmt({arg_rt, arg_rs, arg_simm})},
    {"sltiu", primary_word(op_sltiu), fmt({arg_rt, arg_rs, arg_simm})},
    {"andi", primary_word(op_andi), fmt({arg_rt, arg_rs, arg_uimm})},
    {"ori", primary_word(op_ori), fmt({arg_rt, arg_rs, arg_uimm})},
    {"xori", primary_word(op_xori), fmt({arg_rt, arg_rs, arg_uimm})},
    {"lui", primary_word(op_lui), fmt({arg_rt, arg_uimm})},
    // loads and stores
    {"lb", primary_word(op_lb), fmt({arg_rt, arg_mem})},
    {"lbu", primary_word(op_lbu), fmt({arg_rt, arg_mem})},
    {"lh", primary_word(op_lh), fmt({arg_rt, arg_mem})},
    {"lhu", primary_word(op_lhu), fmt({arg_rt, arg_mem})},
    {"lw", primary_word(op_lw), fmt({arg_rt, arg_mem})},
    {"lwl", primary_word(op_lwl), fmt({arg_rt, arg_mem})},
    {"lwr", primary_word(op_lwr), fmt({arg_rt, arg_mem})},
    {"ll", primary_word(op_ll), fmt({arg_rt, arg_mem})},
    {"sb", primary_word(op_sb), fmt({arg_rt, arg_mem})},
    {"sh", primary_word(op_sh), fmt({arg_rt, arg_mem})},
    {"sw", primary_word(op_sw), fmt({arg_rt, arg_mem})},
    {"swl", primary_word(op_swl), fmt({arg_rt, arg_mem})},
    {"swr", primary_word(op_swr), fmt({arg_rt, arg_mem})},
    {"sc", primary_word(op_sc), fmt({arg_rt, arg_mem})},
    {"lwc1", primary_word(op_lwc1), fmt({arg_ft, arg_mem})},
    {"swc1", primary_word(op_swc1), fmt({arg_ft, arg_mem})},
    {"synci", regimm_word(regimm_synci), fmt({arg_mem})},
    {"cache", primary_word(op_cache), fmt({arg_mem})},
    // branches
    {"beq", primary_word(op_beq), fmt({arg_rs, arg_rt, arg_branch})},
    {"bne", primary_word(op_bne), fmt({arg_rs, arg_rt, arg_branch})},
    {"beql", primary_word(op_beql), fmt({arg_rs, arg_rt, arg_branch})},
    {"bnel", primary_word(op_bnel), fmt({arg_rs, arg_rt, arg_branch})},
    {"bgez", regimm_word(regimm_bgez), fmt({arg_rs, arg_branch})},
    {"bgezl", regimm_word(regimm_bgezl), fmt({arg_rs, arg_branch})},
    {"bgtz", primary_word(op_bgtz), fmt({arg_rs, arg_branch})},
    {"bgtzl", primary_word(op_bgtzl), fmt({arg_rs, arg_branch})},
    {"blez", primary_word(op_blez), fmt({arg_rs, arg_branch})},
    {"blezl", primary_word(op_blezl), fmt({arg_rs, arg_branch})},
    {"bltz", regimm_word(regimm_bltz), fmt({arg_rs, arg_branch})},
    {"bltzl", regimm_word(regimm_bltzl), fmt({arg_rs, arg_branch})},
    {"bgezal", regimm_word(regimm_bgezal), fmt({arg_rs, arg_branch})},
    {"bgezall", regimm_word(regimm_bgezall), fmt({arg_rs, arg_branch})},
    {"bltzal", regimm_word(regimm_bltzal), fmt({arg_rs, arg_branch})},
    {"bltzall", regimm_word(regimm_bltzall), fmt({arg_rs, arg_branch})},
    {"bal", regimm_word(regimm_bgezal), fmt({arg_branch})},
    // jumps
    {"j", primary_word(op_j), fmt({arg_jump})},
    {"jal", primary_word(op_jal), fmt({arg_jump})},
    {"jr", special_word(funct_jr), fmt({arg_rs})},
    {"jalr", special_word(funct_jalr) | rd_field(jalr_default_rd), fmt({arg_rs})},
    {"jalr", special_word(funct_jalr), fmt({arg_rd, arg_rs})},
    {"mthi", special_word(funct_mthi), fmt({arg_rs})},
    {"mtlo", special_word(funct_mtlo), fmt({arg_rs})},
    {"mfhi", special_word(funct_mfhi), fmt({arg_rd})},
    {"mflo", special_word(funct_mflo), fmt({arg_rd})},
    // bit fields
    {"ext", special3_word(special3_ext), fmt({arg_rt, arg_rs, arg_ext})},
    {"ins", special3_word(special3_ins), fmt({arg_rt, arg_rs, arg_ins})},
    // no operand, codes, words
    {"noop", nop_word, fmt({})},
    {"sync", special_word(funct_sync), fmt({})},
    {"halt", halt_word, fmt({})},
    {"mfic", unencoded_word, fmt({})},
    {"mtic", unencoded_word, fmt({})},
    {"break", special_word(funct_break), fmt({})},
    {"break", special_word(funct_break), fmt({arg_code})},
    {"syscall", special_word(funct_syscall), fmt({})},
    {"syscall", special_word(funct_syscall), fmt({arg_code})},
    {".word", 0u, fmt({arg_word})},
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
      {"zero", 0}, {"at", 1},  {"v0", 2},  {"v1", 3},  {"a0", 4},  {"a1", 5},  {"a2", 6},  {"a3", 7},
      {"t0", 8},   {"t1", 9},  {"t2", 10}, {"t3", 11}, {"t4", 12}, {"t5", 13}, {"t6", 14}, {"t7", 15},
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
  const reg_name* it =
      std::lower_bound(first, last, key, [](const reg_name& r, std::string_view k) { return r.view() < k; });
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

// An unsigned 16-bit field: up to 0xFFFF, or any negative number, which
// gives its low 16 bits.
bool fits_unsigned_16(u32 v) { return v <= 0xFFFFu || static_cast<i32>(v) < 0; }

void skip_separators(const char*& p) {
  while (*p == ',' || is_blank(*p)) ++p;
}

bool parse_operand(u32 kind, const char*& p, guest_addr address, u32& word) {
  u32 v = 0;
  switch (kind) {
    case arg_rd:
    case arg_rt:
    case arg_rs:
    case arg_rd_rt: {
      if (!parse_register(p, false, v)) return false;
      static constexpr u32 shift[] = {rd_shift, rt_shift, rs_shift};  // by arg_rd, arg_rt, arg_rs
      if (kind == arg_rd_rt)
        word |= rd_field(v) | rt_field(v);
      else
        word |= v << shift[kind];
      return true;
    }
    case arg_fd:
    case arg_fs:
    case arg_ft: {
      if (!parse_register(p, true, v)) return false;
      static constexpr u32 shift[] = {fd_shift, fs_shift, ft_shift};  // by arg_fd, arg_fs, arg_ft
      word |= v << shift[kind - arg_fd];
      return true;
    }
    case arg_mem: {
      u32 base = 0;
      if (!parse_number(p, v) || !fits_16(v)) return false;
      if (*p != '(') return false;
      ++p;
      if (!parse_register(p, false, base) || *p != ')') return false;
      ++p;
      word |= imm16_field(v) | rs_field(base);
      return true;
    }
    case arg_shift:
      if (!parse_number(p, v) || v > reg_mask) return false;
      word |= shamt_field(v);
      return true;
    case arg_simm:
      if (!parse_number(p, v) || static_cast<i32>(v) < -0x8000 || static_cast<i32>(v) > 0x7FFF) return false;
      word |= imm16_field(v);
      return true;
    case arg_uimm:
      if (!parse_number(p, v) || !fits_unsigned_16(v)) return false;
      word |= imm16_field(v);
      return true;
    case arg_code:
      if (!parse_number(p, v) || v > code_mask) return false;
      word |= code_field(v);
      return true;
    case arg_jump:
      if (!parse_number(p, v) || (v & 3) != 0 || (v & jump_region_mask) != (address & jump_region_mask))
        return false;
      word |= target_field(v >> 2);
      return true;
    case arg_branch: {
      if (!parse_number(p, v) || (v & 3) != 0) return false;
      const i64 delta = static_cast<i64>(v) - static_cast<i64>(address) - 4;
      if ((delta & 3) != 0 || delta < -0x20000 || delta > 0x1FFFC) return false;
      word |= imm16_field(static_cast<u32>(delta >> 2));
      return true;
    }
    case arg_ins:
    case arg_ext: {
      u32 size = 0;
      if (!parse_number(p, v)) return false;
      skip_separators(p);
      if (!*p || !parse_number(p, size)) return false;
      // ext keeps size - 1 in its field, so any size up to 32 fits at any
      // position; ins keeps the top bit, which must itself be a bit.
      if (v > 31 || size < 1 || size > 32 || (kind == arg_ins && size > 32 - v)) return false;
      word |= shamt_field(v) | rd_field(kind == arg_ins ? v + size - 1 : size - 1);
      return true;
    }
    case arg_word:
      if (!parse_number(p, v)) return false;
      word |= v;
      return true;
    default: return false;
  }
}

// The operands of one entry, in full: true and the word on success.
bool parse_entry(const mnemonic& m, const char* p, guest_addr address, u32& out) {
  u32 word = m.word;
  bool first = true;
  for (u32 f = m.format; (f & 31) != arg_end; f >>= 5) {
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
  const mnemonic* it =
      std::lower_bound(first, last, key, [](const mnemonic& m, std::string_view k) { return m.name < k; });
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
  u8* host = (address & 3) == 0 ? guest_span(address, 4) : nullptr;
  if (!host) {
    log_warning_once("cannot assemble \"%s\" at %08X: not a guest word", shown, address);
    return -1;
  }
  const int r = mips_assemble(mips_cpu, text, mips_code_ptr{address, host});
  if (r < 0) log_warning_once("cannot assemble \"%s\" at %08X", shown, address);
  return r;
}
