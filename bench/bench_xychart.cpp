// The XY chart in the started main window: a repaint of ten curves of a
// million points each with random X into an offscreen raster of 900 x 500,
// and the 400-ms pass that moves a full buffer of rows into the curves.
#include <QImage>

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
// afresh. Argument as above.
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
BENCHMARK(BM_XYChartRepaintNewView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
// again or added to. The first paint after a zoom or pan (BM_XYChartRepaintNewView)
// has no goal: an exact picture of ten million random lines looks at each
// line in every band of rows it crosses, hundreds of milliseconds.
LUMATRA_GOAL("XY chart 10 x 1000000 random points repaint, same view", "ms", 60, false,
             benchgoals::MillisecondsOf("BM_XYChartRepaint/1"));
LUMATRA_GOAL("XY chart 10 x 1000000 random points repaint after a pass", "ms", 60, false,
             benchgoals::MillisecondsOf("BM_XYChartRepaintAfterPass"));
LUMATRA_GOAL("XY chart pass of 999 rows x 10 curves", "ms", 2, false, benchgoals::MillisecondsOf("BM_XYChartPass"));
