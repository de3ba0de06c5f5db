#pragma once
// Shared fixture of the port tests: a real channel store as the global
// Terminal, receivers bound through the Calculate hook, and recorders bound
// to the hooks through which the run reports its state.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/pty_pair.h"
#include "common/waiting.h"
#include "core/uDataLossNotify.h"
#include "core/uTerminal.h"
#include "core/uTerminalRun.h"
#include "ports/uComPort.h"
#include "ports/uLXPorts.h"
#include "ports/uPortMonitor.h"
#include "ports/counting_receiver.h"

class PortTest : public ::testing::Test {
 protected:
  std::unique_ptr<TTerminal> Store = std::make_unique<TTerminal>();

  // What the hooks reported, in order (GUI thread only).
  std::vector<int> Statuses;  // connection states
  std::vector<TColor> AliveColors;
  std::vector<bool> EditTab;
  int InterfacePageShown = 0;
  std::vector<std::string> Calls;  // hook names of the run, in call order

  void SetUp() override {
    Terminal = Store.get();
    Store->Hooks.Calculate = CountingReceiver::Calculate;
    Store->Hooks.CalculateText = CountingReceiver::CalculateText;
    TLXPort::Install(*Store);
    auto Note = [this](const char* Name) { return [this, Name] { Calls.emplace_back(Name); }; };
    TTerminalRunHooks& H = *Store->RunHooks;
    H.HideCompileStates = Note("HideCompileStates");
    H.StartStreams = Note("StartStreams");
    H.StopStreams = Note("StopStreams");
    H.RefreshDisplays = Note("RefreshDisplays");
    H.TermUpdateIndicator = Note("TermUpdateIndicator");
    H.ConsStart = Note("ConsStart");
    H.ConsStop = Note("ConsStop");
    H.ShowStatus = [this](int S) { Statuses.push_back(S); };
    H.SetAliveColor = [this](TColor C) { AliveColors.push_back(C); };
    H.SetEditTabEnabled = [this](bool On) { EditTab.push_back(On); };
    H.ShowInterfacePage = [this] { ++InterfacePageShown; };
    DataLossNotify.ShowNotice = nullptr;
    DataLossNotify.Reset();
    PortMonitor.Clear();
  }

  void TearDown() override {
    // The tests' hooks capture their locals: drop them first.
    TLXPort::Hooks = TPortHooks();
    *Store->RunHooks = TTerminalRunHooks();
    Store->Disconnect();
    TLXPort::FreeAll();
    Store.reset();
    Terminal = nullptr;
    DataLossNotify.ShowNotice = nullptr;
    DataLossNotify.Reset();
    PortMonitor.Clear();
  }

  int State() const { return Statuses.empty() ? -1 : Statuses.back(); }
  bool Raised(TDataLossNotice N) const { return DataLossNotify.Raised[N]; }

  // A serial port on the near side of a pty pair.
  TComPort* PtyPort(PtyPair& Pty) {
    TComPort* Port = TComPort::NewPort();
    Port->PortName = Pty.SlavePath();
    return Port;
  }
  // A serial port whose device does not exist.
  static TComPort* MissingPort() {
    TComPort* Port = TComPort::NewPort();
    Port->PortName = "/dev/lumatra-no-such-device";
    return Port;
  }

  double Value(uint32_t Channel) {
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    return Store->Kanal[Channel].Value;
  }
  std::string Text(uint32_t Channel) {
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    return Store->Kanal[Channel].Text;
  }
};
