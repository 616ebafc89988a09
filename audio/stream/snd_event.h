#pragma once
// An auto-reset event: a signal sets its flag and wakes one waiter; a wait
// returns when the flag is set (or when its limit has run out) and clears
// the flag either way.
#include <condition_variable>
#include <mutex>

#include "klvr/types.h"

struct snd_event {
  std::mutex mutex;
  std::condition_variable cond;
  bool signalled = false;
};

void snd_event_signal(snd_event& event);
// Waits for the signal; with milliseconds > 0 at most that long, measured
// on the monotonic clock from the call (0 waits without limit). True when
// the signal came.
bool snd_event_wait(snd_event& event, u32 milliseconds);

// The monotonic clock of the audio workers, in milliseconds.
u64 snd_clock_ms();
