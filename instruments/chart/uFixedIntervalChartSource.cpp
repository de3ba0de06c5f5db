#include "instruments/chart/uFixedIntervalChartSource.h"

#include <cmath>
#include <stdexcept>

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

// Sums of steps are cleaned up by rounding to 12 decimal places, wherever
// that keeps the step. A step that 12 places would round to 0 (below 5e-13:
// a narrow range, or a deep zoom) would put every mark at 0; its sums are
// left as they come (no power of ten that fine is exact), and the last mark
// is not lost to their rounding.
static bool KeptAt12Places(double Step) { return std::round(Step * 1e12) != 0; }

static double RoundTo12(double V) {
  const double Scaled = V * 1e12;
  // Beyond 2^53 every double is whole already at this scale.
  if (!std::isfinite(Scaled) || std::fabs(Scaled) >= 9007199254740992.0) return V;
  return std::round(Scaled) / 1e12;  // halves away from zero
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
  const bool Round = KeptAt12Places(S);
  // What counts as 0: the last place kept, or a millionth of a millionth of a step.
  const double Zero = Round ? 1e-12 : S * 1e-12;
  const double Slack = Round ? 0 : S / 2;
  double V = std::trunc((Min - FDefaultExtentMin) / S) * S + FDefaultExtentMin;
  if (std::fabs(V) <= Zero) V = 0;
  double NReal = std::trunc((Max - V) / S + (Round ? 0 : 1e-6)) + 1;
  if (!std::isfinite(NReal)) return;
  const size_t N = NReal > 1000 ? 1 : static_cast<size_t>(NReal < 0 ? 0 : NReal);
  if (Marks.size() < N) Marks.resize(N);
  size_t Filled = 0;
  for (size_t i = 0; i < N; ++i) {
    if (V - Max > Slack) break;
    if (std::fabs(V) <= Zero) V = 0;
    if (Round) V = RoundTo12(V);
    Marks[i].Value = V;
    Marks[i].Text = CustomFormatMethod ? CustomFormatMethod(*this, V, F) : FormatChartValue(Fmt, V);
    V = V + S;
    Filled = i + 1;
  }
  // Entries not reached would stand as stray marks at 0 with no label.
  Marks.resize(Filled);
}
