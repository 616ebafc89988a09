#pragma once
// The headless menu runner: the UI framework, the fonts, the UI pictures
// and the menu texts of a data folder on SDL's offscreen video driver and
// Mesa's OpenGL ES, without the game. It opens a given screen and drives
// it frame by frame with scripted navigation actions, pointer taps and
// controller buttons, on a clock of its own (16 ms a frame), and reads the
// picture back. The user's files go to a fresh folder of their own.
#include <string>
#include <vector>

#include "klvr/types.h"

struct menu_runner_options {
  std::string data_dir;  // the data folder (its "assets/" is used)
  i32 width = 960, height = 540;
  i32 language_setting = 1;  // -1 follows the system language
  u32 accepted_terms = 0;    // bit n: the terms accepted in language n
  i32 joystick = 0;          // 1: a controller is the active input
  bool snapshot = false;     // a valid suspend snapshot is held and in its file
};

// Starts everything and opens `screen` (0 = the splash, as at start-up).
// False (with the reason on standard output) when no GL ES context can be
// made. Called again while running with the same data folder and size, it
// keeps the window, fonts and pictures and only starts the run afresh:
// clock, input, sounds, user's files, language, terms, snapshot, input mode,
// then the screen.
bool menu_runner_start(const menu_runner_options& options, i32 screen);
void menu_runner_stop();

// Runs n UI frames; the clock advances 16 ms before each.
void menu_runner_frames(i32 n);
// Advances the clock without a frame.
void menu_runner_wait(u32 ms);
u32 menu_runner_clock();
// The next frame fires navigation action k (0-23).
void menu_runner_action(i32 action);
// The pointer: moved to (x, y) and pressed in the next frame, released in
// the one after (two frames).
void menu_runner_tap(i32 x, i32 y);
// The pointer moved to (x, y) with the left button down or up, next frame.
void menu_runner_pointer(i32 x, i32 y, bool down);
// Controller button n pressed or released in the next frame.
void menu_runner_pad_button(i32 button, bool down);
// Scroll wheel steps at (x, y) in the next frame (positive: up).
void menu_runner_wheel(i32 x, i32 y, i32 steps);

// The last drawn frame as RGBA rows from the top, and as a PNG file.
std::vector<u8> menu_runner_pixels();
bool menu_runner_screenshot(const std::string& path);

// The menu sounds played since the start (effect numbers, in order).
const std::vector<i32>& menu_runner_sounds();
// The folder the user's files are written to ("…/snapshots/").
std::string menu_runner_save_dir();
// The web pages and other platform calls made (as "openScheme(…)", …).
std::vector<std::string> menu_runner_platform_calls();

// Runs a script of steps, one a string: "frames N", "wait MS",
// "action K", "tap X Y", "press X Y", "release X Y", "pad B down|up",
// "wheel X Y N", "shot FILE". False at a step it cannot read.
bool menu_runner_script(const std::vector<std::string>& steps);
