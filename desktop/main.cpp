// Desktop entry: what SDL's Android glue does on the phone, done by hand.
//
//   klvr [--data DIR] [--frames N] [--screenshot FILE] [--screen N] [--input FILE]
//
// --frames N ends the run after N drawn frames, --screenshot FILE writes
// the window's picture of the last of them as a PNG file, --screen N
// opens screen N (0-10) at start-up instead of the splash, and --input
// FILE plays a script of input steps, one a line, at the frames it gives
// (all for tests):
//   frames N       N frames are drawn before the next step
//   wait MS        sleep MS milliseconds
//   tap X Y        pointer pressed at (X, Y) next frame, released the frame after
//   press X Y      pointer moved to (X, Y) and pressed, next frame
//   release X Y    pointer moved to (X, Y) and released, next frame
//   pad B down|up  controller button B pressed or released, next frame
//   shot FILE      the picture of the frame just drawn as a PNG file
// Blank lines and lines starting with '#' are skipped.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_main.h"
#include "app/scripted_input.h"
#include "platform/desktop.h"

int main(int argc, char** argv) {
  unsigned long frames = 0;
  const char* screenshot = nullptr;
  long first_screen = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) {
      errno = 0;
      char* end = nullptr;
      frames = std::strtoul(argv[++i], &end, 10);
      if (errno || end == argv[i] || *end || frames > 0xFFFFFFFFul) {
        std::fprintf(
            stderr,
            "usage: klvr [--data DIR] [--frames N] [--screenshot FILE] [--screen N] [--input FILE]\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--screen") == 0) {
      char* end = nullptr;
      first_screen = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end || first_screen < 0 || first_screen > 10) {
        std::fprintf(
            stderr,
            "usage: klvr [--data DIR] [--frames N] [--screenshot FILE] [--screen N] [--input FILE]\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--screenshot") == 0) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--input") == 0) {
      if (!load_input_script(argv[++i])) return 2;
    }
  }
  app_set_test_options(static_cast<u32>(frames), screenshot);
  app_set_first_screen(static_cast<i32>(first_screen));
  desktop_platform_args(argc, argv);
  return SDL_main(argc, argv);
}
