// Desktop entry: what SDL's Android glue does on the phone, done by hand.
//
//   klvr [--data DIR] [--frames N] [--screenshot FILE]
//
// --frames N ends the run after N drawn frames, and --screenshot FILE
// writes the window's picture of the last of them as a PNG file (both for
// tests).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop.h"
#include "shell/app/app_main.h"

int main(int argc, char** argv) {
  unsigned long frames = 0;
  const char* screenshot = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) {
      errno = 0;
      char* end = nullptr;
      frames = std::strtoul(argv[++i], &end, 10);
      if (errno || end == argv[i] || *end || frames > 0xFFFFFFFFul) {
        std::fprintf(stderr, "usage: klvr [--data DIR] [--frames N] [--screenshot FILE]\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--screenshot") == 0) {
      screenshot = argv[++i];
    }
  }
  app_set_test_options(static_cast<u32>(frames), screenshot);
  desktop_platform_args(argc, argv);
  return SDL_main(argc, argv);
}
