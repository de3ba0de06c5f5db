// Control commands handed to the GUI thread without waiting.
#include <QPointer>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

#include "instruments/base/uControlDispatch.h"
#include "instruments/element_fixture.h"
#include "widgets/uGuiDispatcher.h"

namespace {

// The dispatcher is installed after the base set-up; commands from other threads reach the GUI
// thread through it.
class ControlDispatch : public ElementEnv {
 protected:
  void SetUp() override {
    ElementEnv::SetUp();
    InstallGuiDispatcher();
  }
};

TEST_F(ControlDispatch, OnTheGuiThreadACommandRunsAtOnce) {
  auto* E = new TTestElement();
  int Runs = 0;
  EXPECT_TRUE(DispatchControl(E, [&] { ++Runs; }));
  EXPECT_EQ(Runs, 1);
  // A null element or an empty function is refused with false, and nothing runs.
  EXPECT_FALSE(DispatchControl(nullptr, [&] { ++Runs; }));
  EXPECT_FALSE(DispatchControl(E, nullptr));
  EXPECT_EQ(Runs, 1);
}

TEST_F(ControlDispatch, OtherThreadsQueueWithoutWaitingInTheirOrder) {
  auto* E = new TTestElement();
  const std::thread::id Gui = std::this_thread::get_id();
  std::vector<int> Seen;  // GUI thread only
  std::atomic<int> OffGui{0};
  std::thread Port([&] {
    // Holding the value lock, as a delivering thread does: nothing here may
    // wait for the GUI thread.
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    for (int I = 0; I < 100; ++I)
      DispatchControl(E, [&, I] {
        if (std::this_thread::get_id() != Gui) ++OffGui;
        Seen.push_back(I);
      });
  });
  // Returns only if DispatchControl does not wait: the GUI thread is blocked here and runs no
  // events, which is also why Seen is still empty.
  Port.join();
  EXPECT_TRUE(Seen.empty());
  // qWaitFor runs the event loop, and that is where the queued commands are executed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Seen.size() == 100; }, 10000));
  for (int I = 0; I < 100; ++I) EXPECT_EQ(Seen[size_t(I)], I);
  EXPECT_EQ(OffGui.load(), 0);
}

TEST_F(ControlDispatch, ACommandOfAnElementDeletedMeanwhileIsDropped) {
  QPointer<TTestElement> Gone = new TTestElement();
  auto* Stays = new TTestElement();
  int GoneRuns = 0, StaysRuns = 0;
  std::thread Port([&] {
    DispatchControl(Gone.data(), [&] { ++GoneRuns; });
    DispatchControl(Stays, [&] { ++StaysRuns; });
  });
  Port.join();
  Gone->Free();
  // Commands run in queue order, so once the later one for Stays has run, the turn of the deleted
  // element has passed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return StaysRuns == 1; }, 10000));
  EXPECT_EQ(GoneRuns, 0);
}

}  // namespace
