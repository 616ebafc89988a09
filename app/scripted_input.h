#pragma once
// Scripted input for the desktop test runs (klvr --input FILE): a list of
// steps, one a line, that feeds SDL events to the application at the
// frames the script gives, and writes pictures of chosen frames.
//
//   frames N       let N (0 to 1000000) frames be drawn before the next step
//   wait MS        sleep MS (0 to 60000) milliseconds of real time
//   tap X Y        the pointer pressed at (X, Y) in the next frame and
//                  released in the one after (X and Y: 0 to 32767)
//   press X Y      the pointer moved to (X, Y) and pressed, next frame
//   release X Y    the pointer moved to (X, Y) and released, next frame
//                  (the pointer is the mouse, and the finger that the
//                  desktop's mouse stands for: the game's touch controls
//                  take it)
//   pad B down|up  controller button B (0 to 255) pressed or released,
//                  next frame
//   key NAME [down|up]  the key of SDL's name NAME ("Escape", "Left", "W")
//                  pressed or released in the next frame; without down or
//                  up pressed in the next frame and released in the one
//                  after
//   peek ADDR [N]  an "INFO: peek ADDR: ..." line of N (1 to 64) guest
//                  words from ADDR (hexadecimal with 0x, 0x0 to
//                  0xFFFFFFFF), as they are now
//   wheel X Y N    the pointer moved to (X, Y) and the wheel turned N
//                  (-10000 to 10000) notches there (positive: up), next
//                  frame
//   shot FILE      the picture of the frame just drawn as a PNG file
//   quit           a quit event (the window closed), next frame
//
// Blank lines and lines starting with '#' are skipped. A line that is not
// one of these steps, or whose numbers are not whole numbers in their
// range, is refused.
#include <string>
#include <string_view>
#include <vector>

#include "klvr/types.h"

// The most frames a frames step, and the desktop's --frames, may ask for.
constexpr i64 k_script_frames_max = 1000000;

// The number readers of the script's steps and of the desktop's options:
// the whole of text as a decimal number from min to max, with a '-' before
// a negative one and nothing else (no '+', no spaces, no other bytes; a
// number past the range is refused, never wrapped). False, with out as it
// was, for anything else.
bool parse_number(std::string_view text, i64 min, i64 max, i64& out);
// The same for a number written in hexadecimal after "0x" (or "0X").
bool parse_hex_number(std::string_view text, i64 min, i64 max, i64& out);
// text as a log line shows it: each byte outside printable ASCII as \xNN,
// and the backslash as \\, so that what is shown is what was read.
std::string printable_text(std::string_view text);

// Reads and checks the script; false (with an "ERROR: " line naming the
// line) when the file is not a regular file, cannot be read, or a step
// cannot be understood.
bool load_input_script(const std::string& path);
// The same from steps in memory.
bool set_input_script(const std::vector<std::string>& steps);
// Called once a frame has been drawn, before it is shown (w x h: the
// drawable size): writes its pictures and pushes the events of the steps
// that are due, for the frames that follow.
void run_input_script(i32 w, i32 h);
// True while steps remain.
bool input_script_running();
