#pragma once
// The bad lines of a data file (a damaged row, a row that contradicts a
// value the program knows), as its readers find them. A file names at most
// data_file_lines_named of them, each with its file and line:
//   WARNING: FILE:LINE: TEXT
// and counts the rest: a reader's pass over the rows (one data_file_lines,
// from its making to its end) closes with one line for each file whose
// bad lines it left out:
//   WARNING: FILE: N more bad lines, not named one by one
// so a damaged file costs a few dozen lines however long it is, and a bad
// line left out costs no formatting. The count is the file's, shared by
// every reader of its rows; data_file_read_again gives it whole again when
// the file is read afresh.
//
// Every reader of a data file reports its bad lines here (scripts/check-layers
// holds that no other code names a line of a data file).
#include <string>
#include <utility>
#include <vector>

#include "klvr/log.h"

inline constexpr unsigned data_file_lines_named = 20;

// The file is being read afresh: it names its first bad lines again.
void data_file_read_again(const std::string& file);

class data_file_lines {
 public:
  data_file_lines() = default;
  data_file_lines(const data_file_lines&) = delete;
  data_file_lines& operator=(const data_file_lines&) = delete;
  ~data_file_lines() { end(); }

  // A bad line of a file: named while the file has names left, else counted.
  void warning_at(const std::string& file, unsigned line, const char* format, ...) KLVR_LOG_FORMAT(4, 5);
  // Ends the pass: the count lines of the files it left lines out of.
  void end();

 private:
  std::vector<std::pair<std::string, unsigned long long>> left_out_;
};
