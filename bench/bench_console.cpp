// One display pass of a console that already holds its 200 lines: 100
// queued rows with line number and time stamp become lines, the oldest
// lines go, in the real main window on the offscreen platform.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "core/uSettingLoader.h"
#include "instruments/kinds/console/uLXConsole.h"
#include "shell/uCmdArgs.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"

namespace {

constexpr int RowsPerPass = 100;

struct TWindowWithConsole : TBenchWindow {
  TLXConsole* Console = nullptr;
  TWindowWithConsole() {
    Console = static_cast<TLXConsole*>(TLXConsole::ElemCreate());
    Console->DefValid = true;
    Console->SetOrdinal(true);
    Console->SetTimestamp(true);
    for (int I = 0; I < 2; ++I) Queue(I * RowsPerPass);
    QCoreApplication::processEvents();
  }
  void Queue(int From) {
    for (int I = 0; I < RowsPerPass; ++I) Console->SetValue((From + I) * 0.125);
    Console->UpdateDisplay();
  }
};

void BM_ConsolePass(benchmark::State& state) {
  TWindowWithConsole W;
  if (W.Console->MemoLines() != 200) state.SkipWithError("the console is not full");
  int From = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int I = 0; I < RowsPerPass; ++I) W.Console->SetValue((From + I) * 0.125);
    From += RowsPerPass;
    state.ResumeTiming();
    W.Console->UpdateDisplay();
    QCoreApplication::processEvents();
  }
  if (W.Console->MemoLines() != 200) state.SkipWithError("the console left its limit");
}
BENCHMARK(BM_ConsolePass)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

LUMATRA_GOAL("console display pass: 100 rows with number and time into a full 200-line console", "ms", 15, false,
             benchgoals::MillisecondsOf("BM_ConsolePass/iterations:50"));
