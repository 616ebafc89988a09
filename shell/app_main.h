#pragma once
// The entry point that SDL's glue (or the desktop main) calls.
extern "C" int SDL_main(int argc, char** argv);
