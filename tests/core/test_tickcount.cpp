/*
 * Checks that the tick count advances in milliseconds across a 20 ms sleep.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/uVirtualTickCount64.h"

TEST(TickCount, MonotonicMilliseconds) {
  const int64_t a = TVirtualTickcount64::GetTickCount64();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int64_t b = TVirtualTickcount64::GetTickCount64();
  // One below the sleep, as each reading may be cut to a whole millisecond.
  EXPECT_GE(b - a, 19);
  EXPECT_LT(b - a, 10000);  // milliseconds, not microseconds
}
