#pragma once
// The killed-writer harness: a writer run in a child process, killed with
// SIGKILL at a random moment, and what it left on the disk checked after
// each kill. Rounds: up to max_rounds, or as many as KLVR_KILL_SECONDS
// allows, never fewer than min_rounds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>

#include "klvr/types.h"

namespace killed_writer {

// How long the kill rounds may take in all: KLVR_KILL_SECONDS, unset or 0
// for no bound. Each round waits for the killed writer, which a slow disk's
// fsync holds up, so CI bounds the rounds by time.
inline double kill_seconds() {
  const char* s = std::getenv("KLVR_KILL_SECONDS");
  return s ? std::atof(s) : 0;
}

// write(n) runs for n = 0, 1, 2, ... in the child until it is killed,
// after 0 to max_delay_us microseconds; check(round) then looks at what
// it left. Stops at the first round with a fatal failure.
inline void kill_rounds(u32 seed, int max_rounds, int min_rounds, const std::function<void(u32 n)>& write,
                        const std::function<void(int round)>& check, u32 max_delay_us = 60000) {
  std::mt19937 rng(seed);
  const double bound = kill_seconds();
  const auto start = std::chrono::steady_clock::now();
  const auto out_of_time = [&] {
    return bound > 0 &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > bound;
  };
  for (int round = 0; round < max_rounds && (round < min_rounds || !out_of_time()); ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (u32 n = 0;; ++n) write(n);
    }
    usleep(rng() % max_delay_us);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    check(round);
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace killed_writer
