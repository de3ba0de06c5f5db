// The 400-ms pass of the channel store over many display instruments, all
// pending, in the real main window on the offscreen platform: each numeric
// display formats its number, each LED chooses its colour, and the window
// paints what changed.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "core/uSettingLoader.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "shell/uCmdArgs.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"

namespace {

constexpr int DisplaysPerKind = 500;

struct TWindowWithDisplays : TBenchWindow {
  std::vector<TLXElement*> Elements;
  TWindowWithDisplays() {
    for (int I = 0; I < DisplaysPerKind; ++I) {
      auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
      D->move((I % 10) * 100, (I / 10) * 20);
      auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
      L->move((I % 20) * 50, 1000 + (I / 20) * 50);
      L->SetColorQty(10);
      Elements.push_back(D);
      Elements.push_back(L);
    }
    TLXElement::BuildDisplayList();
    QCoreApplication::processEvents();
  }
};

void BM_RefreshDisplays(benchmark::State& state) {
  TWindowWithDisplays W;
  double V = 0.123456;
  for (auto _ : state) {
    // What the delivering threads leave behind: every display pending.
    V += 1.0001;
    if (V > 11) V = 0.123456;
    for (TLXElement* E : W.Elements) E->SetValue(V);
    TLXElement::RefreshDisplays();
    QCoreApplication::processEvents();
  }
  for (TLXElement* E : W.Elements)
    if (E->DisplayPending.load()) state.SkipWithError("a display was left pending");
}
BENCHMARK(BM_RefreshDisplays)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

LUMATRA_GOAL("400-ms pass over 500 numeric displays and 500 LEDs, all pending", "ms", 30, false,
             benchgoals::MillisecondsOf("BM_RefreshDisplays/iterations:50"));
