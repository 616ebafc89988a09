#pragma once
// Scripted input for the desktop test runs (klvr --input FILE): a list of
// steps, one a line, that feeds SDL events to the application at the
// frames the script gives, and writes pictures of chosen frames.
//
//   frames N       let N frames be drawn before the next step
//   wait MS        sleep MS milliseconds of real time
//   tap X Y        the pointer pressed at (X, Y) in the next frame and
//                  released in the one after
//   press X Y      the pointer moved to (X, Y) and pressed, next frame
//   release X Y    the pointer moved to (X, Y) and released, next frame
//                  (the pointer is the mouse, and the finger that the
//                  desktop's mouse stands for: the game's touch controls
//                  take it)
//   pad B down|up  controller button B pressed or released, next frame
//   key NAME [down|up]  the key of SDL's name NAME ("Escape", "Left", "W")
//                  pressed or released in the next frame; without down or
//                  up pressed in the next frame and released in the one
//                  after
//   peek ADDR [N]  an "INFO: peek ADDR: ..." line of N (1 to 64) guest
//                  words from ADDR (hexadecimal with 0x), as they are now
//   wheel X Y N    the pointer moved to (X, Y) and the wheel turned N
//                  notches there (positive: up), next frame
//   shot FILE      the picture of the frame just drawn as a PNG file
//   quit           a quit event (the window closed), next frame
//
// Blank lines and lines starting with '#' are skipped.
#include <string>
#include <vector>

#include "klvr/types.h"

// Reads and checks the script; false (with an "ERROR: " line naming the
// line) when the file cannot be read or a step cannot be understood.
bool load_input_script(const std::string& path);
// The same from steps in memory.
bool set_input_script(const std::vector<std::string>& steps);
// Called once a frame has been drawn, before it is shown (w x h: the
// drawable size): writes its pictures and pushes the events of the steps
// that are due, for the frames that follow.
void run_input_script(i32 w, i32 h);
// True while steps remain.
bool input_script_running();
