// The chart kinds at the worst values their keys take: loaded from a
// section in the started main window, a display pass, laid out and painted
// into an offscreen raster; and what a 9000 x 9000 chart holds after its
// first paint, against one picture of its size.
#include <QImage>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "core/uFileLoader.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/kinds/xychart/uLXXYChart.h"
#include "shell/uSheet.h"

namespace {

// Ten curves of the widest line, seven axes of 1000 intervals (the most
// that still draw every mark) with their titles: every mark and stroke the
// keys can ask for.
std::vector<std::string> WorstLines(int Width, int Height) {
  std::vector<std::string> L = {"size x=" + std::to_string(Width) + " y=" + std::to_string(Height),
                                "curveQty 10",
                                "axisQty 6",
                                "spacingX 1000",
                                "xAxisTitle \"t\"",
                                "showXAchsLabel true"};
  for (int N = 1; N <= 10; ++N) L.push_back("curve" + std::to_string(N) + "Strength 2147483647");
  for (int N = 1; N <= 6; ++N) {
    const std::string A = "axis" + std::to_string(N);
    L.push_back(A + "YSpacing 1000");
    L.push_back(A + "Titel \"y\"");
    L.push_back(A + "ShowLabel true");
    L.push_back(A + "Left " + (N % 2 ? "true" : "false"));
    L.push_back("curve" + std::to_string(N) + "axis " + std::to_string(N));
  }
  return L;
}

template <class T>
T* Load(const std::string& Section, const std::vector<std::string>& Lines) {
  std::string Text = Section + "\n";
  for (const std::string& Line : Lines) Text += Line + "\n";
  TFileLoad::SetLines(Text);
  TFileLoad::LoadLines();
  for (TLXElement* E : ActiveSheet->ElementList)
    if (auto* C = dynamic_cast<T*>(E)) return C;
  return nullptr;
}

constexpr int Points = 100000;

// The running benchmark's state, to keep the filling of curves out of its time.
benchmark::State* Timed = nullptr;
template <class F>
void Untimed(F Work) {
  if (Timed) Timed->PauseTiming();
  Work();
  if (Timed) Timed->ResumeTiming();
}

// A time chart whose span is the smallest double (its display pass once
// counted the spans one by one, for ever), sampled for 20 s with a display
// pass at the end.
TLXTimeChart* TimeChartOfTinySpan(int Width, int Height) {
  std::vector<std::string> L = WorstLines(Width, Height);
  L.push_back("scaleTMax 5E-324");
  auto* C = Load<TLXTimeChart>("LXTIMECHART", L);
  if (!C) return nullptr;
  for (int N = 1; N <= 10; ++N) {
    IndexedPropertyIndex = uint32_t(N);
    C->SetCurveSource(std::to_string(N));
  }
  for (int I = 1; I <= 100; ++I) C->TimerTick(I * 200);
  C->UpdateDisplay();
  return C;
}

// A time chart whose window holds all its points: ten curves of 100,000
// (as many as it keeps) at the shortest period, then a display pass.
TLXTimeChart* TimeChartAtWorst(int Width, int Height) {
  std::vector<std::string> L = WorstLines(Width, Height);
  L.push_back("dutycycle 0.01");
  L.push_back("scaleTMax 1000");
  auto* C = Load<TLXTimeChart>("LXTIMECHART", L);
  if (!C) return nullptr;
  // What hours of sampling leave; not timed.
  Untimed([C] {
    for (int N = 0; N < 10; ++N)
      for (int I = 0; I < Points; ++I) C->Series[size_t(N)]->Add(I * 0.01, 5 + 4 * std::sin(I * 0.0003 + N));
  });
  // The next sample, at the window's end.
  C->TimerTick(int64_t(Points) * 10);
  C->UpdateDisplay();
  return C;
}

// An XY chart whose X range is 1E-310 wide, ten curves of 100,000 points
// across it.
TLXXYChart* XYChartAtWorst(int Width, int Height) {
  std::vector<std::string> L = WorstLines(Width, Height);
  L.push_back("scaleXMax 1E-310");
  auto* C = Load<TLXXYChart>("LXXYCHART", L);
  if (!C) return nullptr;
  Untimed([C] {
    for (int N = 0; N < 10; ++N)
      for (int I = 0; I < Points; ++I) C->Series[size_t(N)]->Add(1e-310 * I / Points, 5 + 4 * std::sin(I * 0.0003 + N));
  });
  return C;
}

template <class Make>
void LoadedAndPainted(benchmark::State& state, Make MakeChart) {
  TBenchWindow W;
  QImage Raster(900, 500, QImage::Format_ARGB32_Premultiplied);
  Timed = &state;
  for (auto _ : state) {
    TLXElement* C = MakeChart(900, 500);
    if (!C) {
      state.SkipWithError("chart not loaded");
      return;
    }
    C->render(&Raster);
    benchmark::DoNotOptimize(Raster.constBits());
    state.PauseTiming();
    C->Free();
    state.ResumeTiming();
  }
  Timed = nullptr;
}

void BM_TimeChartTinySpan(benchmark::State& state) { LoadedAndPainted(state, TimeChartOfTinySpan); }
BENCHMARK(BM_TimeChartTinySpan)->Unit(benchmark::kMillisecond);

void BM_TimeChartWorstKeys(benchmark::State& state) { LoadedAndPainted(state, TimeChartAtWorst); }
BENCHMARK(BM_TimeChartWorstKeys)->Unit(benchmark::kMillisecond);

void BM_XYChartWorstKeys(benchmark::State& state) { LoadedAndPainted(state, XYChartAtWorst); }
BENCHMARK(BM_XYChartWorstKeys)->Unit(benchmark::kMillisecond);

// The heap the chart holds after its first paint at 9000 x 9000 (beyond
// what it held before), in pictures of its size. The raster it is painted
// into is made first and not counted.
template <class Make>
void HeldAt9000(benchmark::State& state, Make MakeChart) {
  constexpr int Side = 9000;
  TBenchWindow W;
  QImage Raster(Side, Side, QImage::Format_ARGB32_Premultiplied);
  Raster.fill(0);
  double Pictures = 0;
  for (auto _ : state) {
    TLXElement* C = MakeChart(Side, Side);
    if (!C) {
      state.SkipWithError("chart not loaded");
      return;
    }
    const size_t Before = benchgoals::HeapInUse();
    C->render(&Raster);
    Pictures = (double(benchgoals::HeapInUse()) - double(Before)) / (double(Side) * Side * 4);
    C->Free();
  }
  state.counters["held_pictures"] = Pictures;
}

void BM_TimeChartHeldAt9000(benchmark::State& state) { HeldAt9000(state, TimeChartAtWorst); }
BENCHMARK(BM_TimeChartHeldAt9000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_XYChartHeldAt9000(benchmark::State& state) { HeldAt9000(state, XYChartAtWorst); }
BENCHMARK(BM_XYChartHeldAt9000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

LUMATRA_GOAL("time chart of span 5E-324, 10 curves sampled 20 s: loaded, passed and painted at 900 x 500", "ms", 50,
             false, benchgoals::MillisecondsOf("BM_TimeChartTinySpan"));
LUMATRA_GOAL(
    "time chart at its keys' worst (10 x 100000 points of width 50 in the window, 7 x 1000 marks): loaded, "
    "passed and painted at 900 x 500",
    "ms", 200, false, benchgoals::MillisecondsOf("BM_TimeChartWorstKeys"));
LUMATRA_GOAL(
    "XY chart at its keys' worst (X range 1E-310, 10 x 100000 points of width 50, 7 x 1000 marks): loaded "
    "and painted at 900 x 500",
    "ms", 200, false, benchgoals::MillisecondsOf("BM_XYChartWorstKeys"));
LUMATRA_GOAL("time chart at its keys' worst, 9000 x 9000: held after the first paint", "pictures", 1, false,
             benchgoals::CounterOf("BM_TimeChartHeldAt9000/iterations:1", "held_pictures"));
LUMATRA_GOAL("XY chart at its keys' worst, 9000 x 9000: held after the first paint", "pictures", 1, false,
             benchgoals::CounterOf("BM_XYChartHeldAt9000/iterations:1", "held_pictures"));
