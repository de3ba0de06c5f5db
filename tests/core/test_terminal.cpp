// Channel store: received commands, the OK result, port filter, channel 0,
// receiver and sender registration, clearing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <thread>

#include "core/terminal_fixture.h"

namespace {

// Marks for "not touched". No command in the table may send this number or this text, as storing
// it would look like no change.
constexpr double kOldValue = -77.0;
const char* const kOldText = "old";

// One command and what it may change. An empty Value or Text means that this half of the channel
// must keep its preset.
struct CommandCase {
  const char* Command;
  bool OK;
  int Channel;                      // -1: no channel changes
  std::optional<double> Value;      // expected value of Channel
  std::optional<std::string> Text;  // expected text of Channel
};

// A frame is '#', one to three digits, F or S, a payload and a final ';'. F takes point or comma
// and needs a whole number: "#5F12,3;" gives 12.3, "#5F1,2,3;" fails. S takes anything up to the
// last ';', so "#5Sa;b;" gives "a;b". Leading zeros count as digits: 007 is channel 7, and 5555 is
// too long.
const CommandCase kCommandCases[] = {
    {"#5F12,3;", true, 5, 12.3, {}},
    {"#5F12.3;", true, 5, 12.3, {}},
    {"#5F;", false, -1, {}, {}},
    {"#5Fabc;", false, -1, {}, {}},
    {"#5F1,2,3;", false, -1, {}, {}},
    {"#5F1E3;", true, 5, 1000.0, {}},
    {"#999F-2,5;", true, 999, -2.5, {}},
    {"#5S;", true, 5, {}, ""},
    {"#12S;", true, 12, {}, ""},
    {"#5Sa;b;", true, 5, {}, "a;b"},
    {"#5S#6F1;", true, 5, {}, "#6F1"},
    {"#1S5F;", true, 1, {}, "5F"},
    {"#-5F1;", false, -1, {}, {}},
    {"#-F1;", false, -1, {}, {}},
    {"# 5F1;", false, -1, {}, {}},
    {"#A5F1;", false, -1, {}, {}},
    {"#007F1;", true, 7, 1.0, {}},
    {"#5F1;", true, 5, 1.0, {}},
    {"#55F1;", true, 55, 1.0, {}},
    {"#555F1;", true, 555, 1.0, {}},
    {"#5555F1;", false, -1, {}, {}},
    // Malformed frames.
    {"", false, -1, {}, {}},
    {"#", false, -1, {}, {}},
    {";", false, -1, {}, {}},
    {"#;", false, -1, {}, {}},
    {"#5;", false, -1, {}, {}},
    {"#F1;", false, -1, {}, {}},
    {"#5X1;", false, -1, {}, {}},
    {"#5f1;", false, -1, {}, {}},
    {"5F1;", false, -1, {}, {}},
    {"#5F1", false, -1, {}, {}},
    {" #5F1;", false, -1, {}, {}},
    {"#5F1; ", false, -1, {}, {}},
};

class ProcessCommandTest : public TerminalTest {
 protected:
  // Marks each channel and not just the expected one, so a value stored in the wrong place shows
  // as well.
  void Preset() {
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    for (TKanal& K : Store->Kanal) {
      K.Value = kOldValue;
      K.Text = kOldText;
    }
  }
  // Channels whose value or text is no longer the preset one.
  std::vector<int> Changed() {
    std::vector<int> Out;
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    for (int i = 0; i < int(TTerminal::ChannelCount); ++i)
      if (Store->Kanal[i].Value != kOldValue || Store->Kanal[i].Text != kOldText) Out.push_back(i);
    return Out;
  }
};

}  // namespace

TEST_F(ProcessCommandTest, ParsesAndStoresTable) {
  for (const CommandCase& C : kCommandCases) {
    SCOPED_TRACE(C.Command);
    // Needed for each row, since many rows write to channel 5 and would hide one another.
    Preset();
    EXPECT_EQ(Store->ProcessCommand(C.Command, nullptr, false), C.OK);
    const std::vector<int> Ch = Changed();
    // A refused command must leave the store alone, so not one channel may differ from its preset.
    if (C.Channel < 0) {
      EXPECT_TRUE(Ch.empty());
      continue;
    }
    // "S" with the old text, or "F" with the old value, would show no change.
    ASSERT_EQ(Ch, std::vector<int>{C.Channel});
    const TKanal& K = Store->Kanal[C.Channel];
    // F writes only the value and S only the text; the other half has to keep its mark.
    if (C.Value) {
      EXPECT_DOUBLE_EQ(K.Value, *C.Value);
      EXPECT_EQ(K.Text, kOldText);
    }
    if (C.Text) {
      EXPECT_EQ(K.Text, *C.Text);
      EXPECT_EQ(K.Value, kOldValue);
    }
  }
}

// The result has two meanings. Without notify it says that the command was stored; with notify it
// says that a receiver took it, so "#9F3;" returns false although channel 9 now holds 3.
TEST_F(ProcessCommandTest, OkFollowsNotifyAndReceivers) {
  TestReceiver& R8 = AddReceiver(8);
  struct Row {
    const char* Command;
    bool Notify;
    bool OK;
    size_t Calls;  // calls of the receiver on channel 8
  };
  const Row Rows[] = {
      {"#8F2;", false, true, 0},  // stored, nobody asked
      {"#8F3;", true, true, 1},   // a receiver took it
      {"#9F3;", true, false, 0},  // stored, but no receiver
      {"#9F3;", false, true, 0}, {"#8Sx;", false, true, 0}, {"#8Sy;", true, true, 1},
      {"#9Sy;", true, false, 0}, {"#8Fz;", true, false, 0},  // no number: dropped before anyone hears
  };
  for (const Row& Rw : Rows) {
    SCOPED_TRACE(std::string(Rw.Command) + (Rw.Notify ? " notify" : " quiet"));
    // The receiver lives through all rows, so its record is emptied to count only this row's
    // calls.
    R8.Values.clear();
    R8.Texts.clear();
    EXPECT_EQ(Store->ProcessCommand(Rw.Command, nullptr, Rw.Notify), Rw.OK);
    EXPECT_EQ(R8.Values.size() + R8.Texts.size(), Rw.Calls);
  }
  // Proof that the rows on channel 9 were stored even where the result was false.
  EXPECT_DOUBLE_EQ(Store->Kanal[9].Value, 3.0);
  EXPECT_EQ(Store->Kanal[9].Text, "y");
}

TEST_F(ProcessCommandTest, ReceiverSeesStoredValueAndChannel) {
  TestReceiver& R = AddReceiver(21);
  ASSERT_TRUE(Store->ProcessCommand("#21F4,5;", nullptr, true));
  ASSERT_TRUE(Store->ProcessCommand("#21Shi;", nullptr, true));
  EXPECT_EQ(R.Values, std::vector<double>{4.5});
  EXPECT_EQ(R.Texts, std::vector<std::string>{"hi"});
  // The receiver noted LastChannel during each call, so the channel has to be set before the
  // receivers run and not after.
  EXPECT_EQ(R.LastChannels, (std::vector<uint32_t>{21, 21}));
  EXPECT_EQ(Store->LastChannel.load(), 21u);
}

// Receivers may read the store without locking, because the notifying thread holds ValueLock while
// it calls them.
TEST_F(ProcessCommandTest, ReceiversRunUnderValueLock) {
  TestReceiver& R = AddReceiver(3);
  bool OtherThreadGotLock = true;
  R.OnValue = [&](TestReceiver& Self) {
    // The lock is recursive, so a try from the same thread would succeed even while held. Only a
    // second thread can tell.
    std::thread Probe([&] {
      OtherThreadGotLock = Self.Store->ValueLock.try_lock();
      if (OtherThreadGotLock) Self.Store->ValueLock.unlock();
    });
    // Joined inside the callback, so the try falls in the time when the lock should be held.
    Probe.join();
  };
  ASSERT_TRUE(Store->ProcessCommand("#3F1;", nullptr, true));
  EXPECT_FALSE(OtherThreadGotLock);
}

TEST_F(ProcessCommandTest, PortFilter) {
  TChannelFilter Off;
  TChannelFilter On;
  On.FilterActive = true;
  On.FilterMin = 100;
  On.FilterMax = 200;
  struct Row {
    uint32_t Channel;
    bool PassesActiveFilter;
  };
  // An active filter lets through its own range, both ends included, and also the channels below
  // 50. With 100..200, 49 and 200 pass while 50, 99 and 201 are dropped.
  const Row Rows[] = {{1, true},   {49, true},  {50, false},  {99, false}, {100, true},
                      {150, true}, {200, true}, {201, false}, {999, false}};
  const std::pair<const char*, const TChannelFilter*> Ports[] = {
      {"no port", nullptr}, {"filter off", &Off}, {"filter 100..200", &On}};
  for (const auto& [Name, Port] : Ports) {
    for (const Row& Rw : Rows) {
      SCOPED_TRACE(std::string(Name) + " channel " + std::to_string(Rw.Channel));
      // Puts the values back to 0, so that a 1 can come only from this round's command.
      Store->ResetValues();
      // Only the third port has an active filter; no port and a switched-off filter let each row
      // pass.
      const bool Passes = Port != &On || Rw.PassesActiveFilter;
      const std::string Cmd = "#" + std::to_string(Rw.Channel) + "F1;";
      EXPECT_EQ(Store->ProcessCommand(Cmd, Port, false), Passes);
      // The store is checked beside the result: a filtered command must not be stored and merely
      // reported as refused.
      EXPECT_EQ(Store->Kanal[Rw.Channel].Value, Passes ? 1.0 : 0.0);
    }
  }
}

TEST_F(ProcessCommandTest, ChannelZeroGoesToTheConsole) {
  TestReceiver& R0 = AddReceiver(0);
  // A range of one channel, bound to show that the filter does not hold back channel 0.
  TChannelFilter Narrow;
  Narrow.FilterActive = true;
  Narrow.FilterMin = 100;
  Narrow.FilterMax = 100;
  struct Row {
    const char* Command;
    const char* ConsoleText;
  };
  // The console gets what stands between the channel digits and the last ';', letter included. Its
  // number is not checked, so "#0Fabc;" arrives as "Fabc" although the same payload fails on other
  // channels.
  const Row Rows[] = {{"#0F12,3;", "F12,3"}, {"#0Shello;", "Shello"}, {"#000S;", "S"},
                      {"#0F;", "F"},         {"#0Fabc;", "Fabc"},     {"#0Sa;b;", "Sa;b"}};
  for (bool Active : {false, true}) {
    for (const Row& Rw : Rows) {
      SCOPED_TRACE(std::string(Rw.Command) + (Active ? " active" : " inactive"));
      Preset();
      ConsoleDouble::Active = Active;
      ConsoleDouble::Taken.clear();
      // For channel 0 the result says whether the console took the text, so it follows Active; the
      // receiver on channel 0 plays no part.
      EXPECT_EQ(Store->ProcessCommand(Rw.Command, &Narrow, true), Active);
      if (Active) {
        EXPECT_EQ(ConsoleDouble::Taken, std::vector<std::string>{Rw.ConsoleText});
      }
      // Channel 0 is never stored, whether the console is active or not.
      EXPECT_TRUE(Changed().empty());
      EXPECT_TRUE(R0.Values.empty());
      EXPECT_TRUE(R0.Texts.empty());
    }
  }
}

TEST_F(ProcessCommandTest, UnboundHooksAreSafe) {
  // Empties all hooks, so the store has nobody to pass console text or receiver calls to.
  Store->Hooks = TTerminalHooks{};
  TestReceiver& R = AddReceiver(4);
  EXPECT_FALSE(Store->ProcessCommand("#0Shi;", nullptr, true));
  EXPECT_TRUE(Store->ProcessCommand("#4F1;", nullptr, true));  // the receiver is still counted
  EXPECT_TRUE(R.Values.empty());
  Store->SetConnected(true);
  // The value is stored and one entry is queued although the result is false, so a false here does
  // not mean that nothing was done.
  EXPECT_FALSE(Store->SendFloat(4, 2.0));
  EXPECT_EQ(Store->Kanal[4].Value, 2.0);
  EXPECT_EQ(DrainQueue().size(), 1u);
}

TEST_F(TerminalTest, NotifyWalksReceiversInOrderOnASnapshot) {
  // More receivers than fit the on-stack copy, so both walks are covered.
  for (int Count : {3, 40}) {
    SCOPED_TRACE(Count);
    // The store's list goes first, as it refers to elements of the receivers destroyed on the next
    // line.
    Store->ClearReceivers();
    Receivers.clear();
    for (int i = 0; i < Count; ++i) AddReceiver(30);
    // Joins the list only from within the first call, so it must miss the round in progress.
    TestReceiver Late;
    Late.Store = Store.get();
    Late.Channel = 30;
    // The first receiver changes the list while it is walked.
    Receivers[0]->OnValue = [&](TestReceiver&) {
      Store->ClearReceivers();
      Store->AddReceiver(30, Late.Element());
    };
    // NotifyValue is called with ValueLock already held, as in the other direct calls here.
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    EXPECT_TRUE(Store->NotifyValue(30));
    // Starts below the first possible number; each receiver's number must then be higher than the
    // last, which proves the order of registration.
    int Previous = -1;
    for (auto& R : Receivers) {
      // Exactly one call each, although the first receiver emptied the list: the walk uses its own
      // copy.
      ASSERT_EQ(R->Order.size(), 1u);
      EXPECT_GT(R->Order[0], Previous);
      Previous = R->Order[0];
    }
    EXPECT_TRUE(Late.Values.empty());
    // The change itself did take effect: the list now holds Late alone, ready for the next
    // notification.
    EXPECT_EQ(Store->Kanal[30].Receivers.Count, 1);
  }
}

TEST_F(TerminalTest, NotifyTextAndLastChannel) {
  TestReceiver& R = AddReceiver(17);
  std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
  Store->Kanal[17].Text = "abc";
  EXPECT_TRUE(Store->NotifyText(17));
  EXPECT_EQ(R.Texts, std::vector<std::string>{"abc"});
  EXPECT_TRUE(R.Values.empty());
  // With no receiver the result is false, even though the channel exists.
  EXPECT_FALSE(Store->NotifyText(18));
  EXPECT_FALSE(Store->NotifyValue(19));
  EXPECT_EQ(Store->LastChannel.load(), 19u);  // set even without receivers
}

TEST_F(TerminalTest, CalculateElementEvaluatesUnderTheLock) {
  TestReceiver R;
  R.Store = Store.get();
  R.Channel = 2;
  bool OtherThreadGotLock = true;
  R.OnValue = [&](TestReceiver& Self) {
    std::thread Probe([&] {
      OtherThreadGotLock = Self.Store->ValueLock.try_lock();
      if (OtherThreadGotLock) Self.Store->ValueLock.unlock();
    });
    Probe.join();
  };
  // The element is not registered anywhere and the test holds no lock, so CalculateElement has to
  // take ValueLock itself.
  Store->CalculateElement(R.Element());
  EXPECT_EQ(R.Values.size(), 1u);
  EXPECT_FALSE(OtherThreadGotLock);
}

TEST_F(TerminalTest, RegistrationRules) {
  TestReceiver A, B;
  TKanal& K = Store->Kanal[10];
  EXPECT_FALSE(K.Subscribed);

  Store->AddReceiver(10, A.Element());
  // A receiver is listed once however often it is added, so one change does not call it twice.
  Store->AddReceiver(10, A.Element());
  EXPECT_EQ(K.Receivers.Count, 1);
  EXPECT_TRUE(K.Subscribed);

  // An element that already reads the channel is not accepted as its sender, so the list stays
  // empty.
  Store->AddSender(10, A.Element());  // already reading the channel
  EXPECT_EQ(K.Senders.Count, 0);
  Store->AddSender(10, B.Element());
  Store->AddSender(10, B.Element());  // senders keep duplicates
  EXPECT_EQ(K.Senders.Count, 2);

  // A second AddReceiver of a listed element does not set Subscribed again.
  K.Subscribed = false;
  // Subscribed is set only when an element is newly listed. The flag is cleared by hand to make
  // that visible.
  K.AddReceiver(A.Element());
  EXPECT_FALSE(K.Subscribed);
}

TEST_F(TerminalTest, ClearingKeepsWhatItShould) {
  TestReceiver A, B;
  Store->AddReceiver(11, A.Element());
  Store->AddSender(11, B.Element());
  {
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    Store->Kanal[11].Value = 5;
    Store->Kanal[11].Text = "t";
  }
  Store->Kanal[11].Comment = "pump";
  TKanal& K = Store->Kanal[11];

  // Removes the receivers only; the subscription mark and the senders stay.
  Store->ClearReceivers();
  EXPECT_EQ(K.Receivers.Count, 0);
  EXPECT_TRUE(K.Subscribed);  // unchanged
  EXPECT_EQ(K.Senders.Count, 1);

  Store->AddReceiver(11, A.Element());
  // Sets the values to 0 without telling the receivers and keeps the texts, so the element still
  // listed must have recorded no call.
  Store->ResetValues();
  EXPECT_EQ(K.Value, 0.0);
  EXPECT_EQ(K.Text, "t");
  EXPECT_EQ(K.Receivers.Count, 1);
  EXPECT_TRUE(A.Values.empty());  // nobody notified

  {
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    Store->Kanal[11].Value = 5;
  }
  // Goes further than ClearReceivers: values, subscription marks and receivers go, while texts,
  // comments and senders stay until their own calls remove them.
  Store->ClearChannels();
  EXPECT_EQ(K.Value, 0.0);
  EXPECT_FALSE(K.Subscribed);
  EXPECT_EQ(K.Receivers.Count, 0);
  EXPECT_EQ(K.Text, "t");
  EXPECT_EQ(K.Comment, "pump");
  EXPECT_EQ(K.Senders.Count, 1);

  // Senders and comments each have their own call, and neither touches the text.
  Store->ClearSenders();
  EXPECT_EQ(K.Senders.Count, 0);
  Store->ClearComments();
  EXPECT_EQ(K.Comment, "");
  EXPECT_EQ(K.Text, "t");
}

// The starting state the other tests build on, over all channels and the transmit buffer.
TEST_F(TerminalTest, FreshStore) {
  for (const TKanal& K : Store->Kanal) {
    EXPECT_EQ(K.Value, 0.0);
    EXPECT_EQ(K.Text, "");
    EXPECT_FALSE(K.Subscribed);
    EXPECT_EQ(K.Receivers.Count, 0);
    EXPECT_EQ(K.Senders.Count, 0);
  }
  EXPECT_FALSE(Store->Connected.load());
  EXPECT_FALSE(Store->HeartbeatPhase);
  EXPECT_EQ(Store->TransmitBuffer.Capacity, TTerminal::TransmitCapacity);
  EXPECT_EQ(Store->TransmitBuffer.Limit, TTerminal::TransmitLimit);
}

TEST_F(TerminalTest, OutOfRangeChannelsNeverReachTheStore) {
  TestReceiver A;
  // Connected on purpose, so that an empty queue at the end comes from the range check and not
  // from a missing connection.
  Store->SetConnected(true);
  Store->AddReceiver(1000, A.Element());
  // As a signed 32-bit number this would be negative and slip past a check of the upper end alone.
  Store->AddSender(4000000000u, A.Element());
  EXPECT_FALSE(Store->SendFloat(1000, 1.0));
  EXPECT_FALSE(Store->SendFloatStr(1000, "1"));
  EXPECT_FALSE(Store->SendString(1000, "x"));
  std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
  EXPECT_FALSE(Store->NotifyValue(1000));
  // None of the three refused sends may have left an entry behind.
  EXPECT_TRUE(DrainQueue().empty());
}
