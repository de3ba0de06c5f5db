/*
 * Runs a polling loop on the timer's own thread. It sleeps in Pause while disabled and, once
 * enabled, calls OnTimer whenever the clock has moved a full Interval past LastTick. PausedElapsed
 * carries the elapsed time from one enabled spell to the next.
 */
#include "core/uThreadedTimer.h"

#include <algorithm>
#include <chrono>

#include "core/uVirtualTickCount64.h"

TThreadedTimer::TThreadedTimer(TClock Clock)
    : OnTimer([](int64_t) {}),
      FClock(Clock ? std::move(Clock) : TClock(&TVirtualTickcount64::GetTickCount64)),
      FThread([this] { Execute(); }) {}

TThreadedTimer::~TThreadedTimer() {
  {
    // Set under the lock, or the thread could test its condition, miss the notify and sleep out
    // its wait.
    std::lock_guard<std::mutex> G(FWakeLock);
    FTerminated = true;
  }
  FWake.notify_all();
  if (FThread.joinable()) FThread.join();
}

void TThreadedTimer::SetEnabled(bool Value) {
  {
    std::lock_guard<std::mutex> G(FWakeLock);
    Enabled = Value;
  }
  FWake.notify_all();
}

void TThreadedTimer::Reset() {
  const int64_t Now = FClock();
  PausedElapsed = 0;
  StartTick = Now;
  LastTick = Now;
}

bool TThreadedTimer::Pause(int Ms, bool UntilEnabled) {
  std::unique_lock<std::mutex> L(FWakeLock);
  FWake.wait_for(L, std::chrono::milliseconds(Ms), [&] { return FTerminated || (UntilEnabled && Enabled); });
  return !FTerminated;
}

void TThreadedTimer::Execute() {
  while (!FTerminated) {
    if (!Enabled) {
      Pause(100, true);
      continue;
    }
    const int64_t First = FClock();
    LastTick = First;
    NowTick = First;
    // Elapsed time goes on from where it stopped.
    StartTick = First - PausedElapsed;
    while (Enabled && !FTerminated) {
      NowTick = FClock();
      // With Interval 1000, a handler that took 2500 ms and quick ones after it, Delta reads 2500,
      // 1500, then 500: two ticks at once, then waiting.
      Delta = NowTick - LastTick;
      const int Step = std::max(1, Interval.load());
      if (Step > Delta) {
        Pause(5, false);
        continue;
      }
      // Fixed rate: the schedule moves by one interval, not to now.
      LastTick += Step;
      if (OnTimer) OnTimer(NowTick - StartTick);
    }
    PausedElapsed = NowTick - StartTick;
  }
}
