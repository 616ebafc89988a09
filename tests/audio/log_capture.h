#pragma once
// Collects the log lines printed for the length of a scope: what goes to
// standard output, split into lines.
#include <optional>
#include <string>
#include <vector>

#include "support/stdout_capture.h"

class LogCapture {
 public:
  // keep = false only keeps the lines out of the test's output (for
  // threaded runs).
  explicit LogCapture(bool keep = true) : keep_(keep) { capture_.emplace(); }
  // The lines since the capture began or since the last take().
  std::vector<std::string> take() {
    std::string text = capture_->take();
    capture_.emplace();
    std::vector<std::string> out;
    if (!keep_) return out;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      out.push_back(text.substr(at, end - at));
    if (at < text.size()) out.push_back(text.substr(at));
    return out;
  }

 private:
  bool keep_;
  std::optional<test_output::stdout_capture> capture_;
};
