/*
 * Reads the system's monotonic clock in whole milliseconds, or the wall clock if that fails.
 */
#include "core/uVirtualTickCount64.h"

#include <ctime>

TVirtualTickcount64* VirtualTickcount64 = nullptr;

int64_t TVirtualTickcount64::GetTickCount64() {
  timespec ts{};
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
