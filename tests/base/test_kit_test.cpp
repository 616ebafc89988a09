// The tests' own support kit, which every program relies on: the scratch
// folder, the stdout capture, and the skip that fails under CI.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/skip.h"
#include "support/stdout_capture.h"

namespace {

namespace fs = std::filesystem;

TEST(TestKitScratchDir, EachIsFreshAndGoesWithEverythingInIt) {
  std::string kept;
  {
    const test_files::scratch_dir a("kit"), b("kit");
    kept = a.dir();
    ASSERT_TRUE(fs::is_directory(a.dir()));
    EXPECT_NE(a.dir(), b.dir());
    EXPECT_TRUE(fs::is_empty(a.dir()));
    EXPECT_EQ(a.path("x/y.bin"), a.dir() + "/x/y.bin");
    const std::string file = a.file("deep/er/f.bin", {1, 2, 3});
    EXPECT_EQ(test_files::read_file(file), (std::vector<u8>{1, 2, 3}));
    fs::create_symlink(fs::current_path(), a.path("link"));  // removed, not followed
  }
  EXPECT_FALSE(fs::exists(kept));
  EXPECT_TRUE(fs::is_directory(fs::current_path()));
}

TEST(TestKitScratchDir, AFileThatCannotBeWrittenFailsTheTest) {
  const test_files::scratch_dir dir("kit");
  fs::create_directory(dir.path("taken"));
  EXPECT_THROW(dir.file("taken", {1}), std::runtime_error);
}

TEST(TestKitStdoutCapture, TakesWhatCAndCppAndWriteCallsPrintInside) {
  std::printf("before the capture\n");  // buffered: must not land in it
  test_output::stdout_capture printed;
  std::printf("printf %d\n", 1);
  std::cout << "cout 2" << std::endl;  // flushes what printf left in C's buffer
  ASSERT_EQ(write(1, "write 3\n", 8), 8);
  std::fputs("still in C's buffer", stdout);
  EXPECT_EQ(printed.take(), "printf 1\ncout 2\nwrite 3\nstill in C's buffer");
  EXPECT_EQ(printed.take(), "") << "ended";
}

TEST(TestKitStdoutCapture, NestsAndEndsAtTheEndOfItsScope) {
  test_output::stdout_capture outer;
  std::printf("a");
  {
    test_output::stdout_capture inner;
    std::printf("b");
    EXPECT_EQ(inner.take(), "b");
  }
  {
    test_output::stdout_capture unread;
    std::printf("c");
  }
  std::printf("d");
  // A large output fits (no pipe to fill up).
  const std::string big(1 << 20, 'x');
  std::fputs(big.c_str(), stdout);
  EXPECT_EQ(outer.take(), "ad" + big);
}

// NEED_OR_SKIP of a missing window, its results caught: a skip, or a
// failure where CI is set.
void missing_window() { NEED_OR_SKIP(false, "no window " << 7); }
void present_window() { NEED_OR_SKIP(true, "no window"); }

TEST(TestKitSkip, AMissingWindowSkipsButFailsUnderCi) {
  const char* was = std::getenv("CI");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  struct row {
    const char* ci;  // nullptr: unset
    bool fails;
  };
  for (const row& r : {row{nullptr, false}, row{"", false}, row{"1", true}, row{"true", true}}) {
    SCOPED_TRACE(r.ci ? r.ci : "unset");
    if (r.ci)
      setenv("CI", r.ci, 1);
    else
      unsetenv("CI");
    testing::TestPartResultArray results;
    {
      testing::ScopedFakeTestPartResultReporter catcher(&results);
      present_window();
      missing_window();
    }
    ASSERT_EQ(results.size(), 1);
    const testing::TestPartResult& got = results.GetTestPartResult(0);
    EXPECT_EQ(got.fatally_failed(), r.fails);
    EXPECT_EQ(got.skipped(), !r.fails);
    EXPECT_NE(std::string(got.message()).find("no window 7"), std::string::npos) << got.message();
    if (r.fails) {
      EXPECT_NE(std::string(got.message()).find("CI is set"), std::string::npos);
    }
  }
  if (saved)
    setenv("CI", saved->c_str(), 1);
  else
    unsetenv("CI");
}

}  // namespace
