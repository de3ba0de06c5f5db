#pragma once
// What the tests of the chart axes' marks share: typed values and ranges as
// a user types them, the axes' marks against the exact rule, and the
// setters of a range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "instruments/mark_oracle.h"
#include "instruments/timechart_fixture.h"
#include "instruments/xychart_fixture.h"

namespace chartmarks {

constexpr auto Dec = TIntervalMode::imDecimal;

// A decimal of 1 to 4 significant digits between 1E-9 and 1E9, either sign
// (now and then 0), as the double a user typing it gets.
inline double TypedValue(std::mt19937_64& R, int Exponent = INT32_MIN, int Digits = 0) {
  if (Exponent == INT32_MIN && R() % 20 == 0) return 0;
  if (Digits == 0) Digits = 1 + int(R() % 4);
  if (Exponent == INT32_MIN) Exponent = -9 + int(R() % 18);
  const int64_t Low = int64_t(std::pow(10, Digits - 1));
  const int64_t Mantissa = Low + int64_t(R() % uint64_t(9 * Low));
  char Text[48];
  std::snprintf(Text, sizeof Text, "%s%" PRId64 "e%d", R() % 2 ? "-" : "", Mantissa, Exponent - (Digits - 1));
  return std::strtod(Text, nullptr);
}

struct TRange {
  double Lo, Hi;
};

// Two typed ends, far apart or within one power of ten.
inline TRange TypedRange(std::mt19937_64& R) {
  for (;;) {
    double A, B;
    if (R() % 2) {
      A = TypedValue(R);
      B = TypedValue(R);
    } else {
      const int Exponent = -9 + int(R() % 18);
      A = TypedValue(R, Exponent, 4);
      B = std::copysign(TypedValue(R, Exponent, 4), A);
    }
    if (A != B) return {std::min(A, B), std::max(A, B)};
  }
}

// The view's range in axis units as the painter takes it from the band
// G0..G1 of the axis.
inline TRange AxisRange(const TChartAxis& A, double G0, double G1) {
  double Lo = A.Transform.GraphToAxis(G0), Hi = A.Transform.GraphToAxis(G1);
  if (Lo > Hi) std::swap(Lo, Hi);
  return {Lo, Hi};
}

inline std::string Describe(const std::vector<TChartMark>& Marks) {
  std::string Out;
  for (const TChartMark& M : Marks) Out += " " + M.Text;
  return Out;
}

// The axis's marks as its painter gets them against the oracle's: their
// number, each value and each label as the chart writes it.
inline ::testing::AssertionResult MatchesOracle(TLXChartKind* C, const TChartAxis& Axis, const markoracle::TMarks& Want,
                                                bool LabelsOnly = false) {
  std::vector<TChartMark> Got;
  C->Chart->AxisMarks(Axis, Got);
  const auto Fail = [&](const std::string& What) {
    std::string Expected;
    for (const double L : Want.Labels) Expected += " " + C->FormatMark(*Axis.MarkSource, L, Want.Factor);
    return ::testing::AssertionFailure() << What << "\n  shown:   " << Describe(Got) << "\n  expected:" << Expected;
  };
  if (Got.size() != Want.Labels.size()) return Fail("mark count " + std::to_string(Got.size()));
  for (size_t I = 0; I < Got.size(); ++I) {
    if (!LabelsOnly && Got[I].Value != Want.Values[I]) return Fail("value of mark " + std::to_string(I));
    if (Got[I].Text != C->FormatMark(*Axis.MarkSource, Want.Labels[I], Want.Factor))
      return Fail("label of mark " + std::to_string(I));
  }
  return ::testing::AssertionSuccess();
}

// Sets Lo..Hi through Min and Max setters, each where the other lets it stand.
template <class SetMin, class SetMax>
void SetRange(double CurrentMax, TRange R, SetMin Min, SetMax Max) {
  if (R.Lo < CurrentMax) {
    Min(R.Lo);
    Max(R.Hi);
  } else {
    Max(R.Hi);
    Min(R.Lo);
  }
}

// Puts the sampling clock at T seconds, ticks once and makes a display pass.
inline void ClockAt(TLXTimeChart* C, double T) {
  C->SampleTime.store(T - C->Dutycycle.load());
  C->TimerTick(int64_t(std::llround(T * 1000)));
  C->UpdateDisplay();
}

// Sets the range and the interval count of Y axis N (1..6).
inline void SetYAxis(TLXChartKind* C, int N, TRange R, int Count) {
  SetRange(
      C->YMax(N), R, [&](double V) { chartenv::SetIndexed(C, &TLXChartKind::SetAxisYMin, N, V); },
      [&](double V) { chartenv::SetIndexed(C, &TLXChartKind::SetAxisYMax, N, V); });
  chartenv::SetIndexed(C, &TLXChartKind::SetAxisYSpacing, N, Count);
}

}  // namespace chartmarks
