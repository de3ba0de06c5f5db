// Values received on channel 1 and passed on by a chain of three in/out
// forwarders (1 -> 2 -> 3 -> 4), each send queued for a connected port that
// takes every channel; the queue is drained and discarded as the transmit
// thread would hand it to a port that throws it away.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "core/uSettingLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "shell/uCmdArgs.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"

namespace {

constexpr int ValuesPerRun = 1000000;

bool EveryChannel(uint32_t) { return true; }

struct TWindowWithChain : TBenchWindow {
  std::vector<TLXInOut *> Chain;
  TWindowWithChain() {
    for (int I = 1; I <= 3; ++I) {
      auto *F = static_cast<TLXInOut *>(TLXInOut::ElemCreate());
      F->SetSource("#" + std::to_string(I));
      F->SetOutSource("#" + std::to_string(I + 1));
      Chain.push_back(F);
    }
    CompileAndInit();
    Terminal->Hooks.HasPortFor = &EveryChannel;
    Terminal->SetConnected(true);
  }
  ~TWindowWithChain() {
    Terminal->SetConnected(false);
    Terminal->Hooks.HasPortFor = nullptr;
  }
};

void BM_ForwardChain(benchmark::State &state) {
  TWindowWithChain W;
  std::string Text;
  int32_t Channel = 0;
  bool OK = false;
  int64_t Sent = 0;
  std::vector<std::string> Commands;
  for (int I = 0; I < 1000; ++I) Commands.push_back("#1F" + std::to_string(I) + ",5;");
  for (auto _ : state) {
    for (int I = 0; I < ValuesPerRun; ++I) {
      Terminal->ProcessCommand(Commands[size_t(I % 1000)], nullptr, true);
      // As the transmit thread takes them: swap halves, then read.
      Terminal->TransmitBuffer.Swap(OK);
      while (Terminal->TransmitBuffer.Get(Text, Channel, OK)) ++Sent;
    }
  }
  if (Sent != int64_t(state.iterations()) * ValuesPerRun * 3) state.SkipWithError("a forwarding was lost");
  state.SetItemsProcessed(int64_t(state.iterations()) * ValuesPerRun);
}
BENCHMARK(BM_ForwardChain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

LUMATRA_GOAL("values through a chain of three forwarders (1->2->3->4)", "values/s", 200000, true,
             benchgoals::CounterOf("BM_ForwardChain/iterations:3", "items_per_second"));
