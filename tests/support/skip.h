#pragma once
// The screens' tests start the menu runner through their fixture's
// start(...), which is false where the machine gives no OpenGL ES context:
// the test is then skipped, not failed.
#include <gtest/gtest.h>

#define START_OR_SKIP(...) \
  if (!start(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL ES context"
