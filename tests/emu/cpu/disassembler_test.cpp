#include "emu/cpu/disassembler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "emu/cpu/assembler.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

namespace {

constexpr guest_addr code_base = 0x08900000;

std::string hex(u32 w) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", w);
  return b;
}

struct text_case {
  const char* what;
  u32 word;
  const char* text;
};

// Every row is disassembled at code_base.
const text_case texts[] = {
    {"the zero word", 0x00000000, "noop"},
    {"syscall without code", 0x0000000C, "syscall $00000"},
    {"syscall 229", 0x0000394C, "syscall $000E5"},
    {"negative immediate in hex", 0x27BDFFF0, "addiu   R29, R29, -$10"},
    {"small immediate in decimal", 0x24040005, "addiu   R4, R0, 5"},
    {"small negative immediate", 0x2404FFF7, "addiu   R4, R0, -9"},
    {"unsigned immediate in hex", 0x3442000A, "ori     R2, R2, $A"},
    {"unsigned immediate in decimal", 0x34420009, "ori     R2, R2, 9"},
    {"lui", 0x3C01FFFF, "lui     R1, $FFFF"},
    {"load", 0x8FBF0010, "lw      R31, $0010(R29)"},
    {"store with negative offset", 0xAFA2FFF0, "sw      R2, $FFF0(R29)"},
    {"float load", 0xC7A2FFF8, "lwc1    F2, -8(R29)"},
    {"opcode 60", 0xF0000000, ".word   $F0000000"},
    {"add with a nonzero shift field", 0x00430860, ".word   $00430860"},
    {"three registers", 0x00430821, "addu    R1, R2, R3"},
    {"shift by a constant", 0x00021FC0, "sll     R3, R2, 31"},
    {"rotate", 0x00221A02, "rotr    R3, R2, 8"},
    {"rotate by a register", 0x00621846, "rotrv   R3, R2, R3"},
    {"jr", 0x03E00008, "jr      R31"},
    {"jalr linking r31", 0x0040F809, "jalr    R2"},
    {"jalr with a link register", 0x00401809, "jalr    R3, R2"},
    {"jump", 0x0A240040, "j       $08900100"},
    {"beq with both registers zero", 0x10000003, "b       $08900010"},
    {"beq backwards", 0x1043FFFF, "beq     R2, R3, $08900000"},
    {"bgtz", 0x1C200001, "bgtz    R1, $08900008"},
    {"bal", 0x04110000, "bal     $08900004"},
    {"REGIMM branch", 0x04300002, "bltzal  R1, $0890000C"},
    {"REGIMM trap", 0x046C0005, "teqi    R3, $5"},
    {"ins", 0x7C02FFC4, "ins     R2, R0, 31, 1"},
    {"ext", 0x7C6259C0, "ext     R2, R3, 7, 12"},
    {"ext past bit 31", 0x7C41F900, "ext     R1, R2, 4, 32"},
    {"ins with msb below lsb: a size below 1", 0x7C0201C4, "ins     R2, R0, 7, -6"},
    {"ins with msb one below lsb: size 0", 0x7C411904, "ins     R1, R2, 4, 0"},
    {"seb", 0x7C031420, "seb     R2, R3"},
    {"mul", 0x70641002, "mul     R2, R3, R4"},
    {"madd", 0x70640000, "madd    R3, R4"},
    {"clz", 0x70621020, "clz     R2, R3"},
    // The HI/LO moves, multiplies and divides have no text of their own.
    {"mfhi", 0x00001010, ".word   $00001010"},
    {"mthi", 0x00400011, ".word   $00400011"},
    {"mflo", 0x00001012, ".word   $00001012"},
    {"mtlo", 0x00400013, ".word   $00400013"},
    {"mult", 0x00640018, ".word   $00640018"},
    {"multu", 0x00640019, ".word   $00640019"},
    {"div", 0x0064001A, ".word   $0064001A"},
    {"divu", 0x0064001B, ".word   $0064001B"},
    {"sync is an empty line", 0x0000000F, ""},
    {"sync with a stype", 0x0000010F, ".word   $0000010F"},
    {"coprocessor 0", 0x40826000, ".word   $40826000"},
    {"coprocessor 2", 0x48000000, ".word   $48000000"},
    {"coprocessor 3", 0x4C000000, ".word   $4C000000"},
    {"mfc1", 0x44020800, "mfc1    R2, F1"},
    {"mtc1", 0x44820800, "mtc1    R2, F1"},
    {"bc1f", 0x45000003, "bc1f     $08900010"},
    {"add.s", 0x46020800, "add.s  F0, F1, F2"},
    {"div.s", 0x46020803, "div.s  F0, F1, F2"},
    {"mov.s", 0x460020C6, "mov.s    F3, F4"},
    {"neg.s", 0x460020C7, "neg.s    F3, F4"},
    {"trunc.w.s", 0x4600080D, "trunc.w.s  F0, F1"},
    {"c.le.s", 0x4602083E, "c.le.s   F1, F2"},
    {"cvt.s.w", 0x46800820, "cvt.s.w F0, F1"},
    {"double-precision float", 0x46220800, ".word   $46220800"},
};

TEST(Disassembler, WordsGiveTheirText) {
  for (const text_case& c : texts)
    EXPECT_EQ(mips_disassemble_word(c.word, code_base), c.text) << c.what << " " << hex(c.word);
}

// The register operands of a line, as "r<n>" and "f<n>": ours are written
// R<n> and F<n>, GNU objdump's (numeric names) $<n> and $f<n>.
std::vector<std::string> registers_of(const std::string& operands, bool gnu) {
  static const std::regex ours_reg("([RF])([0-9]+)"), gnu_reg("\\$(f?)([0-9]+)");
  std::vector<std::string> out;
  std::string tok;
  for (char ch : operands + ",") {
    if (ch != ',' && ch != ' ' && ch != '(' && ch != ')') {
      tok += ch;
      continue;
    }
    std::smatch m;
    if (!gnu && std::regex_match(tok, m, ours_reg)) out.push_back((m[1] == "R" ? "r" : "f") + m[2].str());
    if (gnu && std::regex_match(tok, m, gnu_reg)) out.push_back((m[1] == "f" ? "f" : "r") + m[2].str());
    tok.clear();
  }
  return out;
}

// The position and size of an ext or ins line, as 32-bit values: ours are
// written in decimal (a size below 1 with its sign), GNU's in hex.
std::vector<u32> bit_field_of(const std::string& operands, bool gnu) {
  static const std::regex ours_num("-?[0-9]+"), gnu_num("0x[0-9a-f]+");
  std::vector<u32> out;
  std::string tok;
  for (char ch : operands + ",") {
    if (ch != ',' && ch != ' ') {
      tok += ch;
      continue;
    }
    if (std::regex_match(tok, gnu ? gnu_num : ours_num))
      out.push_back(static_cast<u32>(std::stoll(tok, nullptr, gnu ? 16 : 10)));
    tok.clear();
  }
  return out;
}

bool have_objdump() { return std::system("command -v mipsel-linux-gnu-objdump >/dev/null 2>&1") == 0; }

// A random word of an opcode, with fields cleared at random so that the
// recognised forms come up often.
u32 random_word(std::mt19937& rng, u32 op) {
  u32 low = rng() & 0x03FFFFFFu;
  const u32 clear = rng();
  if (clear & 1) low &= ~(31u << 21);
  if (clear & 2) low &= ~(31u << 16);
  if (clear & 4) low &= ~(31u << 11);
  if (clear & 8) low &= ~(31u << 6);
  if ((clear & 16) && op == 31) low = (low & ~(31u << 21)) | (rng() & 0x1F);  // bshfl forms
  return (op << 26) | low;
}

// Every word of the table, a few CACHE words, random words of every opcode
// and of every function of the opcodes that hold several, judged by GNU
// objdump, none skipped. Where we write an instruction, objdump names the
// same one with the same registers, and for ext and ins the same position
// and size (but for the console's max and min, which it does not know).
// Where we write a word, objdump writes one too, or names an instruction
// the console does not have, or has a field we take as reserved (a
// condition code other than 0, a DSP accumulator, a clz or clo whose rt is
// not its rd): where objdump names one of the console's instructions, the
// list of them below, we never leave it as a word. The
// instructions the disassembler has no text for are the ones objdump says
// they are, and get the text of their class: the HI/LO moves, multiplies
// and divides their word, SYNC an empty line (its word with a stype:
// reserved bits), CACHE no text at all.
TEST(Disassembler, AgreesWithGnuObjdump) {
  if (!have_objdump()) GTEST_SKIP() << "mipsel-linux-gnu-objdump is not installed";
  std::vector<u32> words;
  for (const text_case& c : texts) words.push_back(c.word);
  for (u32 w : {0xBC400010u, 0xBC510010u, 0xBFFFFFFFu}) words.push_back(w);
  std::mt19937 rng(2718);
  for (u32 op = 0; op < 64; ++op)
    for (int i = 0; i < 256; ++i) words.push_back(random_word(rng, op));
  // Every function of the opcodes that hold several, so that each
  // instruction objdump knows there is met: SPECIAL, SPECIAL2 and SPECIAL3
  // by their function field, REGIMM by rt, the coprocessors by rs, the
  // float functions of the single and word formats, and the byte-shuffle forms by sa.
  for (int i = 0; i < 8; ++i)
    for (u32 f = 0; f < 64; ++f) {
      words.push_back((random_word(rng, 0) & ~63u) | f);
      words.push_back((random_word(rng, 28) & ~63u) | f);
      words.push_back((random_word(rng, 31) & ~63u) | f);
      for (u32 fmt : {16u, 20u}) words.push_back((random_word(rng, 17) & ~(31u << 21 | 63u)) | fmt << 21 | f);
      if (f < 32) {
        words.push_back((random_word(rng, 1) & ~(31u << 16)) | f << 16);
        for (u32 op = 16; op < 20; ++op) words.push_back((random_word(rng, op) & ~(31u << 21)) | f << 21);
        words.push_back((random_word(rng, 31) & ~(31u << 6 | 63u)) | f << 6 | 32u);
      }
    }

  const test_files::scratch_dir scratch("disasm");
  const std::filesystem::path dir(scratch.dir());
  {
    std::ofstream bin(dir / "t.bin", std::ios::binary);
    for (u32 w : words) {
      u8 b[4];
      klvr::store_le32(b, w);
      bin.write(reinterpret_cast<const char*>(b), 4);
    }
  }
  const std::string cmd = "cd '" + dir.string() +
                          "' && mipsel-linux-gnu-objdump -D -b binary -m mips:isa32r2 -EL "
                          "--adjust-vma=0x08900000 -M gpr-names=numeric,no-aliases t.bin >out 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string listing = test_files::read_text(dir / "out");
  ASSERT_EQ(rc, 0) << listing.substr(0, 2000);
  // "  8900004:\t0000000f \tsync" and operands after a tab.
  std::map<guest_addr, std::pair<std::string, std::string>> gnu;
  static const std::regex line_re("\\s*([0-9a-f]+):\t[0-9a-f]{8} \t([^\t]+)\t?(.*)");
  std::istringstream in(listing);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line_re))
      gnu[static_cast<guest_addr>(std::stoul(m[1].str(), nullptr, 16))] = {m[2].str(), m[3].str()};
  }

  // Our forms GNU writes under another name, with the zero registers one
  // of the two leaves out (how many, and where they go).
  struct gnu_form {
    const char* name;
    int zeros;
    size_t at;
  };
  const std::map<std::string, gnu_form> renamed = {{"noop", {"sll", 2, 0}},
                                                   {"b", {"beq", 2, 0}},
                                                   {"bal", {"bgezal", 1, 0}},
                                                   {"rotr", {"ror", 0, 0}},
                                                   {"rotrv", {"rorv", 0, 0}}};
  // GNU's own short forms of ours: sub and subu from R0.
  const std::map<std::string, gnu_form> gnu_alias = {{"neg", {"sub", 1, 1}}, {"negu", {"subu", 1, 1}}};
  // The console's instructions GNU does not know.
  const std::set<std::string> console_only = {"max", "min"};
  const std::set<std::string> as_word = {"mfhi", "mthi", "mflo", "mtlo", "mult", "multu", "div", "divu"};
  std::vector<std::string> ours;
  {
    test_output::stdout_capture printed;  // CACHE and unknown float functions print their lines
    for (size_t i = 0; i < words.size(); ++i)
      ours.push_back(mips_disassemble_word(words[i], code_base + static_cast<u32>(4 * i)));
    printed.take();
  }
  auto mnemonic = [](const std::string& text) { return text.substr(0, text.find(' ')); };
  // The console's instructions that we write, by GNU's names. Where objdump
  // names one of these we name it too, so an instruction we leave as a word
  // fails wherever objdump knows it; the other names objdump has (the
  // coprocessor 0 and 2 instructions, the traps on two registers, double
  // precision, the ASEs of the architecture) the console does not have,
  // and we write their word.
  const std::set<std::string> console_set = {
      "add",     "add.s",  "addi",      "addiu", "addu",  "and",     "andi",  "bc1f",  "beq",     "beql",
      "bgez",    "bgezal", "bgezall",   "bgezl", "bgtz",  "bgtzl",   "blez",  "blezl", "bltz",    "bltzal",
      "bltzall", "bltzl",  "bne",       "bnel",  "break", "c.le.s",  "clo",   "clz",   "cvt.s.w", "div.s",
      "ext",     "ins",    "j",         "jal",   "jalr",  "jr",      "lb",    "lbu",   "lh",      "lhu",
      "ll",      "lui",    "lw",        "lwc1",  "lwl",   "lwr",     "madd",  "maddu", "mfc1",    "mov.s",
      "movn",    "movz",   "msub",      "msubu", "mtc1",  "mul",     "mul.s", "neg.s", "nor",     "or",
      "ori",     "ror",    "rorv",      "sb",    "sc",    "seb",     "seh",   "sh",    "sll",     "sllv",
      "slt",     "slti",   "sltiu",     "sltu",  "sra",   "srav",    "srl",   "srlv",  "sub",     "sub.s",
      "subu",    "sw",     "swc1",      "swl",   "swr",   "syscall", "teqi",  "tgei",  "tgeiu",   "tlti",
      "tltiu",   "tnei",   "trunc.w.s", "wsbh",  "xor",   "xori"};
  // The GNU names of the instructions we write: each is one of the console's.
  std::set<std::string> named;
  auto name_as_gnu = [&](const std::string& text) {
    if (text.empty() || text.rfind(".word", 0) == 0) return;
    const std::string name = mnemonic(text);
    const auto r = renamed.find(name);
    named.insert(r == renamed.end() ? name : r->second.name);
  };
  for (const text_case& c : texts) name_as_gnu(c.text);
  for (const std::string& text : ours) name_as_gnu(text);
  for (const std::string& name : named)
    EXPECT_TRUE(console_set.count(name) || console_only.count(name))
        << "we write " << name << ", which is not among the console's instructions of this test";
  // The console's instructions objdump named for some word: every one is.
  std::set<std::string> gnu_met;

  std::set<std::string> classes_met;
  // What is wrong with our text of word i, or nothing.
  auto disagreement = [&](size_t i) -> std::string {
    const std::string& text = ours[i];
    auto [gnu_name, gnu_ops] = gnu.at(code_base + static_cast<u32>(4 * i));
    const std::string word_text = ".word   $" + hex(words[i]);
    const auto alias = gnu_alias.find(gnu_name);
    if (console_set.count(alias == gnu_alias.end() ? gnu_name : alias->second.name))
      gnu_met.insert(alias == gnu_alias.end() ? gnu_name : alias->second.name);
    if (as_word.count(gnu_name)) {
      classes_met.insert(gnu_name);
      return text == word_text ? "" : "not its word";
    }
    if (gnu_name == "sync") {
      classes_met.insert(gnu_name);
      return text == (gnu_ops.empty() ? "" : word_text) ? "" : "not sync's text";
    }
    if (gnu_name == "cache") {
      classes_met.insert(gnu_name);
      return text.empty() ? "" : "cache has a text";
    }
    if (text.rfind(".word", 0) == 0) {
      const u32 w = words[i];
      // The fields we take as reserved where GNU does not: bc1f's condition
      // code, the accumulator of the multiply-adds (a DSP field GNU writes
      // as $ac1 to $ac3), and the rt of clz and clo, which must repeat rd.
      const bool reserved =
          gnu_ops.find("$fcc") != std::string::npos || gnu_ops.find("$ac") != std::string::npos ||
          ((gnu_name == "clz" || gnu_name == "clo") && ((w >> 16) & 31) != ((w >> 11) & 31));
      return !console_set.count(alias == gnu_alias.end() ? gnu_name : alias->second.name) || reserved
                 ? ""
                 : "an instruction of the console, left as a word";
    }
    if (console_only.count(mnemonic(text)))
      return gnu_name == ".word" ? "" : "GNU names a console instruction";
    const size_t space = text.find(' ');
    std::string name = text.substr(0, space);
    const std::string ops = space == std::string::npos ? "" : text.substr(space);
    std::vector<std::string> want = registers_of(ops, false);
    std::vector<std::string> got = registers_of(gnu_ops, true);
    if (auto r = renamed.find(name); r != renamed.end()) {
      name = r->second.name;
      want.insert(want.begin() + static_cast<std::ptrdiff_t>(r->second.at),
                  static_cast<size_t>(r->second.zeros), "r0");
    }
    if (auto a = gnu_alias.find(gnu_name); a != gnu_alias.end()) {
      gnu_name = a->second.name;
      got.insert(got.begin() + static_cast<std::ptrdiff_t>(a->second.at),
                 static_cast<size_t>(a->second.zeros), "r0");
    }
    if (name != gnu_name) return "another instruction";
    if (want != got) return "other registers";
    if ((name == "ext" || name == "ins") && bit_field_of(ops, false) != bit_field_of(gnu_ops, true))
      return "another bit field";
    return "";
  };
  int failures = 0;
  for (size_t i = 0; i < words.size() && failures < 20; ++i) {
    ASSERT_TRUE(gnu.count(code_base + static_cast<u32>(4 * i))) << hex(words[i]) << "\n"
                                                                << listing.substr(0, 2000);
    const std::string wrong = disagreement(i);
    if (wrong.empty()) continue;
    ++failures;
    const auto& [gnu_name, gnu_ops] = gnu.at(code_base + static_cast<u32>(4 * i));
    ADD_FAILURE() << hex(words[i]) << ": " << wrong << ": ours \"" << ours[i] << "\", GNU " << gnu_name << " "
                  << gnu_ops;
  }
  EXPECT_EQ(classes_met.size(), as_word.size() + 2);
  for (const std::string& name : console_set)
    EXPECT_TRUE(gnu_met.count(name)) << "no word objdump names " << name;
}

TEST(Disassembler, ReplacesTheBufferContents) {
  u8 b[4];
  for (u32 w : {0x00000000u, 0x0000000Fu, 0x00640018u, 0x44020800u, 0x40826000u}) {
    klvr::store_le32(b, w);
    std::string out = "stale text";
    mips_disassemble(mips_cpu, out, mips_code_ptr{code_base, b});
    EXPECT_EQ(out, mips_disassemble_word(w, code_base)) << hex(w);
    EXPECT_EQ(out.find("stale"), std::string::npos) << hex(w);
  }
}

TEST(Disassembler, CacheIsReportedAndLeavesTheBufferAsItWas) {
  u8 b[4];
  for (u32 w : {0xBC400010u, 0xBC510010u, 0xBFFFFFFFu}) {
    klvr::store_le32(b, w);
    std::string out = "previous line";
    test_output::stdout_capture printed;
    mips_disassemble(mips_cpu, out, mips_code_ptr{code_base, b});
    EXPECT_EQ(printed.take(), "TODO: cache\top, offset(Rs)\n") << hex(w);
    EXPECT_EQ(out, "previous line") << hex(w);
  }
}

TEST(Disassembler, UnknownSingleFunctionIsReportedAndWrittenAsWord) {
  test_output::stdout_capture printed;
  const std::string text = mips_disassemble_word(0x46020804, code_base);  // sqrt.s
  EXPECT_EQ(printed.take(), "???\n");
  EXPECT_EQ(text, ".word   $46020804");
}

// What the disassembler writes reassembles to the same word.
const char* const round_trip_lines[] = {
    "noop",
    "syscall",
    "syscall $FFFFF",
    "break $1C7",
    "add r1, r2, r3",
    "addu r1, r2, r3",
    "sub r1, r2, r3",
    "subu r1, r2, r3",
    "and r1, r2, r3",
    "or r1, r2, r3",
    "xor r1, r2, r3",
    "nor r1, r2, r3",
    "slt r1, r2, r3",
    "sltu r1, r2, r3",
    "movz r1, r2, r3",
    "movn r1, r2, r3",
    "max r1, r2, r3",
    "min r1, r2, r3",
    "sll r1, r2, 31",
    "srl r1, r2, 1",
    "sra r1, r2, 7",
    "rotr r1, r2, 8",
    "sllv r1, r2, r3",
    "srlv r1, r2, r3",
    "srav r1, r2, r3",
    "rotrv r1, r2, r3",
    "jr ra",
    "jalr r2",
    "jalr r3, r2",
    "jalr r0, r2",
    "madd r1, r2",
    "maddu r1, r2",
    "msub r1, r2",
    "msubu r1, r2",
    "halt",
    "clz r1, r2",
    "clo r1, r2",
    "seb r1, r2",
    "seh r1, r2",
    "wsbh r1, r2",
    "ext r1, r2, 0, 32",
    "ext r1, r2, 31, 1",
    "ext r1, r2, 4, 32",
    "ext r1, r2, 31, 32",
    "ins r1, r2, 0, 32",
    "ins r2, r0, 31, 1",
    "addi r1, r2, -32768",
    "addiu r1, r2, 32767",
    "addiu r1, r2, -9",
    "addiu r1, r2, -10",
    "slti r1, r2, 9",
    "sltiu r1, r2, $10",
    "andi r1, r2, $FFFF",
    "ori r1, r2, 9",
    "xori r1, r2, 10",
    "lui r1, 0",
    "lui r1, $8000",
    "lb r1, -1(r2)",
    "lbu r1, 0(r2)",
    "lh r1, -32768(r2)",
    "lhu r1, 32767(r2)",
    "lw r31,16(r29)",
    "lwl r1, 3(r2)",
    "lwr r1, 0(r2)",
    "ll r1, 4(r2)",
    "sb r1, 1(r2)",
    "sh r1, 2(r2)",
    "sw r1, -4(r2)",
    "swl r1, 3(r2)",
    "swr r1, 0(r2)",
    "sc r1, 4(r2)",
    "lwc1 f1, -32768(r2)",
    "swc1 f31, 32767(r2)",
    "beq r1, r2, $08900000",
    "bne r1, r0, $08920000",
    "beql r1, r2, $088E0008",
    "bnel r1, r2, $08900100",
    "bgez r1, $08900000",
    "bgezl r1, $08900000",
    "bgtz r1, $08900000",
    "bgtzl r1, $08900000",
    "blez r1, $08900000",
    "blezl r1, $08900000",
    "bltz r1, $08900000",
    "bltzl r1, $08900000",
    "bgezal r1, $08900000",
    "bgezall r1, $08900000",
    "bltzal r1, $08900000",
    "bltzall r1, $08900000",
    "bal $08900000",
    "j $08900000",
    "jal $0FFFFFFC",
    ".word $F0000000",
    ".word $FFFFFFFF",
};

TEST(Disassembler, TextReassemblesToTheSameWord) {
  for (const char* line : round_trip_lines) {
    u8 b[4];
    ASSERT_EQ(mips_assemble(mips_cpu, line, mips_code_ptr{code_base + 4, b}), 4) << line;
    const u32 word = klvr::load_le32(b);
    const std::string text = mips_disassemble_word(word, code_base + 4);
    if (std::string(line).rfind(".word", 0) != 0) {
      EXPECT_NE(text.rfind(".word", 0), 0u) << line << " gave " << text;
    }
    klvr::store_le32(b, ~word);
    EXPECT_EQ(mips_assemble(mips_cpu, text.c_str(), mips_code_ptr{code_base + 4, b}), 4)
        << line << " gave " << text;
    EXPECT_EQ(hex(klvr::load_le32(b)), hex(word)) << line << " gave " << text;
  }
}

// Instructions the assembler takes that have no text of their own: the
// HI/LO moves, multiplies and divides come back as their word, SYNC as an
// empty line, CACHE as no text at all.
TEST(Disassembler, AssembledWordsWithoutTextOfTheirOwn) {
  const struct {
    const char* line;
    bool as_word;
  } rows[] = {{"mfhi r1", true},     {"mflo r1", true},      {"mthi r1", true},    {"mtlo r1", true},
              {"mult r1, r2", true}, {"multu r1, r2", true}, {"div r1, r2", true}, {"divu r1, r2", true},
              {"sync", false},       {"cache 16(r2)", false}};
  for (const auto& r : rows) {
    u8 b[4];
    ASSERT_EQ(mips_assemble(mips_cpu, r.line, mips_code_ptr{code_base, b}), 4) << r.line;
    const u32 word = klvr::load_le32(b);
    test_output::stdout_capture printed;  // CACHE prints its line
    const std::string text = mips_disassemble_word(word, code_base);
    printed.take();
    EXPECT_EQ(text, r.as_word ? ".word   $" + hex(word) : "") << r.line;
  }
}

// Mnemonics the disassembler writes that the assembler does not take.
const std::set<std::string> disassembler_only = {
    "b",    "mul",   "tgei",  "tgeiu", "tlti",  "tltiu", "teqi",  "tnei",      "mfc1",   "mtc1",
    "bc1f", "add.s", "sub.s", "mul.s", "div.s", "mov.s", "neg.s", "trunc.w.s", "c.le.s", "cvt.s.w",
};

// Random words of every opcode, with fields cleared at random so that the
// recognised forms come up often: whatever text the assembler accepts must
// give back the word.
TEST(Disassembler, RandomWordsReassembleOrUseDisassemblerOnlyMnemonics) {
  std::mt19937 rng(12345);
  constexpr guest_addr at = 0x08A00000;
  test_output::stdout_capture printed;  // unknown float functions print a line
  int failures = 0;
  for (u32 op = 0; op < 64 && failures < 20; ++op) {
    for (int i = 0; i < 2048 && failures < 20; ++i) {
      const u32 word = random_word(rng, op);
      const std::string text = mips_disassemble_word(word, at);
      u8 b[4];
      klvr::store_le32(b, ~word);
      const int r = mips_assemble(mips_cpu, text.c_str(), mips_code_ptr{at, b});
      const std::string name = text.substr(0, text.find(' '));
      if (r == 4 && klvr::load_le32(b) == word) continue;
      if (r == -1 && disassembler_only.count(name)) continue;
      // An ins with its msb below its lsb has a size below 1, which no line gives.
      if (r == -1 && name == "ins" && ((word >> 11) & 31) < ((word >> 6) & 31)) continue;
      if (text.empty() && (word == 0x0000000Fu || op == 47)) continue;  // sync, cache
      ++failures;
      ADD_FAILURE() << hex(word) << " gave \"" << text << "\", reassembled " << r << " to "
                    << hex(klvr::load_le32(b));
    }
  }
  printed.take();
}

class DisassemblerDump : public ::testing::Test {
 protected:
  void SetUp() override {
    mips_reset(guest_static_scratchpad(), guest_static_ram());
    guest_write32(code_base, 0x00000000);
    guest_write32(code_base + 4, 0x8FBF0010);
  }
};

TEST_F(DisassemblerDump, GuestDumpPrintsTitleLinesAndEmptyLine) {
  test_output::stdout_capture printed;
  mips_dump_guest(code_base, 8, "code");
  EXPECT_EQ(printed.take(),
            "code:\n"
            "0x08900000: 00000000 | noop\n"
            "0x08900004: 8FBF0010 | lw      R31, $0010(R29)\n"
            "\n");
}

TEST_F(DisassemblerDump, GuestDumpStopsAtTheEndOfGuestMemory) {
  test_output::stdout_capture printed;
  mips_dump_guest(guest_ram_end - 4, 16, nullptr);
  EXPECT_EQ(printed.take(), "0x092FFFFC: 0000000D | break   $00000\n\n");
}

TEST_F(DisassemblerDump, HostDumpUsesTheGivenWords) {
  const u32 words[] = {0x03E00008, 0x00000000};
  test_output::stdout_capture printed;
  mips_dump_host(words, 0x08A00000, 8, nullptr);
  EXPECT_EQ(printed.take(),
            "0x08A00000: 03E00008 | jr      R31\n"
            "0x08A00004: 00000000 | noop\n"
            "\n");
}

TEST_F(DisassemblerDump, BufferGetsTheLineOrStars) {
  char buf[64];
  mips_disasm_to_buffer(code_base + 4, buf, sizeof buf);
  EXPECT_STREQ(buf, "lw      R31, $0010(R29)");
  mips_disasm_to_buffer(guest_ram_end, buf, sizeof buf);
  EXPECT_STREQ(buf, "***");
  mips_disasm_to_buffer(guest_ram_end - 2, buf, sizeof buf);
  EXPECT_STREQ(buf, "***");
  char small[8];
  mips_disasm_to_buffer(code_base + 4, small, sizeof small);
  EXPECT_STREQ(small, "lw     ");
}

}  // namespace
