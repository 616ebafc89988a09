// The log lines: prefix, text and line end, on the stream each form names.
#include "klvr/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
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
      {"a text at the bound", [&] { log_warning("%s", long_text.substr(0, log_line_max - 9).c_str()); },
       "WARNING: " + long_text.substr(0, log_line_max - 9) + "\n"},
      {"a longer text: cut, its whole length said", [&] { log_warning("%s", long_text.c_str()); },
       // the prefix's 9 bytes and the note's 23
       "WARNING: " + long_text.substr(0, log_line_max - 9 - 23) + "... (5009 bytes in all)\n"},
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
  // The others' count comes once, at the interval's end (here the run's),
  // after the count of the first line they are like.
  std::string expected = lines_of("WARNING: ", 0, log_texts_per_frame + 2);
  for (unsigned a = 0; a < log_texts_per_frame; ++a) {
    char line[112];
    std::snprintf(line, sizeof line, "WARNING: strlen: no string at guest address %08X ... said 1 more time\n", a);
    expected += line;
    if (a == 0) expected += "WARNING: strlen: no string at guest address 00000000 ... and 2 other lines like it\n";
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

namespace {

// ---- what a line, the log and its tables may hold ----

bool is_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Every form with a 4 MB text: one line, no longer than the bound, cut
// inside no character, with its whole length said; the formatter's cut
// holds for a site that quotes nothing.
TEST(LogBound, EveryFormCutsALongLineAndSaysItsWholeLength) {
  std::string big;
  while (big.size() < (size_t{4} << 20)) big += "a\xC3\xA9";  // "aé": a cut may fall inside a character
  const char* text = big.c_str();
  std::FILE* other = std::tmpfile();
  ASSERT_NE(other, nullptr);
  struct form {
    const char* name;
    std::function<void()> write;
    size_t prefix;
  };
  const std::string file = "data/tables.txt";
  const form forms[] = {
      {"info", [&] { log_info("%s", text); }, 6},
      {"warning", [&] { log_warning("%s", text); }, 9},
      {"error", [&] { log_error("%s", text); }, 7},
      {"plain", [&] { log_line("%s", text); }, 0},
      {"info flushed", [&] { log_info_flush("%s", text); }, 6},
      {"warning flushed", [&] { log_warning_flush("%s", text); }, 9},
      {"error flushed", [&] { log_error_flush("%s", text); }, 7},
      {"plain flushed", [&] { log_line_flush("%s", text); }, 0},
      {"a data file's line", [&] { log_warning_at(file, 7, "%s", text); }, 28},
      {"said once", [&] { log_warning_once("%s", text); }, 9},
      {"an error said once", [&] { log_error_once("%s", text); }, 7},
      {"info said once", [&] { log_info_once("%s", text); }, 6},
      {"plain said once", [&] { log_line_once("%s", text); }, 0},
      {"said once for a kind", [&] { log_error_once_per("card file", "%s", text); }, 7},
  };
  for (const form& f : forms) {
    const std::string out = run(f.write);
    ASSERT_FALSE(out.empty()) << f.name;
    const std::string whole = " (" + std::to_string(f.prefix + big.size()) + " bytes in all)\n";
    EXPECT_LE(out.size(), log_line_max + 1) << f.name;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << f.name;
    EXPECT_TRUE(out.ends_with("..." + whole)) << f.name << ": " << out.substr(out.size() - 60);
    EXPECT_GE(out.size(), log_line_max - 4) << f.name;  // cut at the bound, less a character at most
    EXPECT_TRUE(is_utf8(out)) << f.name;
  }
  const std::string elsewhere = captured([&] { log_error_to(other, "%s", text); });
  EXPECT_EQ(elsewhere, "");
  std::rewind(other);
  std::string line(2 * log_line_max, '\0');
  line.resize(std::fread(line.data(), 1, line.size(), other));
  std::fclose(other);
  EXPECT_LE(line.size(), log_line_max + 1);
  EXPECT_TRUE(line.ends_with("... (" + std::to_string(7 + big.size()) + " bytes in all)\n")) << line;
}

// A text of the guest's, quoted: whole up to the bound, else cut there (at
// a character's start) with its whole length said after the quote.
TEST(LogBound, AQuotedTextIsCutAtItsBoundWithItsWholeLengthSaid) {
  const std::string at_bound(log_quote_max, 'p');
  std::string e_accents;  // 2-byte characters: the bound falls inside none (256 is even) ...
  while (e_accents.size() < log_quote_max + 10) e_accents += "\xC3\xA9";
  const std::string odd = "x" + e_accents;  // ... and here inside one
  struct quote_case {
    const char* name;
    std::string text;
    std::string quoted;
  };
  const quote_case cases[] = {
      {"empty", "", "\"\""},
      {"a path", "pack/eu/plp2.bin", "\"pack/eu/plp2.bin\""},
      {"at the bound", at_bound, "\"" + at_bound + "\""},
      {"one past it", at_bound + "q", "\"" + at_bound + "\"... (257 bytes in all)"},
      {"4 MB", std::string(size_t{4} << 20, 'p'), "\"" + at_bound + "\"... (4194304 bytes in all)"},
      {"a character across the bound", odd,
       "\"" + odd.substr(0, log_quote_max - 1) + "\"... (" + std::to_string(odd.size()) + " bytes in all)"},
  };
  for (const quote_case& c : cases) EXPECT_EQ(log_quoted(c.text).c_str(), c.quoted) << c.name;
  // Bytes past the text are not read: a view into a longer buffer.
  const std::string buffer = "abcdef";
  EXPECT_STREQ(log_quoted(std::string_view(buffer).substr(0, 3)).c_str(), "\"abc\"");
}

// The best of n timings of what(), in nanoseconds.
double best_of(int n, const std::function<void()>& what) {
  double best = 1e300;
  for (int i = 0; i < n; ++i) {
    const auto start = std::chrono::steady_clock::now();
    what();
    best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// What a held line costs does not grow with a long line before it: the
// buffers a line is formatted in stay as large as a line. (On a thread of
// its own, whose buffers no line has used yet.)
TEST(LogBound, AHeldLineCostsTheSameAfterA4MbLine) {
  const std::string big(size_t{4} << 20, 'z');
  double before = 0, after = 0;
  captured([&] {
    std::thread([&] {
      bad_pointer(0x10u);
      const auto held = [] {
        for (int i = 0; i < 2000; ++i) bad_pointer(0x10u);
      };
      before = best_of(15, held);
      log_warning_once("game path \"%s\" refused: it would leave the assets folder", big.c_str());
      after = best_of(15, held);
    }).join();
  });
  EXPECT_LE(after, 2 * before) << "2000 held lines: " << before / 1e6 << " ms before, " << after / 1e6
                               << " ms after";
}

// Formatting a long text costs about a pass over it, whatever of it the
// line keeps: a 4 MB text said again against printing it once to a stream
// that keeps nothing.
TEST(LogBound, FormattingALongTextCostsAboutAPassOverIt) {
  const std::string big(size_t{4} << 20, 'y');
  std::FILE* nowhere = std::fopen("/dev/null", "w");
  ASSERT_NE(nowhere, nullptr);
  double said = 0, printed = 0;
  captured([&] {
    log_warning_once("%s", big.c_str());
    said = best_of(7, [&] { log_warning_once("%s", big.c_str()); });
    printed = best_of(7, [&] { std::fprintf(nowhere, "%s", big.c_str()); });
  });
  std::fclose(nowhere);
  EXPECT_LE(said, 8 * printed) << "said again " << said / 1e6 << " ms, printed " << printed / 1e6 << " ms";
}

// A site that says a new text at every call, eight a frame for a minute of
// frames, writes a few hundred lines: its bound within the interval, and
// one count line of its others an interval.
TEST(LogBound, ASiteOfNewTextsEveryFrameWritesAFewLinesAnInterval) {
  log_repeat_counts();
  constexpr unsigned frames = 3600;
  const std::string out = run([] {
    unsigned a = 0;
    for (unsigned f = 0; f < frames; ++f) {
      for (unsigned k = 0; k < log_texts_per_frame; ++k) bad_pointer(a++);
      log_frame_step();
    }
  });
  const auto lines = static_cast<unsigned>(std::count(out.begin(), out.end(), '\n'));
  EXPECT_LE(lines, 330u);
  const unsigned intervals = frames / log_repeat_interval;
  EXPECT_EQ(lines, intervals * (log_texts_per_interval + 1)) << out.substr(0, 4000);
  // Each interval: its first texts, then the count of the others, after the
  // interval's first line.
  const std::string first_count = "WARNING: strlen: no string at guest address 00000000 ... and " +
                                  std::to_string(log_repeat_interval * log_texts_per_frame - log_texts_per_interval) +
                                  " other lines like it\n";
  EXPECT_NE(out.find(lines_of("WARNING: ", 0, log_texts_per_interval) + first_count), std::string::npos)
      << out.substr(0, 4000);
}

// What glibc's allocator holds in use, in bytes.
size_t heap_in_use() { return mallinfo2().uordblks; }

// New long texts without end: the log gets a line's worth for each line
// it writes, and the tables keep at most log_texts_kept texts of a line
// each; a text past them is counted with its site's others.
TEST(LogBound, TheTablesKeepABoundedNumberOfTextsWhateverIsSaid) {
  log_repeat_counts();
  const std::string long_part(900, 'n');
  constexpr unsigned kinds = 32;  // each a site of its own
  const char* const whats[kinds] = {"k00", "k01", "k02", "k03", "k04", "k05", "k06", "k07", "k08", "k09", "k10",
                                    "k11", "k12", "k13", "k14", "k15", "k16", "k17", "k18", "k19", "k20", "k21",
                                    "k22", "k23", "k24", "k25", "k26", "k27", "k28", "k29", "k30", "k31"};
  size_t grown = 0, written = 0;
  const unsigned long long held_before = log_lines_held_back();
  const std::string out = run([&] {
    const size_t start = heap_in_use();
    const unsigned long long lines_before = log_lines_written();
    for (unsigned f = 0; f < log_texts_per_interval / log_texts_per_frame; ++f) {
      for (const char* what : whats)
        for (unsigned k = 0; k < log_texts_per_frame; ++k)
          log_error_once_per(what, "%s %u %s", what, f * log_texts_per_frame + k, long_part.c_str());
      log_frame_step();
    }
    written = log_lines_written() - lines_before;
    grown = heap_in_use() - std::min(start, heap_in_use());
  });
  EXPECT_EQ(written, log_texts_kept);
  EXPECT_EQ(log_lines_held_back() - held_before, kinds * log_texts_per_interval - log_texts_kept);
  // About a line and its key a text kept, and a site's record each.
  EXPECT_LE(grown, size_t{1} << 21) << grown;
  EXPECT_NE(out.find(" ... and 8 other lines like it\n"), std::string::npos);
}

// The counts a thread holds back are its own to write: the frame steps of
// the guest's thread write none of another thread's, which writes it at
// its next line once it has fallen due.
TEST(LogOnce, AnotherThreadsCountIsWrittenByThatThread) {
  log_repeat_counts();
  std::mutex lock;
  std::condition_variable changed;
  int stage = 0;  // 1: the thread has held its line back; 2: its count is due
  const auto wait_for = [&](int s) {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return stage >= s; });
  };
  const auto go_to = [&](int s) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      stage = s;
    }
    changed.notify_all();
  };
  unsigned long long steps_wrote = 0, thread_wrote = 0;
  const std::string out = captured([&] {
    std::thread other([&] {
      missing("music/track.ogg");
      missing("music/track.ogg");
      go_to(1);
      wait_for(2);
      const unsigned long long before = log_lines_written();
      log_warning("music channel %d: a line of its own", 0);
      thread_wrote = log_lines_written() - before;
    });
    wait_for(1);
    const unsigned long long before = log_lines_written();
    for (unsigned long long f = 0; f <= log_repeat_interval; ++f) log_frame_step();
    steps_wrote = log_lines_written() - before;
    go_to(2);
    other.join();
  });
  EXPECT_EQ(steps_wrote, 0u);
  EXPECT_EQ(thread_wrote, 2u);
  EXPECT_EQ(out,
            "Missing file: \"music/track.ogg\"\n"
            "Missing file: \"music/track.ogg\" ... said 1 more time\n"
            "WARNING: music channel 0: a line of its own\n");
}

// Each kind of a shared helper's lines has a site, and so a bound, of its
// own: a kind's texts past its bound do not hold back another's.
TEST(LogOnce, EachKindOfASharedSiteHasItsOwnBound) {
  log_repeat_counts();
  const std::string out = run([] {
    for (unsigned i = 0; i < log_texts_per_frame; ++i) log_error_once_per("card file", "the %s: write %u failed", "card file", i);
    log_error_once_per("snapshot", "the %s: write %u failed", "snapshot", 0);
  });
  EXPECT_NE(out.find("ERROR: the snapshot: write 0 failed\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("other line"), std::string::npos) << out;
}

}  // namespace
