#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/uThreadedTimer.h"
#include "core/uVirtualTickCount64.h"

// Timing margins are wide: sanitizer builds on a loaded machine run late.
namespace {

int64_t Now() { return TVirtualTickcount64::GetTickCount64(); }
void SleepMs(int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

struct TTick {
  int64_t Elapsed;
  int64_t At;  // clock at the call
};

// Records every tick of a timer; Block lets a test hold the handler.
class TTickLog {
 public:
  std::function<void(int)> Block;  // gets the tick's index

  TThreadedTimer::TTimerEvent Handler() {
    return [this](int64_t Elapsed) {
      int Index;
      {
        std::lock_guard<std::mutex> G(FLock);
        Index = int(FTicks.size());
        FTicks.push_back({Elapsed, Now()});
      }
      FChanged.notify_all();
      if (Block) Block(Index);
    };
  }
  // Waits until Count ticks arrived; false after 10 s.
  bool WaitFor(size_t Count) {
    std::unique_lock<std::mutex> L(FLock);
    return FChanged.wait_for(L, std::chrono::seconds(10), [&] { return FTicks.size() >= Count; });
  }
  bool WaitForElapsed(int64_t Elapsed) {
    std::unique_lock<std::mutex> L(FLock);
    return FChanged.wait_for(L, std::chrono::seconds(10),
                             [&] { return !FTicks.empty() && FTicks.back().Elapsed >= Elapsed; });
  }
  std::vector<TTick> Ticks() {
    std::lock_guard<std::mutex> G(FLock);
    return FTicks;
  }
  size_t Count() { return Ticks().size(); }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<TTick> FTicks;
};

TEST(ThreadedTimer, TicksOnScheduleCountedFromEnabling) {
  TTickLog Log;
  TThreadedTimer Timer;
  Timer.Interval = 50;
  Timer.OnTimer = Log.Handler();
  SleepMs(20);
  EXPECT_EQ(Log.Count(), 0u);  // disabled at creation
  const int64_t Enabled = Now();
  Timer.SetEnabled(true);
  ASSERT_TRUE(Log.WaitFor(10));
  Timer.SetEnabled(false);
  const std::vector<TTick> T = Log.Ticks();
  for (size_t K = 0; K < 10; ++K) {
    SCOPED_TRACE(K);
    // Tick k is never early: not before k intervals of elapsed time.
    EXPECT_GE(T[K].Elapsed, 50 * int64_t(K + 1));
    EXPECT_GE(T[K].At - Enabled, 50 * int64_t(K + 1));
    if (K > 0) {
      EXPECT_GT(T[K].Elapsed, T[K - 1].Elapsed);
    }
  }
  // Fixed rate: lateness does not add up over the ticks.
  EXPECT_LT(T[9].Elapsed, 500 + 250);
}

TEST(ThreadedTimer, MissedTicksFollowRightAfterABlockingHandler) {
  TTickLog Log;
  std::atomic<int64_t> Returned{0};
  Log.Block = [&](int Index) {
    if (Index == 0) {
      SleepMs(350);
      Returned = Now();
    }
  };
  TThreadedTimer Timer;
  Timer.Interval = 100;
  Timer.OnTimer = Log.Handler();
  Timer.SetEnabled(true);
  ASSERT_TRUE(Log.WaitFor(6));
  Timer.SetEnabled(false);
  const std::vector<TTick> T = Log.Ticks();
  // Ticks 2 to 4 were due while the first call ran: they come at once.
  for (int K = 1; K <= 3; ++K) {
    SCOPED_TRACE(K);
    EXPECT_GE(T[K].At, Returned);
    EXPECT_LT(T[K].At - Returned, 90);
  }
  for (size_t K = 0; K < T.size(); ++K) EXPECT_GE(T[K].Elapsed, 100 * int64_t(K + 1)) << K;
  // The schedule was kept: tick 5 is due at 500, not an interval after the catch-up.
  EXPECT_LT(T[4].Elapsed, T[0].Elapsed + 350 + 100 + 150);
}

TEST(ThreadedTimer, DisabledTimeDoesNotCountAndResetRestartsAtZero) {
  // The margins are wide: a loaded machine or a sanitizer build may stall the
  // timer's thread for a good fraction of a second.
  TTickLog Log;
  TThreadedTimer Timer;
  Timer.Interval = 20;
  Timer.OnTimer = Log.Handler();
  Timer.SetEnabled(true);
  ASSERT_TRUE(Log.WaitForElapsed(200));
  Timer.SetEnabled(false);
  SleepMs(200);  // a call in progress may still finish
  const size_t Paused = Log.Count();
  const int64_t LastBefore = Log.Ticks().back().Elapsed;
  SleepMs(2500);
  EXPECT_EQ(Log.Count(), Paused);  // no ticks while disabled
  EXPECT_GE(Timer.PausedElapsed, LastBefore);

  Timer.SetEnabled(true);
  ASSERT_TRUE(Log.WaitFor(Paused + 1));
  const int64_t FirstAfter = Log.Ticks()[Paused].Elapsed;
  EXPECT_GT(FirstAfter, LastBefore);
  EXPECT_LT(FirstAfter, LastBefore + 1500);  // the 2500 ms pause is left out

  // Reset while enabled, once elapsed time is well above what follows.
  ASSERT_TRUE(Log.WaitForElapsed(2000));
  Timer.Reset();
  const size_t AtReset = Log.Count();
  ASSERT_TRUE(Log.WaitFor(AtReset + 3));
  // One tick may race with the reset; the ones after it count from 0.
  const std::vector<TTick> T = Log.Ticks();
  EXPECT_LT(T[AtReset + 1].Elapsed, 1500);
  EXPECT_LT(T[AtReset + 2].Elapsed, 1500);
  EXPECT_GT(T[AtReset + 2].Elapsed, T[AtReset + 1].Elapsed);

  // Reset while disabled: enabling again starts at 0, not at the paused time.
  ASSERT_TRUE(Log.WaitForElapsed(2000));
  Timer.SetEnabled(false);
  SleepMs(200);
  Timer.Reset();
  EXPECT_EQ(Timer.PausedElapsed, 0);
  const size_t BeforeEnable = Log.Count();
  Timer.SetEnabled(true);
  ASSERT_TRUE(Log.WaitFor(BeforeEnable + 1));
  EXPECT_LT(Log.Ticks()[BeforeEnable].Elapsed, 1500);
}

TEST(ThreadedTimer, IntervalBelowOneTicksEveryMillisecond) {
  TTickLog Log;
  TThreadedTimer Timer;
  Timer.Interval = 0;
  Timer.OnTimer = Log.Handler();
  Timer.SetEnabled(true);
  ASSERT_TRUE(Log.WaitFor(20));
  Timer.SetEnabled(false);
  const std::vector<TTick> T = Log.Ticks();
  for (size_t K = 0; K < 20; ++K) EXPECT_GE(T[K].Elapsed, int64_t(K + 1)) << K;
}

TEST(ThreadedTimer, UnsetHandlerIsHarmless) {
  TThreadedTimer Default;  // the empty handler
  TThreadedTimer None;
  None.OnTimer = nullptr;
  for (TThreadedTimer* T : {&Default, &None}) {
    T->Interval = 1;
    T->SetEnabled(true);
  }
  SleepMs(50);
  EXPECT_GT(Default.LastTick, 0);
  EXPECT_GT(None.LastTick, 0);
}

// Destroying stops the thread at once, disabled or enabled: thirty timers
// would take seconds if each waited for its next 100 ms poll.
TEST(ThreadedTimer, DestroyingStopsTheThreadPromptly) {
  std::vector<std::unique_ptr<TThreadedTimer>> Timers;
  for (int I = 0; I < 30; ++I) {
    Timers.push_back(std::make_unique<TThreadedTimer>());
    if (I % 3 == 0) {
      Timers.back()->Interval = 1000;
      Timers.back()->SetEnabled(true);
    }
  }
  SleepMs(150);
  const int64_t Start = Now();
  Timers.clear();
  EXPECT_LT(Now() - Start, 1000);
}

TEST(ThreadedTimer, DestroyingWaitsForTheRunningHandlerAndSkipsMissedTicks) {
  std::atomic<int> Calls{0};
  std::atomic<bool> Entered{false}, Left{false};
  auto Timer = std::make_unique<TThreadedTimer>();
  Timer->Interval = 10;
  Timer->OnTimer = [&](int64_t) {
    if (Calls.fetch_add(1) == 0) {
      Entered = true;
      SleepMs(300);  // twenty-odd ticks fall due meanwhile
      Left = true;
    }
  };
  Timer->SetEnabled(true);
  const int64_t Deadline = Now() + 10000;
  while (!Entered && Now() < Deadline) SleepMs(1);
  ASSERT_TRUE(Entered);
  Timer.reset();
  EXPECT_TRUE(Left);
  EXPECT_EQ(Calls, 1);
  SleepMs(50);
  EXPECT_EQ(Calls, 1);
}

}  // namespace
