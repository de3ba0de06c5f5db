/*
 * Keeps a series' points in two parallel arrays, trimmed lazily at the front, and tracks whether X
 * still rises, which bisection over the points relies on.
 */
#include "instruments/chart/uChartModel.h"

#include <cmath>

void TChartSeries::SetYAxis(int Index) { FYAxis = (Index >= 0 && Index < kChartYAxes) ? Index : 0; }

void TChartSeries::Add(double X, double Y) {
  // A NaN never compares below its predecessor, so finiteness is tested too; only Clear sets the
  // flag again.
  if (FSorted && (!std::isfinite(X) || (Count() > 0 && X < FX.back()))) FSorted = false;
  FX.push_back(X);
  FY.push_back(Y);
}

void TChartSeries::Clear() {
  FX.clear();
  FY.clear();
  FStart = 0;
  FSorted = true;
  ++FGeneration;
}

void TChartSeries::DeleteFront(size_t N) {
  if (N >= Count()) {
    Clear();
    return;
  }
  // Of 10 points, deleting 4 only moves FStart; 1 more makes 5 >= 5 and erases.
  FStart += N;
  ++FGeneration;
  // Compact once the dead front outgrows the live points: amortised O(1).
  if (FStart >= Count()) {
    FX.erase(FX.begin(), FX.begin() + static_cast<std::ptrdiff_t>(FStart));
    FY.erase(FY.begin(), FY.begin() + static_cast<std::ptrdiff_t>(FStart));
    FStart = 0;
  }
}

TChartModel::TChartModel() {
  XAxis.GridVisible = true;
  YAxes[0].GridVisible = true;
  for (int i = 1; i < kChartYAxes; ++i) YAxes[i].Visible = false;
}

TChartSeries* TChartModel::AddSeries(TChartOrder Order) {
  FSeries.push_back(std::make_unique<TChartSeries>(Order));
  return FSeries.back().get();
}

const TChartAxis& TChartModel::AxisOf(const TChartSeries& S) const {
  const int I = S.YAxis();
  return YAxes[(I >= 0 && I < kChartYAxes) ? I : 0];
}
