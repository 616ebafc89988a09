// The bounded report of a data file's bad lines: the first of each file
// named with their file and line, the rest counted in one line a pass.
#include "klvr/data_file_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stdout_capture.h"

namespace {

std::string named_line(const char* file, unsigned line) {
  return "WARNING: " + std::string(file) + ":" + std::to_string(line) + ": bad row " + std::to_string(line) +
         "\n";
}

TEST(DataFileLines, AFileNamesItsFirstBadLinesAndCountsTheRestInOneLine) {
  data_file_read_again("a.txt");
  data_file_read_again("b.txt");
  test_output::stdout_capture printed;
  {
    data_file_lines report;
    for (unsigned n = 1; n <= 1000; ++n) {
      report.warning_at("a.txt", n, "bad row %u", n);
      if (n <= 3) report.warning_at("b.txt", n, "bad row %u", n);
    }
  }
  std::string want;
  for (unsigned n = 1; n <= data_file_lines_named; ++n) {
    want += named_line("a.txt", n);
    if (n <= 3) want += named_line("b.txt", n);
  }
  want += "WARNING: a.txt: " + std::to_string(1000 - data_file_lines_named) +
          " more bad lines, not named one by one\n";
  EXPECT_EQ(printed.take(), want);
}

// Every reader of a file's rows shares its count: a later pass names what
// the file has left and counts the rest; the file read afresh names its
// first lines again.
TEST(DataFileLines, ReadersShareTheFilesCountUntilItIsReadAgain) {
  data_file_read_again("t.txt");
  test_output::stdout_capture printed;
  {
    data_file_lines parse;
    for (unsigned n = 1; n < data_file_lines_named; ++n) parse.warning_at("t.txt", n, "bad row %u", n);
  }
  {
    data_file_lines reader;
    for (unsigned n = 100; n < 105; ++n) reader.warning_at("t.txt", n, "bad row %u", n);
  }
  {
    data_file_lines reader;
    reader.warning_at("t.txt", 200, "bad row %u", 200u);
  }
  std::string want;
  for (unsigned n = 1; n < data_file_lines_named; ++n) want += named_line("t.txt", n);
  want += named_line("t.txt", 100) + "WARNING: t.txt: 4 more bad lines, not named one by one\n" +
          "WARNING: t.txt: 1 more bad lines, not named one by one\n";
  EXPECT_EQ(printed.take(), want);

  data_file_read_again("t.txt");
  test_output::stdout_capture again;
  {
    data_file_lines parse;
    parse.warning_at("t.txt", 7, "bad row %u", 7u);
  }
  EXPECT_EQ(again.take(), named_line("t.txt", 7));
}

// A pass that ends early writes its counts then and not again.
TEST(DataFileLines, EndWritesTheCountsOnce) {
  data_file_read_again("e.txt");
  test_output::stdout_capture printed;
  {
    data_file_lines report;
    for (unsigned n = 1; n <= data_file_lines_named + 2; ++n) report.warning_at("e.txt", n, "bad row %u", n);
    report.end();
  }
  std::string want;
  for (unsigned n = 1; n <= data_file_lines_named; ++n) want += named_line("e.txt", n);
  EXPECT_EQ(printed.take(), want + "WARNING: e.txt: 2 more bad lines, not named one by one\n");
}

// A named line longer than a short buffer is written whole.
TEST(DataFileLines, ALongLineIsWrittenWhole) {
  data_file_read_again("l.txt");
  const std::string text(1000, 'x');
  test_output::stdout_capture printed;
  {
    data_file_lines report;
    report.warning_at("l.txt", 1, "%s", text.c_str());
  }
  EXPECT_EQ(printed.take(), "WARNING: l.txt:1: " + text + "\n");
}

}  // namespace
