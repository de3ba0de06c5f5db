// Commands from a device on a serial line into stored channel values: the far
// side of a pseudo-terminal writes ten-byte commands, the serial port's
// receive thread frames them and the channel store stores them and calls the
// channel's receiver (a plain counter standing in for an instrument).
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BenchGoals.h"
#include "core/uTerminal.h"
#include "ports/uComPort.h"

namespace {

// Ten bytes, as a typical device command.
constexpr char Command[] = "#5F123,45;";
constexpr int CommandBytes = sizeof(Command) - 1;
static_assert(CommandBytes == 10);
constexpr int LineBaud = 921600;
// Start, 8 data bits, stop: ten bits per byte on the line.
constexpr double LineCommandsPerSecond = LineBaud / 10.0 / CommandBytes;

std::atomic<int64_t> Received{0};

void CountReceived(TLXElement*) { Received.fetch_add(1, std::memory_order_relaxed); }

// Gives up after 30 s, should the port stop reading.
bool WriteAll(int Fd, const std::string& Bytes) {
  const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  size_t Done = 0;
  while (Done < Bytes.size()) {
    const ssize_t N = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (N > 0) {
      Done += size_t(N);
    } else if (N < 0 && errno != EINTR && errno != EAGAIN) {
      return false;
    } else if (std::chrono::steady_clock::now() > GiveUp) {
      return false;
    }
  }
  return true;
}

void BM_SerialCommandsIntoChannels(benchmark::State& state) {
  int Master = -1, Slave = -1;
  char Name[256] = {};
  if (openpty(&Master, &Slave, Name, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  termios Tio{};
  tcgetattr(Master, &Tio);
  cfmakeraw(&Tio);
  tcsetattr(Master, TCSANOW, &Tio);

  auto Store = std::make_unique<TTerminal>();
  Terminal = Store.get();
  Store->Hooks.Calculate = CountReceived;
  int Receiver = 0;
  Store->AddReceiver(5, reinterpret_cast<TLXElement*>(&Receiver));

  TComPort* Port = TComPort::NewPort();
  Port->PortName = Name;
  Port->Baudrate = LineBaud;
  Port->Connect();
  if (!Port->Connected.load()) {
    state.SkipWithError("the port did not open");
  } else {
    Port->StartReceive();
    const int Batch = int(state.range(0));
    std::string Block;
    for (int I = 0; I < Batch; ++I) Block += Command;
    for (auto _ : state) {
      const int64_t Want = Received.load() + Batch;
      if (!WriteAll(Master, Block)) {
        state.SkipWithError("write failed");
        break;
      }
      const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (Received.load(std::memory_order_relaxed) < Want) {
        if (std::chrono::steady_clock::now() > GiveUp) break;
        std::this_thread::yield();
      }
      if (Received.load() < Want) {
        state.SkipWithError("commands were lost");
        break;
      }
    }
    state.SetItemsProcessed(state.iterations() * Batch);
    state.counters["line_cmds_per_s"] = LineCommandsPerSecond;
  }
  TLXPort::FreeAll();
  Store.reset();
  Terminal = nullptr;
  close(Master);
  close(Slave);
}
BENCHMARK(BM_SerialCommandsIntoChannels)->Arg(1000)->UseRealTime();

}  // namespace

// A pseudo-terminal passes bytes as fast as they are written, whatever baud
// rate the port sets, so this measures the receive path, not a line. The
// goal is about a fifth of the 1.15 M/s measured when it was set; beside it,
// what a real line at the port's rate could carry.
LUMATRA_GOAL("serial pty commands into channels", "commands/s", 2.3e5, true,
             benchgoals::CounterOf("BM_SerialCommandsIntoChannels/1000/real_time", "items_per_second"),
             benchgoals::CounterText("a 921600-baud line carries", "BM_SerialCommandsIntoChannels/1000/real_time",
                                     "line_cmds_per_s", "commands/s"));
