// The log lines: prefix, text and line end, on the stream each form names.
#include "klvr/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/stdout_capture.h"

namespace {

std::string captured(const std::function<void()>& write) {
  test_output::stdout_capture printed;
  write();
  return printed.take();
}

struct log_case {
  const char* name;
  std::function<void()> write;
  std::string line;
};

TEST(Log, EachFormWritesItsPrefixTheTextAndOneLineEnd) {
  const std::string file = "data/tables.txt";
  const std::string long_text(5000, 'x');
  const log_case cases[] = {
      {"info", [] { log_info("Program ended with code %d.", -1); }, "INFO: Program ended with code -1.\n"},
      {"warning", [] { log_warning("sound bank \"%s\" not loaded", "SE/a.spk"); },
       "WARNING: sound bank \"SE/a.spk\" not loaded\n"},
      {"error", [] { log_error("%s at guest address %08X", "load", 0x80u); },
       "ERROR: load at guest address 00000080\n"},
      {"no arguments, a percent sign", [] { log_info("100%% read"); }, "INFO: 100% read\n"},
      {"info flushed", [] { log_info_flush("peek %08X:", 0x1234u); }, "INFO: peek 00001234:\n"},
      {"warning flushed", [] { log_warning_flush("movie %s error.", "m"); }, "WARNING: movie m error.\n"},
      {"error flushed", [] { log_error_flush("%s", "bad option"); }, "ERROR: bad option\n"},
      {"a line of a data file", [&] { log_warning_at(file, 12, "%s; line ignored", "bad number"); },
       "WARNING: data/tables.txt:12: bad number; line ignored\n"},
      {"a long text", [&] { log_warning("%s", long_text.c_str()); }, "WARNING: " + long_text + "\n"},
  };
  for (const log_case& c : cases) EXPECT_EQ(captured(c.write), c.line) << c.name;
}

// The flushed forms leave nothing in the buffer: the line is in the file
// before anything else flushes standard output.
TEST(Log, FlushedFormsReachTheFileAtOnce) {
  char path[] = "/tmp/klvr-log-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::fflush(stdout);
  const int saved = dup(1);
  ASSERT_GE(saved, 0);
  dup2(fd, 1);
  log_info_flush("one");
  log_warning_flush("two");
  log_error_flush("three");
  const std::string seen = test_files::read_text(path);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(fd);
  unlink(path);
  EXPECT_EQ(seen, "INFO: one\nWARNING: two\nERROR: three\n");
}

TEST(Log, ErrorToWritesOnTheStreamItIsGivenOnly) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string out = captured([&] { log_error_to(f, "cannot write %s", "out.cpp"); });
  EXPECT_EQ(out, "");
  std::rewind(f);
  char buffer[64] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer, n), "ERROR: cannot write out.cpp\n");
}

// Lines written at once from several threads come out whole, each on its
// own, also on an unbuffered stream such as standard error.
TEST(Log, LinesFromThreadsDoNotInterleave) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::setvbuf(f, nullptr, _IONBF, 0);
  constexpr int k_threads = 4, k_lines = 1000;
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < k_threads; ++t)
    threads.emplace_back([f, t, &ready] {
      ready.fetch_add(1);
      while (ready.load() < k_threads) std::this_thread::yield();
      for (int i = 0; i < k_lines; ++i) log_error_to(f, "thread %d line %d of a few words", t, i);
    });
  for (std::thread& t : threads) t.join();
  std::rewind(f);
  std::set<std::string> lines;
  char buffer[128];
  while (std::fgets(buffer, sizeof buffer, f)) lines.insert(buffer);
  std::fclose(f);
  std::set<std::string> expected;
  for (int t = 0; t < k_threads; ++t)
    for (int i = 0; i < k_lines; ++i)
      expected.insert("ERROR: thread " + std::to_string(t) + " line " + std::to_string(i) +
                      " of a few words\n");
  EXPECT_EQ(lines, expected);
}

}  // namespace
