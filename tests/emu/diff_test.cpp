// Differential runs: the same C programs under mips-run and qemu-mipsel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Runs each guest program through the shell on both sides and compares just the eight characters
// after the last "v0=" in each output. Exit codes are not looked at, and a failed popen gives the
// same empty string as a silent program, which the not-empty assertions turn into a failure.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// rfind picks the last report, so "v0=" text printed earlier does not count: "v0=1 v0=0000002A"
// gives "0000002A".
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
  ASSERT_NE(v0_of(ours), "") << ours;
  ASSERT_NE(v0_of(theirs), "") << theirs;
  EXPECT_EQ(v0_of(ours), v0_of(theirs)) << "ours: " << ours << "qemu: " << theirs;
#endif
}

INSTANTIATE_TEST_SUITE_P(Programs, Differential,
                         ::testing::Values("arith", "memory", "branches", "calls", "float"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
