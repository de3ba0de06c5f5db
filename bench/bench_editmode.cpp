// Entering the Edit page: every sheet's overlay shown and a fresh snapshot
// taken of every instrument, in the real main window on the offscreen
// platform. What the user waits for after clicking the Edit tab; with many
// instruments, and with one of the largest size.
#include <QCoreApplication>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "editing/uEditMode.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "widgets/uTabBar.h"

namespace {

constexpr int InstrumentCount = 200;

// From the Run page to the Edit page, until the window has painted.
void TimeEnterEdit(benchmark::State& state) {
  QCoreApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    TabBar->SelectTab(TSheetSelect::PageRun);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    TabBar->SelectTab(TSheetSelect::PageEdit);
    QCoreApplication::processEvents();
  }
}

void BM_EnterEditMode(benchmark::State& state) {
  TBenchWindow W;
  for (int I = 0; I < InstrumentCount; ++I) {
    TLXElement* E = I % 2 ? TLXLED::ElemCreate() : TLXNumericDisp::ElemCreate();
    E->move((I % 10) * 100, (I / 10) * 45);
  }
  TimeEnterEdit(state);
  if (!EditMode.Active || ActiveSheet->EditPanel->EditComponentsList.size() != size_t(InstrumentCount))
    state.SkipWithError("not in edit mode with every snapshot");
}
BENCHMARK(BM_EnterEditMode)->Unit(benchmark::kMillisecond)->Iterations(20);

// One string send of the largest size: one snapshot of its size.
void BM_EnterEditLargest(benchmark::State& state) {
  TBenchWindow W;
  TLXElement* E = TLXStringSend::ElemCreate();
  E->resize(MaxElementExtent, MaxElementExtent);
  TimeEnterEdit(state);
  auto* Comp = qobject_cast<TEditComp*>(E->EditComp.data());
  if (!Comp || !Comp->HasPicture()) state.SkipWithError("no snapshot taken");
}
BENCHMARK(BM_EnterEditLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

LUMATRA_GOAL("edit_enter: EnterEditMode on a sheet of 200 instruments", "ms", 300, false,
             benchgoals::MillisecondsOf("BM_EnterEditMode/iterations:20"));
LUMATRA_GOAL("edit_enter: EnterEditMode with a 9000 x 9000 string send", "ms", 15000, false,
             benchgoals::MillisecondsOf("BM_EnterEditLargest/iterations:3"));
