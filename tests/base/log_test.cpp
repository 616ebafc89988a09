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

// A run of guest frames: what they write, the run's end included.
std::string run(const std::function<void()>& write) {
  return captured([&] {
    write();
    log_repeat_counts();
  });
}

void bad_pointer(unsigned address) { log_warning_once("strlen: no string at guest address %08X", address); }
void missing(const char* path) { log_line_once("Missing file: \"%s\"", path); }
void missing_module(const char* path) { log_line_once("Missing file: \"%s\"", path); }

std::string lines_of(const char* prefix, unsigned from, unsigned to) {
  std::string text;
  char line[96];
  for (unsigned a = from; a < to; ++a) {
    std::snprintf(line, sizeof line, "%sstrlen: no string at guest address %08X\n", prefix, a);
    text += line;
  }
  return text;
}

TEST(LogOnce, AFaultIsItsTextTheSameTextIsCountedAnotherIsWritten) {
  const log_case cases[] = {
      {"the same call many times: one line, its count at the end",
       [] {
         for (int i = 0; i < 1000; ++i) bad_pointer(0x10u);
       },
       "WARNING: strlen: no string at guest address 00000010\n"
       "WARNING: strlen: no string at guest address 00000010 ... said 999 more times\n"},
      {"said once: no count line", [] { bad_pointer(0x20u); },
       "WARNING: strlen: no string at guest address 00000020\n"},
      {"two missing files: both named, each count names its own",
       [] {
         missing("DATA/FIRST.BIN");
         missing("DATA/SECOND.BIN");
         missing("DATA/SECOND.BIN");
       },
       "Missing file: \"DATA/FIRST.BIN\"\nMissing file: \"DATA/SECOND.BIN\"\n"
       "Missing file: \"DATA/SECOND.BIN\" ... said 1 more time\n"},
      {"a module missed, then a pack: both named",
       [] {
         missing_module("DATA/STP03.BIN");
         missing("DATA/PLP2.BIN");
         missing_module("DATA/STP03.BIN");
       },
       "Missing file: \"DATA/STP03.BIN\"\nMissing file: \"DATA/PLP2.BIN\"\n"
       "Missing file: \"DATA/STP03.BIN\" ... said 1 more time\n"},
      {"texts past the bound: the bound's lines, then one count line of the site's",
       [] {
         for (unsigned a = 0; a < 300; ++a) bad_pointer(a);
       },
       lines_of("WARNING: ", 0, log_texts_per_frame) +
           "WARNING: strlen: no string at guest address 00000000 ... and " +
           std::to_string(300 - log_texts_per_frame) + " other lines like it\n"},
      {"a written text said again past the bound is its own count",
       [] {
         for (int turn = 0; turn < 2; ++turn)
           for (unsigned a = 0; a < log_texts_per_frame + 1; ++a) bad_pointer(a);
       },
       lines_of("WARNING: ", 0, log_texts_per_frame) +
           "WARNING: strlen: no string at guest address 00000000 ... said 1 more time\n" +
           "WARNING: strlen: no string at guest address 00000000 ... and 2 other lines like it\n" +
           [] {
             std::string counts;
             for (unsigned a = 1; a < log_texts_per_frame; ++a) {
               char line[112];
               std::snprintf(line, sizeof line,
                             "WARNING: strlen: no string at guest address %08X ... said 1 more time\n", a);
               counts += line;
             }
             return counts;
           }()},
      {"one format as a warning and as an error: two sites",
       [] {
         for (int i = 0; i < 3; ++i) {
           log_warning_once("card write %d failed", 1);
           log_error_once("card write %d failed", 1);
         }
       },
       "WARNING: card write 1 failed\nERROR: card write 1 failed\n"
       "WARNING: card write 1 failed ... said 2 more times\nERROR: card write 1 failed ... said 2 more "
       "times\n"},
      {"one format for two kinds of file: a site for each",
       [] {
         for (const char* what : {"card file", "snapshot", "card file", "snapshot"})
           log_error_once_per(what, "the %s could not be written", what);
       },
       "ERROR: the card file could not be written\nERROR: the snapshot could not be written\n"
       "ERROR: the card file could not be written ... said 1 more time\n"
       "ERROR: the snapshot could not be written ... said 1 more time\n"},
      {"the plain forms are not held back",
       [] {
         for (int i = 0; i < 2; ++i) {
           bad_pointer(0x40u);
           log_warning("strlen: no string at guest address %08X", 0x40u);
         }
       },
       "WARNING: strlen: no string at guest address 00000040\n"
       "WARNING: strlen: no string at guest address 00000040\n"
       "WARNING: strlen: no string at guest address 00000040\n"
       "WARNING: strlen: no string at guest address 00000040 ... said 1 more time\n"},
      {"info lines have their prefix", [] { log_info_once("achievements %s.", "disabled"); },
       "INFO: achievements disabled.\n"},
  };
  for (const log_case& c : cases) {
    log_repeat_counts();
    EXPECT_EQ(run(c.write), c.line) << c.name;
  }
}

// The bound holds for each frame: the next frame writes the next texts.
TEST(LogOnce, EachFrameMayWriteTheBoundsNewTexts) {
  log_repeat_counts();
  const std::string out = run([] {
    for (unsigned a = 0; a < log_texts_per_frame + 2; ++a) bad_pointer(a);
    log_frame_step();
    for (unsigned a = 0; a < log_texts_per_frame + 2; ++a) bad_pointer(a);
  });
  std::string expected = lines_of("WARNING: ", 0, log_texts_per_frame) +
                         "WARNING: strlen: no string at guest address 00000000 ... and 2 other lines like it\n" +
                         lines_of("WARNING: ", log_texts_per_frame, log_texts_per_frame + 2);
  for (unsigned a = 0; a < log_texts_per_frame; ++a) {
    char line[112];
    std::snprintf(line, sizeof line, "WARNING: strlen: no string at guest address %08X ... said 1 more time\n", a);
    expected += line;
  }
  EXPECT_EQ(out, expected);
}

// A fault made in every frame is written again once an interval of frames
// has passed, with the count of what was held back, and at the run's end;
// one said once and then no more is forgotten, and said again when it
// comes back.
TEST(LogOnce, AFaultInEveryFrameIsWrittenAtTheRatesPace) {
  log_repeat_counts();
  const std::string line = "WARNING: strlen: no string at guest address 00000010";
  const auto count = [&](unsigned long long n) {
    return line + " ... said " + std::to_string(n) + (n == 1 ? " more time\n" : " more times\n");
  };
  const unsigned frames = 3 * log_repeat_interval + 7;
  const std::string every_frame = run([&] {
    for (unsigned f = 0; f < frames; ++f) {
      bad_pointer(0x10u);
      bad_pointer(0x10u);
      log_frame_step();
    }
  });
  const unsigned long long per_interval = 2 * log_repeat_interval;
  EXPECT_EQ(every_frame, line + "\n" + count(per_interval - 1) + count(per_interval) + count(per_interval) +
                             count(2 * frames - 1 - (3 * per_interval - 1)));

  const std::string come_back = run([&] {
    bad_pointer(0x10u);
    for (unsigned long long f = 0; f < log_repeat_interval; ++f) log_frame_step();
    bad_pointer(0x10u);
  });
  EXPECT_EQ(come_back, line + "\n" + line + "\n");
}

// What a caller charges for the lines its thread wrote: a line held back
// is none, and a line another thread writes meanwhile is not its own.
TEST(LogOnce, OnlyTheCallersOwnLinesAreCountedAndHeldBackApart) {
  log_repeat_counts();
  unsigned long long before = 0, after_lines = 0, after_counts = 0, held_before = 0, held_after = 0;
  captured([&] {
    before = log_lines_written();
    held_before = log_lines_held_back();
    for (int i = 0; i < 100; ++i) missing("x");
    std::thread([] {
      for (int i = 0; i < 10; ++i) log_warning("music channel %d: a line of another thread", i);
      missing("y");
      missing("y");
    }).join();
    after_lines = log_lines_written();
    held_after = log_lines_held_back();
    log_repeat_counts();
    after_counts = log_lines_written();
  });
  EXPECT_EQ(after_lines - before, 1u);
  EXPECT_EQ(held_after - held_before, 99u);
  // The run's end writes two count lines, both from this thread.
  EXPECT_EQ(after_counts - after_lines, 2u);
}

}  // namespace

namespace {

// A capture holds the counts of what was held back inside it, so the next
// capture (or the test's own output) is not where they land.
TEST(LogOnce, ACaptureEndsWithTheCountsOfWhatItHeldBack) {
  test_output::stdout_capture first;
  bad_pointer(0x50u);
  bad_pointer(0x50u);
  EXPECT_EQ(first.take(),
            "WARNING: strlen: no string at guest address 00000050\n"
            "WARNING: strlen: no string at guest address 00000050 ... said 1 more time\n");
  test_output::stdout_capture second;
  bad_pointer(0x50u);
  EXPECT_EQ(second.take(), "WARNING: strlen: no string at guest address 00000050\n");
}

}  // namespace
