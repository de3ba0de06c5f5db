#include <QCoreApplication>

#include "BenchGoals.h"
#include "instruments/kinds/bargraph/uBargraph.h"

namespace {

// Repaints of a large bargraph, 400 x 800, with the halo around both
// regions, which reads single pixels back from the bitmap. Each time at a
// new position: half of the steps change their colour.
void Repaints(benchmark::State& state, int32_t Qty, int32_t Gap) {
  TBargraph Bar(nullptr);
  Bar.resize(400, 800);
  Bar.IsVert = true;
  Bar.ClearanceX = Bar.ClearanceY = 5;
  Bar.StepClearance = Gap;
  Bar.StepQty = Qty;
  Bar.EffectA = Bar.EffectB = true;
  Bar.ScaleBckGndColor = 0x707070;
  Bar.LightColor = 0x0080FF;
  Bar.DarkColor = 0xE9E9E9;
  double P = 0;
  for (auto _ : state) {
    P = P >= 1.0 ? 0.0 : P + 0.01;
    Bar.SetPosition(P);
    benchmark::DoNotOptimize(Bar.Render().constBits());
  }
}

}  // namespace

static void BM_BargraphRepaint(benchmark::State& state) { Repaints(state, 100, 2); }
BENCHMARK(BM_BargraphRepaint)->Unit(benchmark::kMillisecond);

// Two thousand million steps: touching (gap 0, each far thinner than a
// pixel) or overlapping so that they stand on one another (gap -1). The
// cost follows the pixels, not the count.
static void BM_BargraphRepaintHugeCount(benchmark::State& state) {
  Repaints(state, 2000000000, int32_t(state.range(0)));
}
BENCHMARK(BM_BargraphRepaintHugeCount)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond);

LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 100 steps and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaint"));
LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2e9 touching steps and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintHugeCount/0"));
LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2e9 steps on one another and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintHugeCount/-1"));
