// The bounded report of a data file's bad lines.
#include "klvr/data_file_lines.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

std::mutex g_mutex;
// How many bad lines each file has named since it was last read afresh.
std::map<std::string, unsigned, std::less<>> g_named;

}  // namespace

void data_file_read_again(const std::string& file) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_named.erase(file);
}

// The count of named lines is shared by all objects through g_named, while the lines left out are
// counted per object until end() reports them. The mutex is released before formatting and
// logging.
void data_file_lines::warning_at(const std::string& file, unsigned line, const char* format, ...) {
  {
    const std::lock_guard<std::mutex> lock(g_mutex);
    unsigned& named = g_named[file];
    if (named >= data_file_lines_named) {
      for (auto& [f, n] : left_out_)
        if (f == file) {
          ++n;
          return;
        }
      left_out_.emplace_back(file, 1);
      return;
    }
    ++named;
  }
  va_list args;
  va_start(args, format);
  char small[256];
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  // n leaves out the terminator: 255 characters fit in small, 256 need the second pass, with one
  // extra byte that is then trimmed off.
  if (n >= static_cast<int>(sizeof small)) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
  } else {
    text = n > 0 ? small : "";
  }
  va_end(again);
  // Passed through "%s" so that percent signs in the finished text are not read as conversions.
  log_warning_at(file, line, "%s", text.c_str());
}

void data_file_lines::end() {
  for (const auto& [file, n] : left_out_)
    log_warning("%s: %llu more bad lines, not named one by one", file.c_str(), n);
  left_out_.clear();
}
