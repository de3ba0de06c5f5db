// Connecting and disconnecting the channel store: states, hooks, ticks, the
// transmit thread and the notices.
#include <QTimer>
#include <thread>

#include "port_fixture.h"

namespace {

class TerminalRun : public PortTest {
 protected:
  // The whole history, not just the latest state, so comparing it with a full list also catches an
  // extra or missing transition.
  std::vector<int> States() const { return Statuses; }
};

}  // namespace

TEST_F(TerminalRun, ConnectWithNoPortAtAll) {
  Store->Connect();
  // Having no ports counts as success, unlike having ports that all fail to open.
  EXPECT_TRUE(Store->Connected.load());
  EXPECT_EQ(States(), (std::vector<int>{csConnecting, csConnected}));
  EXPECT_EQ(EditTab, std::vector<bool>{false});
  EXPECT_EQ(InterfacePageShown, 0);
  // Sends go nowhere, but the value is stored.
  EXPECT_FALSE(Store->SendFloat(5, 2.0));
  EXPECT_EQ(Value(5), 2.0);

  Store->Disconnect();
  EXPECT_FALSE(Store->Connected.load());
  EXPECT_EQ(States().back(), csDisconnected);
  EXPECT_EQ(EditTab, (std::vector<bool>{false, true}));
  EXPECT_EQ(Store->TransmitThread, nullptr);
}

TEST_F(TerminalRun, HooksRunInOrder) {
  Store->Connect();
  EXPECT_EQ(Calls, (std::vector<std::string>{"HideCompileStates", "TermUpdateIndicator", "ConsStart", "StartStreams"}));
  // Emptied so that the next comparison sees only the hooks that Disconnect runs.
  Calls.clear();
  Store->Disconnect();
  EXPECT_EQ(Calls, (std::vector<std::string>{"TermUpdateIndicator", "ConsStop", "RefreshDisplays", "StopStreams"}));
}

TEST_F(TerminalRun, ConnectWithOneOfTwoPortsFailing) {
  PtyPair Pty;
  PtyPort(Pty);
  MissingPort();
  Store->Connect();
  EXPECT_TRUE(Store->Connected.load());
  EXPECT_EQ(State(), csConnected);
  // Must follow Connect directly: waiting first would let the later pass raise the notice.
  EXPECT_FALSE(Raised(dlnConnLost)) << "raised by the 400-ms pass, not at once";
  ASSERT_TRUE(WaitFor([&] { return Raised(dlnConnLost); }));
  // One open port is enough for a send to report success; the failed one doesn't turn the result
  // false.
  EXPECT_TRUE(Store->SendFloat(5, 1.0));
  EXPECT_EQ(Pty.Read(5, 10000), "#5F1;");
}

TEST_F(TerminalRun, ConnectWithEveryPortFailing) {
  MissingPort();
  MissingPort();
  Store->Connect();
  EXPECT_FALSE(Store->Connected.load());
  // csConnected never appears in between, so a failed connect isn't briefly shown as connected.
  EXPECT_EQ(States(), (std::vector<int>{csConnecting, csDisconnected}));
  EXPECT_EQ(InterfacePageShown, 1);
  EXPECT_TRUE(EditTab.empty()) << "the Edit tab stays enabled";
  EXPECT_TRUE(Raised(dlnConnLost)) << "by the final pass of the failed connect";
  EXPECT_EQ(Store->TransmitThread, nullptr);
  EXPECT_FALSE(Store->SendFloat(5, 1.0));
}

TEST_F(TerminalRun, ConnectTwiceAndDisconnectTwice) {
  Store->Connect();
  const size_t Shown = Statuses.size();
  Store->Connect();
  EXPECT_EQ(Statuses.size(), Shown);
  EXPECT_EQ(EditTab.size(), 1u);
  Store->Disconnect();
  const size_t AfterFirst = Statuses.size();
  Store->Disconnect();
  EXPECT_EQ(Statuses.size(), AfterFirst);
  // The second Disconnect adds no status but still enables the Edit tab again, hence the second
  // true.
  EXPECT_EQ(EditTab, (std::vector<bool>{false, true, true}));
}

// A Connect arriving while one is under way (its event processing runs
// pending events) does nothing.
TEST_F(TerminalRun, ConnectDuringConnectDoesNothing) {
  bool Inner = false;
  // A zero timer fires only when events are processed. Nothing else here does that before Inner is
  // checked, so the inner call must have run inside the outer Connect.
  QTimer::singleShot(0, [&] {
    Inner = true;
    Store->Connect();
  });
  Store->Connect();
  EXPECT_TRUE(Inner);
  EXPECT_EQ(States(), (std::vector<int>{csConnecting, csConnected}));
}

TEST_F(TerminalRun, TransmitQueueOverflowRaisesSendLoss) {
  Store->Connect();
  // Far more than 101 commands within one 10-ms cycle.
  for (int I = 0; I < 5000; ++I) Store->SendFloat(5, I);
  ASSERT_TRUE(WaitFor([&] { return Raised(dlnSendLoss); }));
  Store->Disconnect();
  EXPECT_TRUE(Raised(dlnSendLoss)) << "stays after disconnecting";
  Store->Connect();
  // The notice outlives Disconnect and is cleared by Connect, so this has to be checked after the
  // second Connect.
  EXPECT_FALSE(Raised(dlnSendLoss)) << "grey again at the next connect";
}

TEST_F(TerminalRun, HeartbeatAlternatesWhileConnected) {
  Store->Connect();
  // Three entries give two changes to compare: white, another colour, then a change again.
  ASSERT_TRUE(WaitFor([&] { return AliveColors.size() >= 3; }));
  for (size_t I = 1; I < AliveColors.size(); ++I) EXPECT_NE(AliveColors[I], AliveColors[I - 1]);
  EXPECT_EQ(AliveColors[0], AliveWhite);
  Store->Disconnect();
  EXPECT_EQ(State(), csDisconnected);
}

TEST_F(TerminalRun, PollTickDrainsThePages) {
  std::atomic<int> TermUpdates{0}, ConsFlushes{0};
  bool TermActive = false;
  // The hooks capture locals by reference, so the Disconnect below must stop the ticks before this
  // test returns.
  Store->RunHooks->TermPageActive = [&] { return TermActive; };
  Store->RunHooks->TermUpdate = [&] { ++TermUpdates; };
  Store->RunHooks->ConsFlushWanted = [] { return true; };
  Store->RunHooks->ConsFlush = [&] { ++ConsFlushes; };
  Store->Connect();
  ASSERT_TRUE(WaitFor([&] { return ConsFlushes >= 2; }));
  // Two flushes have already shown that ticks are running, so zero means the inactive page was
  // skipped, not that no tick came.
  EXPECT_EQ(TermUpdates.load(), 0);
  TermActive = true;
  ASSERT_TRUE(WaitFor([&] { return TermUpdates >= 2; }));
  Store->Disconnect();
  const int AfterStop = ConsFlushes.load();
  // qWait keeps processing events, so a timer still running would fire here; a plain sleep would
  // hide it.
  QTest::qWait(250);
  EXPECT_EQ(ConsFlushes.load(), AfterStop) << "the timers stopped";
}

// Senders on other threads while the GUI connects and disconnects: commands
// reach the port or are dropped, and nothing races (ThreadSanitizer).
TEST_F(TerminalRun, SendersDuringConnectAndDisconnect) {
  PtyPair Pty;
  PtyPort(Pty);
  std::atomic<bool> Stop{false};
  // Started before the first Connect, so sends fall into every phase: closed, connecting, open and
  // disconnecting.
  std::thread Sender([&] {
    int I = 0;
    while (!Stop.load()) {
      Store->SendFloat(5, ++I);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::atomic<size_t> Drained{0};
  // Keeps emptying the far side, as a pty's buffer is finite and would fill up without a reader.
  std::thread Drain([&] {
    while (!Stop.load()) Drained += Pty.Read(4096, 20).size();
  });
  for (int Round = 0; Round < 5; ++Round) {
    Store->Connect();
    ASSERT_TRUE(Store->Connected.load());
    // Connected until the senders' commands flow to the far side.
    const size_t Before = Drained.load();
    // Drained runs on across rounds, so only growth past this round's Before counts.
    EXPECT_TRUE(WaitFor([&] { return Drained.load() > Before; }));
    Store->Disconnect();
  }
  // Both loops end only on Stop, so it must be set before the joins.
  Stop.store(true);
  Sender.join();
  Drain.join();
  EXPECT_FALSE(TLXPort::AnyConnected());
}
