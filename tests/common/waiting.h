#pragma once
// Waiting helpers shared by the test programs.
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Waits, running the event loop, until Pred holds; generous for slow builds.
inline bool WaitFor(const std::function<bool()>& Pred, int TimeoutMs = 10000) {
  return QTest::qWaitFor(Pred, TimeoutMs);
}

inline long long MsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start).count();
}

// The stop of a test's helper thread that works at a pace of its own (a
// client that trickles, a watcher that looks again): Stop wakes its pause
// at once, so ending it never waits for the pace.
class StopSignal {
 public:
  void Stop() {
    {
      std::lock_guard<std::mutex> Lock(FMutex);
      FStopped = true;
    }
    FChanged.notify_all();
  }
  // Pauses for Ms unless stopped first; true once stopped.
  bool PauseOrStop(int Ms) {
    std::unique_lock<std::mutex> Lock(FMutex);
    return FChanged.wait_for(Lock, std::chrono::milliseconds(Ms), [this] { return FStopped; });
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FStopped = false;
};
