#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// A timer that ticks on a thread of its own at a fixed rate: ticks are
// scheduled every Interval ms from the moment it was enabled, and ticks missed
// while OnTimer ran late follow one another without sleeping. Elapsed times
// exclude the time spent disabled. Polls every 5 ms, so a tick fires up to
// about 5 ms late.
//
// The thread is a std::thread with the system's default stack (8 MB on
// Linux), which covers the 4 MB the handlers were written for. It starts at
// creation; the destructor stops it at once and joins it, waiting for a
// handler call in progress. Never destroy a timer from inside its OnTimer.
class TThreadedTimer {
 public:
  using TTimerEvent = std::function<void(int64_t Elapsed)>;
  // Milliseconds of a monotonic clock; TVirtualTickcount64 unless a test
  // hands in one it moves by itself.
  using TClock = std::function<int64_t()>;

  explicit TThreadedTimer(TClock Clock = nullptr);
  ~TThreadedTimer();
  TThreadedTimer(const TThreadedTimer&) = delete;
  TThreadedTimer& operator=(const TThreadedTimer&) = delete;

  // Milliseconds between ticks; values below 1 count as 1.
  std::atomic<int> Interval{1000};
  // Called on the timer's thread. Set it before the timer is first enabled:
  // the thread reads it without a lock.
  TTimerEvent OnTimer;
  std::atomic<bool> Enabled{false};
  // Clock readings (ms): start of elapsed time, scheduled time
  // of the last tick, the tick read last.
  std::atomic<int64_t> StartTick{0};
  std::atomic<int64_t> LastTick{0};
  std::atomic<int64_t> NowTick{0};
  std::atomic<int64_t> Delta{0};
  // Elapsed time reached when last disabled.
  std::atomic<int64_t> PausedElapsed{0};

  void SetEnabled(bool Value);
  // Elapsed time back to 0; allowed while the timer runs (a tick racing with
  // it may still carry the old elapsed time).
  void Reset();

 private:
  void Execute();
  // Sleeps up to Ms or until woken; false once the timer is being destroyed.
  bool Pause(int Ms, bool UntilEnabled);

  const TClock FClock;
  std::mutex FWakeLock;
  std::condition_variable FWake;
  std::atomic<bool> FTerminated{false};
  std::thread FThread;  // last: starts after every field above is ready
};
