#include "instruments/chart/uFixedIntervalChartSource.h"

#include <cmath>
#include <stdexcept>

#include "instruments/chart/uChartMath.h"

TFixedIntervalChartSource::TFixedIntervalChartSource() = default;

void TFixedIntervalChartSource::SetXCount(int) { throw std::logic_error("Cannot set XCount"); }
void TFixedIntervalChartSource::SetYCount(int) { throw std::logic_error("Cannot set YCount"); }

// The thresholds are long double on purpose: a ratio equal to the double
// 0.7 lies below 0.7L and must still refine (likewise 1.3 must still widen).
double TFixedIntervalChartSource::StepFor(TIntervalMode Mode, double B, double Z) {
  double S = B;
  if (Mode == TIntervalMode::imDecimal) {
    double F = 1;
    if (Z < 1) {
      for (int i = 0; i < 1001; ++i) {
        if (static_cast<long double>(Z) > 0.7L) break;
        S = S / F;
        Z = Z * F;
        if (static_cast<long double>(Z * 10) <= 0.7L)
          F = 10;
        else if (static_cast<long double>(Z * 5) <= 0.7L)
          F = 5;
        else
          F = 2;
      }
    } else {
      for (int i = 0; i < 1001; ++i) {
        if (static_cast<long double>(Z) < 1.3L) break;
        S = S * F;
        Z = Z / F;
        if (static_cast<long double>(Z / 10) >= 1.3L)
          F = 10;
        else if (static_cast<long double>(Z / 5) >= 1.3L)
          F = 5;
        else
          F = 2;
      }
    }
  } else if (Z < 1) {
    for (int i = 0; i < 1000; ++i) {
      if (static_cast<long double>(Z) > 0.7L) break;
      S = S * 0.5;
      Z = Z * 2;
    }
  } else {
    for (int i = 0; i < 1000; ++i) {
      if (static_cast<long double>(Z) < 1.3L) break;
      S = S * 2;
      Z = Z * 0.5;
    }
  }
  return S;
}

// Marks are counted from the first grid point, not summed, and cleaned up
// by rounding to 12 decimal places wherever that keeps the step. A step that
// 12 places would round to 0 (below 5e-13: a narrow range, or a deep zoom)
// would put every mark at 0; its marks are left as they come (no power of
// ten that fine is exact).
static bool KeptAt12Places(double Step) { return std::round(Step * 1e12) != 0; }

double TFixedIntervalChartSource::RoundMark(double V, double Step) {
  const bool Round = KeptAt12Places(Step);
  // What counts as 0: the last place kept, or a millionth of a millionth of a step.
  if (std::fabs(V) <= (Round ? 1e-12 : std::fabs(Step) * 1e-12)) return 0;
  return Round ? RoundToPlaces(V, 12) : V;
}

double TFixedIntervalChartSource::StepAt(double ZoomFactor) const {
  return (FDefaultExtentMax - FDefaultExtentMin) / FIntervalCount / ZoomFactor;
}

void TFixedIntervalChartSource::GetMarks(double Min, double Max, const std::string& Fmt,
                                         std::vector<TChartMark>& Marks) {
  if (!(Min < Max)) return;
  const double E = FDefaultExtentMax - FDefaultExtentMin;
  if (!(E > 0)) return;
  const double R = Max - Min;
  if (!(R > 0)) return;
  if (FIntervalCount < 1) return;  // the owners clamp to 1; never divide by 0
  const double Z = R / E;
  const double B = E / FIntervalCount;
  const double S = StepFor(IntervalMode, B, Z);
  if (!(S > 0) || !std::isfinite(S)) return;
  const double F = B / S;
  // The first grid point, and mark I counted from it.
  double V0 = std::trunc((Min - FDefaultExtentMin) / S) * S + FDefaultExtentMin;
  if (RoundMark(V0, S) == 0) V0 = 0;
  const auto Mark = [&](double I) { return RoundMark(V0 + I * S, S); };
  // Whether a mark lies past Max, decided on the mark as rounded: the end of
  // the range stays a mark where it lies on the grid within the rounding
  // (unrounded marks within a millionth of a step).
  const double Slack = KeptAt12Places(S) ? 0 : S * 1e-6;
  const auto Past = [&](double V) { return V - Max > Slack; };
  double NReal = std::trunc((Max - V0) / S) + 1;
  if (!std::isfinite(NReal)) return;
  // The quotient may fall just short of the end's grid point.
  if (NReal >= 0 && NReal <= 1000 && !Past(Mark(NReal))) NReal += 1;
  const size_t N = NReal > 1000 ? 1 : static_cast<size_t>(NReal < 0 ? 0 : NReal);
  if (Marks.size() < N) Marks.resize(N);
  size_t Filled = 0;
  for (size_t i = 0; i < N; ++i) {
    const double V = Mark(double(i));
    if (Past(V)) break;
    Marks[i].Value = V;
    Marks[i].Text = CustomFormatMethod ? CustomFormatMethod(*this, V, F) : FormatChartValue(Fmt, V);
    Filled = i + 1;
  }
  // Entries not reached would stand as stray marks at 0 with no label.
  Marks.resize(Filled);
}
