/*
 * Checks that nk.h compiles and one call into it links and runs.
 */
#include "gui/nk.h"
#include <gtest/gtest.h>
TEST(Smoke, Links) { EXPECT_EQ(nk_strlen("abc"), 3); }
