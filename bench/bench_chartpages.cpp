// The chart pages, the largest of the property pages, shown for real
// instruments in the main window on the offscreen platform: the main page
// with its ten curve rows, and the Y axis sub-page opened from its lister.
#include <QCoreApplication>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "editing/pages/uEEChartPages.h"
#include "editing/pages/uEETimeChart.h"
#include "editing/pages/uEEXYChart.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/kinds/xychart/uLXXYChart.h"

namespace {

template <class C>
void ShowChartPage(benchmark::State& state, TEEPage& Page) {
  TBenchWindow W;
  auto* Chart = static_cast<C*>(C::ElemCreate());
  Chart->SetCurveQty(10);
  Chart->SetAxisQty(6);
  if (!Page.Listing()) {
    state.SkipWithError("no page");
    return;
  }
  for (auto _ : state) {
    TPropertyEditor::ShowListing(Page.Listing(), Chart);
    QCoreApplication::processEvents();
  }
  if (Page.Kept(ee_chart::IdYListers).size() != 6) state.SkipWithError("no Y axis listers");
}

void BM_TimeChartPageShow(benchmark::State& state) { ShowChartPage<TLXTimeChart>(state, EETimeChart()); }
BENCHMARK(BM_TimeChartPageShow)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_XYChartPageShow(benchmark::State& state) { ShowChartPage<TLXXYChart>(state, EEXYChart()); }
BENCHMARK(BM_XYChartPageShow)->Unit(benchmark::kMillisecond)->Iterations(50);

// The Y axis sub-page opened through its lister, as the arrow does.
void BM_YAxisPageShow(benchmark::State& state) {
  TBenchWindow W;
  auto* Chart = static_cast<TLXTimeChart*>(TLXTimeChart::ElemCreate());
  Chart->SetAxisQty(6);
  TEETimeChart& Page = EETimeChart();
  TPropertyEditor::ShowListing(Page.Listing(), Chart);
  auto* Lister = dynamic_cast<TEEESubLister*>(Page.Kept(ee_chart::IdYListers).back());
  auto* Axes = dynamic_cast<TEEESubLister*>(Page.KeptOne(TEETimeChart::IdAxes));
  if (!Lister || !Axes) {
    state.SkipWithError("no lister");
    return;
  }
  for (auto _ : state) {
    Axes->Open();
    Lister->Open();
    QCoreApplication::processEvents();
    TEESubListing::HideAll();
  }
}
BENCHMARK(BM_YAxisPageShow)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

LUMATRA_GOAL("page_show_timechart: ShowListing of the time chart page", "ms", 10, false,
             benchgoals::MillisecondsOf("BM_TimeChartPageShow/iterations:50"));
LUMATRA_GOAL("page_show_xychart: ShowListing of the XY chart page", "ms", 10, false,
             benchgoals::MillisecondsOf("BM_XYChartPageShow/iterations:50"));
LUMATRA_GOAL("page_show_yaxis: axis settings and Y axis sub-pages opened", "ms", 10, false,
             benchgoals::MillisecondsOf("BM_YAxisPageShow/iterations:50"));
