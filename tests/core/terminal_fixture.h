#pragma once
// Shared fixture of the channel store tests: test receivers bound through the
// Calculate hooks, a console double and a set of "connected ports" given by
// their channel filters.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "core/uTerminal.h"

// A receiving instrument as the store sees it: an opaque element pointer. The
// hooks below turn it back into the receiver. Its fields are only touched in
// the hooks, which run under ValueLock, or after the threads have ended.
struct TestReceiver {
  TTerminal* Store = nullptr;
  uint32_t Channel = 0;
  std::vector<double> Values;          // channel value seen at each Calculate
  std::vector<std::string> Texts;      // channel text seen at each CalculateText
  std::vector<uint32_t> LastChannels;  // LastChannel seen at each call
  std::vector<int> Order;              // global sequence numbers of the calls
  std::function<void(TestReceiver&)> OnValue;
  std::function<void(TestReceiver&)> OnText;

  TLXElement* Element() { return reinterpret_cast<TLXElement*>(this); }
  static TestReceiver& Of(TLXElement* E) { return *reinterpret_cast<TestReceiver*>(E); }
};

inline std::atomic<int> CallSequence{0};

inline void TestCalculate(TLXElement* E) {
  TestReceiver& R = TestReceiver::Of(E);
  R.Values.push_back(R.Store->Kanal[R.Channel].Value);
  R.LastChannels.push_back(R.Store->LastChannel.load());
  R.Order.push_back(CallSequence++);
  if (R.OnValue) R.OnValue(R);
}

inline void TestCalculateText(TLXElement* E) {
  TestReceiver& R = TestReceiver::Of(E);
  R.Texts.push_back(R.Store->Kanal[R.Channel].Text);
  R.LastChannels.push_back(R.Store->LastChannel.load());
  R.Order.push_back(CallSequence++);
  if (R.OnText) R.OnText(R);
}

// The console page as the store sees it: takes channel-0 texts while active.
struct ConsoleDouble {
  static inline std::atomic<bool> Active{false};
  static inline std::vector<std::string> Taken;
  static bool Add(std::string_view Text) {
    if (!Active) return false;
    Taken.emplace_back(Text);
    return true;
  }
};

// The connected ports as the send side sees them.
struct PortsDouble {
  static inline std::vector<const TChannelFilter*> Connected;
  static bool HasPortFor(uint32_t Channel) {
    for (const TChannelFilter* P : Connected)
      if (P->Carries(Channel)) return true;
    return false;
  }
};

class TerminalTest : public ::testing::Test {
 protected:
  std::unique_ptr<TTerminal> Store = std::make_unique<TTerminal>();
  std::vector<std::unique_ptr<TestReceiver>> Receivers;
  char SavedSettingSep = SettingDecimalSeparator();

  void SetUp() override {
    Store->Hooks.Calculate = TestCalculate;
    Store->Hooks.CalculateText = TestCalculateText;
    Store->Hooks.ConsAdd = ConsoleDouble::Add;
    Store->Hooks.HasPortFor = PortsDouble::HasPortFor;
    ConsoleDouble::Active = false;
    ConsoleDouble::Taken.clear();
    PortsDouble::Connected.clear();
    DataLossNotify.Reset();
  }

  void TearDown() override {
    SetSettingDecimalSeparator(SavedSettingSep);
    PortsDouble::Connected.clear();
  }

  TestReceiver& AddReceiver(uint32_t Channel) {
    Receivers.push_back(std::make_unique<TestReceiver>());
    TestReceiver& R = *Receivers.back();
    R.Store = Store.get();
    R.Channel = Channel;
    Store->AddReceiver(Channel, R.Element());
    return R;
  }

  // Reads the transmit queue as the transmit thread would.
  std::vector<std::pair<std::string, int32_t>> DrainQueue() {
    std::vector<std::pair<std::string, int32_t>> Out;
    bool OK = false;
    if (Store->TransmitBuffer.Swap(OK)) {
      std::string Text;
      int32_t Channel = 0;
      while (Store->TransmitBuffer.Get(Text, Channel, OK)) Out.emplace_back(Text, Channel);
    }
    return Out;
  }
};
