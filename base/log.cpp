#include "klvr/log.h"

#include <algorithm>
#include <cstdint>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

// How important a line is, for a sink that keeps it beside the text.
enum class level { info, warning, error };

// Lines written and held back by each thread since it started: what a
// caller charges for the lines its own work caused, whatever other
// threads log meanwhile.
thread_local unsigned long long thread_lines_written = 0;
thread_local unsigned long long thread_lines_held_back = 0;

// Where a finished line goes: standard output on the desktop (and the
// host tools' stream for log_error_to); the system log on Android, where
// nothing reads standard output. line ends in '\n'.
void emit(std::FILE* out, level lv, const std::string& line, bool flush) {
  ++thread_lines_written;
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
  // One pass where the text fits the room the string has (a string that
  // is used again keeps its room); a second where it did not.
  line.resize(std::max(line.capacity(), prefix.size() + 256));
  std::memcpy(line.data(), prefix.data(), prefix.size());
  const size_t room = line.size() - prefix.size();
  const int n = std::vsnprintf(line.data() + prefix.size(), room, format, args);
  if (n >= 0) {
    line.resize(prefix.size() + static_cast<size_t>(n) + 1);
    if (static_cast<size_t>(n) >= room)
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
    ++thread_lines_written;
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

// Lines a guest can cause, folded by their text. A site is a call site's
// format (with what it is said for, and its prefix); an entry is one text
// a site has written. The tables are bounded whatever the guest does: a
// site makes at most log_texts_per_frame entries a frame, and an entry
// that has been quiet for log_repeat_interval frames is forgotten.
struct repeat_entry {
  level lv;
  unsigned long long seq;        // when it was first written: the order of the count lines
  std::string line;              // the line without its line end
  unsigned long long last_out;   // the frame its line or count was last written in
  unsigned long long held;       // said again since, not written
};
struct repeat_site {
  level lv = level::info;
  unsigned written = 0;          // new texts written in this frame
  unsigned long long others = 0; // texts past the bound in this frame, held back
  unsigned long long seq = 0;    // the first text written in this frame: what the others are like
  std::string first;
};

std::mutex repeats_lock;
std::unordered_map<std::string, repeat_entry> entries;
std::unordered_map<std::string, repeat_site> sites;
unsigned long long frame_now = 0;
unsigned long long next_seq = 0;

// The site's key: the format's address (its call site), its level and
// prefix, and what it is said for.
void site_key(std::string& key, level lv, bool plain, const char* format, const char* what) {
  key.clear();
  const auto address = reinterpret_cast<std::uintptr_t>(format);
  key.append(reinterpret_cast<const char*>(&address), sizeof address);
  key.push_back(static_cast<char>(static_cast<int>(lv) * 2 + (plain ? 1 : 0)));
  if (what) key.append(what);
  key.push_back('\0');
}

void write_count(level lv, const std::string& line, unsigned long long n) {
  emit(stdout, lv, line + " ... said " + std::to_string(n) + (n == 1 ? " more time\n" : " more times\n"), true);
}
void write_others(level lv, const std::string& line, unsigned long long n) {
  emit(stdout, lv,
       line + " ... and " + std::to_string(n) + (n == 1 ? " other line like it\n" : " other lines like it\n"),
       true);
}

// The count lines due: each entry's held count when its interval has
// passed (every one at the end of the run), and each site's lines past
// the bound, in the order their first lines were written.
void write_counts(bool end_of_run) {
  struct due {
    unsigned long long seq;
    int kind;  // 0: said again, 1: others like it
    level lv;
    const std::string* line;
    unsigned long long n;
  };
  std::vector<due> lines;
  for (auto& [key, e] : entries)
    if (e.held > 0 && (end_of_run || frame_now - e.last_out >= log_repeat_interval))
      lines.push_back({e.seq, 0, e.lv, &e.line, e.held});
  for (auto& [key, s] : sites)
    if (s.others > 0) lines.push_back({s.seq, 1, s.lv, &s.first, s.others});
  std::sort(lines.begin(), lines.end(),
            [](const due& a, const due& b) { return a.seq != b.seq ? a.seq < b.seq : a.kind < b.kind; });
  for (const due& d : lines) {
    if (d.kind == 0)
      write_count(d.lv, *d.line, d.n);
    else
      write_others(d.lv, *d.line, d.n);
  }
}

void write_once(level lv, bool plain, const char* what, const char* format, va_list args) {
  const std::string prefix = prefix_of(lv, plain);
  // Reused by the thread's calls: a repeat, the path a guest's loop
  // takes, allocates nothing.
  thread_local std::string line, skey, ekey;
  if (!format_line(line, prefix, format, args)) line = prefix + format + '\n';
  site_key(skey, lv, plain, format, what);
  ekey.assign(skey).append(line, 0, line.size() - 1);
  const std::lock_guard<std::mutex> hold(repeats_lock);
  const auto found = entries.find(ekey);
  if (found != entries.end()) {
    // Said within the interval: the frame step forgets a text once it has
    // been quiet that long, so a text that comes back later is new again.
    ++found->second.held;
    ++thread_lines_held_back;
    return;
  }
  auto [site, made] = sites.try_emplace(skey);
  repeat_site& s = site->second;
  if (made) s.lv = lv;
  if (s.written >= log_texts_per_frame) {
    ++s.others;
    ++thread_lines_held_back;
    return;
  }
  const unsigned long long seq = next_seq++;
  // A count follows the text, after the line ends a text of several lines
  // may hold at its end.
  const size_t shown = line.find_last_not_of('\n') + 1;
  if (s.written++ == 0) {
    s.seq = seq;
    s.first.assign(line, 0, shown);
  }
  entries.emplace(ekey, repeat_entry{lv, seq, line.substr(0, shown), frame_now, 0});
  emit(stdout, lv, line, true);
}

}  // namespace

void log_frame_step() {
  const std::lock_guard<std::mutex> hold(repeats_lock);
  ++frame_now;
  write_counts(false);
  for (auto it = entries.begin(); it != entries.end();) {
    repeat_entry& e = it->second;
    if (e.held > 0 && frame_now - e.last_out >= log_repeat_interval) {
      e.held = 0;
      e.last_out = frame_now;
    }
    if (e.held == 0 && frame_now - e.last_out >= log_repeat_interval)
      it = entries.erase(it);
    else
      ++it;
  }
  sites.clear();
}

void log_repeat_counts() {
  const std::lock_guard<std::mutex> hold(repeats_lock);
  write_counts(true);
  entries.clear();
  sites.clear();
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
void log_info_once(const char* format, ...) { KLVR_LOG_ONCE(level::info, false, nullptr); }
void log_line_once(const char* format, ...) { KLVR_LOG_ONCE(level::info, true, nullptr); }
void log_error_once_per(const char* what, const char* format, ...) {
  KLVR_LOG_ONCE(level::error, false, what);
}

unsigned long long log_lines_written() { return thread_lines_written; }
unsigned long long log_lines_held_back() { return thread_lines_held_back; }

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
