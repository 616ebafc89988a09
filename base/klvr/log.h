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
#include <cstdio>
#include <string>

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

// Lines a guest program can make again and again, one a call (a failing
// call in a loop): the first line of each kind is written (and flushed),
// the same kind again is only counted until log_repeat_counts(). A kind is
// the call site's format, not the text its changing arguments make, so a
// loop over changing bad addresses is one kind as well. log_repeat_counts()
// (at the end of each guest frame and of the run) writes one line for each
// kind said again since, with the prefix and text of its first line:
//   WARNING: <the first line's text> ... said N more times
// and lets every kind be said once more: the log grows by at most a line
// and a count per kind and frame. A line not written is not counted by
// log_lines_written().
void log_warning_once(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_error_once(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
void log_line_once(const char* format, ...) KLVR_LOG_FORMAT(1, 2);
// The same, with one kind for each value of what (a name from the program,
// such as the kind of file a shared helper writes), so that the lines of
// two callers are not taken for repeats of each other.
void log_error_once_per(const char* what, const char* format, ...) KLVR_LOG_FORMAT(2, 3);
void log_repeat_counts();

// How many lines every form above has written since the start, from every
// thread: what a caller can charge for the lines a piece of work wrote.
unsigned long long log_lines_written();
// How many lines of the _once forms have been held back as repeats since
// the start: far cheaper than a line written, but not free.
unsigned long long log_lines_held_back();
