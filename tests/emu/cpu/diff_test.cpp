// Differential runs: the same C programs under mips-run and qemu-mipsel.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "emu/told_in_log.h"

namespace {

// Runs the mips-run program as a child process and judges it by its printed text and exit status.
// The differential tests run one guest program under both emulators and compare the v0 value each
// prints. The MipsRun tests mostly write a few instruction words to a file in GUEST_DIR, run it at
// a raw address and check the last line, the error line or the status. If the command can't be
// started, this helper returns an empty string, which the callers' v0 check then reports.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// Takes the eight hex digits after the last "v0=", so program output earlier in the text does not
// matter: "v0=61ccdec5 v1=" gives "61ccdec5". Without a match the result is empty.
std::string v0_of(const std::string& out) {
  auto pos = out.rfind("v0=");
  return pos == std::string::npos ? "" : out.substr(pos + 3, 8);
}

class Differential : public ::testing::TestWithParam<const char*> {};

TEST_P(Differential, SameResultAsQemu) {
#ifndef QEMU_MIPSEL
  GTEST_SKIP() << "qemu-mipsel not installed";
#else
  const std::string name = GetParam();
  std::string ours = run(std::string(MIPS_RUN_PATH) + " " + GUEST_DIR + "/" + name + ".bin");
  std::string theirs = run(std::string(QEMU_MIPSEL) + " " + GUEST_DIR + "/" + name + ".linux");
  // Without these two checks, two runs that both failed would compare equal as empty strings.
  ASSERT_NE(v0_of(ours), "") << ours;
  ASSERT_NE(v0_of(theirs), "") << theirs;
  EXPECT_EQ(v0_of(ours), v0_of(theirs)) << "ours: " << ours << "qemu: " << theirs;
#endif
}

INSTANTIATE_TEST_SUITE_P(Programs, Differential,
                         ::testing::Values("arith", "memory", "branches", "calls", "float", "unaligned"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

namespace {

struct cli_result {
  std::string out;
  int status;
};

// Joins stderr to the output, so tests see messages from both streams. The status is -1 when the
// command could not be started or did not exit normally.
cli_result run_status(const std::string& cmd) {
  cli_result r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) r.out += buf;
  int st = p ? pclose(p) : -1;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Writes each word low byte first, whatever the host's byte order: 0x2402002A becomes 2A 00 02 24.
// The files stay in GUEST_DIR, so each test uses a name of its own.
std::string write_words(const char* name, std::initializer_list<unsigned> words) {
  std::string path = std::string(GUEST_DIR) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  for (unsigned w : words) {
    unsigned char b[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                          static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24)};
    std::fwrite(b, 1, 4, f);
  }
  std::fclose(f);
  return path;
}

TEST(MipsRun, ModuleRunPrintsTheLastLine) {
  auto r = run_status(std::string(MIPS_RUN_PATH) + " " + GUEST_DIR + "/calls.bin");
  EXPECT_EQ(r.status, 0) << r.out;
  // A fixed value, so this program is checked even where qemu is not installed.
  EXPECT_NE(r.out.find("v0=61ccdec5 v1="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" f0=00000000 insns="), std::string::npos) << r.out;
}

TEST(MipsRun, RawBinaryAtAnAddress) {
  // addiu v0, zero, 42; lui v1, 0x1234; jr ra; nop
  std::string path = write_words("raw42.bin", {0x2402002Au, 0x3C031234u, 0x03E00008u, 0});
  auto r = run_status(std::string(MIPS_RUN_PATH) + " --raw 0x08904000 " + path);
  EXPECT_EQ(r.status, 0) << r.out;
  // The whole output must match, so nothing else may be printed. The count of 4 includes the nop
  // in the delay slot of jr.
  EXPECT_EQ(r.out, "v0=0000002a v1=12340000 f0=00000000 insns=4\n");
  // --entry skips the first word.
  r = run_status(std::string(MIPS_RUN_PATH) + " --raw 0x08904000 --entry 0x08904004 " + path);
  // The skipped word was the one that set v0, so v0 keeps its 0 and one instruction fewer is
  // counted.
  EXPECT_EQ(r.out, "v0=00000000 v1=12340000 f0=00000000 insns=3\n");
}

TEST(MipsRun, FaultExitsOneWithErrorLine) {
  // lw v0, 0(zero)
  std::string path = write_words("fault.bin", {0x8C020000u, 0x03E00008u, 0});
  auto r = run_status(std::string(MIPS_RUN_PATH) + " --raw 0x08904000 " + path);
  EXPECT_EQ(r.status, 1) << r.out;
  // rfind from position 0 can match only at the start, so the error must be the first thing
  // printed.
  EXPECT_EQ(r.out.rfind("ERROR: ", 0), 0u) << r.out;
  // This is the address of the faulting lw, not the address 0 it tried to read.
  EXPECT_NE(r.out.find("08904000"), std::string::npos) << r.out;
}

TEST(MipsRun, SyscallWithoutLayerIsAnError) {
  std::string path = write_words("sys.bin", {0x0000000Cu, 0x03E00008u, 0});
  auto r = run_status(std::string(MIPS_RUN_PATH) + " --raw 0x08904000 " + path);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.rfind("ERROR: ", 0), 0u) << r.out;
}

// A word the interpreter does not know, run ten times in a loop: each time
// is in the log, written or counted (the lines held back at the end of the
// run), before the last line.
TEST(MipsRun, EveryUnknownWordRunIsToldBeforeTheLastLine) {
  // addiu s0, zero, 10; loop: an opcode-24 word; addiu s0, s0, -1;
  // bne s0, zero, loop; nop; jr ra; nop
  std::string path =
      write_words("unknown.bin", {0x2410000Au, 0x60000000u, 0x2610FFFFu, 0x1600FFFDu, 0, 0x03E00008u, 0});
  // The branch at 0890400C counts from its delay slot, 08904010, and goes back three words to
  // 08904004, the unknown word.
  auto r = run_status(std::string(MIPS_RUN_PATH) + " --raw 0x08904000 " + path);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(times_told(r.out, "08904004: 60000000      .word   $60000000"), 10u) << r.out;
  // Starting two from the end steps over the final newline, so this finds the one before the last
  // line.
  const size_t last = r.out.rfind('\n', r.out.size() - 2);
  EXPECT_EQ(r.out.compare(last + 1, 3, "v0="), 0) << r.out;
}

// Status 2 stands for a bad command line, 1 for a file that can't be loaded: a missing one, eight
// bytes that are no module, or a raw address just past the end of RAM.
TEST(MipsRun, BadArgumentsAndFiles) {
  EXPECT_EQ(run_status(MIPS_RUN_PATH).status, 2);
  EXPECT_EQ(run_status(std::string(MIPS_RUN_PATH) + " --raw zz x").status, 2);
  auto r = run_status(std::string(MIPS_RUN_PATH) + " /nonexistent.bin");
  EXPECT_EQ(r.status, 1);
  std::string tiny = write_words("tiny.bin", {1, 2});
  EXPECT_EQ(run_status(std::string(MIPS_RUN_PATH) + " " + tiny).status, 1);
  EXPECT_EQ(run_status(std::string(MIPS_RUN_PATH) + " --raw 0x09300000 " + tiny).status, 1);
}

}  // namespace
