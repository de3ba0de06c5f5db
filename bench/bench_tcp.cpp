#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BenchGoals.h"
#include "core/uTerminal.h"
#include "ports/uBlockSocket.h"
#include "ports/uTCPServerPort.h"

// Commands from a loopback TCP peer into stored channel values, beside the
// raw loopback throughput of the same bytes without any parsing.
//
// The receiver on the channel evaluates nothing (the formula wiring is not
// part of this program yet): it counts, so the figure covers framing, the
// command parser, the value lock and the receiver notification.

namespace {

constexpr int CommandsPerBlock = 100000;

// "#5F<n>,<m>;" commands of mixed lengths, as a device streaming one channel.
const std::string& CommandBlock() {
  static const std::string Block = [] {
    std::string B;
    for (int I = 0; I < CommandsPerBlock; ++I) B += "#5F" + std::to_string(I % 100000) + "," + std::to_string(I % 7) + ";";
    return B;
  }();
  return Block;
}

// The raw figure of the latest raw run, for the ratio.
std::atomic<double> RawBytesPerSecond{0};

double SecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

struct TLoopbackPair {
  TTCPBlockSocket Listener, Client, Server;
  bool Ok = false;
  TLoopbackPair() {
    if (!Listener.BindListen("127.0.0.1", "0")) return;
    if (!Client.Connect("127.0.0.1", std::to_string(Listener.LocalAddress().Port))) return;
    const int H = Listener.Accept(5000);
    if (H < 0) return;
    Server.Adopt(H);
    Ok = true;
  }
};

void BM_TCPRawLoopback(benchmark::State& State) {
  TLoopbackPair Pair;
  if (!Pair.Ok) {
    State.SkipWithError("no loopback connection");
    return;
  }
  const std::string& Block = CommandBlock();
  std::atomic<bool> Stop{false};
  std::thread Sender([&] {
    while (!Stop.load() && Pair.Client.SendString(Block)) {
    }
  });
  int64_t Total = 0;
  const auto Start = std::chrono::steady_clock::now();
  for (auto _ : State) {
    std::size_t Got = 0;
    while (Got < Block.size()) {
      Got += Pair.Server.RecvPacket(5000).size();
      if (Pair.Server.LastError() != SockNoError) break;
    }
    Total += int64_t(Got);
  }
  const double Seconds = SecondsSince(Start);
  Stop = true;
  Pair.Server.Shutdown();
  Pair.Client.Shutdown();
  Sender.join();
  State.SetBytesProcessed(Total);
  if (Seconds > 0) RawBytesPerSecond.store(double(Total) / Seconds);
}
BENCHMARK(BM_TCPRawLoopback)->UseRealTime()->Unit(benchmark::kMillisecond);

struct TCounter {
  std::atomic<int64_t> Calls{0};
  static void Calculate(TLXElement* E) { reinterpret_cast<TCounter*>(E)->Calls.fetch_add(1, std::memory_order_relaxed); }
};

void BM_TCPCommandsIntoChannels(benchmark::State& State) {
  auto Store = std::make_unique<TTerminal>();
  Terminal = Store.get();
  TCounter Receiver;
  Store->Hooks.Calculate = TCounter::Calculate;
  Store->AddReceiver(5, reinterpret_cast<TLXElement*>(&Receiver));
  auto* Port = TTCPServer::NewPort();
  Port->LocalIP = "127.0.0.1";
  Port->LocalPort = std::string(1, '0');  // any free port
  Port->Connect();
  Port->StartReceive();
  TTCPBlockSocket Peer;
  if (!Port->Connected.load() || !Peer.Connect("127.0.0.1", std::to_string(Port->ListenAddress().Port))) {
    State.SkipWithError("no loopback connection");
  } else {
    const auto Accepted = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Port->ClientCount() == 0 && std::chrono::steady_clock::now() < Accepted) std::this_thread::yield();
    if (Port->ClientCount() == 0) State.SkipWithError("the peer was not accepted");
    const std::string& Block = CommandBlock();
    int64_t Want = 0;
    const auto Start = std::chrono::steady_clock::now();
    for (auto _ : State) {
      Want += CommandsPerBlock;
      Peer.SendString(Block);
      const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (Receiver.Calls.load(std::memory_order_relaxed) < Want) {
        if (std::chrono::steady_clock::now() > GiveUp) {
          State.SkipWithError("commands were lost");
          break;
        }
        std::this_thread::yield();
      }
    }
    const double Seconds = SecondsSince(Start);
    const int64_t Bytes = int64_t(State.iterations()) * int64_t(Block.size());
    State.SetItemsProcessed(Want);
    State.SetBytesProcessed(Bytes);
    // Shown beside the command figure: the raw loopback rate of the same
    // bytes in this run, and the share of it the command path reaches.
    const double Raw = RawBytesPerSecond.load();
    if (Raw > 0 && Seconds > 0) {
      State.counters["raw_bytes_per_second"] = benchmark::Counter(Raw);
      State.counters["share_of_raw"] = benchmark::Counter(double(Bytes) / Seconds / Raw);
    }
  }
  Port->Disconnect();
  delete Port;
  Terminal = nullptr;
}
BENCHMARK(BM_TCPCommandsIntoChannels)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Printed beside the same run's raw loopback rate and the command path's
// share of it (bytes per second with and without parsing).
// About a fifth of the 7.4 M/s measured when it was set.
LUMATRA_GOAL("tcp commands into channel values", "cmds/s", 1.5e6, true,
             benchgoals::CounterOf("BM_TCPCommandsIntoChannels/real_time", "items_per_second"),
             [](const benchgoals::Results& r) {
               return benchgoals::CounterText("raw loopback", "BM_TCPCommandsIntoChannels/real_time",
                                              "raw_bytes_per_second", "bytes/s")(r) +
                      benchgoals::CounterText("command path / raw", "BM_TCPCommandsIntoChannels/real_time",
                                              "share_of_raw", "")(r);
             });
