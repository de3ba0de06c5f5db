#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "BenchGoals.h"
#include "FormulaBench.h"
#include "core/uTerminal.h"
#include "ports/uBlockSocket.h"
#include "ports/uTCPServerPort.h"

// Commands from a loopback TCP peer into stored channel values, beside the
// same commands handed straight to ProcessCommand and the raw loopback
// throughput of the same bytes without any parsing. One formula receiver
// evaluates every command on both paths.

namespace {

constexpr int CommandsPerBlock = 100000;

// "#5F<n>,<m>;" commands of mixed lengths, as a device streaming one channel.
const std::string& CommandBlock() {
  static const std::string Block = [] {
    std::string B;
    for (int I = 0; I < CommandsPerBlock; ++I)
      B += "#5F" + std::to_string(I % 100000) + "," + std::to_string(I % 7) + ";";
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

// The one receiver of channel 5: a formula on channels 5 and 6, as an
// instrument has it. It counts what it was handed and wakes the waiting
// thread once a block's last command arrived; the waiting thread sleeps
// meanwhile, so it takes no turns on the receiving core.
struct TFormulaReceiver {
  BenchFormula Formula{"(#5+#6)*0.5"};
  volatile double Last = 0;
  int64_t Count = 0;
  alignas(64) std::atomic<int64_t> Target{-1};
  std::mutex Lock;
  std::condition_variable Woken;
  bool Reached = false;
  // The core that handled the last command of a block; -1 before.
  std::atomic<int> Core{-1};

  static TFormulaReceiver* Active;
  static void Calculate(TLXElement*) {
    TFormulaReceiver& R = *Active;
    R.Last = R.Formula.Evaluate();
    if (++R.Count != R.Target.load(std::memory_order_relaxed)) return;
    R.Core.store(sched_getcpu(), std::memory_order_relaxed);
    std::lock_guard<std::mutex> Guard(R.Lock);
    R.Reached = true;
    R.Woken.notify_one();
  }

  // Wired into a fresh store, channels read straight from it.
  explicit TFormulaReceiver(TTerminal& Store) {
    Active = this;
    TInterpreter::UseChannelSlots(&Store.Kanal[0].Value, sizeof(TKanal));
    Store.Hooks.Calculate = Calculate;
    Store.AddReceiver(5, reinterpret_cast<TLXElement*>(this));
  }
  // The store drops its channel slots as it goes.
  ~TFormulaReceiver() { Active = nullptr; }

  // Until the receiver has been handed Total commands in all; false when
  // they did not all come within 30 s.
  void Expect(int64_t Total) {
    std::lock_guard<std::mutex> Guard(Lock);
    Reached = false;
    Target.store(Total);
  }
  bool AwaitExpected() {
    std::unique_lock<std::mutex> Guard(Lock);
    return Woken.wait_for(Guard, std::chrono::seconds(30), [this] { return Reached; });
  }
};
TFormulaReceiver* TFormulaReceiver::Active = nullptr;

// Keeps the calling thread on one core while it lives (on any, when Core is
// negative or the system refuses), and on its former cores afterwards.
class TOnCore {
 public:
  explicit TOnCore(int Core) {
    if (Core < 0 || pthread_getaffinity_np(pthread_self(), sizeof Former, &Former) != 0) return;
    cpu_set_t One;
    CPU_ZERO(&One);
    CPU_SET(Core, &One);
    Pinned = pthread_setaffinity_np(pthread_self(), sizeof One, &One) == 0;
  }
  ~TOnCore() {
    if (Pinned) pthread_setaffinity_np(pthread_self(), sizeof Former, &Former);
  }
  TOnCore(const TOnCore&) = delete;
  TOnCore& operator=(const TOnCore&) = delete;

 private:
  cpu_set_t Former;
  bool Pinned = false;
};

// Each iteration is one round: the block from the TCP peer and the same
// block handed command by command to ProcessCommand, the order alternating.
// The counter "ratio" is the median of the rounds' rate ratios (TCP over
// ProcessCommand), so that a loaded machine slows both sides alike; the
// direct side runs on the core the receiving thread last used.
void BM_TCPCommandsIntoChannels(benchmark::State& State) {
  auto Store = std::make_unique<TTerminal>();
  Terminal = Store.get();
  TFormulaReceiver Receiver(*Store);
  auto* Port = TTCPServer::NewPort();
  Port->LocalIP = "127.0.0.1";
  Port->LocalPort = std::string(1, '0');  // any free port
  Port->Connect();
  Port->StartReceive();
  TTCPBlockSocket Peer;
  if (!Receiver.Formula.Valid) {
    State.SkipWithError("formula did not compile");
  } else if (!Port->Connected.load() || !Peer.Connect("127.0.0.1", std::to_string(Port->ListenAddress().Port))) {
    State.SkipWithError("no loopback connection");
  } else {
    const auto Accepted = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Port->ClientCount() == 0 && std::chrono::steady_clock::now() < Accepted) std::this_thread::yield();
    if (Port->ClientCount() == 0) State.SkipWithError("the peer was not accepted");
    const std::string& Block = CommandBlock();
    std::vector<std::string_view> Commands;
    for (size_t From = 0; From < Block.size();) {
      const size_t End = Block.find(';', From) + 1;
      Commands.push_back(std::string_view(Block).substr(From, End - From));
      From = End;
    }
    int64_t Want = 0;
    bool Lost = false;
    auto TimeTcp = [&] {
      const auto Start = std::chrono::steady_clock::now();
      Want += CommandsPerBlock;
      Receiver.Expect(Want);
      Peer.SendString(Block);
      Lost = Lost || !Receiver.AwaitExpected();
      return SecondsSince(Start);
    };
    // On the core the receiving thread used: the cores of a virtual machine
    // may differ in speed for a whole run, and this compares the work.
    auto TimeDirect = [&] {
      const TOnCore Beside(Receiver.Core.load(std::memory_order_relaxed));
      const auto Start = std::chrono::steady_clock::now();
      for (const std::string_view Command : Commands) Store->ProcessCommand(Command, nullptr, true);
      Want += CommandsPerBlock;
      return SecondsSince(Start);
    };
    std::vector<double> Ratios, TcpRates, DirectRates;
    double TcpSeconds = 0;
    for (auto _ : State) {
      const auto [Tcp, Direct] = benchgoals::TimeInTurns(Ratios.size(), TimeTcp, TimeDirect);
      if (Lost) {
        State.SkipWithError("commands were lost");
        break;
      }
      TcpSeconds += Tcp;
      Ratios.push_back(Direct / Tcp);
      TcpRates.push_back(CommandsPerBlock / Tcp);
      DirectRates.push_back(CommandsPerBlock / Direct);
    }
    State.SetItemsProcessed(int64_t(Ratios.size()) * CommandsPerBlock);
    if (Receiver.Count != Want) State.SkipWithError("commands were lost");
    // A calibration run has a round or two; the measured run has dozens.
    if (Ratios.size() >= 9) {
      State.counters["ratio"] = benchgoals::Median(Ratios);
      State.counters["rounds"] = double(Ratios.size());
      State.counters["tcp_per_second"] = benchgoals::Median(TcpRates);
      State.counters["direct_per_second"] = benchgoals::Median(DirectRates);
      // The raw loopback rate of the same bytes in this run, and the share
      // of it the command path reaches.
      const double Raw = RawBytesPerSecond.load();
      if (Raw > 0 && TcpSeconds > 0) {
        State.counters["raw_bytes_per_second"] = Raw;
        State.counters["share_of_raw"] = double(Ratios.size()) * double(Block.size()) / TcpSeconds / Raw;
      }
    }
  }
  Port->Disconnect();
  delete Port;
  Terminal = nullptr;
}
BENCHMARK(BM_TCPCommandsIntoChannels)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The receive path against parsing alone: the same commands and receiver
// handed to ProcessCommand directly, in turns with the TCP peer. Printed
// beside: both rates (medians of the rounds), the raw loopback rate of the
// same bytes and the command path's share of it.
LUMATRA_GOAL("tcp commands into channel values vs ProcessCommand", "x its rate", 0.5, true,
             benchgoals::CounterOf("BM_TCPCommandsIntoChannels/real_time", "ratio"), [](const benchgoals::Results& r) {
               const std::string Bench = "BM_TCPCommandsIntoChannels/real_time";
               return benchgoals::CounterText("tcp", Bench, "tcp_per_second", "cmds/s")(r) +
                      benchgoals::CounterText("ProcessCommand", Bench, "direct_per_second", "cmds/s")(r) +
                      benchgoals::CounterText("raw loopback", Bench, "raw_bytes_per_second", "bytes/s")(r) +
                      benchgoals::CounterText("command path / raw", Bench, "share_of_raw", "")(r);
             });
