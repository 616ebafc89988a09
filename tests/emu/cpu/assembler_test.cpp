/*
 * Checks the text assembler in three ways, with expected words compared as hex text so that a
 * mismatch reads as an instruction word. Fixed tables of accepted and refused lines go through a
 * helper that assembles into a small host buffer, so they need no guest memory. A fixture then
 * resets the machine and assembles straight into guest RAM and scratchpad, looking at the words
 * left behind and at what was printed. Last, a table of paired lines is assembled here and by the
 * GNU tools and compared word by word, which is skipped where those tools are not installed.
 */
#include "emu/cpu/assembler.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stdout_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The GNU link command below repeats this value as its -Ttext address, and many rows spell out
// targets as absolute addresses near it, so a change here has to be carried into all of those.
constexpr guest_addr code_base = 0x08900000;
// No accepted row expects this word, so finding it after a call means that the buffer was left
// alone.
constexpr u32 untouched = 0xDEADBEEF;

// Eight capital digits with leading zeros and no prefix. The refusal test also searches the
// printed warning for an address in exactly this form, so the format is more than a matter of
// display.
std::string hex(u32 w) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", w);
  return b;
}

// Assembles into a scratch word prefilled with `untouched`.
int assemble(const char* text, guest_addr at, u32& word) {
  // The host buffer receives the bytes, while the guest address passed beside it only tells the
  // assembler where the instruction is meant to stand, which branches and jumps need for their
  // encoding.
  u8 b[4];
  klvr::store_le32(b, untouched);
  const int r = mips_assemble(mips_cpu, text, mips_code_ptr{at, b});
  // Loaded whether or not the line was accepted, so a caller can also see that a refused line left
  // the marker in place.
  word = klvr::load_le32(b);
  return r;
}

// The address matters to the branch and jump rows. A branch stores the distance in words from the
// instruction after it: at code_base + 0x100 a target of $08900110 gives (0x110 - 0x104) / 4 = 3,
// and a branch to itself gives -1, stored as FFFF. The row at the end of its reach works out to
// code_base itself, and 0x1FFFC / 4 = 0x7FFF is the largest forward distance.
struct accepted_case {
  const char* what;
  const char* text;
  guest_addr at;
  u32 word;
};

// The texts the system itself writes, and the forms GNU as cannot check
// (console extensions, our own spellings).
const accepted_case accepted[] = {
    {"noop", "noop", code_base, 0x00000000},
    {"mnemonic in capitals", "NOOP", code_base, 0x00000000},
    {"negative hex immediate", "slti R1, R3, -$10", code_base, 0x2861FFF0},
    {"hex immediate after tab-free spaces", "slti    R1, R2, $16", code_base, 0x28410016},
    {"addiu hex", "addiu   R4, R0, $16", code_base, 0x24040016},
    {"no spaces after commas", "addiu r29,r29,20", code_base, 0x27BD0014},
    {"memory operand", "lw r31,16(r29)", code_base, 0x8FBF0010},
    {"unsigned hex memory offset", "lw r2, $FFF0(sp)", code_base, 0x8FA2FFF0},
    {"word of -1", ".word -1", code_base, 0xFFFFFFFF},
    {"ins at the top bit", "ins     R2, R0, 31, 1", code_base, 0x7C02FFC4},
    {"syscall without code", "syscall", code_base, 0x0000000C},
    {"syscall with code", "syscall 14", code_base, 0x0000038C},
    {"jalr one operand links r31", "jalr r2", code_base, 0x0040F809},
    {"jalr two operands", "jalr r3, r2", code_base, 0x00401809},
    {"beq forward", "beq r2, r3, $08900110", code_base + 0x100, 0x10430003},
    {"bne to itself", "bne r2, r0, $08900100", code_base + 0x100, 0x1440FFFF},
    {"beq at the end of its reach", "beq r0, r0, $08920000", code_base - 4 + 0x20000 - 0x1FFFC, 0x10007FFF},
    {"small negative unsigned immediate", "ori r2, r3, -1", code_base, 0x3462FFFF},
    {"unsigned immediate far below zero keeps its low 16 bits", "ori r1, r0, -40000", code_base, 0x340163C0},
    {"unsigned immediate of -2^32 + 1 is 1", "andi r1, r2, -$FFFFFFFF", code_base, 0x30410001},
    {"ext of all 32 bits from position 4", "ext r1, r2, 4, 32", code_base, 0x7C41F900},
    {"ext past bit 31", "ext r1, r2, 16, 17", code_base, 0x7C418400},
    {"trailing blanks and semicolons", "noop \t;;", code_base, 0x00000000},
    {"spaces as separators", "addu r1 r2 r3", code_base, 0x00430821},
    {"plus sign", "addiu r1, r2, +5", code_base, 0x24410005},
    {"max", "max r2, r3, r4", code_base, 0x0064102C},
    {"min", "min r2, r3, r4", code_base, 0x0064102D},
    {"wsbw", "wsbw r2, r3", code_base, 0x7C0310E0},
    {"bitrev", "bitrev r2, r3", code_base, 0x7C031520},
    {"halt", "halt", code_base, 0x70000000},
    {"mfic", "mfic", code_base, 0xFFFFFFFF},
    {"mtic", "mtic", code_base, 0xFFFFFFFF},
    {"jump in the same region", "j $0FFFFFFC", 0x08000000, 0x0BFFFFFF},
};

TEST(Assembler, AcceptedLinesGiveTheirWords) {
  for (const accepted_case& c : accepted) {
    u32 w;
    // Success is reported as 4, the size in bytes of the one word written.
    EXPECT_EQ(assemble(c.text, c.at, w), 4) << c.what << ": " << c.text;
    EXPECT_EQ(hex(w), hex(c.word)) << c.what << ": " << c.text;
  }
}

// The text is built with a format, as a caller with a code in a variable would do it. The code
// sits above the low six bits: 229 * 64 = 0x3940, plus the function number 0x0C gives 0x394C.
TEST(Assembler, SyscallFormatWithCode229) {
  char text[32];
  std::snprintf(text, sizeof text, "syscall %d", 229);
  u32 w;
  ASSERT_EQ(assemble(text, code_base, w), 4);
  EXPECT_EQ(hex(w), "0000394C");
}

// There is no address field because these lines are all assembled at code_base, and the rows about
// branch reach and jump region are worked out for that address.
struct refused_case {
  const char* what;
  const char* text;
};

// Many range rows sit just past a limit. Forward, $08920004 is 0x8000 words from the next
// instruction, one more than a signed 16-bit field holds; backward, $088E0000 is -0x8001 words
// away, one too few. The jump to $10000000 fails because a jump keeps the top four address bits of
// its own region, here 0, and the target needs 1.
const refused_case refused[] = {
    // unknown words
    {"eight-letter mnemonic", "bgezalll r1, $08900000"},
    {"unknown mnemonic", "frob r1, r2"},
    {"unknown register", "addu r1, r2, r32"},
    {"unknown register name", "addu r1, r2, x3"},
    {"float register where a general one belongs", "addu r1, r2, f3"},
    {"empty line", ""},
    {"leading blank", " noop"},
    // syntax
    {"missing operand", "addiu r1, r2"},
    {"trailing text", "addiu r1, r2, 5 junk"},
    {"trailing text after noop", "noop x"},
    {"digits run into letters", "addiu r1, r2, 12x"},
    {"dollar before the sign", "addiu r1, r2, $-5"},
    {"second sign", "addiu r1, r2, --5"},
    {"second dollar", "addiu r1, r2, $$5"},
    {"sign without digits", "addiu r1, r2, -"},
    {"magnitude above 32 bits", ".word 4294967296"},
    {"memory operand without register", "lw r1, 16"},
    {"memory operand without closing parenthesis", "lw r1, 16(r2"},
    {"cache with an operation number", "cache 1, 16(r2)"},
    // operands out of range
    {"shift of 32", "sll r1, r2, 32"},
    {"signed immediate above 32767", "addiu r1, r2, 32768"},
    {"signed immediate below -32768", "addiu r1, r2, -32769"},
    {"signed immediate as hex above 16 bits", "slti r1, r2, $FFFF"},
    {"unsigned immediate above 0xFFFF", "ori r1, r2, $10000"},
    {"lui above 0xFFFF", "lui r1, 65536"},
    {"memory offset above 16 bits", "lw r1, $10000(r2)"},
    {"memory offset below -32768", "lw r1, -32769(r2)"},
    {"syscall code of 0x100000", "syscall $100000"},
    {"break code of 0x100000", "break 1048576"},
    {"jump to a misaligned target", "j $08900002"},
    {"jump to another 256 MB region", "jal $10000000"},
    {"branch to a misaligned target", "beq r1, r2, $08900002"},
    {"branch beyond the forward reach", "beq r1, r2, $08920004"},
    {"branch beyond the backward reach", "bgez r1, $088E0000"},
    {"ext size 33", "ext r1, r2, 0, 33"},
    {"ext position 32", "ext r1, r2, 32, 1"},
    {"ext size 0", "ext r1, r2, 0, 0"},
    {"ins size 0", "ins r1, r2, 0, 0"},
    {"ins position 32", "ins r1, r2, 32, 1"},
    {"ins past bit 31", "ins r1, r2, 31, 2"},
};

TEST(Assembler, RefusedLinesWriteNothing) {
  for (const refused_case& c : refused) {
    u32 w;
    EXPECT_EQ(assemble(c.text, code_base, w), -1) << c.what << ": " << c.text;
    // A return of -1 is not enough: a line found bad only at a late operand must not leave a
    // partly built word behind.
    EXPECT_EQ(hex(w), hex(untouched)) << c.what << ": " << c.text;
  }
}

class AssembleAt : public ::testing::Test {
 protected:
  // Runs before each test, so words assembled by one test cannot reach the next. The refusal test
  // counts on this state: RAM words it looks at read 0000000D and scratchpad words read 0.
  void SetUp() override { mips_reset(guest_static_scratchpad(), guest_static_ram()); }
};

TEST_F(AssembleAt, WritesTheGuestWordQuietly) {
  test_output::stdout_capture printed;
  EXPECT_EQ(mips_assemble_at(0x08900010, "lw r31,16(r29)"), 4);
  // The same call also takes a scratchpad address, far below RAM.
  EXPECT_EQ(mips_assemble_at(0x00013FFC, "noop"), 4);
  EXPECT_EQ(printed.take(), "");
  EXPECT_EQ(hex(guest_read32(0x08900010)), "8FBF0010");
  EXPECT_EQ(hex(guest_read32(0x00013FFC)), "00000000");
}

// A refusal has three parts, checked for each row: the result -1, a line starting with "WARNING: "
// that names both the text and the address, and memory left as it was.
TEST_F(AssembleAt, RefusalsWarnAndWriteNothing) {
  struct row {
    const char* what;
    guest_addr at;
    const char* text;
  };
  // The first two rows pair a good address with bad text; the others pair good text with an
  // address that is outside guest memory, runs over its end or is not a multiple of 4. The
  // misaligned rows inside a region use .word -1 because its FF bytes would stand out against the
  // 0D and 00 already there.
  const row rows[] = {
      {"out-of-range operand", 0x08900010, "sll r1, r2, 32"},
      {"unknown mnemonic", 0x08900010, "frob"},
      {"last word straddling the end of RAM", 0x092FFFFE, "noop"},
      {"end of RAM", guest_ram_end, "noop"},
      {"address 0", 0, "noop"},
      {"past the scratchpad", guest_scratchpad_end - 2, "noop"},
      {"RAM halfword between two words", 0x08900012, ".word -1"},
      {"RAM byte 1 of a word", 0x08900015, ".word -1"},
      {"RAM byte 3 of a word", 0x0890001B, ".word -1"},
      {"scratchpad halfword between two words", 0x00010002, ".word -1"},
  };
  for (const row& r : rows) {
    // A new capture for each row, so a warning from an earlier row cannot satisfy the checks of a
    // later one.
    test_output::stdout_capture printed;
    EXPECT_EQ(mips_assemble_at(r.at, r.text), -1) << r.what;
    const std::string out = printed.take();
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(out.rfind("WARNING: ", 0), 0u) << r.what << ": " << out;
    EXPECT_NE(out.find(r.text), std::string::npos) << r.what << ": " << out;
    EXPECT_NE(out.find(hex(r.at)), std::string::npos) << r.what << ": " << out;
  }
  // These four words cover every byte the misaligned RAM rows could have touched: a write at
  // 0x08900012 would reach into the words at 10 and 14, one at 0x08900015 into 14 and 18, and one
  // at 0x0890001B into 18 and 1C.
  for (guest_addr a = 0x08900010; a < 0x08900020; a += 4)
    EXPECT_EQ(hex(guest_read32(a)), "0000000D") << hex(a);
  EXPECT_EQ(hex(guest_read32(0x092FFFFC)), "0000000D");
  // A write at 0x00010002 would have spilled over both this word and the next.
  EXPECT_EQ(hex(guest_read32(0x00010000)), "00000000");
  EXPECT_EQ(hex(guest_read32(0x00010004)), "00000000");
  EXPECT_EQ(hex(guest_read32(guest_scratchpad_end - 4)), "00000000");
}

// Each row: our text, and the same instruction in GNU syntax. Row i sits at
// code_base + 4 * i; GNU branch targets are written relative to `start`.
struct gnu_row {
  // Branch and jump targets are absolute here and relative to `start` on the GNU side; they name
  // the same place only while `start` is linked at code_base.
  const char* ours;
  const char* gnu;
};

// Each GNU line must assemble to exactly one word, or every later row is compared with the wrong
// one. That is why div and divu name $0 as destination, which asks GNU as for the bare instruction
// and not its checking macro. GNU break takes its code as two 10-bit halves, so our $FFFFF is
// written there as 0x3ff,0x3ff.
const gnu_row gnu_rows[] = {
    // rd, rs, rt, both register spellings
    {"add r1, r2, r3", "add $1,$2,$3"},
    {"addu v0, a0, a1", "addu $2,$4,$5"},
    {"and t0, t1, t2", "and $8,$9,$10"},
    {"movn s0, s1, s2", "movn $16,$17,$18"},
    {"movz t8, t9, k0", "movz $24,$25,$26"},
    {"nor k1, gp, sp", "nor $27,$28,$29"},
    {"or fp, ra, zero", "or $30,$31,$0"},
    {"slt at, v1, a2", "slt $1,$3,$6"},
    {"sltu a3, t3, t4", "sltu $7,$11,$12"},
    {"sub t5, t6, t7", "sub $13,$14,$15"},
    {"subu s3, s4, s5", "subu $19,$20,$21"},
    {"XOR S6, S7, R31", "xor $22,$23,$31"},
    // rd, rt, rs
    {"sllv r1, r2, r3", "sllv $1,$2,$3"},
    {"srav r4, r5, r6", "srav $4,$5,$6"},
    {"srlv r7, r8, r9", "srlv $7,$8,$9"},
    {"rotrv r10, r11, r12", "rotrv $10,$11,$12"},
    // rd, rt, shift amount
    {"sll r1, r2, 0", "sll $1,$2,0"},
    {"sll r4, r5, 31", "sll $4,$5,31"},
    {"sra r1, r2, $1F", "sra $1,$2,31"},
    {"srl r1, r2, 16", "srl $1,$2,16"},
    {"rotr r1, r2, 8", "rotr $1,$2,8"},
    // rd, rt and rd, rs
    {"seb r1, r2", "seb $1,$2"},
    {"seh r3, r4", "seh $3,$4"},
    {"wsbh r5, r6", "wsbh $5,$6"},
    {"clo r7, r8", "clo $7,$8"},
    {"clz r9, r10", "clz $9,$10"},
    // rs, rt
    {"div r1, r2", "div $0,$1,$2"},
    {"divu r3, r4", "divu $0,$3,$4"},
    {"mult r5, r6", "mult $5,$6"},
    {"multu r7, r8", "multu $7,$8"},
    {"madd r9, r10", "madd $9,$10"},
    {"maddu r11, r12", "maddu $11,$12"},
    {"msub r13, r14", "msub $13,$14"},
    {"msubu r15, r16", "msubu $15,$16"},
    {"teq r1, r2", "teq $1,$2"},
    {"tge r1, r2", "tge $1,$2"},
    {"tgeu r1, r2", "tgeu $1,$2"},
    {"tlt r1, r2", "tlt $1,$2"},
    {"tltu r1, r2", "tltu $1,$2"},
    {"tne r1, r2", "tne $1,$2"},
    // immediates
    {"addi r1, r2, -32768", "addi $1,$2,-32768"},
    {"addiu r1, r2, 32767", "addiu $1,$2,32767"},
    {"slti R1, R3, -$10", "slti $1,$3,-16"},
    {"sltiu r1, r2, $7FFF", "sltiu $1,$2,0x7fff"},
    {"andi r1, r2, $FFFF", "andi $1,$2,0xffff"},
    {"ori r1, r0, -40000", "ori $1,$0,0x63c0"},
    {"xori r1, r2, -1", "xori $1,$2,0xffff"},
    {"ori r1, r2, 0", "ori $1,$2,0"},
    {"xori r1, r2, 1234", "xori $1,$2,1234"},
    {"lui r1, $FFFF", "lui $1,0xffff"},
    // memory operands
    {"lb r1, -1(r2)", "lb $1,-1($2)"},
    {"lbu r1, $7FFF(r3)", "lbu $1,32767($3)"},
    {"lh r1, -32768(r4)", "lh $1,-32768($4)"},
    {"lhu r1, 2(r5)", "lhu $1,2($5)"},
    {"lw r31,16(r29)", "lw $31,16($29)"},
    {"lwl r1, 3(r2)", "lwl $1,3($2)"},
    {"lwr r1, 0(r2)", "lwr $1,0($2)"},
    {"ll r1, 8(r2)", "ll $1,8($2)"},
    {"sb r1, 1(r2)", "sb $1,1($2)"},
    {"sh r1, -2(r2)", "sh $1,-2($2)"},
    {"sw ra, 20(sp)", "sw $31,20($29)"},
    {"swl r1, 3(r2)", "swl $1,3($2)"},
    {"swr r1, 0(r2)", "swr $1,0($2)"},
    {"sc r1, 8(r2)", "sc $1,8($2)"},
    {"lwc1 f2, -8(sp)", "lwc1 $f2,-8($29)"},
    {"swc1 F31, 4(r4)", "swc1 $f31,4($4)"},
    {"synci -4(r3)", "synci -4($3)"},
    {"cache 16(r2)", "cache 0,16($2)"},
    // branches (row 68 is at code_base + 0x110)
    {"beq r2, r3, $08900200", "beq $2,$3,start+0x200"},
    {"bne r2, r0, $08900000", "bne $2,$0,start"},
    {"beql r1, r2, $08900110", "beql $1,$2,start+0x110"},
    {"bnel r1, r2, $08900118", "bnel $1,$2,start+0x118"},
    {"bgez r1, $08900120", "bgez $1,start+0x120"},
    {"bgezl r1, $08900100", "bgezl $1,start+0x100"},
    {"bgtz r1, $08900000", "bgtz $1,start"},
    {"bgtzl r1, $08900004", "bgtzl $1,start+4"},
    {"blez r1, $08900400", "blez $1,start+0x400"},
    {"blezl r1, $08900400", "blezl $1,start+0x400"},
    {"bltz r1, $08900000", "bltz $1,start"},
    {"bltzl r1, $08900000", "bltzl $1,start"},
    {"bgezal r1, $08900000", "bgezal $1,start"},
    {"bgezall r1, $08900000", "bgezall $1,start"},
    {"bltzal r1, $08900000", "bltzal $1,start"},
    {"bltzall r1, $08900000", "bltzall $1,start"},
    {"bal $08900000", "bal start"},
    {"bal $08920000", "bal start+0x20000"},
    // jumps
    {"j $08900100", "j start+0x100"},
    {"jal $0A000000", "jal 0x0a000000"},
    {"jr ra", "jr $31"},
    {"jalr r2", "jalr $2"},
    {"jalr r3, r2", "jalr $3,$2"},
    {"mthi r1", "mthi $1"},
    {"mtlo r2", "mtlo $2"},
    {"mfhi r3", "mfhi $3"},
    {"mflo r4", "mflo $4"},
    // bit fields
    {"ext r1, r2, 0, 32", "ext $1,$2,0,32"},
    {"ext r1, r2, 4, 8", "ext $1,$2,4,8"},
    {"ext r1, r2, 31, 1", "ext $1,$2,31,1"},
    {"ins r2, r0, 31, 1", "ins $2,$0,31,1"},
    {"ins r1, r2, 0, 32", "ins $1,$2,0,32"},
    {"ins r1, r2, 4, 8", "ins $1,$2,4,8"},
    // no operand, codes, words
    {"noop", "nop"},
    {"sync", "sync"},
    {"break", "break"},
    {"break $1C7", "break 0,0x1c7"},
    {"break $FFFFF", "break 0x3ff,0x3ff"},
    {"syscall", "syscall"},
    {"syscall 229", "syscall 229"},
    {"syscall $FFFFF", "syscall 0xfffff"},
    {".word -1", ".word -1"},
    {".word $12345678", ".word 0x12345678"},
};

// The shell's own lookup answers through its exit status, and its output is thrown away to keep
// the test log short.
bool have_tool(const char* name) {
  const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST(Assembler, AgreesWithGnuAs) {
  for (const char* tool : {"mipsel-linux-gnu-as", "mipsel-linux-gnu-ld", "mipsel-linux-gnu-objcopy"})
    if (!have_tool(tool)) GTEST_SKIP() << tool << " is not installed";

  const test_files::scratch_dir scratch("asm");
  const std::filesystem::path dir(scratch.dir());
  {
    // The inner scope closes the stream, so the whole source is on disk before the assembler opens
    // it.
    std::ofstream s(dir / "t.s");
    // With noreorder GNU as puts no instructions of its own into delay slots, which keeps one word
    // per row, and noat lets the rows use register 1 freely.
    s << "\t.set noreorder\n\t.set noat\n\t.text\n\t.globl start\nstart:\n";
    for (const gnu_row& r : gnu_rows) s << '\t' << r.gnu << '\n';
  }
  // The options serve the word-by-word comparison: -EL matches the little-endian loads,
  // -mno-fix-loongson3-llsc stops the assembler from adding a sync around ll, and -Ttext gives
  // `start` the address of code_base. objcopy then strips the ELF wrapping, so row i begins at
  // byte i * 4 of t.bin. The && chain stops at the first tool that fails, and all three write to
  // the same log.
  const std::string cmd =
      "cd '" + dir.string() +
      "' && mipsel-linux-gnu-as -EL -march=mips32r2 -mno-fix-loongson3-llsc -o t.o t.s >log 2>&1"
      " && mipsel-linux-gnu-ld -EL -N -Ttext=0x08900000 -e start -o t.elf t.o >>log 2>&1"
      " && mipsel-linux-gnu-objcopy -O binary -j .text t.elf t.bin >>log 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string log = test_files::read_text(dir / "log");
  const std::string bin = test_files::read_text(dir / "t.bin");
  ASSERT_EQ(rc, 0) << log;
  // At least, not exactly, because the section may be padded at its end; a shorter file would make
  // the loop below read past the data.
  ASSERT_GE(bin.size(), std::size(gnu_rows) * 4) << log;

  for (size_t i = 0; i < std::size(gnu_rows); ++i) {
    // Has to be the address at which the linker placed the same row, since branch words depend on
    // it. Row 68 stands at 0x08900110, so its branch to $08900200 holds (0x200 - 0x114) / 4 =
    // 0x3B.
    const guest_addr at = code_base + static_cast<u32>(i) * 4;
    u32 ours;
    EXPECT_EQ(assemble(gnu_rows[i].ours, at, ours), 4) << gnu_rows[i].ours;
    const u32 gnu = klvr::load_le32(bin.data() + i * 4);
    EXPECT_EQ(hex(ours), hex(gnu)) << gnu_rows[i].ours << "  vs GNU  " << gnu_rows[i].gnu << " at "
                                   << hex(at);
  }
}

}  // namespace
