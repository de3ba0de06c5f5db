// The XY chart in the started main window: a repaint of ten curves of a
// million points each with random X into an offscreen raster of 900 x 500,
// the memory the chart holds after its first paint, and the 400-ms pass
// that moves a full buffer of rows into the curves.
#include <QImage>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <random>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "core/uTerminal.h"
#include "instruments/kinds/xychart/uLXXYChart.h"

namespace {

constexpr int Points = 1000000;

struct TWindowWithXYChart : TBenchWindow {
  TLXXYChart* Chart = static_cast<TLXXYChart*>(TLXXYChart::ElemCreate());
  TWindowWithXYChart() {
    const int F = Chart->FrameWidth;
    Chart->resize(900 + 2 * F, 500 + 2 * F);
    Chart->SetCurveQty(TLXXYChart::MaxCurves);
  }
};

// Random X; each curve's Y a noisy band of its own, as a characteristic
// measured at random points.
void Fill(TLXXYChart* C) {
  std::mt19937 Gen(3);
  std::uniform_real_distribution<double> X(0, 20), Noise(-0.3, 0.3);
  for (int N = 0; N < TLXXYChart::MaxCurves; ++N) {
    TChartSeries* S = C->Series[size_t(N)];
    for (int I = 0; I < Points; ++I) {
      const double Xi = X(Gen);
      S->Add(Xi, 0.5 + N * 0.9 + 0.02 * Xi * Xi + Noise(Gen));
    }
  }
}

// The process's resident set in bytes.
size_t Resident() {
  size_t Size = 0, Pages = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%zu %zu", &Size, &Pages) != 2) Pages = 0;
    std::fclose(F);
  }
  return Pages * size_t(sysconf(_SC_PAGESIZE));
}

// What the chart holds after the first paint, per point: the stored points
// and all the paint keeps for the next one (the curve cache, the drawing
// threads' buffers). Counted as malloc's bytes in use over every arena, the
// worker threads' included, whether their pages were touched or not; the
// resident set beside it also counts what malloc keeps after a free. It
// runs first, before any other paint of this process has left buffers in
// the worker threads.
void BM_XYChartHeldBytes(benchmark::State& state) {
  double Heap = 0, Rss = 0;
  for (auto _ : state) {
    TWindowWithXYChart W;
    QImage Raster(W.Chart->Chart->size(), QImage::Format_ARGB32_Premultiplied);
    const double All = double(TLXXYChart::MaxCurves) * Points;
    const size_t HeapBefore = benchgoals::HeapInUse(), RssBefore = Resident();
    Fill(W.Chart);
    W.Chart->Chart->render(&Raster);
    Heap = (double(benchgoals::HeapInUse()) - double(HeapBefore)) / All;
    Rss = (double(Resident()) - double(RssBefore)) / All;
  }
  state.counters["held_bytes_per_point"] = Heap;
  state.counters["resident_bytes_per_point"] = Rss;
}
BENCHMARK(BM_XYChartHeldBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument: lines drawn (1, the default) or points only (0). A repaint of
// the unchanged chart (an expose, another instrument's update): the first
// paint, before the timing, draws the curves.
void BM_XYChartRepaint(benchmark::State& state) {
  TWindowWithXYChart W;
  Fill(W.Chart);
  W.Chart->SetLineVisible(state.range(0) != 0);
  QImage Raster(W.Chart->Chart->size(), QImage::Format_ARGB32_Premultiplied);
  W.Chart->Chart->render(&Raster);
  for (auto _ : state) {
    W.Chart->Chart->render(&Raster);
    benchmark::DoNotOptimize(Raster.constBits());
  }
}
BENCHMARK(BM_XYChartRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The first paint after the view changed (zoom or pan): every point drawn
// afresh. Argument as above. The CPU time is the whole process's, the
// drawing threads' included; two paints of each view make the figure.
void BM_XYChartRepaintNewView(benchmark::State& state) {
  TWindowWithXYChart W;
  Fill(W.Chart);
  W.Chart->SetLineVisible(state.range(0) != 0);
  QImage Raster(W.Chart->Chart->size(), QImage::Format_ARGB32_Premultiplied);
  bool Zoomed = false;
  for (auto _ : state) {
    if (Zoomed)
      W.Chart->Chart->ZoomFull();
    else
      W.Chart->Chart->SetViewExtent({0, 19, 0, 0.95});
    Zoomed = !Zoomed;
    W.Chart->Chart->render(&Raster);
    benchmark::DoNotOptimize(Raster.constBits());
  }
}
BENCHMARK(BM_XYChartRepaintNewView)
    ->Arg(1)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// For comparison: every paint draws every point afresh, the plain way.
void BM_XYChartRepaintPlain(benchmark::State& state) {
  TWindowWithXYChart W;
  Fill(W.Chart);
  W.Chart->Chart->SetReduction(false);
  QImage Raster(W.Chart->Chart->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    W.Chart->Chart->render(&Raster);
    benchmark::DoNotOptimize(Raster.constBits());
  }
}
BENCHMARK(BM_XYChartRepaintPlain)->Unit(benchmark::kMillisecond);

// The repaint after a 400-ms pass that added 999 points to every curve.
void BM_XYChartRepaintAfterPass(benchmark::State& state) {
  TWindowWithXYChart W;
  Fill(W.Chart);
  QImage Raster(W.Chart->Chart->size(), QImage::Format_ARGB32_Premultiplied);
  W.Chart->Chart->render(&Raster);
  std::mt19937 Gen(4);
  std::uniform_real_distribution<double> X(0, 20), Y(0.5, 9.5);
  for (auto _ : state) {
    state.PauseTiming();
    for (TChartSeries* S : W.Chart->Series)
      for (int I = 0; I < TLXXYChart::BufferRows - 1; ++I) S->Add(X(Gen), Y(Gen));
    state.ResumeTiming();
    W.Chart->Chart->render(&Raster);
    benchmark::DoNotOptimize(Raster.constBits());
  }
}
BENCHMARK(BM_XYChartRepaintAfterPass)->Unit(benchmark::kMillisecond);

void BM_XYChartPass(benchmark::State& state) {
  TWindowWithXYChart W;
  TLXXYChart* C = W.Chart;
  for (int N = 0; N < TLXXYChart::MaxCurves; ++N) C->YInputs[size_t(N)]->Value.store(N);
  for (auto _ : state) {
    state.PauseTiming();
    C->ClearCurves();
    {
      std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
      for (int I = 0; I < TLXXYChart::BufferRows - 1; ++I) C->SetValue(I);
    }
    state.ResumeTiming();
    C->UpdateDisplay();
  }
  state.counters["points"] = double(C->PointCount(1));
}
BENCHMARK(BM_XYChartPass)->Unit(benchmark::kMillisecond);

}  // namespace

// The repaint goal holds for the paints of a view, the kept curves drawn
// again or added to.
LUMATRA_GOAL("XY chart 10 x 1000000 random points repaint, same view", "ms", 60, false,
             benchgoals::MillisecondsOf("BM_XYChartRepaint/1"));
LUMATRA_GOAL("XY chart 10 x 1000000 random points repaint after a pass", "ms", 60, false,
             benchgoals::MillisecondsOf("BM_XYChartRepaintAfterPass"));
LUMATRA_GOAL("XY chart pass of 999 rows x 10 curves", "ms", 2, false, benchgoals::MillisecondsOf("BM_XYChartPass"));
// The first paint after a zoom or pan looks at each of the ten million
// random lines in every band of rows it crosses: hundreds of milliseconds
// on the clock, and its goal is in CPU time over all the drawing threads,
// which hardly depends on how many there are. The drawing as it was before
// it was split into files of its own (commit 1699886~1) took 2,244 ms of CPU
// a paint on 6 cores and 2,258 ms on 2 (medians of 4 and 3 runs of this
// program, side by side with the split drawing at 2,535 and 2,551 ms, on an
// 8-core Xeon at 2.6 GHz); the goal is a little below either.
LUMATRA_GOAL("XY chart 10 x 1000000 random points fresh paint with lines, CPU", "ms", 2200, false,
             benchgoals::CpuMillisecondsOf("BM_XYChartRepaintNewView/1/iterations:4/process_time"));
// The stored points alone take 16.8 B a point (two doubles, in vectors grown
// to 2^20); the rest is what the first paint keeps for the next one.
LUMATRA_GOAL("XY chart 10 x 1000000 random points, bytes per point held after the first paint", "B", 27, false,
             benchgoals::CounterOf("BM_XYChartHeldBytes/iterations:1", "held_bytes_per_point"),
             benchgoals::CounterText("resident", "BM_XYChartHeldBytes/iterations:1", "resident_bytes_per_point", "B"));
