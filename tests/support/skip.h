#pragma once
// Tests that need an OpenGL ES window (or SDL's video) skip where the
// machine gives none: NEED_OR_SKIP(have, message) ends the test there when
// `have` is false. Where the environment variable CI is set (and not
// empty), a window is expected: the test then fails with the message
// instead, so that a CI run can never pass with its golden pictures
// unchecked. .ci/run sets CI for the host runs; scripts/test-arm64 (no GL
// there) unsets it for its own runs, which keep their skips.
//
// The screens' tests start the menu runner through their fixture's
// start(...), which is false without a window: START_OR_SKIP(...) and
// OPEN_OR_SKIP(...) are NEED_OR_SKIP on start(...) and open(...).
#include <gtest/gtest.h>

#include <cstdlib>

namespace test_skip {

// True where a missing window fails the test rather than skipping it.
inline bool window_expected() {
  const char* ci = std::getenv("CI");
  return ci && *ci;
}

}  // namespace test_skip

// `message` is streamed (e.g. "no OpenGL ES context: " << SDL_GetError()).
#define NEED_OR_SKIP(have, message)                                                   \
  do {                                                                                \
    if (!(have)) {                                                                    \
      if (test_skip::window_expected())                                               \
        GTEST_FAIL() << message << " (CI is set, so this fails instead of skipping)"; \
      else                                                                            \
        GTEST_SKIP() << message;                                                      \
    }                                                                                 \
  } while (0)

#define START_OR_SKIP(...) NEED_OR_SKIP(start(__VA_ARGS__), "no OpenGL ES context")
#define OPEN_OR_SKIP(...) NEED_OR_SKIP(open(__VA_ARGS__), "no OpenGL ES context")
