#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/uThreadedTimer.h"
#include "core/uVirtualTickCount64.h"

// Most tests hand the timer a clock of their own and move it by hand, so the
// expected elapsed times are exact and no test depends on the machine's load.
namespace {

int64_t Now() { return TVirtualTickcount64::GetTickCount64(); }
void SleepMs(int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

// Polls Pred until it holds; false after 10 s.
bool Until(const std::function<bool()>& Pred) {
  const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Pred()) {
    if (std::chrono::steady_clock::now() > GiveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class TManualClock {
 public:
  std::atomic<int64_t> Ms{1000};
  TThreadedTimer::TClock Clock() {
    return [this] { return Ms.load(); };
  }
  void Advance(int64_t By) { Ms += By; }
};

struct TTick {
  int64_t Elapsed;
  int64_t At;  // clock at the call
};

// Records every tick of a timer; Block lets a test hold the handler.
class TTickLog {
 public:
  explicit TTickLog(std::function<int64_t()> Clock = Now) : FClock(std::move(Clock)) {}
  std::function<void(int)> Block;  // gets the tick's index

  TThreadedTimer::TTimerEvent Handler() {
    return [this](int64_t Elapsed) {
      int Index;
      {
        std::lock_guard<std::mutex> G(FLock);
        Index = int(FTicks.size());
        FTicks.push_back({Elapsed, FClock()});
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
  std::vector<TTick> Ticks() {
    std::lock_guard<std::mutex> G(FLock);
    return FTicks;
  }
  size_t Count() { return Ticks().size(); }
  int64_t Last() { return Ticks().back().Elapsed; }

 private:
  std::function<int64_t()> FClock;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<TTick> FTicks;
};

// A timer on a manual clock with its tick log.
struct ManualTimer : ::testing::Test {
  TManualClock Clock;
  TTickLog Log{[this] { return Clock.Ms.load(); }};
  TThreadedTimer Timer{Clock.Clock()};

  void SetUp() override { Timer.OnTimer = Log.Handler(); }
  // Waits until the timer's thread has read the clock as it stands now.
  bool Seen() {
    return Until([&] { return Timer.NowTick.load() == Clock.Ms.load(); });
  }
  // Moves the clock by By and waits until the timer has seen it.
  bool Step(int64_t By) {
    Clock.Advance(By);
    return Seen();
  }
};

TEST_F(ManualTimer, TicksOnScheduleCountedFromEnabling) {
  Timer.Interval = 50;
  Clock.Advance(5000);  // time before enabling counts for nothing
  Timer.SetEnabled(true);
  ASSERT_TRUE(Seen());
  for (size_t K = 1; K <= 5; ++K) {
    SCOPED_TRACE(K);
    ASSERT_TRUE(Step(49));
    EXPECT_EQ(Log.Count(), K - 1) << "a tick came early";
    Clock.Advance(1);
    ASSERT_TRUE(Log.WaitFor(K));
    EXPECT_EQ(Log.Last(), int64_t(50 * K));
    EXPECT_EQ(Log.Ticks()[K - 1].At, 6000 + int64_t(50 * K));
  }
}

TEST_F(ManualTimer, MissedTicksFollowRightAfterABlockingHandler) {
  // The first call takes 350 ms of the clock: ticks 2 to 4 fall due meanwhile.
  Log.Block = [&](int Index) {
    if (Index == 0) Clock.Advance(350);
  };
  Timer.Interval = 100;
  Timer.SetEnabled(true);
  ASSERT_TRUE(Seen());
  Clock.Advance(100);
  ASSERT_TRUE(Log.WaitFor(4));
  ASSERT_TRUE(Seen());
  const std::vector<TTick> T = Log.Ticks();
  ASSERT_EQ(T.size(), 4u);
  EXPECT_EQ(T[0].Elapsed, 100);
  for (int K = 1; K <= 3; ++K) EXPECT_EQ(T[size_t(K)].Elapsed, 450) << K;  // at once, one after another
  // The schedule was kept: tick 5 is due at 500, not an interval after the catch-up.
  ASSERT_TRUE(Step(49));
  EXPECT_EQ(Log.Count(), 4u);
  Clock.Advance(1);
  ASSERT_TRUE(Log.WaitFor(5));
  EXPECT_EQ(Log.Last(), 500);
}

TEST_F(ManualTimer, DisabledTimeDoesNotCountAndResetRestartsAtZero) {
  Timer.Interval = 20;
  Timer.SetEnabled(true);
  ASSERT_TRUE(Seen());
  Clock.Advance(20);
  ASSERT_TRUE(Log.WaitFor(1));
  ASSERT_TRUE(Step(15));
  Timer.SetEnabled(false);
  ASSERT_TRUE(Until([&] { return Timer.PausedElapsed.load() == 35; }));

  // 2500 ms pass while disabled: no tick, and they are left out.
  Clock.Advance(2500);
  Timer.SetEnabled(true);
  ASSERT_TRUE(Seen());
  EXPECT_EQ(Log.Count(), 1u);
  // The schedule starts anew an interval after enabling.
  ASSERT_TRUE(Step(19));
  EXPECT_EQ(Log.Count(), 1u);
  Clock.Advance(1);
  ASSERT_TRUE(Log.WaitFor(2));
  EXPECT_EQ(Log.Last(), 35 + 20);

  // Reset while enabled: the next tick is an interval after the reset.
  Timer.Reset();
  ASSERT_TRUE(Step(19));
  EXPECT_EQ(Log.Count(), 2u);
  Clock.Advance(1);
  ASSERT_TRUE(Log.WaitFor(3));
  EXPECT_EQ(Log.Last(), 20);

  // Reset while disabled: enabling again starts at 0, not at the paused time.
  ASSERT_TRUE(Step(7));
  Timer.SetEnabled(false);
  ASSERT_TRUE(Until([&] { return Timer.PausedElapsed.load() == 27; }));
  Timer.Reset();
  EXPECT_EQ(Timer.PausedElapsed, 0);
  Clock.Advance(300);
  Timer.SetEnabled(true);
  ASSERT_TRUE(Seen());
  Clock.Advance(20);
  ASSERT_TRUE(Log.WaitFor(4));
  EXPECT_EQ(Log.Last(), 20);
}

TEST_F(ManualTimer, IntervalBelowOneTicksEveryMillisecond) {
  Timer.Interval = 0;
  Timer.SetEnabled(true);
  ASSERT_TRUE(Seen());
  for (size_t K = 1; K <= 10; ++K) {
    Clock.Advance(1);
    ASSERT_TRUE(Log.WaitFor(K)) << K;
    EXPECT_EQ(Log.Last(), int64_t(K));
  }
}

TEST(ThreadedTimer, UnsetHandlerIsHarmless) {
  TManualClock Clock;
  TThreadedTimer Default(Clock.Clock());  // the empty handler
  TThreadedTimer None(Clock.Clock());
  None.OnTimer = nullptr;
  for (TThreadedTimer* T : {&Default, &None}) {
    T->Interval = 1;
    T->SetEnabled(true);
  }
  ASSERT_TRUE(Until([&] { return Default.NowTick == 1000 && None.NowTick == 1000; }));
  Clock.Advance(5);
  // Every tick due was taken: the schedule reached the clock.
  EXPECT_TRUE(Until([&] { return Default.LastTick == 1005 && None.LastTick == 1005; }));
}

// Without a clock of its own the timer runs on the tick count.
TEST(ThreadedTimer, TicksOnTheSystemClock) {
  TTickLog Log;
  TThreadedTimer Timer;
  Timer.Interval = 10;
  Timer.OnTimer = Log.Handler();
  const int64_t Enabled = Now();
  Timer.SetEnabled(true);
  ASSERT_TRUE(Log.WaitFor(3));
  Timer.SetEnabled(false);
  const std::vector<TTick> T = Log.Ticks();
  for (size_t K = 0; K < 3; ++K) {
    SCOPED_TRACE(K);
    EXPECT_GE(T[K].Elapsed, 10 * int64_t(K + 1));
    EXPECT_GE(T[K].At - Enabled, 10 * int64_t(K + 1));
  }
}

// Destroying stops the thread at once, disabled or enabled. A disabled timer
// that waited for its next 100 ms poll would take 50 ms on average; the
// median of the disabled ones stands apart from that, whatever a busy
// machine adds to a few of them.
TEST(ThreadedTimer, DestroyingStopsTheThreadPromptly) {
  std::vector<std::unique_ptr<TThreadedTimer>> Timers;
  for (int I = 0; I < 60; ++I) {
    Timers.push_back(std::make_unique<TThreadedTimer>());
    if (I % 3 == 0) {
      Timers.back()->Interval = 1000;
      Timers.back()->SetEnabled(true);
    }
  }
  // The enabled ones are inside their schedule.
  for (int I = 0; I < 60; I += 3) ASSERT_TRUE(Until([&] { return Timers[size_t(I)]->NowTick.load() != 0; }));
  std::vector<int64_t> Disabled;
  for (size_t I = 0; I < Timers.size(); ++I) {
    const int64_t Start = Now();
    Timers[I].reset();
    if (I % 3 != 0) Disabled.push_back(Now() - Start);
  }
  std::sort(Disabled.begin(), Disabled.end());
  EXPECT_LT(Disabled[Disabled.size() / 2], 20);
}

TEST(ThreadedTimer, DestroyingWaitsForTheRunningHandlerAndSkipsMissedTicks) {
  TManualClock Clock;
  std::atomic<int> Calls{0};
  std::atomic<bool> Entered{false}, Left{false};
  auto Timer = std::make_unique<TThreadedTimer>(Clock.Clock());
  Timer->Interval = 10;
  Timer->OnTimer = [&](int64_t) {
    if (Calls.fetch_add(1) == 0) {
      Entered = true;
      Clock.Advance(300);  // thirty ticks fall due meanwhile
      SleepMs(300);        // still running when the timer is destroyed
      Left = true;
    }
  };
  Timer->SetEnabled(true);
  ASSERT_TRUE(Until([&] { return Timer->NowTick.load() == 1000; }));
  Clock.Advance(10);
  ASSERT_TRUE(Until([&] { return Entered.load(); }));
  Timer.reset();
  EXPECT_TRUE(Left);
  EXPECT_EQ(Calls, 1);
}

}  // namespace
