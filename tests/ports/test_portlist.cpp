// The class-wide port list: connecting all, routing sent commands through the
// channel filters, the monitored port, the connection test, freeing.
#include <QTimer>

#include "port_fixture.h"

namespace {

// Adds only a suite name to PortTest. The tests share the static list, flags and hooks of TLXPort,
// and their counts and port numbers hold only when a test starts with an empty list.
class PortListTest : public PortTest {};

}  // namespace

TEST_F(PortListTest, ConnectAllWithoutEnabledPorts) {
  TLXPort::ConnectAll();
  // With nothing to connect the flag is still true. It turns false when enabled ports were tried
  // and none opened, unlike AnyConnected, which tells whether a port is open now.
  EXPECT_TRUE(TLXPort::AnyPortConnected);
  TComPort* Off = MissingPort();
  Off->SetDisabled(true);
  TLXPort::ConnectAll();
  EXPECT_TRUE(TLXPort::AnyPortConnected);
  EXPECT_FALSE(Off->IndicatorVisible) << "a disabled port is not tried";
  EXPECT_FALSE(DataLossNotify.ConnLost.load());
}

TEST_F(PortListTest, ConnectAllWithOneOfTwoFailing) {
  PtyPair Pty;
  // The failing port is made first, so it also comes first in the list: the good one connects only
  // if ConnectAll goes on after a failure.
  TComPort* Bad = MissingPort();
  TComPort* Good = PtyPort(Pty);
  TLXPort::ConnectAll();
  EXPECT_TRUE(TLXPort::AnyPortConnected);
  EXPECT_TRUE(Good->Connected.load());
  EXPECT_FALSE(Bad->Connected.load());
  EXPECT_EQ(Bad->GetThread(), nullptr);
  EXPECT_EQ(Bad->IndicatorColor, TLXPort::IndicatorFailed);
  EXPECT_EQ(Good->IndicatorColor, TLXPort::IndicatorOk);
  EXPECT_TRUE(Bad->IndicatorVisible && Good->IndicatorVisible);
  // One failed port is enough for the notice, even though another one connected.
  EXPECT_TRUE(DataLossNotify.ConnLost.load());
  EXPECT_TRUE(TLXPort::AnyConnected());
  TLXPort::DisconnectAll();
  EXPECT_FALSE(TLXPort::AnyConnected());
}

TEST_F(PortListTest, ConnectAllWithEveryPortFailing) {
  PtyPair Pty;
  // This port could open, as its terminal exists. If ConnectAll ignored the disabled flag,
  // AnyPortConnected would come out true below.
  TComPort* Off = PtyPort(Pty);
  Off->SetDisabled(true);
  MissingPort();
  MissingPort();
  TLXPort::ConnectAll();
  EXPECT_FALSE(TLXPort::AnyPortConnected);
  EXPECT_FALSE(TLXPort::AnyConnected());
  for (TLXPort* P : TLXPort::PortList) EXPECT_EQ(static_cast<TComPort*>(P)->GetThread(), nullptr);
  EXPECT_TRUE(DataLossNotify.ConnLost.load());
}

// SendToAll and HasPortFor agree for every channel and filter setting:
// channels below 50 go to every connected port, higher ones through the
// filters (bounds included).
TEST_F(PortListTest, FiltersRouteSentCommands) {
  PtyPair PtyA, PtyB;
  TComPort* A = PtyPort(PtyA);
  TComPort* B = PtyPort(PtyB);
  A->SetFilterActive(true);
  A->SetFilterMin(100);
  A->SetFilterMax(200);
  B->SetFilterActive(true);
  // Equal bounds let exactly one channel through, 150, which holds only if both bounds are
  // included.
  B->SetFilterMin(150);
  B->SetFilterMax(150);
  // The filters are already set, so this shows that a port which is not connected never counts as
  // a receiver.
  EXPECT_FALSE(TLXPort::HasPortFor(5)) << "nothing connected";
  TLXPort::ConnectAll();
  ASSERT_TRUE(A->Connected.load() && B->Connected.load());

  struct Case {
    uint32_t Channel;
    bool ToA, ToB;
  };
  // The rows sit on both sides of each limit. Channel 49 lies outside both filters and passes only
  // because it is below 50, while 50 is held back by both; 99 and 100, then 200 and 201, test the
  // ends of A's range. ToB holds for B with its filter on.
  const Case Cases[] = {{0, true, true},     {5, true, true},    {49, true, true},  {50, false, false},
                        {99, false, false},  {100, true, false}, {150, true, true}, {200, true, false},
                        {201, false, false}, {999, false, false}};
  for (bool BFilterOn : {true, false}) {
    B->SetFilterActive(BFilterOn);
    for (const Case& C : Cases) {
      // With its filter off B takes every channel, so channel 999 then has a receiver although A
      // refuses it.
      const bool ToB = BFilterOn ? C.ToB : true;
      SCOPED_TRACE(std::string("channel ").append(std::to_string(C.Channel)) + (BFilterOn ? " B filtered" : " B open"));
      EXPECT_EQ(TLXPort::HasPortFor(C.Channel), C.ToA || ToB);
      const std::string Command = std::string("#").append(std::to_string(C.Channel)).append("F1;");
      TLXPort::SendToAll(C.Channel, Command);
      // A command on channel 1 always passes and marks the end.
      TLXPort::SendToAll(1, "#1F0;");
      // The marker proves that a command was held back without waiting for silence. For channel 50
      // five characters are read: had the command slipped through, they would be "#50F1" and not
      // "#1F0;". For channel 150 it is 7 + 5 = 12. Each read takes all of its row's bytes, so the
      // next row starts with nothing left over.
      EXPECT_EQ(PtyA.Read(C.ToA ? Command.size() + 5 : 5, 10000), (C.ToA ? Command : "") + "#1F0;");
      EXPECT_EQ(PtyB.Read(ToB ? Command.size() + 5 : 5, 10000), (ToB ? Command : "") + "#1F0;");
    }
  }
}

TEST_F(PortListTest, SelectMonitor) {
  PtyPair Pty1, Pty2;
  TComPort* P1 = PtyPort(Pty1);
  TComPort* P2 = PtyPort(Pty2);
  // Ports are numbered from 1 in list order, so 2 is P2.
  TLXPort::SelectMonitor(2);
  EXPECT_FALSE(P1->Monitor.load());
  EXPECT_TRUE(P2->Monitor.load());
  for (int Index : {0, 3, -1}) {
    // Selected anew each time, so that there is a monitored port for the number outside 1 to 2 to
    // clear.
    TLXPort::SelectMonitor(2);
    TLXPort::SelectMonitor(Index);
    EXPECT_FALSE(P1->Monitor.load() || P2->Monitor.load()) << Index;
  }

  // Sent commands of the monitored port go to the monitor queue in quotes,
  // once per port Send.
  TLXPort::SelectMonitor(1);
  TLXPort::ConnectAll();
  TLXPort::SendToAll(5, "#5F1;");
  TLXPort::SendToAll(6, "#6F2;");
  // Both ports carry both commands, but only the first is monitored, so the queue holds two
  // entries and not four.
  EXPECT_EQ(Pty1.Read(10, 10000), "#5F1;#6F2;");
  EXPECT_EQ(Pty2.Read(10, 10000), "#5F1;#6F2;");
  std::vector<std::string> Sent;
  std::string Text;
  bool OK = false;
  // Get runs only after a successful Swap and empties the queue until it returns false. If Swap
  // fails, Sent stays empty and the comparison reports it.
  if (PortMonitor.SentBuffer.Swap(OK))
    while (PortMonitor.SentBuffer.Get(Text, OK)) Sent.push_back(Text);
  EXPECT_EQ(Sent, (std::vector<std::string>{"'#5F1;'", "'#6F2;'"}));
}

TEST_F(PortListTest, ConnectionTestShowsWhichPortsOpen) {
  PtyPair Pty;
  TComPort* Good = PtyPort(Pty);
  TComPort* Bad = MissingPort();
  int IndicatorCalls = 0;
  TLXPort::Hooks.IndicatorChanged = [&](TLXPort&) { ++IndicatorCalls; };
  // A second press arriving while the test runs does nothing.
  bool SecondPress = false;
  // The timer fires only when events are handled, so SecondPress also proves that TestAll keeps
  // handling them while it runs. The inner call must return at once; a second full test would
  // raise the indicator count above 4.
  QTimer::singleShot(0, [&] {
    SecondPress = true;
    TLXPort::TestAll();
  });
  TLXPort::TestAll();
  EXPECT_TRUE(SecondPress);
  EXPECT_FALSE(TLXPort::PortTestRunning);
  EXPECT_EQ(IndicatorCalls, 4) << "two hidden, two shown";
  EXPECT_TRUE(Good->IndicatorVisible && Bad->IndicatorVisible);
  EXPECT_EQ(Good->IndicatorColor, TLXPort::IndicatorOk);
  EXPECT_EQ(Bad->IndicatorColor, TLXPort::IndicatorFailed);
  // The test closes what it opened: the good port keeps its indicator but neither its connection
  // nor its thread.
  EXPECT_FALSE(TLXPort::AnyConnected());
  EXPECT_EQ(Good->GetThread(), nullptr);

  TLXPort::HideIndicators();
  EXPECT_FALSE(Good->IndicatorVisible || Bad->IndicatorVisible);

  // Not while the store is connected.
  Store->Connect();
  ASSERT_TRUE(Store->Connected.load());
  TLXPort::HideIndicators();
  // Set back after HideIndicators, so that only calls made by TestAll are counted.
  IndicatorCalls = 0;
  TLXPort::TestAll();
  EXPECT_EQ(IndicatorCalls, 0);
  // Connecting the store opened this port. A test that ran would have closed it at its end, so it
  // must still be open.
  EXPECT_TRUE(Good->Connected.load());
}

TEST_F(PortListTest, FreeAllAndHooks) {
  std::vector<std::string> Log;
  TLXPort::Hooks.CreateBox = [&](TLXPort& P) { Log.push_back("create " + P.GetDescription()); };
  TLXPort::Hooks.FreeBox = [&](TLXPort& P) { Log.push_back("free " + P.GetDescription()); };
  // The hook runs after the flag has changed, so GetDisabled already gives the new value.
  TLXPort::Hooks.DisabledChanged = [&](TLXPort& P) { Log.push_back(P.GetDisabled() ? "grey" : "enable"); };
  TLXPort::Hooks.BeforeFreeAll = [&] { Log.push_back("before"); };
  TLXPort::Hooks.AfterFreeAll = [&] {
    Log.push_back(std::string("after ").append(std::to_string(TLXPort::PortList.size())));
  };
  TComPort* A = TComPort::NewPort();
  A->PortName = "A";
  TComPort* B = TComPort::NewPort();
  B->PortName = "B";
  B->SetDisabled(true);
  ASSERT_EQ(TLXPort::SavedItems().size(), 2u);
  // The saved items follow the order of the port list.
  EXPECT_EQ(TLXPort::SavedItems()[1].Object, B);
  TLXPort::FreeAll();
  EXPECT_TRUE(TLXPort::PortList.empty());
  // Both create lines show the default name because the hook runs inside NewPort, before the names
  // are set. The ports are freed from the last to the first, each while its description can still
  // be read, and the closing hook finds the list empty.
  const std::vector<std::string> Want = {"create COM5 | 115200", "create COM5 | 115200", "grey",   "before",
                                         "free B | 115200",      "free A | 115200",      "after 0"};
  EXPECT_EQ(Log, Want);
}
