// The one play-time format that the save list and the status window share.
#include <gtest/gtest.h>

#include "klvr/string_format.h"

namespace {

TEST(PlayTimeText, HoursUnpaddedMinutesAndSecondsTwoDigits) {
  const struct {
    i32 hours, minutes, seconds;
    const char* want;
  } rows[] = {
      {0, 0, 0, "0:00:00"},     {1, 2, 3, "1:02:03"},     {12, 34, 56, "12:34:56"},
      {99, 59, 59, "99:59:59"}, {123, 0, 7, "123:00:07"}, {-1, -2, -3, "-1:-2:-3"},
  };
  for (const auto& r : rows) EXPECT_EQ(play_time_text(r.hours, r.minutes, r.seconds), r.want) << r.want;
}

}  // namespace
