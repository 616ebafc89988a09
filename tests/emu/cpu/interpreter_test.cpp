// The interpreter over a table of instruction cases, and the ways a run ends.
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

#include "emu/cpu_fixture.h"
#include "support/stdout_capture.h"

namespace {

// One row of the table, run by Insn.Executes: load the registers in `in`, run `code` as a call,
// then compare the registers in `out`.
struct insn_case {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // The index also reaches the float registers and the compare flag, which share one numbering
  // with the general registers. Float values are given as raw bits. A register left out keeps what
  // fresh_cpu() gave it, and several rows count on that being 0.
  std::map<u32, u32> in;          // register index -> value before
  std::vector<std::string> code;  // ends with a return through r31
  // Only the registers listed here are compared. To show that something did not happen, a row has
  // to list the untouched register: NotTakenBeqlSkipsDelaySlot expects r2 = 0 because the delay
  // slot would have made it 7.
  std::map<u32, u32> out;         // register index -> value after
};

// Gives the bit pattern of the float, not its value turned into an integer: fbits(1.0f) is
// 0x3F800000, not 1. Registers are set and compared as u32, so float cases go through this.
u32 fbits(float f) { return std::bit_cast<u32>(f); }

constexpr u32 F0 = MIPS_F0, F1 = MIPS_F0 + 1;

// A branch target @n is word n of the snippet, counted from 0: in the first row word 0 branches to
// word 3, word 1 still runs in the delay slot and gives r2 = 5, and word 2 is skipped, so r3 = 5 +
// 1 = 6. Rows whose link lands in r31 clear it before the last jr, since the link replaced the 0
// that ends the run. Register shifts use the low five bits of the amount, so 36 rotates 0x12345678
// by 4 and gives 0x81234567. r0 is ordinary storage: after addiu r0, r0, 5 it reads 5.
const insn_case k_cases[] = {
    {"TakenBeqRunsDelaySlot",
     {},
     {"beq r0, r0, @3", "addiu r2, r0, 5", "addiu r2, r2, 100", "addiu r3, r2, 1", "jr r31", "noop"},
     {{2, 5}, {3, 6}}},
    {"NotTakenBeqRunsDelaySlot",
     {{4, 1}},
     {"beq r4, r0, @4", "addiu r2, r0, 7", "addiu r3, r0, 9", "jr r31", "noop"},
     {{2, 7}, {3, 9}}},
    {"NotTakenBeqlSkipsDelaySlot",
     {{4, 1}},
     {"beql r4, r0, @4", "addiu r2, r0, 7", "addiu r3, r0, 9", "jr r31", "noop"},
     {{2, 0}, {3, 9}}},
    {"TakenBnelRunsDelaySlot",
     {{4, 1}},
     {"bnel r4, r0, @3", "addiu r2, r0, 7", "addiu r2, r0, 8", "jr r31", "noop"},
     {{2, 7}}},
    {"BlezlNotTakenSkips",
     {{4, 3}},
     {"blezl r4, @3", "addiu r2, r0, 1", "addiu r3, r0, 2", "jr r31", "noop"},
     {{2, 0}, {3, 2}}},
    {"BgtzTaken",
     {{4, 3}},
     {"bgtz r4, @3", "noop", "addiu r2, r0, 1", "addiu r3, r0, 2", "jr r31", "noop"},
     {{2, 0}, {3, 2}}},
    {"BltzalNotTakenKeepsRa",
     {{4, 1}},
     {"bltzal r4, @4", "noop", "addu r3, r31, r0", "jr r31", "noop"},
     {{3, 0}}},
    {"BgezalR0BranchesAndLinks",
     {},
     {"bgezal r0, @3", "noop", "addiu r2, r0, 1", "addu r3, r31, r0", "addu r31, r0, r0", "jr r31", "noop"},
     {{2, 0}, {3, k_code_base + 8}}},
    {"BltzlNotTakenSkips",
     {{4, 0}},
     {"bltzl r4, @3", "addiu r2, r0, 1", "addiu r3, r0, 2", "jr r31", "noop"},
     {{2, 0}, {3, 2}}},
    {"JalLinksAndRunsDelaySlot",
     {},
     {"jal @3", "addiu r2, r0, 4", "noop", "addu r3, r31, r0", "addu r31, r0, r0", "jr r31", "noop"},
     {{2, 4}, {3, k_code_base + 8}}},
    {"JalrWritesRdBeforeReadingRs",
     {{5, k_code_base + 16}},
     {"jalr r6, r5", "noop", "noop", "noop", "addu r3, r6, r0", "jr r31", "noop"},
     {{3, k_code_base + 8}}},
    {"DivMinByMinusOne",
     {{4, 0x80000000u}, {5, 0xFFFFFFFFu}},
     {"div r4, r5", "mflo r2", "mfhi r3", "jr r31", "noop"},
     {{2, 0x80000000u}, {3, 0xFFFFFFFFu}}},
    {"DivPositiveByZero",
     {{4, 5}, {5, 0}},
     {"div r4, r5", "mflo r2", "mfhi r3", "jr r31", "noop"},
     {{2, 0xFFFFFFFFu}, {3, 5}}},
    {"DivNegativeByZero",
     {{4, 0xFFFFFFFBu}, {5, 0}},
     {"div r4, r5", "mflo r2", "mfhi r3", "jr r31", "noop"},
     {{2, 1}, {3, 0xFFFFFFFBu}}},
    {"DivTruncatesTowardZero",
     {{4, 7}, {5, 0xFFFFFFFEu}},
     {"div r4, r5", "mflo r2", "mfhi r3", "jr r31", "noop"},
     {{2, 0xFFFFFFFDu}, {3, 1}}},
    {"DivuSmallByZero",
     {{4, 0x1234}, {5, 0}},
     {"divu r4, r5", "mflo r2", "mfhi r3", "jr r31", "noop"},
     {{2, 0xFFFF}, {3, 0x1234}}},
    {"DivuLargeByZero",
     {{4, 0x12345}, {5, 0}},
     {"divu r4, r5", "mflo r2", "jr r31", "noop"},
     {{2, 0xFFFFFFFFu}}},
    {"MultSigned",
     {{4, 0xFFFFFFFEu}, {5, 3}},
     {"mult r4, r5", "mflo r2", "mfhi r3", "jr r31", "noop"},
     {{2, 0xFFFFFFFAu}, {3, 0xFFFFFFFFu}}},
    {"MultuUnsigned",
     {{4, 0xFFFFFFFEu}, {5, 3}},
     {"multu r4, r5", "mflo r2", "mfhi r3", "jr r31", "noop"},
     {{2, 0xFFFFFFFAu}, {3, 2}}},
    {"MthiMtlo",
     {{4, 11}, {5, 12}},
     {"mthi r4", "mtlo r5", "mfhi r2", "mflo r3", "jr r31", "noop"},
     {{2, 11}, {3, 12}}},
    {"TruncNegativeRoundsDown",
     {{F0, fbits(-1.5f)}},
     {".word $4600004D", "jr r31", "noop"},
     {{F1, 0xFFFFFFFEu}}},
    {"TruncPositiveRoundsDown", {{F0, fbits(1.5f)}}, {".word $4600004D", "jr r31", "noop"}, {{F1, 1}}},
    {"TruncSaturatesFromTwoPow31",
     {{F0, fbits(2147483648.0f)}},
     {".word $4600004D", "jr r31", "noop"},
     {{F1, 0x7FFFFFFFu}}},
    {"TruncSaturatesHigh", {{F0, fbits(3e9f)}}, {".word $4600004D", "jr r31", "noop"}, {{F1, 0x7FFFFFFFu}}},
    {"TruncSaturatesLow", {{F0, fbits(-3e9f)}}, {".word $4600004D", "jr r31", "noop"}, {{F1, 0x80000000u}}},
    {"TruncMinusTwoPow31",
     {{F0, fbits(-2147483648.0f)}},
     {".word $4600004D", "jr r31", "noop"},
     {{F1, 0x80000000u}}},
    {"TruncNanGivesZero", {{F0, 0x7FC00000u}, {F1, 5}}, {".word $4600004D", "jr r31", "noop"}, {{F1, 0}}},
    {"NegS", {{F0, fbits(2.0f)}}, {".word $46000047", "jr r31", "noop"}, {{F1, fbits(-2.0f)}}},
    {"MovSKeepsNanBits", {{F0, 0x7FA12345u}}, {".word $46000046", "jr r31", "noop"}, {{F1, 0x7FA12345u}}},
    {"AddMulDivS",
     {{F0, fbits(1.5f)}, {MIPS_F0 + 2, fbits(0.25f)}},
     {".word $46020040", ".word $46020102", ".word $46020183", "jr r31", "noop"},
     {{F1, fbits(1.75f)}, {MIPS_F0 + 4, fbits(0.375f)}, {MIPS_F0 + 6, fbits(6.0f)}}},
    {"CvtSWAnyFunct", {{F0, 0xFFFFFFFDu}}, {".word $46800060", "jr r31", "noop"}, {{F1, fbits(-3.0f)}}},
    {"FloatCompareIsIgnored",
     {{MIPS_FPU_COND, 0}},
     {".word $46020032", "jr r31", "noop"},
     {{MIPS_FPU_COND, 0}}},
    {"Mfc1Mtc1",
     {{F0, 0x12345678u}, {4, 0xCAFEF00Du}},
     {".word $44020000", ".word $44840800", "jr r31", "noop"},
     {{2, 0x12345678u}, {F1, 0xCAFEF00Du}}},
    {"Rotr", {{4, 0x12345678u}}, {"rotr r2, r4, 8", "jr r31", "noop"}, {{2, 0x78123456u}}},
    {"Rotrv", {{4, 0x12345678u}, {5, 36}}, {"rotrv r2, r4, r5", "jr r31", "noop"}, {{2, 0x81234567u}}},
    {"SraAndSrlv",
     {{4, 0x80000010u}, {5, 33}},
     {"sra r2, r4, 4", "srlv r3, r4, r5", "jr r31", "noop"},
     {{2, 0xF8000001u}, {3, 0x40000008u}}},
    {"SravSllv",
     {{4, 0x80000010u}, {5, 4}},
     {"srav r2, r4, r5", "sllv r3, r4, r5", "jr r31", "noop"},
     {{2, 0xF8000001u}, {3, 0x00000100u}}},
    {"Ext", {{4, 0x12345678u}}, {"ext r2, r4, 4, 8", "jr r31", "noop"}, {{2, 0x67}}},
    {"ExtWhole", {{4, 0x12345678u}}, {"ext r2, r4, 0, 32", "jr r31", "noop"}, {{2, 0x12345678u}}},
    {"Ins", {{4, 0xAB}, {2, 0xFFFFFFFFu}}, {"ins r2, r4, 4, 8", "jr r31", "noop"}, {{2, 0xFFFFFABFu}}},
    {"InsWhole", {{4, 0xAB}, {2, 0xFFFFFFFFu}}, {"ins r2, r4, 0, 32", "jr r31", "noop"}, {{2, 0xAB}}},
    {"SebSeh",
     {{4, 0x1234AB80u}},
     {"seb r2, r4", "seh r3, r4", "jr r31", "noop"},
     {{2, 0xFFFFFF80u}, {3, 0xFFFFAB80u}}},
    {"R0IsWritable", {}, {"addiu r0, r0, 5", "addu r2, r0, r0", "jr r31", "noop"}, {{0, 5}, {2, 10}}},
    {"AddDoesNotTrap",
     {{4, 0x7FFFFFFFu}},
     {"add r2, r4, r4", "addi r3, r4, 1", "jr r31", "noop"},
     {{2, 0xFFFFFFFEu}, {3, 0x80000000u}}},
    {"SubIsIgnored", {{2, 9}, {4, 5}}, {"sub r2, r4, r4", "jr r31", "noop"}, {{2, 9}}},
    {"CompareImmediates",
     {{4, 5}},
     {"sltiu r2, r4, -1", "slti r3, r4, -1", "jr r31", "noop"},
     {{2, 1}, {3, 0}}},
    {"LogicImmediates",
     {{4, 0xFFFF1234u}},
     {"andi r2, r4, $FF00", "xori r3, r4, $FFFF", "ori r5, r0, $8000", "lui r6, $8001", "jr r31", "noop"},
     {{2, 0x1200}, {3, 0xFFFFEDCBu}, {5, 0x8000}, {6, 0x80010000u}}},
    {"RegisterLogic",
     {{4, 0xF0F0}, {5, 0xFF00}},
     {"and r2, r4, r5", "or r3, r4, r5", "xor r6, r4, r5", "nor r7, r4, r5", "jr r31", "noop"},
     {{2, 0xF000}, {3, 0xFFF0}, {6, 0x0FF0}, {7, 0xFFFF000Fu}}},
    {"SignedUnsignedCompare",
     {{4, 0xFFFFFFFFu}, {5, 1}},
     {"slt r2, r4, r5", "sltu r3, r4, r5", "jr r31", "noop"},
     {{2, 1}, {3, 0}}},
    {"MisalignedWordStoreAndLoad",
     {{4, 0xA1B2C3D4u}, {5, k_data_base}},
     {"sw r4, 1(r5)", "lw r2, 1(r5)", "lbu r3, 1(r5)", "lh r6, 3(r5)", "jr r31", "noop"},
     {{2, 0xA1B2C3D4u}, {3, 0xD4}, {6, 0xFFFFA1B2u}}},
    // Partial-word forms at each byte offset; the expected words are what
    // qemu-mipsel gives for the same instructions.
    {"LoadWordLeftEachOffset",
     {{2, 0xAABBCCDDu},
      {3, 0xAABBCCDDu},
      {6, 0xAABBCCDDu},
      {7, 0xAABBCCDDu},
      {4, 0x44332211u},
      {5, k_data_base}},
     {"sw r4, 0(r5)", "lwl r2, 0(r5)", "lwl r3, 1(r5)", "lwl r6, 2(r5)", "lwl r7, 3(r5)", "jr r31", "noop"},
     {{2, 0x11BBCCDDu}, {3, 0x2211CCDDu}, {6, 0x332211DDu}, {7, 0x44332211u}}},
    {"LoadWordRightEachOffset",
     {{2, 0xAABBCCDDu},
      {3, 0xAABBCCDDu},
      {6, 0xAABBCCDDu},
      {7, 0xAABBCCDDu},
      {4, 0x44332211u},
      {5, k_data_base}},
     {"sw r4, 0(r5)", "lwr r2, 0(r5)", "lwr r3, 1(r5)", "lwr r6, 2(r5)", "lwr r7, 3(r5)", "jr r31", "noop"},
     {{2, 0x44332211u}, {3, 0xAA443322u}, {6, 0xAABB4433u}, {7, 0xAABBCC44u}}},
    {"StoreWordLeftEachOffset",
     {{4, 0x44332211u}, {8, 0xDDCCBBAAu}, {5, k_data_base}},
     {"sw r4, 0(r5)", "sw r4, 4(r5)", "sw r4, 8(r5)", "sw r4, 12(r5)", "swl r8, 0(r5)", "swl r8, 5(r5)",
      "swl r8, 10(r5)", "swl r8, 15(r5)", "lw r2, 0(r5)", "lw r3, 4(r5)", "lw r6, 8(r5)", "lw r7, 12(r5)",
      "jr r31", "noop"},
     {{2, 0x443322DDu}, {3, 0x4433DDCCu}, {6, 0x44DDCCBBu}, {7, 0xDDCCBBAAu}}},
    {"StoreWordRightEachOffset",
     {{4, 0x44332211u}, {8, 0xDDCCBBAAu}, {5, k_data_base}},
     {"sw r4, 0(r5)", "sw r4, 4(r5)", "sw r4, 8(r5)", "sw r4, 12(r5)", "swr r8, 0(r5)", "swr r8, 5(r5)",
      "swr r8, 10(r5)", "swr r8, 15(r5)", "lw r2, 0(r5)", "lw r3, 4(r5)", "lw r6, 8(r5)", "lw r7, 12(r5)",
      "jr r31", "noop"},
     {{2, 0xDDCCBBAAu}, {3, 0xCCBBAA11u}, {6, 0xBBAA2211u}, {7, 0xAA332211u}}},
    {"PartialLoadPairs",
     {{2, 0xAABBCCDDu},
      {3, 0xAABBCCDDu},
      {6, 0xAABBCCDDu},
      {4, 0x44332211u},
      {9, 0x88776655u},
      {5, k_data_base}},
     {"sw r4, 0(r5)", "sw r9, 4(r5)", "lwl r2, 4(r5)", "lwr r2, 1(r5)", "lwr r3, 2(r5)", "lwl r3, 5(r5)",
      "lwl r6, 2(r5)", "lwr r6, 5(r5)", "jr r31", "noop"},
     {{2, 0x55443322u}, {3, 0x66554433u}, {6, 0x33887766u}}},
    {"PartialStoreAtTheLastRamByte",
     {{2, 0}, {4, 0x11223344u}, {5, guest_ram_end - 1}},
     {"swr r4, 0(r5)", "lwr r2, 0(r5)", "lbu r3, 0(r5)", "jr r31", "noop"},
     {{2, 0x44}, {3, 0x44}}},
    {"ByteAndHalfExtension",
     {{4, 0x000080FFu}, {5, k_data_base}},
     {"sh r4, 0(r5)", "lb r2, 0(r5)", "lbu r3, 0(r5)", "lh r6, 0(r5)", "lhu r7, 0(r5)", "jr r31", "noop"},
     {{2, 0xFFFFFFFFu}, {3, 0xFF}, {6, 0xFFFF80FFu}, {7, 0x80FF}}},
    {"ScratchpadAccess",
     {{4, 0x55667788u}, {5, 0x00013FF0u}},
     {"sw r4, 12(r5)", "sb r4, 0(r5)", "lw r2, 12(r5)", "lbu r3, 0(r5)", "jr r31", "noop"},
     {{2, 0x55667788u}, {3, 0x88}}},
    {"FloatLoadStore",
     {{F0, 0x3F800000u}, {5, k_data_base}},
     {"swc1 f0, 8(r5)", "lwc1 f1, 8(r5)", "lw r2, 8(r5)", "jr r31", "noop"},
     {{F1, 0x3F800000u}, {2, 0x3F800000u}}},
    {"NegativeOffsetWraps",
     {{4, 77}, {5, k_data_base + 0x10}},
     {"sw r4, -16(r5)", "lw r2, 0(r5)", "lw r3, -16(r5)", "jr r31", "noop"},
     {{2, 0}, {3, 77}}},
};

// Adds no state of its own; it only carries the row. The machine is global, so each test has to
// reset it itself.
class Insn : public ::testing::TestWithParam<insn_case> {};

TEST_P(Insn, Executes) {
  const insn_case& c = GetParam();
  // The reset comes first, because the snippet and the input registers set up below have to
  // survive until the call.
  fresh_cpu();
  // Fresh RAM holds BREAK 0 words, which are not zero. NegativeOffsetWraps reads the untouched
  // word at k_data_base + 0x10 and expects 0, so the area the rows use is cleared here. A row that
  // needs zeros beyond 64 bytes has to widen this.
  std::memset(guest_ptr(k_data_base), 0, 64);
  assemble_snippet(c.code);
  for (auto& [r, v] : c.in) mips_set_reg(r, v);
  mips_call(k_code_base);
  // A faulted run stops part way, and the registers it left could still match a row by chance, so
  // the fault is checked on its own.
  EXPECT_FALSE(mips_faulted());
  for (auto& [r, v] : c.out) EXPECT_EQ(mips_get_reg(r), v) << "register " << r;
}

// Names each test after its row instead of its position, so adding a row in the middle does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(Table, Insn, ::testing::ValuesIn(k_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- run ends -----------------------------------------------------------

TEST(RunEnd, JumpToZeroEndsAfterDelaySlot) {
  fresh_cpu();
  // Word 1 jumps to the 0 in r31, word 2 still runs as its delay slot, and word 3 must not run, or
  // r2 would end as 9 instead of 1.
  assemble_snippet({"addiu r2, r0, 1", "jr r31", "addiu r3, r0, 2", "addiu r2, r0, 9"});
  mips_call(k_code_base);
  EXPECT_EQ(mips_get_reg(2), 1u);
  EXPECT_EQ(mips_get_reg(3), 2u);
  EXPECT_TRUE(mips_cpu.reached_zero);
  // The addiu, the jr and the delay slot make three; the jump to 0 itself adds nothing to the
  // count.
  EXPECT_EQ(mips_cpu.insn_count, 3u);
}

TEST(RunEnd, CallKeepsCallersRa) {
  fresh_cpu();
  // The snippet overwrites r31 itself, so the value found after the call can only come from
  // mips_call() saving the caller's r31 and putting it back.
  assemble_snippet({"addiu r31, r0, 0", "addiu r2, r0, 3", "jr r31", "noop"});
  mips_set_reg(MIPS_RA, 0x08912340u);
  mips_call(k_code_base);
  EXPECT_EQ(mips_get_reg(MIPS_RA), 0x08912340u);
  EXPECT_EQ(mips_get_reg(2), 3u);
}

// Shared by both handlers below and never reset by them, so a test that checks it has to set it to
// 0 first.
int g_syscalls = 0;
u32 g_last_code = 0;
// A handler's nonzero return value makes the interpreter leave the current run, with the PC
// already moved to the address in r31.
int yielding_syscall(MIPS_machine&, u32 code) {
  ++g_syscalls;
  g_last_code = code;
  return 1;
}
// Returning 0 lets the run go on at r31. The code is copied to r2 so that the guest code after the
// call can show that the handler ran, and with which code.
int plain_syscall(MIPS_machine& c, u32 code) {
  ++g_syscalls;
  c.gpr[2] = code;
  return 0;
}

TEST(RunEnd, YieldingSyscallLeavesPcAtReturnAddress) {
  fresh_cpu();
  // The caller: jal to the stub, then go on.
  assemble_snippet({"jal @5", "noop", "addiu r3, r0, 7", "jr r31", "noop", "syscall 42"});
  // The snippet's jal at word 0 links r31 to k_code_base + 8, the word after its delay slot, and
  // word 5 holds the system call. Yielding there has to leave the PC at word 2, not at word 6
  // after the syscall.
  mips_set_syscall_handler(yielding_syscall);
  g_syscalls = 0;
  // mips_run() starts from the stored PC, which is what lets the second run below go on from where
  // the first one yielded.
  mips_set_reg(MIPS_PC, k_code_base);
  mips_run();
  EXPECT_EQ(g_syscalls, 1);
  EXPECT_EQ(g_last_code, 42u);
  EXPECT_EQ(mips_get_reg(MIPS_PC), k_code_base + 8);
  EXPECT_FALSE(mips_cpu.reached_zero);
  // The next run resumes after the call.
  mips_set_reg(MIPS_RA, 0);
  // r31 still held k_code_base + 8 from the jal. Without clearing it, the jr r31 at word 3 would
  // go back to word 2 again and again, and the run would not end.
  mips_run();
  EXPECT_EQ(mips_get_reg(3), 7u);
  EXPECT_TRUE(mips_cpu.reached_zero);
}

TEST(RunEnd, PlainSyscallReturnsToCallerWithoutDelaySlot) {
  fresh_cpu();
  assemble_snippet(
      {"jal @5", "noop", "addu r3, r2, r0", "addu r31, r0, r0", "jr r31", "syscall 9", "addiu r2, r0, 99"});
  // The syscall at word 5 returns straight to word 2. If word 6 ran as a delay slot, r2 would be
  // 99 when word 2 copies it to r3, so r3 = 9 shows that it did not. Word 5 is also the delay slot
  // of the jr at word 4, which is why the result is copied to r3 before that point.
  mips_set_syscall_handler(plain_syscall);
  mips_set_reg(MIPS_PC, k_code_base);
  mips_run();
  EXPECT_EQ(mips_get_reg(3), 9u);
  EXPECT_FALSE(mips_faulted());
}

TEST(RunEnd, SyscallWithZeroRaEndsTheRunWithPcZero) {
  fresh_cpu();
  assemble_snippet({"syscall 5"});
  mips_set_syscall_handler(plain_syscall);
  // The call starts with r31 = 0, so returning from the system call is itself the jump to 0 and no
  // jr is needed. The word after the syscall is still BREAK 0 from fresh RAM, so running on would
  // not go unnoticed.
  mips_call(k_code_base);
  EXPECT_EQ(mips_get_reg(MIPS_PC), 0u);
  EXPECT_EQ(mips_get_reg(2), 5u);
}

int g_break0 = 0;
// Returns, unlike the default action, which ends the process. That lets the test below look at the
// result afterwards.
void record_break0() { ++g_break0; }

TEST(RunEnd, BreakZeroRunsTheExitAction) {
  fresh_cpu();
  // Has to be in place before the call, or the BREAK 0 at the code base would end the whole test
  // program.
  mips_set_break0_handler(record_break0);
  g_break0 = 0;
  // Fresh RAM is all BREAK 0.
  test_output::stdout_capture printed;
  mips_call(k_code_base);
  // Takes the text of the run and drops it; only the number of handler calls matters here.
  printed.take();
  EXPECT_EQ(g_break0, 1);
}

TEST(RunEnd, BreakZeroExitsTheProcessWithMinusOne) {
  // The statement runs in a child process, so the exit does not end the other tests. The process
  // ends with -1, but the system keeps only the low eight bits of the status, which reads as 255.
  EXPECT_EXIT(
      {
        fresh_cpu();
        mips_call(k_code_base);
      },
      ::testing::ExitedWithCode(255), "");
}

TEST(RunEnd, UnimplementedWordIsReportedAndSkipped) {
  fresh_cpu();
  assemble_snippet({".word $60000000", "addiu r2, r0, 4", "jr r31", "noop"});
  test_output::stdout_capture printed;
  mips_call(k_code_base);
  std::string out = printed.take();
  EXPECT_EQ(mips_get_reg(2), 4u);
  // rfind() with position 0 can match only at the start of the text, so this is a prefix check. It
  // pins the address and the word and leaves the rest of the line open. r2 = 4 above shows that
  // the run went on with the next word.
  EXPECT_EQ(out.rfind("08A00000: 60000000      ", 0), 0u) << out;
  EXPECT_FALSE(mips_faulted());
}

// ---- nested runs ----------------------------------------------------------

// A function whose system call runs the same function again, through
// mips_call, until `g_nest_wanted` runs are in progress.
u32 g_nest_wanted = 0;
// Handlers in progress now: raised on entry and lowered on the way out, so it is back at 0 once
// the outermost run ends.
u32 g_nest_level = 0;
u32 g_nest_deepest = 0;
// Stays set once any nested mips_call() returns false. The handler returns 0 in either case, so
// this flag is how the test learns of the failure.
bool g_nest_inner_failed = false;
// With g_nest_wanted = 2, the first handler sees level 1 < 2 and starts run 2. Its handler sees
// level 2, starts nothing and returns, and both levels unwind. The level test comes first in the
// condition, so no run is started once enough are in progress.
int nesting_syscall(MIPS_machine&, u32) {
  ++g_nest_level;
  g_nest_deepest = std::max(g_nest_deepest, g_nest_level);
  if (g_nest_level < g_nest_wanted && !mips_call(k_code_base)) g_nest_inner_failed = true;
  --g_nest_level;
  return 0;
}

TEST(NestedRuns, DepthLimit) {
  struct row {
    const char* what;
    u32 wanted;  // runs in progress at the deepest point
    bool fault;
    u32 deepest;  // system calls in progress at the deepest point
  };
  // One past the limit, the extra run is refused before its first instruction, so the deepest
  // handler level stays at mips_max_run_depth. With 0xFFFFFFFF wanted, the level never gets there,
  // and only the depth limit ends the recursion.
  const row rows[] = {
      {"one run", 1, false, 1},
      {"two runs", 2, false, 2},
      {"at the limit", mips_max_run_depth, false, mips_max_run_depth},
      {"one past the limit", mips_max_run_depth + 1, true, mips_max_run_depth},
      {"a function that runs itself for ever", 0xFFFFFFFFu, true, mips_max_run_depth},
  };
  for (const row& r : rows) {
    fresh_cpu();
    // There is no jr r31, because the syscall itself returns to r31. Each run adds 1 to the same
    // r2, so r2 ends as the number of runs that took place.
    assemble_snippet({"addiu r2, r2, 1", "syscall 3"});
    mips_set_syscall_handler(nesting_syscall);
    g_nest_wanted = r.wanted;
    // These globals outlive a row, so each row starts them afresh; a deepest level left by an
    // earlier row would hide a shallower one.
    g_nest_level = g_nest_deepest = 0;
    g_nest_inner_failed = false;
    mips_set_reg(2, 0);
    test_output::stdout_capture printed;
    const bool ok = mips_call(k_code_base);
    const std::string out = printed.take();
    EXPECT_EQ(ok, !r.fault) << r.what;
    EXPECT_EQ(mips_faulted(), r.fault) << r.what;
    EXPECT_EQ(g_nest_inner_failed, r.fault) << r.what;
    EXPECT_EQ(g_nest_deepest, r.deepest) << r.what;
    // The depth has to come back to 0 after a fault too, or later calls would start with part of
    // the limit already used up.
    EXPECT_EQ(mips_cpu.run_depth, 0u) << r.what;
    if (r.fault) {
      EXPECT_EQ(out.rfind("ERROR: ", 0), 0u) << r.what << ": " << out;
      EXPECT_NE(out.find("nested"), std::string::npos) << r.what << ": " << out;
      EXPECT_FALSE(mips_cpu.reached_zero) << r.what;
    } else {
      EXPECT_EQ(out, "") << r.what;
      EXPECT_EQ(mips_get_reg(2), r.wanted) << r.what;  // every level ran its function
    }
  }
}

// The "reached address 0" flag belongs to each run: a run nested in a
// system call or hook ends at 0, the enclosing run goes on and yields, and
// a frame loop that reads the flag after each run must not see an end.
int nested_call_then_yield(MIPS_machine&, u32 code) {
  // The syscall code is a set of bits: 1 only makes the nested call, 2 only yields, and 3 makes
  // the nested call first and then yields in the same system call.
  if (code & 1) mips_call(k_code_base + 0x100);  // the "load": a function that returns
  return (code & 2) ? 1 : 0;                     // the frame step
}
// Returns 0 without moving the PC, so the word the hook displaced still runs after the nested
// call.
int nested_call_hook() {
  mips_call(k_code_base + 0x100);
  return 0;
}

TEST(NestedRuns, ReachedZeroStaysWithItsOwnRun) {
  struct row {
    const char* what;
    std::vector<std::string> frame;  // the guest's frame loop; stubs are called with jal
    int hook_word;                   // word whose hook loads, or -1
  };
  // In the first row word 0 calls the stub at word 6, which loads, and word 2 calls the stub at
  // word 7, which yields with the PC at word 4. The next run takes the jump there back to word 0.
  // In the last row the load comes from a hook on the jr r31 at word 6, and the yield from word 8.
  const row rows[] = {
      {"load, then the frame step",
       {"jal @6", "noop", "jal @7", "noop", "j @0", "noop", "syscall 1", "syscall 2"},
       -1},
      {"load and frame step in one call", {"jal @4", "noop", "j @0", "noop", "syscall 3"}, -1},
      {"hook that loads, then the frame step",
       {"jal @6", "noop", "jal @8", "noop", "j @0", "noop", "jr r31", "noop", "syscall 2"},
       6},
  };
  for (const row& r : rows) {
    fresh_cpu();
    mips_set_syscall_handler(nested_call_then_yield);
    assemble_snippet(r.frame);
    // The nested function counts its calls in r3. It sits 0x100 bytes, or 64 words, after the
    // frame loop, so a loop longer than that would be overwritten by it.
    assemble_snippet({"addiu r3, r3, 1", "jr r31", "noop"}, k_code_base + 0x100);
    if (r.hook_word >= 0) {
      // Word index to byte address: word 6 is at k_code_base + 24.
      const guest_addr at = k_code_base + 4 * static_cast<u32>(r.hook_word);
      // The hook record keeps the word that was there, so it has to be read before the store below
      // replaces it with the break word.
      mips_hook h{at, 0, -1, nested_call_hook, mips_cpu.next_hook_index++, klvr::load_le32(guest_ptr(at))};
      mips_cpu.hooks.push_back(h);
      klvr::store_le32(guest_ptr(at), hook_break_word(h.index));
    }
    mips_set_reg(MIPS_RA, 0);
    mips_set_reg(MIPS_PC, k_code_base);
    u32 frames = 0;
    // Each mips_run() covers one frame and returns at the yield. Breaking out early leaves frames
    // below 3, which the check after the loop reports.
    for (; frames < 3; ++frames) {
      mips_run();
      ASSERT_FALSE(mips_faulted()) << r.what;
      if (mips_cpu.reached_zero || mips_get_reg(MIPS_PC) == 0) break;
    }
    EXPECT_EQ(frames, 3u) << r.what << ": the loop saw the program end";
    EXPECT_GE(mips_get_reg(3), 3u) << r.what;  // the nested function ran each frame
  }
}

// ---- guest faults -------------------------------------------------------

struct fault_case {
  const char* name;
  std::vector<std::string> code;
  std::map<u32, u32> in;
  // It is searched for anywhere in the line, so a row can give just the address that matters.
  const char* expect;  // text the ERROR line must hold
};

// A word access is refused if any of its four bytes lies outside: at 092FFFFE the first two bytes
// are still RAM and the last two are past its end at 09300000. The partial-word forms report the
// aligned word they touch, not the byte address: lwl at 088FFFFC + 3 = 088FFFFF is reported as
// 088FFFFC, and swr at 00014001 as 00014000.
const fault_case k_faults[] = {
    {"LoadFromZero", {"lw r2, 0(r0)", "jr r31", "noop"}, {}, "guest address 00000000 (pc 08A00000)"},
    {"StoreBelowRam", {"sw r2, 0(r4)", "jr r31", "noop"}, {{4, 0x088FFFFCu}}, "088FFFFC"},
    {"WordStraddlesRamEnd", {"sw r2, 0(r4)", "jr r31", "noop"}, {{4, 0x092FFFFEu}}, "092FFFFE"},
    {"WordStraddlesScratchpadEnd", {"lw r2, 0(r4)", "jr r31", "noop"}, {{4, 0x00013FFEu}}, "00013FFE"},
    {"PartialLoadBelowRam", {"lwl r2, 3(r4)", "jr r31", "noop"}, {{4, 0x088FFFFCu}}, "088FFFFC"},
    {"PartialStoreAfterScratchpad", {"swr r2, 0(r4)", "jr r31", "noop"}, {{4, 0x00014001u}}, "00014000"},
    {"JumpOutsideRam", {"jr r4", "noop"}, {{4, 0x12345678u}}, "12345678"},
    {"MisalignedJump", {"jr r4", "noop"}, {{4, k_code_base + 2}}, "08A00002"},
};

class Fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(Fault, EndsTheRunWithAnErrorLine) {
  const fault_case& c = GetParam();
  fresh_cpu();
  assemble_snippet(c.code);
  for (auto& [r, v] : c.in) mips_set_reg(r, v);
  // Only the first call is captured, so the text checked below is that of the run that faulted.
  test_output::stdout_capture printed;
  mips_call(k_code_base);
  std::string out = printed.take();
  EXPECT_TRUE(mips_faulted());
  EXPECT_EQ(out.rfind("ERROR: ", 0), 0u) << out;
  EXPECT_NE(out.find(c.expect), std::string::npos) << out;
  // Once faulted, further runs return at once.
  u64 n = mips_cpu.insn_count;
  // The fault is sticky: the same snippet is called again, and an unchanged instruction count
  // shows that not even its first word ran.
  mips_call(k_code_base);
  EXPECT_EQ(mips_cpu.insn_count, n);
}

INSTANTIATE_TEST_SUITE_P(Table, Fault, ::testing::ValuesIn(k_faults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Fault, FetchPastTheEndOfRam) {
  fresh_cpu();
  // The noop fills the last word of RAM and nothing after it jumps away, so the PC steps to
  // 09300000. The fault comes from fetching there, not from a load or a jump.
  assemble_snippet({"noop"}, guest_ram_end - 4);
  test_output::stdout_capture printed;
  mips_call(guest_ram_end - 4);
  std::string out = printed.take();
  EXPECT_TRUE(mips_faulted());
  EXPECT_NE(out.find("09300000"), std::string::npos) << out;
}

// ---- hooks as the interpreter sees them ----------------------------------

int g_hook_calls = 0;
// Returning 0 with the PC left alone means the guest goes on as if no hook were there.
int observe_hook() {
  ++g_hook_calls;
  return 0;
}
// Stands in for the whole hooked function: it puts a result in r2, sends the PC to the return
// address and returns 1 to say that the PC is its own. The displaced word is then not run.
int return_hook() {
  ++g_hook_calls;
  mips_set_reg(2, 0x77);
  mips_set_reg(MIPS_PC, mips_get_reg(MIPS_RA));
  return 1;
}

// Call this after assemble_snippet(), or the snippet would overwrite the break word. The original
// word is saved in the record before the store replaces it, and the hook's index goes into the
// break word, which is how the interpreter finds the record again.
void plant_hook(guest_addr at, hook_callback cb) {
  mips_hook h{at, 0, -1, cb, mips_cpu.next_hook_index++, klvr::load_le32(guest_ptr(at))};
  mips_cpu.hooks.push_back(h);
  klvr::store_le32(guest_ptr(at), hook_break_word(h.index));
}

TEST(Hook, ObservingCallbackRunsTheDisplacedWord) {
  fresh_cpu();
  assemble_snippet({"addiu r2, r0, 1", "addiu r2, r2, 10", "addiu r3, r2, 0", "jr r31", "noop"});
  plant_hook(k_code_base + 4, observe_hook);
  g_hook_calls = 0;
  mips_call(k_code_base);
  EXPECT_EQ(g_hook_calls, 1);
  EXPECT_EQ(mips_get_reg(2), 11u);
  EXPECT_EQ(mips_get_reg(3), 11u);
  // One more than the snippet's five words: the hooked place counts once for the break word and
  // once for the displaced word.
  EXPECT_EQ(mips_cpu.insn_count, 6u);
}

TEST(Hook, CallbackThatSetsPcTakesOver) {
  fresh_cpu();
  assemble_snippet({"addiu r2, r0, 1", "addiu r2, r2, 10", "jr r31", "noop"});
  // The hook sits on the first word, so its jump to the 0 in r31 ends the run before any word of
  // the snippet runs. Otherwise r2 would end as 10 or 11 instead of 0x77.
  plant_hook(k_code_base, return_hook);
  g_hook_calls = 0;
  mips_call(k_code_base);
  EXPECT_EQ(g_hook_calls, 1);
  EXPECT_EQ(mips_get_reg(2), 0x77u);
}

TEST(Hook, UnknownBreakCodeIsAFault) {
  fresh_cpu();
  // No hook is planted in this test, so code 9 matches no record. Unlike BREAK 0, which goes to
  // the exit action, it ends the run as a fault and the process lives on.
  assemble_snippet({"break 9", "jr r31", "noop"});
  test_output::stdout_capture printed;
  mips_call(k_code_base);
  std::string out = printed.take();
  EXPECT_TRUE(mips_faulted());
  EXPECT_EQ(out.rfind("ERROR: ", 0), 0u) << out;
}

}  // namespace
