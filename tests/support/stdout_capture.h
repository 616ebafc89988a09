#pragma once
// What the code under test prints on standard output, for as long as the
// object lives or until take(): file descriptor 1 goes to a temporary file,
// so that printf, std::cout and plain write(1, ...) all land in it. C's
// buffers are flushed on the way in (what was printed before is not
// captured) and on the way out (what was printed inside is). Captures may
// nest; the inner one sees only its own part. Each capture is a run of
// its own for the lines a guest can repeat: the counts of what was held
// back before it are written (outside it) as it starts, so a line said
// before is said again inside, and the counts of what was held back inside
// it are written (inside it) as it ends.
//
//   test_output::stdout_capture printed;
//   load_memory_card();
//   EXPECT_EQ(printed.take(), "WARNING: ...\n");
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "klvr/log.h"

namespace test_output {

class stdout_capture {
 public:
  stdout_capture() {
    log_repeat_counts();
    std::fflush(nullptr);
    file_ = std::tmpfile();
    saved_ = dup(1);
    if (!file_ || saved_ < 0 || dup2(fileno(file_), 1) < 0) {
      if (file_) std::fclose(file_);
      if (saved_ >= 0) close(saved_);
      throw std::runtime_error("cannot capture standard output");
    }
  }
  ~stdout_capture() { take(); }
  stdout_capture(const stdout_capture&) = delete;
  stdout_capture& operator=(const stdout_capture&) = delete;

  // Ends the capture and gives what was printed (empty once it has ended).
  std::string take() {
    if (!file_) return {};
    log_repeat_counts();
    std::fflush(nullptr);
    dup2(saved_, 1);
    close(saved_);
    std::string text;
    std::rewind(file_);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) text.append(buf, n);
    std::fclose(file_);
    file_ = nullptr;
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace test_output
