// The frame loop and its pacing clock.
#include "app/frame_loop.h"

#include <time.h>

#include "klvr/log.h"
#include "shell/hud/hud.h"
#include "shell/player.h"
#include "ui/pump_result.h"
#include "ui/screen_manager.h"

namespace {

void store_pump_result(i32 r) {
  ui_set_run_state(r);
  ui_set_quit_flag(r == pump_quit);
}

}  // namespace

// The monotonic clock: a change of the wall clock neither stalls nor rushes
// the frames.
u64 clock_stamp_10us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const double v = static_cast<double>(ts.tv_sec) * 100000.0 + static_cast<double>(ts.tv_nsec) / 10000.0;
  return static_cast<u32>(static_cast<u64>(v));
}

u32 frame_pace_delay_us(u64 last, u64 now) {
  if (last == 0) return 0;
  // Stamps are 32-bit: the difference is taken modulo 2^32 so that the
  // wrap of the stamp does not break the pacing of that frame.
  const u32 e = static_cast<u32>(now) - static_cast<u32>(last);
  if (e < 1 || e > 1565) return 0;
  return 10 * (1566 - e);
}

u32 pace_and_clear(frame_pacer& pacer, f32 refresh, u64 (*stamp)(), void (*sleep_us)(u32), void (*clear)()) {
  if (!(refresh > 61.0f)) {
    clear();
    return 0;
  }
  const u32 d = frame_pace_delay_us(pacer.last_stamp, stamp());
  if (d) sleep_us(d);
  clear();
  pacer.last_stamp = stamp();
  return d;
}

i32 run_frame_loop(const frame_loop_ops& ops) {
  for (;;) {
    game_ui_assets(2);
    ui_set_run_state(pump_go_on);
    ui_set_quit_flag(0);
    i32 r;
    for (;;) {
      r = ui_run_state();
      // The guest's frame step ends its frames for the log's repeat count;
      // a frame of the menus, where the guest waits, ends here.
      bool guest_ran = false;
      if (r == pump_go_on && !ops.in_menus()) {
        set_touch_layout(-1);
        if (ops.guest_pc() == 0) {  // the game program has ended
          r = pump_quit;
          break;
        }
        ops.guest_run();
        guest_ran = true;
        // A guest fault ("ERROR: " line already printed), a guest that
        // ran past its step limit, or a quit request that stopped the
        // guest in its frame ends the run at once: nothing more is run or
        // written. A program that has just
        // ended (pc 0) finishes its frame and ends at the next pc check.
        if (ops.guest_faulted()) {
          r = pump_quit;
          break;
        }
        ops.after_guest_run();
        r = ops.pump_game();
        store_pump_result(r);
      }
      if (r == pump_background) {
        const i32 r2 = ops.pump_game();
        store_pump_result(r2);
        r = ui_quit_flag() ? i32{pump_quit} : r2;
        if (r == pump_go_on || r == pump_background) continue;
        break;
      }
      if (r != pump_go_on) break;
      ops.pace_and_clear();
      ops.ui_frame();
      if (!guest_ran) log_frame_step();
      if (ui_quit_flag()) {
        r = pump_quit;
        break;
      }
      r = ui_run_state();
      if (r == pump_go_on) {
        if (!ops.swap()) {
          r = pump_quit;
          break;
        }
        continue;
      }
      if (r == pump_background) continue;
      break;
    }
    game_ui_assets(3);
    if (r == pump_quit) return r;
    ops.save_state();
  }
}
