#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <vector>

#include "BenchGoals.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"

// One display pass of the 400-ms tick over 100 analog displays whose values
// all changed: each moves its needle and writes its value label, then the
// window repaints them off-screen.
static void BM_AnalogDisplayPass(benchmark::State& state) {
  QWidget Host;
  Host.resize(2000, 800);
  std::vector<TLXAnalogDisp*> Displays;
  for (int I = 0; I < 100; ++I) {
    auto* A = new TLXAnalogDisp(&Host);
    A->setGeometry(0, 0, 200, 40);
    // The value labels take their rows above the scale, which keeps its size.
    A->SetMode(TAnalogDisp::mdInOut);
    A->SetShowNumeric(true);
    A->move((I % 10) * A->width(), (I / 10) * A->height());
    Displays.push_back(A);
  }
  DisplayList.assign(Displays.begin(), Displays.end());
  Host.show();
  for (int I = 0; I < 1000 && !(Host.windowHandle() && Host.windowHandle()->isExposed()); ++I)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  Host.repaint();
  const int Before = Displays[0]->Scale->PaintsDone;
  double V = 0;
  for (auto _ : state) {
    V = V >= 99 ? 0 : V + 1;
    for (size_t I = 0; I < Displays.size(); ++I) Displays[I]->SetValue(V + double(I) * 0.01);
    TLXElement::RefreshDisplays();
    Host.repaint();
  }
  // Every pass really painted every scale.
  if (Displays[0]->Scale->PaintsDone - Before < int(state.iterations()))
    state.SkipWithError("the scales were not painted");
  DisplayList.clear();
}
BENCHMARK(BM_AnalogDisplayPass)->Unit(benchmark::kMillisecond);

LUMATRA_GOAL("display pass over 100 changed analog displays, repainted", "ms", 20, false,
             benchgoals::MillisecondsOf("BM_AnalogDisplayPass"));
