#pragma once
// The application's main program: the entry point, the start-up of
// run_app, the frame loop with its pacing, and the accessors of the
// window, the GL context and the audio device.
#include <SDL.h>

#include "klvr/types.h"

// The entry point that SDL's glue (or the desktop main) calls.
extern "C" int SDL_main(int argc, char** argv);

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

// The pacing clock: a monotonic time in units of 10 microseconds, cut to
// 32 bits.
u64 clock_stamp_10us();

// Frame pacing on displays faster than 61 Hz: every frame lasts at least
// 1566 units of 10 us from one clear to the next.
struct frame_pacer {
  u64 last_stamp = 0;  // 0: no paced frame yet
};
// Microseconds to sleep before the clear of a frame at `now` (0 for none):
// for an elapsed time e = now - last (modulo 2^32) of 1 to 1565 units,
// 10 x (1566 - e).
u32 frame_pace_delay_us(u64 last, u64 now);
// The pacing and clear step of one drawn frame: at refresh rates above 61
// stamps, sleeps as above, clears and stamps again; otherwise only clears.
// Returns the sleep made.
u32 pace_and_clear(frame_pacer& pacer, f32 refresh, u64 (*stamp)(), void (*sleep_us)(u32),
                   void (*clear)());

// What the frame loop drives; run_app gives the real ones, tests their own.
struct frame_loop_ops {
  bool (*in_menus)();
  u32 (*guest_pc)();
  void (*guest_run)();
  bool (*guest_faulted)();
  void (*after_guest_run)();  // achievements, window metrics and viewport, refresh rate
  i32 (*pump_game)();
  void (*pace_and_clear)();
  void (*ui_frame)();
  bool (*swap)();             // false ends the run as a quit (the test frame limit)
  void (*save_state)();       // snapshot, configuration, achievements
};
// The outer and inner loop; returns the result the last pass ended with.
i32 run_frame_loop(const frame_loop_ops& ops);

// Desktop test options: end after `frames` drawn frames (0: no limit) and
// write the window's picture of the last one as a PNG file (null: none).
void app_set_test_options(u32 frames, const char* screenshot);

// Writes the picture of the current GL framebuffer (w x h, top row first)
// as an RGBA PNG file; false when it cannot be read or written.
bool write_framebuffer_png(const char* path, i32 w, i32 h);
