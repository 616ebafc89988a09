#pragma once
// Log lines: "INFO: ", "WARNING: " or "ERROR: ", then the printf-style text
// and a line end, written in one piece (a line from another thread never
// lands inside it). The text carries no line end of its own.
//   log_error("cannot read \"%s\"", path)  ->  ERROR: cannot read "PATH"
// log_line writes a line without a prefix, as its text gives it (a text
// with line ends inside gives several lines in one piece).
//
// Every line of the program goes through here, and this is the one place
// that chooses where lines go: standard output on the desktop, the system
// log on Android, where standard output is lost.
// The _flush forms flush standard output after the line, for lines that must
// be out before what follows (a fault that ends the run, output on another
// stream). log_warning_at names a line of a data file
// ("WARNING: <file>:<line>: <text>"); log_error_to writes to another stream
// (the host tools' standard error).
//
// A line is at most log_line_max bytes (its line end not counted; a count
// line below adds its count after its line), so what it adds to the log
// and what the log keeps of it stay bounded whatever its arguments hold,
// and formatting it costs one pass over what they hold, whatever came
// before. A longer text is cut at a character boundary (UTF-8) and says
// its whole length:
//   WARNING: the first bytes of the text... (N bytes in all)
// A text the guest supplies (a path, a name, a string) goes into a line
// through log_quoted, which quotes it and cuts it at log_quote_max bytes:
//   log_line_once("Missing file: %s", log_quoted(path).c_str())
//     ->  Missing file: "PATH"   or   Missing file: "THE FIRST BYTES"... (N bytes in all)
// The line's own cut is the backstop for every other argument.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// 1024: a line with two quoted texts of the guest's and the longest line
// the program writes of its own (a 64-word peek, about 600 bytes) fit whole.
inline constexpr size_t log_line_max = 1024;
inline constexpr size_t log_quote_max = 256;

// text in double quotes, cut past log_quote_max bytes as a line is. Lives
// on the stack: the temporary lasts for the call it is an argument of.
class log_quoted {
 public:
  explicit log_quoted(std::string_view text);
  const char* c_str() const { return text_; }

 private:
  char text_[log_quote_max + 48];
};

#define KLVR_LOG_FORMAT(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))

void log_info(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_warning(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_error(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_line(const char* format, ...) KLVR_LOG_FORMAT(1, 2);

void log_info_flush(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_warning_flush(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_error_flush(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_line_flush(const char* format, ...) KLVR_LOG_FORMAT(1, 2);

void log_warning_at(const std::string& file, unsigned line, const char* format, ...) KLVR_LOG_FORMAT(3, 4);

void log_error_to(std::FILE* stream, const char* format, ...) KLVR_LOG_FORMAT(2, 3);

// Lines a guest program can cause (a failing call in a loop, an unknown
// instruction, a fault): a fault is its text. The first time a call site
// says a text, the line is written (and flushed); the same text again from
// that site is held back and counted. Its count is written as
//   <the line> ... said N more times
// once log_repeat_interval frames have passed since the line (or its last
// count) was written, and at the end of the run, so a fault repeated in
// every frame costs a line every few seconds, not every frame.
// A site writes at most log_texts_per_frame different texts in a frame and
// at most log_texts_per_interval within log_repeat_interval frames; the
// texts past that are held back and counted, in a line of the site's own
// after its first line of those frames:
//   <the site's first line> ... and N other lines like it
// written once the interval has passed, and at the end of the run: a site
// that says a new text at every call writes about log_texts_per_interval
// + 1 lines every log_repeat_interval frames.
// What the tables of texts hold is bounded whatever the guest does: at
// most log_texts_kept texts of at most log_line_max bytes (about 600 KB in
// all, with one record a call site); a new text past that is not kept but
// counted with its site's others (written, once, when its site has written
// nothing yet in those frames).
// The counts a thread held back are its own: it writes them (and they
// count in its log_lines_written) at its next line once they fall due;
// what it still holds when it ends waits for the run's end.
// log_frame_step() writes only the caller's own, so a frame step costs the
// guest the same whatever other threads log.
// log_frame_step() ends a guest frame; log_repeat_counts() ends the run
// (every count still held, any thread's, written by the caller, and every
// text forgotten, so the next run says each again). Only the lines written
// count in log_lines_written(); the rest in log_lines_held_back().
inline constexpr unsigned log_texts_per_frame = 8;
inline constexpr unsigned log_texts_per_interval = 24;
inline constexpr unsigned long long log_repeat_interval = 300;  // 5 s at 60 frames a second
inline constexpr size_t log_texts_kept = 512;
void log_warning_once(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_error_once(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_info_once(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_line_once(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
// The same, with a site of its own for each value of what (a name from the
// program, such as the kind of file a shared helper writes), so that the
// texts of two callers do not share one bound.
void log_error_once_per(const char* what, const char* format, ...) KLVR_LOG_FORMAT(2, 3);
void log_frame_step();
void log_repeat_counts();

// How many lines every form above has written from the calling thread
// since it started: what a caller charges for the lines its own work
// wrote, whatever other threads write meanwhile.
unsigned long long log_lines_written();
// How many lines of the _once forms the calling thread has had held back
// as repeats: cheaper than a line written, but not free.
unsigned long long log_lines_held_back();
