// Entering the Edit page: every sheet's overlay shown and a fresh snapshot
// taken of every instrument, in the real main window on the offscreen
// platform. What the user waits for after clicking the Edit tab.
#include <QCoreApplication>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "editing/uEditMode.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "widgets/uTabBar.h"

namespace {

constexpr int InstrumentCount = 200;

void BM_EnterEditMode(benchmark::State& state) {
  TBenchWindow W;
  for (int I = 0; I < InstrumentCount; ++I) {
    TLXElement* E = I % 2 ? TLXLED::ElemCreate() : TLXNumericDisp::ElemCreate();
    E->move((I % 10) * 100, (I / 10) * 45);
  }
  QCoreApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    TabBar->SelectTab(TSheetSelect::PageRun);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    TabBar->SelectTab(TSheetSelect::PageEdit);
    QCoreApplication::processEvents();
  }
  if (!EditMode.Active || ActiveSheet->EditPanel->EditComponentsList.size() != size_t(InstrumentCount))
    state.SkipWithError("not in edit mode with every snapshot");
}
BENCHMARK(BM_EnterEditMode)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

LUMATRA_GOAL("edit_enter: EnterEditMode on a sheet of 200 instruments", "ms", 300, false,
             benchgoals::MillisecondsOf("BM_EnterEditMode/iterations:20"));
