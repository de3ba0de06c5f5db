// Handing work to the GUI thread: order, waiting, and running at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "widgets/uGuiDispatcher.h"

namespace {

class GuiDispatcher : public ::testing::Test {
 protected:
  // Runs before each test, so the install call is repeated within one process.
  void SetUp() override { InstallGuiDispatcher(); }
  // Asks Qt directly, so the check does not rest on OnGuiThread, which is itself under test.
  static bool OnAppThread() { return QThread::currentThread() == qApp->thread(); }
};

}  // namespace

TEST_F(GuiDispatcher, OnTheGuiThreadRunRunsAtOncePostWaitsForTheLoop) {
  ASSERT_TRUE(OnGuiThread());
  int Runs = 0;
  ASSERT_TRUE(GuiRun([&] { ++Runs; }));
  EXPECT_EQ(Runs, 1);
  ASSERT_TRUE(GuiPost([&] { ++Runs; }));
  EXPECT_EQ(Runs, 1) << "a post never runs inside the caller";
  // qWaitFor turns the event loop, which gives the queued post its chance to run.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Runs == 2; }, 10000));
  // Called on the GUI thread, this must run in place: waiting for the loop would block the one
  // thread that could do the work.
  ASSERT_TRUE(GuiCall([&] { ++Runs; }));
  EXPECT_EQ(Runs, 3);
}

TEST_F(GuiDispatcher, WorkFromOtherThreadsRunsOnTheGuiThreadInOrder) {
  constexpr int Threads = 4;
  constexpr int PerThread = 500;
  // One list per worker: order is checked within each thread, while the threads may interleave
  // freely.
  std::vector<std::vector<int>> Seen(Threads);  // GUI thread only
  std::atomic<int> Done{0};
  std::atomic<bool> WrongThread{false};
  std::vector<std::thread> Workers;
  for (int T = 0; T < Threads; ++T)
    Workers.emplace_back([&, T] {
      EXPECT_FALSE(OnGuiThread());
      for (int I = 0; I < PerThread; ++I) {
        auto Fn = [&, T, I] {
          if (!OnAppThread()) WrongThread = true;
          Seen[size_t(T)].push_back(I);
          ++Done;
        };
        // Both kinds queue when called off the GUI thread.
        EXPECT_TRUE(I % 2 ? GuiRun(Fn) : GuiPost(Fn));
      }
    });
  // Joining before the loop turns works only because neither call waits for the GUI thread; all 4
  // * 500 = 2000 items run in the wait below.
  for (auto& W : Workers) W.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Done.load() == Threads * PerThread; }, 10000));
  EXPECT_FALSE(WrongThread.load());
  for (const auto& List : Seen) {
    ASSERT_EQ(List.size(), size_t(PerThread));
    for (int I = 0; I < PerThread; ++I) EXPECT_EQ(List[size_t(I)], I);
  }
}

TEST_F(GuiDispatcher, CallWaitsForTheGuiThreadAndSeesItsWork) {
  int Value = 0;  // written on the GUI thread, read by the worker after the call
  std::atomic<bool> Finished{false};
  bool Ran = false;
  int Seen = -1;
  std::thread Worker([&] {
    Ran = GuiCall([&] { Value = 42; });
    Seen = Value;
    Finished = true;
  });
  // The loop must turn before the join: the worker is blocked in GuiCall until this thread runs
  // its work, so joining first would deadlock.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Finished.load(); }, 10000));
  Worker.join();
  EXPECT_TRUE(Ran);
  EXPECT_EQ(Seen, 42);
}

TEST_F(GuiDispatcher, WorkThatQueuesItselfDoesNotStarveTheEventLoop) {
  std::atomic<bool> Stop{false};
  int Rounds = 0;
  std::function<void()> Again = [&] {
    ++Rounds;
    if (!Stop) GuiPost(Again);
  };
  GuiPost(Again);
  bool TimerFired = false;
  QTimer::singleShot(0, [&] { TimerFired = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return TimerFired; }, 10000));
  // Each round queues one successor, so one more round runs after this, raises Rounds and posts
  // nothing.
  Stop = true;
  // Let the last queued round run before Again goes out of scope.
  const int Before = Rounds;
  EXPECT_TRUE(QTest::qWaitFor([&] { return Rounds > Before; }, 10000));
  QCoreApplication::processEvents();
}
