#include "klvr/log.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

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

// prefix, the formatted text and '\n' as one write, so that the stream's
// lock holds for the whole line as it does for one printf.
void write_line(std::FILE* out, level lv, const std::string& prefix, bool flush, const char* format,
                va_list args) {
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  std::string line;
  if (n >= 0) {
    line.assign(prefix.size() + static_cast<size_t>(n) + 1, '\0');
    std::memcpy(line.data(), prefix.data(), prefix.size());
    std::vsnprintf(line.data() + prefix.size(), static_cast<size_t>(n) + 1, format, again);
    line.back() = '\n';
  } else {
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

}  // namespace

unsigned long long log_lines_written() { return lines_written.load(std::memory_order_relaxed); }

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
