#pragma once
// Shared fixture of the network port tests: a real channel store as the
// global Terminal with counting receivers, the port sections registered, the
// monitor queue drained, and loopback helpers (free ports, an unreachable
// peer, raw peers).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTest>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/waiting.h"
#include "core/uDataLossNotify.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "ports/loopback_blackhole.h"
#include "ports/counting_receiver.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/uPortMonitor.h"
#include "ports/uTCPConnectionPort.h"
#include "ports/uTCPServerPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"

namespace nettest {

using Clock = std::chrono::steady_clock;

// A TCP port number that was free a moment ago.
inline std::string FreeTCPPort() {
  TTCPBlockSocket Probe;
  if (!Probe.BindListen("127.0.0.1", "0")) return "0";
  return std::to_string(Probe.LocalAddress().Port);
}

// Collects what a peer receives until Want holds or TimeoutMs passed.
inline std::string ReceiveUntil(TTCPBlockSocket& S, const std::function<bool(const std::string&)>& Want,
                                int TimeoutMs = 10000) {
  std::string Got;
  const auto Start = Clock::now();
  while (!Want(Got) && MsSince(Start) < TimeoutMs) {
    Got += S.RecvPacket(50);
    if (S.LastError() != SockNoError && S.LastError() != SockTimeout) break;
  }
  return Got;
}

inline std::string ReceiveBytes(TTCPBlockSocket& S, std::size_t Count, int TimeoutMs = 10000) {
  return ReceiveUntil(
      S, [Count](const std::string& G) { return G.size() >= Count; }, TimeoutMs);
}

// Whether the peer sees its connection end (closed or reset) within TimeoutMs.
inline bool SeesClose(TTCPBlockSocket& S, int TimeoutMs = 10000) {
  const auto Start = Clock::now();
  while (MsSince(Start) < TimeoutMs) {
    S.RecvPacket(50);
    const int E = S.LastError();
    if (E != SockNoError && E != SockTimeout) return true;
  }
  return false;
}

class NetPortTest : public ::testing::Test {
 protected:
  std::unique_ptr<TTerminal> Store = std::make_unique<TTerminal>();
  std::array<CountingReceiver, 10> Receivers;  // on channels 0..9

  void SetUp() override {
    Terminal = Store.get();
    Store->Hooks.Calculate = CountingReceiver::Calculate;
    TLXPort::Install(*Store);
    for (uint32_t C = 1; C < Receivers.size(); ++C) Store->AddReceiver(C, Receivers[C].Element());
    RegisterSections();
    DataLossNotify.ShowNotice = nullptr;
    DataLossNotify.Reset();
    PortMonitor.Clear();
  }

  void TearDown() override {
    Store->Disconnect();
    TLXPort::DisconnectAll();
    TLXPort::FreeAll();
    TLXPort::Hooks = TPortHooks();
    Store.reset();
    Terminal = nullptr;
    DataLossNotify.Reset();
    PortMonitor.Clear();
  }

  // The sections of every port kind, each once.
  static void RegisterSections() {
    TFileLoad::Init();
    RegisterAllPortKinds();
  }

  double Value(uint32_t Channel) {
    std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
    return Store->Kanal[Channel].Value;
  }
  int Calls(uint32_t Channel) const { return Receivers[Channel].Calls.load(); }
  bool ValueBecomes(uint32_t Channel, double V, int TimeoutMs = 10000) {
    return WaitFor([&] { return Value(Channel) == V; }, TimeoutMs);
  }

  // The monitor's raw bytes (marks as 255 0 / 255 1) and commands so far.
  static std::string DrainChars() {
    std::string Out;
    bool OK = false;
    if (PortMonitor.CharBuffer.Swap(OK))
      for (;;) {
        const char C = PortMonitor.CharBuffer.Get(OK);
        if (!OK) break;
        Out += C;
      }
    return Out;
  }
  static std::vector<std::pair<std::string, bool>> DrainCommands() {
    std::vector<std::pair<std::string, bool>> Out;
    bool OK = false, Flag = false;
    std::string Text;
    if (PortMonitor.CommandBuffer.Swap(OK))
      while (PortMonitor.CommandBuffer.Get(Text, Flag, OK)) Out.emplace_back(Text, Flag);
    return Out;
  }
  static std::string PacketMark() { return std::string("\xff\x00", 2); }
  static std::string CloseMark() { return std::string("\xff\x01", 2); }
};

}  // namespace nettest
