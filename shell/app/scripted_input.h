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
//   pad B down|up  controller button B pressed or released, next frame
//   wheel X Y N    the pointer moved to (X, Y) and the wheel turned N
//                  notches there (positive: up), next frame
//   shot FILE      the picture of the frame just drawn as a PNG file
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
