#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <malloc.h>

#include <algorithm>

#include "BenchGoals.h"
#include "instruments/kinds/bargraph/uBargraph.h"
#include "instruments/kinds/bargraph/uLXBargraph.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/multiled/uLXMultiLED.h"

namespace {

// Repaints of a large bargraph, 400 x 800, with the halo around both
// regions, which reads single pixels back from the bitmap, through its
// paint event. Each time at a new position: half of the steps change their
// colour.
void Repaints(benchmark::State& state, int32_t Qty, int32_t Gap, QSize Size = {400, 800}) {
  TBargraph Bar(nullptr);
  Bar.resize(Size);
  Bar.IsVert = true;
  Bar.ClearanceX = Bar.ClearanceY = 5;
  Bar.StepClearance = Gap;
  Bar.StepQty = Qty;
  Bar.EffectA = Bar.EffectB = true;
  Bar.ScaleBckGndColor = 0x707070;
  Bar.LightColor = 0x0080FF;
  Bar.DarkColor = 0xE9E9E9;
  // No more than a full screen of it.
  QImage Shown(std::min(Size.width(), 1920), std::min(Size.height(), 1080), QImage::Format_RGB32);
  double P = 0;
  for (auto _ : state) {
    P = P >= 1.0 ? 0.0 : P + 0.01;
    Bar.SetPosition(P);
    Bar.render(&Shown);
    benchmark::DoNotOptimize(Shown.constBits());
  }
}

// The largest instrument of a kind, 9000 x 9000, from its making to its
// close: made, laid out, painted where a full-screen window shows it
// (1920 x 1080) and deleted. Also the heap it holds once painted.
template <class Kind, class Fn>
void LargeInstrument(benchmark::State& state, Fn Setup) {
  QWidget Host;
  Host.resize(1920, 1080);
  QImage Screen(1920, 1080, QImage::Format_RGB32);
  Screen.fill(0);
  double Held = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t Before = benchgoals::HeapInUse();
    auto* K = new Kind(&Host);
    K->SetSizeX(9000);
    K->SetSizeY(9000);
    Setup(*K);
    K->render(&Screen, QPoint(), QRegion(0, 0, 1920, 1080));
    Held = double(benchgoals::HeapInUse()) - double(Before);
    delete K;
  }
  state.counters["held_bytes"] = Held;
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

// The extremes of the two step keys together: 2147483647 steps that many
// pixels apart, which leave the steps no room, and as many steps each
// 2147483647 pixels long and a pixel behind the one before.
static void BM_BargraphRepaintExtremeSteps(benchmark::State& state) {
  Repaints(state, int32_t(state.range(0)), int32_t(state.range(1)));
}
BENCHMARK(BM_BargraphRepaintExtremeSteps)
    ->Args({2147483647, 2147483647})
    ->Args({2147483647, -2147483648LL})
    ->Unit(benchmark::kMillisecond);

// The costliest steps found for the largest bar: 9000 steps 9000 pixels
// back along 9000 pixels, each but a few standing on the one before, with
// both halos, which take some twenty repeats to settle.
static void BM_BargraphRepaintTallStanding(benchmark::State& state) { Repaints(state, 9000, -9000, {300, 9000}); }
BENCHMARK(BM_BargraphRepaintTallStanding)->Unit(benchmark::kMillisecond);

static void BM_LargeBargraph(benchmark::State& state) {
  LargeInstrument<TLXBargraph>(state, [](TLXBargraph& B) {
    B.SetEffectB(true);
    B.SetShowMarks(true);
  });
}
BENCHMARK(BM_LargeBargraph)->Unit(benchmark::kMillisecond);

static void BM_LargeMultiLED(benchmark::State& state) {
  LargeInstrument<TLXMultiLED>(state, [](TLXMultiLED& M) {
    M.SetBits(32);
    M.SetShowValue(true);
    M.AsyncTrigger(0);
  });
}
BENCHMARK(BM_LargeMultiLED)->Unit(benchmark::kMillisecond);

static void BM_LargeLED(benchmark::State& state) {
  LargeInstrument<TLXLED>(state, [](TLXLED& L) {
    L.SetDenom("Level");
    L.SetShowDenom(true);
  });
}
BENCHMARK(BM_LargeLED)->Unit(benchmark::kMillisecond);

static void BM_LargeBlinkLED(benchmark::State& state) {
  LargeInstrument<TLXBlinkLED>(state, [](TLXBlinkLED& L) {
    L.SetDenom("Pulse");
    L.SetShowDenom(true);
  });
}
BENCHMARK(BM_LargeBlinkLED)->Unit(benchmark::kMillisecond);

LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 100 steps and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaint"));
LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2e9 touching steps and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintHugeCount/0"));
LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2e9 steps on one another and both halos", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintHugeCount/-1"));
LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2147483647 steps 2147483647 apart", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintExtremeSteps/2147483647/2147483647"));
LUMATRA_GOAL("repaint of a 400 x 800 bargraph with 2147483647 steps each 2^31 pixels long", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintExtremeSteps/2147483647/-2147483648"));
LUMATRA_GOAL("repaint of a 300 x 9000 bargraph with 9000 steps 9000 pixels back", "ms", 40, false,
             benchgoals::MillisecondsOf("BM_BargraphRepaintTallStanding"));
LUMATRA_GOAL("a 9000 x 9000 bargraph made, painted full-screen and closed", "ms", 50, false,
             benchgoals::MillisecondsOf("BM_LargeBargraph"));
LUMATRA_GOAL("heap a painted 9000 x 9000 bargraph holds", "MiB", 4, false,
             benchgoals::CounterOf("BM_LargeBargraph", "held_bytes", 1.0 / (1024 * 1024)));
LUMATRA_GOAL("a 9000 x 9000 multi-LED made, painted full-screen and closed", "ms", 50, false,
             benchgoals::MillisecondsOf("BM_LargeMultiLED"));
LUMATRA_GOAL("heap a painted 9000 x 9000 multi-LED holds", "MiB", 4, false,
             benchgoals::CounterOf("BM_LargeMultiLED", "held_bytes", 1.0 / (1024 * 1024)));
LUMATRA_GOAL("a 9000 x 9000 LED made, painted full-screen and closed", "ms", 50, false,
             benchgoals::MillisecondsOf("BM_LargeLED"));
LUMATRA_GOAL("a 9000 x 9000 blink LED made, painted full-screen and closed", "ms", 50, false,
             benchgoals::MillisecondsOf("BM_LargeBlinkLED"));
