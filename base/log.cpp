#include "klvr/log.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

// How important a line is, for a sink that keeps it beside the text.
enum class level { info, warning, error };

// Lines written since the start, from every thread.
std::atomic<unsigned long long> lines_written{0};

// Where a finished line goes: standard output on the desktop (and the
// host tools' stream for log_error_to); the system log on Android, where
// nothing reads standard output. line ends in '\n'.
void emit(std::FILE* out, level lv, const std::string& line, bool flush) {
  lines_written.fetch_add(1, std::memory_order_relaxed);
#ifdef __ANDROID__
  if (out == stdout) {
    const int priority = lv == level::error     ? ANDROID_LOG_ERROR
                         : lv == level::warning ? ANDROID_LOG_WARN
                                                : ANDROID_LOG_INFO;
    const std::string text(line, 0, line.size() - 1);
    __android_log_write(priority, "klvr", text.c_str());
    return;
  }
#else
  (void)lv;
#endif
  std::fwrite(line.data(), 1, line.size(), out);
  if (flush) std::fflush(out);
}

// prefix, the formatted text and '\n' in line; false (and line untouched)
// for a text that cannot be formatted.
bool format_line(std::string& line, const std::string& prefix, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  if (n >= 0) {
    line.assign(prefix.size() + static_cast<size_t>(n) + 1, '\0');
    std::memcpy(line.data(), prefix.data(), prefix.size());
    std::vsnprintf(line.data() + prefix.size(), static_cast<size_t>(n) + 1, format, again);
    line.back() = '\n';
  }
  va_end(again);
  return n >= 0;
}

// prefix, the formatted text and '\n' as one write, so that the stream's
// lock holds for the whole line as it does for one printf.
void write_line(std::FILE* out, level lv, const std::string& prefix, bool flush, const char* format,
                va_list args) {
  va_list again;
  va_copy(again, args);
  std::string line;
  if (!format_line(line, prefix, format, args)) {
#ifdef __ANDROID__
    line = prefix + format + '\n';
#else
    // A text that cannot be formatted: what printf itself would write.
    lines_written.fetch_add(1, std::memory_order_relaxed);
    flockfile(out);
    std::fputs(prefix.c_str(), out);
    std::vfprintf(out, format, again);
    std::fputc('\n', out);
    funlockfile(out);
    va_end(again);
    if (flush) std::fflush(out);
    return;
#endif
  }
  va_end(again);
  emit(out, lv, line, flush);
}

const char* prefix_of(level lv, bool plain) {
  if (plain) return "";
  return lv == level::error ? "ERROR: " : lv == level::warning ? "WARNING: " : "INFO: ";
}

// A kind of repeated line: its level and format (and what it is said
// for, after a '\0'), the first line written
// (without its line end) and how often it came again since.
struct repeated_kind {
  level lv;
  bool plain;
  const char* format;  // the call site's format, the kind's quick test
  std::string key;
  std::string first;
  unsigned long long more;
};

// Lines of a kind said already, held back since the start.
std::atomic<unsigned long long> lines_held_back{0};

// The kinds said since the last count. Their number is bounded by the
// formats of the program's call sites, whatever the guest does.
std::mutex repeats_lock;
std::vector<repeated_kind> repeats;

// Whether k is the kind of format (said for what): key holds the format's
// text, then, for a what, a '\0' and its text.
bool is_kind(const repeated_kind& k, const char* format, const char* what) {
  const char* key = k.key.c_str();
  if (k.format != format && std::strcmp(key, format) != 0) return false;
  const size_t n = std::strlen(key);
  if (!what) return n == k.key.size();
  return n < k.key.size() && std::strcmp(key + n + 1, what) == 0;
}

void write_once(level lv, bool plain, const char* what, const char* format, va_list args) {
  // The repeat, the path a guest's loop takes, formats nothing and makes
  // no string: a kind is found by its format's address (its call site), or
  // else by the format's text.
  const std::lock_guard<std::mutex> hold(repeats_lock);
  for (repeated_kind& k : repeats) {
    if (k.lv == lv && k.plain == plain && is_kind(k, format, what)) {
      ++k.more;
      lines_held_back.fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  std::string key = format;
  if (what) key.append(1, '\0').append(what);
  const std::string prefix = prefix_of(lv, plain);
  va_list again;
  va_copy(again, args);
  std::string line;
  const bool formatted = format_line(line, prefix, format, args);
  repeats.push_back(
      {lv, plain, format, key, formatted ? line.substr(0, line.size() - 1) : prefix + format, 0});
  if (formatted)
    emit(stdout, lv, line, true);
  else
    write_line(stdout, lv, prefix, true, format, again);
  va_end(again);
}

}  // namespace

void log_repeat_counts() {
  const std::lock_guard<std::mutex> hold(repeats_lock);
  for (const repeated_kind& k : repeats) {
    if (k.more == 0) continue;
    const std::string line =
        k.first + " ... said " + std::to_string(k.more) + (k.more == 1 ? " more time\n" : " more times\n");
    emit(stdout, k.lv, line, true);
  }
  repeats.clear();
}

#define KLVR_LOG_ONCE(lv, plain, what)         \
  do {                                         \
    va_list args;                              \
    va_start(args, format);                    \
    write_once(lv, plain, what, format, args); \
    va_end(args);                              \
  } while (0)

void log_warning_once(const char* format, ...) { KLVR_LOG_ONCE(level::warning, false, nullptr); }
void log_error_once(const char* format, ...) { KLVR_LOG_ONCE(level::error, false, nullptr); }
void log_line_once(const char* format, ...) { KLVR_LOG_ONCE(level::info, true, nullptr); }
void log_error_once_per(const char* what, const char* format, ...) {
  KLVR_LOG_ONCE(level::error, false, what);
}

unsigned long long log_lines_written() { return lines_written.load(std::memory_order_relaxed); }
unsigned long long log_lines_held_back() { return lines_held_back.load(std::memory_order_relaxed); }

#define KLVR_LOG_LINE(out, lv, prefix, flush)         \
  do {                                                \
    va_list args;                                     \
    va_start(args, format);                           \
    write_line(out, lv, prefix, flush, format, args); \
    va_end(args);                                     \
  } while (0)

void log_info(const char* format, ...) { KLVR_LOG_LINE(stdout, level::info, "INFO: ", false); }
void log_warning(const char* format, ...) { KLVR_LOG_LINE(stdout, level::warning, "WARNING: ", false); }
void log_error(const char* format, ...) { KLVR_LOG_LINE(stdout, level::error, "ERROR: ", false); }
void log_line(const char* format, ...) { KLVR_LOG_LINE(stdout, level::info, "", false); }

void log_info_flush(const char* format, ...) { KLVR_LOG_LINE(stdout, level::info, "INFO: ", true); }
void log_warning_flush(const char* format, ...) { KLVR_LOG_LINE(stdout, level::warning, "WARNING: ", true); }
void log_error_flush(const char* format, ...) { KLVR_LOG_LINE(stdout, level::error, "ERROR: ", true); }
void log_line_flush(const char* format, ...) { KLVR_LOG_LINE(stdout, level::info, "", true); }

void log_warning_at(const std::string& file, unsigned line, const char* format, ...) {
  KLVR_LOG_LINE(stdout, level::warning, "WARNING: " + file + ":" + std::to_string(line) + ": ", false);
}

void log_error_to(std::FILE* stream, const char* format, ...) {
  KLVR_LOG_LINE(stream, level::error, "ERROR: ", false);
}
