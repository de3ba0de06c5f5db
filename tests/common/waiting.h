#pragma once
// Waiting helpers shared by the test programs.
#include <QTest>
#include <chrono>
#include <functional>

// Waits, running the event loop, until Pred holds; generous for slow builds.
inline bool WaitFor(const std::function<bool()>& Pred, int TimeoutMs = 10000) {
  return QTest::qWaitFor(Pred, TimeoutMs);
}

inline long long MsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start).count();
}
