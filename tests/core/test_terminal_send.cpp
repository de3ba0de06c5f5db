// Channel store: the writers, the transmit queue, re-entrant sends and
// several threads at once.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "core/terminal_fixture.h"

namespace {

using Queue = std::vector<std::pair<std::string, int32_t>>;

// What the current receiving thread stored last.
thread_local double LastStored = 0;
// Thread-local because a notification runs on the thread that delivered the command, so the
// callback compares with what that very thread noted. With a plain global, another thread's write
// would show up as a false mismatch.
thread_local std::string LastText;

// Gives each test two port filters to put into PortsDouble::Connected. Only Filtered has limits;
// Unfiltered keeps its defaults and, as the table of the next test but one shows, carries channel
// 60, which Filtered does not.
class SendTest : public TerminalTest {
 protected:
  TChannelFilter Unfiltered;
  TChannelFilter Filtered;  // 100..200

  void SetUp() override {
    TerminalTest::SetUp();
    Filtered.FilterActive = true;
    Filtered.FilterMin = 100;
    Filtered.FilterMax = 200;
    // CommandTexts switches this setting to ',', so it is set anew before each test. Expected
    // texts such as "#60F7.25;" depend on it.
    SetSettingDecimalSeparator('.');
  }
};

}  // namespace

TEST_F(SendTest, NothingHappensWhileDisconnected) {
  TestReceiver& R = AddReceiver(5);
  // A port that would carry channel 5 is present, so the refusals below can only come from the
  // store's own disconnected state.
  PortsDouble::Connected = {&Unfiltered};
  EXPECT_FALSE(Store->SendFloat(5, 1.5));
  EXPECT_FALSE(Store->SendFloatStr(5, "1.5"));
  EXPECT_FALSE(Store->SendString(5, "x"));
  EXPECT_EQ(Store->Kanal[5].Value, 0.0);
  EXPECT_EQ(Store->Kanal[5].Text, "");
  EXPECT_TRUE(R.Values.empty());
  EXPECT_TRUE(R.Texts.empty());
  EXPECT_TRUE(DrainQueue().empty());

  bool OK = true;  // Send leaves it as it was
  Store->Send(5, "#5F1;", OK);
  EXPECT_TRUE(OK);
  // Both starting values are needed: with true alone, a Send that set OK to true would pass as one
  // that left it alone.
  OK = false;
  Store->Send(5, "#5F1;", OK);
  EXPECT_FALSE(OK);
  EXPECT_TRUE(DrainQueue().empty());
}

TEST_F(SendTest, OkTellsWhetherAConnectedPortCarriesTheChannel) {
  Store->SetConnected(true);
  struct Row {
    const char* Name;
    std::vector<const TChannelFilter*> Ports;
    uint32_t Channel;
    bool OK;
  };
  // The filter's limits 100 and 200 do not apply to low channels: 5 and 49 pass the filtered port,
  // 60 does not. One connected port that carries the channel is enough for OK.
  const Row Rows[] = {
      {"no port", {}, 5, false},
      {"unfiltered port", {&Unfiltered}, 60, true},
      {"filtered port, low channel", {&Filtered}, 5, true},
      {"filtered port, channel 49", {&Filtered}, 49, true},
      {"filtered port, channel 60", {&Filtered}, 60, false},
      {"filtered port, channel 150", {&Filtered}, 150, true},
      {"filtered port, channel 201", {&Filtered}, 201, false},
      {"filtered and unfiltered, channel 60", {&Filtered, &Unfiltered}, 60, true},
  };
  for (const Row& Rw : Rows) {
    SCOPED_TRACE(Rw.Name);
    PortsDouble::Connected = Rw.Ports;
    EXPECT_EQ(Store->SendFloat(Rw.Channel, 1), Rw.OK);
    EXPECT_EQ(Store->SendFloatStr(Rw.Channel, "2"), Rw.OK);
    EXPECT_EQ(Store->SendString(Rw.Channel, "t"), Rw.OK);
    // Starts as the opposite of the expected result, so a Send that does not write OK fails the
    // row.
    bool OK = !Rw.OK;
    Store->Send(Rw.Channel, "#1F1;", OK);
    EXPECT_EQ(OK, Rw.OK);
    // Four writer calls per row give four entries. Draining here also keeps the rows apart, since
    // leftovers would be counted in the next one.
    EXPECT_EQ(DrainQueue().size(), 4u);  // queued whatever the ports say
  }
}

TEST_F(SendTest, UncarriedChannelIsQueuedStoredAndNotified) {
  Store->SetConnected(true);
  PortsDouble::Connected = {&Filtered};
  TestReceiver& R = AddReceiver(60);
  // False here means only that no connected port carries the channel. Unlike in the disconnected
  // case, the command is still queued, the value stored and the receiver notified.
  EXPECT_FALSE(Store->SendFloat(60, 7.25));
  EXPECT_EQ(DrainQueue(), (Queue{{"#60F7.25;", 60}}));
  EXPECT_EQ(Store->Kanal[60].Value, 7.25);
  EXPECT_EQ(R.Values, std::vector<double>{7.25});
  EXPECT_EQ(Store->LastChannel.load(), 60u);
}

TEST_F(SendTest, CommandTexts) {
  Store->SetConnected(true);
  TestReceiver& R7 = AddReceiver(7);
  TestReceiver& R9 = AddReceiver(9);
  struct Row {
    char Sep;
    std::function<bool()> Send;
    const char* Command;
    int32_t Channel;
  };
  // SendFloat formats the number with the current separator, so 12.3 becomes "12,3" or "12.3".
  // SendFloatStr passes its text through unchanged, trailing zero and foreign separator included.
  // SendString does not escape ';' or '#'.
  const Row Rows[] = {
      {',', [&] { return Store->SendFloat(5, 12.3); }, "#5F12,3;", 5},
      {'.', [&] { return Store->SendFloat(5, 12.3); }, "#5F12.3;", 5},
      {',', [&] { return Store->SendFloat(5, 12); }, "#5F12;", 5},
      {',', [&] { return Store->SendFloat(0, -0.5); }, "#0F-0,5;", 0},
      {',', [&] { return Store->SendFloat(999, 1); }, "#999F1;", 999},
      {',', [&] { return Store->SendFloatStr(7, "3.50"); }, "#7F3.50;", 7},
      {'.', [&] { return Store->SendFloatStr(7, "3,50"); }, "#7F3,50;", 7},
      {',', [&] { return Store->SendString(9, "a;b#c"); }, "#9Sa;b#c;", 9},
      {',', [&] { return Store->SendString(9, ""); }, "#9S;", 9},
  };
  for (const Row& Rw : Rows) {
    SCOPED_TRACE(Rw.Command);
    SetSettingDecimalSeparator(Rw.Sep);
    Rw.Send();
    EXPECT_EQ(DrainQueue(), (Queue{{Rw.Command, Rw.Channel}}));
  }
  // "3.50" was sent while ',' was set and "3,50" while '.' was set. Both arrive as 3.5, so parsing
  // takes either separator whatever the setting.
  EXPECT_EQ(R7.Values, (std::vector<double>{3.5, 3.5}));
  // An empty text is a value like any other and notifies too.
  EXPECT_EQ(R9.Texts, (std::vector<std::string>{"a;b#c", ""}));
  EXPECT_EQ(Store->Kanal[0].Value, -0.5);
}

TEST_F(SendTest, FloatStrRefusesNoNumber) {
  Store->SetConnected(true);
  PortsDouble::Connected = {&Unfiltered};
  TestReceiver& R = AddReceiver(7);
  // The store is connected and the port carries channel 7, so the text alone causes the refusal.
  // It has to come before queuing, storing and notifying, as the checks after the loop find no
  // trace of the four calls.
  for (const char* Text : {"", "abc", "1,2,3", "1 2"}) {
    SCOPED_TRACE(Text);
    EXPECT_FALSE(Store->SendFloatStr(7, Text));
  }
  EXPECT_TRUE(DrainQueue().empty());
  EXPECT_EQ(Store->Kanal[7].Value, 0.0);
  EXPECT_TRUE(R.Values.empty());
}

TEST_F(SendTest, LongTextIsQueuedWhole) {
  Store->SetConnected(true);
  TestReceiver& R = AddReceiver(12);
  // 300 characters exceed the 255 that a string with a one-byte length can hold, so a cut at that
  // size on the way to queue, store or receiver would show.
  const std::string Text(300, 'x');
  Store->SendString(12, Text);
  const Queue Q = DrainQueue();
  ASSERT_EQ(Q.size(), 1u);
  EXPECT_EQ(Q[0].first, "#12S" + Text + ";");
  EXPECT_EQ(Store->Kanal[12].Text, Text);
  EXPECT_EQ(R.Texts, std::vector<std::string>{Text});
}

TEST_F(SendTest, SendFromInsideANotificationOnTheSameThread) {
  Store->SetConnected(true);
  PortsDouble::Connected = {&Unfiltered};
  // A forwarder on channel 3 that sends what it hears to channel 4, and one
  // on channel 4 that sends the text on to channel 6.
  TestReceiver& Fwd = AddReceiver(3);
  TestReceiver& R4 = AddReceiver(4);
  TestReceiver& R6 = AddReceiver(6);
  bool Sent4 = false, Sent6 = false;
  uint32_t LastAfterSend = 0;
  Fwd.OnValue = [&](TestReceiver& Self) {
    // The nested sends overwrite LastChannel, so the forwarder saves it first and puts it back
    // afterwards. Without that, it would end as 6 instead of the triggering channel 3.
    const uint32_t Trigger = Self.Store->LastChannel;
    Sent4 = Self.Store->SendFloat(4, Self.Values.back());
    LastAfterSend = Self.Store->LastChannel;
    Self.Store->LastChannel = Trigger;
  };
  // Runs inside the SendFloat call of the channel 3 forwarder, so three notifications are nested
  // on one thread. A lock held during notification must let its own thread in again, or this would
  // hang.
  R4.OnValue = [&](TestReceiver& Self) { Sent6 = Self.Store->SendString(6, "from 4"); };

  std::thread Port([&] { EXPECT_TRUE(Store->ProcessCommand("#3F1;", &Unfiltered, true)); });
  // The join must come before the checks, because Sent4, Sent6 and LastAfterSend are plain
  // variables written by the other thread.
  Port.join();

  EXPECT_TRUE(Sent4);
  EXPECT_TRUE(Sent6);
  // Channel 4 comes first because its command is queued before its receiver is notified and sends
  // to channel 6. The received "#3F1;" is not queued for transmission.
  EXPECT_EQ(DrainQueue(), (Queue{{"#4F1;", 4}, {"#6Sfrom 4;", 6}}));
  EXPECT_EQ(R4.Values, std::vector<double>{1.0});
  EXPECT_EQ(R6.Texts, std::vector<std::string>{"from 4"});
  EXPECT_EQ(LastAfterSend, 6u);  // the nested notifications ran before SendFloat returned
  EXPECT_EQ(Store->LastChannel.load(), 3u);
}

TEST_F(SendTest, FullQueueDropsAndRaisesSendLoss) {
  Store->SetConnected(true);
  PortsDouble::Connected = {&Unfiltered};
  // Values 0 to 100 make 101 commands, which is exactly what the queue takes; the flag must still
  // be clear after the last of them.
  for (int i = 0; i < 101; ++i) Store->SendFloat(8, i);
  EXPECT_FALSE(DataLossNotify.SendLoss.load());
  for (int i = 101; i < 150; ++i) EXPECT_TRUE(Store->SendFloat(8, i));  // OK does not show the drop
  EXPECT_TRUE(DataLossNotify.SendLoss.load());
  EXPECT_FALSE(DataLossNotify.RecvLoss.load());
  EXPECT_EQ(Store->Kanal[8].Value, 149.0);  // dropped sends are still stored locally

  const Queue Q = DrainQueue();
  ASSERT_EQ(Q.size(), 101u);
  // The queue holds 0 to 100 in order, so a full queue drops the newest command and keeps the
  // older ones.
  for (int i = 0; i < 101; ++i) EXPECT_EQ(Q[size_t(i)].first, "#8F" + std::to_string(i) + ";");

  // After the swap the queue takes commands again.
  Store->SendFloat(8, 1);
  EXPECT_EQ(DrainQueue(), (Queue{{"#8F1;", 8}}));

  DataLossNotify.Reset();
  EXPECT_FALSE(DataLossNotify.SendLoss.load());
}

TEST(DataLossNotifyTest, CallbacksSetTheirFlagResetClearsAll) {
  TDataLossNotify N;
  N.SetRecvLoss(nullptr);
  EXPECT_TRUE(N.RecvLoss.load());
  EXPECT_FALSE(N.SendLoss.load());
  N.SetSendLoss(nullptr);
  // This flag is set directly, so that all three are up when Reset is called.
  N.ConnLost = true;
  EXPECT_TRUE(N.SendLoss.load());
  N.Reset();
  EXPECT_FALSE(N.SendLoss.load());
  EXPECT_FALSE(N.RecvLoss.load());
  EXPECT_FALSE(N.ConnLost.load());
}

// Several port threads deliver at once: every notification happens, and each
// receiver sees the value its own thread stored, never one stored by another
// thread between the store and the notification.
TEST_F(SendTest, ManyReceivingThreads) {
  constexpr int Threads = 4;
  constexpr int PerThread = 5000;
  TestReceiver& Shared = AddReceiver(5);
  TestReceiver& SharedText = AddReceiver(600);
  std::vector<TestReceiver*> Own;
  // Channels 100 to 103 have one writing thread each, which makes their order predictable;
  // channels 5 and 600 are shared by all threads.
  for (int t = 0; t < Threads; ++t) Own.push_back(&AddReceiver(uint32_t(100 + t)));

  int Mismatches = 0;  // written under ValueLock
  Shared.OnValue = [&](TestReceiver& Self) {
    if (Self.Values.back() != LastStored) ++Mismatches;
  };
  SharedText.OnText = [&](TestReceiver& Self) {
    if (Self.Texts.back() != LastText) ++Mismatches;
  };
  TChannelFilter Port;
  std::vector<std::thread> Workers;
  std::atomic<int> Failures{0};
  for (int t = 0; t < Threads; ++t) {
    Workers.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i) {
        // Values of different threads never overlap, since i stays below 5000: thread 2 at i = 7
        // sends 2000007. A value seen by the wrong thread is therefore always noticed.
        const int V = t * 1000000 + i;
        // Both thread-locals must be set before ProcessCommand, because the callbacks read them
        // while that call is still running.
        LastStored = V;
        LastText = "t" + std::to_string(V);
        const std::string S = std::to_string(V);
        if (!Store->ProcessCommand("#5F" + S + ";", &Port, true)) ++Failures;
        if (!Store->ProcessCommand("#" + std::to_string(100 + t) + "F" + S + ";", &Port, true)) ++Failures;
        if (!Store->ProcessCommand("#600S" + LastText + ";", &Port, true)) ++Failures;
      }
    });
  }
  for (std::thread& W : Workers) W.join();

  EXPECT_EQ(Failures.load(), 0);
  EXPECT_EQ(Mismatches, 0);
  EXPECT_EQ(Shared.Values.size(), size_t(Threads * PerThread));
  EXPECT_EQ(SharedText.Texts.size(), size_t(Threads * PerThread));
  for (int t = 0; t < Threads; ++t) {
    const std::vector<double>& V = Own[size_t(t)]->Values;
    ASSERT_EQ(V.size(), size_t(PerThread));
    // With a single writer per channel, every value must be there in sending order. On the shared
    // channels only the number of notifications can be checked.
    for (int i = 0; i < PerThread; ++i) ASSERT_EQ(V[size_t(i)], double(t * 1000000 + i));
    EXPECT_EQ(Store->Kanal[100 + t].Value, double(t * 1000000 + PerThread - 1));
  }
}

// Senders on several threads while a reader swaps the queue, as the
// transmit thread does: every command arrives whole and in each sender's
// order; none is lost unless the send-loss flag says so.
TEST_F(SendTest, SendersAndTransmitReaderAtOnce) {
  constexpr int Threads = 4;
  constexpr int PerThread = 3000;
  Store->SetConnected(true);
  PortsDouble::Connected = {&Unfiltered};
  std::atomic<bool> SendersDone{false};
  Queue Received;
  std::thread Reader([&] {
    for (;;) {
      // The flag is read before draining, not after. If it is true, all senders have finished, so
      // the drain that follows gets everything left. Read afterwards, commands queued between the
      // drain and the check would be lost.
      const bool Last = SendersDone.load();
      for (auto& Item : DrainQueue()) Received.push_back(std::move(Item));
      if (Last) break;
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> Senders;
  for (int t = 0; t < Threads; ++t)
    Senders.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i) Store->SendFloat(uint32_t(200 + t), i);
    });
  for (std::thread& S : Senders) S.join();
  SendersDone = true;
  Reader.join();

  // Holds the lowest number still acceptable per channel, starting at 0 because map's operator[]
  // creates missing entries as zero.
  std::map<int32_t, int> Next;
  for (const auto& [Text, Channel] : Received) {
    ASSERT_GE(Channel, 200);
    ASSERT_LT(Channel, 200 + Threads);
    const std::string Prefix = "#" + std::to_string(Channel) + "F";
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    ASSERT_EQ(Text.rfind(Prefix, 0), 0u) << Text;
    ASSERT_EQ(Text.back(), ';');
    // stoi stops at the ';', so "#201F42;" gives 42.
    const int V = std::stoi(Text.substr(Prefix.size()));
    // Gaps are allowed, since a full queue drops commands, but repeats and steps back are not:
    // after 7 the next must be at least 8.
    EXPECT_GE(V, Next[Channel]);
    Next[Channel] = V + 1;
  }
  // If the reader falls behind, the queue can fill up and drop commands, so the full count of
  // 12000 is required only while the flag is clear.
  if (!DataLossNotify.SendLoss.load()) {
    EXPECT_EQ(Received.size(), size_t(Threads * PerThread));
  }
  // Holds even after drops, because a dropped send is still stored locally.
  for (int t = 0; t < Threads; ++t) EXPECT_EQ(Store->Kanal[200 + t].Value, double(PerThread - 1));
}
