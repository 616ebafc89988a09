#include "klvr/log.h"

#include <cstdarg>
#include <cstring>

namespace {

// prefix, the formatted text and '\n' as one write, so that the stream's
// lock holds for the whole line as it does for one printf.
void write_line(std::FILE* out, const std::string& prefix, bool flush, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  if (n >= 0) {
    std::string line(prefix.size() + static_cast<size_t>(n) + 1, '\0');
    std::memcpy(line.data(), prefix.data(), prefix.size());
    std::vsnprintf(line.data() + prefix.size(), static_cast<size_t>(n) + 1, format, again);
    line.back() = '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  } else {
    // A text that cannot be formatted: what printf itself would write.
    flockfile(out);
    std::fputs(prefix.c_str(), out);
    std::vfprintf(out, format, again);
    std::fputc('\n', out);
    funlockfile(out);
  }
  va_end(again);
  if (flush) std::fflush(out);
}

}  // namespace

#define KLVR_LOG_LINE(out, prefix, flush)          \
  do {                                             \
    va_list args;                                  \
    va_start(args, format);                        \
    write_line(out, prefix, flush, format, args);  \
    va_end(args);                                  \
  } while (0)

void log_info(const char* format, ...) { KLVR_LOG_LINE(stdout, "INFO: ", false); }
void log_warning(const char* format, ...) { KLVR_LOG_LINE(stdout, "WARNING: ", false); }
void log_error(const char* format, ...) { KLVR_LOG_LINE(stdout, "ERROR: ", false); }

void log_info_flush(const char* format, ...) { KLVR_LOG_LINE(stdout, "INFO: ", true); }
void log_warning_flush(const char* format, ...) { KLVR_LOG_LINE(stdout, "WARNING: ", true); }
void log_error_flush(const char* format, ...) { KLVR_LOG_LINE(stdout, "ERROR: ", true); }

void log_warning_at(const std::string& file, unsigned line, const char* format, ...) {
  KLVR_LOG_LINE(stdout, "WARNING: " + file + ":" + std::to_string(line) + ": ", false);
}

void log_error_to(std::FILE* stream, const char* format, ...) { KLVR_LOG_LINE(stream, "ERROR: ", false); }
