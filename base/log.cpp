#include "klvr/log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string_view>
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
void emit(std::FILE* out, level lv, std::string_view line, bool flush) {
  ++thread_lines_written;
#ifdef __ANDROID__
  if (out == stdout) {
    const int priority = lv == level::error     ? ANDROID_LOG_ERROR
                         : lv == level::warning ? ANDROID_LOG_WARN
                                                : ANDROID_LOG_INFO;
    const std::string text(line.substr(0, line.size() - 1));
    __android_log_write(priority, "klvr", text.c_str());
    return;
  }
#else
  (void)lv;
#endif
  std::fwrite(line.data(), 1, line.size(), out);
  if (flush) std::fflush(out);
}

// Where a text longer than its bound is cut: at most at bytes, and not
// inside a character (a UTF-8 sequence).
size_t cut_at(const char* text, size_t at) {
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// One line as it is written: never more than log_line_max bytes and its
// line end, whatever the text formatted into it, so a line costs what it
// holds and nothing grows with what came before.
struct line_buffer {
  char text[log_line_max + 1];
  size_t size = 0;  // with the line end
  std::string_view view() const { return {text, size}; }
  // The line without the line ends at its end (a text of several lines
  // may end in one): where a count line goes on.
  std::string_view shown() const {
    size_t n = size;
    while (n > 0 && text[n - 1] == '\n') --n;
    return {text, n};
  }
};

// The note that ends a cut text: what closes it, and its whole length.
size_t cut_note(char (&note)[64], const char* close, size_t whole) {
  return static_cast<size_t>(std::snprintf(note, sizeof note, "%s... (%zu bytes in all)", close, whole));
}

// The thread's stream that a line is formatted through: its writes keep
// the first bytes that fit the line and count the rest, so a long text
// costs one pass over it (a bounded vsnprintf walks what does not fit at
// several times the cost of a copy) and nothing grows with it.
thread_local bool t_stream_ready = false;  // made, and its thread not ended
struct line_stream {
  char* to = nullptr;
  size_t room = 0;
  size_t used = 0;
  size_t whole = 0;
  std::FILE* file = nullptr;
  char buffer[1024];

  void take(const char* bytes, size_t n) {
    const size_t k = std::min(n, room - used);
    std::memcpy(to + used, bytes, k);
    used += k;
    whole += n;
  }
#ifdef __ANDROID__
  static int write(void* self, const char* bytes, int n) {
    static_cast<line_stream*>(self)->take(bytes, static_cast<size_t>(n));
    return n;
  }
  line_stream() { file = funopen(this, nullptr, write, nullptr, nullptr); }
#else
  static ssize_t write(void* self, const char* bytes, size_t n) {
    static_cast<line_stream*>(self)->take(bytes, n);
    return static_cast<ssize_t>(n);
  }
  line_stream() { file = fopencookie(this, "w", cookie_io_functions_t{nullptr, write, nullptr, nullptr}); }
#endif
  ~line_stream() {
    t_stream_ready = false;
    if (file) std::fclose(file);
    file = nullptr;
  }
  line_stream(const line_stream&) = delete;
  line_stream& operator=(const line_stream&) = delete;
};
thread_local line_stream t_stream;

// The text of format and args, its first room bytes at to: its whole
// length, or -1 when it cannot be formatted.
long long format_text(char* to, size_t room, const char* format, va_list args) {
  // The thread's first line makes its stream; a line said as the thread
  // ends, after the stream has gone, is formatted without it.
  static thread_local bool made = false;
  if (!made) {
    made = true;
    if (t_stream.file) {
      std::setvbuf(t_stream.file, t_stream.buffer, _IOFBF, sizeof t_stream.buffer);
      t_stream_ready = true;
    }
  }
  if (!t_stream_ready) return std::vsnprintf(to, room + 1, format, args);
  line_stream& s = t_stream;
  s.to = to;
  s.room = room;
  s.used = 0;
  s.whole = 0;
  const int n = std::vfprintf(s.file, format, args);
  std::fflush(s.file);
  std::clearerr(s.file);
  return n < 0 ? -1 : static_cast<long long>(s.whole);
}

// prefix, the formatted text (cut as a line is) and '\n' in line; a text
// that cannot be formatted is the prefix and the format as they stand.
void format_line(line_buffer& line, std::string_view prefix, const char* format, va_list args) {
  const size_t p = std::min(prefix.size(), log_line_max);
  std::memcpy(line.text, prefix.data(), p);
  const long long n = format_text(line.text + p, log_line_max - p, format, args);
  size_t whole;
  if (n >= 0) {
    whole = prefix.size() + static_cast<size_t>(n);
  } else {
    const size_t f = std::min(std::strlen(format), log_line_max - p);
    std::memcpy(line.text + p, format, f);
    whole = p + f;
  }
  line.size = whole;
  if (whole > log_line_max) {
    // The buffer holds the first log_line_max bytes of the line.
    char note[64];
    const size_t k = cut_note(note, "", whole);
    line.size = cut_at(line.text, log_line_max - k);
    std::memcpy(line.text + line.size, note, k);
    line.size += k;
  }
  line.text[line.size++] = '\n';
}

}  // namespace

log_quoted::log_quoted(std::string_view text) {
  char* at = text_;
  *at++ = '"';
  if (text.size() <= log_quote_max) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    *at++ = '"';
  } else {
    const size_t keep = cut_at(text.data(), log_quote_max);
    std::memcpy(at, text.data(), keep);
    at += keep;
    char note[64];
    const size_t k = cut_note(note, "\"", text.size());
    std::memcpy(at, note, k);
    at += k;
  }
  *at = '\0';
}

namespace {

const char* prefix_of(level lv, bool plain) {
  if (plain) return "";
  return lv == level::error ? "ERROR: " : lv == level::warning ? "WARNING: " : "INFO: ";
}

// Lines a guest can cause, folded by their text. A site is a call site's
// format (with what it is said for, and its prefix); an entry is one text
// a site has written. The tables are bounded whatever the guest does: a
// site makes at most log_texts_per_frame entries a frame and
// log_texts_per_interval a span of log_repeat_interval frames, there are
// at most log_texts_kept entries of at most a line each, and an entry that
// has been quiet for log_repeat_interval frames is forgotten.
// What a thread holds back is a hold of its own, written by that thread.
struct thread_log;

constexpr unsigned long long never = ~0ull;

struct hold {
  thread_log* by;
  unsigned long long n;     // said again, not written
  unsigned long long from;  // the frame the count runs from (the text's line or last count)
};
struct repeat_entry {
  level lv;
  unsigned long long seq;       // when it was first written: the order of the count lines
  size_t text_at;               // where the line starts in the key
  unsigned long long last_out;  // the frame its line or a count was last written in
  const std::string* key = nullptr;
  std::vector<hold> holds;      // one for each thread that has held it back since
  // The line without the line ends at its end: where its count goes on.
  std::string_view line() const {
    std::string_view l = std::string_view(*key).substr(text_at);
    while (!l.empty() && l.back() == '\n') l.remove_suffix(1);
    return l;
  }
};
// The new texts of a site past its bounds that one thread held back:
// counted after the first line the site wrote in that span of frames.
struct others_hold {
  thread_log* by;
  unsigned long long n;
  unsigned long long from;  // the first frame of the site's span
  unsigned long long seq;   // the first line's
  level lv;
  std::string first;
};
struct repeat_site {
  unsigned long long frame = 0;  // the frame in_frame counts in
  unsigned in_frame = 0;         // new texts written in that frame
  bool spanning = false;         // a span of frames has begun
  unsigned long long from = 0;   // its first frame
  unsigned in_span = 0;          // new texts written in it
  unsigned long long seq = 0;    // the span's first line: what its others are like
  std::string first;
  std::vector<others_hold> others;
};
// What a thread holds back: the entries and sites it has counts in, and
// the first frame one of them falls due at.
struct thread_log {
  std::vector<repeat_entry*> entries;
  std::vector<repeat_site*> sites;
  std::atomic<unsigned long long> due{never};
  ~thread_log();
};

std::mutex repeats_lock;
std::unordered_map<std::string, repeat_entry> entries;
std::unordered_map<std::string, repeat_site> sites;
std::atomic<unsigned long long> frame_now{0};
unsigned long long next_seq = 0;

thread_local thread_log t_log;
// Set as the thread's log ends (at the thread's end): a line said after
// that is written as it stands.
thread_local bool t_log_ended = false;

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

// A count line: the line it counts, then its count.
void write_count(level lv, std::string_view line, const char* form, unsigned long long n, const char* one,
                 const char* many) {
  char text[log_line_max + 96];
  const size_t shown = std::min(line.size(), log_line_max);
  std::memcpy(text, line.data(), shown);
  const int k = std::snprintf(text + shown, sizeof text - shown, form, n, n == 1 ? one : many);
  emit(stdout, lv, std::string_view(text, shown + static_cast<size_t>(k)), true);
}

struct due_line {
  unsigned long long seq;
  int kind;  // 0: said again, 1: others like it
  level lv;
  std::string_view line;
  unsigned long long n;
};

// The count lines in the order their first lines were written; a text's
// own count before its site's others.
void write_due_lines(std::vector<due_line>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const due_line& a, const due_line& b) {
    return a.seq != b.seq ? a.seq < b.seq : a.kind < b.kind;
  });
  for (const due_line& d : lines) {
    if (d.kind == 0)
      write_count(d.lv, d.line, " ... said %llu %s\n", d.n, "more time", "more times");
    else
      write_count(d.lv, d.line, " ... and %llu %s\n", d.n, "other line like it", "other lines like it");
  }
}

// The counts of me that are due, written by the calling thread, which is
// me's own: each text's count once the interval has passed since its line
// or last count, each site's others once its span has. Holds the lock.
void write_due(thread_log& me) {
  const unsigned long long now = frame_now.load(std::memory_order_relaxed);
  const auto is_due = [&](unsigned long long from) { return now - from >= log_repeat_interval; };
  std::vector<due_line> lines;
  for (repeat_entry* e : me.entries)
    for (const hold& h : e->holds)
      if (h.by == &me && is_due(h.from)) lines.push_back({e->seq, 0, e->lv, e->line(), h.n});
  for (repeat_site* s : me.sites)
    for (const others_hold& o : s->others)
      if (o.by == &me && is_due(o.from)) lines.push_back({o.seq, 1, o.lv, o.first, o.n});
  write_due_lines(lines);
  // What was written is no longer held; the next due is the earliest left.
  unsigned long long next = never;
  std::erase_if(me.entries, [&](repeat_entry* e) {
    const auto mine = std::find_if(e->holds.begin(), e->holds.end(), [&](const hold& h) { return h.by == &me; });
    if (mine == e->holds.end()) return true;
    if (!is_due(mine->from)) {
      next = std::min(next, mine->from + log_repeat_interval);
      return false;
    }
    e->holds.erase(mine);
    e->last_out = now;
    return true;
  });
  std::erase_if(me.sites, [&](repeat_site* s) {
    std::erase_if(s->others, [&](const others_hold& o) { return o.by == &me && is_due(o.from); });
    bool left = false;
    for (const others_hold& o : s->others)
      if (o.by == &me) {
        left = true;
        next = std::min(next, o.from + log_repeat_interval);
      }
    return !left;
  });
  me.due.store(next, std::memory_order_relaxed);
}

// The counts of threads that have ended: written at the run's end.
thread_log g_ended;

// A thread that ends leaves what it held back to the run's end, as one
// count with what other ended threads held of the same text.
thread_log::~thread_log() {
  {
    const std::lock_guard<std::mutex> locked(repeats_lock);
    for (repeat_entry* e : entries) {
      auto mine = std::find_if(e->holds.begin(), e->holds.end(), [&](const hold& h) { return h.by == this; });
      if (mine == e->holds.end()) continue;
      auto left = std::find_if(e->holds.begin(), e->holds.end(), [](const hold& h) { return h.by == &g_ended; });
      if (left != e->holds.end()) {
        left->n += mine->n;
        e->holds.erase(mine);
      } else {
        mine->by = &g_ended;
      }
    }
    for (repeat_site* s : sites) {
      for (others_hold& o : s->others) {
        if (o.by != this) continue;
        auto left = std::find_if(s->others.begin(), s->others.end(),
                                 [&](const others_hold& l) { return l.by == &g_ended && l.from == o.from; });
        if (left != s->others.end()) {
          left->n += o.n;
          o.n = 0;
        }
        o.by = &g_ended;
      }
      std::erase_if(s->others, [](const others_hold& o) { return o.n == 0; });
    }
  }
  t_log_ended = true;
}

// What the calling thread holds back of an entry said again.
void hold_entry(thread_log& me, repeat_entry& e) {
  for (hold& h : e.holds)
    if (h.by == &me) {
      ++h.n;
      return;
    }
  e.holds.push_back({&me, 1, e.last_out});
  me.entries.push_back(&e);
  me.due.store(std::min(me.due.load(std::memory_order_relaxed), e.last_out + log_repeat_interval),
               std::memory_order_relaxed);
}

// What the calling thread holds back of a site's new texts past its bounds.
void hold_other(thread_log& me, repeat_site& s, level lv) {
  for (others_hold& o : s.others)
    if (o.by == &me && o.from == s.from) {
      ++o.n;
      return;
    }
  s.others.push_back({&me, 1, s.from, s.seq, lv, s.first});
  if (std::find(me.sites.begin(), me.sites.end(), &s) == me.sites.end()) me.sites.push_back(&s);
  me.due.store(std::min(me.due.load(std::memory_order_relaxed), s.from + log_repeat_interval),
               std::memory_order_relaxed);
}

void write_once(level lv, bool plain, const char* what, const char* format, va_list args) {
  line_buffer line;
  format_line(line, prefix_of(lv, plain), format, args);
  // Reused by the thread's calls: a repeat, the path a guest's loop
  // takes, allocates nothing; neither grows past a line and a site.
  thread_local std::string skey, ekey;
  site_key(skey, lv, plain, format, what);
  ekey.assign(skey).append(line.text, line.size - 1);
  const std::lock_guard<std::mutex> locked(repeats_lock);
  if (t_log_ended) {
    emit(stdout, lv, line.view(), true);
    return;
  }
  thread_log& me = t_log;
  const unsigned long long now = frame_now.load(std::memory_order_relaxed);
  if (now >= me.due.load(std::memory_order_relaxed)) write_due(me);
  const auto found = entries.find(ekey);
  if (found != entries.end()) {
    // Said within the interval: the frame step forgets a text once it has
    // been quiet that long, so a text that comes back later is new again.
    hold_entry(me, found->second);
    ++thread_lines_held_back;
    return;
  }
  repeat_site& s = sites[skey];
  if (!s.spanning || now - s.from >= log_repeat_interval) {
    s.spanning = true;
    s.from = now;
    s.in_span = 0;
  }
  if (s.frame != now) {
    s.frame = now;
    s.in_frame = 0;
  }
  // A text the table has no room for is not kept: counted with the site's
  // others, or written as the span's first line when it has none yet.
  const bool full = entries.size() >= log_texts_kept;
  if (s.in_frame >= log_texts_per_frame || s.in_span >= log_texts_per_interval || (full && s.in_span > 0)) {
    hold_other(me, s, lv);
    ++thread_lines_held_back;
    return;
  }
  const unsigned long long seq = next_seq++;
  if (s.in_span++ == 0) {
    s.seq = seq;
    s.first.assign(line.shown());
  }
  ++s.in_frame;
  if (!full) {
    const auto made = entries.emplace(ekey, repeat_entry{lv, seq, skey.size(), now, nullptr, {}}).first;
    made->second.key = &made->first;
  }
  emit(stdout, lv, line.view(), true);
}

// prefix, the formatted text and '\n' as one write, so that the stream's
// lock holds for the whole line as it does for one printf.
void write_line(std::FILE* out, level lv, std::string_view prefix, bool flush, const char* format,
                va_list args) {
  // The thread's counts that have fallen due since its last line.
  if (!t_log_ended && t_log.due.load(std::memory_order_relaxed) <= frame_now.load(std::memory_order_relaxed)) {
    const std::lock_guard<std::mutex> locked(repeats_lock);
    if (t_log.due.load(std::memory_order_relaxed) <= frame_now.load(std::memory_order_relaxed))
      write_due(t_log);
  }
  line_buffer line;
  format_line(line, prefix, format, args);
  emit(out, lv, line.view(), flush);
}

}  // namespace

void log_frame_step() {
  const std::lock_guard<std::mutex> locked(repeats_lock);
  const unsigned long long now = frame_now.fetch_add(1, std::memory_order_relaxed) + 1;
  // The caller's own counts only: another thread writes its own.
  if (!t_log_ended && now >= t_log.due.load(std::memory_order_relaxed)) write_due(t_log);
  std::erase_if(entries, [&](const auto& kv) {
    const repeat_entry& e = kv.second;
    return e.holds.empty() && now - e.last_out >= log_repeat_interval;
  });
}

void log_repeat_counts() {
  const std::lock_guard<std::mutex> locked(repeats_lock);
  std::vector<due_line> lines;
  for (auto& [key, e] : entries)
    for (const hold& h : e.holds) {
      lines.push_back({e.seq, 0, e.lv, e.line(), h.n});
      h.by->entries.clear();
      h.by->due.store(never, std::memory_order_relaxed);
    }
  for (auto& [key, s] : sites)
    for (const others_hold& o : s.others) {
      lines.push_back({o.seq, 1, o.lv, o.first, o.n});
      o.by->sites.clear();
      o.by->due.store(never, std::memory_order_relaxed);
    }
  write_due_lines(lines);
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
