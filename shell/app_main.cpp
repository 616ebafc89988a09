// Application entry point.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "shell/app_main.h"

#ifndef KLVR_BUILD_KIND
#if defined(NDEBUG)
// NDEBUG picks the name only when the build has not defined KLVR_BUILD_KIND itself, so a build's
// own value wins.
#define KLVR_BUILD_KIND "release"
#else
#define KLVR_BUILD_KIND "debug"
#endif
#endif

extern "C" int SDL_main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  SDL_Log("INFO: Umbravale KLVR native core, %s build.", KLVR_BUILD_KIND);
  return 0;
}
