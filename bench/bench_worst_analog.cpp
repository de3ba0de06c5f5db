// The worst a project file can ask of the analog display, the clock, the
// switch bar and the bitmap slider: the largest size with every numeric key
// at the end of its range, opened in the real main window and then painted
// whole, off-screen, into one picture of the instrument's size. The paint
// follows the pixels, not the keys; and what an instrument keeps once it
// has painted is a band, not a picture of its size.
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <memory>
#include <string>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uFileHandling.h"
#include "shell/uSheet.h"

namespace {

const char* const Analog =
    "LXANALOGDISP\nmode inOut\nscaleLabeling true\nsize x=9000 y=9000\nspacing 2147483647\n"
    "subspacing 2147483647\nthickness 2147483647\nsubThickness 2147483647\nminScale -2147483648\n"
    "maxScale 2147483647\nslideSpacing 2147483647\ndecimal 2147483647\n";
const char* const AnalogPlain = "LXANALOGDISP\nmode inOut\nscaleLabeling true\nsize x=9000 y=9000\n";
const char* const Clock = "LXCLOCK\nsize x=9000 y=9000\ninterval 2147483647\n";
const char* const SwitchBar = "LXSWITCH\nsize x=9000 y=9000\nswitchQty 1\ninitVal 2147483647\n";
const char* const BmpSlider =
    "LXBmpSlider\nendOffset1 2147483647\nendOffset2 -2147483648\naxialOffset 2147483647\n"
    "slideSteps 2147483647\nminScale -2147483648\nmaxScale 2147483647\ndecimal 2147483647\n";

// The one instrument of the project Section, opened as the open command
// does it; null when it did not load.
TLXElement* Open(TBenchWindow& W, const char* Section) {
  const QString Name = W.Dir.path() + QStringLiteral("/worst.visu");
  const std::string Text = std::string("LXGENERAL\nversion \"V1.8\"\nLXSHEET\nname \"Blatt 1\"\n") + Section;
  QFile F(Name);
  if (!F.open(QIODevice::WriteOnly) || F.write(Text.data(), qint64(Text.size())) != qint64(Text.size())) return nullptr;
  F.close();
  if (!FileHandling->OpenFile(Name.toStdString())) return nullptr;
  QCoreApplication::processEvents();
  for (TSheet* S : SheetList)
    for (TLXElement* E : S->ElementList)
      if (!E->IsNested) return E;
  return nullptr;
}

// kept_MB: what the open and the paints added to the heap, less the one
// picture of the instrument's size that the Edit page may hold (its
// snapshot), less the picture painted into.
void BM_WorstPaint(benchmark::State& state, const char* Section) {
  TBenchWindow W;
  malloc_trim(0);
  const size_t Before = benchgoals::HeapInUse();
  TLXElement* E = Open(W, Section);
  if (!E) {
    state.SkipWithError("not loaded");
    return;
  }
  const double Picture = double(E->width()) * E->height() * 4;
  QImage Into(E->size(), QImage::Format_RGB32);
  for (auto _ : state) E->render(&Into);
  state.counters["kept_MB"] = (double(benchgoals::HeapInUse()) - double(Before) - 2 * Picture) / (1 << 20);
  state.counters["pixels"] = double(E->width()) * E->height();
}
BENCHMARK_CAPTURE(BM_WorstPaint, analog, Analog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WorstPaint, analog_plain, AnalogPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WorstPaint, clock, Clock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WorstPaint, switchbar, SwitchBar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WorstPaint, bmpslider, BmpSlider)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

LUMATRA_GOAL("analog display 9000 x 9000, every key at its end: one whole paint", "ms", 3000, false,
             benchgoals::MillisecondsOf("BM_WorstPaint/analog/iterations:3"),
             benchgoals::CounterText("kept", "BM_WorstPaint/analog/iterations:3", "kept_MB", "MB"));
LUMATRA_GOAL("analog display 9000 x 9000: every key at its end over the default keys, one whole paint", "x", 2.5, false,
             benchgoals::TimeRatio("BM_WorstPaint/analog/iterations:3", "BM_WorstPaint/analog_plain/iterations:3"));
LUMATRA_GOAL("analog display 9000 x 9000, every key at its end: kept after painting", "MB", 16, false,
             benchgoals::CounterOf("BM_WorstPaint/analog/iterations:3", "kept_MB"));
LUMATRA_GOAL("clock 9000 x 9000, every key at its end: one whole paint", "ms", 3000, false,
             benchgoals::MillisecondsOf("BM_WorstPaint/clock/iterations:3"));
LUMATRA_GOAL("switch bar 9000 x 9000, one switch: one whole paint", "ms", 3000, false,
             benchgoals::MillisecondsOf("BM_WorstPaint/switchbar/iterations:3"));
LUMATRA_GOAL("switch bar 9000 x 9000, one switch: kept after painting", "MB", 16, false,
             benchgoals::CounterOf("BM_WorstPaint/switchbar/iterations:3", "kept_MB"));
LUMATRA_GOAL("bitmap slider, every key at its end: one whole paint", "ms", 5, false,
             benchgoals::MillisecondsOf("BM_WorstPaint/bmpslider/iterations:20"));
