#include <QCoreApplication>

#include "BenchGoals.h"
#include "instruments/kinds/bargraph/uBargraph.h"

// One repaint of a large bargraph: 400 x 800, 100 steps, the halo around
// both regions, which reads single pixels back from the bitmap.
static void BM_BargraphRepaint(benchmark::State& state) {
  TBargraph Bar(nullptr);
  Bar.resize(400, 800);
  Bar.IsVert = true;
  Bar.ClearanceX = Bar.ClearanceY = 5;
  Bar.StepClearance = 2;
  Bar.StepQty = 100;
  Bar.EffectA = Bar.EffectB = true;
  Bar.ScaleBckGndColor = 0x707070;
  Bar.LightColor = 0x0080FF;
  Bar.DarkColor = 0xE9E9E9;
  double P = 0;
  for (auto _ : state) {
    // A new position each time: half of the steps change their colour.
    P = P >= 1.0 ? 0.0 : P + 0.01;
    Bar.SetPosition(P);
    benchmark::DoNotOptimize(Bar.Render().constBits());
  }
}
BENCHMARK(BM_BargraphRepaint)->Unit(benchmark::kMillisecond);

LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 100 steps and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaint"));

// The same bargraph with two thousand million steps: touching (gap 0, each
// step far thinner than a pixel) or overlapping so that they stand on one
// another (gap -1). The cost follows the pixels, not the count.
static void BM_BargraphRepaintHugeCount(benchmark::State& state) {
  TBargraph Bar(nullptr);
  Bar.resize(400, 800);
  Bar.IsVert = true;
  Bar.ClearanceX = Bar.ClearanceY = 5;
  Bar.StepClearance = int32_t(state.range(0));
  Bar.StepQty = 2000000000;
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
BENCHMARK(BM_BargraphRepaintHugeCount)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond);

LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2e9 touching steps and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintHugeCount/0"));
LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2e9 steps on one another and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintHugeCount/-1"));
