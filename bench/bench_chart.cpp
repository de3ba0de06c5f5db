// The chart control repainting into an offscreen raster of 900 x 500: ten
// time curves of 100,000 points with markers (full view and zoomed to 1 % of
// the time), and one XY-style curve of 100,000 points in arrival order. Each
// paint follows a change of the view, so it draws every visible point afresh
// (a paint of an unchanged view draws from the kept curves).
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <random>

#include "BenchGoals.h"
#include "instruments/chart/uChartView.h"
#include "instruments/chart/uFixedIntervalChartSource.h"

namespace {

constexpr int Points = 100000;
constexpr double Period = 0.2;  // seconds between samples, as the time chart samples
const QColor CurveColors[10] = {{240, 70, 28}, {33, 98, 146},   {21, 136, 15}, {167, 52, 78}, {254, 204, 5},
                                {64, 0, 0},    {106, 106, 106}, {255, 0, 128}, {0, 128, 255}, {0, 255, 255}};

// A chart as the instruments set it up: marks and grid on the time axis and
// Y axis 1, curves with 2-pixel markers.
struct TBenchChart {
  TChartView View;
  TFixedIntervalChartSource XMarks, YMarks;
  QImage Raster{900, 500, QImage::Format_ARGB32_Premultiplied};
  TBenchChart() {
    View.resize(900, 500);
    View.Model().XAxis.MarkSource = &XMarks;
    View.Model().YAxes[0].MarkSource = &YMarks;
    YMarks.SetDefaultExtentMax(1);
  }
  void Paint() {
    View.render(&Raster);
    benchmark::DoNotOptimize(Raster.constBits());
  }
  // Shows R, every other time a hair higher: a new view each paint.
  void PaintAfresh(TChartRect R) {
    if ((FFlip = !FFlip)) R.YMax += 1e-9 * (R.YMax - R.YMin);
    View.SetViewExtent(R);
    Paint();
  }

 private:
  bool FFlip = false;
};

std::unique_ptr<TBenchChart> TimeChart() {
  auto C = std::make_unique<TBenchChart>();
  std::mt19937 Gen(1);
  std::normal_distribution<double> Noise(0, 0.02);
  for (int n = 0; n < 10; ++n) {
    TChartSeries* S = C->View.Model().AddSeries(TChartOrder::RisingX);
    S->Color = CurveColors[n];
    for (int i = 0; i < Points; ++i)
      S->Add(i * Period, 0.5 + 0.4 * std::sin(i * 0.0005 + n) * std::cos(i * 0.00007) + Noise(Gen));
  }
  const double End = (Points - 1) * Period;
  C->XMarks.SetDefaultExtentMax(End);
  C->View.SetFullExtent({0, End, 0, 1});
  return C;
}

void BM_TimeChartFullView(benchmark::State& state) {
  auto C = TimeChart();
  const TChartRect F = C->View.FullExtent();
  for (auto _ : state) C->PaintAfresh(F);
}
BENCHMARK(BM_TimeChartFullView)->Unit(benchmark::kMillisecond);

void BM_TimeChartZoomedToOnePercent(benchmark::State& state) {
  auto C = TimeChart();
  const TChartRect F = C->View.FullExtent();
  const double Width = (F.XMax - F.XMin) / 100;
  for (auto _ : state) C->PaintAfresh({F.XMin + 40 * Width, F.XMin + 41 * Width, 0, 1});
}
BENCHMARK(BM_TimeChartZoomedToOnePercent)->Unit(benchmark::kMillisecond);

// Lines on or off, as the XY chart's "lineVisible" switches them.
void BM_XYArrivalOrder(benchmark::State& state) {
  TBenchChart C;
  TChartSeries* S = C.View.Model().AddSeries(TChartOrder::Arrival);
  S->LineVisible = state.range(0) != 0;
  std::mt19937 Gen(2);
  std::uniform_real_distribution<double> Any(0, 1);
  for (int i = 0; i < Points; ++i) S->Add(Any(Gen) * 20, Any(Gen));
  C.XMarks.SetDefaultExtentMax(20);
  C.View.SetFullExtent({0, 20, 0, 1});
  for (auto _ : state) C.PaintAfresh({0, 20, 0, 1});
}
BENCHMARK(BM_XYArrivalOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One axis of 1000 marks (999 intervals of 3.6036…) worked out afresh for a
// new view each time, with labels: the mark source's own share of a paint.
void BM_ThousandMarks(benchmark::State& state) {
  TFixedIntervalChartSource S;
  S.SetDefaultExtentMin(-1000.3);
  S.SetDefaultExtentMax(2599.7);
  S.SetIntervalCount(999);
  std::vector<TChartMark> Marks;
  bool Flip = false;
  for (auto _ : state) {
    S.GetMarks(-1000.3, (Flip = !Flip) ? 2599.7 : 2599.7000000000003, "%.9g", Marks);
    benchmark::DoNotOptimize(Marks.data());
  }
  if (Marks.size() != 1000) state.SkipWithError("not 1000 marks");
}
BENCHMARK(BM_ThousandMarks)->Unit(benchmark::kMillisecond);

}  // namespace

LUMATRA_GOAL("chart 10 x 100000 points full view repaint", "ms", 30, false,
             benchgoals::MillisecondsOf("BM_TimeChartFullView"));
LUMATRA_GOAL("chart 10 x 100000 points zoomed to 1 % repaint", "ms", 10, false,
             benchgoals::MillisecondsOf("BM_TimeChartZoomedToOnePercent"));
LUMATRA_GOAL("chart 100000 random points in arrival order repaint", "ms", 30, false,
             benchgoals::MillisecondsOf("BM_XYArrivalOrder/1"));
LUMATRA_GOAL("chart axis of 1000 marks worked out for a new view", "ms", 2, false,
             benchgoals::MillisecondsOf("BM_ThousandMarks"));
