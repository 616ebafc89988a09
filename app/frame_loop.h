#pragma once
// The frame loop: the outer loop around the game and the menus, the inner
// loop of frames, and the pacing of frames on displays faster than 61 Hz.
#include "klvr/types.h"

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
u32 pace_and_clear(frame_pacer& pacer, f32 refresh, u64 (*stamp)(), void (*sleep_us)(u32), void (*clear)());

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
  bool (*swap)();        // false ends the run as a quit (the test frame limit)
  void (*save_state)();  // snapshot, configuration, achievements
};
// The outer and inner loop; returns the result the last pass ended with.
i32 run_frame_loop(const frame_loop_ops& ops);
