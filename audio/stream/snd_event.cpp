// Auto-reset event of the audio workers.
#include "audio/stream/snd_event.h"

#include <chrono>

void snd_event_signal(snd_event& event) {
  {
    std::lock_guard<std::mutex> lock(event.mutex);
    event.signalled = true;
  }
  // Signalled after the lock is released, so the woken waiter need not block on the mutex again.
  event.cond.notify_one();
}

bool snd_event_wait(snd_event& event, u32 milliseconds) {
  std::unique_lock<std::mutex> lock(event.mutex);
  if (milliseconds == 0) {
    // The predicate makes a signal sent before the wait count, and ignores spurious wakeups.
    event.cond.wait(lock, [&] { return event.signalled; });
  } else {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    event.cond.wait_until(lock, deadline, [&] { return event.signalled; });
  }
  const bool was = event.signalled;
  // Cleared under the lock; two signals before one wait therefore release only that one wait.
  event.signalled = false;
  return was;
}

u64 snd_clock_ms() {
  return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
}
