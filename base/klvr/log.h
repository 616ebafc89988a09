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

// Lines a guest program can cause (a failing call in a loop, an unknown
// instruction, a fault): a fault is its text. The first time a call site
// says a text, the line is written (and flushed); the same text again from
// that site is held back and counted. Its count is written as
//   <the line> ... said N more times
// once log_repeat_interval frames have passed since the line (or its last
// count) was written, and at the end of the run, so a fault repeated in
// every frame costs a line every few seconds, not every frame.
// A site writes at most log_texts_per_frame different texts in a frame;
// the texts past that are held back and counted at the frame's end, in a
// line of the site's own after its first line of the frame:
//   <the site's first line> ... and N other lines like it
// log_frame_step() ends a guest frame; log_repeat_counts() ends the run
// (every count still held written, and every text forgotten, so the next
// run says each again). Only the lines written count in
// log_lines_written(); the rest in log_lines_held_back().
inline constexpr unsigned log_texts_per_frame = 8;
inline constexpr unsigned long long log_repeat_interval = 300;  // 5 s at 60 frames a second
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
