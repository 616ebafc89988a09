#pragma once
// The application's main program: the entry point, the start-up of
// run_app, and the accessors of the window, the GL context and the audio
// device. The frame loop is in frame_loop.h, the screenshot writer in
// screenshot.h.
#include <SDL.h>

#include "klvr/types.h"

// The entry point that SDL's glue (or the desktop main) calls.
extern "C" int SDL_main(int argc, char** argv);

// Installs every subsystem's interface tables that the layers below call
// through: the units answering the guest's system calls (movies, card,
// music, sound effects, play hooks, text overlays, shop windows), the
// overlays' answers to the HUD and the touch controls, and the boot's to
// the shell. run_app calls it first.
void install_app_services();
// 0 after a normal run, else the start-up's failure code.
int run_app();
// Closes and reopens the audio device: 0 when it is open again, else -1.
int reopen_audio_device();

SDL_Window* get_main_window();
SDL_GLContext get_gl_context();
u16 get_audio_format();
u64 get_audio_frame_size();
bool audio_muted();

// Window and screen rectangle {0, 0, width, height} of the main window and
// the display density.
void get_window_metrics(i32 window_rect[4], i32 screen_rect[4], f32& dpi);
// The activity's refresh rate, at least 60 (60 for a value that is not a
// number).
f32 get_refresh_rate();
f32 refresh_rate_at_least_60(f32 rate);

// Desktop test options: end after `frames` drawn frames (0: no limit) and
// write the window's picture of the last one as a PNG file (null: none).
void app_set_test_options(u32 frames, const char* screenshot);
// For tests: the screen the UI opens at start-up instead of the splash
// (0, the default: the splash; 10 goes straight to the game screen).
void app_set_first_screen(i32 id);
// Opens screen `id` as the start-up does for the screen given there.
void app_open_first_screen(i32 id);
