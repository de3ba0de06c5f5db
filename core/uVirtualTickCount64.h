#pragma once
#include <cstdint>

// The program's 64-bit millisecond clock (monotonic). Safe on every thread.
class TVirtualTickcount64 {
 public:
  explicit TVirtualTickcount64(void* Owner = nullptr) { (void)Owner; }
  static int64_t GetTickCount64();
};

// The one instance, created at start-up.
extern TVirtualTickcount64* VirtualTickcount64;
